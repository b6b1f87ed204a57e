#pragma once
// Room for many event objects of one size side by side in one allocation:
// a maker that knows how many objects it will make (a copy of a whole
// surface model) takes their memory from one block instead of one heap
// allocation each, so the objects lie in the order they were made and
// freeing them returns no memory piece by piece.
//
// The block counts its objects still alive and one hold of its maker; it
// frees itself when the last goes, whichever comes last: objects may
// outlive the maker (a face taken from a copied model into another) and
// the maker may seal a block none of whose objects is left. An object made
// in a block answers it from TklEventObject::MadeInBlock, and its
// destruction releases its room there instead of the heap's. The room of a
// destroyed object is not given out again; the block's memory goes back as
// a whole. The count is atomic, so objects of one block may end on
// different threads (each object still on its own thread).

#include <atomic>
#include <cstddef>
#include <new>

class TklObjectBlock {
 public:
  // A block with room for Count objects of Size bytes each, held by its
  // maker until Seal.
  static TklObjectBlock* Make(std::size_t size, std::size_t count);
  TklObjectBlock(const TklObjectBlock&) = delete;
  TklObjectBlock& operator=(const TklObjectBlock&) = delete;

  // Room for one more object, counted alive from then on; none when the
  // block is full or sealed. A maker whose object fails to construct there
  // gives the room back with Release.
  void* Take();
  // Objects made here and not yet destroyed.
  std::size_t LiveCount() const { return holds_.load(std::memory_order_relaxed) - reserved_ - (sealed_ ? 0 : 1); }
  std::size_t Capacity() const { return capacity_; }
  // The maker makes no more here; the block goes now when nothing in it
  // lives, else with its last object.
  void Seal();
  // An object made here was destroyed.
  void Release() noexcept;

 private:
  TklObjectBlock(std::size_t size, std::size_t capacity) : size_(size), capacity_(capacity) {}
  void Drop() noexcept;
  static std::size_t HeaderSize();

  // The live objects, the rooms counted ahead and not given out yet, and,
  // until Seal, one for the maker.
  std::atomic<std::size_t> holds_{1};
  std::size_t size_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  // Rooms counted in the holds before they are given out: a locked add for
  // every object would wait for the stores of the one made before.
  std::size_t reserved_ = 0;
  bool sealed_ = false;
};
