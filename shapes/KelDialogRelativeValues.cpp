/*
 * Computes and changes the quantities that describe how one duct part lies to another. A pair
 * record is made from both axes, and the kind number then selects the formula, with blocks of four
 * kinds covering the combinations of two ends. Write reads the current value first and in most
 * cases moves element 2 by the difference, though some kinds rebuild its axis. It neither signals
 * the change nor carries linked parts, so its caller must do both.
 */
#include "shapes/KelDialogRelativeValues.h"

#include "shapes/KelDialogHiddenRule.h"

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestEndRelation.h"
#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kRelativePi = std::numbers::pi;

// Each 11 to 22 range holds four consecutive numbers, with element 1's end changing slowest. The
// unnamed numbers between are valid kinds too, and the arithmetic on kind relies on there being no
// gaps.
enum RelativeKind : int {
  kRelation = 1, kBeta11 = 2, kBeta22 = 5, kOffset = 6, kDistance1 = 7, kDistance2 = 8, kDistC1A = 9,
  kDistC2B = 12, kParallelOff = 13, kEndDist11 = 14, kEndDist22 = 17, kNearestC1 = 18, kNearestC2 = 19,
  kClockAngle = 20, kAxisAligned = 21, kClockAligned = 22, kElementsAligned = 23, kOffset11 = 24,
  kOffset22 = 27,
};

TqmPointRec AsPointRec(const TqmXYZArray& a) { return TqmPointRec{}.MakeFromArray(a); }
TqmVectorRec AsVectorRec(const TqmXYZArray& a) { return TqmVectorRec{}.MakeFromArray(a); }

TqmXYZArray AddXYZ(const TqmXYZArray& a, const TqmXYZArray& v, double f = 1.0) {
  return {a[0] + f * v[0], a[1] + f * v[1], a[2] + f * v[2]};
}

// The unit radial direction at the angle about the line from A to B.
TqmXYZArray RadialDirectionXYZ(const TqmXYZArray& a, const TqmXYZArray& b, double angle) {
  TqmEulerTransformRec frame;
  frame.MakeFromTwoPoints(a, b);
  return frame.RadialPoint(ZeroXYZ, angle, 1.0);
}

void TranslatePart(CritereonSetTyp& design, int b, const TqmXYZArray& v) {
  if (CritereonTyp* part = design.GetCriterion(b)) part->GetConduit().MoveBy(AsVectorRec(v));
}

// End Dist: element 1's end-i point and its other end point; element 2's
// end-j point.
void EndDistPoints(const TqmDialogPairRec& g, int kind, TqmXYZArray& endA, TqmXYZArray& otherA, TqmXYZArray& endB) {
  // Kind 16 gives i = 2 and j = 1: element 1 is measured from A2 towards A0, to element 2's B0.
  const int i = (kind - kEndDist11) / 2 + 1;
  const int j = (kind - kEndDist11) % 2 + 1;
  endA = i == 1 ? g.A0 : g.A2;
  otherA = i == 1 ? g.A2 : g.A0;
  endB = j == 1 ? g.B0 : g.B2;
}

TqmLineRec OffsetLine(const CritereonSetTyp& design, int part, int end) {
  // Ends are numbered from 1 here and from 0 in the conduit. Callers make the pair record first,
  // which fails when a part is missing.
  return design.GetConduit(part)->EndLine(end - 1);
}

double BetaAngle(const TqmDialogPairRec& g, int kind) {
  const TqmDialogPairRec::Beta beta = g.BetaOf(kind);
  // An end lying on the closest point leaves no arm to measure, so the angle reads as 0.
  if (DistanceXYZ(beta.EndA, beta.P) < 1e-9 || DistanceXYZ(beta.EndB, beta.P) < 1e-9) return 0.0;
  return AngleBetweenLinesXYZ(beta.OtherA, beta.EndA, beta.OtherB, beta.EndB);
}

}  // namespace

