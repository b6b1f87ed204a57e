#pragma once
// Controls that hold other controls: panels, frames (which may carry a main
// menu of their own for the form that shows them), group boxes and labels.

#include "platform/KelPlatformControl.h"

class TklPlatformMainMenu;

// The edge a panel draws around its content.
enum class TklPanelBevel : std::uint8_t { None = 0, Lowered = 1, Raised = 2 };

class TklPlatformPanel : public TklPlatformControl {
 public:
  explicit TklPlatformPanel(TklPlatformComponent* owner);
  // A new panel has a plain frame; these replace it.
  TklPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TklPanelBevel bevel);
  // The space between the edge and the content, on every side.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);

 protected:
  // Places the aligned children, then runs OnResize.
  void WidgetResized() override;

 private:
  TklPanelBevel bevelOuter_ = TklPanelBevel::Raised;
  int borderWidth_ = 0;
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

// A label runs OnMouseDown with the button, the shift state and the client
// point when a mouse button goes down over it.
class TklPlatformLabel : public TklPlatformControl {
 public:
  explicit TklPlatformLabel(TklPlatformComponent* owner);
  ~TklPlatformLabel() override;
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool WordWrap() const;
  void SetWordWrap(bool wrap);
  // The caption's place in the label: false at the left, true at the right.
  bool RightJustified() const;
  void SetRightJustified(bool right);
  // Keeps the label's size as set instead of fitting it to the caption.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value) { autoSize_ = value; }

  // Reached from the label's mouse events.
  void HandleMouseDown(TklMouseButton button, TklShiftState shift, int x, int y);

 private:
  bool autoSize_ = true;
};
