/*
 * Names a layout window and numbers its caption by its place among the owner's added windows.
 */
#include "patterns/KelMDILayoutChild.h"

TMDILayoutChild::TMDILayoutChild(TklPlatformComponent* owner) : TMDICADChild(owner, WithSinglePanel{}) {
  SetName("MDILayoutChild");
}

std::string TMDILayoutChild::BuildCaption() const {
  const TMDICADChild* owner = GetOwnerWindow();
  const int index = owner ? owner->IndexOfAddedWindow(this) : -1;
  // No owner or an unlisted window gives index -1, shown as 1; index 1 shows as 2.
  const int number = index < 0 ? 1 : index + 1;
  return GetTypeCaption() + ": " + std::to_string(number) + " of [" + (owner ? owner->GetDesignName() : "") + "]";
}
