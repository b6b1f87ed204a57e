#include "platform/KelPlatformToolButton.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

TklPlatformToolBar::TklPlatformToolBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QFrame>(this)) {
  auto* layout = new QHBoxLayout(Widget());
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addStretch();
}

void TklPlatformToolBar::InsertChildWidget(TklPlatformControl* child) {
  TklPlatformControl::InsertChildWidget(child);
  auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
  // Before the closing stretch.
  layout->insertWidget(layout->count() - 1, child->Widget());
}

void TklPlatformToolBar::RemoveChildWidget(TklPlatformControl* child) {
  if (child->Widget()) Widget()->layout()->removeWidget(child->Widget());
}

TklPlatformPressButton::TklPlatformPressButton(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new QToolButton) {
  DeclareEvent("OnClick");
  Button()->setCheckable(true);
  Button()->setAutoRaise(true);
  QObject::connect(Button(), &QToolButton::clicked, Button(), [this] {
    // Qt toggled the button itself; the group rules decide instead.
    {
      QSignalBlocker blocker(Button());
      Button()->setChecked(down_);
    }
    RunFromEventLoop([this] { Click(); });
  });
}

QToolButton* TklPlatformPressButton::Button() const { return static_cast<QToolButton*>(Widget()); }

std::string TklPlatformPressButton::Caption() const { return ToStd(Button()->text()); }

void TklPlatformPressButton::SetCaption(const std::string& caption) { Button()->setText(ToQt(caption)); }

void TklPlatformPressButton::SetDown(bool down) {
  down_ = down;
  {
    QSignalBlocker blocker(Button());
    Button()->setChecked(down);
  }
  if (!down || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TklPlatformPressButton*>(Parent()->Control(i));
    if (other && other != this && other->down_ && InGroupWith(*other)) other->SetDown(false);
  }
}

void TklPlatformPressButton::Click() {
  if (!Clickable()) return;
  if (Toggles()) {
    bool alone = true;  // the only member of its group that is down
    if (Parent())
      for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TklPlatformPressButton*>(Parent()->Control(i));
        if (other && other != this && InGroupWith(*other)) alone = false;
      }
    // A grouped button that is down stays down unless all may be up.
    const bool grouped = !alone;
    if (!down_) SetDown(true);
    else if (!grouped || allowAllUp_) SetDown(false);
  }
  FireEvent("OnClick");
}

TklPlatformToolButton::TklPlatformToolButton(TklPlatformComponent* owner) : TklPlatformPressButton(owner) {}

void TklPlatformToolButton::SetStyle(TklToolButtonStyle style) {
  style_ = style;
  // A separator is a gap that clicks do not reach.
  if (IsSeparator()) {
    Button()->setText(QString());
    Button()->setFixedWidth(8);
  }
}

bool TklPlatformToolButton::InGroupWith(const TklPlatformPressButton& other) const {
  auto* button = dynamic_cast<const TklPlatformToolButton*>(&other);
  if (!button || !GroupedCheck() || !button->GroupedCheck() || Parent() != button->Parent() || !Parent()) return false;
  // Grouped check buttons that stand next to each other: nothing else
  // between them on the bar.
  int mine = -1;
  int theirs = -1;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    if (Parent()->Control(i) == this) mine = i;
    if (Parent()->Control(i) == button) theirs = i;
  }
  for (int i = std::min(mine, theirs) + 1; i < std::max(mine, theirs); ++i) {
    auto* between = dynamic_cast<TklPlatformToolButton*>(Parent()->Control(i));
    if (!between || !between->GroupedCheck()) return false;
  }
  return true;
}

TklPlatformSpeedButton::TklPlatformSpeedButton(TklPlatformComponent* owner) : TklPlatformPressButton(owner) {}

bool TklPlatformSpeedButton::Flat() const { return Button()->autoRaise(); }

void TklPlatformSpeedButton::SetFlat(bool flat) { Button()->setAutoRaise(flat); }

bool TklPlatformSpeedButton::InGroupWith(const TklPlatformPressButton& other) const {
  auto* button = dynamic_cast<const TklPlatformSpeedButton*>(&other);
  return button && groupIndex_ != 0 && button->groupIndex_ == groupIndex_ && button->Parent() == Parent();
}
