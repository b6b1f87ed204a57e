/*
 * Draws an arc as a chain of straight segments, built from an arc record and a sweeper that
 * divides the angle range. The record decides the shape, while the sweeper holds its own copy of
 * the start and end angle along with the step and the modes. The angle setters write only the
 * record, so SyncSweeper has to run before counts, steps or angles are read from the sweeper. Each
 * point is then made in two steps: the sweeper gives the angle for an index, and the record turns
 * it into a position.
 */
#include "drawing/KelArcEntity.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelSweeper.h"
#include "foundation/KelMath.h"
#include "foundation/KelUtility.h"

#include <algorithm>
#include <cmath>

namespace {

TklOwnedEntity<TklArcEntity> Make(const TqmArcRec& arc) { return TklOwnedEntity<TklArcEntity>(new TklArcEntity(arc)); }

}  // namespace

TklArcEntity::TklArcEntity() : TklArcEntity(TqmArcRec().MakeDefault()) {}

TklArcEntity::TklArcEntity(const TqmArcRec& arc)
    : arc_(arc),
      sweeper_(std::make_unique<TklSweeper>(TklSweeper::EqualDivision, arc.StartAngle, arc.EndAngle,
                                            DegreesToRadians(DefaultSegmentDegrees), TklSweeper::RemainderSplit)) {}

// Defined here because the header only forward-declares TklSweeper, and the unique_ptr needs the
// complete type to delete it.
TklArcEntity::~TklArcEntity() = default;

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromRecord(const TqmArcRec& arc) { return Make(arc); }

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromCentreStartEnd(const TqmPointRec& centre, const TqmPointRec& start,
                                                                    const TqmPointRec& end) {
  return Make(TqmArcRec().MakeFromCentreStartEnd(centre, start, end));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromPointsAndNormal(const TqmPointRec& centre,
                                                                     const TqmVectorRec& normal,
                                                                     const TqmPointRec& start, const TqmPointRec& end,
                                                                     double radius) {
  return Make(TqmArcRec().MakeFromPointsAndNormal(centre, normal, start, end, radius));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromDirection(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                               const TqmVectorRec& startDirection, double startAngle,
                                                               double endAngle, double radius) {
  return Make(TqmArcRec().MakeFromDirection(centre, normal, startDirection, startAngle, endAngle, radius));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromStartPointAndSweep(const TqmPointRec& centre,
                                                                        const TqmVectorRec& normal,
                                                                        const TqmPointRec& start, double endAngle,
                                                                        double radius) {
  return Make(TqmArcRec().MakeFromStartPointAndSweep(centre, normal, start, endAngle, radius));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromRolledAxis(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                                double roll, double startAngle, double endAngle,
                                                                double radius) {
  return Make(TqmArcRec().MakeFromRolledAxis(centre, normal, roll, startAngle, endAngle, radius));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromStartPoint(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                                const TqmPointRec& start, double startAngle,
                                                                double endAngle, double radius) {
  return Make(TqmArcRec().MakeFromStartPoint(centre, normal, start, startAngle, endAngle, radius));
}

TklOwnedEntity<TklArcEntity> TklArcEntity::CreateFromPlacement(const TqmMatrixRec& placement, double startAngle,
                                                               double endAngle, double radius) {
  return Make(TqmArcRec().MakeFromPlacement(placement, startAngle, endAngle, radius));
}

// Syncs at once, so that a caller holding the reference from Sweeper() sees the new angles too.
void TklArcEntity::SetArc(const TqmArcRec& arc) {
  arc_ = arc;
  SyncSweeper();
}

// The requested step, which does not depend on the arc's angles and so needs no sync. StepAngle
// gives the one really used: 9.5 degrees against 10 here for a sweep of 95.
double TklArcEntity::SegmentAngle() const { return sweeper_->NominalStep(); }

void TklArcEntity::SetSegmentAngle(double angle) { sweeper_->SetNominalStep(angle); }

int TklArcEntity::PointCount() {
  SyncSweeper();
  return sweeper_->PointCount();
}

// Only the step is stored, not n, so a later change of the angles changes the count. Set the
// angles first.
void TklArcEntity::SetPointCount(int n) {
  SyncSweeper();
  const double sweep = std::fabs(Sweep());
  // A step of 0 could not divide anything later.
  if (TklUtility::IsZero(sweep)) return;
  // n points bound n - 1 segments: 5 points over 90 degrees give a step of 22.5. With n at 1 or
  // less the divisor is 1 and the step is the whole sweep.
  sweeper_->SetNominalStep(sweep / (std::max(n, 2) - 1));
}

double TklArcEntity::StepAngle() {
  SyncSweeper();
  return sweeper_->StepAngle();
}

std::uint8_t TklArcEntity::DivisionMode() const { return sweeper_->DivisionMode(); }

void TklArcEntity::SetDivisionMode(std::uint8_t mode) { sweeper_->SetDivisionMode(mode); }

std::uint8_t TklArcEntity::RemainderMode() const { return sweeper_->RemainderMode(); }

void TklArcEntity::SetRemainderMode(std::uint8_t mode) { sweeper_->SetRemainderMode(mode); }

double TklArcEntity::AngleAt(int index) {
  SyncSweeper();
  return sweeper_->AngleAt(index);
}

// Copies one way only, from record to sweeper; angles set directly on the sweeper are overwritten
// here.
void TklArcEntity::SyncSweeper() {
  sweeper_->SetStartAngle(arc_.StartAngle);
  sweeper_->SetEndAngle(arc_.EndAngle);
}

// Also syncs the sweeper, which Draw and AddPointsTo rely on: they read its counts and angles
// afterwards without a sync of their own.
bool TklArcEntity::DrawsSegments() {
  SyncSweeper();
  return !TklUtility::IsZero(Sweep()) && sweeper_->PointCount() >= 1;
}

void TklArcEntity::Draw(TklCADStream& stream) {
  if (!DrawsSegments()) {
    // The pen still goes to the start, so that whatever is drawn next continues from the right
    // place.
    stream.MoveTo(arc_.PointAtAngle(arc_.StartAngle));
    return;
  }
  const int count = sweeper_->PointCount();
  for (int i = 0; i < count; ++i) {
    const TqmPointRec p = arc_.PointAtAngle(sweeper_->AngleAt(i));
    if (i == 0) {
      stream.MoveTo(p);
    } else {
      stream.LineTo(p);
    }
  }
}

// Starts at index 1, since the start point would only repeat the pen position. A zero sweep adds
// nothing at all, unlike Draw, which still moves the pen.
void TklArcEntity::ContinueDraw(TklCADStream& stream) {
  SyncSweeper();
  if (TklUtility::IsZero(Sweep())) return;
  const int count = sweeper_->PointCount();
  for (int i = 1; i < count; ++i) stream.LineTo(arc_.PointAtAngle(sweeper_->AngleAt(i)));
}

// Appends the same points that Draw visits, in the same order; a zero sweep adds just the start
// point.
void TklArcEntity::AddPointsTo(TklPolygon& polygon) {
  if (!DrawsSegments()) {
    polygon.AddPoint(arc_.PointAtAngle(arc_.StartAngle));
    return;
  }
  const int count = sweeper_->PointCount();
  for (int i = 0; i < count; ++i) polygon.AddPoint(arc_.PointAtAngle(sweeper_->AngleAt(i)));
}

void TklArcEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklArcEntity>(source);
  TklEntity::Assign(source);
  arc_ = other.arc_;
  // Copies into this entity's own sweeper rather than sharing the pointer, so the two entities
  // stay independent.
  sweeper_->Assign(*other.sweeper_);
}
