/*
 * Holds a component's events as named slots in the order of declaration, found by comparing the
 * text of the names; only Declare adds a slot, so setting an undeclared name cannot create one.
 */
#include "platform/KelPlatformEvents.h"

void TklPlatformEvents::Declare(const char* name) {
  // The slot keeps the pointer, not the text, so the name must outlive this object.
  if (!Has(name)) slots_.push_back({name, {}});
}

const TklPlatformEvents::Slot* TklPlatformEvents::Find(std::string_view name) const {
  for (const Slot& slot : slots_)
    if (name == slot.Name) return &slot;
  return nullptr;
}

bool TklPlatformEvents::Has(std::string_view name) const { return Find(name) != nullptr; }

TklPlatformEvent TklPlatformEvents::Get(std::string_view name) const {
  const Slot* slot = Find(name);
  return slot ? slot->Handler : TklPlatformEvent{};
}

bool TklPlatformEvents::Set(std::string_view name, TklPlatformEvent handler) {
  // Find is const for the readers' sake; Set itself is not, so the slot may be written.
  Slot* slot = const_cast<Slot*>(Find(name));
  if (!slot) return false;
  slot->Handler = handler;
  return true;
}

std::vector<const char*> TklPlatformEvents::Names() const {
  std::vector<const char*> names;
  names.reserve(slots_.size());
  for (const Slot& slot : slots_) names.push_back(slot.Name);
  return names;
}

void TklPlatformEvents::Fire(std::string_view name, TklPlatformComponent* sender, TklPlatformEventArgs& args) const {
  // Copied first: a handler may replace or clear itself while it runs.
  TklPlatformEvent handler = Get(name);
  if (handler) handler(sender, args);
}
