/*
 * Derives every element quantity from a conduit's three axis points, its angle offset and its two
 * end sections, and turns a written value back into new points or sections. Compound kinds are
 * built on simpler ones by calling Read or Write again: writing a delta width becomes a write of
 * the oblique width, which moves the third axis point. The hidden test compares such values
 * through a fixed table of rules, while the locked test looks at the part's match link and its
 * neighbours. Apart from that constant table nothing is kept between calls.
 */
#include "shapes/KelDialogElementValues.h"

#include "shapes/KelDialogHiddenRule.h"

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

constexpr double kElementPi = std::numbers::pi;

// Kind numbers the rules refer to by name.
enum ElementKind : int {
  // The numbers index the hidden rules and are used in range tests and offsets, so they can't be
  // reordered. The runs 9 to 24 and 28 to 43 are handled by range and mostly have no name here.
  kObject = 0, kPoint1 = 1, kPoint3 = 3, kDiameter = 4, kDiameter1 = 5, kDiameter2 = 6, kProport1 = 7,
  kProport2 = 8, kCornerDiaLast = 24, kRadius = 25, kRadius1 = 26, kRadius2 = 27, kCornerRadLast = 43, kDatum = 44,
  kSection = 45, kLength = 46, kSeam = 47, kZAngle = 48, kSlopeLength = 49, kSides = 50, kOblqRadius = 51,
  kOblqAngle = 52, kOblqXOffset = 53, kOblqYOffset = 54, kOblqWidth = 55, kOblqHeight = 56, kOblqSlope = 57,
  kDiaTaper1 = 58, kHghtTaper1 = 59, kWidTaper1 = 60, kDiaTaper2 = 61, kHghtTaper2 = 62, kWidTaper2 = 63,
  kXParallel = 64, kYParallel = 65, kWidth = 66, kWidth1 = 67, kWidth2 = 68, kOuterWidth1 = 69, kOuterWidth2 = 70,
  kInnerWidth1 = 71, kInnerWidth2 = 72, kDeltaWidthL = 73, kDeltaWidthH = 74, kOblqXSlope = 75, kOblqYSlope = 76,
  kHeight = 77, kHeight1 = 78, kHeight2 = 79, kOuterHght1 = 80, kOuterHght2 = 81, kInnerHght1 = 82,
  kInnerHght2 = 83, kDeltaHghtL = 84, kDeltaHghtH = 85, kDepth1L = 86, kBreadth1L = 87, kDepth1H = 88,
  kBreadth1H = 89, kDepth2L = 90, kBreadth2L = 91, kDepth2H = 92, kBreadth2H = 93, kTiltFirst = 94,
  kTiltLast = 97, kSquareHH = 98, kSquareLH = 99, kSquareLL = 100, kSquareHL = 101, kSquareAny = 102,
  kRoundFlag = 103, kLastKind = 104,
};

// The corner diameter, straight width and straight height of one end; a
// section without flat sides is all corner.
struct ElementEndSection {
  // The outer size of a side is its straight part plus the corner diameter: C 20 with W 100 is 120
  // wide overall.
  double C = 0;
  double W = 0;
  double H = 0;
};

// Ends count from 1 here but from 0 in the conduit, hence the end - 1. A conduit that is not of
// the adapter kind yields its diameter as C and no straight sides.
ElementEndSection EndSectionOf(const TklMDLMultiConduit& conduit, int end) {
  if (!conduit.IsAdapterKind()) return {conduit.Diameter(end - 1), 0, 0};
  const TqmEndProfileRec profile = conduit.GetEndProfile(end - 1);
  return {profile.Corner, profile.ExtraWidth, profile.ExtraHeight};
}

// The end diameter becomes sqrt(w^2 + h^2) + c.
void SetEndSectionOf(TklMDLMultiConduit& conduit, int end, const ElementEndSection& s) {
  // Without an end profile the three terms fold into one diameter and can't be recovered: W 30, H
  // 40 and C 10 store 50 + 10 = 60, which reads back as C 60 with W and H 0.
  if (!conduit.IsAdapterKind()) {
    conduit.SetDiameter(end - 1, std::sqrt(s.W * s.W + s.H * s.H) + s.C);
  } else {
    conduit.SetEndProfile(end - 1, {s.C, s.W, s.H, 0.0});
  }
  conduit.Invalidate();
}

