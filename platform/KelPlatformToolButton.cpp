#include "platform/KelPlatformToolButton.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformPictures.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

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

namespace {

bool IsSeparatorControl(const TklPlatformControl* control) {
  const auto* button = dynamic_cast<const TklPlatformToolButton*>(control);
  return button && button->IsSeparator();
}

QToolButton* ButtonWidget(const TklPlatformControl* control) {
  return qobject_cast<QToolButton*>(control->Widget());
}

// The chevron's width, the same whichever bar shows it.
constexpr int kChevronWidth = 16;

}  // namespace

void TklPlatformToolBar::AlignControls() {
  TklPlatformControl::AlignControls();
  QWidget* bar = Widget();
  if (!bar) return;
  // What was hidden behind the chevron shows again unless it still must go.
  for (TklPlatformControl* button : hiddenByChevron_) {
    if (!button->Widget()) continue;
    QSizePolicy policy = button->Widget()->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    button->Widget()->setSizePolicy(policy);
    button->Widget()->setVisible(button->Visible());
  }
  hiddenByChevron_.clear();
  if (!HostsChevron()) {
    if (chevron_) chevron_->hide();
    return;
  }
  if (!chevron_) {
    chevron_ = new QToolButton(bar);
    chevron_->setObjectName(QStringLiteral("ToolBarChevron"));
    chevron_->setArrowType(Qt::RightArrow);
    chevron_->setToolTip(QStringLiteral("More buttons"));
    // The arrow says there is more; the menu's own mark would not fit.
    chevron_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    chevron_->setAutoRaise(true);
    chevron_->setPopupMode(QToolButton::InstantPopup);
    chevronMenu_ = new QMenu(chevron_);
    chevron_->setMenu(chevronMenu_);
    QObject::connect(chevronMenu_, &QMenu::aboutToShow, chevronMenu_, [this] { FillChevronMenu(); });
  }
  bar->layout()->activate();
  const int room = RoomInBar() - kChevronWidth;
  // The buttons that end inside the room stay; from the first that does not,
  // the rest go behind the chevron.
  int end = bar->contentsRect().left() + bar->layout()->contentsMargins().left();
  bool full = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TklPlatformControl* button = Control(i);
    QWidget* widget = button->Widget();
    if (!widget || !button->Visible()) continue;
    if (!full && widget->geometry().right() + 1 <= room) {
      end = widget->geometry().right() + 1;
      continue;
    }
    full = true;
    // Keeping its room, the bar keeps its width as buttons hide.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
    hiddenByChevron_.push_back(button);
  }
  chevron_->setGeometry(end, 0, kChevronWidth, bar->height());
  chevron_->show();
  chevron_->raise();
}

int TklPlatformToolBar::RoomInBar() const {
  QWidget* bar = Widget();
  QWidget* parent = bar ? bar->parentWidget() : nullptr;
  if (!parent || Align() != TklAlign::Left) return bar ? bar->width() : 0;
  int edge = parent->contentsRect().right() + 1;
  // Bars at the right side of the row take their room first.
  if (Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      const TklPlatformControl* sibling = Parent()->Control(i);
      if (sibling->Align() == TklAlign::Right && sibling->Visible() && sibling->Widget() &&
          sibling->Widget()->parentWidget() == parent)
        edge = std::min(edge, sibling->Widget()->x());
    }
  }
  return edge - bar->x();
}

std::vector<TklPlatformToolBar*> TklPlatformToolBar::LaterBarsInRow() const {
  std::vector<TklPlatformToolBar*> later;
  if (!Parent() || Align() != TklAlign::Left) return later;
  bool after = false;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* bar = dynamic_cast<TklPlatformToolBar*>(Parent()->Control(i));
    if (bar == this) after = true;
    else if (after && bar && bar->Visible() && bar->Align() == TklAlign::Left && bar->Widget()) later.push_back(bar);
  }
  return later;
}

