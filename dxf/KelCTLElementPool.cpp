/*
 * Hands out element room by moving a pointer through large chunks, and recycles whole chunks
 * through one list shared by all threads under a mutex. Take serves from the last chunk and comes
 * to TakeInNewChunk when the rest is too small. A Scope puts its pool in a thread-local pointer
 * that the elements' operator new reads, and restores the outer one at its end, so scopes on a
 * thread must close in reverse order.
 */
#include "dxf/KelCTLElementPool.h"

#include "foundation/KelAlignedMapping.h"

#include <mutex>

namespace {

// The kept chunks of every pool: a freed graph gives its chunks here, and
// the next graph, on any thread, takes them before asking the system.
std::mutex KeptChunkMutex;
void* KeptChunks[TklCTLElementPool::kMostKeptChunks];
std::size_t KeptChunksHeld = 0;

thread_local TklCTLElementPool* OpenElementPool = nullptr;

void* KeptOrNewPoolChunk() {
  {
    const std::lock_guard<std::mutex> lock(KeptChunkMutex);
    if (KeptChunksHeld > 0) return KeptChunks[--KeptChunksHeld];
  }
  return TklMapAligned(TklCTLElementPool::kChunkSize);
}

}  // namespace

void* TklCTLElementPool::TakeInNewChunk(std::size_t room) {
  if (room > kChunkSize) return nullptr;
  // Growing the list before a chunk is obtained keeps push_back from throwing and losing that
  // chunk. A full list of 8 grows to 24.
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 8);
  auto* chunk = static_cast<char*>(KeptOrNewPoolChunk());
  chunks_.push_back(chunk);
  next_ = chunk + room;
  left_ = kChunkSize - room;
  return chunk;
}

bool TklCTLElementPool::Holds(const void* object) const {
  const char* at = static_cast<const char*>(object);
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const char* chunk = static_cast<const char*>(chunks_[i]);
    // Earlier chunks count to their very end, with any tail that was too small for the next room.
    const char* end = i + 1 == chunks_.size() ? next_ : chunk + kChunkSize;
    if (at >= chunk && at < end) return true;
  }
  return false;
}

void TklCTLElementPool::Release() noexcept {
  std::size_t given = 0;
  {
    const std::lock_guard<std::mutex> lock(KeptChunkMutex);
    while (given < chunks_.size() && KeptChunksHeld < kMostKeptChunks) KeptChunks[KeptChunksHeld++] = chunks_[given++];
  }
  // Runs after the lock is dropped, so other threads need not wait for the unmapping.
  for (std::size_t i = given; i < chunks_.size(); ++i) TklUnmapAligned(chunks_[i], kChunkSize);
  chunks_.clear();
  next_ = nullptr;
  left_ = 0;
}

std::size_t TklCTLElementPool::KeptChunkCount() noexcept {
  const std::lock_guard<std::mutex> lock(KeptChunkMutex);
  return KeptChunksHeld;
}

void TklCTLElementPool::Trim() noexcept {
  const std::lock_guard<std::mutex> lock(KeptChunkMutex);
  while (KeptChunksHeld > 0) TklUnmapAligned(KeptChunks[--KeptChunksHeld], kChunkSize);
}

TklCTLElementPool::Scope::Scope(TklCTLElementPool* pool) : outer_(OpenElementPool) { OpenElementPool = pool; }

TklCTLElementPool::Scope::~Scope() { OpenElementPool = outer_; }

TklCTLElementPool* TklCTLElementPool::OpenOnThisThread() noexcept { return OpenElementPool; }
