/*
 * Moves parts between a design window, the clipboard and design files. Copies go out through the
 * design's own writer, selected parts by way of a reduced clone. Both ways in read into a fresh
 * empty design and meet in PlaceIncoming, which refuses what is unreadable or empty and hands the
 * rest to StartPasteCommand. The command made there takes over the incoming design and the manager
 * runs it, which needs a maker registered beforehand.
 */
#include "commands/managers/KelDesignClipboard.h"

#include "commands/KelCommand.h"
#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelView.h"
#include "foundation/KelLoadError.h"
#include "model/KelMemoryClipboard.h"
#include "model/KestAssembly.h"

#include <utility>

namespace {

// One maker for the whole program. Being a local static it exists from the first call, so
// registering it at start-up does not depend on the order in which other statics are set up.
TklDesignClipboard::PasteCommandMaker& RegisteredPasteMaker() {
  static TklDesignClipboard::PasteCommandMaker maker = nullptr;
  return maker;
}

}  // namespace

TklDesignClipboard::TklDesignClipboard(TklPartDesignManager& manager) : manager_(manager) {}

TklDesignClipboard::~TklDesignClipboard() = default;

TklLoadError TklDesignClipboard::NothingToCopy() { return TklLoadError::CannotWriteFile("clipboard", {}); }

TklResult<> TklDesignClipboard::CopyDesignToClipboard(TklView& view) {
  Assemblytyp* design = manager_.GetDesign();
  if (!design) return NothingToCopy();
  return design->CopyToClipboard(view);
}

TklResult<> TklDesignClipboard::WriteSelectedToClipboard(TklView& view) {
  Assemblytyp* design = manager_.GetDesign();
  if (!design) return NothingToCopy();
  // The clone keeps the selected parts with their IDs and the links among
  // them; links to the parts left out go with those parts.
  return design->CloneKeepingOnly(manager_.GetSelectedParts())->CopyToClipboard(view);
}

TklResult<> TklDesignClipboard::CopySelectedToClipboard(TklView& view) { return WriteSelectedToClipboard(view); }

TklResult<> TklDesignClipboard::CutSelectedToClipboard(TklView& view) {
  // Uses the private writer and not the virtual CopySelectedToClipboard, so a subclass that copies
  // another design there does not change what a cut writes: the parts written are the selected
  // ones that are then freed.
  TklResult<> written = WriteSelectedToClipboard(view);
  if (written) manager_.FreeSelectedParts();
  return written;
}

TklResult<> TklDesignClipboard::PasteFromClipboard(TklView& view, const Assemblytyp& designClass) {
  std::unique_ptr<Assemblytyp> incoming = designClass.CreateEmpty();
  // A clipboard that holds nothing holds no design, as an empty one does:
  // there is no damaged stream to tell of.
  const bool holdsNothing = TklMemoryClipboard::Global().Size() == 0;
  // Counting as a successful read, an empty clipboard leaves the incoming design empty and so gets
  // the plain message in PlaceIncoming, without a reason line.
  const TklResult<> pasted = holdsNothing ? TklResult<>{} : incoming->PasteFromClipboard(view);
  return PlaceIncoming(std::move(incoming), pasted, "clipboard", "CLIPBOARD_CURRENTLY_NO_DESIGN_STR");
}

TklResult<> TklDesignClipboard::InsertDesignFile(const Assemblytyp& designClass,
                                                 const std::filesystem::path& fileName) {
  std::unique_ptr<Assemblytyp> incoming = designClass.CreateEmpty();
  TklView view;
  const TklResult<> loaded = incoming->LoadFromFile(view, fileName);
  return PlaceIncoming(std::move(incoming), loaded, fileName.string(), "INVALID_OR_EMPTY_FILE_STR");
}

TklResult<> TklDesignClipboard::PlaceIncoming(std::unique_ptr<Assemblytyp> incoming, const TklResult<>& read,
                                              const std::string& source, const char* refusedKey) {
  const std::string refused = TklPartDesignManager::TextOf(refusedKey);
  // Tested before IsEmpty: a design whose read failed may be empty as well, and the reason for the
  // failure would then be lost.
  if (!read) {
    TklPartDesignManager::ShowManagerMessage(refused + "\n" + read.Reason().Text(), true);
    return read.Reason();
  }
  if (incoming->IsEmpty()) {
    // Readable but empty: the message alone, and it is the reason too.
    TklPartDesignManager::ShowManagerMessage(refused, true);
    return TklLoadError::Of(TklLoadFailure::Described, source, refused);
  }
  return StartPasteCommand(std::move(incoming));
}

void TklDesignClipboard::SetPasteCommandMaker(PasteCommandMaker maker) { RegisteredPasteMaker() = maker; }

TklDesignClipboard::PasteCommandMaker TklDesignClipboard::GetPasteCommandMaker() { return RegisteredPasteMaker(); }

TklResult<> TklDesignClipboard::StartPasteCommand(std::unique_ptr<Assemblytyp> incoming) {
  Assemblytyp* design = manager_.GetDesign();
  PasteCommandMaker maker = GetPasteCommandMaker();
  // A maker that answers null ends in the same CannotPlace as a missing design, a missing incoming
  // design or a missing maker.
  std::unique_ptr<TklCommand> paste = design && incoming && maker ? maker(std::move(incoming), design) : nullptr;
  if (!paste) return TklLoadError::Of(TklLoadFailure::CannotPlace, {});
  manager_.RunCommand(std::move(paste));
  return {};
}
