/*
 * Gives a duct part eight representations of one conduit and welds whole designs of such parts. A
 * design weld first lists the parts it refuses, then drops earlier results of the welded kind,
 * builds the parts in one or two passes and finally lists those left unbuilt. The passes share a
 * memo and the part bounds, so the order of these steps matters. Drawing, pattern making and the
 * welded test all read the built state of the representations, and some build them on demand.
 * Loading fills a new design from a file and may weld it straight away.
 */
#include "engine/KestDuct.h"

#include "engine/KestConstants.h"
#include "engine/KestDuctOutlines.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestJointRefusal.h"
#include "engine/KestPartBounds.h"
#include "engine/KestPattern.h"
#include "engine/KestStatus.h"
#include "engine/KestWeldMemo.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelView.h"
#include "model/KelSkewConeEntity.h"
#include "foundation/KelStream.h"
#include "model/KelClassTags.h"
#include "model/KestParts.h"
#include "model/KestVersionFile.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

DuctPartyp::DuctPartyp() { AddRepresentations(); }

void DuctPartyp::AddRepresentations() {
  auto solid = std::make_unique<IntersectSolidtyp>(this);
  auto flat = std::make_unique<IntersectFlattyp>(this);
  auto faces = std::make_unique<IntersectFacetyp>(this);
  auto netFaces = std::make_unique<IntersectFacetyp>(this);
  auto netSolid = std::make_unique<IntersectSolidtyp>(this);
  // The raw pointers are taken before the moves below hand ownership to the representation list;
  // afterwards the local unique_ptrs are empty.
  solid_ = solid.get();
  flat_ = flat.get();
  faces_ = faces.get();
  netFaces_ = netFaces.get();
  netSolid_ = netSolid.get();
  netFaces_->SetUseGlobalStep(TklSkewConeEntity::UseGlobalNetAngle());
  netSolid_->SetUseGlobalStep(TklSkewConeEntity::UseGlobalNetAngle());
  // The order of these eight calls must match the index enum: the outline is added first and is
  // kOutline (1), the solid third and is kSolid (3), the net solid last and is kNetSolid (8).
  // Inserting one in the middle would shift the later indexes.
  AddRepresentation(std::make_unique<TklDuctSectionOutline>(this, 0));
  AddRepresentation(std::make_unique<DuctCLine>(this, 0));
  AddRepresentation(std::move(solid));
  AddRepresentation(std::move(flat));
  AddRepresentation(std::move(faces));
  AddRepresentation(std::make_unique<DuctCLink>(this, 2));
  AddRepresentation(std::move(netFaces));
  AddRepresentation(std::move(netSolid));
  SetRequestedRepresentationIndex(kSolid);
}

std::unique_ptr<DuctPartyp> DuctPartyp::CreateDefault() {
  auto part = std::make_unique<DuctPartyp>();
  part->AddNode(0.0);
  part->AddNode(1.0);
  return part;
}

DuctPartyp::~DuctPartyp() { SignalDuctEnd(); }

void DuctPartyp::SignalDuctEnd() {
  if (endSignalled_) return;
  // Set before firing, so that a listener that leads back here, or the destructor running after
  // SignalDestroyed, does not fire the end signal again.
  endSignalled_ = true;
  SignalDuctChanged(0);
}

void DuctPartyp::SignalDestroyed(TklSIGArgs* callerArgs) {
  SignalDuctEnd();
  CritereonTyp::SignalDestroyed(callerArgs);
}

std::unique_ptr<DuctPartyp> DuctPartyp::CreateFromFrame(const TqmLineRec& frame, double diameter) {
  auto part = CreateDefault();
  part->SetAxisFromFrame(frame);
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  // Comes after both diameters, because the section kind is chosen by comparing them.
  part->SetRoundSection();
  return part;
}

void DuctPartyp::SetRoundSection() {
  // The comparison is exact, with no tolerance: 100 and 100 give a cylinder, 100 and 100.001 a
  // cone.
  const TklSectionKind kind = StartDiameter() == FinishDiameter() ? TklSectionKind::Cylinder : TklSectionKind::Cone;
  GetConduit().SetSectionKind(static_cast<std::uint8_t>(kind));
  Changed();
}

std::unique_ptr<Partyp> DuctPartyp::Create() const { return std::make_unique<DuctPartyp>(); }

bool DuctPartyp::SameAs(const Partyp& other) const {
  return dynamic_cast<const DuctPartyp*>(&other) != nullptr && CritereonTyp::SameAs(other);
}