// The end a kind names by its digit: the width, height and corner kinds
// of end 1 come before those of end 2 in every run of eight or four.
int EndOfKind(int kind) {
  if (kind >= 9 && kind <= 16) return kind <= 12 ? 1 : 2;
  if (kind >= 17 && kind <= 24) return kind <= 20 ? 1 : 2;
  if (kind >= 28 && kind <= 35) return kind <= 31 ? 1 : 2;
  if (kind >= 36 && kind <= 43) return kind <= 39 ? 1 : 2;
  switch (kind) {
    case kDiameter2: case kProport2: case kRadius2: case kDiaTaper2: case kHghtTaper2: case kWidTaper2:
    case kWidth2: case kOuterWidth2: case kInnerWidth2: case kHeight2: case kOuterHght2: case kInnerHght2:
    case kDepth2L: case kBreadth2L: case kDepth2H: case kBreadth2H:
      return 2;
    default:
      return 1;
  }
}

// The delta kinds that a diameter or radius kind of a rectangle keeps.
std::vector<int> KeptDeltas(int kind) {
  // The radius kinds keep what the diameter kinds of the same corner keep.
  if (kind >= 28 && kind <= 43) kind -= 19;
  // Each kind keeps the edge offsets on the sides its own corner or edge touches. Kind 36, for
  // example, has become 17 by now and keeps both the high height delta and the high width delta.
  switch (kind) {
    case 9: case 13: return {kDeltaWidthH};
    case 10: case 14: return {kDeltaWidthL};
    case 11: case 15: return {kDeltaHghtH};
    case 12: case 16: return {kDeltaHghtL};
    case 17: case 21: return {kDeltaHghtH, kDeltaWidthH};
    case 18: case 22: return {kDeltaHghtL, kDeltaWidthH};
    case 19: case 23: return {kDeltaHghtL, kDeltaWidthL};
    case 20: case 24: return {kDeltaHghtH, kDeltaWidthL};
    default: return {};
  }
}

double ReadFloat(const CritereonTyp& part, int kind) { return TklElementValues::Read(part, kind).Float; }

void WriteFloat(CritereonTyp& part, int kind, double value) {
  TklElementValues::Write(part, kind, TqmDialogValueRec::MakeFloat(value));
}

// The unit radial direction at the angle about the leg from P0 to P1, the
// angle counted as AngleOfPointAboutLineXYZ counts it.
TqmXYZArray LegDirection(const TqmXYZArray& p0, const TqmXYZArray& p1, double angle) {
  // Taking the radial point about the origin with radius 1 leaves a pure direction, which Plus can
  // scale. The leg needs a length to define the frame, so the callers return early when it is
  // under 1e-9.
  TqmEulerTransformRec frame;
  frame.MakeFromTwoPoints(p0, p1);
  return frame.RadialPoint(ZeroXYZ, angle, 1.0);
}

TqmXYZArray Plus(const TqmXYZArray& a, const TqmXYZArray& v, double f = 1.0) {
  return {a[0] + f * v[0], a[1] + f * v[1], a[2] + f * v[2]};
}

double OblqAngle(const TklMDLMultiConduit& c) {
  double angle = 0;
  // When no angle can be worked out, the result is 0 rather than an error, so the oblique width
  // and height are still computed from a defined angle.
  if (!AngleOfPointAboutLineXYZ(c.GetAxisPoint(0), c.GetAxisPoint(1), c.GetAxisPoint(2), angle)) return 0.0;
  return angle;
}

double ReadTaper(const TklMDLMultiConduit& c, int end, int kind) {
  const ElementEndSection self = EndSectionOf(c, end);
  const ElementEndSection other = EndSectionOf(c, 3 - end);
  const double length = c.AxisPointDistance(1);
  // A taper is the slope of one side, so it uses half the difference between the ends and is
  // positive when the other end is larger. With corner diameters 50 and 70 over a length of 100,
  // its tangent is 10 / 100 from end 1 and -10 / 100 from end 2.
  if (kind == kDiaTaper1 || kind == kDiaTaper2) return PolarAngle((other.C - self.C) / 2, length);
  if (kind == kHghtTaper1 || kind == kHghtTaper2) return PolarAngle(((other.H + other.C) - (self.H + self.C)) / 2, length);
  return PolarAngle(((other.W + other.C) - (self.W + self.C)) / 2, length);
}

