#pragma once
// A context menu with a messenger: commands and design managers hold only
// event objects, so the messenger carries the menu from the command that
// chose it to the view that shows it.
//
// Windowed. Main thread only.

#include "foundation/KelMessenger.h"
#include "platform/KelPlatformPopupMenu.h"

#include <memory>

class TklMessengerPopupMenu : public TklPlatformPopupMenu {
 public:
  explicit TklMessengerPopupMenu(TklPlatformComponent* owner);
  TklMessenger* GetMessenger() const { return messenger_.get(); }
  // The menu whose messenger the object is; nil for any other object.
  static TklPlatformPopupMenu* MenuOf(const TklEventObject* object);

 private:
  std::unique_ptr<TklMessenger> messenger_;
};
