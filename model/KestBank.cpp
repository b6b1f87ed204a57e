/*
 * Reads a file through stdio, directly or by way of a refillable buffer, and writes one so that
 * the target changes only on success. Output goes to a temporary file beside the target, in
 * whole-file mode collected in a chunk first, and Commit flushes it and puts it in the target's
 * place. Closing without a Commit discards the temporary file. Failing steps return true, and the
 * system error behind them is kept in ioResult_.
 */
#include "model/KestBank.h"

#include "foundation/KelFile.h"
#include "model/KestNumber.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// The read buffer of a buffered store holds at most this many bytes; a
// whole-file store reads through a window of kReadWindow bytes.
constexpr std::size_t kMaxBuffer = 50000;

}  // namespace

MemoryBanktyp::MemoryBanktyp(std::filesystem::path fileName, std::uint8_t mode)
    : fileName_(std::move(fileName)), mode_(mode) {}

// Destroying a writer that was never committed drops its output and leaves the target as it was.
MemoryBanktyp::~MemoryBanktyp() { Close(); }

std::unique_ptr<MemoryBanktyp> MemoryBanktyp::CreateReader(const std::filesystem::path& fileName, std::uint8_t mode) {
  std::unique_ptr<MemoryBanktyp> bank(new MemoryBanktyp(fileName, mode));
  if (bank->OpenForReading()) return nullptr;
  return bank;
}

TklResult<std::unique_ptr<MemoryBanktyp>> MemoryBanktyp::CreateWriter(const std::filesystem::path& fileName,
                                                                       std::uint8_t mode) {
  std::unique_ptr<MemoryBanktyp> bank(new MemoryBanktyp(fileName, mode));
  if (bank->OpenForWriting()) return TklLoadError::CannotWriteFile(fileName.string(), bank->LastIOError());
  return bank;
}

bool MemoryBanktyp::OpenForReading() {
  Close();
  // Set only after Close, which still needs the old value to decide whether a temporary file has
  // to go.
  writing_ = false;
  errno = 0;
  file_ = std::fopen(fileName_.c_str(), "rb");
  if (!file_) {
    KeepError(errno);
    return true;
  }
  ioResult_ = 0;
  if (!IsBuffered()) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName_, error);
  sizeAtOpen_ = error ? 0 : size;
  if (error || AllocateBuffer(size, IsWholeFile() ? kReadWindow : kMaxBuffer) || FillBuffer()) {
    // A failure must not leave the code at 0; the Close that follows does not clear it, so the
    // caller can still ask for it.
    if (!ioResult_) ioResult_ = error ? error.value() : EIO;
    Close();
    return true;
  }
  return false;
}

// Runs an allocating step and turns its exceptions into the failed result used here, with ENOMEM
// as the reason.
template <class Growth>
bool MemoryBanktyp::Grow(Growth growth) {
  try {
    growth();
    return false;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  KeepError(ENOMEM);
  return true;
}

// An errno of 0 becomes EIO, so a recorded failure never looks like success.
void MemoryBanktyp::KeepError(int error) { ioResult_ = error ? error : EIO; }

bool MemoryBanktyp::OpenForWriting() {
  Close();
  writing_ = true;
  errno = 0;
  // The temporary file is made at once, so that a target that cannot be
  // written is known before anything is collected for it.
  std::error_code error;
  const int descriptor = TklFile::CreateTemporaryBeside(fileName_, ".~save", temporary_, error);
  if (descriptor < 0) {
    KeepError(error.value());
    return true;
  }
  file_ = ::fdopen(descriptor, "wb");
  if (!file_) {
    // The error is saved before close, which may change errno. A failed fdopen does not take over
    // the descriptor, so it has to be closed by hand.
    KeepError(errno);
    ::close(descriptor);
    RemoveTemporary();
    return true;
  }
  ioResult_ = 0;
  loaded_ = IsWholeFile();
  if (loaded_ && Grow([&] { chunk_.reset(new std::uint8_t[kWriteChunk]); })) {
    Close();
    return true;
  }
  chunkUsed_ = 0;
  return false;
}

void MemoryBanktyp::RemoveTemporary() {
  // An empty name means no temporary file is held, which makes repeated calls harmless.
  if (temporary_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  temporary_.clear();
}

void MemoryBanktyp::Close() {
  loaded_ = false;
  buffer_ = {};
  chunk_.reset();
  held_ = position_ = chunkUsed_ = 0;
  if (!file_) return;
  const bool failed = std::fclose(file_) != 0;
  file_ = nullptr;
  // An earlier error is kept, since it is the first cause.
  if (failed && !ioResult_) ioResult_ = errno ? errno : EIO;
  if (writing_) RemoveTemporary();
}

bool MemoryBanktyp::Commit() {
  // A reader has nothing to commit, which counts as success.
  if (!writing_) return false;
  // After any recorded error the target is not replaced; the temporary file stays until Close
  // removes it.
  if (!file_ || HasIOError()) return true;
  errno = 0;
  // The last, partly filled chunk has to reach stdio before the flush, and the flush has to come
  // before the rename, or the new file would lack its end.
  const bool written = !loaded_ || !WriteChunk();
  loaded_ = false;
  chunk_.reset();
  const bool flushed = written && std::fflush(file_) == 0;
  // Taken at once, as later calls may change errno. When the chunk write failed, fflush was
  // skipped and this is still the error of that write.
  const int flushError = errno;
  // The descriptor written through is the one forced before the rename.
  std::error_code error;
  if (flushed) error = TklFile::ReplaceWithTemporary(::fileno(file_), temporary_, fileName_);
  std::fclose(file_);
  file_ = nullptr;
  if (!flushed || error) {
    ioResult_ = error ? error.value() : (flushError ? flushError : EIO);
    RemoveTemporary();
    return true;
  }
  temporary_.clear();
  return false;
}

bool MemoryBanktyp::AllocateBuffer(std::uintmax_t fileSize, std::size_t largest) {
  // A file of 100 bytes gets 110 bytes of buffer; a large one is held to the given limit and read
  // in several fills.
  const std::size_t capacity = static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize + 10, largest));
  try {
    buffer_.assign(capacity, 0);
  } catch (const std::bad_alloc&) {
    ioResult_ = ENOMEM;
    return true;
  }
  held_ = position_ = 0;
  return false;
}

