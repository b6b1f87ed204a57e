/*
 * Draws a push button's whole face in a chosen colour by catching the widget's paint event before
 * the style sees it. An event filter owned by the button turns each paint into DrawFace with the
 * bits that State reads from the widget, and turns focus changes into SetActive. The colour and
 * the active flag are stored, and a changed value asks for a repaint while an equal one does
 * nothing. DrawFace works from the outside in, shrinking one rectangle past each frame, then draws
 * the colour, the caption, the handler's additions and the focus rectangle.
 */
#include "ui/KelColorButton.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace {

QColor ColorButtonQColor(TklColor color) {
  return QColor(ColorRedByte(color), ColorGreenByte(color), ColorBlueByte(color));
}

// A rectangle's outline on its edge pixels (right and bottom exclusive).
void OutlineButtonRect(QPainter& painter, const QRect& r, TklColor color) {
  painter.setPen(ColorButtonQColor(color));
  painter.setBrush(Qt::NoBrush);
  // Qt's one-pixel pen draws an outline one pixel wider and taller than the size given, so a 10
  // pixel wide rectangle at left 0 passes 9 and covers columns 0 to 9.
  painter.drawRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

// The raised push-button frame: two lines on each side, light at the top
// left, dark at the bottom right.
void DrawPushFrame(QPainter& painter, const QRect& r) {
  const int x1 = r.left();
  const int y1 = r.top();
  const int x2 = r.left() + r.width() - 1;
  const int y2 = r.top() + r.height() - 1;
  // The light lines stop one pixel short and the dark ones run the full length, so the dark colour
  // takes the top right and bottom left corners. At inset 0 on a 10 pixel wide frame, the top line
  // covers columns 0 to 8 and the dark right line column 9.
  auto lines = [&](int inset, TklColor topLeft, TklColor bottomRight) {
    painter.setPen(ColorButtonQColor(topLeft));
    painter.drawLine(x1 + inset, y1 + inset, x2 - inset - 1, y1 + inset);
    painter.drawLine(x1 + inset, y1 + inset, x1 + inset, y2 - inset - 1);
    painter.setPen(ColorButtonQColor(bottomRight));
    painter.drawLine(x1 + inset, y2 - inset, x2 - inset, y2 - inset);
    painter.drawLine(x2 - inset, y1 + inset, x2 - inset, y2 - inset);
  };
  lines(0, ColorButtonHighlight, ColorButtonDarkShadow);
  lines(1, ColorButtonLight, ColorButtonShadow);
}

}  // namespace

// Paints the face instead of the style, and follows the focus.
class TColorButton::Painter : public QObject {
 public:
  explicit Painter(TColorButton* button) : button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_->Widget()) return false;
    switch (event->type()) {
      case QEvent::Paint: {
        QPainter painter(button_->Widget());
        button_->DrawFace(painter, button_->Widget()->rect(), button_->State());
        // Taking the event keeps the widget's own painting from covering the face.
        return true;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // A default button stays active after the focus leaves it.
        button_->SetActive(button_->Default() || button_->Widget()->hasFocus());
        return false;
      case QEvent::EnabledChange:
      case QEvent::FontChange: button_->Widget()->update(); return false;
      default: return false;
    }
  }

 private:
  TColorButton* button_;
};

TColorButton::TColorButton(TklPlatformComponent* owner)
    : TklPlatformButton(owner), painter_(std::make_unique<Painter>(this)) {
  Widget()->installEventFilter(painter_.get());
}

TColorButton::~TColorButton() {
  // The filter calls back into this button, so it comes off before the button's members are
  // destroyed.
  if (QWidget* widget = Widget()) widget->removeEventFilter(painter_.get());
}

void TColorButton::SetColor(TklColor color) {
  if (color == color_) return;
  color_ = color;
  Widget()->update();
}

bool TColorButton::Pressed() const { return static_cast<QPushButton*>(Widget())->isDown(); }

void TColorButton::SetPressed(bool pressed) { static_cast<QPushButton*>(Widget())->setDown(pressed); }

unsigned TColorButton::State() const {
  unsigned state = 0;
  if (Pressed()) state |= ColorButtonSelected;
  if (!Widget()->isEnabled()) state |= ColorButtonDisabled;
  if (Widget()->hasFocus()) state |= ColorButtonFocused;
  return state;
}

void TColorButton::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Widget()->update();
}

void TColorButton::DrawFace(QPainter& painter, QRect rect, unsigned state) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  QFont font = Widget()->font();
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  const QRect whole = rect;
  const bool focused = (state & ColorButtonFocused) != 0;
  const bool pressed = (state & ColorButtonSelected) != 0;
  const bool disabled = (state & ColorButtonDisabled) != 0;
  // The stored flag changes only through SetActive, so the default state is read afresh at each
  // drawing.
  const bool active = active_ || Default();
  if (focused || active) {
    OutlineButtonRect(painter, rect, ColorButtonWindowFrame);
    rect.adjust(1, 1, -1, -1);
  }
  if (pressed) {
    painter.setPen(ColorButtonQColor(ColorButtonShadow));
    painter.setBrush(ColorButtonQColor(ColorButtonFace));
    painter.drawRect(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
    rect.adjust(1, 1, -1, -1);
    // An unfocused, non-default button 80 pixels wide fills columns 2 to 79 when pressed and 2 to
    // 77 when raised, so the centred caption moves one pixel to the right.
    rect.translate(1, 1);
  } else {
    DrawPushFrame(painter, rect);
    rect.adjust(2, 2, -2, -2);
  }
  painter.fillRect(rect, ColorButtonQColor(color_));
  const QString caption = QString::fromStdString(Caption());
  if (disabled) {
    // Greyed as the system draws disabled text: a light copy one pixel
    // down and right under the grey one.
    painter.setPen(ColorButtonQColor(ColorButtonHighlight));
    painter.drawText(rect.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter.setPen(ColorButtonQColor(ColorButtonGrayText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption);
  } else {
    painter.setPen(ColorButtonQColor(ColorButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption);
  }
  if (onDrawButton_) onDrawButton_(this, rect, state);
  if (active && focused) {
    QPen dotted(ColorButtonQColor(ColorButtonText));
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // Measured from the untouched rectangle, so the focus mark stays put while the face moves
    // under a press.
    const QRect focus = whole.adjusted(4, 4, -4, -4);
    painter.drawRect(focus.left(), focus.top(), focus.width() - 1, focus.height() - 1);
  }
  painter.restore();
}