void WriteTaper(TklMDLMultiConduit& c, int end, int kind, double v) {
  // At a right angle the tangent has no usable value, and beyond it the slope would turn round, so
  // such angles leave the part unchanged.
  if (std::abs(v) > kElementPi / 2 || std::abs(std::abs(v) - kElementPi / 2) < 1e-9) return;
  ElementEndSection self = EndSectionOf(c, end);
  ElementEndSection other = EndSectionOf(c, 3 - end);
  // This inverts ReadTaper: a tangent of 0.1 over a length of 100 gives a growth of 20 across both
  // sides, so a corner diameter of 50 at this end puts 70 at the other.
  const double grow = 2 * std::tan(v) * c.AxisPointDistance(1);
  // The value each end's own term takes; a negative result raises both so
  // that the smaller is 0.
  double* mine = nullptr;
  double* theirs = nullptr;
  if (kind == kDiaTaper1 || kind == kDiaTaper2) {
    other.C = self.C + grow;
    mine = &self.C;
    theirs = &other.C;
  } else if (kind == kHghtTaper1 || kind == kHghtTaper2) {
    // The height taper is measured between outer heights, so the other end's own corner diameter
    // is taken off again to leave its straight part. The width branch below does the same.
    other.H = self.H + self.C + grow - other.C;
    mine = &self.H;
    theirs = &other.H;
  } else {
    other.W = self.W + self.C + grow - other.C;
    mine = &self.W;
    theirs = &other.W;
  }
  // Raising both terms by the same amount keeps their difference and so the taper. With 10 here
  // and a growth of -30 the other end would be -20; both rise by 20, to 30 and 0.
  const double lowest = std::min(*mine, *theirs);
  if (lowest < 0) {
    *mine -= lowest;
    *theirs -= lowest;
  }
  SetEndSectionOf(c, end, self);
  SetEndSectionOf(c, 3 - end, other);
}

bool ValueIsZero(const CritereonTyp& part, int kind) { return TklElementValues::Read(part, kind).IsDefault(); }

// ---- the hidden rules ----

