#pragma once
// Room for the elements of one large centre-line graph: they are made one
// after another in 2 MiB chunks, destroyed one by one, and their room goes
// back only when the graph is freed whole. An element destroyed earlier (a
// connection merged into another) leaves its room unused until then: the
// graph makes far more than it frees, and no count per object is kept. The
// chunks of a freed graph are kept, up to kMostKeptChunks over the whole
// program, for the next graph, whose elements then land on pages the system
// has already faulted in and cleared.
//
// While a Scope is open on a thread, the graph's elements made there take
// their room from its pool (TklCTLBase's operator new). Importers open none
// under AddressSanitizer (kOpensForGraphs): there every element is a heap
// block of its own, so a use after free is still caught.

#include <cstddef>
#include <vector>

class TklCTLElementPool {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{2} << 20;
  // Emptied chunks kept for the next graphs, all pools together.
  static constexpr std::size_t kMostKeptChunks = 48;
  // Every room starts on a boundary fit for any object.
  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kOpensForGraphs = false;
#else
  static constexpr bool kOpensForGraphs = true;
#endif

  TklCTLElementPool() = default;
  TklCTLElementPool(const TklCTLElementPool&) = delete;
  TklCTLElementPool& operator=(const TklCTLElementPool&) = delete;
  // Gives its chunks back: none of its objects may be alive.
  ~TklCTLElementPool() { Release(); }

  // Room for an object of the size, after the last one made; none for an
  // object larger than a chunk.
  void* Take(std::size_t size) {
    const std::size_t room = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (room <= left_) {
      char* start = next_;
      next_ += room;
      left_ -= room;
      return start;
    }
    return TakeInNewChunk(room);
  }
  // Whether the address lies in the room handed out from the chunk filled
  // last: an object asks it of itself as it is made, right after its room
  // was taken.
  bool InLastChunk(const void* object) const {
    const char* at = static_cast<const char*>(object);
    return !chunks_.empty() && at >= static_cast<const char*>(chunks_.back()) && at < next_;
  }
  // Whether the address lies in one of the pool's chunks, the last one up
  // to the room handed out so far: asked where a failed construction
  // gives its room back, and by tests.
  bool Holds(const void* object) const;
  // Every chunk back, as kept chunks up to the most and to the system
  // beyond: the objects made in them must all be destroyed.
  void Release() noexcept;
  std::size_t ChunkCount() const { return chunks_.size(); }

  // The emptied chunks kept for the next graphs.
  static std::size_t KeptChunkCount() noexcept;
  // Gives the kept chunks back to the system.
  static void Trim() noexcept;

  // The pool that the graph's elements made on this thread take their room
  // from while the scope lasts.
  class Scope {
   public:
    explicit Scope(TklCTLElementPool* pool);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TklCTLElementPool* outer_;
  };
  // The pool of the scope open on this thread; none outside a scope.
  static TklCTLElementPool* OpenOnThisThread() noexcept;

 private:
  void* TakeInNewChunk(std::size_t room);

  std::vector<void*> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};