bool TqmDialogPairRec::Make(const CritereonSetTyp& design, int a, int b) {
  const CritereonTyp* first = design.GetCriterion(a);
  const CritereonTyp* second = design.GetCriterion(b);
  if (!first || !second) return false;
  const TqmAxisRec& axisA = first->GetConduit().GetAxis();
  const TqmAxisRec& axisB = second->GetConduit().GetAxis();
  A0 = axisA.Start;
  A1 = axisA.AxisPoint;
  A2 = axisA.End;
  B0 = axisB.Start;
  B1 = axisB.AxisPoint;
  B2 = axisB.End;
  axisA.CrossingAndNormalWith(axisB, CrossA, CrossB, Normal);
  return true;
}

TqmDialogPairRec::Beta TqmDialogPairRec::BetaOf(int kind) const {
  // Kind 4 gives 1 and 0, so EndA is A1 and EndB is B0. Beta uses the first leg, points 0 and 1,
  // where End Dist uses the outer ends 0 and 2.
  const bool startA = (kind - kBeta11) / 2 == 0;
  const bool startB = (kind - kBeta11) % 2 == 0;
  Beta beta;
  beta.EndA = startA ? A0 : A1;
  beta.OtherA = startA ? A1 : A0;
  beta.EndB = startB ? B0 : B1;
  beta.OtherB = startB ? B1 : B0;
  ClosestPointsAndCommonNormalXYZ(A0, A1, B0, B1, beta.P, beta.Q, beta.N);
  return beta;
}

bool TqmDialogPairRec::Beta::Angles(double& first, double& second) const {
  const TqmXYZArray along = AddXYZ(P, N);
  // Both angles are taken about the common normal through P. An end on that line has no angle, and
  // the call fails.
  if (!AngleOfPointAboutLineXYZ(P, along, EndA, first) || !AngleOfPointAboutLineXYZ(P, along, EndB, second)) {
    return false;
  }
  // Brought within half a turn of the first, so that comparing the two tells on which side element
  // 2 lies: 350 and 10 degrees become 350 and 370.
  second = NormalizeAngleNear(first, second);
  return true;
}

bool TqmDialogPairRec::ClockAngle(double& angle) const {
  const TqmXYZArray through = AddXYZ(CrossB, VectorFromToXYZ(A0, A1));
  const double d0 = DistanceFromLineXYZ(CrossB, through, B0);
  const double d2 = DistanceFromLineXYZ(CrossB, through, B2);
  // The end farther from the line gives the steadier angle, and B0 is taken when both are equally
  // far. The nearer end is a fallback; if neither has an angle, the call fails.
  const TqmXYZArray& farther = d2 > d0 ? B2 : B0;
  const TqmXYZArray& nearer = d2 > d0 ? B0 : B2;
  if (!AngleOfPointAboutLineXYZ(CrossB, through, farther, angle) &&
      !AngleOfPointAboutLineXYZ(CrossB, through, nearer, angle)) {
    return false;
  }
  // Centred on half a turn, the result runs from 0 to a full turn, which the clock-aligned test
  // counts on.
  angle = NormalizeAngleNear(kRelativePi, angle);
  return true;
}

std::string TklRelativeValues::RelationName(const CritereonSetTyp& design, int a, int b, bool last) {
  TqmEndRelationRec relation{};
  design.RelateParts(a, b, relation);
  int code = 0;
  for (std::uint8_t c : relation.ThisCodes) {
    // Zero codes are passed over. For codes 0, 3, 5 the first is 3 and, with last set, the result
    // is 5.
    if (c == 0) continue;
    code = c;
    if (!last) break;
  }
  // Without any code the first relation is empty text, while the last one gets the name of code 0.
  if (code == 0 && !last) return {};
  return KestEndRelation::KindName(code);
}

