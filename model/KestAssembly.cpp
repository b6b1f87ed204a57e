#include "model/KestAssembly.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelView.h"
#include "foundation/KelOperation.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "model/KestClipboardBank.h"
#include "model/KestVersionFile.h"

#include <algorithm>
#include <unordered_map>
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

void Assemblytyp::DumpHeader(TklStream& stream) const {
  if (!GetDesignTypeName().empty()) stream.WriteLine("Design Type: " + GetDesignTypeName());
  stream.WriteLine("Elements: " + std::to_string(PartCount()));
}

void Assemblytyp::DumpToTranscript(const std::string& prefix, TklStream& stream) const {
  DumpHeader(stream);
  for (const auto& part : parts_) {
    stream.NewLine();
    part->DumpToTranscript(prefix, stream);
  }
}

void Assemblytyp::DumpPartsToTranscript(const TklParts& list, const std::string& prefix, TklStream& stream) const {
  for (int i = 0; i < list.Count(); ++i) {
    stream.NewLine();
    list.GetPart(i)->DumpToTranscript(prefix, stream);
  }
}

void Assemblytyp::DumpPartsWithIDs(TklStream& stream) const {
  stream.WriteLine(ClassName());
  stream.Indent();
  for (const auto& part : parts_) part->DumpWithID(stream);
  stream.Outdent();
}

void Assemblytyp::DumpNodeSets(TklStream& stream) const {
  TklLinkNodesSet set;
  CollectNodeSets(set);
  stream.WriteLine(ClassName() + " [Node-Sets:" + std::to_string(set.Count()) + "]");
  set.DumpNodes(stream);
}

void Assemblytyp::WriteReport(const std::string& prefix, TklStream& stream) const {
  for (const auto& part : parts_) part->WriteReport(prefix, stream);
}

void Assemblytyp::WriteReportOfParts(const TklParts& list, const std::string& prefix, TklStream& stream) const {
  for (int i = 0; i < list.Count(); ++i) list.GetPart(i)->WriteReport(prefix, stream);
}

void Assemblytyp::GetExtents(TqmExtentsBoxRec& box) const {
  TklExtentsCADStream stream;
  DrawRepresentations(stream);
  stream.MergeInto(box);
}

TqmPointRec Assemblytyp::GetCentre() const {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  GetExtents(box);
  return box.GetExtentsBoxCentre();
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
  if (!part) return 0;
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

// ---- representations ----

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

// ---- removing ----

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
  // Every part goes, so none needs unlinking from the others: they leave the
  // design first, and their links then find no partner to look back at.
  std::vector<std::unique_ptr<Partyp>> parts = std::move(parts_);
  parts_.clear();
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

// ---- combining ----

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
      DeleteParts(before + 1, PartCount());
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

LinkNodetyp* Assemblytyp::CorrespondingNodeIn(const LinkNodetyp& node, const Assemblytyp& other) const {
  const Partyp* part = PartOwningNode(&node);
  const Partyp* otherPart = part ? other.PartWithID(part->GetID()) : nullptr;
  return otherPart ? otherPart->GetNode(part->IndexOfNode(&node)) : nullptr;
}

bool Assemblytyp::AnyPartWithAtMostOneLinkedNode() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->HasAtMostOneLinkedNode(); });
}

int Assemblytyp::CountListedPartsLinked(const TklParts& list) const {
  int count = 0;
  for (int i = 0; i < list.Count(); ++i) {
    for (const auto& part : parts_) {
      if (!list.HasPart(part.get()) && list.GetPart(i)->IsLinkedTo(*part)) ++count;
    }
  }
  return count;
}

// ---- drawing ----

void Assemblytyp::DrawRepresentations(TklCADStream& stream) const {
  for (const auto& part : parts_) part->DrawRepresentation(stream);
}