void DuctPartyp::DumpToTranscript(const std::string& prefix, TklStream& stream) const {
  if (!HasSection()) return;
  CritereonTyp::DumpToTranscript(prefix, stream);
  stream.NewLine();
}

// Without nodes, as every geometry copy: a caller that copies the nodes
// appends them.
std::unique_ptr<Partyp> DuctPartyp::CreateGeometryCopy() const {
  auto copy = std::make_unique<DuctPartyp>();
  copy->GetConduit().Assign(GetConduit());
  return copy;
}

void DuctPartyp::DuctChanged(TklSIGArgs* callerArgs) { FireNoArgs(callerArgs, DuctChangedKey()); }

void DuctPartyp::SignalDuctChanged(std::int32_t argument) { FireOneArg(argument, nullptr, DuctChangedKey()); }

bool DuctPartyp::WriteToFile(VersionFiletyp& file) const {
  // A true answer means failure, so the chain stops at the first call that fails and the block end
  // is then not written. ReadFromFile takes the same fields in the same order; change both
  // together.
  return file.WriteBeginBlock(kBlockTag) || CritereonTyp::WriteToFile(file) || file.WriteInteger(kReservedTag, 0) ||
         file.WriteEndBlock(kBlockTag);
}

bool DuctPartyp::ReadFromFile(VersionFiletyp& file, Assemblytyp* design) {
  std::int32_t reserved = 0;
  return file.ReadBeginBlock(kBlockTag) || CritereonTyp::ReadFromFile(file, design) ||
         file.ReadInteger(kReservedTag, reserved, 400) || file.ReadEndBlock(kBlockTag);
}

// These kinds are not representation indexes: kind 0 is the solid at index 3, and kind 3 the net
// faces at index 7.
IntersectGeneraltyp* DuctPartyp::GetIntersection(int kind) const {
  switch (kind) {
    case 0: return solid_;
    case 1: return flat_;
    case 2: return faces_;
    case 3: return netFaces_;
    default: return nullptr;
  }
}

TklPCKPackManager* DuctPartyp::IntersectionResult(int kind) const {
  if (kind < 1 || kind > 3) return nullptr;
  // Kind 1 means the solid here but the flat pattern in GetIntersection, so it is mapped by hand;
  // kinds 2 and 3 mean the same in both.
  const IntersectGeneraltyp* represent = kind == 1 ? solid_ : GetIntersection(kind);
  return represent != nullptr ? represent->ResultPacks() : nullptr;
}

int DuctPartyp::PatternPieceCount() {
  if (!flat_->IsBuilt()) RebuildRepresentation(kFlat);
  return flat_->PieceCount();
}

bool DuctPartyp::ShowRepresentation(int i) {
  if (HasSection()) return CritereonTyp::ShowRepresentation(i);
  // Without a section the requested index is ignored. The first call switches the selection to the
  // centre line; later calls find it selected and show it. Both paths answer false.
  if (SelectedRepresentationIndex() != kCentreLine) {
    SelectRepresentation(kCentreLine);
    return false;
  }
  ShowSelectedRepresentation();
  return false;
}

void DuctPartyp::Draw(TklCADStream& stream) {
  if (!HasSection()) return;
  const int index = stream.OutputFlag() == 1 ? kNetFaces : kFaces;
  // A true answer is a failed rebuild, and then nothing is drawn.
  if (RebuildRepresentation(index)) return;
  GetRepresentation(index)->Draw(stream);
}

void DuctPartyp::DrawCentreLineAndNodes(TklCADStream& stream) {
  if (!HasSection()) return;
  if (DrawCenterLines()) GetRepresentation(kCentreLine)->Draw(stream);
  if (DrawNodes()) DrawNodeMarkers(stream);
}

void DuctPartyp::DrawRepresentation(TklCADStream& stream) {
  CritereonTyp::DrawRepresentation(stream);
  DrawCentreLineAndNodes(stream);
}

void DuctPartyp::DrawCentreLine(TklCADStream& stream) { GetRepresentation(kCentreLine)->Draw(stream); }

void DuctPartyp::DrawBase(TklCADStream& stream) { DrawCentreLine(stream); }

void DuctPartyp::DrawIntersectionResult(TklCADStream& stream, IntersectGeneraltyp* representation) {
  if (representation != nullptr) representation->Draw(stream);
  DrawCentreLineAndNodes(stream);
}

void DuctPartyp::DrawFaces(TklCADStream& stream) {
  // An unwelded part goes to the fallback without trying to build faces. A welded one builds them
  // once, and falls back as well when Build answers true, its sign of failure.
  if (!IsWelded() || (!faces_->IsBuilt() && faces_->Build())) {
    DrawRepresentation(stream);
    return;
  }
  faces_->Draw(stream);
}

