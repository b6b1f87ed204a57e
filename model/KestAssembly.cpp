#include "model/KestAssembly.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

Assemblytyp::Assemblytyp() = default;

Assemblytyp::~Assemblytyp() { Clear(); }

bool Assemblytyp::IsModified() const {
  return modified_ != 0 || std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->IsModified(); });
}

void Assemblytyp::SetModified(std::uint8_t flag) {
  modified_ = flag;
  for (auto& part : parts_) part->SetModified(flag);
}

std::unique_ptr<Assemblytyp> Assemblytyp::CreateEmpty() const { return std::make_unique<Assemblytyp>(); }

bool Assemblytyp::SameAs(const Assemblytyp& other) const {
  if (PartCount() != other.PartCount()) return false;
  for (int i = 1; i <= PartCount(); ++i) {
    if (!GetPart(i)->SameAs(*other.GetPart(i))) return false;
  }
  return true;
}

std::string Assemblytyp::GetPartName(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->GetName() : std::string();
}

bool Assemblytyp::ResolvePartRange(int selector, int& first, int& last) const {
  if (selector == 0 && !IsEmpty()) {
    first = 1;
    last = PartCount();
    return false;
  }
  if (selector != 0 && IsValidPartIndex(selector)) {
    first = last = selector;
    return false;
  }
  first = last = 0;
  return true;
}

int Assemblytyp::ShownRepresentationOfPart(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->ShownRepresentationIndex() : 0;
}

int Assemblytyp::SelectedRepresentationOfPart(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->SelectedRepresentationIndex() : 1;
}

bool Assemblytyp::SelectRepresentationOfPart(int i, int r) {
  Partyp* part = GetPart(i);
  if (!part) return true;
  part->SelectRepresentation(r);
  return false;
}

void Assemblytyp::SetColourOfPart(int i, TklColor colour) {
  if (Partyp* part = GetPart(i)) part->SetColour(colour);
}

TklColor Assemblytyp::GetColourOfPart(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->GetColour() : 0;
}

void Assemblytyp::Clear() {
  TellPartsReaders();
  UnlinkAllParts();
  DeleteAll();
}

std::unique_ptr<Partyp> Assemblytyp::AdoptCopyOf(const Partyp* part, bool withNodes) const {
  if (!part) return nullptr;
  auto copy = part->CreateGeometryCopy();
  if (!copy) return nullptr;
  copy->SetID(part->GetID());
  if (withNodes && copy->CopyNodesFrom(part)) return nullptr;
  return copy;
}

int Assemblytyp::DuplicatePart(int i) {
  auto copy = AdoptCopyOf(GetPart(i), false);
  return copy ? AddPartAndSignal(std::move(copy)) : 0;
}

int Assemblytyp::AddNewPart() {
  auto part = CreatePart();
  return part ? AddPartAndSignal(std::move(part)) : 0;
}

std::int32_t Assemblytyp::MaxPartID() const { return index_.MaxID(); }

void Assemblytyp::OffsetPartIDs(std::int32_t n) {
  // IDs pass through each other's values on the way: the index is built
  // again once, when next asked.
  if (n != 0) index_.Invalidate();
  for (auto& part : parts_) part->OffsetIDs(n);
}

void Assemblytyp::PartIDChanged(const Partyp& part, std::int32_t old) {
  if (IndexOfPart(&part) != 0) index_.IDChanged(part, old);
}

int Assemblytyp::InsertIntoList(std::unique_ptr<Partyp> part) {
  TellPartsReaders();
  part->SetOwner(this);
  part->listIndex_ = PartCount() + 1;
  parts_.push_back(std::move(part));
  index_.Appended(*parts_.back());
  return PartCount();
}

void Assemblytyp::RenumberFrom(std::size_t first) {
  for (std::size_t i = first; i < parts_.size(); ++i) parts_[i]->listIndex_ = static_cast<int>(i) + 1;
}

int Assemblytyp::AddPart(std::unique_ptr<Partyp> part) {
  // No ID is left above the largest one.
  if (!part || std::max(MaxPartID(), part->GetID()) == std::numeric_limits<std::int32_t>::max()) return 0;
  // The next ID counts the part's own, as if it were in the list already; it
  // is given before the part joins, so that the index sees one change only.
  part->SetID(std::max(MaxPartID(), part->GetID()) + 1);
  return InsertIntoList(std::move(part));
}

int Assemblytyp::AddPartAndSignal(std::unique_ptr<Partyp> part) {
  const int index = AddPart(std::move(part));
  TklEventObject::SignalChanged();
  return index;
}

