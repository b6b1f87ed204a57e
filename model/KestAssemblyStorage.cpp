// Storing a design: its record block, files, the clipboard, undo snapshots
// and converting a folder of files.

#include "model/KestAssembly.h"

#include "drawing/KelView.h"
#include "foundation/KelObjectArena.h"
#include "foundation/KelOperation.h"
#include "foundation/KelTranscript.h"
#include "model/KestClipboardBank.h"
#include "model/KestVersionFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

bool Assemblytyp::WriteParts(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(kPartsBlockTag) || file.WriteInteger(kPartCountTag, PartCount())) return true;
  for (const auto& part : parts_) {
    if (part->WriteToFile(file)) return true;
  }
  return file.WriteEndBlock(kPartsBlockTag);
}

bool Assemblytyp::ReadParts(VersionFiletyp& file) {
  std::int32_t count = 0;
  if (file.ReadBeginBlock(kPartsBlockTag) || file.ReadInteger(kPartCountTag, count, 0)) return true;
  const int before = PartCount();
  // Room for the parts at once, as many as the rest of the stream can hold
  // (two block records each at least), so that a damaged count claims no
  // more memory than the file could fill.
  const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(std::max(count, 0)), file.BytesLeftHint() / (2 * KestRecord::kHeadSize)));
  ReserveParts(parts_.size() + room);
  // The parts read, their nodes, links and representations lie together in
  // large chunks rather than in a heap block each, when the stream holds
  // enough of them to fill one: a large design's load would otherwise be
  // paid mostly in the allocator and in page faults.
  const TklObjectArena::Scope arena(static_cast<std::size_t>(std::min<std::uint64_t>(
      file.BytesLeftHint(), std::numeric_limits<std::size_t>::max())));
  // Every link must name one of the parts read: any other partner is a part
  // that was here before, or none. A link whose partner is already here is
  // judged at once; one whose partner is not (yet) waits in awaited with its
  // part's start, and leaves it as soon as a part read takes that ID. Links
  // mostly join neighbours, so few wait at any time, where a list of every
  // link until the end grew with the design. A refused link does not stop
  // the read: a read failure of a later record comes first, as it would
  // when every link was judged at the end; of the refused links the one of
  // the earliest part is named.
  struct AwaitedPartner {
    std::int32_t ID;
    std::uint64_t Start;
  };
  std::vector<AwaitedPartner> awaited;
  constexpr std::uint64_t kNoneRefused = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t refused = kNoneRefused;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint64_t start = file.ReadOffset();
    const int index = AddNewPart();
    if (index == 0 || GetPart(index)->ReadFromFile(file, this)) return true;
    // An ID below 1, or one that another part holds, would let links of the
    // parts read name parts that were here before.
    Partyp& part = *GetPart(index);
    const std::int32_t id = part.GetID();
    if (!file.IsValidReadID(id) || PartWithID(id) != &part) return file.RefuseRecordAt(start);
    // A partner that was not here before a part with its ID was read is one
    // of the parts read.
    while (!awaited.empty() && PartWithID(awaited.back().ID)) awaited.pop_back();
    const LinkNodeSetyp& nodes = part.NodeSet();
    for (int n = 1; n <= nodes.NodeCount(); ++n) {
      const LinkNodetyp* node = nodes.GetNode(n);
      for (int l = 1; l <= node->LinkCount(); ++l) {
        const std::int32_t partner = node->GetLink(l)->GetPartnerID();
        if (!PartWithID(partner)) {
          awaited.push_back({partner, start});
        } else if (!IsPartReadAfter(partner, before) && refused == kNoneRefused) {
          refused = start;
        }
      }
    }
  }
  for (const AwaitedPartner& link : awaited) {
    if (!IsPartReadAfter(link.ID, before)) refused = std::min(refused, link.Start);
  }
  if (refused != kNoneRefused) return file.RefuseRecordAt(refused);
  return file.ReadEndBlock(kPartsBlockTag);
}

bool Assemblytyp::IsPartReadAfter(std::int32_t id, int before) const {
  const Partyp* partner = PartWithID(id);
  // Into an empty design every part is one read.
  return partner && (before == 0 || partner->listIndex_ > before);
}

bool Assemblytyp::ReadPartsAppending(VersionFiletyp& file) {
  const int before = PartCount();
  if (!ReadParts(file)) return false;
  DiscardPartsAfter(before);
  return true;
}

bool Assemblytyp::WriteDesignAndView(VersionFiletyp& file, TklView& view) const {
  return WriteParts(file) || view.WriteExtraRecords(file);
}

bool Assemblytyp::ReadDesignAndView(VersionFiletyp& file, TklView& view) {
  return ReadPartsAppending(file) || view.ReadExtraRecords(file);
}

TklResult<std::unique_ptr<Assemblytyp>> Assemblytyp::ReadWhole(VersionFiletyp& file, TklView& view) const {
  std::unique_ptr<Assemblytyp> read = CreateEmpty();
  if (read->ReadFromFile(file, view)) return file.ReadFailure();
  return read;
}

