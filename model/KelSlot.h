#pragma once
// Slots: named, typed parameters of an object. An object derived from
// TklSlottedObject declares its parameters once as slots; from then on they
// are written into any geometry sink as dimensions (editable when the sink
// records entities, report lines in the dimension report stream), an edit of
// such a dimension flows back into the slot after the owner has had the
// chance to refuse it, and a uniform scaling scales exactly the
// length-valued slots. Slot values live in memory only.
//
// The manager owns its slots; a slot freed on its own leaves the manager.
// An object or collection slot owns its nested object only while option
// bit 0 is set.

#include "foundation/KelGeometry.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <string>

class TklCADStream;
class TklCollection;
class TklDimensionEntity;
class TklEntity;
class TklMeasurement;
class TklOptionStrings;
class TklSlot;
class TklSlotManager;
class TklUnit;
class TklIntegerSlot;
class TklFloatSlot;
class TklFloatUnitSlot;

class TklSlottedObject : public TklEventObject {
 public:
  TklSlottedObject();
  // Frees the manager and with it every slot.
  ~TklSlottedObject() override;

  // Created on the first call.
  virtual TklSlotManager& Slots();
  virtual bool HasSlots() const { return slots_ != nullptr; }
  virtual TklIntegerSlot* AddIntegerSlot(const std::string& label, const std::string& symbol, std::int32_t value);
  virtual TklFloatSlot* AddFloatSlot(const std::string& label, const std::string& symbol, double value);
  virtual TklFloatUnitSlot* AddFloatUnitSlot(const std::string& label, const std::string& symbol, double value,
                                             const TklMeasurement* measurement, const TklUnit* unit);
  // Every slot as a dimension, in order; nothing without slots.
  virtual void WriteSlots(TklCADStream& stream);
  virtual void ScaleSlots(const TqmPointRec& centre, double factor);
  // Asked before an edit is taken: the slot still holds the old value and
  // the proposed one is read with the slot's EditedValue. Set cancel to
  // refuse; the base accepts.
  virtual void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel);
  virtual void SlotChanged(TklSlot* slot);
  // Signal [slot, object]: a slot took an edited value.
  virtual void SignalSlotChanged(TklSIGArgs* args);

 private:
  std::unique_ptr<TklSlotManager> slots_;
};

class TklSlotManager : public TklEventObject {
 public:
  explicit TklSlotManager(TklEventObject* owner);
  // Frees every slot.
  ~TklSlotManager() override;

  TklEventObject* Owner() const { return owner_; }
  // The owner when it is a slotted object.
  virtual TklSlottedObject* SlottedObject() const;
  // Each own slot takes the value of the other's first slot of its label.
  virtual void CopyValuesFrom(const TklSlotManager& other);
  virtual int Count() const;
  // Takes the slot over.
  virtual void Add(TklSlot* slot);
  // From 0; nil outside.
  virtual TklSlot* Item(int index) const;
  // The first slot of exactly this label (letter case counts); nil when none.
  virtual TklSlot* FindByLabel(const std::string& label) const;
  // Every slot whose option bit 2 is clear.
  virtual void ScaleSlots(const TqmPointRec& centre, double factor);
  virtual void AskEdit(TklSlot* slot, TklEntity* entity, bool& cancel);
  virtual void SlotChanged(TklSlot* slot);
  // Signal [slot, manager].
  virtual void SignalSlotChanged(TklSIGArgs* args);

 private:
  TklEventObject* owner_;
  std::unique_ptr<TklCollection> slots_;
};

class TklSlot : public TklEventObject {
 public:
  // Option bits.
  static constexpr int OwnsNested = 0;
  static constexpr int NoGroup = 1;
  static constexpr int NotScaled = 2;

  // Appends the slot to the manager, which owns it from then on.
  TklSlot(TklSlotManager& manager, std::string label, std::string symbol);

  TklSlotManager* Manager() const { return manager_; }
  const std::string& Label() const { return label_; }
  const std::string& Symbol() const { return symbol_; }

  virtual TklEventObject* Owner() const;
  virtual TklSlottedObject* SlottedOwner() const;
  // Bits 0 .. 7; any other bit is clear.
  virtual bool HasOption(int bit) const;
  virtual void SetOption(int bit, bool on);
  // WriteDimension, and the result when it is a dimension entity.
  virtual TklDimensionEntity* AddDimensionTo(TklCADStream& stream);
  // Edits of the entity reach the slot, which becomes the entity's owner.
  virtual void WatchDimensionEntity(TklDimensionEntity* entity);
  // The slot as a dimension; answers what the stream returns.
  virtual TklDimensionEntity* WriteDimension(TklCADStream& stream);
  // The typed slots take the entity's value when it is of their dimension
  // class and the owner did not refuse it.
  virtual void ApplyEdit(TklEntity* entity, bool& cancel);
  virtual void AskEdit(TklEntity* entity, bool& cancel);
  // Handler of the value-changed signal [entity] of a watched dimension.
  virtual void OnDimensionEntityEdited(TklEventObject* sender, TklSIGArgs* args);
  // Only from a slot of the same class; the base copies nothing.
  virtual void AssignValue(const TklSlot& other);
  virtual void Scale(const TqmPointRec& centre, double factor);
  // Writes the slot and watches the entity the stream gives back.
  virtual void WriteTo(TklCADStream& stream);
  // The system beep.
  virtual void RefuseEdit();

