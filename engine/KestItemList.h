#pragma once
// The items of a generator, one for each page of its book, in page order.
// A generator mostly holds one or two (a part has a neighbour at each end):
// those stay in the generator itself, and only a longer list takes a heap
// block, so a book's thousands of generators cost no allocation for them.

#include <algorithm>
#include <cstddef>
#include <memory>

class TklITMData;

class TklItemList {
 public:
  TklItemList() = default;
  TklItemList(const TklItemList&) = delete;
  TklItemList& operator=(const TklItemList&) = delete;

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  TklITMData*& operator[](std::size_t index) { return Data()[index]; }
  TklITMData* operator[](std::size_t index) const { return Data()[index]; }
  TklITMData* Last() const { return Data()[count_ - 1]; }
  void DropLast() { --count_; }
  void Append(TklITMData* item) {
    Reserve(count_ + 1);
    Data()[count_++] = item;
  }
  // Lengthens the list to the count with holes (nil); a shorter count does
  // nothing.
  void GrowTo(std::size_t count) {
    if (count <= count_) return;
    Reserve(count);
    std::fill(Data() + count_, Data() + count, nullptr);
    count_ = count;
  }

 private:
  static constexpr std::size_t kInline = 2;

  TklITMData** Data() { return heap_ != nullptr ? heap_.get() : inline_; }
  TklITMData* const* Data() const { return heap_ != nullptr ? heap_.get() : inline_; }
  // Room doubles, so that a long list is built in linear time.
  void Reserve(std::size_t count) {
    if (count <= capacity_) return;
    const std::size_t capacity = std::max(count, 2 * capacity_);
    auto heap = std::make_unique<TklITMData*[]>(capacity);
    std::copy(Data(), Data() + count_, heap.get());
    heap_ = std::move(heap);
    capacity_ = capacity;
  }

  TklITMData* inline_[kInline]{};
  std::unique_ptr<TklITMData*[]> heap_;
  std::size_t count_ = 0;
  std::size_t capacity_ = kInline;
};
