/*
 * Finds the stretches of an infinite line that lie inside a closed surface model. Compute makes
 * two passes over the faces, first for those whose plane holds the line, then for those it
 * crosses, and both passes put what they find into one owned list of points. EffectivePoints
 * reduces that list to the points that bound an interval, and MakePairs joins those two by two,
 * giving each end its role. IsInside works from the pairs, so Compute has to come first.
 */
#include "drawing/KelSMCrossings.h"

#include "drawing/KelCrossingPairs.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"

#include <algorithm>

// ---- TklSMCrossingObject

std::string TklSMCrossingObject::ReportText() const {
  return TklVertexPolygon::CaptureText([this](TklStream& stream) { WriteReport(stream); });
}

// ---- TklSMCrossingPoint

TklSMCrossingPoint::TklSMCrossingPoint(TklSMCrossings* crossings)
    : crossings_(crossings), faces_(std::make_unique<TklFaces>()) {}

const TklFaces& TklSMCrossingPoint::AdjacentFaces() {
  faces_->Clear();
  return *faces_;
}

bool TklSMCrossingPoint::SamePlaceAs(TklSMCrossingPoint& other) {
  if (!Position().SameAs(other.Position())) return false;
  const TklFaces& faces = AdjacentFaces();
  return faces.Contains(other.Face());
}

// ---- TklSMCrossingSinglePoint

TklSMCrossingSinglePoint::TklSMCrossingSinglePoint(TklSMCrossings* crossings, std::uint8_t pointClass,
                                                   const TklFacePolygon* face, const TqmPointRec& position)
    : TklSMCrossingPoint(crossings), position_(position), face_(face), class_(pointClass) {}

void TklSMCrossingSinglePoint::WriteReport(TklStream& stream) const {
  stream.Write("FACE:" + (face_ ? face_->Name() : std::string()));
  stream.NewLine();
  stream.WriteLabelledPoint(TklPolygonVertex::PointText() + ":", position_, true);
  stream.WriteLabelledFloat("Distance:", false, Distance());
}

double TklSMCrossingSinglePoint::DistanceFor(std::uint8_t) const {
  return Crossings()->Line().DistanceAlong(position_);
}

void TklSMCrossingSinglePoint::AddEffectiveTo(TklSMCrossingPoints& list) {
  if (CountsFlag()) list.AddPoint(this);
}

// ---- TklSMPolygonCrossingPoint

TklSMPolygonCrossingPoint::TklSMPolygonCrossingPoint(TklSMCrossings* crossings, TklPLCrossingPoint* plPoint,
                                                     TklPLCrossingPair* plPair)
    : TklSMCrossingPoint(crossings), plPoint_(plPoint), plPair_(plPair) {}

// The counts flag is not tested here; the line point that holds this end asks Counts first.
void TklSMPolygonCrossingPoint::AddEffectiveTo(TklSMCrossingPoints& list) {
  if (plPoint_ == plPair_->Start() && plPoint_->LeadsOutside(kBackward)) list.AddPoint(this);
  else if (plPoint_ == plPair_->End() && plPoint_->LeadsOutside(kForward)) list.AddPoint(this);
}

// ---- TklSMCrossingLinePoint

TklSMCrossingLinePoint::TklSMCrossingLinePoint(TklSMCrossings* crossings, std::unique_ptr<TklSMCrossingPoint> first,
                                               std::unique_ptr<TklSMCrossingPoint> second)
    : TklSMCrossingPoint(crossings), first_(std::move(first)), second_(std::move(second)) {}

void TklSMCrossingLinePoint::WriteReport(TklStream& stream) const {
  stream.Write("Line");
  stream.NewLine();
  Of(Role()).WriteReport(stream);
}

// Hands on its two ends and not itself, so the pairs set their roles on the ends. Each end is
// asked only about the side that faces away from the stretch.
void TklSMCrossingLinePoint::AddEffectiveTo(TklSMCrossingPoints& list) {
  if (first_->Counts(kBackward)) first_->AddEffectiveTo(list);
  if (second_->Counts(kForward)) second_->AddEffectiveTo(list);
}

// ---- TklSMCrossingPair

TklSMCrossingPair::TklSMCrossingPair(TklSMCrossings* crossings, TklSMCrossingPoint* start, TklSMCrossingPoint* end)
    : crossings_(crossings), start_(start), end_(end) {
  // Neither end may be null; MakePairs returns before it would pass one. Position and Distance
  // depend on the role, so it is set before the pair's distances are read.
  start_->SetRole(kPairStart);
  end_->SetRole(kPairEnd);
}

void TklSMCrossingPair::WriteReport(TklStream& stream) const {
  stream.Write("Pair");
  stream.NewLine();
  start_->WriteReport(stream);
  stream.NewLine();
  end_->WriteReport(stream);
}

const TqmLineRec& TklSMCrossingPair::Line() const { return crossings_->Line(); }

TqmVectorRec TklSMCrossingPair::LineDirection() const { return crossings_->LineDirection(); }

