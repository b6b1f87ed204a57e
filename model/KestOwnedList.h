#pragma once
// A list that owns its items, the first few held in the list itself. A part
// has two nodes, each node one link or two, a part two representations: with
// a vector each of those lists was a heap block of its own beside the
// object that holds it, one more block and one more read per step for every
// part a design loads or a walk passes. Only a list grown past its inline
// room takes a block, and keeps it until it is empty again.
//
// Items are freed with delete when the list goes; their owners empty their
// lists themselves first, in the order they need.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

template <class T, std::uint32_t N>
class TklOwnedList {
  static_assert(N >= 1, "at least one item inline");

 public:
  TklOwnedList() noexcept : inline_{} {}
  ~TklOwnedList() {
    for (T* item : *this) delete item;
    if (OnHeap()) delete[] heap_;
  }
  TklOwnedList(const TklOwnedList&) = delete;
  TklOwnedList& operator=(const TklOwnedList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* operator[](std::size_t i) const { return Data()[i]; }
  T* Back() const { return Data()[size_ - 1]; }
  T* const* begin() const { return Data(); }
  T* const* end() const { return Data() + size_; }

  // The position of the item, or -1.
  std::ptrdiff_t Find(const T* item) const {
    const auto it = std::find(begin(), end(), item);
    return it == end() ? -1 : it - begin();
  }
  // Room for n items in all.
  void Reserve(std::size_t n) {
    if (n > capacity_) Grow(static_cast<std::uint32_t>(n));
  }
  void PushBack(std::unique_ptr<T> item) {
    if (size_ == capacity_) Grow(capacity_ * 2);
    Data()[size_++] = item.release();
  }
  // Takes the item at the position out, closing its gap; an emptied list
  // gives its block back.
  std::unique_ptr<T> Take(std::size_t at) {
    T** data = Data();
    std::unique_ptr<T> taken(data[at]);
    std::copy(data + at + 1, data + size_, data + at);
    if (--size_ == 0 && OnHeap()) {
      delete[] heap_;
      inline_[0] = nullptr;
      capacity_ = N;
    }
    return taken;
  }

 private:
  bool OnHeap() const { return capacity_ > N; }
  T** Data() { return OnHeap() ? heap_ : inline_; }
  T* const* Data() const { return OnHeap() ? heap_ : inline_; }
  void Grow(std::uint32_t capacity) {
    auto* grown = new T*[capacity];
    std::copy(begin(), end(), grown);
    if (OnHeap()) delete[] heap_;
    heap_ = grown;
    capacity_ = capacity;
  }

  union {
    T* inline_[N];
    T** heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;
};
