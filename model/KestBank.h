#pragma once
// Byte stores under the record writer and reader. MemoryBanktyp is the disk
// store; its memory variant over the clipboard is ClipboardMemoryBanktyp.
//
// Every operation that can fail returns true on failure; opening a writer
// answers why it failed.
//
// A disk writer writes into a temporary file beside the target and puts it in
// place of the target only when Commit succeeds, so a write that fails or is
// abandoned never leaves a half-written file in place of a good one.
//
// A store opened whole-file reads the file through a window of 1 MiB and
// serves every read from there, or, writing, collects the bytes in a chunk of
// 1 MiB and writes it to the temporary file each time it is full and at
// Commit: a design file is read and written in a few transfers, instead of
// two per record, and never held in memory whole.

#include "foundation/KelObject.h"
#include "foundation/KelResult.h"
#include "model/KestNumber.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

class MemoryBanktyp : public TklEventObject {
 public:
  // Mode bit 0 set: unbuffered reads, one block read per request. The
  // program opens every disk store unbuffered.
  static constexpr std::uint8_t kUnbuffered = 1;
  // Mode bit 1 set: read through a 1 MiB window; written through a 1 MiB
  // chunk, the target replaced at Commit; bit 0 then does not matter.
  // Version files open disk stores so.
  static constexpr std::uint8_t kWholeFile = 2;

  // Opens the file for reading; null when it cannot be opened.
  static std::unique_ptr<MemoryBanktyp> CreateReader(const std::filesystem::path& fileName, std::uint8_t mode);
  // Opens a temporary file beside the target for writing; fails, with the
  // target's name and the system's reason, when it cannot be created.
  static TklResult<std::unique_ptr<MemoryBanktyp>> CreateWriter(const std::filesystem::path& fileName,
                                                                std::uint8_t mode);
  ~MemoryBanktyp() override;

  virtual bool OpenForReading();
  virtual bool OpenForWriting();
  // Closes the file; an uncommitted temporary file is removed.
  virtual void Close();
  // Puts a written file in place of the target: flushed, closed and renamed
  // over it. Nothing to do on a reader.
  virtual bool Commit();
  // Reads exactly count bytes; fails, with read telling how many arrived, when
  // fewer are left.
  virtual bool ReadBytes(std::uint8_t* destination, std::size_t count, std::size_t& read);
  // Writes the adapter's whole payload.
  virtual bool WriteFieldData(NumberTyp& adapter, std::size_t& written);
  // Writes the bytes as WriteFieldData writes a payload; a whole-file writer
  // appends them to its chunk without an adapter, here where they fit: the
  // record writer's commonest step.
  bool PutBytes(const std::uint8_t* bytes, std::size_t count) {
    if (!chunk_ || count > kWriteChunk - chunkUsed_) return PutBytesOutOfChunk(bytes, count);
    std::memcpy(chunk_.get() + chunkUsed_, bytes, count);
    chunkUsed_ += count;
    return false;
  }
  // Room for count bytes at the end of a whole-file writer's chunk, for the
  // caller to fill and then hand over with ChunkFilled; null when no chunk
  // is open or it has not that much room left, and the caller writes
  // through PutBytes instead. The record writer lays a small record's head
  // and payload here in one go.
  std::uint8_t* ChunkRoom(std::size_t count) {
    return chunk_ && count <= kWriteChunk - chunkUsed_ ? chunk_.get() + chunkUsed_ : nullptr;
  }
  void ChunkFilled(std::size_t count) { chunkUsed_ += count; }
  // A whole-file writer streams its bytes through a chunk of this size: the
  // chunk stays in the cache, where a buffer of the whole file would be
  // grown, copied and faulted in page by page.
  static constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
  // A whole-file reader reads through a window of this size, for the same
  // reason: a buffer of the whole file would be faulted in page by page
  // and read once.
  static constexpr std::size_t kReadWindow = std::size_t{1} << 20;
  // Reads a record's payload into the adapter: the record's size for a
  // variable-size adapter, else the adapter's size; the variable is set only
  // when every byte arrived.
  bool ReadFieldData(NumberTyp& adapter, std::size_t recordSize, std::size_t& read) {
    return ReadFieldDataOf(adapter, recordSize, read);
  }
  // The same for an adapter whose class is known here: a final class is
  // called without a lookup, the record reader's commonest step.
  template <class Adapter>
  bool ReadFieldDataOf(Adapter& adapter, std::size_t recordSize, std::size_t& read) {
    read = 0;
    const std::size_t count = adapter.IsVariableSize() ? recordSize : adapter.DataSize();
    if (count > adapter.DataCapacity()) return true;
    if (TakeBytes(adapter.DataPointer(), count, read)) return true;
    adapter.AfterRead(read);
    return false;
  }
  // ReadBytes, answered here from the buffer when it holds the bytes: the
  // record reader asks for a few bytes at a time, over and over.
  bool TakeBytes(std::uint8_t* destination, std::size_t count, std::size_t& read) {
    if (writing_ || count > held_ - position_ || held_ == 0) return ReadBytes(destination, count, read);
    std::memcpy(destination, buffer_.data() + position_, count);
    position_ += count;
    read = count;
    return false;
  }

