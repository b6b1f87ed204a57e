#pragma once
// The pointer lists of an event object's connections.

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A list of pointers whose first one lives in the list itself: most event
// objects have one dependent and one supporter at most, so reaching it takes
// one step, and a walk over thousands of objects misses the cache far less
// often. Empty entries are none.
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
    if (size_ == capacity_) Grow(capacity_ * 2);
    Data()[size_++] = item;
  }
  void PopBack() { --size_; }
  void Reserve(std::size_t count) {
    if (count > capacity_) Grow(static_cast<std::uint32_t>(count));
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
    if (capacity_ > 1) delete[] heap_;
    single_ = nullptr;
    size_ = 0;
    capacity_ = 1;
  }

 private:
  T** Data() { return capacity_ > 1 ? heap_ : &single_; }
  T* const* Data() const { return capacity_ > 1 ? heap_ : &single_; }
  void Grow(std::uint32_t capacity) {
    auto* grown = new T*[capacity];
    std::copy(begin(), end(), grown);
    if (capacity_ > 1) delete[] heap_;
    heap_ = grown;
    capacity_ = capacity;
  }

  union {
    T* single_;
    T** heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};
