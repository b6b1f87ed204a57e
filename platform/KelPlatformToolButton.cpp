#include "platform/KelPlatformToolButton.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The layout of a bar asks again whenever a button changes what it needs.
class TklToolBarWidget : public TklHostedWidget<QFrame> {
 public:
  explicit TklToolBarWidget(TklPlatformToolBar* bar) : TklHostedWidget<QFrame>(bar), bar_(bar) {}
  void Unhost() {
    bar_ = nullptr;
    TklHostedWidget<QFrame>::Unhost();
  }

 protected:
  bool event(QEvent* event) override {
    const bool taken = TklHostedWidget<QFrame>::event(event);
    // A hidden bar hears of no change until it shows.
    if (bar_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) bar_->FitToButtons();
    return taken;
  }

 private:
  TklPlatformToolBar* bar_;
};

}  // namespace

TklPlatformToolBar::TklPlatformToolBar(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklToolBarWidget(this)) {
  auto* layout = new QHBoxLayout(Widget());
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addStretch();
}

TklPlatformToolBar::~TklPlatformToolBar() {
  if (auto* widget = static_cast<TklToolBarWidget*>(Widget())) widget->Unhost();
}

void TklPlatformToolBar::FitToButtons() {
  if (Align() != TklAlign::Left && Align() != TklAlign::Right) return;
  const int width = Widget()->layout()->sizeHint().width();
  if (width != Widget()->width()) SetWidth(width);
}

void TklPlatformToolBar::InsertChildWidget(TklPlatformControl* child) {
  TklPlatformControl::InsertChildWidget(child);
  auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
  // Before the closing stretch.
  layout->insertWidget(layout->count() - 1, child->Widget());
  FitToButtons();
}

void TklPlatformToolBar::RemoveChildWidget(TklPlatformControl* child) {
  if (child->Widget()) Widget()->layout()->removeWidget(child->Widget());
  FitToButtons();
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
  if (!down) return;
  for (TklPlatformPressButton* mate : GroupMates())
    if (mate->down_) mate->SetDown(false);
}

void TklPlatformPressButton::Click() {
  if (!Clickable()) return;
  if (Toggles()) {
    // A grouped button that is down stays down unless all may be up.
    if (!down_) SetDown(true);
    else if (allowAllUp_ || GroupMates().empty()) SetDown(false);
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

std::vector<TklPlatformPressButton*> TklPlatformToolButton::GroupMates() const {
  // The run of grouped check buttons that stand next to this one.
  std::vector<TklPlatformPressButton*> run;
  if (!GroupedCheck() || !Parent()) return run;
  bool mine = false;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* button = dynamic_cast<TklPlatformToolButton*>(Parent()->Control(i));
    if (button && button->GroupedCheck()) {
      if (button == this) mine = true;
      else run.push_back(button);
    } else if (mine) {
      break;
    } else {
      run.clear();
    }
  }
  return run;
}

TklPlatformSpeedButton::TklPlatformSpeedButton(TklPlatformComponent* owner) : TklPlatformPressButton(owner) {}

bool TklPlatformSpeedButton::Flat() const { return Button()->autoRaise(); }

void TklPlatformSpeedButton::SetFlat(bool flat) { Button()->setAutoRaise(flat); }

std::vector<TklPlatformPressButton*> TklPlatformSpeedButton::GroupMates() const {
  std::vector<TklPlatformPressButton*> mates;
  if (groupIndex_ == 0 || !Parent()) return mates;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* button = dynamic_cast<TklPlatformSpeedButton*>(Parent()->Control(i));
    if (button && button != this && button->groupIndex_ == groupIndex_) mates.push_back(button);
  }
  return mates;
}