void Assemblytyp::DrawAsEntityGroups(TklCADStream& stream, const TklPartDrawCallback& callback,
                                     TklEventObject* tag) const {
  for (const auto& part : parts_) part->DrawAsEntityGroup(stream, callback, tag);
}

void Assemblytyp::RecordPart(TklCADStream& stream, int i) {
  Partyp* part = GetPart(i);
  if (!part) return;
  const TklText* text = Partyp::PartText();
  stream.WriteLine((text ? text->GetText() : std::string("Part")) + ": " + part->GetCaption());
  stream.DrawOwnedGroup(nullptr, part, [part](TklCADStream& inner, TklEventObject*, TklEventObject*) {
    DrawPartCallback(inner, *part);
  });
}

void Assemblytyp::RecordAllParts(TklCADStream& stream) {
  for (int i = 1; i <= PartCount(); ++i) RecordPart(stream, i);
}

void Assemblytyp::RecordPartExtra(TklCADStream& stream, int i) {
  Partyp* part = GetPart(i);
  if (!part) return;
  stream.DrawGroup(nullptr, part, [part](TklCADStream& inner, TklEventObject*, TklEventObject*) {
    DrawPartExtraCallback(inner, *part);
  });
}

void Assemblytyp::RecordPartsExtraOfList(TklCADStream& stream, const TklParts& list) {
  for (int i = 0; i < list.Count(); ++i) RecordPartExtra(stream, IndexOfPart(list.GetPart(i)));
}

void Assemblytyp::RecordAllPartsExtra(TklCADStream& stream) {
  for (int i = 1; i <= PartCount(); ++i) RecordPartExtra(stream, i);
}

// ---- nodes ----

int Assemblytyp::NodeCountOfPart(int i) const {
  const Partyp* part = GetPart(i);
  return part ? part->NodeCount() : 0;
}

bool Assemblytyp::GetNodeLocationOfPart(int i, int k, TqmPointRec& location, int& node) const {
  const Partyp* part = GetPart(i);
  return !part || part->TryGetNodeLocation(k, location, node);
}

bool Assemblytyp::FirstNodeLocation(TqmPointRec& location, int& part, int& node) const {
  for (int i = 1; i <= PartCount(); ++i) {
    if (!GetNodeLocationOfPart(i, 1, location, node)) {
      part = i;
      return false;
    }
  }
  part = node = 0;
  return true;
}

void Assemblytyp::DrawNodeMarkers(TklCADStream& stream, int i) const {
  for (int k = 1; k <= NodeCountOfPart(i); ++k) {
    TqmPointRec location{};
    int node = 0;
    if (!GetNodeLocationOfPart(i, k, location, node)) stream.DrawMarker(location, Partyp::kNodeMarkerSize);
  }
}

void Assemblytyp::DrawAllNodeMarkers(TklCADStream& stream) const {
  for (int i = 1; i <= PartCount(); ++i) DrawNodeMarkers(stream, i);
}

// ---- linking ----

bool Assemblytyp::UnlinkPartFromAll(int i) {
  if (!IsValidPartIndex(i)) return true;
  for (int j = 1; j <= PartCount(); ++j) {
    if (j != i) UnlinkParts(j, i);
  }
  return false;
}

bool Assemblytyp::UnlinkParts(int a, int b) {
  Linktyp* linkA = nullptr;
  LinkNodetyp* nodeA = nullptr;
  if (FindLinkFromPart(a, b, linkA, nodeA)) return true;
  nodeA->FreeLinkObject(linkA);
  return false;
}

