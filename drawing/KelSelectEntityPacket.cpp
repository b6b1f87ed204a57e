/*
 * Runs a pick by letting the searched entities draw into the packet's own stream, which measures
 * what they draw and offers it back as hits. Setup must come first, since it derives the sight
 * line and tolerance that the measuring relies on. Execute then goes through TestEntity to the
 * stream, whose offers reach OfferHit and, as the drawing returns outward, RecordHit. The best
 * hit, its distance and the hit list are the shared state, and HitPath turns that list around for
 * callers.
 */
#include "drawing/KelSelectEntityPacket.h"

#include "drawing/KelCADScale.h"
#include "drawing/KelEntities.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"

#include <cmath>

namespace {

TklFloatGlobalVariable*& ToleranceSetting() {
  static TklFloatGlobalVariable* setting = nullptr;
  return setting;
}

constexpr double kDefaultSelectionTolerance = 10.0;

}  // namespace

void TklSelectEntityPacket::RegisterSettings() {
  ToleranceSetting() = TklFloatGlobalVariable::Create("Selection_Tolerance", kDefaultSelectionTolerance);
}

// The settings manager frees the setting when the foundation stops.
void TklSelectEntityPacket::ForgetSettings() { ToleranceSetting() = nullptr; }

double TklSelectEntityPacket::SelectionTolerance() {
  // The fallback serves calls made before RegisterSettings or after ForgetSettings. Setup stores
  // the scaled result, so a changed setting takes effect at the next Setup.
  return ToleranceSetting() ? ToleranceSetting()->Value() : kDefaultSelectionTolerance;
}

TklSelectEntityPacket::TklSelectEntityPacket()
    : stream_(std::make_unique<TklSelectEntityPacketCADStream>(this)),
      hitList_(std::make_unique<TklEntities>()),
      hitPath_(std::make_unique<TklEntities>()) {}

std::unique_ptr<TklSelectEntityPacket> TklSelectEntityPacket::CreateFor(TklEntity* target, TklView* view,
                                                                        std::uint8_t selectFlag,
                                                                        const Tqm2DPointRec& devicePoint,
                                                                        const TqmPointRec& pickPoint) {
  auto packet = std::make_unique<TklSelectEntityPacket>();
  packet->target_ = target;
  packet->view_ = view;
  packet->selectFlag_ = selectFlag;
  packet->devicePoint_ = devicePoint;
  packet->pickPoint_ = pickPoint;
  return packet;
}

TklSelectEntityPacket::~TklSelectEntityPacket() {
  ClearHits();
  hitPath_->Clear();
}

void TklSelectEntityPacket::Setup(TklEntity* target, TklView* view, const TqmPointRec& pickPoint,
                                  const Tqm2DPointRec& devicePoint, std::uint8_t selectFlag, TklCADScale* scale) {
  target_ = target;
  scale_ = scale;
  devicePoint_ = devicePoint;
  pickPoint_ = pickPoint;
  // A reused packet must not report the hits of its previous pick.
  ClearHits();
  hitPath_->Clear();
  // Zero does not block the first hit: OfferHit compares distances only once a best hit exists.
  bestDistance_ = 0;
  secondFlag_ = 0;
  selectFlag_ = selectFlag;
  pickUnitDepth_ = 0;
  SetView(view);
  // Needs the view and pick point stored above. Likewise the tolerance needs the scale: 0.5 model
  // units per device unit and a setting of 10 give 5.
  sightLine_.Make(pickPoint_, GetViewDirection());
  tolerance_ = SizeFactor() * SelectionTolerance();
  stream_->ResetCurrentEntity();
  stream_->ClearSkippedGroups();
}

TqmPointRec TklSelectEntityPacket::GetPickPointXYZ() const {
  return TqmPointRec().Make(pickPoint_.X, pickPoint_.Y, pickPoint_.Z);
}

TklEntity* TklSelectEntityPacket::FirstSelectableHit() const {
  for (int i = 0; i < hitList_->Count(); ++i) {
    TklEntity* hit = hitList_->Items(i);
    if (hit && hit->IsSelectable()) return hit;
  }
  return nullptr;
}

double TklSelectEntityPacket::SizeFactor() const { return scale_ ? scale_->ModelUnitsPerDeviceUnit() : 1.0; }

TqmVectorRec TklSelectEntityPacket::GetViewDirection() const {
  return view_ ? view_->GetViewDirection() : TqmVectorRec().Make(1, 0, 0);
}