int Assemblytyp::InsertPartKeepingID(std::unique_ptr<Partyp> part) {
  if (!part) return 0;
  const int index = InsertIntoList(std::move(part));
  TklEventObject::SignalChanged();
  return index;
}

int Assemblytyp::IndexOfPartID(std::int32_t id) const {
  const Partyp* part = index_.PartWithID(id);
  return part ? part->listIndex_ : 0;
}

Partyp* Assemblytyp::PartWithID(std::int32_t id) const { return index_.PartWithID(id); }

std::int32_t Assemblytyp::PartIDAt(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->GetID() : 0;
}

Partyp* Assemblytyp::GetPart(int i) const {
  return IsValidPartIndex(i) ? parts_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

bool Assemblytyp::TryGetPart(int i, Partyp*& part) const {
  part = GetPart(i);
  return part == nullptr;
}

int Assemblytyp::IndexOfPart(const Partyp* part) const {
  // A part that left the list may keep an old index: the list must agree.
  if (!part) return 0;
  const int i = part->listIndex_;
  return IsValidPartIndex(i) && parts_[static_cast<std::size_t>(i - 1)].get() == part ? i : 0;
}

void Assemblytyp::MarkPlacesOf(const TklParts& list, std::vector<bool>& places) const {
  places.assign(parts_.size() + 1, false);
  const std::vector<TklObject*>& entries = list.Items();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A list in another order than the design's reads its parts at random:
    // the line holding a part's place is asked for some entries ahead.
    if (i + 8 < entries.size() && entries[i + 8]) {
      __builtin_prefetch(&static_cast<const Partyp*>(entries[i + 8])->listIndex_);
    }
    places[static_cast<std::size_t>(IndexOfPart(static_cast<const Partyp*>(entries[i])))] = true;
  }
  places[0] = false;
}

void Assemblytyp::BuildShownRepresentationOfPart(int i) {
  if (Partyp* part = GetPart(i)) part->BuildShownRepresentation();
}

void Assemblytyp::ShowRequestedRepresentationOfPart(int i) {
  if (Partyp* part = GetPart(i)) part->ShowRequestedRepresentation();
}

void Assemblytyp::ShowSelectedRepresentationOfPart(int i) {
  if (Partyp* part = GetPart(i)) part->ShowSelectedRepresentation();
}

bool Assemblytyp::ShowRepresentationOfPart(int i, int r) {
  Partyp* part = GetPart(i);
  return !part || part->ShowRepresentation(r);
}

bool Assemblytyp::RebuildRepresentationOfPart(int i, int r) {
  Partyp* part = GetPart(i);
  return !part || part->RebuildRepresentation(r);
}

bool Assemblytyp::RebuildShownRepresentationOfKindOfPart(int i, std::uint8_t kind) {
  Partyp* part = GetPart(i);
  return !part || part->RebuildShownRepresentationOfKind(kind);
}

void Assemblytyp::BuildAllShownRepresentations() {
  for (int i = 1; i <= PartCount(); ++i) BuildShownRepresentationOfPart(i);
}

void Assemblytyp::ShowAllRequestedRepresentations() {
  for (int i = 1; i <= PartCount(); ++i) ShowRequestedRepresentationOfPart(i);
}

void Assemblytyp::ShowAllSelectedRepresentations() {
  for (int i = 1; i <= PartCount(); ++i) ShowSelectedRepresentationOfPart(i);
}

void Assemblytyp::ShowRepresentationOfAll(int r) {
  for (int i = 1; i <= PartCount(); ++i) ShowRepresentationOfPart(i, r);
}

void Assemblytyp::RebuildRepresentationOfAll(int r) {
  for (int i = 1; i <= PartCount(); ++i) RebuildRepresentationOfPart(i, r);
}

void Assemblytyp::RebuildShownRepresentationsOfKind(std::uint8_t kind) {
  for (int i = 1; i <= PartCount(); ++i) RebuildShownRepresentationOfKindOfPart(i, kind);
}

std::unique_ptr<Partyp> Assemblytyp::ExtractPart(int i) {
  if (!IsValidPartIndex(i)) return nullptr;
  const auto it = parts_.begin() + (i - 1);
  index_.Leaving(**it);
  std::unique_ptr<Partyp> part = std::move(*it);
  parts_.erase(it);
  RenumberFrom(static_cast<std::size_t>(i - 1));
  return part;
}

