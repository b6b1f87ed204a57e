/*
 * Checks the life and identity of managed and base objects: when they free themselves, who may
 * release them, how they are duplicated and found by class, and which base fields are written,
 * copied and read. Counted reports destructions through a global counter that the lifetime tests
 * set to 0 first, and Sample stands for a registered class with one field. The last tests cover
 * the initializer manager, which runs registered operations once and in order, and a simple object
 * holder.
 */
#include "foundation/KelBaseObject.h"
#include "foundation/KelException.h"
#include "foundation/KelString.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts destructions so tests can tell whether an object freed itself.
int destroyedCount = 0;

class Counted : public TklManagedObject {
 public:
  using TklManagedObject::TklManagedObject;
  ~Counted() override { ++destroyedCount; }
  void Handle(TklEventObject*, TklSIGArgs*) {}
};

class Listener : public TklEventObject {
 public:
  void Handle(TklEventObject*, TklSIGArgs*) {}
  void Other(TklEventObject*, TklSIGArgs*) {}
};

TEST(KelManagedObject, ModeOneReleasesItselfWhenItsLastConnectionGoes) {
  destroyedCount = 0;
  // The object must come from new, because in this mode it deletes itself.
  auto* managed = new Counted(nullptr, TklManagedObject::kReleaseWhenUnconnected);
  Listener listener;
  const TklSignalKey changed(managed, TKL_OPERATION(TklEventObject, SignalChanged));
  managed->ConnectHandler(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Handle)));
  managed->ConnectHandler(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Other)));
  // A connection is identified by its handler as well as by listener and signal, so this removes
  // one of the two and the object lives on. Removing the other destroys it, and managed must not
  // be used after that.
  managed->Disconnect(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Handle)));
  EXPECT_EQ(destroyedCount, 0);
  managed->Disconnect(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Other)));
  EXPECT_EQ(destroyedCount, 1);
}

TEST(KelManagedObject, ModeOneAlsoGoesWhenTheObjectItServesIsDestroyed) {
  destroyedCount = 0;
  auto* managed = new Counted(nullptr, TklManagedObject::kReleaseWhenUnconnected);
  auto* listener = new Listener;
  managed->ConnectHandler(listener, TklSignalKey(managed, TKL_OPERATION(TklEventObject, SignalChanged)),
                          TklHandler(listener, TKL_OPERATION(Listener, Handle)));
  // Destroying the listener takes away its connection. As that was the only one, the managed
  // object goes too, without a call to Disconnect.
  TklEventObject::FreeIfAssigned(listener);
  EXPECT_EQ(destroyedCount, 1);
}

TEST(KelManagedObject, ModeZeroStaysWhenUnconnected) {
  destroyedCount = 0;
  // By default the object stays when its last connection goes, so the unique_ptr can own it; if it
  // freed itself, reset would delete it a second time.
  auto managed = std::make_unique<Counted>();
  Listener listener;
  const TklSignalKey changed(managed.get(), TKL_OPERATION(TklEventObject, SignalChanged));
  managed->ConnectHandler(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Handle)));
  managed->Disconnect(&listener, changed, TklHandler(&listener, TKL_OPERATION(Listener, Handle)));
  EXPECT_EQ(destroyedCount, 0);
  managed.reset();
  EXPECT_EQ(destroyedCount, 1);
}

TEST(KelManagedObject, OnlyTheOwnerOrAnybodyForAnUnownedObjectReleasesIt) {
  destroyedCount = 0;
  TklObject owner, stranger;
  // The result tells whether the object was released: null gives false, and so does a stranger
  // asking for an object that has another owner. An object without an owner is released for
  // whoever asks.
  EXPECT_FALSE(TklManagedObject::ReleaseFromOwner(nullptr, &owner));
  auto* owned = new Counted(&owner);
  EXPECT_TRUE(owned->IsOwnedBy(&owner));
  EXPECT_FALSE(owned->IsOwnedBy(nullptr));
  EXPECT_FALSE(TklManagedObject::ReleaseFromOwner(owned, &stranger));
  EXPECT_EQ(destroyedCount, 0);
  EXPECT_TRUE(TklManagedObject::ReleaseFromOwner(owned, &owner));
  EXPECT_EQ(destroyedCount, 1);
  EXPECT_TRUE(TklManagedObject::ReleaseFromOwner(new Counted, &stranger));
  EXPECT_EQ(destroyedCount, 2);
}

