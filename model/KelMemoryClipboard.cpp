/*
 * Holds a byte stream in one heap block and hands it out in pieces. Replace and Append put the
 * read position back to the first byte, and Read moves it forward until it reaches size_. The held
 * size stays within the capacity, which the copies rely on.
 */
#include "model/KelMemoryClipboard.h"

#include "model/KestStorage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

TklMemoryClipboard::TklMemoryClipboard(std::size_t growthIncrement) : increment_(growthIncrement) {
  SetCapacity(growthIncrement);
}

TklMemoryClipboard::~TklMemoryClipboard() = default;

bool TklMemoryClipboard::Allocate(std::size_t n, std::unique_ptr<std::uint8_t[]>& block) {
  block.reset(new (std::nothrow) std::uint8_t[n]);
  return block != nullptr;
}

bool TklMemoryClipboard::SetCapacity(std::size_t n) {
  if (n < increment_) n = increment_;
  position_ = 0;
  // A large enough buffer is kept together with its content. Otherwise the old block goes before
  // the new one is requested, so a failed allocation leaves no buffer and a capacity of 0.
  if (buffer_ && capacity_ >= n) return true;
  FreeBuffer();
  std::unique_ptr<std::uint8_t[]> block;
  if (!Allocate(n, block)) return false;
  buffer_ = std::move(block);
  capacity_ = n;
  return true;
}

void TklMemoryClipboard::FreeBuffer() {
  buffer_.reset();
  capacity_ = size_ = position_ = 0;
}

void TklMemoryClipboard::Clear() { size_ = position_ = 0; }

bool TklMemoryClipboard::Replace(const std::uint8_t* bytes, std::size_t n) {
  if (n > limit_) return false;
  if (capacity_ < n || !buffer_) {
    if (n > std::numeric_limits<std::size_t>::max() - increment_) return false;
    // The new buffer is had before the old one goes, so a failure keeps the
    // content.
    std::unique_ptr<std::uint8_t[]> block;
    if (!Allocate(n + increment_, block)) return false;
    buffer_ = std::move(block);
    capacity_ = n + increment_;
  }
  if (n) std::memcpy(buffer_.get(), bytes, n);
  size_ = n;
  position_ = 0;
  return true;
}

bool TklMemoryClipboard::Append(const std::uint8_t* bytes, std::size_t n) {
  if (!buffer_) return Replace(bytes, n);
  // Compared by subtraction so that size_ + n cannot overflow; the first test covers a limit that
  // was set below the size already held.
  if (size_ > limit_ || n > limit_ - size_) return false;
  if (n > capacity_ - size_) {
    if (n > std::numeric_limits<std::size_t>::max() - size_ - increment_) return false;
    // At least the increment beyond what is needed; at least double, so that a
    // long stream of small records is not copied over and over.
    std::size_t capacity = size_ + n + increment_;
    // With an increment of 100, a full buffer of 1000 bytes and 10 new ones, the sum gives 1110
    // and doubling raises it to 2000. Doubling is skipped where it would overflow.
    if (capacity_ <= std::numeric_limits<std::size_t>::max() / 2) capacity = std::max(capacity, 2 * capacity_);
    std::unique_ptr<std::uint8_t[]> block;
    if (!Allocate(capacity, block)) return false;
    std::memcpy(block.get(), buffer_.get(), size_);
    buffer_ = std::move(block);
    capacity_ = capacity;
  }
  if (n) std::memcpy(buffer_.get() + size_, bytes, n);
  size_ += n;
  position_ = 0;
  return true;
}

bool TklMemoryClipboard::Read(std::uint8_t* destination, std::size_t n, std::size_t& count) {
  count = 0;
  if (position_ >= size_) return false;
  // A request past the end is cut short: asking for 10 bytes with 4 left copies 4 and still
  // returns true.
  if (n > size_ - position_) n = size_ - position_;
  std::memcpy(destination, buffer_.get() + position_, n);
  position_ += n;
  count = n;
  return true;
}

std::uint8_t TklMemoryClipboard::ByteAt(std::size_t i) const {
  if (i < 1 || i > size_) return 0;
  return buffer_[i - 1];
}

TklMemoryClipboard& TklMemoryClipboard::Global() { return KestStorage::GlobalClipboard(); }
