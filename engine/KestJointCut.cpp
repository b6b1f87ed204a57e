#include "engine/KestJointCut.h"

#include "engine/KestConduit.h"
#include "engine/KestJointPlane.h"
#include "engine/KestJointVectors.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Axes closer to parallel than this make no bend: the joint is a run.
constexpr double kLeastBendSine = 1e-6;
// A wall whose outward normal leans less than this across the bend's plane
// lies at one height: a section's top or bottom face.
constexpr double kLevelWall = 1e-12;

bool Faceted(const TklMDLMultiConduit& conduit) {
  return conduit.SectionKind() > static_cast<std::uint8_t>(TklSectionKind::Cone);
}

// The unit part of V across the unit direction U.
TqmXYZArray Across(const TqmXYZArray& v, const TqmXYZArray& u) {
  TqmXYZArray w = PlusScaledXYZ(v, -DotXYZ(v, u), u);
  NormalizeXYZ(w);
  return w;
}

// Whether a face lies at the top (Side +1) or bottom of one section where
// the other has a round edge: the cut would have to run along that edge's
// one generator.
bool RoundMeetsFlat(const TklJointSection& a, const TklJointSection& b, int side, double tolerance) {
  double aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
  a.Slab(side > 0 ? a.Top() : a.Bottom(), aLow, aHigh);
  b.Slab(side > 0 ? b.Top() : b.Bottom(), bLow, bHigh);
  return (aHigh - aLow > tolerance && b.SmoothPointAt(side)) || (bHigh - bLow > tolerance && a.SmoothPointAt(side));
}

// The verdict on a joint of straight tubes that the face-hit search would
// otherwise take: Cut where the walls meet at a bend. Walls of straight
// tubes in line (whose ends do not mirror) run side by side and never
// cross; and at a bend with a tapered or oblique tube the search puts the
// cut off the neighbour's wall, where its segments cross the neighbour's
// folds with no vertex there. Both are refused rather than welded wrong.
TklJointVerdict UnsearchedVerdict(bool bend, bool straight) {
  if (bend) return straight ? TklJointVerdict::Cut : TklJointVerdict::NotStraight;
  return straight ? TklJointVerdict::InLine : TklJointVerdict::None;
}

}  // namespace

TklJointVerdict SetJointCut(TqmPairRelationRec& rec) {
  rec.JointCut.reset();
  rec.JointVerdict = static_cast<std::uint8_t>(TklJointVerdict::None);
  if (rec.JointPlane != 0 || rec.ConduitA == nullptr || rec.ConduitB == nullptr) return TklJointVerdict::None;
  TklMDLMultiConduit& a = *rec.ConduitA;
  TklMDLMultiConduit& b = *rec.ConduitB;
  if (!Faceted(a) && !Faceted(b)) return TklJointVerdict::None;
  TqmXYZArray intoA{}, outB{}, origin{};
  if (!JoinedEndToEnd(rec, intoA, outB, origin)) return TklJointVerdict::None;
  TqmXYZArray normal = CrossXYZ(intoA, outB);
  const bool bend = NormalizeXYZ(normal) > kLeastBendSine;
  if (!bend) {
    // Any direction across the axis frames the sections of parts in line.
    normal = CrossXYZ(intoA, std::abs(intoA[0]) < 0.5 ? TqmXYZArray{1, 0, 0} : TqmXYZArray{0, 1, 0});
    NormalizeXYZ(normal);
  }

  auto cut = std::make_shared<TklJointCut>();
  cut->Origin = origin;
  cut->AlongA = rec.Relation.ThisFacingEnd == 1 ? intoA : TqmXYZArray{-intoA[0], -intoA[1], -intoA[2]};
  const TqmXYZArray alongB = rec.Relation.OtherFacingEnd == 1 ? TqmXYZArray{-outB[0], -outB[1], -outB[2]} : outB;
  // The inside of the bend: from A towards where B goes, from B towards
  // where A comes from.
  const TqmXYZArray lateralA = bend ? Across(outB, intoA) : CrossXYZ(normal, intoA);
  cut->LateralB = bend ? Across({-intoA[0], -intoA[1], -intoA[2]}, outB) : CrossXYZ(normal, outB);
  const bool straight = cut->A.Build(a, {origin, cut->AlongA, lateralA, normal}) &&
                        cut->B.Build(b, {origin, alongB, cut->LateralB, normal});
  TklJointVerdict verdict = UnsearchedVerdict(bend, straight);
  if (verdict != TklJointVerdict::Cut) {
    rec.JointVerdict = static_cast<std::uint8_t>(verdict);
    return verdict;
  }

  const double tolerance = std::max(cut->A.Tolerance(), cut->B.Tolerance());
  if (std::abs(cut->A.Top() - cut->B.Top()) > tolerance || std::abs(cut->A.Bottom() - cut->B.Bottom()) > tolerance) {
    verdict = TklJointVerdict::CannotClose;
  } else if (RoundMeetsFlat(cut->A, cut->B, 1, tolerance) || RoundMeetsFlat(cut->A, cut->B, -1, tolerance)) {
    verdict = TklJointVerdict::RoundMeetsFlat;
  }
  rec.JointVerdict = static_cast<std::uint8_t>(verdict);
  if (verdict == TklJointVerdict::Cut) rec.JointCut = std::move(cut);
  return verdict;
}

