#pragma once
// A push button. Clicking it sets its form's modal result (when it has one)
// and runs OnClick.

#include "platform/KelPlatformControl.h"

class QPushButton;

class TklPlatformButton : public TklPlatformControl {
 public:
  explicit TklPlatformButton(TklPlatformComponent* owner);

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  // Enter presses the default button of a form, Escape its cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  // Presses the button; an exception of OnClick reaches the caller.
  void Click();

 private:
  QPushButton* Button() const;

  int modalResult_ = 0;
  bool default_ = false;
  bool cancel_ = false;
};