std::vector<int> Range(int first, int last) {
  std::vector<int> kinds;
  for (int k = first; k <= last; ++k) kinds.push_back(k);
  return kinds;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::array<TqmDialogHiddenRule, 105>& HiddenRules() {
  // The table is built once, on first use, and shared by all parts. An entry that is not assigned
  // has five empty sets, so that kind is hidden only when its own value is at its default.
  static const std::array<TqmDialogHiddenRule, 105> rules = [] {
    std::array<TqmDialogHiddenRule, 105> r{};
    // Diameter stands for both ends at once. With ends of 200 and 200 it equals kinds 5 and 6 and
    // may be shown, while those are hidden for equalling it; with 200 and 100 it reads 150,
    // differs from both and gives way to them.
    r[4] = {{}, {5, 6}, {}, {66, 77}, {}};
    r[5] = {{4}, {}, {}, {67, 78}, Join({Range(9, 12), Range(17, 20)})};
    r[6] = {{4}, {}, {}, {68, 79}, Join({Range(13, 16), Range(21, 24)})};
    r[7] = {{5}, {}, {}, {}, {}};
    r[8] = {{6}, {}, {}, {}, {}};
    r[9] = {{102}, {}, {55}, {67, 74, 78}, {}};
    r[10] = {{102}, {}, {55}, {67, 73, 78}, {}};
    r[11] = {{102}, {}, {56}, {67, 78, 85}, {}};
    r[12] = {{102}, {}, {56}, {67, 78, 84}, {}};
    r[13] = {{102}, {}, {55}, {68, 74, 79}, {}};
    r[14] = {{102}, {}, {55}, {68, 73, 79}, {}};
    r[15] = {{102}, {}, {56}, {68, 79, 85}, {}};
    r[16] = {{102}, {}, {56}, {68, 79, 84}, {}};
    for (int k = 0; k < 4; ++k) {
      // The square flags 98 to 101 run in the same HH, LH, LL, HL order as the corner kinds, which
      // is why one offset k serves both. An end 1 corner diameter needs straight sides at end 2
      // and none at its own end; the next line mirrors this for end 2.
      r[static_cast<std::size_t>(17 + k)] = {{}, {98 + k}, {55, 56, 72, 83}, {67, 78}, {}};
      r[static_cast<std::size_t>(21 + k)] = {{}, {98 + k}, {55, 56, 71, 82}, {68, 79}, {}};
      r[static_cast<std::size_t>(36 + k)] = {{}, {98 + k}, {55, 56}, {}, {17 + k}};
      r[static_cast<std::size_t>(40 + k)] = {{}, {98 + k}, {55, 56}, {}, {21 + k}};
    }
    // A radius gives way to the matching diameter kind through S5: whenever the diameter passes
    // the first stage, the radius is hidden, so the two are not offered together.
    r[25] = {{}, {26, 27}, {}, {}, {4}};
    r[26] = {{25}, {}, {}, {}, Join({{5}, Range(28, 31), Range(36, 39)})};
    r[27] = {{25}, {}, {}, {}, Join({{6}, Range(32, 35), Range(40, 43)})};
    r[28] = {{102}, {}, {55}, {74}, {9}};
    r[29] = {{102}, {}, {55}, {73}, {10}};
    r[30] = {{102}, {}, {56}, {85}, {11}};
    r[31] = {{102}, {}, {56}, {84}, {12}};
    r[32] = {{102}, {}, {55}, {74}, {13}};
    r[33] = {{102}, {}, {55}, {73}, {14}};
    r[34] = {{102}, {}, {56}, {85}, {15}};
    r[35] = {{102}, {}, {56}, {84}, {16}};
    // Seam and Z-Angle read the same angle offset. Flag 103 divides them: Seam needs it true and
    // Z-Angle needs it false, so at most one of them applies to a part.
    r[47] = {{}, {103}, {}, {}, {}};
    r[48] = {{103}, {}, {}, {}, {}};
    r[49] = {{46}, {}, {}, {}, {}};
    r[51] = {{}, {}, {73, 74, 84, 85}, {}, {}};
    r[52] = r[51];
    r[55] = {{}, {}, {73, 74}, {}, {}};
    r[56] = {{}, {}, {84, 85}, {}, {}};
    r[58] = {{}, {103}, {}, {}, {}};
    r[61] = r[58];
    r[59] = {{}, {}, {77}, {}, {}};
    r[62] = r[59];
    r[60] = {{}, {}, {66}, {}, {}};
    r[63] = r[60];
    r[66] = {{}, {71, 72}, {}, {}, {}};
    r[67] = {{}, {69}, {73, 74}, {}, {}};
    r[68] = {{}, {70}, {73, 74}, {}, {}};
    // An outer width that equals the corner diameter has no straight part, and one that equals
    // Width-1 has no corner; either way another kind already carries the number, so this one is
    // hidden.
    r[69] = {{5, 67}, {}, {73, 74}, {}, {}};
    r[70] = {{6, 68}, {}, {73, 74}, {}, {}};
    r[71] = {{5, 67}, {}, {}, {}, {}};
    r[72] = {{6, 68}, {}, {}, {}, {}};
    r[73] = {{}, {}, {55, 74}, {}, {}};
    r[74] = {{}, {}, {55, 73}, {}, {}};
    r[77] = {{}, {82, 83}, {}, {}, {}};
    r[78] = {{}, {80}, {84, 85}, {}, {}};
    r[79] = {{}, {81}, {84, 85}, {}, {}};
    r[80] = {{5, 78}, {}, {84, 85}, {}, {}};
    r[81] = {{6, 79}, {}, {84, 85}, {}, {}};
    r[82] = {{5, 78}, {}, {}, {}, {}};
    r[83] = {{6, 79}, {}, {}, {}, {}};
    r[84] = {{}, {}, {56, 85}, {}, {}};
    r[85] = {{}, {}, {56, 84}, {}, {}};
    r[86] = {{5, 56}, {}, {56}, {85}, {}};
    r[87] = {{5, 55}, {}, {55}, {74}, {}};
    r[88] = {{5, 56}, {}, {56}, {84}, {}};
    r[89] = {{5, 55}, {}, {55}, {73}, {}};
    r[90] = {{6, 56}, {}, {56}, {85}, {}};
    r[91] = {{6, 55}, {}, {55}, {74}, {}};
    r[92] = {{6, 56}, {}, {56}, {84}, {}};
    r[93] = {{6, 55}, {}, {55}, {73}, {}};
    return r;
  }();
  return rules;
}

bool HiddenFirstStage(const CritereonTyp& part, int kind) {
  // The bounds test must come before the table is indexed, and IsHidden relies on it as well. A
  // kind outside the table counts as hidden.
  if (kind < 0 || kind >= 105) return true;
  return HiddenRules()[static_cast<std::size_t>(kind)].HiddenFirstStage(
      TklElementValues::Read(part, kind), [&part](int b) { return TklElementValues::Read(part, b); });
}

}  // namespace