double JointCutPosition(const TklJointCut& cut, int piece, const TqmXYZArray& g0) {
  double a = 0, h = 0;
  cut.A.Coordinates(g0, a, h);
  const double outward = cut.A.OutwardLateral(piece, a);
  double b = 0;
  double bLow = 0, bHigh = 0;
  cut.B.Slab(h, bLow, bHigh);
  if (std::abs(outward) > kLevelWall) {
    // The outer wall meets the neighbour's outer wall, the inner the inner.
    b = outward < 0 ? bLow : bHigh;
  } else {
    // A face at one height: on the line from the heel to the throat.
    double aLow = 0, aHigh = 0;
    cut.A.Slab(h, aLow, aHigh);
    const double f = aHigh - aLow > cut.A.Tolerance() ? std::clamp((a - aLow) / (aHigh - aLow), 0.0, 1.0) : 0.5;
    b = bLow + f * (bHigh - bLow);
  }
  // Along A's generator to where its lateral on B is B.
  return (b - DotXYZ(MinusXYZ(g0, cut.Origin), cut.LateralB)) / DotXYZ(cut.AlongA, cut.LateralB);
}

void JointCutHits(TqmPairRelationRec& rec) {
  const TqmPointRec g0 = rec.FacePieceA->SurfacePoint(0.0, rec.GeneratorAngle);
  PlaceJointHits(rec, JointCutPosition(*rec.JointCut, rec.PieceA, {g0.X, g0.Y, g0.Z}));
}

std::vector<TqmPiecePlace> JointCutFoldPlaces(const TklJointCut& cut) {
  std::vector<TqmPiecePlace> places;
  const double tolerance = cut.B.Tolerance();
  for (const TklJointSection::Fold& fold : cut.B.Folds()) {
    if (fold.Height >= cut.B.Top() - tolerance || fold.Height <= cut.B.Bottom() + tolerance) continue;
    double bLow = 0, bHigh = 0, aLow = 0, aHigh = 0;
    cut.B.Slab(fold.Height, bLow, bHigh);
    cut.A.Slab(fold.Height, aLow, aHigh);
    TqmPiecePlace place;
    if (std::abs(fold.Lateral - bLow) <= tolerance && cut.A.PieceAngleAt(aLow, fold.Height, place.Piece, place.Angle))
      places.push_back(place);
    if (std::abs(fold.Lateral - bHigh) <= tolerance && cut.A.PieceAngleAt(aHigh, fold.Height, place.Piece, place.Angle))
      places.push_back(place);
  }
  return places;
}
