/*
 * Keeps a record stream in memory and moves it to or from a clipboard. Written payloads gather in
 * staged_ and reach the clipboard in one Replace at Commit, while reads go straight to the
 * clipboard from where Rewind put it. The store factories open the store they make; the version
 * file factories then open the file over it, so a caller gets either an opened file or the reason
 * there is none.
 */
#include "model/KestClipboardBank.h"

#include "model/KestNumber.h"

#include <cerrno>
#include <new>
#include <stdexcept>

ClipboardMemoryBanktyp::ClipboardMemoryBanktyp(TklMemoryClipboard& clipboard)
    : MemoryBanktyp({}, kUnbuffered), clipboard_(&clipboard) {}

std::unique_ptr<ClipboardMemoryBanktyp> ClipboardMemoryBanktyp::CreateWriter() {
  return CreateWriterOn(TklMemoryClipboard::Global());
}

std::unique_ptr<ClipboardMemoryBanktyp> ClipboardMemoryBanktyp::CreateReader() {
  return CreateReaderOn(TklMemoryClipboard::Global());
}

std::unique_ptr<ClipboardMemoryBanktyp> ClipboardMemoryBanktyp::CreateWriterOn(TklMemoryClipboard& clipboard) {
  std::unique_ptr<ClipboardMemoryBanktyp> bank(new ClipboardMemoryBanktyp(clipboard));
  // The answer can be dropped: this class's OpenForWriting has no failing path.
  bank->OpenForWriting();
  return bank;
}

std::unique_ptr<ClipboardMemoryBanktyp> ClipboardMemoryBanktyp::CreateReaderOn(TklMemoryClipboard& clipboard) {
  std::unique_ptr<ClipboardMemoryBanktyp> bank(new ClipboardMemoryBanktyp(clipboard));
  bank->OpenForReading();
  return bank;
}

bool ClipboardMemoryBanktyp::OpenForReading() {
  clipboard_->Rewind();
  return false;
}

bool ClipboardMemoryBanktyp::OpenForWriting() {
  staged_.clear();
  writing_ = true;
  return false;
}

bool ClipboardMemoryBanktyp::Commit() {
  if (!writing_) return false;
  // Replace answers true on success, the reverse of this store's own results, so its true becomes
  // false here.
  if (clipboard_->Replace(staged_.data(), staged_.size())) return false;
  // The clipboard could not have the memory for the stream.
  KeepError(ENOMEM);
  return true;
}

bool ClipboardMemoryBanktyp::ReadBytes(std::uint8_t* destination, std::size_t count, std::size_t& read) {
  read = 0;
  if (count == 0) return false;
  // A short read fails too: with 3 bytes left and 4 asked for, read ends below count even if Read
  // itself answered true.
  return !clipboard_->Read(destination, count, read) || read < count;
}

bool ClipboardMemoryBanktyp::WriteFieldData(NumberTyp& adapter, std::size_t& written) {
  written = 0;
  // BeforeWrite comes first, so that the pointer and the size are taken from the adapter as it
  // leaves them.
  adapter.BeforeWrite();
  const std::uint8_t* bytes = adapter.DataPointer();
  try {
    // When the vector cannot grow it keeps its earlier bytes, and written stays 0.
    staged_.insert(staged_.end(), bytes, bytes + adapter.DataSize());
  } catch (const std::bad_alloc&) {
    KeepError(ENOMEM);
    return true;
  } catch (const std::length_error&) {
    KeepError(ENOMEM);
    return true;
  }
  written = adapter.DataSize();
  return false;
}

TklResult<std::unique_ptr<ClipboardVersionFiletyp>> ClipboardVersionFiletyp::CreateWriter(
    const std::string& identifier, std::int32_t headerValue) {
  return CreateWriterOn(ClipboardMemoryBanktyp::CreateWriter(), headerValue, identifier);
}

TklResult<std::unique_ptr<ClipboardVersionFiletyp>> ClipboardVersionFiletyp::CreateReader(
    const std::string& identifier, std::int32_t idOffset) {
  return CreateReaderOn(ClipboardMemoryBanktyp::CreateReader(), idOffset, identifier);
}

TklResult<std::unique_ptr<ClipboardVersionFiletyp>> ClipboardVersionFiletyp::CreateWriterOn(
    std::unique_ptr<ClipboardMemoryBanktyp> bank, std::int32_t headerValue, const std::string& identifier) {
  if (!bank) return TklLoadError::CannotWriteFile("clipboard", {});
  std::unique_ptr<ClipboardVersionFiletyp> file(new ClipboardVersionFiletyp(std::move(bank)));
  // The failure is fetched while the file still exists; returning it destroys the file.
  if (file->OpenWriter(headerValue, identifier)) return file->WriteFailure();
  return file;
}

TklResult<std::unique_ptr<ClipboardVersionFiletyp>> ClipboardVersionFiletyp::CreateReaderOn(
    std::unique_ptr<ClipboardMemoryBanktyp> bank, std::int32_t idOffset, const std::string& identifier) {
  if (!bank) return TklLoadError::Of(TklLoadFailure::CannotOpen, "clipboard");
  std::unique_ptr<ClipboardVersionFiletyp> file(new ClipboardVersionFiletyp(std::move(bank)));
  if (file->OpenReader(idOffset, identifier)) return file->ReadFailure();
  return file;
}
