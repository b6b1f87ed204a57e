/*
 * Feeds arbitrary bytes to the design readers by snapshot restore, file, clipboard and insertion.
 * The reads go into a LinkedDesign that already holds parts, so a failed one can be shown to have
 * left both part objects and bytes alone. A read that worked must give the same bytes after
 * another round of writing and reading.
 */
#include "DesignReaderInput.h"

#include "DesignBytes.h"

#include <vector>

namespace {

// A design of linked parts with its bytes and part objects as they were
// built, to tell whether a failed read left it as it was.
class LinkedDesign {
 public:
  // Members are initialised in the order of their declaration, so Design must stay declared first
  // and built_ before before_ and parts_, which record the finished design. BuildLinkedReceiver
  // returns true on failure.
  LinkedDesign() : built_(!BuildLinkedReceiver(Design)), before_(DesignBytes(Design)), parts_(Parts()) {}
  bool AsItWas() const { return built_ && Parts() == parts_ && DesignBytes(Design) == before_; }

  TestDesign Design;

 private:
  std::vector<const Partyp*> Parts() const {
    std::vector<const Partyp*> parts;
    for (int i = 1; i <= Design.PartCount(); ++i) parts.push_back(Design.GetPart(i));
    return parts;
  }
  bool built_;
  Bytes before_;
  std::vector<const Partyp*> parts_;
};

bool SavesAndReloadsTheSame(const Assemblytyp& design, const std::filesystem::path& folder) {
  const auto file = folder / "saved.k6z";
  if (!design.SaveToFileWithDefaultView(file)) return false;
  // The second save overwrites this file, so its bytes are kept first.
  const Bytes saved = FileBytes(file);
  TestDesign again;
  TklView view;
  if (!again.LoadFromFile(view, file) || !again.SaveToFileWithDefaultView(file)) return false;
  return FileBytes(file) == saved;
}

// A failed read leaves the design as it was; one that worked saves and
// reloads.
bool KeptItsPromise(bool failed, const LinkedDesign& read, const std::filesystem::path& folder) {
  return failed ? read.AsItWas() : SavesAndReloadsTheSame(read.Design, folder);
}

}  // namespace

bool ReadDesignInput(std::span<const std::uint8_t> stream) {
  LinkedDesign read;
  // True means the read failed.
  if (ReadDesignBytes(read.Design, Bytes(stream.begin(), stream.end()))) return read.AsItWas();
  const Bytes written = DesignBytes(read.Design);
  TestDesign again;
  return !written.empty() && !ReadDesignBytes(again, written) && DesignBytes(again) == written;
}

bool OpenPasteAndInsertDesignInput(std::span<const std::uint8_t> stream, const std::filesystem::path& folder) {
  const Bytes bytes(stream.begin(), stream.end());
  const auto file = folder / "input.k6z";
  WriteFileBytes(file, bytes);
  TklView view;

  LinkedDesign opened;
  if (!KeptItsPromise(!opened.Design.LoadFromFile(view, file), opened, folder)) return false;

  // The global clipboard is shared and keeps these bytes afterwards.
  TklMemoryClipboard::Global().Replace(bytes.data(), bytes.size());
  LinkedDesign pasted;
  if (!KeptItsPromise(!pasted.Design.PasteFromClipboard(view), pasted, folder)) return false;

  LinkedDesign receiver;
  if (!receiver.Design.InsertFromFile(file)) return receiver.AsItWas();
  return SavesAndReloadsTheSame(receiver.Design, folder);
}
