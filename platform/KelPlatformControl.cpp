#include "platform/KelPlatformControl.h"

#include "platform/KelPlatformGuard.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformQt.h"

#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
// Where a widget keeps the control it stands for.
constexpr const char* kControlProperty = "tklControl";
}  // namespace

TklPlatformControl::TklPlatformControl(TklPlatformComponent* owner, QWidget* widget)
    : TklPlatformComponent(owner), widget_(widget) {
  widget_->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

TklPlatformControl* TklPlatformControl::FromWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  return static_cast<TklPlatformControl*>(widget->property(kControlProperty).value<void*>());
}

void TklPlatformControl::ScreenToClient(int& x, int& y) const {
  if (!ClientWidget()) return;
  const QPoint point = ClientWidget()->mapFromGlobal(QPoint(x, y));
  x = point.x();
  y = point.y();
}

void TklPlatformControl::ClientToScreen(int& x, int& y) const {
  if (!ClientWidget()) return;
  const QPoint point = ClientWidget()->mapToGlobal(QPoint(x, y));
  x = point.x();
  y = point.y();
}

TklPlatformPopupMenu* TklPlatformControl::ContextMenu() const { return contextQMenu_ ? contextMenu_ : nullptr; }

void TklPlatformControl::SetContextMenu(TklPlatformPopupMenu* menu) {
  if (!widget_) return;
  contextMenu_ = menu;
  contextQMenu_ = menu ? menu->Menu() : nullptr;
  widget_->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  if (contextWired_) return;
  contextWired_ = true;
  QObject::connect(widget_, &QWidget::customContextMenuRequested, widget_, [this](const QPoint& at) {
    if (!contextMenu_ || !contextQMenu_) return;
    const QPoint global = widget_->mapToGlobal(at);
    contextMenu_->Popup(global.x(), global.y());
  });
}

void TklPlatformControl::Repaint() {
  if (widget_) widget_->repaint();
}

void TklPlatformControl::Invalidate() {
  if (widget_) widget_->update();
}

TklPlatformControl::~TklPlatformControl() {
  destroying_ = true;
  // Owned controls go while their parents' widgets still exist.
  FreeComponents();
  // Children owned elsewhere stay, without a parent.
  for (TklPlatformControl* child : controls_) {
    child->parent_ = nullptr;
    if (child->widget_) child->widget_->setParent(nullptr);
  }
  controls_.clear();
  if (parent_) SetParent(nullptr);
  if (widget_) widget_->setProperty(kControlProperty, QVariant());
  delete widget_.data();
}

QWidget* TklPlatformControl::Widget() const { return widget_; }

QWidget* TklPlatformControl::ClientWidget() const { return widget_; }

TklPlatformControl* TklPlatformControl::Control(int index) const {
  if (index < 0 || index >= ControlCount()) throw EklListIndexError(index);
  return controls_[static_cast<std::size_t>(index)];
}

void TklPlatformControl::SetParent(TklPlatformControl* parent) {
  if (parent == parent_) return;
  for (const TklPlatformControl* above = parent; above; above = above->parent_)
    if (above == this) throw EklException("A control cannot be placed inside itself");
  if (parent_) {
    // The latest children usually go first.
    auto& siblings = parent_->controls_;
    siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
    parent_->RemoveChildWidget(this);
    // A control being destroyed deletes its widget next, which leaves the
    // window in one step; taking it out of the window first walks the
    // window's whole focus chain, per control.
    if (widget_ && !destroying_) widget_->setParent(nullptr);
    RealignParent();
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    parent_->InsertChildWidget(this);
    RealignParent();
  }
}

void TklPlatformControl::InsertChildWidget(TklPlatformControl* child) {
  if (!child->widget_ || !ClientWidget()) return;
  child->widget_->setParent(ClientWidget());
  child->widget_->setVisible(child->visible_);
}

void TklPlatformControl::RemoveChildWidget(TklPlatformControl*) {}

TklPlatformForm* TklPlatformControl::ParentForm() const {
  for (const TklPlatformControl* control = this; control; control = control->parent_)
    if (auto* form = dynamic_cast<const TklPlatformForm*>(control)) return const_cast<TklPlatformForm*>(form);
  return nullptr;
}

// The control's own flag, whatever its parents say.
bool TklPlatformControl::Enabled() const { return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled); }

void TklPlatformControl::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

bool TklPlatformControl::Visible() const { return visible_; }

void TklPlatformControl::SetVisible(bool visible) {
  visible_ = visible;
  // Without a parent the widget would become a window of its own.
  if (!widget_ || !parent_) return;
  widget_->setVisible(visible);
  RealignParent();
}

bool TklPlatformControl::Showing() const { return widget_ && widget_->isVisible(); }

// The status tip holds the hint as given; the tool tip may hold it escaped.
std::string TklPlatformControl::Hint() const { return widget_ ? ToStd(widget_->statusTip()) : std::string(); }

void TklPlatformControl::SetHint(const std::string& hint) {
  if (!widget_) return;
  widget_->setToolTip(ToQtToolTip(hint));
  widget_->setStatusTip(ToQt(hint));
}

int TklPlatformControl::Left() const {
  SettleAlignment();
  return widget_ ? widget_->x() : 0;
}

int TklPlatformControl::Top() const {
  SettleAlignment();
  return widget_ ? widget_->y() : 0;
}

int TklPlatformControl::Width() const {
  SettleAlignment();
  return widget_ ? widget_->width() : 0;
}

int TklPlatformControl::Height() const {
  SettleAlignment();
  return widget_ ? widget_->height() : 0;
}