void Assemblytyp::UnlinkAllParts() {
  // The same as unlinking every ordered pair of different parts, in one pass
  // over the links: each link to another part of the design is freed with the
  // link back, both cut loose first so that neither looks the other up.
  std::unordered_map<std::int32_t, Partyp*> byID;
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) byID[(*it)->GetID()] = it->get();
  for (const auto& part : parts_) {
    LinkNodeSetyp& nodes = part->NodeSet();
    for (int n = 1; n <= nodes.NodeCount(); ++n) {
      LinkNodetyp* node = nodes.GetNode(n);
      for (int k = node->LinkCount(); k >= 1; --k) {
        Linktyp* link = node->GetLink(k);
        if (!link) continue;
        const auto found = byID.find(link->GetPartnerID());
        if (link->GetPartnerID() == 0 || found == byID.end() || found->second == part.get()) continue;
        Linktyp* back = nullptr;
        LinkNodetyp* backNode = nullptr;
        if (!found->second->FindLinkToPart(part->GetID(), back, backNode) && back != link) {
          back->SetPartnerID(0);
          backNode->FreeLinkObject(back);
        }
        link->SetPartnerID(0);
        node->FreeLinkObject(link);
        k = std::min(k, node->LinkCount() + 1);
      }
    }
  }
}

bool Assemblytyp::UnlinkNodeOfPart(int i, int nodeIndex) {
  Partyp* part = GetPart(i);
  LinkNodetyp* node = part ? part->GetNode(nodeIndex) : nullptr;
  if (!node) return true;
  // A link frees its partner link itself; one without partner goes alone.
  node->FreeAllLinks();
  return false;
}

void Assemblytyp::UnlinkListFromOthers(const TklParts& list) {
  if (IsEmpty() || list.IsEmpty()) return;
  for (int i = 0; i < list.Count(); ++i) {
    for (const auto& part : parts_) {
      if (!list.HasPart(part.get())) list.GetPart(i)->UnlinkFrom(*part);
    }
  }
}

void Assemblytyp::UnlinkListedParts(const TklParts& list) {
  for (int i = 0; i < list.Count(); ++i) {
    for (int j = 0; j < list.Count(); ++j) {
      Partyp* p = list.GetPart(i);
      Partyp* r = list.GetPart(j);
      if (p == r || !r->IsLinkedTo(*p)) continue;
      p->UnlinkFrom(*r);
      r->ShowSelectedRepresentation();
      p->ShowSelectedRepresentation();
    }
  }
}

void Assemblytyp::CreateLinkPair(const Partyp& /*a*/, int /*nodeA*/, std::unique_ptr<Linktyp>& linkA,
                                 std::unique_ptr<Linktyp>& linkB, int /*nodeB*/, const Partyp& /*b*/) const {
  linkA.reset();
  linkB.reset();
}

bool Assemblytyp::LinkNodeToPart(int a, int node, int c) {
  Partyp* part = GetPart(a);
  Partyp* partner = GetPart(c);
  if (!part || !partner || !part->GetNode(node)) return true;
  auto link = CreateLink();
  link->SetPartnerID(partner->GetID());
  return part->AddLinkToNode(node, std::move(link)) == 0;
}

bool Assemblytyp::LinkPartNodes(int a, int b, int na, int nb) {
  Partyp* partA = GetPart(a);
  Partyp* partB = GetPart(b);
  if (a == b || !partA || !partB || partA->NodeIndexLinkedTo(partB->GetID()) >= 1) return true;
  std::unique_ptr<Linktyp> linkA;
  std::unique_ptr<Linktyp> linkB;
  CreateLinkPair(*partA, na, linkA, linkB, nb, *partB);
  if (!linkA || !linkB || na < 1 || nb < 1 || na > partA->NodeCount() || nb > partB->NodeCount()) return true;
  linkA->SetPartnerID(partB->GetID());
  linkB->SetPartnerID(partA->GetID());
  Linktyp* addedA = linkA.get();
  if (partA->AddLinkToNode(na, std::move(linkA)) == 0) return true;
  if (partB->AddLinkToNode(nb, std::move(linkB)) == 0) {
    addedA->SetPartnerID(0);
    partA->GetNode(na)->FreeLinkObject(addedA);
    return true;
  }
  // Every part already meeting at either node meets the other side too. The
  // partners are taken first: the recursion adds links to these nodes.
  const auto partnersAt = [](Partyp* part, int n) {
    std::vector<std::int32_t> ids;
    const LinkNodetyp* node = part->GetNode(n);
    for (int k = 1; node && k <= node->LinkCount(); ++k) ids.push_back(node->GetLink(k)->GetPartnerID());
    return ids;
  };
  const std::int32_t idA = partA->GetID();
  const std::int32_t idB = partB->GetID();
  for (std::int32_t id : partnersAt(partB, nb)) {
    const int x = IndexOfPartID(id);
    if (Partyp* partX = GetPart(x)) LinkPartNodes(IndexOfPartID(idA), x, na, partX->NodeIndexLinkedTo(idB));
  }
  for (std::int32_t id : partnersAt(partA, na)) {
    const int y = IndexOfPartID(id);
    if (Partyp* partY = GetPart(y)) LinkPartNodes(IndexOfPartID(idB), y, nb, partY->NodeIndexLinkedTo(idA));
  }
  return false;
}