TqmDialogValueRec TklRelativeValues::Read(const CritereonSetTyp& design, int a, int b, int kind) {
  TqmDialogPairRec g;
  auto f = [](double v) { return TqmDialogValueRec::MakeFloat(v); };
  // A missing part yields an integer 0 whatever the kind, so callers cannot count on a float here.
  if (!g.Make(design, a, b)) return TqmDialogValueRec::MakeInteger(0);
  if (kind >= kBeta11 && kind <= kBeta22) return f(BetaAngle(g, kind));
  if (kind >= kDistC1A && kind <= kDistC2B) return f(0.0);
  if (kind >= kEndDist11 && kind <= kEndDist22) {
    TqmXYZArray endA, otherA, endB;
    EndDistPoints(g, kind, endA, otherA, endB);
    return f(SignedProjectionDistanceXYZ(endA, otherA, endB));
  }
  if (kind >= kOffset11 && kind <= kOffset22) {
    const int i = (kind - kOffset11) / 2 + 1;
    const int j = (kind - kOffset11) % 2 + 1;
    return f(OffsetLine(design, a, i).ConnectorLengthTo(OffsetLine(design, b, j)));
  }
  switch (kind) {
    case kRelation: return TqmDialogValueRec::MakeShortText(RelationName(design, a, b, false));
    case kOffset: return f(DistanceXYZ(g.CrossA, g.CrossB));
    case kDistance1: return f(DistanceXYZ(g.A0, g.CrossA));
    case kDistance2: return f(DistanceXYZ(g.A2, g.CrossA));
    case kParallelOff: {
      if (!LinesParallelXYZ(g.A0, g.A2, g.B0, g.B2)) return f(0.0);
      TqmXYZArray p, q;
      ClosestPointsOfLinesXYZ(g.A0, g.A2, g.B0, g.B2, p, q);
      return f(DistanceXYZ(p, q));
    }
    case kNearestC1: return f(DistanceFromLineXYZ(g.A0, g.A2, g.B0));
    case kNearestC2: return f(DistanceFromLineXYZ(g.A0, g.A2, g.B2));
    case kClockAngle: {
      double angle = 0;
      return f(g.ClockAngle(angle) ? angle : 0.0);
    }
    // Depends on element 2 alone: two equal coordinates mean it runs along a coordinate axis, as
    // from (0, 0, 5) to (0, 0, 90).
    case kAxisAligned: return TqmDialogValueRec::MakeBoolean(TwoCoordinatesEqualXYZ(g.B0, g.B2));
    case kClockAligned: {
      double angle = 0;
      // A pair without a clock angle counts as 0 and so as aligned.
      if (!g.ClockAngle(angle)) angle = 0;
      bool aligned = false;
      for (double square : {0.0, kRelativePi / 2, kRelativePi, 3 * kRelativePi / 2}) {
        aligned = aligned || std::abs(angle - square) < 1e-9;
      }
      return TqmDialogValueRec::MakeBoolean(aligned);
    }
    case kElementsAligned: return TqmDialogValueRec::MakeBoolean(LinesParallelXYZ(g.A0, g.A2, g.B0, g.B2) != 0);
    default: return TqmDialogValueRec::MakeInteger(0);  // Link, 28
  }
}

