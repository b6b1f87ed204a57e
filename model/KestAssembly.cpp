#include "model/KestAssembly.h"

#include <algorithm>
#include <iterator>
#include <limits>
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

std::int32_t Assemblytyp::MaxPartID() const {
  std::int32_t highest = 0;
  for (const auto& part : parts_) highest = std::max(highest, part->GetID());
  return highest;
}

void Assemblytyp::OffsetPartIDs(std::int32_t n) {
  for (auto& part : parts_) part->OffsetIDs(n);
}

int Assemblytyp::InsertIntoList(std::unique_ptr<Partyp> part) {
  part->SetOwner(this);
  parts_.push_back(std::move(part));
  return PartCount();
}

int Assemblytyp::AddPart(std::unique_ptr<Partyp> part) {
  // No ID is left above the largest one.
  if (!part || std::max(MaxPartID(), part->GetID()) == std::numeric_limits<std::int32_t>::max()) return 0;
  Partyp* added = part.get();
  const int index = InsertIntoList(std::move(part));
  added->TakeNextID(this);
  return index;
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
  if (id == 0) return 0;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i]->GetID() == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

Partyp* Assemblytyp::PartWithID(std::int32_t id) const { return GetPart(IndexOfPartID(id)); }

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
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].get() == part) return static_cast<int>(i) + 1;
  }
  return 0;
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
  std::unique_ptr<Partyp> part = std::move(*it);
  parts_.erase(it);
  return part;
}

void Assemblytyp::RemoveAllWithoutFreeing(std::vector<std::unique_ptr<Partyp>>& removed) {
  RemoveParts(1, PartCount(), removed);
}

void Assemblytyp::DeleteParts(int a, int b) {
  if (a > b) std::swap(a, b);
  if (a < 1) return;
  for (int n = b - a + 1; n > 0; --n) DeletePart(a);
}

void Assemblytyp::DeletePart(int i) {
  if (!IsValidPartIndex(i)) return;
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
  UnlinkPartFromAll(i);
  std::unique_ptr<Partyp> part = ExtractPart(i);
  SignalPartChanged(part.get());
  return part;
}

std::unique_ptr<Partyp> Assemblytyp::RemovePartObject(Partyp* part) {
  const int index = IndexOfPart(part);
  return index == 0 ? nullptr : ExtractPart(index);
}

void Assemblytyp::SwapParts(int a, int b) {
  if (IsValidPartIndex(a) && IsValidPartIndex(b)) std::swap(parts_[a - 1], parts_[b - 1]);
}

void Assemblytyp::TranslateAll(const TqmVectorRec& v) {
  for (auto& part : parts_) part->Translate(v);
}

void Assemblytyp::MoveAllPartsFrom(Assemblytyp& other) {
  if (&other == this || other.IsEmpty()) return;
  other.OffsetPartIDs(MaxPartID());
  Partyp* last = nullptr;
  while (!other.IsEmpty()) {
    auto part = other.ExtractPart(1);
    last = part.get();
    InsertIntoList(std::move(part));
  }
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
  for (const auto& part : parts_) {
    if (!keep.HasPart(part.get())) clone->DeletePart(clone->IndexOfPartID(part->GetID()));
  }
  return clone;
}

void Assemblytyp::AddAllPartsTo(TklParts& list) const {
  for (const auto& part : parts_) list.AddUnique(part.get());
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
  FireTwoArgs(this, part, nullptr, TklSignalKey(this, &TklEventObject::SignalChanged));
}

void Assemblytyp::VisitParts(const std::function<void(int)>& visitor) const {
  for (int i = 1; i <= PartCount(); ++i) visitor(i);
}

bool Assemblytyp::CopyPartStatesFrom(const Assemblytyp& other) {
  for (int i = 1; i <= std::min(PartCount(), other.PartCount()); ++i) GetPart(i)->CopyStateFrom(*other.GetPart(i));
  return true;
}
