/*
 * Keeps an object's editable values as labelled slots, shows them as dimensions in a drawing and
 * takes edits back. A slotted object makes its manager on demand, and each slot registers itself
 * there when constructed. WriteTo turns a slot into a dimension entity and connects to its change
 * signal; an edit then returns through OnDimensionEntityEdited, asks the owner, and is either
 * stored and announced or refused with a beep. Object and collection slots pass writing and
 * scaling on to the slots of nested objects. They observe those objects' destruction, so their
 * pointers are cleared in time.
 */
#include "model/KelSlot.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelDimensionEntity.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "foundation/KelCollection.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUtility.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Writes the producer's dimensions inside a named group unless asked not
// to; the group is closed also when writing fails.
template <class Producer>
void InGroup(TklCADStream& stream, bool grouped, const std::string& name, Producer&& producer) {
  if (!grouped) {
    producer();
    return;
  }
  // Opened before the closer exists, so if this call throws, no group is closed that was not
  // opened.
  stream.BeginDimensionGroup(name);
  struct Closer {
    TklCADStream& Stream;
    ~Closer() { Stream.EndDimensionGroup(); }
  } closer{stream};
  producer();
}

// The value an entity of the slot's dimension class holds, else the current one.
template <class Entity, class Value>
Value EditedFrom(const TklEntity* entity, Value current) {
  // The cast gives null both for a null entity and for one of another class, so either case yields
  // the current value.
  const auto* dimension = dynamic_cast<const Entity*>(entity);
  return dimension ? static_cast<Value>(dimension->Value()) : current;
}

// An entity of the slot's dimension class: the owner is asked, and the value
// taken unless it refused.
template <class Entity, class Slot, class Value>
void TakeEdit(Slot& slot, TklEntity* entity, bool& cancel, Value& value) {
  // An entity of another class leaves the value and the cancel flag as they were.
  if (!dynamic_cast<Entity*>(entity)) return;
  // The owner is asked before the value is stored, so during the question the slot still holds the
  // old value and EditedValue gives the proposed one.
  slot.AskEdit(entity, cancel);
  if (!cancel) value = slot.EditedValue(entity);
}

}  // namespace

// ---------------------------------------------------------------------------
// Slotted objects

TklSlottedObject::TklSlottedObject() = default;

// Frees the slots in the destructor body, before the object's own members and base parts are
// destroyed.
TklSlottedObject::~TklSlottedObject() { slots_.reset(); }

// Objects that never add a slot carry no manager, which is why writing and scaling test HasSlots
// before touching slots_.
TklSlotManager& TklSlottedObject::Slots() {
  if (!slots_) slots_ = std::make_unique<TklSlotManager>(this);
  return *slots_;
}

// The slot constructor registers the new slot with the manager, which frees it later. The returned
// pointer is therefore borrowed and must not be deleted while the manager still holds it.
TklIntegerSlot* TklSlottedObject::AddIntegerSlot(const std::string& label, const std::string& symbol,
                                                 std::int32_t value) {
  return new TklIntegerSlot(Slots(), label, symbol, value);
}

TklFloatSlot* TklSlottedObject::AddFloatSlot(const std::string& label, const std::string& symbol, double value) {
  return new TklFloatSlot(Slots(), label, symbol, value);
}

// Takes the measurement before the unit, while the slot's constructor takes the unit first.
TklFloatUnitSlot* TklSlottedObject::AddFloatUnitSlot(const std::string& label, const std::string& symbol, double value,
                                                     const TklMeasurement* measurement, const TklUnit* unit) {
  return new TklFloatUnitSlot(Slots(), label, symbol, unit, measurement, value);
}

void TklSlottedObject::WriteSlots(TklCADStream& stream) {
  if (!HasSlots()) return;
  for (int i = 0; i < slots_->Count(); ++i) slots_->Item(i)->WriteTo(stream);
}

void TklSlottedObject::ScaleSlots(const TqmPointRec& centre, double factor) {
  if (HasSlots()) slots_->ScaleSlots(centre, factor);
}

// The default leaves cancel alone, and AskEdit has already set it to false, so edits are accepted
// unless a derived class overrides this.
void TklSlottedObject::SlotEdited(TklSlot*, TklEntity*, bool&) {}

