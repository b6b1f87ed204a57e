/*
 * Puts a checkable list over QListWidget, which sends the same signals whether code or a person
 * made the change. The methods that alter the list raise changing_ around their work, and the
 * signal handlers stay quiet while it is up. ClickItem and ClickCheck make the silent change first
 * and then fire the event themselves.
 */
#include "platform/KelPlatformCheckListBox.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include <QListWidget>

TklPlatformCheckListBox::TklPlatformCheckListBox(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new QListWidget) {
  DeclareEvent("OnClick");
  DeclareEvent("OnClickCheck");
  QObject::connect(List(), &QListWidget::currentRowChanged, List(), [this] {
    if (!changing_) RunFromEventLoop([this] { FireEvent("OnClick"); });
  });
  QObject::connect(List(), &QListWidget::itemChanged, List(), [this] {
    if (!changing_) RunFromEventLoop([this] { FireEvent("OnClickCheck"); });
  });
}

QListWidget* TklPlatformCheckListBox::List() const { return static_cast<QListWidget*>(Widget()); }

int TklPlatformCheckListBox::Count() const { return List()->count(); }

std::string TklPlatformCheckListBox::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return ToStd(List()->item(index)->text());
}

void TklPlatformCheckListBox::Add(const std::string& item, bool checked) {
  changing_ = true;
  // Building the item with the list as parent appends it and gives the list ownership. The flags
  // and check state set next change an item already in the list, so changing_ stays up until both
  // are done.
  auto* made = new QListWidgetItem(ToQt(item), List());
  made->setFlags(made->flags() | Qt::ItemIsUserCheckable);
  made->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  changing_ = false;
}

void TklPlatformCheckListBox::Clear() {
  // Emptying the list can move the current row, which would otherwise run OnClick.
  changing_ = true;
  List()->clear();
  changing_ = false;
}

int TklPlatformCheckListBox::ItemIndex() const { return List()->currentRow(); }

void TklPlatformCheckListBox::SetItemIndex(int index) {
  // Here -1 is allowed and means no current item: with 3 items, -1 to 2 pass and 3 throws.
  if (index < -1 || index >= Count()) throw EklListIndexError(index);
  changing_ = true;
  List()->setCurrentRow(index);
  changing_ = false;
}

bool TklPlatformCheckListBox::Checked(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return List()->item(index)->checkState() == Qt::Checked;
}

void TklPlatformCheckListBox::SetChecked(int index, bool checked) {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  changing_ = true;
  List()->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  changing_ = false;
}

void TklPlatformCheckListBox::ClickItem(int index) {
  SetItemIndex(index);
  // Fires even when the item was current already. The call is direct, so a handler's exception
  // reaches the caller.
  FireEvent("OnClick");
}

void TklPlatformCheckListBox::ClickCheck(int index) {
  // Checked tests the index first, so a bad one throws before anything changes or fires.
  SetChecked(index, !Checked(index));
  FireEvent("OnClickCheck");
}
