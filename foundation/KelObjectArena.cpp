#include "foundation/KelObjectArena.h"

#include "foundation/KelAlignedMapping.h"
#include "foundation/KelObjectBlock.h"

#include <atomic>
#include <mutex>
#include <cstdint>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ArenasOpen = false;
#else
constexpr bool ArenasOpen = true;
#endif

// At the start of each chunk.
struct ArenaChunk {
  // The live objects, and the hold of the scope that fills the chunk.
  std::atomic<std::size_t> holds{1};
  // Bytes handed out, the header's included.
  std::size_t used = 0;
};

// Every room starts on a boundary fit for any event object.
constexpr std::size_t ArenaRoomAlignment = alignof(std::max_align_t);

constexpr std::size_t RoundUpToRoom(std::size_t value) {
  return (value + ArenaRoomAlignment - 1) / ArenaRoomAlignment * ArenaRoomAlignment;
}

constexpr std::size_t ChunkHeaderSize = RoundUpToRoom(sizeof(ArenaChunk));

thread_local TklObjectArena::Scope* OpenArenaScope = nullptr;

std::atomic<std::size_t> LiveArenaChunks{0};

ArenaChunk* ArenaChunkOf(const void* room) {
  return reinterpret_cast<ArenaChunk*>(reinterpret_cast<std::uintptr_t>(room) &
                                  ~(std::uintptr_t{TklObjectArena::kChunkSize} - 1));
}

// Empty chunks kept for the next scope, as the heap keeps freed memory: a
// chunk new from the system is paid again in page faults and in clearing
// its pages. Trim gives them back.
constexpr std::size_t MostKeptChunks = 32;
std::mutex KeptChunksMutex;
void* KeptChunks[MostKeptChunks];
std::size_t KeptChunkCount = 0;

void DropChunk(ArenaChunk* chunk) noexcept {
  // The last hold gives the chunk back; what the other holders did to its
  // objects is seen before.
  if (chunk->holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  chunk->~ArenaChunk();
  LiveArenaChunks.fetch_sub(1, std::memory_order_relaxed);
  {
    const std::lock_guard<std::mutex> lock(KeptChunksMutex);
    if (KeptChunkCount < MostKeptChunks) {
      KeptChunks[KeptChunkCount++] = chunk;
      return;
    }
  }
  TklUnmapAligned(chunk, TklObjectArena::kChunkSize);
}

void* KeptOrNewChunk() {
  {
    const std::lock_guard<std::mutex> lock(KeptChunksMutex);
    if (KeptChunkCount > 0) return KeptChunks[--KeptChunkCount];
  }
  return TklMapAligned(TklObjectArena::kChunkSize);
}

ArenaChunk* NewArenaChunk() {
  auto* chunk = ::new (KeptOrNewChunk()) ArenaChunk();
  chunk->used = ChunkHeaderSize;
  LiveArenaChunks.fetch_add(1, std::memory_order_relaxed);
  return chunk;
}

}  // namespace

TklObjectArena::Scope::Scope(std::size_t bytes) : outer_(OpenArenaScope) {
  if (!ArenasOpen || bytes < kChunkSize / 2) return;
  open_ = true;
  OpenArenaScope = this;
}

TklObjectArena::Scope::~Scope() {
  if (!open_) return;
  OpenArenaScope = outer_;
  for (void* chunk : chunks_) DropChunk(static_cast<ArenaChunk*>(chunk));
}

void* TklObjectArena::Take(std::size_t size) {
  Scope* scope = OpenArenaScope;
  if (!scope) return nullptr;
  const std::size_t room = RoundUpToRoom(size);
  if (room > kChunkSize - ChunkHeaderSize) return nullptr;
  auto* chunk = scope->chunks_.empty() ? nullptr : static_cast<ArenaChunk*>(scope->chunks_.back());
  if (!chunk || chunk->used + room > kChunkSize) {
    scope->chunks_.reserve(scope->chunks_.size() + 1);
    chunk = NewArenaChunk();
    scope->chunks_.push_back(chunk);
  }
  char* start = reinterpret_cast<char*>(chunk) + chunk->used;
  chunk->used += room;
  chunk->holds.fetch_add(1, std::memory_order_relaxed);
  return start;
}

bool TklObjectArena::IsInOpenChunk(const void* object) noexcept {
  // Only the chunk's address is compared: the object may lie anywhere.
  const ArenaChunk* chunk = ArenaChunkOf(object);
  for (const Scope* scope = OpenArenaScope; scope; scope = scope->outer_) {
    for (auto c = scope->chunks_.rbegin(); c != scope->chunks_.rend(); ++c) {
      if (*c == chunk) return true;
    }
  }
  return false;
}

void TklObjectArena::Release(void* room) noexcept { DropChunk(ArenaChunkOf(room)); }

void* TklObjectArena::TakeOrNew(std::size_t size) {
  if (void* room = Take(size)) return room;
  return ::operator new(size);
}

void TklObjectArena::ReleaseFailed(void* room) noexcept {
  if (IsInOpenChunk(room))
    Release(room);
  else
    ::operator delete(room);
}

void TklObjectArena::ReleaseMade(void* room, TklObjectBlock* block, bool inChunk) noexcept {
  if (block)
    block->Release();
  else if (inChunk)
    Release(room);
  else
    ::operator delete(room);
}

std::size_t TklObjectArena::LiveChunkCount() noexcept { return LiveArenaChunks.load(std::memory_order_relaxed); }

void TklObjectArena::Trim() noexcept {
  const std::lock_guard<std::mutex> lock(KeptChunksMutex);
  while (KeptChunkCount > 0) TklUnmapAligned(KeptChunks[--KeptChunkCount], kChunkSize);
}