bool Assemblytyp::LinkPartsAtPositions(int a, int b, double positionA, double positionB) {
  Partyp* partA = GetPart(a);
  Partyp* partB = GetPart(b);
  int na = 0;
  int nb = 0;
  if (!partA || !partB || partA->FindOrAddNodeAt(na, positionA) || partB->FindOrAddNodeAt(nb, positionB)) {
    return true;
  }
  return LinkPartNodes(a, b, na, nb);
}

bool Assemblytyp::LinkPartObjects(Partyp* a, LinkNodetyp* nodeA, Partyp* b, LinkNodetyp* nodeB) {
  if (!a || !b) return true;
  return LinkPartNodes(IndexOfPart(a), IndexOfPart(b), a->IndexOfNode(nodeA), b->IndexOfNode(nodeB));
}

bool Assemblytyp::LinkNodeObjects(LinkNodetyp* p, LinkNodetyp* q) {
  return LinkPartObjects(PartOwningNode(p), p, PartOwningNode(q), q);
}

bool Assemblytyp::FindLinkFromPart(int a, int b, Linktyp*& link, LinkNodetyp*& node) const {
  const Partyp* partA = GetPart(a);
  const Partyp* partB = GetPart(b);
  link = nullptr;
  node = nullptr;
  return !partA || !partB || partA->FindLinkToPart(partB->GetID(), link, node);
}

bool Assemblytyp::FindLinkPair(int a, int b, Linktyp*& linkA, LinkNodetyp*& nodeA, Linktyp*& linkB,
                               LinkNodetyp*& nodeB) const {
  linkB = nullptr;
  nodeB = nullptr;
  if (FindLinkFromPart(a, b, linkA, nodeA)) return true;
  Partyp* partner = nullptr;
  linkB = GetPart(a)->FindPartnerLink(*linkA, partner, nodeB);
  return false;
}

bool Assemblytyp::ArePartsLinked(const Partyp& a, const Partyp& b) const {
  return a.NodeIndexLinkedTo(b.GetID()) >= 1;
}

double Assemblytyp::LinkNodePositionBetween(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return FindLinkFromPart(a, b, link, node) ? 0.0 : node->GetPosition();
}

std::int32_t Assemblytyp::LinkTypeBetween(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return FindLinkFromPart(a, b, link, node) ? 0 : link->GetLinkType();
}

bool Assemblytyp::ArePartIndexesLinked(int a, int b) const {
  Linktyp* link = nullptr;
  LinkNodetyp* node = nullptr;
  return !FindLinkFromPart(a, b, link, node);
}

int Assemblytyp::LinkCountOfPart(int i, int node) const {
  const Partyp* part = GetPart(i);
  return part ? part->LinkCountInNodes(node) : 0;
}

Linktyp* Assemblytyp::LinkOfPart(int i, int node, int k) const {
  const Partyp* part = GetPart(i);
  return part ? part->LinkInNodes(node, k) : nullptr;
}