 private:
  TklSlotManager* manager_;
  std::string label_;
  std::string symbol_;
  std::uint32_t options_ = 0;
};

class TklIntegerSlot : public TklSlot {
 public:
  TklIntegerSlot(TklSlotManager& manager, std::string label, std::string symbol, std::int32_t value);
  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value) { value_ = value; }
  // The entity's value when it is an integer dimension, else the slot's.
  virtual std::int32_t EditedValue(const TklEntity* entity) const;
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  void ApplyEdit(TklEntity* entity, bool& cancel) override;
  void AssignValue(const TklSlot& other) override;

 private:
  std::int32_t value_;
};

class TklOptionSlot : public TklSlot {
 public:
  // The option list is not owned.
  TklOptionSlot(TklSlotManager& manager, std::string label, std::string symbol, TklOptionStrings* options,
                std::int32_t index);
  std::int32_t Index() const { return index_; }
  void SetIndex(std::int32_t index) { index_ = index; }
  TklOptionStrings* Options() const { return options_; }
  virtual std::int32_t EditedValue(const TklEntity* entity) const;
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  void ApplyEdit(TklEntity* entity, bool& cancel) override;
  // The index; the option list stays.
  void AssignValue(const TklSlot& other) override;

 private:
  TklOptionStrings* options_;
  std::int32_t index_;
};

class TklFloatSlot : public TklSlot {
 public:
  TklFloatSlot(TklSlotManager& manager, std::string label, std::string symbol, double value);
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }
  virtual double EditedValue(const TklEntity* entity) const;
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  void ApplyEdit(TklEntity* entity, bool& cancel) override;
  void AssignValue(const TklSlot& other) override;

 private:
  double value_;
};

class TklFloatUnitSlot : public TklSlot {
 public:
  // Unit and measurement are not owned; either may be nil.
  TklFloatUnitSlot(TklSlotManager& manager, std::string label, std::string symbol, const TklUnit* unit,
                   const TklMeasurement* measurement, double value);
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }
  const TklUnit* Unit() const { return unit_; }
  const TklMeasurement* Measurement() const { return measurement_; }
  virtual double EditedValue(const TklEntity* entity) const;
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  void ApplyEdit(TklEntity* entity, bool& cancel) override;
  // The value; unit and measurement stay.
  void AssignValue(const TklSlot& other) override;
  // Only a length is scaled.
  void Scale(const TqmPointRec& centre, double factor) override;

 private:
  double value_;
  const TklUnit* unit_;
  const TklMeasurement* measurement_;
};

class TklObjectSlot : public TklSlot {
 public:
  // The label is also the symbol; the object is watched.
  TklObjectSlot(TklSlotManager& manager, const std::string& label, TklSlottedObject* object);
  // Frees the nested object when the slot owns it.
  ~TklObjectSlot() override;

  // Watches the new object; the old one is not freed.
  virtual void SetObject(TklSlottedObject* object);
  virtual TklSlottedObject* GetObject() const { return object_; }
  // The nested slots, in a group named after the label unless bit 1 is set.
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  // Shares the other's nested object. The receiving slot never owns it: an
  // object it owned before is freed, and its owning bit is cleared.
  void AssignValue(const TklSlot& other) override;
  void Scale(const TqmPointRec& centre, double factor) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklSlottedObject* object_;
};

class TklObjectCollectionSlot : public TklSlot {
 public:
  TklObjectCollectionSlot(TklSlotManager& manager, const std::string& label, TklCollection* collection);
  // Frees the collection and its items when the slot owns it.
  ~TklObjectCollectionSlot() override;

  virtual void SetCollection(TklCollection* collection);
  virtual TklCollection* GetCollection() const { return collection_; }
  virtual int Count() const;
  // Item i when it is a slotted object, else nil.
  virtual TklSlottedObject* Item(int index) const;
  // Each slotted item in a group "label-n", n from 1, unless bit 1 is set;
  // an item that is not a slotted object keeps its number.
  TklDimensionEntity* WriteDimension(TklCADStream& stream) override;
  void Scale(const TqmPointRec& centre, double factor) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklCollection* collection_;
};