void Assemblytyp::RemoveAllWithoutFreeing(std::vector<std::unique_ptr<Partyp>>& removed) {
  RemoveParts(1, PartCount(), removed);
}

void Assemblytyp::DeleteParts(int a, int b) {
  if (a > b) std::swap(a, b);
  if (a < 1) return;
  std::vector<Partyp*> doomed;
  for (int i = a; i <= std::min(b, PartCount()); ++i) doomed.push_back(GetPart(i));
  DeleteEach(doomed);
}

void Assemblytyp::DeleteListedParts(const TklParts& list) {
  // Listed parts die on the way and leave the list: take them first, each
  // once, as DeletePart would find them.
  std::vector<Partyp*> doomed;
  std::vector<bool> taken(parts_.size(), false);
  for (int i = 0; i < list.Count(); ++i) {
    Partyp* part = list.GetPart(i);
    const int index = IndexOfPart(part);
    if (index == 0 || taken[static_cast<std::size_t>(index - 1)]) continue;
    taken[static_cast<std::size_t>(index - 1)] = true;
    doomed.push_back(part);
  }
  DeleteEach(doomed);
}

void Assemblytyp::DeleteEach(const std::vector<Partyp*>& doomed) {
  if (!doomed.empty()) TellPartsReaders();
  if (!DeleteInOnePass(doomed)) return;
  for (Partyp* part : doomed) DeletePart(IndexOfPart(part));
}

// DeletePart of each part in turn frees, for every other part still in the
// design, that part's first link naming the deleted one, and with it the
// deleted part's first link back; then the deleted part goes. Links are
// never added on the way, and each such first link is freed only in its own
// step, so all of them are found in one walk over the links beforehand.
bool Assemblytyp::DeleteInOnePass(const std::vector<Partyp*>& doomed) {
  if (doomed.empty()) return false;
  // A repeated ID would make a part stand for another in the lookups.
  if (index_.HasRepeatedID()) return true;
  // The turn in which each part of the list is deleted, by list position.
  const std::size_t never = doomed.size();
  std::vector<std::size_t> turnAt(parts_.size(), never);
  for (std::size_t k = 0; k < doomed.size(); ++k) {
    if (doomed[k]->GetID() == 0) return true;
    turnAt[static_cast<std::size_t>(doomed[k]->listIndex_ - 1)] = k;
  }
  const auto turnOfID = [&](std::int32_t id) {
    const Partyp* part = index_.PartWithID(id);
    return part ? turnAt[static_cast<std::size_t>(part->listIndex_ - 1)] : never;
  };

  // Every other part's first link naming a doomed part, in list order, with
  // the turn in which that other part is deleted, if any; then grouped by
  // the doomed part's turn, keeping the order.
  struct FirstLink {
    std::size_t Turn;
    std::int32_t OwnerID;
    std::size_t OwnerTurn;
    Linktyp* Link;
  };
  std::vector<FirstLink> found;
  std::vector<std::size_t> start(doomed.size() + 1, 0);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Partyp& part = *parts_[i];
    const std::size_t before = found.size();
    const LinkNodeSetyp& nodes = part.NodeSet();
    for (int n = 1; n <= nodes.NodeCount(); ++n) {
      const LinkNodetyp* node = nodes.GetNode(n);
      for (int l = 1; l <= node->LinkCount(); ++l) {
        Linktyp* link = node->GetLink(l);
        const std::size_t turn = turnOfID(link->GetPartnerID());
        if (turn == never || doomed[turn] == &part) continue;
        const auto same = [turn](const FirstLink& entry) { return entry.Turn == turn; };
        if (std::any_of(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(), same)) continue;
        found.push_back({turn, part.GetID(), turnAt[i], link});
        ++start[turn + 1];
      }
    }
  }
  for (std::size_t k = 0; k < doomed.size(); ++k) start[k + 1] += start[k];
  std::vector<FirstLink> byTurn(found.size());
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const FirstLink& entry : found) byTurn[next[entry.Turn]++] = entry;
  }

  // All leave the list together, in one pass over it.
  std::vector<std::unique_ptr<Partyp>> owned(doomed.size());
  for (Partyp* part : doomed) index_.Leaving(*part);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (turnAt[i] != never) {
      owned[turnAt[i]] = std::move(parts_[i]);
    } else {
      if (kept != i) parts_[kept] = std::move(parts_[i]);
      ++kept;
    }
  }
  parts_.resize(kept);
  RenumberFrom(0);
  for (auto& part : owned) part->SetOwner(nullptr);

  for (std::size_t k = 0; k < doomed.size(); ++k) {
    Partyp* part = doomed[k];
    for (std::size_t e = start[k]; e < start[k + 1]; ++e) {
      const FirstLink& first = byTurn[e];
      // Parts deleted in earlier turns are gone already.
      if (first.OwnerTurn < k) continue;
      // The link goes, then the deleted part's first link back, which the
      // link's destructor would have found through the design; the deleted
      // part is out of the list now, so it is found here.
      const bool looksBack = first.Link->GetPartnerID() > 0;
      first.Link->GetNode()->FreeLinkObject(first.Link);
      Linktyp* back = nullptr;
      LinkNodetyp* backNode = nullptr;
      if (looksBack && !part->FindLinkToPart(first.OwnerID, back, backNode)) {
        back->SetPartnerID(0);
        backNode->FreeLinkObject(back);
      }
    }
    owned[k].reset();
  }
  return false;
}