// Passes the slot and this object to the listeners; the slot already holds its new value by then.
void TklSlottedObject::SlotChanged(TklSlot* slot) { SignalSlotChanged(TklSIGArgs::TakeTwo(slot, this)); }

void TklSlottedObject::SignalSlotChanged(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklSlottedObject, SignalSlotChanged)));
}

// ---------------------------------------------------------------------------
// The slot manager

TklSlotManager::TklSlotManager(TklEventObject* owner)
    : owner_(owner), slots_(std::make_unique<TklCollection>(typeid(TklSlot))) {}

// The slots are freed here while the collection still exists; the collection itself goes after
// this body.
TklSlotManager::~TklSlotManager() { slots_->FreeItems(); }

// Null when the owner is an event object of another kind. Edits then go through without a
// question, and only the manager's own signal reports them.
TklSlottedObject* TklSlotManager::SlottedObject() const { return dynamic_cast<TklSlottedObject*>(owner_); }

int TklSlotManager::Count() const { return slots_->Count(); }

void TklSlotManager::Add(TklSlot* slot) { slots_->Add(slot); }

TklSlot* TklSlotManager::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return slots_->ItemAs<TklSlot>(index);
}

// Where labels repeat, the slot with the lowest index is returned.
TklSlot* TklSlotManager::FindByLabel(const std::string& label) const {
  for (int i = 0; i < Count(); ++i) {
    if (TklSlot* slot = Item(i); slot->Label() == label) return slot;
  }
  return nullptr;
}

// Matches slots by label and copies values without signalling a change. The map makes this one
// pass over each manager instead of a search for every slot. If this manager holds a label twice,
// both slots take the value of the other's first one.
void TklSlotManager::CopyValuesFrom(const TklSlotManager& other) {
  // The other's first slot of each label, found once.
  std::unordered_map<std::string, TklSlot*> first;
  first.reserve(static_cast<std::size_t>(other.Count()));
  for (int i = 0; i < other.Count(); ++i) {
    TklSlot* slot = other.Item(i);
    // emplace keeps an entry that is already there, so the first slot of a label wins, as in
    // FindByLabel.
    first.emplace(slot->Label(), slot);
  }
  for (int i = 0; i < Count(); ++i) {
    TklSlot* own = Item(i);
    // The pointer test skips a slot that would be assigned to itself when a manager is copied from
    // itself.
    if (auto found = first.find(own->Label()); found != first.end() && found->second != own) {
      // A slot of the same label but another type is ignored by the typed AssignValue methods.
      own->AssignValue(*found->second);
    }
  }
}

void TklSlotManager::ScaleSlots(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < Count(); ++i) {
    TklSlot* slot = Item(i);
    if (!slot->HasOption(TklSlot::NotScaled)) slot->Scale(centre, factor);
  }
}

void TklSlotManager::AskEdit(TklSlot* slot, TklEntity* entity, bool& cancel) {
  if (TklSlottedObject* owner = SlottedObject()) owner->SlotEdited(slot, entity, cancel);
}

// The owner hears of the change before the manager's listeners, so its own update is done when
// they run.
void TklSlotManager::SlotChanged(TklSlot* slot) {
  if (TklSlottedObject* owner = SlottedObject()) owner->SlotChanged(slot);
  SignalSlotChanged(TklSIGArgs::TakeTwo(slot, this));
}

void TklSlotManager::SignalSlotChanged(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklSlotManager, SignalSlotChanged)));
}

// ---------------------------------------------------------------------------
// Slots

TklSlot::TklSlot(TklSlotManager& manager, std::string label, std::string symbol)
    : manager_(&manager), label_(std::move(label)), symbol_(std::move(symbol)) {
  // Runs while only the base part of the slot exists, so the manager may store the pointer here
  // but must not rely on the typed overrides yet. From now on the manager frees the slot, so slots
  // have to be made with new.
  manager.Add(this);
}

TklEventObject* TklSlot::Owner() const { return manager_ ? manager_->Owner() : nullptr; }

TklSlottedObject* TklSlot::SlottedOwner() const { return manager_ ? manager_->SlottedObject() : nullptr; }

bool TklSlot::HasOption(int bit) const { return bit >= 0 && bit <= 7 && ((options_ >> bit) & 1u) != 0; }

