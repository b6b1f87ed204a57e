#include "platform/KelPlatformContainers.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

TklPlatformPanel::TklPlatformPanel(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QFrame>(this)) {
  static_cast<QFrame*>(Widget())->setFrameShape(QFrame::StyledPanel);
  DeclareEvent("OnResize");
}

void TklPlatformPanel::WidgetResized() {
  TklPlatformControl::WidgetResized();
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

TklPlatformLabel::TklPlatformLabel(TklPlatformComponent* owner) : TklPlatformControl(owner, new QLabel) {}

std::string TklPlatformLabel::Caption() const { return ToStd(static_cast<QLabel*>(Widget())->text()); }

void TklPlatformLabel::SetCaption(const std::string& caption) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setText(ToQt(caption));
  if (!label->wordWrap()) label->adjustSize();
}

bool TklPlatformLabel::WordWrap() const { return static_cast<QLabel*>(Widget())->wordWrap(); }

void TklPlatformLabel::SetWordWrap(bool wrap) { static_cast<QLabel*>(Widget())->setWordWrap(wrap); }