void Assemblytyp::DeletePart(int i) {
  if (!IsValidPartIndex(i)) return;
  TellPartsReaders();
  UnlinkPartFromAll(i);
  std::unique_ptr<Partyp> part = ExtractPart(i);
  part->SetOwner(nullptr);
  part.reset();
}

void Assemblytyp::DeleteAll() {
  // Every part goes, so none needs unlinking from the others.
  DiscardPartsAfter(0);
}

void Assemblytyp::DiscardPartsAfter(int count) {
  // The parts leave the design first, so their links find no partner to look
  // back at: whatever IDs a failed read gave them, the parts that stay keep
  // every link they had.
  const auto keep = static_cast<std::size_t>(std::clamp(count, 0, PartCount()));
  if (keep < parts_.size()) TellPartsReaders();
  if (keep == 0) {
    index_.Clear();
  } else {
    for (std::size_t i = keep; i < parts_.size(); ++i) index_.Leaving(*parts_[i]);
  }
  std::vector<std::unique_ptr<Partyp>> parts(std::make_move_iterator(parts_.begin() + keep),
                                             std::make_move_iterator(parts_.end()));
  parts_.resize(keep);
  for (auto& part : parts) part->SetOwner(nullptr);
  while (!parts.empty()) {
    std::unique_ptr<Partyp> last = std::move(parts.back());
    parts.pop_back();
    last.reset();
  }
}

void Assemblytyp::RemoveParts(int a, int b, std::vector<std::unique_ptr<Partyp>>& removed) {
  if (a > b) std::swap(a, b);
  for (int i = b; i >= std::max(a, 1); --i) {
    if (auto part = RemovePart(i)) removed.push_back(std::move(part));
  }
}

std::unique_ptr<Partyp> Assemblytyp::RemovePart(int i) {
  if (!IsValidPartIndex(i)) return nullptr;
  TellPartsReaders();
  UnlinkPartFromAll(i);
  std::unique_ptr<Partyp> part = ExtractPart(i);
  SignalPartChanged(part.get());
  return part;
}

std::unique_ptr<Partyp> Assemblytyp::RemovePartObject(Partyp* part) {
  const int index = IndexOfPart(part);
  if (index == 0) return nullptr;
  TellPartsReaders();
  return ExtractPart(index);
}

void Assemblytyp::SwapParts(int a, int b) {
  if (!IsValidPartIndex(a) || !IsValidPartIndex(b)) return;
  TellPartsReaders();
  std::swap(parts_[a - 1], parts_[b - 1]);
  std::swap(parts_[a - 1]->listIndex_, parts_[b - 1]->listIndex_);
  index_.Swapped();
}

void Assemblytyp::TranslateAll(const TqmVectorRec& v) {
  for (auto& part : parts_) part->Translate(v);
}

void Assemblytyp::MoveAllPartsFrom(Assemblytyp& other) {
  if (&other == this || other.IsEmpty()) return;
  other.TellPartsReaders();
  other.OffsetPartIDs(MaxPartID());
  std::vector<std::unique_ptr<Partyp>> moved = std::move(other.parts_);
  other.parts_.clear();
  other.index_.Clear();
  Partyp* last = moved.back().get();
  for (auto& part : moved) InsertIntoList(std::move(part));
  SignalPartChanged(last);
}

