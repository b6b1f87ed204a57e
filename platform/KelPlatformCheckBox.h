#pragma once
// A check box and a radio button. Setting Checked to a new value runs
// OnClick, as a click does; with OnClick cleared it runs nothing. Radio
// buttons with the same parent exclude one another.

#include "platform/KelPlatformControl.h"

class QAbstractButton;

class TklPlatformCheckBox : public TklPlatformControl {
 public:
  explicit TklPlatformCheckBox(TklPlatformComponent* owner);

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool Checked() const;
  virtual void SetChecked(bool checked);
  // What a click of the user does: Checked changes (and OnClick runs).
  virtual void Toggle() { SetChecked(!Checked()); }
  // Runs OnClick; an exception reaches the caller.
  void Click() { FireEvent("OnClick"); }

 protected:
  TklPlatformCheckBox(TklPlatformComponent* owner, QAbstractButton* button);
  QAbstractButton* Button() const;
  // Sets the state shown without any event.
  void ShowChecked(bool checked);
};

class TklPlatformRadioButton : public TklPlatformCheckBox {
 public:
  explicit TklPlatformRadioButton(TklPlatformComponent* owner);
  // Checking one clears its siblings; OnClick runs when it becomes checked.
  void SetChecked(bool checked) override;
  void Toggle() override { SetChecked(true); }
};
