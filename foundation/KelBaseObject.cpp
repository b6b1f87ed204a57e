/*
 * Implements owner-controlled release, duplication and the class registry for persistent objects.
 * Duplication asks the object for its class reference, creates a new object through it and lets
 * the virtual assign or structure copy fill it. The registry is one shared list of pointers to
 * class references, which Initialize empties, so classes have to be registered after that call.
 */
#include "foundation/KelBaseObject.h"

#include "foundation/KelException.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const TklBaseObjectClass*>& RegisteredClasses() {
  // Built on first use, so the list exists however early a class is registered.
  static std::vector<const TklBaseObjectClass*> classes;
  return classes;
}

}  // namespace

// Managed objects ----------------------------------------------------------------

int TklManagedObject::RemoveDependent(TklEventDependent* record) {
  const int index = TklEventObject::RemoveDependent(record);
  // A negative index means nothing was removed, and then the object stays even without dependents.
  // After the release only the local index may be touched.
  if (mode_ == kReleaseWhenUnconnected && index >= 0 && !HasDependents()) FreeIfAssigned(this);
  return index;
}

bool TklManagedObject::ReleaseFromOwner(TklManagedObject* object, const TklObject* owner) {
  if (!object) return false;
  // An object without an owner passes this test and is released for whichever caller asks.
  if (object->owner_ && object->owner_ != owner) return false;
  object->owner_ = nullptr;
  FreeIfAssigned(object);
  return true;
}

// Base objects -------------------------------------------------------------------

void TklBaseObject::SetFlagged(bool value) { flags_ = value ? (flags_ | 1u) : (flags_ & ~1u); }

void TklBaseObject::WriteBaseFields(TklFieldWriter& writer) const {
  // An owner that is not a base object is left out, and reading such a store back gives no owner.
  if (dynamic_cast<const TklBaseObject*>(Owner())) writer.WriteObject("BaseOwner", Owner());
  writer.WriteInteger("Management", Mode());
}

void TklBaseObject::CopyBaseFields(const TklBaseObject& source, TklCopyMap& map) {
  // Goes through the map so that the copy belongs to the copied owner, not to the source's.
  // Otherwise the present owner stays.
  if (dynamic_cast<const TklBaseObject*>(source.Owner())) SetOwner(map.CopyOf(source.Owner()));
  SetMode(source.Mode());
}

void TklBaseObject::ReadBaseFields(TklFieldReader& reader) {
  SetOwner(reader.ReadObject("BaseOwner"));
  SetMode(reader.ReadInteger("Management"));
}

const TklBaseObjectClass& TklBaseObject::ObjectType() const { return TklBaseObjectClass::Of<TklBaseObject>(); }

TklBaseObject* TklBaseObject::Duplicate() const {
  const TklBaseObjectClass& objectClass = ObjectType();
  // A subclass without its own class reference would be duplicated as its
  // ancestor: refuse instead of slicing.
  if (*objectClass.Type != typeid(*this)) throw EklInvalidTypeError(ClassName());
  TklBaseObject* copy = objectClass.Create();
  copy->AssignFrom(*this);
  return copy;
}

TklBaseObject* TklBaseObject::DuplicateStructure() const {
  const TklBaseObjectClass& objectClass = ObjectType();
  if (*objectClass.Type != typeid(*this)) throw EklInvalidTypeError(ClassName());
  TklBaseObject* copy = objectClass.CreateForDuplicate();
  copy->CopyStructureFrom(*this);
  return copy;
}

int TklBaseObject::RegisterClass(const TklBaseObjectClass& objectClass) {
  // Keeps the address, so the class reference must outlive the list, as the static ones from Of
  // do. Repeats are not filtered; the third entry returns index 2.
  RegisteredClasses().push_back(&objectClass);
  return static_cast<int>(RegisteredClasses().size()) - 1;
}

int TklBaseObject::RegisteredClassCount() { return static_cast<int>(RegisteredClasses().size()); }

const TklBaseObjectClass* TklBaseObject::RegisteredClass(int index) {
  if (index < 0 || index >= RegisteredClassCount()) throw EklListIndexError(index);
  return RegisteredClasses()[static_cast<std::size_t>(index)];
}

const TklBaseObjectClass* TklBaseObject::FindRegisteredClass(const std::string& name) {
  for (const TklBaseObjectClass* objectClass : RegisteredClasses())
    if (objectClass->Name == name) return objectClass;
  return nullptr;
}

bool TklBaseObject::IsRegisteredClass(const TklBaseObjectClass& objectClass) {
  const auto& classes = RegisteredClasses();
  // Compares addresses, so another reference with an equal name does not count.
  return std::find(classes.begin(), classes.end(), &objectClass) != classes.end();
}

bool TklBaseObject::ClassNamesInOrder(const TklBaseObjectClass& a, const TklBaseObjectClass& b) {
  // Equal names answer true, so this is not the strict ordering std::sort requires.
  return a.Name <= b.Name;
}

void TklBaseObject::Initialize() {
  RegisteredClasses().clear();
  if (TklInitializerManager* manager = TklInitializerManager::Instance())
    manager->Register(&TquBaseInitializer::Initialize);
}

void TklBaseObject::Finalize() { RegisteredClasses().clear(); }
