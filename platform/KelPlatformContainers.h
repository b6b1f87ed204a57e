#pragma once
// Controls that hold other controls: panels, frames (which may carry a main
// menu of their own for the form that shows them), group boxes and labels.

#include "platform/KelPlatformControl.h"

class TklPlatformMainMenu;

class TklPlatformPanel : public TklPlatformControl {
 public:
  explicit TklPlatformPanel(TklPlatformComponent* owner);

 protected:
  // Places the aligned children, then runs OnResize.
  void WidgetResized() override;
};

class TklPlatformFrame : public TklPlatformControl {
 public:
  explicit TklPlatformFrame(TklPlatformComponent* owner);
  // The frame's main menu, which a form hosting the frame shows; the frame
  // usually owns it. None by default.
  TklPlatformMainMenu* Menu() const { return menu_; }
  void SetMenu(TklPlatformMainMenu* menu) { menu_ = menu; }

 private:
  TklPlatformMainMenu* menu_ = nullptr;
};

class TklPlatformGroupBox : public TklPlatformControl {
 public:
  explicit TklPlatformGroupBox(TklPlatformComponent* owner);
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
};

class TklPlatformLabel : public TklPlatformControl {
 public:
  explicit TklPlatformLabel(TklPlatformComponent* owner);
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool WordWrap() const;
  void SetWordWrap(bool wrap);
};
