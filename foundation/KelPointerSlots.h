#pragma once
// The pointer lists of an event object's connections.

#include "foundation/KelObjectArena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A list of pointers whose first one lives in the list itself: most event
// objects have one dependent and one supporter at most, so reaching it takes
// one step, and a walk over thousands of objects misses the cache far less
// often. Empty entries are none. A list grown while an object arena is open
// on the thread keeps its entries in the arena's chunk, beside its objects.
template <class T>
class TklPointerSlots {
 public:
  TklPointerSlots() noexcept : single_(nullptr) {}
  ~TklPointerSlots() { Clear(); }
  TklPointerSlots(const TklPointerSlots&) = delete;
  TklPointerSlots& operator=(const TklPointerSlots&) = delete;

  std::size_t Size() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }
  T* operator[](std::size_t i) const { return Data()[i]; }
  T*& operator[](std::size_t i) { return Data()[i]; }
  T* Back() const { return Data()[size_ - 1]; }
  T* const* begin() const { return Data(); }
  T* const* end() const { return Data() + size_; }

  void PushBack(T* item) {
    if (size_ == Capacity()) Grow(Capacity() * 2);
    Data()[size_++] = item;
  }
  void PopBack() { --size_; }
  void Reserve(std::size_t count) {
    if (count > Capacity()) Grow(static_cast<std::uint32_t>(count));
  }
  // Closes the gap of a position.
  void Erase(std::size_t at) {
    std::copy(begin() + at + 1, end(), Data() + at);
    --size_;
  }
  // Drops the empty entries, keeping the order.
  void EraseEmpty() {
    T** data = Data();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < size_; ++i) {
      if (data[i]) data[kept++] = data[i];
    }
    size_ = kept;
  }
  // Empties the list and gives its room back.
  void Clear() {
    FreeEntries();
    single_ = nullptr;
    size_ = 0;
    capacity_ = 1;
  }

 private:
  // The capacity's top bit: the entries lie in an object arena's chunk.
  static constexpr std::uint32_t kInArena = std::uint32_t{1} << 31;

  std::uint32_t Capacity() const { return capacity_ & ~kInArena; }
  T** Data() { return Capacity() > 1 ? heap_ : &single_; }
  T* const* Data() const { return Capacity() > 1 ? heap_ : &single_; }
  void Grow(std::uint32_t capacity) {
    void* room = TklObjectArena::Take(sizeof(T*) * capacity);
    T** grown = room ? static_cast<T**>(room) : new T*[capacity];
    std::copy(begin(), end(), grown);
    FreeEntries();
    heap_ = grown;
    capacity_ = capacity | (room ? kInArena : 0);
  }
  void FreeEntries() {
    if (Capacity() <= 1) return;
    if (capacity_ & kInArena) {
      TklObjectArena::Release(heap_);
    } else {
      delete[] heap_;
    }
  }

  union {
    T* single_;
    T** heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};
