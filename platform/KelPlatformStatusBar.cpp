#include "platform/KelPlatformStatusBar.h"

#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include "platform/KelPlatformKeys.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

class TklProgressBarWidget : public QProgressBar {
 public:
  explicit TklProgressBarWidget(TklPlatformProgressBar* bar) : bar_(bar) {}
  void Unhost() { bar_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QProgressBar::mousePressEvent(event);
    if (!bar_) return;
    TklMouseButton button = TklMouseButton::Left;
    if (event->button() == Qt::RightButton) button = TklMouseButton::Right;
    else if (event->button() == Qt::MiddleButton) button = TklMouseButton::Middle;
    const QPoint point = event->position().toPoint();
    bar_->HandleMouseDown(button, TklPlatformKeys::ShiftToOurs(event->modifiers()), point.x(), point.y());
  }

 private:
  TklPlatformProgressBar* bar_;
};

}  // namespace

TklPlatformStatusBar::TklPlatformStatusBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QLabel>(this)) {
  Label()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label()->setTextFormat(Qt::PlainText);
}

QLabel* TklPlatformStatusBar::Label() const { return static_cast<QLabel*>(Widget()); }

std::string TklPlatformStatusBar::SimpleText() const { return ToStd(Label()->text()); }

void TklPlatformStatusBar::SetSimpleText(const std::string& text) { Label()->setText(ToQt(text)); }

TklPlatformProgressBar::TklPlatformProgressBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklProgressBarWidget(this)) {
  DeclareEvent("OnMouseDown");
  Bar()->setRange(0, 100);
  Bar()->setValue(0);
}

TklPlatformProgressBar::~TklPlatformProgressBar() { static_cast<TklProgressBarWidget*>(Widget())->Unhost(); }

void TklPlatformProgressBar::HandleMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
  TklPlatformEventArgs args;
  args.Button = button;
  args.Shift = shift;
  args.X = x;
  args.Y = y;
  RunFromEventLoop([&] { FireEvent("OnMouseDown", args); });
}

QProgressBar* TklPlatformProgressBar::Bar() const { return static_cast<QProgressBar*>(Widget()); }

int TklPlatformProgressBar::Min() const { return Bar()->minimum(); }

int TklPlatformProgressBar::Max() const { return Bar()->maximum(); }

void TklPlatformProgressBar::SetRange(int min, int max) { Bar()->setRange(min, max); }

int TklPlatformProgressBar::Position() const { return Bar()->value(); }

void TklPlatformProgressBar::SetPosition(int position) {
  Bar()->setValue(std::clamp(position, Bar()->minimum(), Bar()->maximum()));
}
