#pragma once
// A list box whose items each carry a check box. Setting an item's check or
// the item index from code runs no event; a person's check or choice runs
// OnClickCheck or OnClick, and so do ClickCheck and ClickItem, which stand
// for them.

#include "platform/KelPlatformControl.h"

#include <string>

class QListWidget;

class TklPlatformCheckListBox : public TklPlatformControl {
 public:
  explicit TklPlatformCheckListBox(TklPlatformComponent* owner);
  int Count() const;
  std::string Item(int index) const;
  void Add(const std::string& item, bool checked = false);
  void Clear();
  int ItemIndex() const;
  void SetItemIndex(int index);
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  // As a person's click: the item becomes current and OnClick runs.
  void ClickItem(int index);
  // As a person's click on the item's box: the check turns over and
  // OnClickCheck runs.
  void ClickCheck(int index);

 private:
  QListWidget* List() const;
  bool changing_ = false;
};