// Some kinds call Read again for others: the square flags read the deltas, and the deltas read the
// oblique width or height. Those last read only the conduit, which ends the chain; a new kind must
// not close it into a loop.
TqmDialogValueRec TklElementValues::Read(const CritereonTyp& part, int kind) {
  const TklMDLMultiConduit& c = part.GetConduit();
  const TqmXYZArray p0 = c.GetAxisPoint(0);
  const TqmXYZArray p1 = c.GetAxisPoint(1);
  const TqmXYZArray p2 = c.GetAxisPoint(2);
  const ElementEndSection s1 = EndSectionOf(c, 1);
  const ElementEndSection s2 = EndSectionOf(c, 2);
  const ElementEndSection& se = EndOfKind(kind) == 1 ? s1 : s2;
  auto f = [](double v) { return TqmDialogValueRec::MakeFloat(v); };
  if (kind >= kPoint1 && kind <= kPoint3) return TqmDialogValueRec::MakeEmptyReference();
  if ((kind >= 9 && kind <= kCornerDiaLast) || kind == kDiameter1 || kind == kDiameter2) return f(se.C);
  if ((kind >= 28 && kind <= kCornerRadLast) || kind == kRadius1 || kind == kRadius2) return f(se.C / 2);
  if (kind >= kTiltFirst && kind <= kTiltLast) return f(0.0);
  switch (kind) {
    case kDiameter: return f((s1.C + s2.C) / 2);
    case kProport1: case kProport2: return f(c.Diameter(EndOfKind(kind) - 1));
    case kRadius: return f((s1.C + s2.C) / 4);
    case kLength: return f(DistanceXYZ(p0, p1));
    case kSeam: case kZAngle: return f(c.AngleOffset());
    case kSlopeLength: return f(DistanceXYZ(p0, p2));
    case kSides: return TqmDialogValueRec::MakeInteger(c.IsRegularKind() ? c.SideCount() : 0);
    case kOblqRadius: return f(DistanceXYZ(p1, p2));
    case kOblqAngle: return f(OblqAngle(c));
    case kOblqXOffset: return f(p2[0] - p1[0]);
    case kOblqYOffset: return f(p2[1] - p1[1]);
    // The offset of the third point from the second is split along the section's own sides, which
    // are turned by the angle offset. With a radius of 10 and an angle a quarter turn past the
    // offset, the width is 10 and the height is 0.
    case kOblqWidth: return f(std::sin(OblqAngle(c) - c.AngleOffset()) * DistanceXYZ(p1, p2));
    case kOblqHeight: return f(std::cos(OblqAngle(c) - c.AngleOffset()) * DistanceXYZ(p1, p2));
    case kOblqSlope: return f(PolarAngle(DistanceXYZ(p1, p2), DistanceXYZ(p0, p1)));
    case kDiaTaper1: case kHghtTaper1: case kWidTaper1: return f(ReadTaper(c, 1, kind));
    case kDiaTaper2: case kHghtTaper2: case kWidTaper2: return f(ReadTaper(c, 2, kind));
    case kXParallel: case kYParallel: case kOblqXSlope: case kOblqYSlope: return f(0.0);
    case kWidth: return f(c.IsAdapterKind() ? c.ProfileAtFraction(0, 1, 0.5).ExtraWidth : 0.0);
    case kWidth1: case kWidth2: case kInnerWidth1: case kInnerWidth2: return f(se.W);
    case kOuterWidth1: case kOuterWidth2: case kBreadth1L: case kBreadth1H: case kBreadth2L: case kBreadth2H:
      return f(se.W + se.C);
    // Half the difference of the outer widths, less or plus the sideways shift, gives the step at
    // each edge. Outer widths of 100 and 140 with an oblique width of 20 give 70 - 50 - 20 = 0 on
    // the low side, where the edges are flush, and 40 on the high side.
    case kDeltaWidthL: return f((s2.W + s2.C) / 2 - (s1.W + s1.C) / 2 - ReadFloat(part, kOblqWidth));
    case kDeltaWidthH: return f((s2.W + s2.C) / 2 - (s1.W + s1.C) / 2 + ReadFloat(part, kOblqWidth));
    case kHeight: return f(c.IsAdapterKind() ? c.ProfileAtFraction(0, 1, 0.5).ExtraHeight : 0.0);
    case kHeight1: case kHeight2: case kInnerHght1: case kInnerHght2: return f(se.H);
    case kOuterHght1: case kOuterHght2: case kDepth1L: case kDepth1H: case kDepth2L: case kDepth2H:
      return f(se.H + se.C);
    case kDeltaHghtL: return f((s2.H + s2.C) / 2 - (s1.H + s1.C) / 2 - ReadFloat(part, kOblqHeight));
    case kDeltaHghtH: return f((s2.H + s2.C) / 2 - (s1.H + s1.C) / 2 + ReadFloat(part, kOblqHeight));
    case kSquareHH: return TqmDialogValueRec::MakeBoolean(ValueIsZero(part, kDeltaHghtH) && ValueIsZero(part, kDeltaWidthH));
    case kSquareLH: return TqmDialogValueRec::MakeBoolean(ValueIsZero(part, kDeltaHghtL) && ValueIsZero(part, kDeltaWidthH));
    case kSquareLL: return TqmDialogValueRec::MakeBoolean(ValueIsZero(part, kDeltaHghtL) && ValueIsZero(part, kDeltaWidthL));
    case kSquareHL: return TqmDialogValueRec::MakeBoolean(ValueIsZero(part, kDeltaHghtH) && ValueIsZero(part, kDeltaWidthL));
    case kSquareAny:
      return TqmDialogValueRec::MakeBoolean((ValueIsZero(part, kDeltaHghtL) || ValueIsZero(part, kDeltaHghtH)) &&
                                            (ValueIsZero(part, kDeltaWidthL) || ValueIsZero(part, kDeltaWidthH)));
    case kRoundFlag: return TqmDialogValueRec::MakeBoolean(c.IsCircularKind());
    default: return TqmDialogValueRec::MakeInteger(0);  // Object, Datum, Section, 104
  }
}