void Assemblytyp::AppendPartsOf(Assemblytyp& read) {
  const std::size_t count = read.parts_.size();
  TellPartsReaders();
  if (IsEmpty()) {
    // The list and its index change hands whole, in list order from 1 as
    // they are; the parts only learn their new owner.
    parts_ = std::move(read.parts_);
    index_.TakeOver(read.index_);
    for (auto& part : parts_) part->SetOwner(this);
  } else {
    for (auto& part : read.parts_) InsertIntoList(std::move(part));
    read.index_.Clear();
  }
  read.parts_.clear();
  // One changed signal per part, as reading each part into this design gave.
  for (std::size_t i = 0; i < count; ++i) TklEventObject::SignalChanged();
}

TklResult<> Assemblytyp::ReadThrough(VersionFiletyp& file, TklView& view) {
  auto read = ReadWhole(file, view);
  if (!read) return read.Reason();
  Clear();
  AppendPartsOf(*read.Value());
  ShowAllSelectedRepresentations();
  return {};
}

TklResult<> Assemblytyp::LoadFromFile(TklView& view, const std::filesystem::path& fileName) {
  auto file = VersionFiletyp::CreateReader(fileName, 0, GetFileTypeName());
  if (!file) return file.Reason();
  return ReadThrough(*file.Value(), view);
}

TklResult<std::unique_ptr<Assemblytyp>> Assemblytyp::LoadNewFromFile(const std::filesystem::path& fileName,
                                                                     std::uint32_t /*flags*/) const {
  // Only designs that know how to start from a file alone make one.
  return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName.string(), GetFileTypeName());
}

TklResult<> Assemblytyp::InsertFromFile(const std::filesystem::path& fileName) {
  auto file = VersionFiletyp::CreateReader(fileName, MaxPartID(), GetFileTypeName());
  if (!file) return file.Reason();
  TklView view;
  auto read = ReadWhole(*file.Value(), view);
  if (!read) return read.Reason();
  const int before = PartCount();
  AppendPartsOf(*read.Value());
  for (int i = before + 1; i <= PartCount(); ++i) ShowSelectedRepresentationOfPart(i);
  return {};
}

TklResult<> Assemblytyp::WriteThrough(VersionFiletyp& file, TklView& view) const {
  if (WriteToFile(file, view) || file.Commit()) return file.WriteFailure();
  return {};
}

TklResult<> Assemblytyp::SaveToFile(TklView& view, const std::filesystem::path& fileName) const {
  // The writer writes beside the target; only Commit puts the new file in
  // its place, so a failed save leaves the old file as it was.
  auto file = VersionFiletyp::CreateWriter(fileName, kHeaderValue, GetFileTypeName());
  if (!file) return file.Reason();
  return WriteThrough(*file.Value(), view);
}

TklResult<> Assemblytyp::SaveToFileWithDefaultView(const std::filesystem::path& fileName) const {
  TklView view;
  return SaveToFile(view, fileName);
}

TklResult<> Assemblytyp::CopyToClipboard(TklView& view) const {
  // The clipboard takes the stream only once all of it is written.
  auto file = ClipboardVersionFiletyp::CreateWriter(GetFileTypeName(), kHeaderValue);
  if (!file) return file.Reason();
  return WriteThrough(*file.Value(), view);
}

TklResult<> Assemblytyp::PasteFromClipboard(TklView& view) {
  auto file = ClipboardVersionFiletyp::CreateReader(GetFileTypeName(), 0);
  if (!file) return file.Reason();
  return ReadThrough(*file.Value(), view);
}

TklResult<> Assemblytyp::WriteSnapshot(TklMemoryClipboard& clipboard, TklView& view) const {
  auto file = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard),
                                                      kHeaderValue, GetFileTypeName());
  if (!file) return file.Reason();
  return WriteThrough(*file.Value(), view);
}

TklResult<> Assemblytyp::RestoreSnapshot(TklMemoryClipboard& clipboard, TklView& view) {
  auto file = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 0,
                                                      GetFileTypeName());
  if (!file) return file.Reason();
  return ReadThrough(*file.Value(), view);
}

std::vector<TklLoadError> Assemblytyp::ConvertFolder(const Assemblytyp& prototype,
                                                     const std::filesystem::path& source, const std::string& mask,
                                                     const std::filesystem::path& target, double factor) {
  auto design = prototype.CreateEmpty();
  TklView view;
  std::vector<std::string> names;
  GetCurrentOperationtyp().ListFilesByMask(source.string(), mask, names);
  std::vector<TklLoadError> failed;
  for (const std::string& name : names) {
    design->DeleteAll();
    const std::filesystem::path from = source / name;
    const std::filesystem::path to = target / from.filename();
    if (TqnTranscript* transcript = DebugTranscript()) transcript->WriteLine(from.string());
    // A file that did not load is not written over with an empty design.
    if (TklResult<> loaded = design->LoadFromFile(view, from); !loaded) {
      failed.push_back(loaded.Reason());
      continue;
    }
    design->ScaleAllAbout(TqmPointRec{0, 0, 0, 1}, factor);
    if (TklResult<> saved = design->SaveToFile(view, to); !saved) failed.push_back(saved.Reason());
  }
  return failed;
}