void TklSlot::SetOption(int bit, bool on) {
  // Bounds the shift, which is undefined for negative counts or for 32 and above on a 32-bit
  // value.
  if (bit < 0 || bit > 31) return;
  // For bit 3 the mask is 8: options of 5 become 13 when it is set and return to 5 when it is
  // cleared.
  options_ = on ? (options_ | (1u << bit)) : (options_ & ~(1u << bit));
}

// Null tells WriteTo that there is no entity to watch; slots with nested objects return it too.
TklDimensionEntity* TklSlot::WriteDimension(TklCADStream&) { return nullptr; }

TklDimensionEntity* TklSlot::AddDimensionTo(TklCADStream& stream) { return WriteDimension(stream); }

// Routes the entity's value-changed signal to OnDimensionEntityEdited, which is how an edit in the
// drawing finds its slot. Null is ignored.
void TklSlot::WatchDimensionEntity(TklDimensionEntity* entity) {
  if (!entity) return;
  entity->ConnectKind2(this, TklSignalKey(entity, TKL_OPERATION(TklDimensionEntity, SignalValueChanged)),
                       TklHandler(this, TKL_OPERATION(TklSlot, OnDimensionEntityEdited)));
  entity->SetOwner(this);
}

void TklSlot::WriteTo(TklCADStream& stream) {
  if (TklDimensionEntity* entity = AddDimensionTo(stream)) WatchDimensionEntity(entity);
}

// The base has no value to store, so it only puts the question; the typed slots override this to
// take the value as well.
void TklSlot::ApplyEdit(TklEntity* entity, bool& cancel) { AskEdit(entity, cancel); }

void TklSlot::AskEdit(TklEntity* entity, bool& cancel) {
  // Reset first, so a caller's stale flag cannot refuse the edit when no owner answers.
  cancel = false;
  if (manager_) manager_->AskEdit(this, entity, cancel);
}

// The end of the edit path. The entity comes from the first signal argument, or from the sender
// when the arguments are missing or hold something else.
void TklSlot::OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args) {
  TklEntity* entity = args && args->Count() > 0 ? args->Item(0).As<TklEntity>() : nullptr;
  if (!entity) entity = dynamic_cast<TklEntity*>(sender);
  bool cancel = false;
  // ApplyEdit stores an accepted value before SlotChanged is sent, so listeners read the new one.
  // A refused edit sends no change signal.
  ApplyEdit(entity, cancel);
  if (cancel) {
    RefuseEdit();
  } else if (manager_) {
    manager_->SlotChanged(this);
  }
}

void TklSlot::AssignValue(const TklSlot&) {}

void TklSlot::Scale(const TqmPointRec&, double) {}

void TklSlot::RefuseEdit() { TklUtility::Beep(); }

// The typed slots: each takes the edit only from its own dimension class.

TklIntegerSlot::TklIntegerSlot(TklSlotManager& manager, std::string label, std::string symbol, std::int32_t value)
    : TklSlot(manager, std::move(label), std::move(symbol)), value_(value) {}

// Reads the proposed value without changing the slot, so an owner can check it while deciding on
// the edit.
std::int32_t TklIntegerSlot::EditedValue(const TklEntity* entity) const {
  return EditedFrom<TklIntegerDimensionEntity>(entity, value_);
}

TklDimensionEntity* TklIntegerSlot::WriteDimension(TklCADStream& stream) {
  return stream.AddIntegerDimension(Label(), value_);
}

// With 4 held and 6 entered, the slot goes to 6 if the owner agrees and stays at 4 if it cancels.
void TklIntegerSlot::ApplyEdit(TklEntity* entity, bool& cancel) {
  TakeEdit<TklIntegerDimensionEntity>(*this, entity, cancel, value_);
}

// Takes the value from another integer slot and leaves this one unchanged for any other type;
// label and symbol stay as they are.
void TklIntegerSlot::AssignValue(const TklSlot& other) {
  if (const auto* typed = dynamic_cast<const TklIntegerSlot*>(&other)) value_ = typed->value_;
}

TklOptionSlot::TklOptionSlot(TklSlotManager& manager, std::string label, std::string symbol, TklOptionStrings* options,
                             std::int32_t index)
    : TklSlot(manager, std::move(label), std::move(symbol)), options_(options), index_(index) {}

