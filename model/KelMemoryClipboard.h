#pragma once
// The program's own clipboard: a growable byte buffer with a read position
// that holds one whole record stream. Copy and paste use the global instance;
// the undo ring keeps instances of its own. Nothing here touches the
// operating system's clipboard.
//
// The growth increment is the initial size, the minimum capacity and the
// least slack added at every growth; a growth also at least doubles the
// capacity, so a long stream is copied only a few times. Operations that can
// fail return true on success.

#include "foundation/KelObject.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

class TklMemoryClipboard : public TklEventObject {
 public:
  // Allocates growthIncrement bytes.
  explicit TklMemoryClipboard(std::size_t growthIncrement);
  ~TklMemoryClipboard() override;

  // A block of n bytes; true when it was obtained.
  virtual bool Allocate(std::size_t n, std::unique_ptr<std::uint8_t[]>& block);
  // Makes room for at least n bytes, and never less than the increment. A new
  // buffer holds nothing: the size becomes 0 when the buffer is replaced.
  virtual bool SetCapacity(std::size_t n);
  virtual void FreeBuffer();
  bool HasBuffer() const { return buffer_ != nullptr; }
  std::size_t Capacity() const { return capacity_; }
  std::size_t GrowthIncrement() const { return increment_; }
  // Empties the clipboard; the buffer stays.
  virtual void Clear();
  virtual void Rewind() { position_ = 0; }
  // The n bytes become the whole content; a failed growth, or more bytes
  // than the limit, keeps the content as it was.
  virtual bool Replace(const std::uint8_t* bytes, std::size_t n);
  // The n bytes follow the held ones; the next read starts at the first byte.
  // A failed growth, or a content beyond the limit, keeps the content as it
  // was.
  virtual bool Append(const std::uint8_t* bytes, std::size_t n);
  // The most bytes the clipboard holds: content beyond it is refused as
  // memory that cannot be had. No limit but the system's memory unless one
  // is set.
  std::size_t Limit() const { return limit_; }
  void SetLimit(std::size_t bytes) { limit_ = bytes; }
  std::size_t Size() const { return size_; }
  std::size_t Position() const { return position_; }
  // Copies up to n bytes from the read position; count tells how many. False,
  // with count 0, when no byte is left.
  virtual bool Read(std::uint8_t* destination, std::size_t n, std::size_t& count);
  // The byte at position i counted from 1; 0 outside the held bytes.
  std::uint8_t ByteAt(std::size_t i) const;

  // The instance of copy and paste, made when the storage module starts.
  static TklMemoryClipboard& Global();

 private:
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  std::size_t increment_;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};
