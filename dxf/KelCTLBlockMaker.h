#pragma once
// Graph elements of one class made side by side in blocks while the graph
// is built: a drawing's lines and their end nodes come by the hundred
// thousand, and a heap allocation each (and a free each when the graph
// goes) cost as much as making them. The blocks grow as the objects come,
// so a small drawing takes little more than its objects; each block goes
// with the last of its objects (foundation/KelObjectBlock.h).

#include "foundation/KelObjectBlock.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// Makes objects of class T, which tells its block through SetMadeInBlock.
template <class T>
class TklCTLBlockMaker {
 public:
  TklCTLBlockMaker() = default;
  TklCTLBlockMaker(const TklCTLBlockMaker&) = delete;
  TklCTLBlockMaker& operator=(const TklCTLBlockMaker&) = delete;
  ~TklCTLBlockMaker() { Close(); }

  // Objects are made in blocks from now until Close; else on the heap.
  void Open() { open_ = true; }
  // The last block is sealed: it goes with its last object.
  void Close() {
    if (block_) block_->Seal();
    block_ = nullptr;
    open_ = false;
    nextCount_ = kFirstCount;
  }

  // A new T made in the current block while open, else on the heap; either
  // way freed as any graph element is.
  template <class... Args>
  std::unique_ptr<T> Make(Args&&... args) {
    void* room = open_ ? Room() : nullptr;
    if (!room) return std::make_unique<T>(std::forward<Args>(args)...);
    TklObjectBlock* block = block_;
    T* object = nullptr;
    try {
      object = ::new (room) T(std::forward<Args>(args)...);
    } catch (...) {
      block->Release();
      throw;
    }
    object->SetMadeInBlock(block);
    return std::unique_ptr<T>(object);
  }

 private:
  static constexpr std::size_t kFirstCount = 64;
  static constexpr std::size_t kMostCount = 4096;

  void* Room() {
    if (void* room = block_ ? block_->Take() : nullptr) return room;
    if (block_) block_->Seal();
    block_ = TklObjectBlock::Make(sizeof(T), nextCount_);
    nextCount_ = std::min(2 * nextCount_, kMostCount);
    return block_->Take();
  }

  TklObjectBlock* block_ = nullptr;
  std::size_t nextCount_ = kFirstCount;
  bool open_ = false;
};