std::int32_t TklOptionSlot::EditedValue(const TklEntity* entity) const {
  return EditedFrom<TklOptionDimensionEntity>(entity, index_);
}

TklDimensionEntity* TklOptionSlot::WriteDimension(TklCADStream& stream) {
  return stream.AddOptionDimension(Label(), options_, index_);
}

void TklOptionSlot::ApplyEdit(TklEntity* entity, bool& cancel) {
  TakeEdit<TklOptionDimensionEntity>(*this, entity, cancel, index_);
}

// Copies the index but not the option list, so the index names the same choice only where both
// slots list their options in the same order.
void TklOptionSlot::AssignValue(const TklSlot& other) {
  if (const auto* typed = dynamic_cast<const TklOptionSlot*>(&other)) index_ = typed->index_;
}

TklFloatSlot::TklFloatSlot(TklSlotManager& manager, std::string label, std::string symbol, double value)
    : TklSlot(manager, std::move(label), std::move(symbol)), value_(value) {}

double TklFloatSlot::EditedValue(const TklEntity* entity) const {
  return EditedFrom<TklFloatDimensionEntity>(entity, value_);
}

// The null unit and measurement are what set this apart from TklFloatUnitSlot, which passes its
// own.
TklDimensionEntity* TklFloatSlot::WriteDimension(TklCADStream& stream) {
  return stream.AddFloatDimension(Label(), nullptr, value_, nullptr);
}

void TklFloatSlot::ApplyEdit(TklEntity* entity, bool& cancel) {
  TakeEdit<TklFloatDimensionEntity>(*this, entity, cancel, value_);
}

void TklFloatSlot::AssignValue(const TklSlot& other) {
  if (const auto* typed = dynamic_cast<const TklFloatSlot*>(&other)) value_ = typed->value_;
}

TklFloatUnitSlot::TklFloatUnitSlot(TklSlotManager& manager, std::string label, std::string symbol, const TklUnit* unit,
                                   const TklMeasurement* measurement, double value)
    : TklSlot(manager, std::move(label), std::move(symbol)), value_(value), unit_(unit), measurement_(measurement) {}

// Reads the same dimension class as the plain float slot and applies no unit conversion here.
double TklFloatUnitSlot::EditedValue(const TklEntity* entity) const {
  return EditedFrom<TklFloatDimensionEntity>(entity, value_);
}

TklDimensionEntity* TklFloatUnitSlot::WriteDimension(TklCADStream& stream) {
  return stream.AddFloatDimension(Label(), unit_, value_, measurement_);
}

void TklFloatUnitSlot::ApplyEdit(TklEntity* entity, bool& cancel) {
  TakeEdit<TklFloatDimensionEntity>(*this, entity, cancel, value_);
}

// The unit and measurement are left alone, so the number is taken over as it stands, and both
// slots should store it on the same basis.
void TklFloatUnitSlot::AssignValue(const TklSlot& other) {
  if (const auto* typed = dynamic_cast<const TklFloatUnitSlot*>(&other)) value_ = typed->value_;
}

// Only lengths grow with the drawing: 2.5 scaled by 2 becomes 5, while a slot of another
// measurement, or of none, keeps its value. The centre is unused because a length has no position.
void TklFloatUnitSlot::Scale(const TqmPointRec&, double factor) {
  if (measurement_ && measurement_ == TklUnits::LengthMeasurement()) value_ *= factor;
}

// Object slots

TklObjectSlot::TklObjectSlot(TklSlotManager& manager, const std::string& label, TklSlottedObject* object)
    : TklSlot(manager, label, label), object_(nullptr) {
  // Watched from the start, so a nested object freed elsewhere is never used.
  SetObject(object);
}

// Clears the pointer and stops observing before freeing, so the nested object's destruction does
// not call back into a slot that is itself being destroyed.
TklObjectSlot::~TklObjectSlot() {
  TklSlottedObject* object = object_;
  object_ = nullptr;
  if (!object) return;
  object->RemoveDestroyObserver(this);
  if (HasOption(OwnsNested)) TklEventObject::FreeIfAssigned(object);
}

// Moves the observation from the old object to the new one but does not free the old one, even
// under OwnsNested; that is left to the caller, as in AssignValue.
void TklObjectSlot::SetObject(TklSlottedObject* object) {
  if (object == object_) return;
  if (object_) object_->RemoveDestroyObserver(this);
  object_ = object;
  if (object_) object_->AddDestroyObserver(this);
}