bool Assemblytyp::AppendCopiesOf(const Assemblytyp& other) {
  if (other.IsEmpty()) return false;
  const std::int32_t offset = other.MaxPartID();
  const int before = PartCount();
  const int count = other.PartCount();
  OffsetPartIDs(offset);
  for (int i = 1; i <= count; ++i) {
    auto copy = AdoptCopyOf(other.GetPart(i), true);
    if (!copy) {
      // Leave this design as it was: the copies go and its own IDs return.
      DiscardPartsAfter(before);
      OffsetPartIDs(-offset);
      return true;
    }
    InsertPartKeepingID(std::move(copy));
  }
  return false;
}

bool Assemblytyp::AssignFrom(const Assemblytyp& other) {
  Clear();
  return AppendCopiesOf(other);
}

void Assemblytyp::AddClonesOf(const Assemblytyp& other) {
  const int count = other.PartCount();
  for (int i = 1; i <= count; ++i) InsertPartKeepingID(other.GetPart(i)->Clone());
}

void Assemblytyp::AddClonesOf(const TklParts& parts) {
  for (int i = 0; i < parts.Count(); ++i) InsertPartKeepingID(parts.GetPart(i)->Clone());
}

std::unique_ptr<Assemblytyp> Assemblytyp::CreateClone() const {
  auto clone = CreateEmpty();
  clone->AddClonesOf(*this);
  return clone;
}

std::unique_ptr<Assemblytyp> Assemblytyp::CloneKeepingOnly(const TklParts& keep) const {
  auto clone = CreateClone();
  std::unordered_set<const Partyp*> kept;
  for (int i = 0; i < keep.Count(); ++i) kept.insert(keep.GetPart(i));
  if (clone->index_.HasRepeatedID()) {
    // Each ID then finds whichever copy comes first at the time.
    for (const auto& part : parts_) {
      if (!kept.count(part.get())) clone->DeletePart(clone->IndexOfPartID(part->GetID()));
    }
    return clone;
  }
  std::vector<Partyp*> doomed;
  for (const auto& part : parts_) {
    if (kept.count(part.get())) continue;
    if (Partyp* copy = clone->PartWithID(part->GetID())) doomed.push_back(copy);
  }
  clone->DeleteEach(doomed);
  return clone;
}

void Assemblytyp::AddAllPartsTo(TklParts& list) const {
  // Each part once, in one pass: the list's parts are looked up in a set.
  std::unordered_set<const TklObject*> listed;
  listed.reserve(static_cast<std::size_t>(list.Count()) + parts_.size());
  for (int i = 0; i < list.Count(); ++i) listed.insert(list.Item(i));
  for (const auto& part : parts_)
    if (listed.insert(part.get()).second) list.Add(part.get());
}

void Assemblytyp::AddAllPartsAndApply(const TklParts& other, TklParts& list) const {
  AddAllPartsTo(list);
  list.RemoveAll(other);
}

void Assemblytyp::ApplyMatrixToAll(const TqmMatrixRec& matrix) {
  for (auto& part : parts_) part->ApplyMatrix(matrix);
}

void Assemblytyp::ScaleAllAbout(const TqmPointRec& point, double factor) {
  for (auto& part : parts_) part->ScaleAbout(point, factor);
}

bool Assemblytyp::IsValid() const {
  return std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->IsValid(); });
}

void Assemblytyp::AddPatternPartsTo(Assemblytyp& design) {
  for (auto& part : parts_) part->AddPatternPartsTo(design);
}

void Assemblytyp::SignalPartChanged(Partyp* part) {
  FireTwoArgs(this, part, nullptr, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)));
}

void Assemblytyp::AddPartsReader(TklPartsReader* reader) {
  if (reader != nullptr && std::find(readers_.begin(), readers_.end(), reader) == readers_.end())
    readers_.push_back(reader);
}

void Assemblytyp::RemovePartsReader(TklPartsReader* reader) { std::erase(readers_, reader); }

void Assemblytyp::TellPartsReaders() {
  if (readers_.empty()) return;
  // A reader may unregister itself, or another, while it is told.
  const std::vector<TklPartsReader*> readers = readers_;
  for (TklPartsReader* reader : readers) {
    if (std::find(readers_.begin(), readers_.end(), reader) != readers_.end()) reader->PartsChanging(*this);
  }
}

void Assemblytyp::VisitParts(const std::function<void(int)>& visitor) const {
  for (int i = 1; i <= PartCount(); ++i) visitor(i);
}

bool Assemblytyp::CopyPartStatesFrom(const Assemblytyp& other) {
  for (int i = 1; i <= std::min(PartCount(), other.PartCount()); ++i) GetPart(i)->CopyStateFrom(*other.GetPart(i));
  return true;
}
