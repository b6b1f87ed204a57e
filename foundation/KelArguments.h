#pragma once
// Argument lists of signals and the process-wide pool they come from.
//
// A list holds up to four values; each is an integer or an object reference.
// Every list handed to a handler is a TklSIGArgs taken from the pool, so a
// firing allocates nothing; the firing gives its list back when it returns.
// Adding a fifth value raises EklListIndexError and writes nothing.
//
// Threads: any thread takes and gives back lists (the pool has a lock); a
// list itself is used by one thread at a time.

#include "foundation/KelRootObject.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>

// One value word of an argument list: an integer or an object reference.
class TklArgValue {
 public:
  constexpr TklArgValue() noexcept = default;
  template <std::integral I>
  constexpr TklArgValue(I value) noexcept : word_(static_cast<std::intptr_t>(value)) {}
  TklArgValue(const TklObject* object) noexcept : word_(reinterpret_cast<std::intptr_t>(object)) {}

  std::intptr_t Integer() const noexcept { return word_; }
  TklObject* Object() const noexcept { return reinterpret_cast<TklObject*>(word_); }
  // The object as T, or none when it is not one.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(Object());
  }
  bool IsZero() const noexcept { return word_ == 0; }
  friend bool operator==(TklArgValue, TklArgValue) = default;

 private:
  std::intptr_t word_ = 0;
};

class TklArguments : public TklObject {
 public:
  static constexpr int kCapacity = 4;

  TklArguments() = default;

  virtual int Tag() const { return 0; }

  // New lists of this class, not pooled; values added in argument order.
  static std::unique_ptr<TklArguments> NewList();
  static std::unique_ptr<TklArguments> NewCopy(const TklArguments& other);
  static std::unique_ptr<TklArguments> NewWithOne(TklArgValue a);
  static std::unique_ptr<TklArguments> NewWithTwo(TklArgValue a, TklArgValue b);
  static std::unique_ptr<TklArguments> NewWithThree(TklArgValue a, TklArgValue b, TklArgValue c);
  static std::unique_ptr<TklArguments> NewWithFour(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d);

  void Clear() noexcept;
  const std::type_info& ListClass() const { return typeid(*this); }
  // A new, unpooled list of this list's class holding the same values.
  std::unique_ptr<TklArguments> Clone() const;
  // A new list of this list's class: each non-zero value is kept, each zero
  // value is replaced by the next unused value of other (0 when other has
  // none left); with no other, zero values are dropped.
  std::unique_ptr<TklArguments> FillBlanksFrom(const TklArguments* other) const;
  // Appends a value and returns its index; a full list raises EklListIndexError.
  int Add(TklArgValue value);
  int Count() const noexcept { return count_; }
  // The value at the index; outside 0..Count()-1 raises EklListIndexError.
  TklArgValue Item(int index) const;

 protected:
  // A new empty list of the same class, through its constructor.
  virtual std::unique_ptr<TklArguments> NewOfSameClass() const;
  // Sets the first count values (count within the capacity) and zeroes the rest.
  void Fill(std::int32_t count, TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d) noexcept {
    count_ = count;
    values_ = {a, b, c, d};
  }

 private:
  std::int32_t count_ = 0;
  std::array<TklArgValue, kCapacity> values_{};
};

class TklSIGArgs final : public TklArguments {
 public:
  // Pooled lists; give them back with ReleaseSignalArgs (a firing does).
  static TklSIGArgs* TakeCopy(const TklArguments& other);
  static TklSIGArgs* TakeEmpty() { return Take(); }
  static TklSIGArgs* TakeOne(TklArgValue a);
  static TklSIGArgs* TakeTwo(TklArgValue a, TklArgValue b);
  static TklSIGArgs* TakeThree(TklArgValue a, TklArgValue b, TklArgValue c);
  static TklSIGArgs* TakeFour(TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d);
  static TklSIGArgs* Take();

  // A list made and reset as the pool makes and resets its lists.
  static TklObject* MakeInstance() { return new TklSIGArgs; }
  static void ResetInstance(TklObject* object) { static_cast<TklSIGArgs*>(object)->Clear(); }

  // Pool statistics for the object-information report.
  static int PoolUsedCount();
  static const TklSIGArgs* PoolUsedItem(int index);
  static int PoolFreeCount();
  static const TklSIGArgs* PoolFreeItem(int index);
  static int PoolTotalCount();
  // No list is free, so a Take now would grow the pool; false with no pool.
  // Read without the lock: a firing that no one hears takes a list only
  // when taking one would grow the pool (TklEventObject::NeedsArguments).
  static bool TakingWouldGrowPool();

  // Module start-up and shut-down: the pool of 20 lists, growing by 20, and
  // its critical section. Before start-up and after shut-down lists are
  // made and freed one by one, so late firings still work.
  static void StartPool();
  static void StopPool();

 protected:
  std::unique_ptr<TklArguments> NewOfSameClass() const override;

 private:
  static TklSIGArgs* TakeFilled(std::int32_t count, TklArgValue a, TklArgValue b, TklArgValue c, TklArgValue d);
};

// Gives a pooled list back; nothing for none.
void ReleaseSignalArgs(TklSIGArgs* args);
