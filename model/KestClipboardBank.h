#pragma once
// The record stream over a memory clipboard: the byte store that writes into
// or reads from a clipboard, and the version file over it. A writer collects
// the whole stream in memory and replaces the clipboard's content with it only
// at Commit, so a copy that fails leaves the clipboard as it was; a reader
// starts at the first byte, and an exhausted clipboard ends the stream.

#include "model/KelMemoryClipboard.h"
#include "model/KestBank.h"
#include "model/KestVersionFile.h"

#include <memory>
#include <vector>

class ClipboardMemoryBanktyp : public MemoryBanktyp {
 public:
  // On the global clipboard.
  [[nodiscard]] static std::unique_ptr<ClipboardMemoryBanktyp> CreateWriter();
  [[nodiscard]] static std::unique_ptr<ClipboardMemoryBanktyp> CreateReader();
  // On a clipboard of the caller's, which must outlive the store.
  [[nodiscard]] static std::unique_ptr<ClipboardMemoryBanktyp> CreateWriterOn(TklMemoryClipboard& clipboard);
  [[nodiscard]] static std::unique_ptr<ClipboardMemoryBanktyp> CreateReaderOn(TklMemoryClipboard& clipboard);

  // Rewinds the clipboard.
  bool OpenForReading() override;
  // Starts an empty stream; the clipboard is untouched until Commit.
  bool OpenForWriting() override;
  void Close() override {}
  // The written stream becomes the clipboard's whole content; a failure (no
  // memory for it, or more than the clipboard's limit) keeps the clipboard as
  // it was and keeps ENOMEM as the reason. Nothing to do on a reader.
  [[nodiscard]] bool Commit() override;
  // Fails when fewer bytes than asked were left.
  [[nodiscard]] bool ReadBytes(std::uint8_t* destination, std::size_t count, std::size_t& read) override;
  // Appends the payload to the stream; fails, keeping ENOMEM, when there is
  // no memory for it.
  [[nodiscard]] bool WriteFieldData(NumberTyp& adapter, std::size_t& written) override;

  TklMemoryClipboard& Clipboard() { return *clipboard_; }

 private:
  explicit ClipboardMemoryBanktyp(TklMemoryClipboard& clipboard);

  TklMemoryClipboard* clipboard_;
  std::vector<std::uint8_t> staged_;
  bool writing_ = false;
};

// A version file over a clipboard store; it owns the store, never the clipboard.
class ClipboardVersionFiletyp : public VersionFiletyp {
 public:
  // On the global clipboard, whose content the writer replaces at Commit.
  // The writer fails, with why, when the header cannot be written; the
  // reader when the clipboard holds no stream or its header is refused.
  static TklResult<std::unique_ptr<ClipboardVersionFiletyp>> CreateWriter(const std::string& identifier,
                                                                          std::int32_t headerValue);
  static TklResult<std::unique_ptr<ClipboardVersionFiletyp>> CreateReader(const std::string& identifier,
                                                                          std::int32_t idOffset);
  // Over a store the caller made on its own clipboard; fails, with why,
  // when the store is null or the header cannot be written.
  static TklResult<std::unique_ptr<ClipboardVersionFiletyp>> CreateWriterOn(
      std::unique_ptr<ClipboardMemoryBanktyp> bank, std::int32_t headerValue, const std::string& identifier);
  // Fails, with why, when the store is null or the header is refused.
  static TklResult<std::unique_ptr<ClipboardVersionFiletyp>> CreateReaderOn(
      std::unique_ptr<ClipboardMemoryBanktyp> bank, std::int32_t idOffset, const std::string& identifier);

 private:
  using VersionFiletyp::VersionFiletyp;
};