std::int32_t Assemblytyp::PartnerIDOfPart(int i, int node, int k) const {
  const Partyp* part = GetPart(i);
  return part ? part->PartnerIDInNodes(node, k) : 0;
}

// ---- connection points ----

void Assemblytyp::CollectNodeSets(TklLinkNodesSet& set) const {
  for (const auto& part : parts_) {
    for (int n = 1; n <= part->NodeCount(); ++n) {
      LinkNodetyp* node = part->GetNode(n);
      if (set.ContainsNode(node)) continue;
      auto list = std::make_unique<TklLinkNodes>();
      part->CollectLinkedNodes(node, *list);
      set.Add(std::move(list));
    }
  }
}

int Assemblytyp::NodeSetCount() const {
  TklLinkNodesSet set;
  CollectNodeSets(set);
  return set.Count();
}

void Assemblytyp::CollectNodeSetsOfParts(const TklParts& list, TklLinkNodesSet& set) const {
  CollectNodeSets(set);
  for (int s = 0; s < set.Count(); ++s) {
    TklLinkNodes* nodes = set.GetNodes(s);
    for (int i = nodes->Count() - 1; i >= 0; --i) {
      if (!list.HasPart(nodes->GetNode(i)->OwnerPart())) nodes->ExtractAt(i);
    }
  }
  set.RemoveEmpty();
}

int Assemblytyp::NodeSetCountOfParts(const TklParts& list) const {
  TklLinkNodesSet set;
  CollectNodeSetsOfParts(list, set);
  return set.Count();
}

void Assemblytyp::CollectBoundaryNodeSets(const TklParts& list, TklLinkNodesSet& set) const {
  CollectNodeSets(set);
  set.KeepIf([&list](const TklLinkNodes& nodes) {
    bool inside = false;
    bool outside = false;
    for (int i = 0; i < nodes.Count(); ++i) {
      (list.HasPart(nodes.GetNode(i)->OwnerPart()) ? inside : outside) = true;
    }
    return inside && outside;
  });
}

int Assemblytyp::BoundaryNodeSetCount(const TklParts& list) const {
  TklLinkNodesSet set;
  CollectBoundaryNodeSets(list, set);
  return set.Count();
}

bool Assemblytyp::IsNodeSetAtOnePoint(const TklLinkNodes& list) const {
  if (list.IsEmpty()) return false;
  TqmPointRec first{};
  const LinkNodetyp* firstNode = list.GetNode(0);
  if (!firstNode->OwnerPart() || !firstNode->OwnerPart()->GetNodePoint(*firstNode, first)) return false;
  for (int i = 1; i < list.Count(); ++i) {
    const LinkNodetyp* node = list.GetNode(i);
    TqmPointRec point{};
    if (!node->OwnerPart() || !node->OwnerPart()->GetNodePoint(*node, point) || !point.SameAs(first)) return false;
  }
  return true;
}

void Assemblytyp::DrawNodeSets(TklCADStream& stream) const {
  TklLinkNodesSet set;
  CollectNodeSets(set);
  DrawNodeSetList(stream, set);
}

void Assemblytyp::DrawNodeSetsOfParts(const TklParts& list, TklCADStream& stream) const {
  TklLinkNodesSet set;
  CollectNodeSetsOfParts(list, set);
  DrawNodeSetList(stream, set);
}

void Assemblytyp::DrawNodeSetList(TklCADStream& stream, const TklLinkNodesSet& set) const {
  for (int s = 0; s < set.Count(); ++s) DrawNodeSet(stream, *set.GetNodes(s));
}

void Assemblytyp::DrawNodeSet(TklCADStream& stream, const TklLinkNodes& list) const {
  if (list.IsEmpty()) return;
  TklOwnedEntity<TklMultiNodeEntity> group(new TklMultiNodeEntity);
  for (int i = 0; i < list.Count(); ++i) {
    LinkNodetyp* node = list.GetNode(i);
    const Partyp* part = node->OwnerPart();
    TqmPointRec point{};
    if (part && part->GetNodePoint(*node, point)) group->AddNode(point)->SetOwner(node);
  }
  stream.AddEntity(group.release(), false);
}

