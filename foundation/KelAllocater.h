#pragma once
// A pool of reusable objects, and the critical section that guards pools
// shared between threads.

#include "foundation/KelRootObject.h"

#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

// A mutual-exclusion lock; usable with std::lock_guard.
class TklCriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
  std::mutex mutex_;
};

// Hands out objects of one class and takes them back for reuse. Objects are
// made in batches of the grow increment whenever none is available, and the
// pool never shrinks. It owns every object it made, handed out or not. Not
// locked itself: a pool shared by threads is guarded by its user.
class TklAllocater : public TklObject {
 public:
  using Factory = TklObject* (*)();
  using Reset = void (*)(TklObject*);

  TklAllocater(const std::type_info& itemClass, Factory factory, Reset reset, int growIncrement, int initialCount);
  ~TklAllocater() override;
  TklAllocater(const TklAllocater&) = delete;
  TklAllocater& operator=(const TklAllocater&) = delete;

  int FreeCount() const { return static_cast<int>(available_.size()); }
  int UsedCount() const { return static_cast<int>(used_.size()); }
  int TotalCount() const { return FreeCount() + UsedCount(); }
  const std::type_info& ItemClass() const { return *itemClass_; }

  // The most recently returned object, reset; none when none is available.
  TklObject* TakeFree();
  void Grow() { MakeObjects(growIncrement_); }
  void MakeObjects(int count);
  void ResetObject(TklObject* object) const;
  void FreeAll();
  // An object, growing the pool when it has run dry.
  TklObject* Take();
  // Takes a handed-out object back and resets it. Answers false, and leaves
  // the object alone, when the pool did not hand it out (or has it back
  // already), so a second give-back cannot corrupt the pool.
  bool GiveBack(TklObject* object);
  TklObject* MakeObject() const { return factory_ ? factory_() : nullptr; }
  TklObject* FreeObjectAt(int index) const { return available_.at(index).get(); }
  TklObject* UsedObjectAt(int index) const { return used_.at(index).get(); }

 private:
  const std::type_info* itemClass_;
  std::vector<std::unique_ptr<TklObject>> available_;
  std::vector<std::unique_ptr<TklObject>> used_;
  Factory factory_;
  Reset reset_;
  int growIncrement_;
};