void TklElementValues::Write(CritereonTyp& part, int kind, const TqmDialogValueRec& value) {
  TklMDLMultiConduit& c = part.GetConduit();
  if (kind >= kPoint1 && kind <= kPoint3) {
    // Read answers the point kinds with the empty reference, so writing such a value back must
    // leave the point alone. Any other reference is taken to address a TqmXYZArray, whose
    // coordinates become the axis point.
    if (value.Kind == TklDialogValueKind::Reference && value.Reference &&
        value.Reference != TqmDialogValueRec::EmptyReference()) {
      c.SetAxisPoint(kind - kPoint1, *static_cast<const TqmXYZArray*>(value.Reference));
    }
    return;
  }
  if (value.Kind != TklDialogValueKind::Float) return;
  const double v = value.Float;
  // The points are held as copies, so the formulas below still see the old positions while the
  // conduit is being changed.
  const TqmXYZArray p0 = c.GetAxisPoint(0);
  const TqmXYZArray p1 = c.GetAxisPoint(1);
  const TqmXYZArray p2 = c.GetAxisPoint(2);
  const int e = EndOfKind(kind);
  ElementEndSection se = EndSectionOf(c, e);
  auto setEnd = [&](const ElementEndSection& s) { SetEndSectionOf(c, e, s); };
  auto nonNegative = [](double x) { return x < 0 ? 0.0 : x; };
  // A rectangle's diameters and radii keep the offsets between the two
  // ends' outer edges.
  const bool diameterKind = (kind >= 9 && kind <= kCornerDiaLast);
  const bool radiusKind = (kind >= 28 && kind <= kCornerRadLast);
  if (diameterKind || radiusKind) {
    const std::vector<int> kept = KeptDeltas(kind);
    std::vector<double> values;
    // The offsets must be read before the section changes, as they depend on C. If C at end 1
    // grows from 10 to 14 beside an equal end 2, the half difference becomes -2; restoring a high
    // width delta of 0 then sets the oblique width to 2, which moves the third point.
    for (int k : kept) values.push_back(ReadFloat(part, k));
    se.C = diameterKind ? v : 2 * v;
    setEnd(se);
    for (std::size_t i = 0; i < kept.size(); ++i) WriteFloat(part, kept[i], values[i]);
    return;
  }
  if (kind >= kDepth1L && kind <= kBreadth2H) {
    const bool depth = kind == kDepth1L || kind == kDepth1H || kind == kDepth2L || kind == kDepth2H;
    const bool low = kind == kDepth1L || kind == kBreadth1L || kind == kDepth2L || kind == kBreadth2L;
    // Changing a low side keeps the high delta and the reverse, so the opposite edge stays in line
    // while the outer size takes up the change. The delta is read first and written back last,
    // because the new outer size alters it.
    const int keep = depth ? (low ? kDeltaHghtH : kDeltaHghtL) : (low ? kDeltaWidthH : kDeltaWidthL);
    const double kept = ReadFloat(part, keep);
    WriteFloat(part, depth ? (e == 1 ? kOuterHght1 : kOuterHght2) : (e == 1 ? kOuterWidth1 : kOuterWidth2), v);
    WriteFloat(part, keep, kept);
    return;
  }
  switch (kind) {
    case kDiameter:
    case kRadius: {
      const double d = kind == kDiameter ? v : 2 * v;
      for (int end : {1, 2}) {
        ElementEndSection s = EndSectionOf(c, end);
        s.C = d;
        SetEndSectionOf(c, end, s);
      }
      return;
    }
    case kDiameter1: case kDiameter2: se.C = v; setEnd(se); return;
    case kRadius1: case kRadius2: se.C = 2 * v; setEnd(se); return;
    case kProport1: case kProport2: c.SetDiameter(e - 1, v); c.Invalidate(); return;
    case kLength: {
      // A leg of no length has no direction to grow along: nothing changes.
      const double length = DistanceXYZ(p0, p1);
      if (length < 1e-9) return;
      // The leg is stretched from its start: from length 10 to 15 the factor is 1.5. The third
      // point is then placed at its old offset from the new second point, so the oblique offset
      // survives.
      const TqmXYZArray q1 = InterpolateXYZ(p0, p1, v / length);
      c.SetAxisPoints({p0, q1, Plus(q1, VectorFromToXYZ(p1, p2))});
      return;
    }
    case kSlopeLength: {
      const double length = DistanceXYZ(p0, p2);
      if (length < 1e-9) return;
      // One factor scales both later points about the first, so the axis keeps its shape and its
      // angles.
      const double k = v / length;
      c.SetAxisPoints({p0, InterpolateXYZ(p0, p1, k), InterpolateXYZ(p0, p2, k)});
      return;
    }
    case kSeam: case kZAngle: c.SetAngleOffset(v); return;
    case kOblqRadius: {
      const double r = DistanceXYZ(p1, p2);
      if (r < 1e-9) return;
      c.SetAxisPoint(2, InterpolateXYZ(p1, p2, v / r));
      return;
    }
    case kOblqAngle:
      if (DistanceXYZ(p0, p1) < 1e-9) return;
      c.SetAxisPoint(2, Plus(p1, LegDirection(p0, p1, v), DistanceXYZ(p1, p2)));
      return;
    case kOblqXOffset: c.SetAxisPoint(2, {p1[0] + v, p2[1], p2[2]}); return;
    case kOblqYOffset: c.SetAxisPoint(2, {p2[0], p1[1] + v, p2[2]}); return;
    case kOblqWidth: case kOblqHeight: {
      if (DistanceXYZ(p0, p1) < 1e-9) return;
      const double along = kind == kOblqWidth ? kElementPi / 2 : 0.0;
      // Only the difference from the present value is moved, along the one direction the kind
      // measures, so the other component stays as it was. Going from 5 to 8 shifts the third point
      // by 3.
      const double change = v - ReadFloat(part, kind);
      c.SetAxisPoint(2, Plus(p2, LegDirection(p0, p1, along + c.AngleOffset()), change));
      return;
    }
    // The slope is turned into an oblique radius: a tangent of 0.5 on a leg of 100 asks for 50.
    // That write needs an existing offset for its direction, so with the second and third points
    // together nothing changes.
    case kOblqSlope: WriteFloat(part, kOblqRadius, std::tan(v) * DistanceXYZ(p0, p1)); return;
    case kDiaTaper1: case kHghtTaper1: case kWidTaper1: WriteTaper(c, 1, kind, v); return;
    case kDiaTaper2: case kHghtTaper2: case kWidTaper2: WriteTaper(c, 2, kind, v); return;
    case kWidth: case kHeight:
      for (int end : {1, 2}) {
        ElementEndSection s = EndSectionOf(c, end);
        (kind == kWidth ? s.W : s.H) = nonNegative(v);
        SetEndSectionOf(c, end, s);
      }
      return;
    case kWidth1: case kWidth2: case kInnerWidth1: case kInnerWidth2: se.W = nonNegative(v); setEnd(se); return;
    case kHeight1: case kHeight2: case kInnerHght1: case kInnerHght2: se.H = nonNegative(v); setEnd(se); return;
    // The corner diameter is left alone and sets the lower limit: an outer width of 8 on a corner
    // of 10 gives a straight part of 0 and reads back as 10.
    case kOuterWidth1: case kOuterWidth2: se.W = nonNegative(v - se.C); setEnd(se); return;
    case kOuterHght1: case kOuterHght2: se.H = nonNegative(v - se.C); setEnd(se); return;
    case kDeltaWidthL: case kDeltaWidthH: case kDeltaHghtL: case kDeltaHghtH: {
      const bool width = kind == kDeltaWidthL || kind == kDeltaWidthH;
      const ElementEndSection a = EndSectionOf(c, 1);
      const ElementEndSection b = EndSectionOf(c, 2);
      const double half = width ? (b.W + b.C) / 2 - (a.W + a.C) / 2 : (b.H + b.C) / 2 - (a.H + a.C) / 2;
      const bool low = kind == kDeltaWidthL || kind == kDeltaHghtL;
      // This solves the formulas in Read for the shift: with a half difference of 20, a low delta
      // of 5 needs an oblique width of 15 and a high delta of 5 needs -15. Section sizes stay
      // untouched.
      WriteFloat(part, width ? kOblqWidth : kOblqHeight, low ? half - v : v - half);
      return;
    }
    default:
      return;
  }
}

