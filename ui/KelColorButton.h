#pragma once
// A push button whose face is filled with a colour, for option pages that
// show a colour and open a colour choice when clicked. The button draws its
// face itself: a frame when focused or default, a sunken face moved one
// pixel right and down while pressed, the colour, the caption (greyed when
// disabled) and a focus rectangle.

#include "drawing/KelColor.h"
#include "platform/KelPlatformButton.h"

#include <QRect>
#include <functional>
#include <memory>

class QPainter;

// The face's state bits.
constexpr unsigned ColorButtonSelected = 1;
constexpr unsigned ColorButtonDisabled = 2;
constexpr unsigned ColorButtonFocused = 4;

// The system colours the face is drawn with.
constexpr TklColor ColorButtonWindowFrame = 0x000000;
constexpr TklColor ColorButtonFace = 0xF0F0F0;
constexpr TklColor ColorButtonShadow = 0xA0A0A0;
constexpr TklColor ColorButtonDarkShadow = 0x696969;
constexpr TklColor ColorButtonHighlight = 0xFFFFFF;
constexpr TklColor ColorButtonLight = 0xE3E3E3;
constexpr TklColor ColorButtonText = 0x000000;
constexpr TklColor ColorButtonGrayText = 0x6D6D6D;

class TColorButton : public TklPlatformButton {
 public:
  // Called after the face is drawn: the button, the face rectangle and the
  // state bits.
  using DrawEvent = std::function<void(TColorButton* button, const QRect& face, unsigned state)>;

  explicit TColorButton(TklPlatformComponent* owner);
  ~TColorButton() override;

  TklColor Color() const { return color_; }
  void SetColor(TklColor color);
  const DrawEvent& OnDrawButton() const { return onDrawButton_; }
  void SetOnDrawButton(DrawEvent handler) { onDrawButton_ = std::move(handler); }
  // True while the button is focused or default.
  bool Active() const { return active_; }
  // Pressed as long as the mouse holds it.
  bool Pressed() const;
  void SetPressed(bool pressed);

  // Draws the face into the rectangle with the state bits.
  void DrawFace(QPainter& painter, QRect rect, unsigned state);
  unsigned State() const;
  // Stores the flag and repaints when it changed.
  void SetActive(bool active);

 private:
  class Painter;
  std::unique_ptr<Painter> painter_;
  TklColor color_ = ColorButtonFace;
  bool active_ = false;
  DrawEvent onDrawButton_;
};