// ---- TklSMCrossingPoints

bool TklSMCrossingPoints::AllAtOnePlace() const {
  for (int i = 1; i < Count(); ++i) {
    if (!Point(i)->Position().SameAs(Point(i - 1)->Position())) return false;
  }
  return true;
}

// ---- TklSMCrossings

TklSMCrossings::TklSMCrossings(const TklSurfaceModel* model, const TqmLineRec& line)
    : model_(model), line_(line), effective_(std::make_unique<TklSMCrossingPoints>()) {}

TklSMCrossings::~TklSMCrossings() {
  // The effective list and the pairs refer to points; they go first.
  effective_->Clear();
  pairs_.clear();
  // Cleared while keptPL_ still exists: the points refer to its crossings, and keptPL_, declared
  // last, is the first member destroyed after this body.
  points_.clear();
}

void TklSMCrossings::WriteReport(TklStream& stream) const {
  stream.WriteLine("Crossing");
  WritePoints(stream);
  stream.NewLine();
  WritePairs(stream);
}

// Nothing is cleared beforehand, so a second run would add the in-plane stretches to the points
// again.
void TklSMCrossings::Compute() {
  if (FindCrossings()) MakePairs();
}

bool TklSMCrossings::FindCrossings() {
  // The stretches go in first because AddPlaneHits skips places already taken. In the other order
  // a neighbouring face's hit could take the place of a stretch's end, which would then not count.
  AddInPlaneCrossings();
  AddPlaneHits();
  return true;
}

namespace {

// Where the line meets the face's plane and how that place lies to the
// face; false when the line runs parallel to the plane.
bool SolidLineHit(const TklFacePolygon* face, const TqmLineRec& line, TqmPointRec& hit, TklPointClass& pointClass) {
  int index = -1;
  pointClass = kPointOutside;
  return face->ClassifyLineHit(line, hit, index, pointClass);
}

}  // namespace

void TklSMCrossings::AddInPlaneCrossings() {
  if (!model_) return;
  for (int f = 0; f < model_->FaceCount(); ++f) {
    const TklFacePolygon* face = model_->Face(f);
    TqmPointRec hit;
    TklPointClass pointClass;
    if (SolidLineHit(face, line_, hit, pointClass)) continue;
    const TqmPointRec localStart = line_.Point.Transformed(face->PlaneFrame().Inverse());
    // A parallel line keeps its height over the plane, so its start point decides for all of it: a
    // local Z of 3 means it passes 3 away from the face.
    if (!SameFloat(localStart.Z, 0)) continue;
    auto owned = std::make_unique<TklPLCrossings>(face, line_);
    owned->Compute();
    TklPLCrossings* kept = KeepPLCrossings(std::move(owned));
    for (int p = 0; p < kept->PairCount(); ++p) {
      TklPLCrossingPair* pair = kept->Pair(p);
      auto a = std::make_unique<TklSMPolygonCrossingPoint>(this, pair->Start(), pair);
      auto b = std::make_unique<TklSMPolygonCrossingPoint>(this, pair->End(), pair);
      // Both ends are checked before the line point is added; otherwise the stretch would find
      // itself and neither end would count. An end at a taken place no longer bounds an interval.
      if (HasPointAt(a->Position())) a->SetCountsFlag(false);
      if (HasPointAt(b->Position())) b->SetCountsFlag(false);
      AddLinePoint(std::move(a), std::move(b));
    }
  }
}

void TklSMCrossings::AddPlaneHits() {
  if (!model_) return;
  for (int f = 0; f < model_->FaceCount(); ++f) {
    const TklFacePolygon* face = model_->Face(f);
    TqmPointRec hit;
    TklPointClass pointClass;
    if (!SolidLineHit(face, line_, hit, pointClass) || pointClass == kPointOutside) continue;
    // A line through an edge hits both adjoining faces at one place, which must give one point.
    // With hits at 2, 2 and 5, pairing would join 2 with 2 and leave 5 without a partner.
    if (!HasPointAt(hit)) AddSinglePoint(hit, face, pointClass);
  }
}

// The polygon crossing points hold plain pointers into these crossings, so they are kept here
// until the points are gone.
TklPLCrossings* TklSMCrossings::KeepPLCrossings(std::unique_ptr<TklPLCrossings> crossings) {
  keptPL_.push_back(std::move(crossings));
  return keptPL_.back().get();
}

// One shared list is emptied and refilled on each call, so a result held from earlier changes too.
TklSMCrossingPoints& TklSMCrossings::EffectivePoints() {
  effective_->Clear();
  for (const auto& point : points_) point->AddEffectiveTo(*effective_);
  return *effective_;
}

// Points whose counts flag is cleared are found as well, so their place stays taken.
bool TklSMCrossings::HasPointAt(const TqmPointRec& point) const {
  return std::any_of(points_.begin(), points_.end(), [&point](const auto& p) { return p->IsAt(point); });
}