// Dropping the pointer here lets later writing and scaling skip the nested object, as both test
// for null. The base is told as well, so it can do its own part.
void TklObjectSlot::ObjectDestroyed(TklEventObject* object) {
  if (object == object_) object_ = nullptr;
  TklSlot::ObjectDestroyed(object);
}

TklDimensionEntity* TklObjectSlot::WriteDimension(TklCADStream& stream) {
  // Tested before the group is opened, so an object without slots leaves no empty group in the
  // drawing.
  if (!object_ || !object_->HasSlots()) return nullptr;
  InGroup(stream, !HasOption(NoGroup), Label(), [&] { object_->WriteSlots(stream); });
  // There is no entity of its own to watch; the nested slots have connected theirs in WriteSlots.
  return nullptr;
}

// Shares the other slot's object and makes no copy. Ownership stays where it was, so this slot
// clears OwnsNested to keep the object from being freed twice. If both already point to the same
// object, nothing changes, ownership included.
void TklObjectSlot::AssignValue(const TklSlot& other) {
  const auto* typed = dynamic_cast<const TklObjectSlot*>(&other);
  if (!typed || typed->object_ == object_) return;
  TklSlottedObject* old = object_;
  // Read before the option is cleared below, since it decides whether the old object must be
  // freed.
  const bool ownedOld = HasOption(OwnsNested);
  SetObject(typed->object_);
  SetOption(OwnsNested, false);
  // Done last, when this slot no longer points to the old object or observes it.
  if (ownedOld) TklEventObject::FreeIfAssigned(old);
}

// The nested manager applies its own NotScaled options, so single values inside the object can
// still be exempt.
void TklObjectSlot::Scale(const TqmPointRec& centre, double factor) {
  if (object_) object_->ScaleSlots(centre, factor);
}

// Collection slots

TklObjectCollectionSlot::TklObjectCollectionSlot(TklSlotManager& manager, const std::string& label,
                                                 TklCollection* collection)
    : TklSlot(manager, label, label), collection_(nullptr) {
  // The pointer starts as null, so SetCollection does not try to stop observing an earlier
  // collection.
  SetCollection(collection);
}

TklObjectCollectionSlot::~TklObjectCollectionSlot() {
  TklCollection* collection = collection_;
  collection_ = nullptr;
  if (!collection) return;
  collection->RemoveDestroyObserver(this);
  // An owning slot frees the items along with the collection; otherwise both are left to their
  // owner.
  if (HasOption(OwnsNested)) collection->FreeWithItems();
}

void TklObjectCollectionSlot::SetCollection(TklCollection* collection) {
  if (collection == collection_) return;
  if (collection_) collection_->RemoveDestroyObserver(this);
  collection_ = collection;
  if (collection_) collection_->AddDestroyObserver(this);
}

void TklObjectCollectionSlot::ObjectDestroyed(TklEventObject* object) {
  if (object == collection_) collection_ = nullptr;
  TklSlot::ObjectDestroyed(object);
}

int TklObjectCollectionSlot::Count() const { return collection_ ? collection_->Count() : 0; }

// Gives null for an index out of range and for an item that is not a slotted object, so callers
// test each result.
TklSlottedObject* TklObjectCollectionSlot::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return dynamic_cast<TklSlottedObject*>(collection_->Item(index));
}

TklDimensionEntity* TklObjectCollectionSlot::WriteDimension(TklCADStream& stream) {
  for (int i = 0; i < Count(); ++i) {
    TklSlottedObject* item = Item(i);
    if (!item) continue;
    // Numbers the groups from 1 by position in the collection. With label "Hole" and a second item
    // that is not slotted, the groups are "Hole-1" and "Hole-3", so a number still points to its
    // item.
    InGroup(stream, !HasOption(NoGroup), Label() + "-" + std::to_string(i + 1), [&] { item->WriteSlots(stream); });
  }
  return nullptr;
}

// Scales the slots inside the items; the collection and items without slots are unaffected.
void TklObjectCollectionSlot::Scale(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < Count(); ++i) {
    if (TklSlottedObject* item = Item(i)) item->ScaleSlots(centre, factor);
  }
}