void TklPlatformControl::SetBounds(int left, int top, int width, int height) {
  if (!widget_) return;
  if (widget_->isWindow()) {
    // A window is placed by its frame, so that its title bar lands where it
    // is put; the size is its own, inside the frame. Only a new place moves
    // it: a window only given its size names no place of its own, and a
    // modal form that names none opens over the window it serves.
    if (widget_->pos() != QPoint(left, top)) widget_->move(left, top);
    widget_->resize(std::max(width, 0), std::max(height, 0));
  } else {
    widget_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
  }
  // A hidden widget hears of its new size only when shown: place what it
  // holds now.
  if (QLayout* layout = widget_->layout()) {
    layout->invalidate();
    layout->activate();
  }
  RequestAlign();
  RealignParent();
}

void TklPlatformControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TklPlatformControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

int TklPlatformControl::ClientWidth() const {
  SettleAlignment();
  return ClientWidget() ? ClientWidget()->contentsRect().width() : 0;
}

int TklPlatformControl::ClientHeight() const {
  SettleAlignment();
  return ClientWidget() ? ClientWidget()->contentsRect().height() : 0;
}

void TklPlatformControl::SetAlign(TklAlign align) {
  const bool wasAligned = align_ != TklAlign::None;
  align_ = align;
  if (wasAligned && parent_) parent_->RequestAlign();
  else RealignParent();
}

void TklPlatformControl::RealignParent() {
  // Only aligned controls move their siblings.
  if (parent_ && align_ != TklAlign::None) parent_->RequestAlign();
}

void TklPlatformControl::RequestAlign() {
  if (destroying_ || alignPending_ || !widget_) return;
  alignPending_ = true;
  QMetaObject::invokeMethod(
      widget_, [this] { if (alignPending_) AlignControls(); }, Qt::QueuedConnection);
}

void TklPlatformControl::SettleAlignment() const {
  // Outermost first: placing a parent may place this control's parent too.
  std::vector<TklPlatformControl*> pending;
  for (TklPlatformControl* above = parent_; above; above = above->parent_)
    if (above->alignPending_) pending.push_back(above);
  for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    if ((*it)->alignPending_) (*it)->AlignControls();
  if (alignPending_) const_cast<TklPlatformControl*>(this)->AlignControls();
}

void TklPlatformControl::AlignControls() {
  alignPending_ = false;
  QWidget* client = ClientWidget();
  if (!client || destroying_) return;
  QRect area = client->contentsRect();
  // Sides first in creation order, so earlier controls sit nearer the edge;
  // the client-aligned ones share what is left.
  for (TklPlatformControl* child : controls_) {
    QWidget* widget = child->widget_;
    if (!widget || !child->visible_ || widget->parentWidget() != client) continue;
    switch (child->align_) {
      case TklAlign::Top:
        widget->setGeometry(area.left(), area.top(), area.width(), widget->height());
        area.setTop(area.top() + widget->height());
        break;
      case TklAlign::Bottom:
        widget->setGeometry(area.left(), area.bottom() + 1 - widget->height(), area.width(), widget->height());
        area.setBottom(area.bottom() - widget->height());
        break;
      case TklAlign::Left:
        widget->setGeometry(area.left(), area.top(), widget->width(), area.height());
        area.setLeft(area.left() + widget->width());
        break;
      case TklAlign::Right:
        widget->setGeometry(area.right() + 1 - widget->width(), area.top(), widget->width(), area.height());
        area.setRight(area.right() - widget->width());
        break;
      default:
        break;
    }
  }
  // A container too small for its sides leaves the client-aligned ones no
  // room at all, never a room turned inside out that lies outside it.
  const QRect room(area.topLeft(), QSize(std::max(0, area.width()), std::max(0, area.height())));
  for (TklPlatformControl* child : controls_) {
    QWidget* widget = child->widget_;
    if (widget && child->visible_ && widget->parentWidget() == client && child->align_ == TklAlign::Client)
      widget->setGeometry(room);
  }
  for (TklPlatformControl* child : controls_)
    if (child->align_ != TklAlign::None) child->AlignControls();
}

TklColor TklPlatformControl::FontColor() const {
  return widget_ ? FromQColor(widget_->palette().color(QPalette::WindowText)) : ColorBlack;
}

void TklPlatformControl::SetFontColor(TklColor color) {
  if (!widget_) return;
  QPalette palette = widget_->palette();
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) palette.setColor(role, ToQColor(color));
  widget_->setPalette(palette);
}

TklFont TklPlatformControl::Font() const {
  return widget_ ? TklPlatformFontMetrics::FromQFont(widget_->font()) : TklFont{};
}

void TklPlatformControl::SetFont(const TklFont& font) {
  if (widget_) widget_->setFont(TklPlatformFontMetrics::ToQFont(font));
}

TklColor TklPlatformControl::Color() const {
  return widget_ ? FromQColor(widget_->palette().color(widget_->backgroundRole())) : ColorWhite;
}

void TklPlatformControl::SetColor(TklColor color) {
  if (!widget_) return;
  QPalette palette = widget_->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, ToQColor(color));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(true);
}

bool TklPlatformControl::CanFocus() const {
  return widget_ && widget_->isVisible() && widget_->isEnabled() && widget_->focusPolicy() != Qt::NoFocus;
}

void TklPlatformControl::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool TklPlatformControl::Focused() const { return widget_ && widget_->hasFocus(); }

void TklPlatformControl::SetCursor(int id) {
  cursor_ = id;
  if (widget_) widget_->setCursor(TklPlatformCursors::Cursor(id));
}

void TklPlatformControl::FireMouseEvent(const char* event, TklMouseButton button, TklShiftState shift, int x, int y) {
  TklPlatformEventArgs args;
  args.Button = button;
  args.Shift = shift;
  args.X = x;
  args.Y = y;
  RunFromEventLoop([&] { FireEvent(event, args); });
}
