#include "DesignReaderInput.h"

#include "DesignBytes.h"

bool ReadDesignInput(std::span<const std::uint8_t> stream) {
  TestDesign design;
  if (ReadDesignBytes(design, Bytes(stream.begin(), stream.end()))) return design.IsEmpty();
  const Bytes written = DesignBytes(design);
  TestDesign again;
  return !written.empty() && !ReadDesignBytes(again, written) && DesignBytes(again) == written;
}

namespace {

bool SavesAndReloadsTheSame(const Assemblytyp& design, const std::filesystem::path& folder) {
  const auto file = folder / "saved.k6z";
  if (design.SaveToFileWithDefaultView(file)) return false;
  const Bytes saved = FileBytes(file);
  TestDesign again;
  TklView view;
  if (again.LoadFromFile(view, file) || again.SaveToFileWithDefaultView(file)) return false;
  return FileBytes(file) == saved;
}

// A failed read leaves the design empty; one that worked saves and reloads.
bool KeptItsPromise(bool failed, const Assemblytyp& design, const std::filesystem::path& folder) {
  return failed ? design.IsEmpty() : SavesAndReloadsTheSame(design, folder);
}

}  // namespace

bool OpenPasteAndInsertDesignInput(std::span<const std::uint8_t> stream, const std::filesystem::path& folder) {
  const Bytes bytes(stream.begin(), stream.end());
  const auto file = folder / "input.k6z";
  WriteFileBytes(file, bytes);
  TklView view;

  TestDesign opened;
  if (!KeptItsPromise(opened.LoadFromFile(view, file), opened, folder)) return false;

  TklMemoryClipboard::Global().Replace(bytes.data(), bytes.size());
  TestDesign pasted;
  if (!KeptItsPromise(pasted.PasteFromClipboard(view), pasted, folder)) return false;

  TestDesign receiver;
  if (BuildLinkedReceiver(receiver)) return false;
  const Bytes before = DesignBytes(receiver);
  if (receiver.InsertFromFile(file)) return DesignBytes(receiver) == before;
  return SavesAndReloadsTheSame(receiver, folder);
}