bool Assemblytyp::GetNodeSetPoint(const TklLinkNodes& list, TqmPointRec& point) const {
  if (!IsNodeSetAtOnePoint(list)) return false;
  const LinkNodetyp* node = list.GetNode(0);
  return node->OwnerPart()->GetNodePoint(*node, point);
}

Partyp* Assemblytyp::PartOwningNode(const LinkNodetyp* node) const {
  for (const auto& part : parts_) {
    if (part->OwnsNode(node)) return part.get();
  }
  return nullptr;
}

// ---- part lists ----

void Assemblytyp::AddAllPartsTo(TklParts& list) const {
  for (const auto& part : parts_) list.AddUnique(part.get());
}

void Assemblytyp::AddLinkClosuresOfList(TklParts& list) const {
  const auto start = list.CloneList();
  for (int i = 0; i < start->Count(); ++i) {
    TklParts closure;
    start->GetPart(i)->CollectAllLinkedParts(closure);
    list.AddAllMissing(closure);
  }
}

void Assemblytyp::AddDirectLinksOfList(TklParts& list) const {
  const auto start = list.CloneList();
  for (int i = 0; i < start->Count(); ++i) {
    TklParts linked;
    start->GetPart(i)->CollectDirectlyLinkedParts(linked);
    list.AddAllMissing(linked);
  }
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

// ---- storage ----

bool Assemblytyp::WriteParts(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(300) || file.WriteInteger(301, PartCount())) return true;
  for (const auto& part : parts_) {
    if (part->WriteToFile(file)) return true;
  }
  return file.WriteEndBlock(300);
}

bool Assemblytyp::ReadParts(VersionFiletyp& file) {
  std::int32_t count = 0;
  if (file.ReadBeginBlock(300) || file.ReadInteger(301, count, 0)) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    const int index = AddNewPart();
    if (index == 0 || GetPart(index)->ReadFromFile(file, this)) return true;
  }
  return file.ReadEndBlock(300);
}

bool Assemblytyp::ReadPartsAppending(VersionFiletyp& file) {
  const int before = PartCount();
  if (!ReadParts(file)) return false;
  DeleteParts(before + 1, PartCount());
  return true;
}

bool Assemblytyp::WriteDesignAndView(VersionFiletyp& file, TklView& view) const {
  return WriteParts(file) || view.WriteExtraRecords(file);
}

bool Assemblytyp::ReadDesignAndView(VersionFiletyp& file, TklView& view) {
  return ReadPartsAppending(file) || view.ReadExtraRecords(file);
}

bool Assemblytyp::ReadThrough(std::unique_ptr<VersionFiletyp> file, TklView& view) {
  if (!file || ReadFromFile(*file, view)) {
    Clear();
    return true;
  }
  file.reset();
  ShowAllSelectedRepresentations();
  return false;
}

bool Assemblytyp::LoadFromFile(TklView& view, const std::filesystem::path& fileName) {
  Clear();
  return ReadThrough(VersionFiletyp::CreateReader(fileName, MaxPartID(), GetFileTypeName()), view);
}

bool Assemblytyp::InsertFromFile(const std::filesystem::path& fileName) {
  const int before = PartCount();
  auto file = VersionFiletyp::CreateReader(fileName, MaxPartID(), GetFileTypeName());
  TklView view;
  if (!file || ReadFromFile(*file, view)) return true;
  for (int i = before + 1; i <= PartCount(); ++i) ShowSelectedRepresentationOfPart(i);
  return false;
}

bool Assemblytyp::SaveToFile(TklView& view, const std::filesystem::path& fileName) const {
  // The writer writes beside the target; only Commit puts the new file in
  // its place, so a failed save leaves the old file as it was.
  auto file = VersionFiletyp::CreateWriter(fileName, kHeaderValue, GetFileTypeName());
  return !file || WriteToFile(*file, view) || file->Commit();
}

