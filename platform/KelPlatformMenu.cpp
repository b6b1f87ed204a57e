/*
 * Builds menus from Qt actions: each item holds one QAction, and a sub-item is shown by putting
 * its action into its parent's host widget, a menu bar or a drop-down menu. Insert and Remove
 * change the item tree and the host's actions together, so that both keep the same order. A main
 * menu has a hidden root item that points at its bar, which lets top-level items use the same code
 * as nested ones. A triggered action reaches Click, which fires OnClick unless the item is a
 * separator.
 */
#include "platform/KelPlatformMenu.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {
constexpr const char* kItemProperty = "tklMenuItem";
}  // namespace

TklPlatformMenuItem::TklPlatformMenuItem(TklPlatformComponent* owner)
    : TklPlatformComponent(owner), action_(std::make_unique<QAction>()) {
  DeclareEvent("OnClick");
  // The open menu knows its actions only: the item is found back through
  // its action.
  action_->setProperty(kItemProperty, QVariant::fromValue(static_cast<void*>(this)));
  QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
    // The action toggles itself when checkable; the item decides instead.
    action_->setChecked(!action_->isChecked());
    RunFromEventLoop([this] { Click(); });
  });
}

// Unlinks both ways, so that neither the sub-items nor the parent keep a pointer to a freed item;
// the sub-items live on without a parent.
TklPlatformMenuItem::~TklPlatformMenuItem() {
  RemoveAll();
  DetachFromParent();
}

void TklPlatformMenuItem::RemoveAll() {
  while (!items_.empty()) Remove(items_.back());
}

void TklPlatformMenuItem::DetachFromParent() {
  if (parent_) parent_->Remove(this);
}

void TklPlatformMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Set on every change, so that an item can turn into a separator and back. The "-" itself stays
  // in caption_ only, as the action gets no text.
  action_->setSeparator(IsSeparator());
  action_->setText(IsSeparator() ? QString() : ToQt(caption));
}

std::string TklPlatformMenuItem::Hint() const { return ToStd(action_->statusTip()); }

void TklPlatformMenuItem::SetHint(const std::string& hint) {
  action_->setStatusTip(ToQt(hint));
  action_->setToolTip(ToQtToolTip(hint));
}

bool TklPlatformMenuItem::Enabled() const { return action_->isEnabled(); }
void TklPlatformMenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool TklPlatformMenuItem::Visible() const { return action_->isVisible(); }
void TklPlatformMenuItem::SetVisible(bool visible) { action_->setVisible(visible); }

bool TklPlatformMenuItem::Checked() const { return action_->isChecked(); }

void TklPlatformMenuItem::SetChecked(bool checked) {
  // Qt shows a check mark only on a checkable action. The action stays checkable after it is
  // unchecked.
  if (checked) action_->setCheckable(true);
  action_->setChecked(checked);
}

std::string TklPlatformMenuItem::ShortCut() const { return ToStd(action_->shortcut().toString()); }

void TklPlatformMenuItem::SetShortCut(const std::string& keys) { action_->setShortcut(QKeySequence(ToQt(keys))); }

TklPlatformMenuItem* TklPlatformMenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

void TklPlatformMenuItem::Add(TklPlatformMenuItem* item) { Insert(Count(), item); }

void TklPlatformMenuItem::Insert(int index, TklPlatformMenuItem* item) {
  if (index < 0 || index > Count()) throw EklListIndexError(index);
  // Walks from this item up to the root, so an item can go neither into itself nor into anything
  // below it. Both checks come before the first change, so a throw leaves the tree as it was.
  for (const TklPlatformMenuItem* above = this; above; above = above->parent_)
    if (above == item) throw EklException("A menu item cannot hold itself");
  item->DetachFromParent();
  QWidget* host = SubMenuHost();
  // A null action makes Qt append, which is the case when index equals Count().
  QAction* before = index < Count() ? items_[static_cast<std::size_t>(index)]->action_.get() : nullptr;
  host->insertAction(before, item->action_.get());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TklPlatformMenuItem::Remove(TklPlatformMenuItem* item) {
  // The last items usually go first.
  auto found = std::find(items_.rbegin(), items_.rend(), item);
  if (found == items_.rend()) return;
  // A reverse iterator's base() lies one element further on: with A, B, C and B found,
  // found.base() is at C, and stepping once more before base() gives B.
  items_.erase(std::next(found).base());
  if (QWidget* host = bar_ ? static_cast<QWidget*>(bar_) : subMenu_.get()) host->removeAction(item->action_.get());
  item->parent_ = nullptr;
}

int TklPlatformMenuItem::IndexOf(const TklPlatformMenuItem* item) const {
  auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

QWidget* TklPlatformMenuItem::SubMenuHost() {
  if (bar_) return bar_;
  // Made with the first sub-item, so an item that never had one opens no empty drop-down. A main
  // menu's root returned its bar above.
  if (!subMenu_) {
    subMenu_ = std::make_unique<QMenu>();
    action_->setMenu(subMenu_.get());
  }
  return subMenu_.get();
}

void TklPlatformMenuItem::Click() {
  if (!IsSeparator()) FireEvent("OnClick");
}

void TklPlatformMenuItem::Highlight() {
  if (!parent_) return;
  if (parent_->bar_) {
    parent_->bar_->setActiveAction(action_.get());
    return;
  }
  QMenu* menu = parent_->subMenu_.get();
  if (!menu) return;
  // popup() shows the menu and returns at once, so the highlight can be set on the open menu.
  if (!menu->isVisible()) menu->popup(QPoint(0, 0));
  menu->setActiveAction(action_.get());
}

TklPlatformMenuItem* TklPlatformMenuItem::Highlighted() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QAction* action = menu ? menu->activeAction() : nullptr;
  // The cast above rules out popups that are not menus, and an action without the property yields
  // null, so a menu built elsewhere answers none.
  return action ? static_cast<TklPlatformMenuItem*>(action->property(kItemProperty).value<void*>()) : nullptr;
}

// The root has no owner and the bar no parent widget here; root_ frees the one and the destructor
// deletes the other.
TklPlatformMainMenu::TklPlatformMainMenu(TklPlatformComponent* owner)
    : TklPlatformComponent(owner), bar_(new QMenuBar), root_(std::make_unique<TklPlatformMenuItem>(nullptr)) {
  root_->bar_ = bar_;
}

QMenuBar* TklPlatformMainMenu::Bar() const { return bar_; }

TklPlatformMainMenu::~TklPlatformMainMenu() {
  // The order matters: the form lets go of the menu first, then the items' actions leave the bar
  // while the root still points at it, and the bar is deleted last.
  if (form_) form_->SetMenu(nullptr);
  // The items outlive the root only as free items.
  root_->RemoveAll();
  root_->bar_ = nullptr;
  delete bar_.data();
}