bool TklPlatformToolBar::HostsChevron() const {
  QWidget* bar = Widget();
  if (!bar || !Visible()) return false;
  const auto cut = [](const TklPlatformToolBar* row) {
    const int needed = row->Align() == TklAlign::Left ? row->Widget()->width()
                                                       : row->Widget()->layout()->sizeHint().width();
    return needed > row->RoomInBar();
  };
  // A chevron needs room of its own; the first bar of a row takes it
  // however little there is.
  const auto canHost = [](const TklPlatformToolBar* row, bool first) {
    return row->RoomInBar() >= kChevronWidth || (first && row->RoomInBar() > 0);
  };
  bool first = true;
  if (Parent() && Align() == TklAlign::Left) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* earlier = dynamic_cast<TklPlatformToolBar*>(Parent()->Control(i));
      if (earlier == this) break;
      if (earlier && earlier->Visible() && earlier->Align() == TklAlign::Left) first = false;
    }
  }
  if (RoomInBar() <= 0 || !canHost(this, first)) return false;
  if (cut(this)) return true;
  // The next bar begins too near the edge to hold the chevron itself.
  const std::vector<TklPlatformToolBar*> later = LaterBarsInRow();
  return !later.empty() && cut(later.front()) && !canHost(later.front(), false);
}

bool TklPlatformToolBar::HasChevron() const { return chevron_ && !chevron_->isHidden(); }

std::vector<TklPlatformControl*> TklPlatformToolBar::ChevronButtons() const {
  std::vector<TklPlatformControl*> buttons;
  if (!HasChevron()) return buttons;
  for (TklPlatformControl* button : hiddenByChevron_)
    if (button->Visible() && !IsSeparatorControl(button)) buttons.push_back(button);
  for (TklPlatformToolBar* bar : LaterBarsInRow()) {
    for (int i = 0; i < bar->ControlCount(); ++i) {
      TklPlatformControl* button = bar->Control(i);
      if (button->Visible() && button->Widget() && !IsSeparatorControl(button)) buttons.push_back(button);
    }
  }
  return buttons;
}

void TklPlatformToolBar::ChooseFromChevron(TklPlatformControl* button) {
  // The button's own click: the group rules and OnClick run as for a press.
  if (QToolButton* widget = ButtonWidget(button)) widget->click();
}

void TklPlatformToolBar::FillChevronMenu() {
  chevronMenu_->clear();
  for (TklPlatformControl* button : ChevronButtons()) {
    QToolButton* widget = ButtonWidget(button);
    const QString caption = widget ? widget->text() : QString();
    QAction* action = chevronMenu_->addAction(caption.isEmpty() ? ToQt(button->Hint()) : caption);
    if (widget) {
      action->setIcon(widget->icon());
      action->setEnabled(widget->isEnabled());
      action->setCheckable(widget->isChecked());
      action->setChecked(widget->isChecked());
    }
    action->setStatusTip(ToQt(button->Hint()));
    QObject::connect(action, &QAction::triggered, chevronMenu_, [this, button] { ChooseFromChevron(button); });
  }
}

void TklPlatformToolBar::InsertChildWidget(TklPlatformControl* child) {
  TklPlatformControl::InsertChildWidget(child);
  auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
  // Before the closing stretch.
  layout->insertWidget(layout->count() - 1, child->Widget());
  FitToButtons();
}

void TklPlatformToolBar::RemoveChildWidget(TklPlatformControl* child) {
  hiddenByChevron_.erase(std::remove(hiddenByChevron_.begin(), hiddenByChevron_.end(), child), hiddenByChevron_.end());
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

void TklPlatformPressButton::SetCaption(const std::string& caption) {
  Button()->setText(ToQt(caption));
  ShowTip();
}

void TklPlatformPressButton::SetHint(const std::string& hint) {
  TklPlatformControl::SetHint(hint);
  ShowTip();
}

void TklPlatformPressButton::SetPicture(const std::string& file) {
  picture_ = file;
  QIcon icon;
  if (!file.empty()) {
    const QString name = ToQt(file);
    // The same picture drawn at twice the size, when there is one.
    const qsizetype dot = name.lastIndexOf('.');
    const QString dense = dot < 0 ? name + "@2x" : name.left(dot) + "@2x" + name.mid(dot);
    // A picture that cannot be read leaves the caption showing.
    icon = MakePictureIcon({name, dense});
  }
  const int size = Button()->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, Button());
  Button()->setIconSize(QSize(size, size));
  Button()->setIcon(icon);
  Button()->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  ShowTip();
}

bool TklPlatformPressButton::HasPicture() const { return !Button()->icon().isNull(); }

// Without its caption on show, a button with a picture names itself in its
// tool tip; one without keeps its hint there.
void TklPlatformPressButton::ShowTip() {
  if (!HasPicture()) {
    Button()->setToolTip(ToQtToolTip(Hint()));
    return;
  }
  const std::string caption = Caption();
  Button()->setToolTip(ToQtToolTip(caption.empty() ? Hint() : caption));
}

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