void TklSelectEntityPacket::GetPickRay(TqmMatrixRec& matrix) const {
  // The frame stands at the origin, not at the pick point; the view supplies only its direction.
  matrix = TqmMatrixRec().MakeFrameNormalTo(TqmPointRec().Make(0, 0, 0), GetViewDirection());
}

void TklSelectEntityPacket::ClearHits() {
  bestHit_ = nullptr;
  hitList_->Clear();
}

TklEntity* TklSelectEntityPacket::Execute() {
  if (!target_) return nullptr;
  TestEntity(target_, filter_);
  if (!bestHit_) return nullptr;
  // Kept in a local because the signal hands out the packet, and a handler may change its best
  // hit.
  TklEntity* hit = bestHit_;
  hit->SignalHit(TklSIGArgs::TakeOne(this));
  return hit;
}

bool TklSelectEntityPacket::TestEntity(TklEntity* entity, TklObjectFilter* filter) {
  if (!filter && stream_->CanPickQuickly(entity)) {
    // The cast holds because CanPickQuickly accepts only an entity whose exact type is
    // TklEntities, and refuses null.
    stream_->PickGroup(static_cast<TklEntities*>(entity));
  } else if (entity) {
    entity->DrawFiltered(*stream_, filter);
  }
  // Tells whether the packet holds a hit at all, including one left by an earlier call since the
  // last ClearHits.
  return bestHit_ != nullptr;
}

bool TklSelectEntityPacket::IsPickUnit(const TklEntity* entity) const { return entity && entity->IsSelectable(); }

bool TklSelectEntityPacket::MeasureLine(const TqmLineRec& line, double& distance, bool& beyondMiddle) const {
  TqmPointRec nearest;
  distance = sightLine_.NearestSegmentPoint(line, nearest);
  // With a length of 10, a nearest point 7 along is beyond the middle; one at exactly 5 is not.
  beyondMiddle = line.DistanceAlong(nearest) > line.Length / 2;
  return true;
}

bool TklSelectEntityPacket::MeasurePoint(const TqmPointRec& point, double& distance) const {
  TqmPointRec seen = point;
  if (view_) view_->ModelToView(point, seen);
  distance = sightLine_.DistanceTo(seen);
  return true;
}

bool TklSelectEntityPacket::OfferHit(TklEntity* entity, double distance) {
  if (std::fabs(distance) > tolerance_) return false;
  if (bestHit_ && !(distance < bestDistance_)) return false;
  // Drops the chain of groups around the former best, which would otherwise mix with the new one.
  // At tolerance 5, a hit at 3 is taken, another at 3 is refused, and one at 2 replaces it.
  ClearHits();
  RecordHit(entity);
  bestDistance_ = distance;
  return true;
}

void TklSelectEntityPacket::RecordHit(TklEntity* entity) {
  bestHit_ = entity;
  // An entity that was hit may be recorded again when its own drawing ends; the check keeps it in
  // the list once. The best distance stays that of the measured line as the best hit moves
  // outward.
  if (entity && !hitList_->Includes(entity)) hitList_->Add(entity);
}

void TklSelectEntityPacket::AddHit(TklEntity* entity) { hitList_->Add(entity); }

TklEntities& TklSelectEntityPacket::HitPath() {
  hitPath_->Clear();
  // A line in group A in group B, listed in that order with B as best hit, gives B, A, line. A
  // negative index leaves the path empty.
  for (int i = hitList_->IndexOf(bestHit_); i >= 0; --i) hitPath_->Add(hitList_->Items(i));
  return *hitPath_;
}

// Reads the path as HitPath last built it; later hits show only after another HitPath call.
int TklSelectEntityPacket::HitPathCount() const { return hitPath_->Count(); }

TklEntity* TklSelectEntityPacket::HitPathItem(int index) const { return hitPath_->Items(index); }

TklEntity* TklSelectEntityPacket::FirstHitPathItem() const { return hitPath_->First(); }

// A null answer tells the caller that its object has just been stored; otherwise the earlier owner
// stays and is returned.
TklEventObject* TklSelectEntityPacket::ClaimOwner(TklEventObject* owner) {
  TklEventObject* stored = owner_;
  if (!owner_) owner_ = owner;
  return stored;
}

void TklCADSelectOptions::SetMode(std::uint8_t value) {
  mode_ = value;
  // Fired after storing, so listeners read the new value, and also when the value is the same as
  // before.
  Changed();
}

void TklCADSelectOptions::SetSecondOption(std::uint8_t value) {
  second_ = value;
  Changed();
}

void TklCADSelectOptions::SetThirdOption(std::uint8_t value) {
  third_ = value;
  Changed();
}
