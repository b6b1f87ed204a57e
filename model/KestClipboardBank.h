#pragma once
// The record stream over a memory clipboard: the byte store that writes into
// or reads from a clipboard, and the version file over it. A writer empties
// its clipboard first, so every copy replaces the one before; a reader starts
// at the first byte, and an exhausted clipboard ends the stream.

#include "model/KelMemoryClipboard.h"
#include "model/KestBank.h"
#include "model/KestVersionFile.h"

#include <memory>

class ClipboardMemoryBanktyp : public MemoryBanktyp {
 public:
  // On the global clipboard.
  static std::unique_ptr<ClipboardMemoryBanktyp> CreateWriter();
  static std::unique_ptr<ClipboardMemoryBanktyp> CreateReader();
  // On a clipboard of the caller's, which must outlive the store.
  static std::unique_ptr<ClipboardMemoryBanktyp> CreateWriterOn(TklMemoryClipboard& clipboard);
  static std::unique_ptr<ClipboardMemoryBanktyp> CreateReaderOn(TklMemoryClipboard& clipboard);

  // Rewinds the clipboard.
  bool OpenForReading() override;
  // Empties the clipboard.
  bool OpenForWriting() override;
  void Close() override {}
  bool Commit() override { return false; }
  // Fails when fewer bytes than asked were left.
  bool ReadBytes(std::uint8_t* destination, std::size_t count, std::size_t& read) override;
  // Appends the payload; fails when the clipboard cannot grow.
  bool WriteFieldData(NumberTyp& adapter, std::size_t& written) override;

  TklMemoryClipboard& Clipboard() { return *clipboard_; }

 private:
  explicit ClipboardMemoryBanktyp(TklMemoryClipboard& clipboard);

  TklMemoryClipboard* clipboard_;
};

// A version file over a clipboard store; it owns the store, never the clipboard.
class ClipboardVersionFiletyp : public VersionFiletyp {
 public:
  // On the global clipboard, which the writer empties. Null when the header
  // cannot be written or read.
  static std::unique_ptr<ClipboardVersionFiletyp> CreateWriter(const std::string& identifier,
                                                               std::int32_t headerValue);
  static std::unique_ptr<ClipboardVersionFiletyp> CreateReader(const std::string& identifier, std::int32_t idOffset);
  // Over a store the caller made on its own clipboard.
  static std::unique_ptr<ClipboardVersionFiletyp> CreateWriterOn(std::unique_ptr<ClipboardMemoryBanktyp> bank,
                                                                 std::int32_t headerValue,
                                                                 const std::string& identifier);
  static std::unique_ptr<ClipboardVersionFiletyp> CreateReaderOn(std::unique_ptr<ClipboardMemoryBanktyp> bank,
                                                                 std::int32_t idOffset, const std::string& identifier);

 private:
  using VersionFiletyp::VersionFiletyp;
};
