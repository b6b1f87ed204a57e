#pragma once
// Controls that hold text or lists of text: an edit line, a combo box and a
// list box. Setting Text or ItemIndex from code runs OnChange (edit) or no
// event (combo and list box); a person's typing or choosing runs OnChange
// (edit, combo box) or OnClick (list box).

#include "platform/KelPlatformControl.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;

class TklPlatformEdit : public TklPlatformControl {
 public:
  explicit TklPlatformEdit(TklPlatformComponent* owner);
  std::string Text() const;
  // Runs OnChange when the text changes; an exception reaches the caller.
  void SetText(const std::string& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

 private:
  QLineEdit* Line() const;
};

enum class TklComboBoxStyle : std::uint8_t { DropDown = 0, DropDownList = 2 };

class TklPlatformComboBox : public TklPlatformControl {
 public:
  explicit TklPlatformComboBox(TklPlatformComponent* owner);
  TklComboBoxStyle Style() const;
  // A drop-down list takes only its items; a drop-down also takes typing.
  void SetStyle(TklComboBoxStyle style);
  int Count() const;
  std::string Item(int index) const;
  void Add(const std::string& item);
  void Clear();
  // -1 when no item is chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::string Text() const;
  void SetText(const std::string& text);

 private:
  QComboBox* Combo() const;
};

class TklPlatformListBox : public TklPlatformControl {
 public:
  explicit TklPlatformListBox(TklPlatformComponent* owner);
  int Count() const;
  std::string Item(int index) const;
  void Add(const std::string& item);
  void Clear();
  int ItemIndex() const;
  void SetItemIndex(int index);

 private:
  QListWidget* List() const;
  bool changing_ = false;
};
