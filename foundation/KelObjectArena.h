#pragma once
// Event objects made together lie together: a load of a large design makes
// its parts, their nodes, links and representations by the hundred
// thousand, and a heap block each costs the allocator's search and, on a
// heap the system has taken back, a page fault every few objects. While a
// Scope is open on a thread, TklEventObject's operator new takes each
// object's room there from the scope's chunk, one after another in the
// order they are made.
//
// Ownership does not change: each object is still freed on its own, by
// whoever owns it, on any thread. Its room is not given out again; a chunk
// counts its live objects and the hold of the scope that fills it, and is
// free with the last of them: a few free chunks are kept for the next
// scopes, as the heap keeps freed memory, until Trim; the others go back to
// the system. Chunks are 2 MiB, aligned to
// their size (huge pages where the system has them), so an object finds its
// chunk from its own address.
//
// Under AddressSanitizer a scope opens nothing: every object is a heap
// block of its own, so a use after free is still caught.

#include <cstddef>
#include <vector>

class TklObjectBlock;

class TklObjectArena {
 public:
  // Objects made on this thread from now until the scope ends come from
  // chunks, when `bytes` (about what they will take) is worth a chunk at
  // least half filled; else from the heap as always (inside an open scope,
  // from its chunks). An inner scope that opens fills chunks of its own.
  class Scope {
   public:
    explicit Scope(std::size_t bytes);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool IsOpen() const { return open_; }

   private:
    Scope* outer_ = nullptr;
    // The chunks this scope filled, the one it fills last; each held by the
    // scope until it ends.
    std::vector<void*> chunks_;
    bool open_ = false;
    friend class TklObjectArena;
  };

  static constexpr std::size_t kChunkSize = std::size_t{2} << 20;

  // Room for an object of the size in the open scope's chunk; none when no
  // scope is open on this thread or the object is too large for a chunk.
  static void* Take(std::size_t size);
  // Room in the open scope's chunk where Take gives it, else on the heap:
  // what a class's own operator new hands out.
  static void* TakeOrNew(std::size_t size);
  // Whether the object lies in a chunk of a scope open on this thread:
  // asked by every event object as it is made (the room of an object is
  // taken and its object made on one thread, inside the scope).
  static bool IsInOpenChunk(const void* object) noexcept;
  // The object whose room starts here, made in a chunk, is gone.
  static void Release(void* room) noexcept;
  // The construction of an object in room from TakeOrNew failed: gives the
  // room back to the open scope's chunk or to the heap, wherever it came from.
  static void ReleaseFailed(void* room) noexcept;
  // The room of a destroyed object given back where it was made: its
  // block, when it has one, else its chunk, else the heap.
  static void ReleaseMade(void* room, TklObjectBlock* block, bool inChunk) noexcept;
  // Gives the free chunks kept for the next scopes back to the system, as
  // malloc_trim does for the heap.
  static void Trim() noexcept;
  // Chunks not yet free, of every thread (for tests).
  static std::size_t LiveChunkCount() noexcept;
};