bool MemoryBanktyp::FillBuffer() {
  // The unread rest moves to the front; the file fills the space after it.
  std::memmove(buffer_.data(), buffer_.data() + position_, held_ - position_);
  // With 50000 bytes held and 49990 consumed, 10 bytes move to the front and up to 49990 new ones
  // follow them.
  held_ -= position_;
  position_ = 0;
  std::size_t read = 0;
  const bool failed = ReadFromFile(buffer_.data() + held_, buffer_.size() - held_, read);
  held_ += read;
  // A short read at the end of the file is normal here; only a recorded error makes the fill fail.
  return failed && HasIOError();
}

bool MemoryBanktyp::ReadFromFile(std::uint8_t* destination, std::size_t count, std::size_t& read) {
  read = 0;
  if (!file_ || writing_) return true;
  read = std::fread(destination, 1, count, file_);
  if (read < count && std::ferror(file_)) {
    ioResult_ = errno ? errno : EIO;
    std::clearerr(file_);
  }
  // True for every short read, the end of the file included; ioResult_ is set only for a real
  // error.
  return read < count;
}

bool MemoryBanktyp::ReadBytes(std::uint8_t* destination, std::size_t count, std::size_t& read) {
  if (!IsBuffered()) return ReadFromFile(destination, count, read);
  read = 0;
  if (writing_ || !file_) return true;
  if (held_ - position_ < count && FillBuffer()) return true;
  read = std::min(count, held_ - position_);
  if (read) std::memcpy(destination, buffer_.data() + position_, read);
  position_ += read;
  // At the end of the file the rest is still delivered: with 10 bytes left and 16 asked for, read
  // is 10 and the result is true.
  return read < count;
}

bool MemoryBanktyp::WriteFieldData(NumberTyp& adapter, std::size_t& written) {
  written = 0;
  if (!file_ || !writing_) return true;
  adapter.BeforeWrite();
  const std::size_t size = adapter.DataSize();
  if (loaded_) {
    // Success here means the bytes were taken into the chunk; an error in writing them may surface
    // only with a later chunk or at Commit.
    if (AppendToBuffer(adapter.DataPointer(), size)) return true;
    written = size;
    return false;
  }
  written = std::fwrite(adapter.DataPointer(), 1, size, file_);
  if (written < size) {
    ioResult_ = errno ? errno : EIO;
    return true;
  }
  return false;
}

bool MemoryBanktyp::PutBytesOutOfChunk(const std::uint8_t* bytes, std::size_t count) {
  // A store that is closed or open for reading falls through to WriteFieldData, which refuses it.
  if (loaded_ && writing_ && file_) return AppendToBuffer(bytes, count);
  NumberStructureTyp adapter(const_cast<std::uint8_t*>(bytes), count);
  std::size_t written = 0;
  return WriteFieldData(adapter, written);
}

bool MemoryBanktyp::AppendToBuffer(const std::uint8_t* bytes, std::size_t count) {
  if (!chunk_) return true;
  while (count > 0) {
    // With 10 bytes free and 25 to add, the first pass takes 10 and writes the full chunk out, and
    // the second puts 15 at its front.
    const std::size_t take = std::min(count, kWriteChunk - chunkUsed_);
    std::memcpy(chunk_.get() + chunkUsed_, bytes, take);
    chunkUsed_ += take;
    bytes += take;
    count -= take;
    if (chunkUsed_ == kWriteChunk && WriteChunk()) return true;
  }
  return false;
}

bool MemoryBanktyp::WriteChunk() {
  // Nothing pending is a success, as when the data ended exactly on a chunk border before Commit.
  if (chunkUsed_ == 0) return false;
  errno = 0;
  if (std::fwrite(chunk_.get(), 1, chunkUsed_, file_) != chunkUsed_) {
    KeepError(errno);
    return true;
  }
  chunkUsed_ = 0;
  // Starts writing what the system holds of the file while the rest is
  // made, so that the fsync at Commit waits for little more than the last
  // chunk. Only a start: a failure here is found by that fsync.
  (void)::sync_file_range(::fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
  return false;
}
