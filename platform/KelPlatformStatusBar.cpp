#include "platform/KelPlatformStatusBar.h"

#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QLabel>
#include <QProgressBar>

namespace {

using TklProgressBarWidget = TklPressReportingWidget<QProgressBar, TklPlatformProgressBar>;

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
  FireMouseDown(button, shift, x, y);
}

QProgressBar* TklPlatformProgressBar::Bar() const { return static_cast<QProgressBar*>(Widget()); }

int TklPlatformProgressBar::Min() const { return Bar()->minimum(); }

int TklPlatformProgressBar::Max() const { return Bar()->maximum(); }

void TklPlatformProgressBar::SetRange(int min, int max) { Bar()->setRange(min, max); }

int TklPlatformProgressBar::Position() const { return Bar()->value(); }

void TklPlatformProgressBar::SetPosition(int position) {
  Bar()->setValue(std::clamp(position, Bar()->minimum(), Bar()->maximum()));
}
