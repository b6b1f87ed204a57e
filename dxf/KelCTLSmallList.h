#pragma once
// A list whose first few items lie in the object that holds it: most of
// the graph's connections join two nodes of two lines, and most lines have
// a mid node or two, so a list of its own on the heap for each (the graph
// makes them by the hundred thousand) costs more than the graph's work.
// Beyond the few, the items move to the heap, doubling as they grow. The
// list never moves: its holder is made and freed in place.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

template <class T, std::size_t N>
class TklCTLSmallList {
 public:
  TklCTLSmallList() = default;
  TklCTLSmallList(const TklCTLSmallList&) = delete;
  TklCTLSmallList& operator=(const TklCTLSmallList&) = delete;
  ~TklCTLSmallList() {
    if (data_ != few_) delete[] data_;
  }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t index) { return data_[index]; }
  const T& operator[](std::size_t index) const { return data_[index]; }
  T& front() { return data_[0]; }
  // Keeps the room it has.
  void clear() { size_ = 0; }

  void push_back(const T& item) {
    if (size_ == capacity_) Grow();
    data_[size_++] = item;
  }
  template <class... Args>
  void emplace_back(Args&&... args) {
    push_back(T(std::forward<Args>(args)...));
  }
  // Removes the item, keeping the order of the others; answers the place
  // of the item after it.
  T* erase(T* at) {
    std::move(at + 1, end(), at);
    --size_;
    return at;
  }

 private:
  void Grow() {
    const std::uint32_t capacity = 2 * capacity_;
    T* more = new T[capacity];
    std::copy(begin(), end(), more);
    if (data_ != few_) delete[] data_;
    data_ = more;
    capacity_ = capacity;
  }

  T few_[N]{};
  T* data_ = few_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;
};
