#pragma once
// A hash map keyed by object address, for indexes that must stay cheap with
// hundreds of thousands of entries: one array and no allocation per entry
// (open addressing with linear probing; a removal moves the entries that
// follow back, so no markers of removed entries pile up). The empty address
// is a key like any other. An entry is its key and its value, nothing more,
// so that a pointer-sized value takes 16 bytes and four entries share one
// cache line: free entries carry an address no object can have, and that
// address, should it ever be asked for, keeps its value beside the table.
//
// Adding and removing entries moves the others: a pointer to a value holds
// only until the next change of the map.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

template <class Value>
class TklAddressMap {
 public:
  std::size_t Size() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }

  void Clear() {
    slots_.clear();
    size_ = 0;
    outside_.reset();
  }

  // Empties the map and makes room for the given number of entries, keeping
  // the room it has when that is enough.
  void Reset(std::size_t count) {
    const std::size_t capacity = CapacityFor(count);
    if (capacity > slots_.size()) slots_.resize(capacity);
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
    outside_.reset();
  }

  // The bits an address is placed by; the map uses the low ones.
  static std::uint64_t Mix(const void* key) {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return bits;
  }

  // Room for the given number of entries without growing.
  void Reserve(std::size_t count) {
    const std::size_t capacity = CapacityFor(count);
    if (capacity > slots_.size()) Rehash(capacity);
  }

  // Asks for the memory where the address's entry is looked for, some steps
  // ahead of its Find or Insert in a pass over many addresses.
  void ReadAhead(const void* key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key)]);
  }
  // The value stored under the address; none when absent.
  Value* Find(const void* key) {
    if (key == Free()) return outside_ ? &*outside_ : nullptr;
    const std::size_t at = Position(key);
    return at == kAbsent ? nullptr : &slots_[at].Item;
  }
  const Value* Find(const void* key) const { return const_cast<TklAddressMap*>(this)->Find(key); }
  bool Contains(const void* key) const { return Find(key) != nullptr; }

  // Stores the value unless the address has one; answers the stored value
  // and whether it was added.
  std::pair<Value*, bool> Insert(const void* key, Value value) {
    if (Value* found = Find(key)) return {found, false};
    if (key == Free()) {
      outside_.emplace(std::move(value));
      ++size_;
      return {&*outside_, true};
    }
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    std::size_t at = Home(key);
    while (slots_[at].Key != Free()) at = (at + 1) & Mask();
    slots_[at] = Slot{key, std::move(value)};
    ++size_;
    return {&slots_[at].Item, true};
  }

  Value& operator[](const void* key) { return *Insert(key, Value{}).first; }

  // False when the address has no value.
  bool Erase(const void* key) {
    if (key == Free()) {
      if (!outside_) return false;
      outside_.reset();
      --size_;
      return true;
    }
    std::size_t hole = Position(key);
    if (hole == kAbsent) return false;
    // Each follower moves into the hole unless its home lies cyclically
    // after the hole, where a search for it starts past the hole anyway.
    for (std::size_t next = (hole + 1) & Mask(); slots_[next].Key != Free(); next = (next + 1) & Mask()) {
      const std::size_t home = Home(slots_[next].Key);
      const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (staysPut) continue;
      slots_[hole] = std::move(slots_[next]);
      hole = next;
    }
    slots_[hole] = Slot{};
    --size_;
    return true;
  }

 private:
  // The key of a free entry: the last address, which no object can have.
  static const void* Free() { return reinterpret_cast<const void*>(~std::uintptr_t{0}); }

  struct Slot {
    const void* Key = Free();
    Value Item{};
  };

  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  std::size_t Mask() const { return slots_.size() - 1; }

  static std::size_t CapacityFor(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    return capacity;
  }

  std::size_t Home(const void* key) const { return static_cast<std::size_t>(Mix(key)) & Mask(); }

  std::size_t Position(const void* key) const {
    if (slots_.empty()) return kAbsent;
    for (std::size_t at = Home(key);; at = (at + 1) & Mask()) {
      if (slots_[at].Key == Free()) return kAbsent;
      if (slots_[at].Key == key) return at;
    }
  }

  void Rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    slots_.resize(capacity);
    for (Slot& slot : old) {
      if (slot.Key == Free()) continue;
      std::size_t at = Home(slot.Key);
      while (slots_[at].Key != Free()) at = (at + 1) & Mask();
      slots_[at] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::optional<Value> outside_;  // the value of the free entries' key
};