// Effective points at 2, 5, 8 and 11 give the pairs 2 to 5 and 8 to 11. A start without a partner
// ends the loop and forms no interval.
void TklSMCrossings::MakePairs() {
  for (;;) {
    TklSMCrossingPoint* start = NearestUnpaired(kPairStart, nullptr);
    if (!start) return;
    // The start gets its role only when the pair is built, so this search has to leave it out
    // explicitly.
    TklSMCrossingPoint* end = NearestUnpaired(kPairEnd, start);
    if (!end) return;
    AddPair(std::make_unique<TklSMCrossingPair>(this, start, end));
  }
}

TklSMCrossingPoint* TklSMCrossings::NearestUnpaired(std::uint8_t role, const TklSMCrossingPoint* except) {
  return NearestUnpairedCrossing<TklSMCrossingPoint>(EffectivePoints(), role, except);
}

std::unique_ptr<TklSMCrossingSinglePoint> TklSMCrossings::MakeSinglePoint(const TqmPointRec& point,
                                                                          const TklFacePolygon* face,
                                                                          std::uint8_t pointClass) {
  return std::make_unique<TklSMCrossingSinglePoint>(this, pointClass, face, point);
}

std::unique_ptr<TklSMCrossingLinePoint> TklSMCrossings::MakeLinePoint(std::unique_ptr<TklSMCrossingPoint> first,
                                                                      std::unique_ptr<TklSMCrossingPoint> second) {
  return std::make_unique<TklSMCrossingLinePoint>(this, std::move(first), std::move(second));
}

TklSMCrossingSinglePoint* TklSMCrossings::AddSinglePoint(const TqmPointRec& point, const TklFacePolygon* face,
                                                         std::uint8_t pointClass) {
  return static_cast<TklSMCrossingSinglePoint*>(AddPoint(MakeSinglePoint(point, face, pointClass)));
}

TklSMCrossingLinePoint* TklSMCrossings::AddLinePoint(std::unique_ptr<TklSMCrossingPoint> first,
                                                     std::unique_ptr<TklSMCrossingPoint> second) {
  return static_cast<TklSMCrossingLinePoint*>(AddPoint(MakeLinePoint(std::move(first), std::move(second))));
}

namespace {

// Appends the item, then tells it where it went.
template <class T>
T* AppendCrossingItem(std::vector<std::unique_ptr<T>>& items, std::unique_ptr<T> item, TklSMCrossings* crossings) {
  items.push_back(std::move(item));
  // Read back from the list because the move emptied the parameter.
  T* added = items.back().get();
  added->AddedTo(crossings);
  return added;
}

template <class T>
bool HoldsCrossingItem(const std::vector<std::unique_ptr<T>>& items, const T* item) {
  return std::any_of(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; });
}

}  // namespace

TklSMCrossingPoint* TklSMCrossings::AddPoint(std::unique_ptr<TklSMCrossingPoint> point) {
  return AppendCrossingItem(points_, std::move(point), this);
}

bool TklSMCrossings::HasPoint(const TklSMCrossingPoint* point) const { return HoldsCrossingItem(points_, point); }

// The plain pointer is taken before the move empties its owner. The line-point list only refers to
// the entry; the points own it.
TklSMCrossingLinePoint* TklSMCrossings::AddLinePointEntry(std::unique_ptr<TklSMCrossingLinePoint> linePoint) {
  TklSMCrossingLinePoint* entry = linePoint.get();
  linePoints_.push_back(entry);
  AddPoint(std::move(linePoint));
  return entry;
}

TklSMCrossingPair* TklSMCrossings::AddPair(std::unique_ptr<TklSMCrossingPair> pair) {
  return AppendCrossingItem(pairs_, std::move(pair), this);
}

bool TklSMCrossings::HasPair(const TklSMCrossingPair* pair) const { return HoldsCrossingItem(pairs_, pair); }

// Only the distance along the line is compared, so the point should lie on the line. With pairs 2
// to 5 and 8 to 11, 3 is inside, 6 is not, and 5 gives onBoundary.
bool TklSMCrossings::IsInside(const TqmPointRec& point, bool onBoundary) const {
  const double d = line_.DistanceAlong(point);
  for (const auto& pair : pairs_) {
    const double s = pair->StartDistance();
    const double e = pair->EndDistance();
    // Ends are tested before the interval, so a distance that SameFloat equates with an end is
    // never taken as inside.
    if (SameFloat(d, s) || SameFloat(d, e)) return onBoundary;
    if (s < d && d < e) return true;
  }
  return false;
}

void TklSMCrossings::WritePoints(TklStream& stream) const {
  stream.Write("Points");
  for (const auto& point : points_) {
    stream.NewLine();
    point->WriteReport(stream);
  }
}

void TklSMCrossings::WritePairs(TklStream& stream) const {
  stream.Write("Pairs");
  for (const auto& pair : pairs_) {
    stream.NewLine();
    pair->WriteReport(stream);
  }
}
