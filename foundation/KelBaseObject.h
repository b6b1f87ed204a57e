#pragma once
// Managed objects, which belong to an owner and may free themselves when
// nobody listens to them any more, and base objects, which add a class
// registry, duplication and named-field persistence hooks.

#include "foundation/KelInitializer.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <string>
#include <typeinfo>

// An event object that belongs to an owner. In mode 1 it releases itself
// when the last of its connections goes, whoever removes it.
class TklManagedObject : public TklEventObject {
 public:
  enum Mode : std::int32_t { kKeep = 0, kReleaseWhenUnconnected = 1 };

  explicit TklManagedObject(TklObject* owner = nullptr, std::int32_t mode = kKeep) : owner_(owner), mode_(mode) {}

  int RemoveDependent(TklEventDependent* record) override;
  // The given owner is assigned and is this object's owner.
  virtual bool IsOwnedBy(const TklObject* owner) const { return owner && owner == owner_; }
  // False for none, and for an object that has another owner; else the
  // owner is cleared, the object released, and true.
  static bool ReleaseFromOwner(TklManagedObject* object, const TklObject* owner);
  // A collection freeing the items of an owner gives this object up only
  // for that owner.
  void ReleaseForOwner(TklObject* owner) override { ReleaseFromOwner(this, owner); }

  TklObject* Owner() const { return owner_; }
  void SetOwner(TklObject* owner) { owner_ = owner; }
  std::int32_t Mode() const { return mode_; }
  void SetMode(std::int32_t mode) { mode_ = mode; }

 private:
  TklObject* owner_;
  std::int32_t mode_;
};

class TklBaseObject;

// Stores values under field names; a base object writes its fields into one.
class TklFieldWriter {
 public:
  virtual ~TklFieldWriter() = default;
  virtual void WriteObject(const std::string& name, const TklObject* object) = 0;
  virtual void WriteInteger(const std::string& name, std::int32_t value) = 0;
  // A store that keeps only objects and integers passes over these.
  virtual void WriteDouble(const std::string& name, double value) { (void)name, (void)value; }
  virtual void WriteMatrix(const std::string& name, const TqmMatrixRec& value) { (void)name, (void)value; }
};

class TklFieldReader {
 public:
  virtual ~TklFieldReader() = default;
  // None when nothing was stored under the name.
  virtual TklObject* ReadObject(const std::string& name) = 0;
  virtual std::int32_t ReadInteger(const std::string& name) = 0;
  // 0 and the zero matrix from a store that keeps no such fields.
  virtual double ReadDouble(const std::string& name) { return (void)name, 0.0; }
  virtual TqmMatrixRec ReadMatrix(const std::string& name) { return (void)name, TqmMatrixRec{}; }
};

// Answers, for a source object of a structure being copied, its copy.
class TklCopyMap {
 public:
  virtual ~TklCopyMap() = default;
  virtual TklObject* CopyOf(const TklObject* source) = 0;
};

// A class reference of the base objects: its name and its two constructors.
struct TklBaseObjectClass {
  using Factory = TklBaseObject* (*)();
  const std::type_info* Type;
  std::string Name;
  Factory Create;              // the constructor Duplicate uses
  Factory CreateForDuplicate;  // the constructor DuplicateStructure uses

  // The one class reference of T. A class has its own constructor for
  // DuplicateStructure when it can be made from TklForDuplicate.
  template <class T>
  static const TklBaseObjectClass& Of();
};

// Selects the constructor a class replaces for DuplicateStructure.
struct TklForDuplicate {};

class TklBaseObject : public TklManagedObject {
 public:
  TklBaseObject() = default;
  TklBaseObject(TklObject* owner, std::int32_t mode) : TklManagedObject(owner, mode) {}

  virtual bool IsFlagged() const { return flags_ & 1u; }
  virtual void SetFlagged(bool value);
  bool Flagged() const { return IsFlagged(); }
  void ClearFlag() { SetFlagged(false); }

  // "BaseOwner" when the owner is a base object, then "Management".
  void WriteBaseFields(TklFieldWriter& writer) const;
  void CopyBaseFields(const TklBaseObject& source, TklCopyMap& map);
  void ReadBaseFields(TklFieldReader& reader);

  // The object's class; every class that is duplicated or registered answers
  // its own, most simply by deriving through TklBaseObjectOf.
  virtual const TklBaseObjectClass& ObjectType() const;
  std::string TypeName() const { return ClassName(); }
  virtual std::string Caption() const { return {}; }
  // A new object of this class made with its plain constructor, then
  // AssignFrom this one; the caller owns it. Raises EklInvalidTypeError for
  // a class that does not answer its own ObjectType.
  TklBaseObject* Duplicate() const;
  // The same with the duplicate constructor and CopyStructureFrom.
  TklBaseObject* DuplicateStructure() const;
  virtual void CopyStructureFrom(const TklBaseObject& source) { (void)source; }
  virtual void AssignFrom(const TklBaseObject& source) { (void)source; }
  // Subclasses write, copy and read their fields, starting with the base ones.
  virtual void WriteFields(TklFieldWriter& writer) const { (void)writer; }
  virtual void CopyFields(const TklBaseObject& source, TklCopyMap& map) { (void)source, (void)map; }
  virtual void ReadFields(TklFieldReader& reader) { (void)reader; }
  virtual void NoOperation() {}
  virtual bool CanAccept(const TklObject* argument) const { return (void)argument, true; }

  // The registered-class list, made empty at start-up.
  static int RegisterClass(const TklBaseObjectClass& objectClass);
  static int RegisteredClassCount();
  static const TklBaseObjectClass* RegisteredClass(int index);
  // The first registered class of exactly that name (case included); none.
  static const TklBaseObjectClass* FindRegisteredClass(const std::string& name);
  static bool IsRegisteredClass(const TklBaseObjectClass& objectClass);
  static std::string ClassNameOf(const TklBaseObjectClass& objectClass) { return objectClass.Name; }
  // The name of A is not after the name of B (ordinal): sorts classes by name.
  static bool ClassNamesInOrder(const TklBaseObjectClass& a, const TklBaseObjectClass& b);

  static void Initialize();
  static void Finalize();

 private:
  std::uint8_t flags_ = 0;
};

// Gives a class its own class reference.
template <class Derived, class Base = TklBaseObject>
class TklBaseObjectOf : public Base {
 public:
  using Base::Base;
  const TklBaseObjectClass& ObjectType() const override { return TklBaseObjectClass::Of<Derived>(); }
};

template <class T>
const TklBaseObjectClass& TklBaseObjectClass::Of() {
  static const TklBaseObjectClass objectClass{
      &typeid(T), TklObject::ClassNameOf(typeid(T)), []() -> TklBaseObject* { return new T; },
      []() -> TklBaseObject* {
        if constexpr (std::is_constructible_v<T, TklForDuplicate>) return new T(TklForDuplicate{});
        else return new T;
      }};
  return objectClass;
}

// The base initializer registered at start-up; it has nothing to do.
class TquBaseInitializer : public TklInitializer {
 public:
  static void Initialize() {}
};

// A plain holder of one reference (not owned) and one flag.
class TklObjectHolder : public TklObject {
 public:
  virtual void SetHeldObject(TklObject* object) { held_ = object; }
  virtual TklObject* HeldObject() const { return held_; }
  virtual void SetHeldFlag(std::uint8_t flag) { flag_ = flag; }
  virtual std::uint8_t HeldFlag() const { return flag_; }

 private:
  TklObject* held_ = nullptr;
  std::uint8_t flag_ = 0;
};