bool DuctPartyp::IsValid() const {
  if (HasSection() && AxisPointsDiffer()) return true;
  // In a design with other parts even a part without a section or with coinciding axis points
  // counts as valid; a part without an owner must pass the test above.
  return GetOwner() != nullptr && GetOwner()->PartCount() > 1;
}

void DuctPartyp::AddPatternPartsTo(Assemblytyp& design) {
  if (!HasSection()) return;
  const int pieces = PatternPieceCount();
  for (int piece = 1; piece <= pieces; ++piece) design.AddPartAndSignal(PatternPartyp::CreateForPiece(this, piece));
}

bool DuctPartyp::IsWelded() const { return solid_->IsBuilt(); }

bool DuctPartyp::Weld() {
  // Shows whichever representation is requested, the solid unless it was changed since
  // construction, while the answer depends on the solid alone.
  ShowRequestedRepresentation();
  return IsWelded();
}

// ---- the design

Ductsetyp::~Ductsetyp() { TellPartsReaders(); }

std::unique_ptr<Assemblytyp> Ductsetyp::CreateEmpty() const { return std::make_unique<Ductsetyp>(); }

// Without nodes, as the file reader needs it: the record holds them.
std::unique_ptr<Partyp> Ductsetyp::CreatePart() const { return std::make_unique<DuctPartyp>(); }

void Ductsetyp::ShowRepresentationOfAll(int r) {
  const bool weld = r == DuctPartyp::kSolid || r == DuctPartyp::kFlat || r == DuctPartyp::kFaces;
  // What both passes work out alike is worked out once.
  std::optional<TklWeldMemoScope> memo;
  if (weld) memo.emplace(*this);
  if (weld) {
    // Refusals are settled before any part is built, and old results are dropped before the first
    // pass, so that no part reads a neighbour's result from an earlier weld.
    RefuseBadParts();
    ForgetWeld(r);
  }
  {
    // Both passes' books share the bounds of the parts.
    const TklWeldBoundsScope bounds(*this);
    CritereonSetTyp::ShowRepresentationOfAll(r);
    if (weld && TklDuctConstants::DuctPasses() == 2) {
      // Runs against the base pass: three parts are built 1, 2, 3 and then 3, 2, 1, so part 1 is
      // shown again after its later neighbours.
      for (int i = PartCount(); i >= 1; --i) ShowRepresentationOfPart(i, r);
    }
  }
  if (weld) RefuseUnweldedParts(r);
}

void Ductsetyp::ForgetWeld(int r) {
  for (int i = 1; i <= PartCount(); ++i) {
    DuctPartyp* part = GetDuctPart(i);
    if (part == nullptr) continue;
    if (Representyp* representation = part->GetRepresentation(r)) representation->Invalidate();
  }
}

void Ductsetyp::RefuseBadParts() {
  // The list describes one weld, so the previous weld's entries go first.
  refused_.clear();
  for (int i = 1; i <= PartCount(); ++i) {
    DuctPartyp* part = GetDuctPart(i);
    if (part == nullptr) continue;
    TklWeldRefusal refusal = WeldRefusalOf(*part);
    std::int32_t jointPartID = 0;
    // The joints are examined only when the part itself is acceptable, so a part is listed once,
    // with its own fault taking precedence. A joint part ID of 0 means no neighbour is named.
    if (refusal == TklWeldRefusal::None) {
      const TklJointRefusal joint = JointRefusalOf(*part);
      refusal = joint.Refusal;
      jointPartID = joint.Neighbour != nullptr ? joint.Neighbour->GetID() : 0;
    }
    if (refusal != TklWeldRefusal::None) AddRefused(*part, refusal, jointPartID);
  }
}

namespace {

// The one sectioned part linked to the part; nil when it has none or more.
const Partyp* OnlyNeighbour(const DuctPartyp& part) {
  TklParts linked;
  part.CollectSectionedNeighbours(linked);
  const Partyp* only = nullptr;
  for (int i = 0; i < linked.Count(); ++i) {
    const Partyp* other = linked.GetPart(i);
    // The part itself and repeats of the same neighbour do not count: links to 7 and 7 give 7,
    // links to 7 and 9 give nil.
    if (other == &part || other == only) continue;
    if (only != nullptr) return nullptr;
    only = other;
  }
  return only;
}

}  // namespace

