#pragma once
// The docked dialog of the spin command: the increment in degrees, the Spin
// box (checked at first: the design turns every 100 ms), and the Reverse,
// Step and Cancel buttons. Step is enabled exactly while Spin is not
// checked, and the timer runs exactly while it is.

#include "ui/KelDialogForm.h"

class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformCheckBox;
class TklPlatformLabel;
class TklPlatformTimer;

class TSpinForm : public TklDialogForm {
 public:
  static constexpr int kTimerInterval = 100;

  explicit TSpinForm(TklPlatformComponent* owner);

  int DialogHeight() const override { return 25; }

  TklPlatformLabel* IncrementLabel() const { return incrementLabel_; }
  TklFloatPropertyEdit* IncrementEdit() const { return incrementEdit_; }
  TklPlatformCheckBox* SpinCheckBox() const { return spinCheckBox_; }
  TklPlatformButton* ReverseButton() const { return reverseButton_; }
  TklPlatformButton* StepButton() const { return stepButton_; }
  TklPlatformButton* CancelButton() const { return cancelButton_; }
  TklPlatformTimer* IncrementTimer() const { return incrementTimer_; }

 private:
  TklPlatformLabel* incrementLabel_;
  TklFloatPropertyEdit* incrementEdit_;
  TklPlatformCheckBox* spinCheckBox_;
  TklPlatformButton* reverseButton_;
  TklPlatformButton* stepButton_;
  TklPlatformButton* cancelButton_;
  TklPlatformTimer* incrementTimer_;
};