  // The next count bytes, where they lie in the buffer, without taking
  // them; null when the buffer holds fewer. SkipBytes then takes them.
  const std::uint8_t* PeekBytes(std::size_t count) const {
    if (writing_ || count > held_ - position_) return nullptr;
    return buffer_.data() + position_;
  }
  void SkipBytes(std::size_t count) { position_ += count; }

  // The result code of the last file operation, 0 when it succeeded.
  int LastIOResult() const { return ioResult_; }
  bool HasIOError() const { return ioResult_ != 0; }
  // LastIOResult as the system's error; clear when it succeeded.
  std::error_code LastIOError() const {
    return ioResult_ ? std::error_code(ioResult_, std::generic_category()) : std::error_code();
  }
  bool IsBuffered() const { return IsWholeFile() || (mode_ & kUnbuffered) == 0; }
  bool IsWholeFile() const { return (mode_ & kWholeFile) != 0; }
  const std::filesystem::path& FileName() const { return fileName_; }
  // A disk reader's file size when it opened; 0 when not known.
  std::uintmax_t SizeAtOpen() const { return sizeAtOpen_; }

 protected:
  MemoryBanktyp(std::filesystem::path fileName, std::uint8_t mode);
  // Keeps the I/O result of a failed operation; errno, else a general error.
  void KeepError(int error);

 private:
  // Removes the writer's temporary file, if it made one.
  void RemoveTemporary();
  // A read buffer for the file, of at most largest bytes.
  bool AllocateBuffer(std::uintmax_t fileSize, std::size_t largest);
  bool FillBuffer();
  bool ReadFromFile(std::uint8_t* destination, std::size_t count, std::size_t& read);
  // A whole-file writer's bytes join the chunk, which goes to the file each
  // time it is full.
  bool AppendToBuffer(const std::uint8_t* bytes, std::size_t count);
  // Writes the chunk's bytes to the file and empties it.
  bool WriteChunk();
  bool PutBytesOutOfChunk(const std::uint8_t* bytes, std::size_t count);
  // Runs a growth of the buffer; failed, with ENOMEM kept, when there was no
  // memory for it.
  template <class Growth>
  bool Grow(Growth growth);

  std::filesystem::path fileName_;
  // The temporary file a writer writes before Commit, beside the target
  // with a random name; empty when there is none.
  std::filesystem::path temporary_;
  std::uint8_t mode_;
  std::FILE* file_ = nullptr;
  bool writing_ = false;
  int ioResult_ = 0;
  std::uintmax_t sizeAtOpen_ = 0;
  // A whole-file writer's chunk is open.
  bool loaded_ = false;
  // Buffered reading: the buffer, the bytes it holds and the read position.
  std::vector<std::uint8_t> buffer_;
  std::size_t held_ = 0;
  std::size_t position_ = 0;
  // A whole-file writer's chunk, while it is open, and the bytes it holds.
  std::unique_ptr<std::uint8_t[]> chunk_;
  std::size_t chunkUsed_ = 0;
};