// A base object class with its own class reference and one field.
class Sample : public TklBaseObjectOf<Sample> {
 public:
  Sample() = default;
  explicit Sample(TklForDuplicate) : madeForDuplicate(true) {}
  // The cast is unchecked, so the source must be a Sample. madeForDuplicate is deliberately not
  // copied, as it records which constructor made this object.
  void AssignFrom(const TklBaseObject& source) override { value = static_cast<const Sample&>(source).value; }
  void CopyStructureFrom(const TklBaseObject& source) override { AssignFrom(source); }
  int value = 0;
  bool madeForDuplicate = false;
};

// Derives without a class reference of its own.
class Unregistered : public Sample {};

TEST(KelBaseObject, DuplicatesAreOfTheSameClassMadeWithTheRightConstructor) {
  Sample original;
  original.value = 42;
  std::unique_ptr<TklBaseObject> copy(original.Duplicate());
  auto* sample = dynamic_cast<Sample*>(copy.get());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->value, 42);
  // A full duplicate comes from the default constructor and a structural one from the constructor
  // taking TklForDuplicate, which alone sets this flag.
  EXPECT_FALSE(sample->madeForDuplicate);
  std::unique_ptr<TklBaseObject> structure(original.DuplicateStructure());
  EXPECT_TRUE(static_cast<Sample*>(structure.get())->madeForDuplicate);
  EXPECT_EQ(original.TypeName(), "(anonymous namespace)::Sample");

  Unregistered unregistered;
  // Creating through the inherited class reference would yield a Sample and lose the derived type,
  // so Duplicate throws. The delete would free the copy if it did not throw.
  EXPECT_THROW(delete unregistered.Duplicate(), EklInvalidTypeError);
}

TEST(KelBaseObject, RegisteredClassesAreFoundByExactName) {
  const int before = TklBaseObject::RegisteredClassCount();
  const TklBaseObjectClass& sample = TklBaseObjectClass::Of<Sample>();
  // A new class gets the old count as its index. The test relies on Sample not having been
  // registered earlier in the same process.
  EXPECT_EQ(TklBaseObject::RegisterClass(sample), before);
  EXPECT_TRUE(TklBaseObject::IsRegisteredClass(sample));
  EXPECT_EQ(TklBaseObject::FindRegisteredClass(sample.Name), &sample);
  // The lookup is case-sensitive, so the upper-case name finds nothing.
  EXPECT_EQ(TklBaseObject::FindRegisteredClass(TklString::ToUpper(sample.Name)), nullptr);
  std::unique_ptr<TklBaseObject> made(TklBaseObject::RegisteredClass(before)->Create());
  EXPECT_NE(dynamic_cast<Sample*>(made.get()), nullptr);
  // "(anonymous namespace)::Sample" sorts before "TklBaseObject".
  EXPECT_TRUE(TklBaseObject::ClassNamesInOrder(sample, TklBaseObjectClass::Of<TklBaseObject>()));
  EXPECT_FALSE(TklBaseObject::ClassNamesInOrder(TklBaseObjectClass::Of<TklBaseObject>(), sample));
  // A class counts as in order with itself, which makes the comparison "not after" and not
  // "strictly before".
  EXPECT_TRUE(TklBaseObject::ClassNamesInOrder(sample, sample));
  // With one class added, before is the last valid index and before + 1 lies just past the end.
  EXPECT_THROW(TklBaseObject::RegisteredClass(before + 1), EklListIndexError);
}