void TklRelativeValues::Write(CritereonSetTyp& design, int a, int b, int kind, const TqmDialogValueRec& value) {
  TqmDialogPairRec g;
  // Values that are not floats are ignored, so the relation text and the yes/no kinds cannot be
  // written.
  if (value.Kind != TklDialogValueKind::Float || !g.Make(design, a, b)) return;
  CritereonTyp* moved = design.GetCriterion(b);
  TklMDLMultiConduit& conduit = moved->GetConduit();
  const double v = value.Float;
  // Read before anything moves; the shifts below are differences from it.
  const double current = Read(design, a, b, kind).Float;
  if (kind >= kBeta11 && kind <= kBeta22) {
    const TqmDialogPairRec::Beta beta = g.BetaOf(kind);
    double a1 = 0;
    double a2 = 0;
    if (!beta.Angles(a1, a2)) return;
    // Element 2 stays on the side where it lies now. With a1 at 30 degrees and v at 90, an a2 of
    // 100 leads to 120, and an a2 of -20 leads to -60.
    const double target = a2 >= a1 ? a1 + v : a1 - v;
    // Distances are measured along element 2's first leg, positive towards
    // its end-j point, which lies at the angle a2.
    const TqmXYZArray& q = beta.Q;
    const TqmXYZArray towards = AddXYZ(q, UnitDirectionXYZ(q, beta.EndB));
    const TqmXYZArray direction = RadialDirectionXYZ(beta.P, AddXYZ(beta.P, beta.N), target);
    // The signed distances from q are kept, so the leg turns about q without changing length. With
    // the end at 40 and the other at -60, they land on opposite sides of q, still 100 apart.
    const TqmXYZArray newEnd = AddXYZ(q, direction, SignedProjectionDistanceXYZ(q, towards, beta.EndB));
    const TqmXYZArray newOther = AddXYZ(q, direction, SignedProjectionDistanceXYZ(q, towards, beta.OtherB));
    const bool startB = (kind - kBeta11) % 2 == 0;
    const TqmXYZArray newP0 = startB ? newEnd : newOther;
    const TqmXYZArray newP1 = startB ? newOther : newEnd;
    conduit.SetAxisPoints({newP0, newP1, newP1});
    return;
  }
  if (kind >= kEndDist11 && kind <= kEndDist22) {
    TqmXYZArray endA, otherA, endB;
    EndDistPoints(g, kind, endA, otherA, endB);
    // The reading grows towards element 1's other end, so sliding that way by the difference gives
    // v: from 30 to 50 is a slide of 20.
    TranslatePart(design, b, ScaleXYZ(UnitDirectionXYZ(endA, otherA), v - current));
    return;
  }
  if (kind >= kOffset11 && kind <= kOffset22) {
    const int i = (kind - kOffset11) / 2 + 1;
    const int j = (kind - kOffset11) % 2 + 1;
    const TqmLineRec connector = OffsetLine(design, a, i).ConnectorTo(OffsetLine(design, b, j));
    // Lines that meet give no direction to move in, so the write is dropped.
    if (connector.Length < 1e-9) return;
    TqmXYZArray unit{};
    connector.UnitDirection().ToArray(unit);
    TranslatePart(design, b, ScaleXYZ(unit, v - current));
    return;
  }
  switch (kind) {
    case kOffset: {
      // When the axes cross there is no connecting direction, and the common normal stands in for
      // it.
      const TqmXYZArray unit =
          DistanceXYZ(g.CrossA, g.CrossB) < 1e-9 ? g.Normal : UnitDirectionXYZ(g.CrossA, g.CrossB);
      TranslatePart(design, b, ScaleXYZ(unit, v - current));
      return;
    }
    case kDistance1:
    case kDistance2: {
      // The crossing point must stay on element 1: on an axis 100 long, 130 becomes 100 and -5
      // becomes 0.
      const double limited = std::clamp(v, 0.0, DistanceXYZ(g.A0, g.A2));
      const TqmXYZArray target = kind == kDistance1 ? PointAtDistanceXYZ(g.A0, g.A2, limited)
                                                    : PointAtDistanceXYZ(g.A2, g.A0, limited);
      // Shifting the whole element by the crossing point's move keeps its direction.
      TranslatePart(design, b, VectorFromToXYZ(g.CrossA, target));
      return;
    }
    case kParallelOff: {
      if (!LinesParallelXYZ(g.A0, g.A2, g.B0, g.B2)) return;
      TqmXYZArray p, q;
      ClosestPointsOfLinesXYZ(g.A0, g.A2, g.B0, g.B2, p, q);
      // Coincident lines have no direction between them, so an offset of 0 cannot be changed here.
      if (DistanceXYZ(p, q) < 1e-9) return;
      TranslatePart(design, b, ScaleXYZ(UnitDirectionXYZ(p, q), v - current));
      return;
    }
    case kNearestC1:
    case kNearestC2: {
      const TqmAxisRec before = conduit.GetAxis();
      const TqmXYZArray point = kind == kNearestC1 ? g.B0 : g.B2;
      const TqmXYZArray foot = ProjectPointOnLineXYZ(g.A0, g.A2, point, false);
      if (DistanceXYZ(foot, point) < 1e-9) return;
      // One end moves along its own perpendicular to element 1's axis until it is v away; the
      // element's other end stays.
      const TqmXYZArray moved = AddXYZ(foot, UnitDirectionXYZ(foot, point), v);
      TqmAxisRec axis = before;
      axis.SetPoint(kind == kNearestC1 ? 0 : 2, moved);
      axis.SetPoint(1, axis.End);
      // Putting the axis point on End makes a single leg. An element that had a bend gets a new
      // axis point from its old first-leg direction.
      if (DistanceXYZ(before.AxisPoint, before.End) >= 1e-9) {
        TqmAxisRec aimed{};
        axis.WithAxisDirection(AsVectorRec(VectorFromToXYZ(before.Start, before.AxisPoint)), aimed);
        axis = aimed;
      }
      conduit.SetAxis(axis);
      return;
    }
    case kClockAngle: {
      // The current angle is first brought near v to get the short way round: from 350 to 10
      // degrees is a turn of 20, not -340.
      const double turn = v - NormalizeAngleNear(v, current);
      // This line is parallel to the one the clock angle is measured about, so turning about it
      // changes that angle by the same amount.
      const TqmXYZArray through = AddXYZ(g.CrossA, VectorFromToXYZ(g.A0, g.A1));
      const TqmLineRec line = TqmLineRec{}.MakeFromPoints(AsPointRec(g.CrossA), AsPointRec(through));
      conduit.Transform(line.RotationAbout(turn));
      return;
    }
    default:
      return;
  }
}

