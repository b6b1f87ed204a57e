/*
 * Passes values between attributes of objects: a write calls the attribute's own setter, then
 * walks its binding list and hands the value to the setters of bound attributes. Each binding is a
 * heap object listed by raw pointer in both its attributes, and deleting it is what ends it, since
 * its destructor leaves both lists. The lists can therefore shrink during a loop that deletes
 * bindings or calls setters. An attribute object owns its attributes and ends their bindings
 * before it destroys them.
 */
#include "foundation/KelAttribute.h"

#include "foundation/KelException.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TklAttributeSpec

TklAttributeSpec::TklAttributeSpec(TklAttributeObject* owner, TklObject* instance, const std::type_info& valueClass,
                                   const TklAttributeGetter& getter, const TklAttributeSetter& setter)
    : owner_(owner), instance_(instance), valueClass_(&valueClass), getter_(getter), setter_(setter) {}

TklAttributeSpec::~TklAttributeSpec() { FreeBindings(); }

TklAttributeToAttributeConnection* TklAttributeSpec::Binding(int index) const {
  if (index < 0 || index >= BindingCount()) throw EklListIndexError(index);
  return (*bindings_)[static_cast<std::size_t>(index)];
}

// The argument is not what travels: each binding reads the getter afresh, so a setter that alters
// the value passes on what it stored. Without a setter the current value is still propagated.
void TklAttributeSpec::SetValue(TklObject* value) {
  if (setter_) setter_(value);
  PropagateValue();
}

void TklAttributeSpec::AddBinding(TklAttributeToAttributeConnection* binding) {
  if (!bindings_) bindings_ = std::make_unique<std::vector<TklAttributeToAttributeConnection*>>();
  bindings_->push_back(binding);
}

void TklAttributeSpec::RemoveBinding(TklAttributeToAttributeConnection* binding) {
  if (!bindings_) return;
  auto found = std::find(bindings_->begin(), bindings_->end(), binding);
  // Erases one entry per call. An attribute bound to itself holds the binding twice, and the
  // destructor's two calls clear both.
  if (found != bindings_->end()) bindings_->erase(found);
}

TklAttributeToAttributeConnection* TklAttributeSpec::Bind(TklAttributeSpec* other, std::uint8_t mode) {
  return new TklAttributeToAttributeConnection(this, other, mode);
}

void TklAttributeSpec::Unbind(const TklAttributeSpec* other) { delete FindBinding(other); }

void TklAttributeSpec::FreeBindings() {
  while (BindingCount() > 0) delete bindings_->back();
  bindings_.reset();
}

void TklAttributeSpec::UnbindInstance(const TklObject* instance) {
  for (int i = BindingCount() - 1; i >= 0; --i) {
    // Ending a self-binding removes two entries at once, so the index can lie past the new end:
    // with two entries, deleting at 1 leaves none for 0.
    if (i >= BindingCount()) continue;
    TklAttributeToAttributeConnection* binding = Binding(i);
    if (binding->Other()->Instance() == instance) delete binding;
  }
}

TklAttributeToAttributeConnection* TklAttributeSpec::FindBinding(const TklAttributeSpec* other) const {
  for (int i = 0; i < BindingCount(); ++i) {
    TklAttributeToAttributeConnection* binding = Binding(i);
    // Only bindings made from this side match, so Unbind called on the other attribute does not
    // find them, even when they are two-way.
    if (binding->Source() == this && binding->Other() == other) return binding;
  }
  return nullptr;
}

void TklAttributeSpec::PropagateValue() {
  owner_->CallProtected([this] {
    // A setter may end bindings of this attribute, so the list is read anew.
    for (int i = 0; i < BindingCount(); ++i) {
      TklAttributeToAttributeConnection* binding = Binding(i);
      if (binding->Source() == this) {
        // The setter may have deleted the binding by the time this returns, so it must not be
        // touched afterwards.
        binding->PushForward();
      } else if (binding->IsTwoWay() && binding->Other() == this) {
        binding->PushBack();
      }
    }
  });
}

// ---------------------------------------------------------------------------
// TklAttributeToAttributeConnection

TklAttributeToAttributeConnection::TklAttributeToAttributeConnection(TklAttributeSpec* source,
                                                                     TklAttributeSpec* other, std::uint8_t mode)
    : source_(source), other_(other), mode_(mode) {
  source_->AddBinding(this);
  other_->AddBinding(this);
}

TklAttributeToAttributeConnection::~TklAttributeToAttributeConnection() {
  // Tells a Carry still running on this object, through a flag on its stack, that the members are
  // gone.
  if (endedWhileCarrying_) *endedWhileCarrying_ = true;
  source_->RemoveBinding(this);
  other_->RemoveBinding(this);
}

void TklAttributeToAttributeConnection::Carry(TklAttributeSpec* from, TklAttributeSpec* to) {
  // While A feeds B, a SetValue made by B's setter comes back here through PushBack and stops.
  if (busy_) return;
  if (!from->Getter() || !to->Setter()) return;
  busy_ = true;
  bool ended = false;
  endedWhileCarrying_ = &ended;
  try {
    to->Setter()(from->Getter()());
  } catch (...) {
    // Once the binding has ended its members may not be written, even on the way out with an
    // exception.
    if (!ended) {
      busy_ = false;
      endedWhileCarrying_ = nullptr;
    }
    throw;
  }
  if (ended) return;
  busy_ = false;
  endedWhileCarrying_ = nullptr;
}

// ---------------------------------------------------------------------------
// TklAttributeObject

TklAttributeObject::~TklAttributeObject() { DestroyAttributes(); }

void TklAttributeObject::FreeAllBindings() {
  for (int i = AttributeCount() - 1; i >= 0; --i) Attribute(i)->FreeBindings();
}

void TklAttributeObject::DestroyAttributes() {
  FreeAllBindings();
  while (AttributeCount() > 0) {
    // Taken out of the vector first, so its destructor runs when the list no longer counts it.
    std::unique_ptr<TklAttributeSpec> last = std::move(attributes_->back());
    attributes_->pop_back();
  }
  attributes_.reset();
}

void TklAttributeObject::FreeConnectionLists() {
  DestroyAttributes();
  TklEventObject::FreeConnectionLists();
}

void TklAttributeObject::DisconnectAll() {
  FreeAllBindings();
  TklEventObject::DisconnectAll();
}

void TklAttributeObject::Dump(TklBaseStream& stream) const {
  TklEventObject::Dump(stream);
  DumpAttributes(stream);
}

TklAttributeSpec* TklAttributeObject::Attribute(int index) const {
  if (index < 0 || index >= AttributeCount()) throw EklListIndexError(index);
  return (*attributes_)[static_cast<std::size_t>(index)].get();
}

TklAttributeSpec* TklAttributeObject::AddAttribute(TklObject* instance, const std::type_info& valueClass,
                                                   const TklAttributeGetter& getter,
                                                   const TklAttributeSetter& setter) {
  if (!attributes_) attributes_ = std::make_unique<std::vector<std::unique_ptr<TklAttributeSpec>>>();
  attributes_->push_back(std::make_unique<TklAttributeSpec>(this, instance, valueClass, getter, setter));
  // The vector holds owning pointers, so this address stays valid when later attributes make it
  // grow.
  return attributes_->back().get();
}

void TklAttributeObject::DisconnectAttributesOf(const TklObject* instance) {
  for (int i = AttributeCount() - 1; i >= 0; --i) Attribute(i)->UnbindInstance(instance);
}

void TklAttributeObject::DumpAttributes(TklBaseStream&) const {}