struct RecordingWriter : TklFieldWriter {
  void WriteObject(const std::string& name, const TklObject* object) override { objects[name] = object; }
  void WriteInteger(const std::string& name, std::int32_t value) override { integers[name] = value; }
  std::map<std::string, const TklObject*> objects;
  std::map<std::string, std::int32_t> integers;
};

TEST(KelBaseObject, BaseFieldsNameOnlyAnOwnerThatIsABaseObject) {
  TklObject plainOwner;
  TklBaseObject baseOwner;
  TklBaseObject withPlainOwner(&plainOwner, 1), withBaseOwner(&baseOwner, 0);
  RecordingWriter plain, base;
  withPlainOwner.WriteBaseFields(plain);
  withBaseOwner.WriteBaseFields(base);
  // The plain owner is left out without a null entry in its place; the management mode is written
  // in any case.
  EXPECT_TRUE(plain.objects.empty());
  EXPECT_EQ(plain.integers, (std::map<std::string, std::int32_t>{{"Management", 1}}));
  EXPECT_EQ(base.objects.at("BaseOwner"), &baseOwner);

  struct Map : TklCopyMap {
    TklObject* CopyOf(const TklObject*) override { return copy; }
    TklObject* copy = nullptr;
  } map;
  TklBaseObject ownerCopy, target;
  map.copy = &ownerCopy;
  // The owner is passed through the map, so the target gets the copy of the owner and not
  // baseOwner itself.
  target.CopyBaseFields(withBaseOwner, map);
  EXPECT_EQ(target.Owner(), &ownerCopy);

  struct Reader : TklFieldReader {
    TklObject* ReadObject(const std::string& name) override { return name == "BaseOwner" ? owner : nullptr; }
    // The -1 for other names would show up in Mode if the wrong field were read.
    std::int32_t ReadInteger(const std::string& name) override { return name == "Management" ? 1 : -1; }
    TklObject* owner = nullptr;
  } reader;
  reader.owner = &baseOwner;
  target.ReadBaseFields(reader);
  EXPECT_EQ(target.Owner(), &baseOwner);
  EXPECT_EQ(target.Mode(), 1);
}

TEST(KelBaseObject, FlagBitZero) {
  TklBaseObject object;
  EXPECT_FALSE(object.Flagged());
  object.SetFlagged(true);
  EXPECT_TRUE(object.IsFlagged());
  // SetFlagged and ClearFlag act on the same flag that both Flagged and IsFlagged read.
  object.ClearFlag();
  EXPECT_FALSE(object.IsFlagged());
}

TEST(KelInitializer, EveryRegisteredInitializerRunsOnceInOrder) {
  TklInitializerManager manager;
  std::vector<int> calls;
  manager.Register([&] { calls.push_back(1); });
  manager.Register({});  // an initializer without operation does nothing
  manager.Register([&] {
    calls.push_back(2);
    // This one is registered while RunAll is working through the list. It must still run in that
    // same pass, after 2, and the second RunAll then finds nothing left to do.
    manager.Register([&] { calls.push_back(3); });
  });
  manager.RunAll();
  manager.RunAll();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  // A registration after a finished pass runs with the next RunAll, without repeating the earlier
  // ones.
  manager.Register([&] { calls.push_back(4); });
  manager.RunAll();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
}

TEST(KelInitializer, TheBaseInitializerIsRegisteredAtStartUp) {
  ASSERT_NE(TklInitializerManager::Instance(), nullptr);
  // Only a lower bound is checked, so further initializers registered at start-up do not break the
  // test.
  EXPECT_GE(TklInitializerManager::Instance()->Count(), 1);
  TklObjectHolder holder;
  TklObject held;
  holder.SetHeldObject(&held);
  holder.SetHeldFlag(3);
  EXPECT_EQ(holder.HeldObject(), &held);
  EXPECT_EQ(holder.HeldFlag(), 3);
}

}  // namespace