bool TklElementValues::IsHidden(const CritereonTyp& part, int kind) {
  if (HiddenFirstStage(part, kind)) return true;
  const TqmDialogHiddenRule& rule = HiddenRules()[static_cast<std::size_t>(kind)];
  // The kinds in S5 are judged by their first stage alone; their own S5 sets are not followed.
  return std::any_of(rule.S5.begin(), rule.S5.end(), [&part](int b) { return !HiddenFirstStage(part, b); });
}

bool TklElementValues::IsLocked(const CritereonTyp& part, const CritereonSetTyp* design, int kind) {
  if (Read(part, kind).Kind == TklDialogValueKind::Boolean) return true;
  const TqmMatchLinkRec& link = part.GetConduit().GetMatchLink();
  // Diameter sets both ends together, so a neighbour at either end fixes it, even when no design
  // is given. The single end diameters need the design to find their neighbours.
  if (kind == kDiameter) return link.Neighbour(1) != 0 || link.Neighbour(2) != 0;
  if ((kind != kDiameter1 && kind != kDiameter2) || !design) return false;
  const int self = design->IndexOfPart(&part);
  for (int end : {1, 2}) {
    const int neighbour = design->IndexOfPartID(link.Neighbour(end));
    if (neighbour < 1) continue;
    // Growth locks both end diameters as soon as one neighbour is found, whereas a taper locks
    // only an end whose code in the relation to that neighbour is not zero.
    if (link.SectionChange == static_cast<std::uint8_t>(TklSectionChange::Grow)) return true;
    if (link.SectionChange == static_cast<std::uint8_t>(TklSectionChange::Taper)) {
      TqmEndRelationRec relation{};
      design->RelateParts(self, neighbour, relation);
      if (relation.ThisCodes[kind == kDiameter1 ? 1 : 2] != 0) return true;
    }
  }
  return false;
}