bool TklRelativeValues::IsHidden(const CritereonSetTyp& design, int a, int b, int kind) {
  TqmDialogHiddenRule rule;
  if (kind >= kBeta11 && kind <= kBeta22) rule.S1 = {kAxisAligned};
  if (kind == kDistance1 || kind == kDistance2) rule.S1 = {kElementsAligned};
  if (kind == kClockAngle) rule.S1 = {kClockAligned};
  if (kind == kOffset11 || kind == kOffset11 + 1 || kind == kOffset22) rule.S1 = {kOffset};
  // Kind 26, element 1's second end with element 2's first, also depends on the reading of
  // Offset11.
  if (kind == kOffset11 + 2) rule.S1 = {kOffset, kOffset11};
  if (kind >= kEndDist11 && kind <= kEndDist22) rule.S2 = {kElementsAligned};
  if (kind == kDistance1) rule.S3 = {kDistance2};
  if (kind == kDistance2) rule.S3 = {kDistance1};
  // The rule is given values, not hidden states, so Distance1 and Distance2 can name each other
  // without endless recursion.
  return rule.HiddenFirstStage(Read(design, a, b, kind), [&](int k) { return Read(design, a, b, k); });
}

bool TklRelativeValues::IsLocked(const CritereonSetTyp& design, int a, int b, int kind) {
  // Yes/no kinds are results of the geometry, and Write would ignore them.
  if (Read(design, a, b, kind).Kind == TklDialogValueKind::Boolean) return true;
  if (kind != kOffset) return false;
  const TklMDLMultiConduit* second = design.GetConduit(b);
  if (!second) return false;
  const TqmMatchLinkRec& link = second->GetMatchLink();
  // The offset is locked when element 2's match link has element 1 as its first neighbour, some
  // second neighbour and a displacement.
  return link.Neighbour(1) == design.PartIDAt(a) && link.Neighbour(2) != 0 &&
         link.Displacement != static_cast<std::uint8_t>(TklDisplacementCode::None);
}