bool Assemblytyp::SaveToFileWithDefaultView(const std::filesystem::path& fileName) const {
  TklView view;
  return SaveToFile(view, fileName);
}

bool Assemblytyp::CopyToClipboard(TklView& view) const {
  auto file = ClipboardVersionFiletyp::CreateWriter(GetFileTypeName(), kHeaderValue);
  return !file || WriteToFile(*file, view);
}

bool Assemblytyp::PasteFromClipboard(TklView& view) {
  Clear();
  return ReadThrough(ClipboardVersionFiletyp::CreateReader(GetFileTypeName(), MaxPartID()), view);
}

bool Assemblytyp::WriteSnapshot(TklMemoryClipboard& clipboard, TklView& view) const {
  auto file = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard),
                                                      kHeaderValue, GetFileTypeName());
  return !file || WriteToFile(*file, view);
}

bool Assemblytyp::RestoreSnapshot(TklMemoryClipboard& clipboard, TklView& view) {
  Clear();
  return ReadThrough(
      ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 0, GetFileTypeName()),
      view);
}

void Assemblytyp::SignalPartChanged(Partyp* part) {
  FireTwoArgs(this, part, nullptr, TklSignalKey(this, &TklEventObject::SignalChanged));
}

void Assemblytyp::VisitParts(const std::function<void(int)>& visitor) const {
  for (int i = 1; i <= PartCount(); ++i) visitor(i);
}

bool Assemblytyp::WalkPartsNodesAndLinks() {
  for (const auto& part : parts_) {
    VisitPart(*part);
    for (int n = 1; n <= part->NodeCount(); ++n) {
      LinkNodetyp* node = part->GetNode(n);
      VisitNode(*node);
      for (int k = 1; k <= node->LinkCount(); ++k) {
        VisitLink(*node->GetLink(k));
        Partyp* partner = nullptr;
        LinkNodetyp* partnerNode = nullptr;
        part->FindPartnerLink(*node->GetLink(k), partner, partnerNode);
      }
    }
  }
  for (int a = 1; a <= PartCount(); ++a) {
    for (int b = 1; b <= PartCount(); ++b) {
      Linktyp* linkA = nullptr;
      Linktyp* linkB = nullptr;
      LinkNodetyp* nodeA = nullptr;
      LinkNodetyp* nodeB = nullptr;
      if (a != b) FindLinkPair(a, b, linkA, nodeA, linkB, nodeB);
    }
  }
  return true;
}

bool Assemblytyp::CopyPartStatesFrom(const Assemblytyp& other) {
  for (int i = 1; i <= std::min(PartCount(), other.PartCount()); ++i) GetPart(i)->CopyStateFrom(*other.GetPart(i));
  return true;
}

bool Assemblytyp::ConvertFolder(const Assemblytyp& prototype, const std::filesystem::path& source,
                                const std::string& mask, const std::filesystem::path& target, double factor,
                                std::vector<std::string>& failed) {
  auto design = prototype.CreateEmpty();
  TklView view;
  std::vector<std::string> names;
  GetCurrentOperationtyp().ListFilesByMask(source.string(), mask, names);
  const std::size_t before = failed.size();
  for (const std::string& name : names) {
    design->DeleteAll();
    const std::filesystem::path from = source / name;
    const std::filesystem::path to = target / from.filename();
    if (TqnTranscript* transcript = DebugTranscript()) transcript->WriteLine(from.string());
    // A file that did not load is not written over with an empty design.
    if (design->LoadFromFile(view, from)) {
      failed.push_back(name);
      continue;
    }
    design->ScaleAllAbout(TqmPointRec{0, 0, 0, 1}, factor);
    if (design->SaveToFile(view, to)) failed.push_back(name);
  }
  return failed.size() > before;
}
