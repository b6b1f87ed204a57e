/*
 * Keeps the ownership tree: a component stands in its owner's list while its own pointer leads
 * back to that owner. Construction, destruction and SetOwner change both sides together.
 */
#include "platform/KelPlatformComponent.h"

#include "foundation/KelException.h"

#include <algorithm>

TklPlatformComponent::TklPlatformComponent(TklPlatformComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TklPlatformComponent::~TklPlatformComponent() {
  FreeComponents();
  if (owner_) owner_->Remove(this);
}

void TklPlatformComponent::FreeComponents() {
  // Each component leaves the list and loses its owner before it is deleted, so its destructor
  // does not call Remove here. The list is read afresh each round, so a destructor may free
  // siblings too.
  while (!components_.empty()) {
    TklPlatformComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

void TklPlatformComponent::Remove(TklPlatformComponent* component) {
  // The latest components usually go first.
  auto found = std::find(components_.rbegin(), components_.rend(), component);
  // A reverse iterator's base lies one past its element, hence the step: for the last of 3, base
  // is 3 and the step makes it 2.
  if (found != components_.rend()) components_.erase(std::next(found).base());
}

TklPlatformComponent* TklPlatformComponent::Component(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EklListIndexError(index);
  return components_[static_cast<std::size_t>(index)];
}

int TklPlatformComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TklPlatformComponent* TklPlatformComponent::FindComponent(std::string_view name) const {
  for (TklPlatformComponent* component : components_)
    if (component->name_ == name) return component;
  return nullptr;
}

void TklPlatformComponent::SetOwner(TklPlatformComponent* owner) {
  if (owner == owner_) return;
  // Climbs from the new owner to the root before anything changes. If A owns B and B owns C,
  // giving A to C meets A on the way up and throws; otherwise the tree would close into a ring.
  for (const TklPlatformComponent* above = owner; above; above = above->owner_)
    if (above == this) throw EklException("A component cannot own its own owner");
  if (owner_) owner_->Remove(this);
  owner_ = owner;
  if (owner_) owner_->Insert(this);
}

void TklPlatformComponent::FireEvent(std::string_view name) {
  // The arguments live only for this call, so a caller that needs what a handler puts in them must
  // use the other overload.
  TklPlatformEventArgs args;
  events_.Fire(name, this, args);
}