void Ductsetyp::RefuseUnweldedParts(int r) {
  std::unordered_set<std::int32_t> listed;
  // IDs already refused before the weld are collected so that those parts keep their first reason
  // and are not reported twice.
  for (const TklRefusedPart& refused : refused_) listed.insert(refused.PartID);
  for (int i = 1; i <= PartCount(); ++i) {
    DuctPartyp* part = GetDuctPart(i);
    if (part == nullptr || !part->IsWeldable()) continue;
    const auto* representation = dynamic_cast<const IntersectGeneraltyp*>(part->GetRepresentation(r));
    if (representation == nullptr || representation->IsBuilt()) continue;
    if (listed.count(part->GetID()) != 0) continue;
    // With one linked part, the joint with that one is where it failed.
    const Partyp* only = OnlyNeighbour(*part);
    if (only != nullptr) {
      AddRefused(*part, TklWeldRefusal::NoSoundCutAtJoint, only->GetID());
    } else {
      AddRefused(*part, TklWeldRefusal::NoSoundResult, 0);
    }
  }
}

void Ductsetyp::AddRefused(const DuctPartyp& part, TklWeldRefusal refusal, std::int32_t jointPartID) {
  refused_.push_back({part.GetID(), refusal, WeldRefusalText(refusal, jointPartID), jointPartID});
  // Reports the text just stored, so the list and the report channel give the same reason.
  ReportStatus(StandardStatusMessages().Refused, part.GetID(), refused_.back().Reason);
}

TklResult<std::unique_ptr<Assemblytyp>> Ductsetyp::LoadNewFromFile(const std::filesystem::path& fileName,
                                                                    std::uint32_t flags) const {
  TklResult<std::unique_ptr<Ductsetyp>> loaded = LoadDuctDesign(fileName, flags);
  if (!loaded) return loaded.Reason();
  return std::unique_ptr<Assemblytyp>(loaded.Take());
}

TklResult<std::unique_ptr<Ductsetyp>> Ductsetyp::LoadDuctDesign(const std::filesystem::path& fileName,
                                                                std::uint32_t flags) {
  auto design = std::make_unique<Ductsetyp>();
  TklView view;
  // The read shows every part's selected representation: the outline.
  if (auto loaded = design->LoadFromFile(view, fileName); !loaded) return loaded.Reason();
  // Only bit 0 is tested, so flags 1 and 3 weld and flag 2 does not. Parts refused in the weld do
  // not fail the load; the caller finds them in RefusedParts.
  if ((flags & 1U) != 0) design->WeldAll();
  return design;
}

void Ductsetyp::Start() {
  RegisterFieldTag(DuctPartyp::kBlockTag);
  RegisterFieldTag(DuctPartyp::kReservedTag);
}

bool Ductsetyp::IsValid() const { return PartCount() > 1 || AnyAxisPointsDiffer() || CritereonSetTyp::IsValid(); }

void Ductsetyp::DumpHeader(TklStream& stream) const {
  stream.WriteLine("Design Type: " + GetDesignTypeName());
  stream.WriteLine("Elements: " + std::to_string(PartCount()));
  stream.NewLine();
}

void Ductsetyp::DumpToTranscript(const std::string& /*prefix*/, TklStream& stream) const { DumpHeader(stream); }

void Ductsetyp::CollectSectionedParts(TklParts& list) const {
  for (int i = 1; i <= PartCount(); ++i)
    if (DuctPartyp* part = GetDuctPart(i); part != nullptr && part->HasSection()) list.AddPart(part);
}

// Nil for a part of another class as well, which is why the loops in this design test the pointer
// before use.
DuctPartyp* Ductsetyp::GetDuctPart(int i) const { return dynamic_cast<DuctPartyp*>(GetPart(i)); }

int Ductsetyp::WeldablePartCount() const {
  int n = 0;
  for (int i = 1; i <= PartCount(); ++i)
    if (const DuctPartyp* part = GetDuctPart(i); part != nullptr && part->IsWeldable()) ++n;
  return n;
}

int Ductsetyp::PatternPartCount() const {
  int n = 0;
  for (int i = 1; i <= PartCount(); ++i)
    if (const DuctPartyp* part = GetDuctPart(i); part != nullptr && part->HasPattern()) ++n;
  return n;
}

DuctPartyp* Ductsetyp::PatternPart(int n) const {
  for (int i = 1; i <= PartCount(); ++i) {
    DuctPartyp* part = GetDuctPart(i);
    // The count falls only at parts with a pattern, because the decrement is evaluated last. If
    // parts 1 and 3 have patterns and part 2 has none, n = 1 passes part 1, skips part 2 and
    // returns part 3. A negative n finds nothing.
    if (part != nullptr && part->HasPattern() && n-- == 0) return part;
  }
  return nullptr;
}
