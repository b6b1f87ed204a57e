/*
 * Wraps a root menu item whose submenu is a QMenu, and shows that menu at a screen point after
 * firing OnPopup.
 */
#include "platform/KelPlatformPopupMenu.h"

#include "platform/KelPlatformMenu.h"

#include <QMenu>

TklPlatformPopupMenu::TklPlatformPopupMenu(TklPlatformComponent* owner)
    : TklPlatformComponent(owner), root_(std::make_unique<TklPlatformMenuItem>(nullptr)) {
  DeclareEvent("OnPopup");
}

TklPlatformPopupMenu::~TklPlatformPopupMenu() { root_->RemoveAll(); }

QMenu* TklPlatformPopupMenu::Menu() const { return static_cast<QMenu*>(root_->SubMenuHost()); }

void TklPlatformPopupMenu::Popup(int x, int y) {
  // The handler may still change the items.
  FireEvent("OnPopup");
  // QMenu::popup returns at once, so the menu is still open when the caller goes on.
  Menu()->popup(QPoint(x, y));
}

void TklPlatformPopupMenu::CloseMenu() { Menu()->hide(); }

bool TklPlatformPopupMenu::IsShowing() const { return Menu()->isVisible(); }
