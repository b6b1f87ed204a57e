/*
 * Gives a popup menu a messenger of its own, and finds the menu again through that messenger's
 * owner, null when either cast fails.
 */
#include "ui/KelMessengerPopupMenu.h"

TklMessengerPopupMenu::TklMessengerPopupMenu(TklPlatformComponent* owner)
    : TklPlatformPopupMenu(owner), messenger_(std::make_unique<TklMessenger>(this)) {}

TklPlatformPopupMenu* TklMessengerPopupMenu::MenuOf(const TklEventObject* object) {
  const auto* messenger = dynamic_cast<const TklMessenger*>(object);
  return messenger ? dynamic_cast<TklPlatformPopupMenu*>(messenger->Owner()) : nullptr;
}
