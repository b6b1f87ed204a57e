/*
 * Wraps Qt's frame, plain widget, group box and label as platform controls; each constructor hands
 * a new widget to the base control, which frees it. Captions, wrapping and justification live in
 * the Qt widget and are read back from it through static casts, so a cast must fit the class its
 * constructor made. Resizes reach the panel through WidgetResized and presses reach the label
 * through HandleMouseDown; both end as events fired by name.
 */
#include "platform/KelPlatformContainers.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include "platform/KelPlatformKeys.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace {

using TklLabelWidget = TklPressReportingWidget<QLabel, TklPlatformLabel>;

}  // namespace

TklPlatformPanel::TklPlatformPanel(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QFrame>(this)) {
  static_cast<QFrame*>(Widget())->setFrameShape(QFrame::StyledPanel);
  DeclareEvent("OnResize");
}

void TklPlatformPanel::SetBevelOuter(TklPanelBevel bevel) {
  bevelOuter_ = bevel;
  auto* frame = static_cast<QFrame*>(Widget());
  switch (bevel) {
    case TklPanelBevel::None:
      frame->setFrameStyle(QFrame::NoFrame);
      break;
    case TklPanelBevel::Lowered:
      frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      frame->setLineWidth(1);
      break;
    case TklPanelBevel::Raised:
      frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
      frame->setLineWidth(1);
      break;
  }
  // The frame's thickness can change the contents rectangle that AlignControls fills, so the
  // children are placed again.
  AlignControls();
}

void TklPlatformPanel::SetBorderWidth(int width) {
  // A negative width counts as 0. With a width of 5, a panel 200 wide leaves 190 for its aligned
  // children.
  borderWidth_ = std::max(width, 0);
  Widget()->setContentsMargins(borderWidth_, borderWidth_, borderWidth_, borderWidth_);
  AlignControls();
}

void TklPlatformPanel::WidgetResized() {
  TklPlatformControl::WidgetResized();
  // The base has placed the children by now, so a handler that reads their bounds gets the new
  // ones.
  RunFromEventLoop([this] { FireEvent("OnResize"); });
}

TklPlatformFrame::TklPlatformFrame(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QWidget>(this)) {}

TklPlatformGroupBox::TklPlatformGroupBox(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QGroupBox>(this)) {}

std::string TklPlatformGroupBox::Caption() const { return ToStd(static_cast<QGroupBox*>(Widget())->title()); }

void TklPlatformGroupBox::SetCaption(const std::string& caption) {
  static_cast<QGroupBox*>(Widget())->setTitle(ToQt(caption));
}

TklPlatformLabel::TklPlatformLabel(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklLabelWidget(this)) {
  // Captions are plain text: a message or a reply's reason that looks like
  // markup shows as written, never as markup.
  static_cast<QLabel*>(Widget())->setTextFormat(Qt::PlainText);
  DeclareEvent("OnMouseDown");
}

// Unhost must run here, while the label is still whole: the base destructor deletes the widget
// only after this class's part is gone.
TklPlatformLabel::~TklPlatformLabel() { static_cast<TklLabelWidget*>(Widget())->Unhost(); }

void TklPlatformLabel::HandleMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  FireMouseDown(button, shift, x, y);
}

std::string TklPlatformLabel::Caption() const { return ToStd(static_cast<QLabel*>(Widget())->text()); }

void TklPlatformLabel::SetCaption(const std::string& caption) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setText(ToQt(caption));
  // Fits the widget only while autoSize_ is true and wrapping is off. SetAutoSize and SetWordWrap
  // do not refit it themselves; the next caption does.
  if (!label->wordWrap() && autoSize_) label->adjustSize();
}

bool TklPlatformLabel::RightJustified() const {
  return static_cast<QLabel*>(Widget())->alignment() & Qt::AlignRight;
}

void TklPlatformLabel::SetRightJustified(bool right) {
  // setAlignment replaces the whole alignment, so the vertical part has to be given again each
  // time.
  static_cast<QLabel*>(Widget())->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool TklPlatformLabel::WordWrap() const { return static_cast<QLabel*>(Widget())->wordWrap(); }

void TklPlatformLabel::SetWordWrap(bool wrap) { static_cast<QLabel*>(Widget())->setWordWrap(wrap); }
