/*
 * Works out how two linked parts lie to each other, and whether an angle falls inside a span of
 * conduit faces. CompleteEndRelation projects both axes on their common bisector to get facing
 * ends and overlap positions, then lets the link codes, which must be filled in beforehand,
 * overrule the facing ends. The joined tests read the same codes. Kind names come from texts that
 * Start creates and Stop drops; the built-in names stand in while there are none.
 */
#include "engine/KestEndRelation.h"

#include "foundation/KelDistance.h"
#include "foundation/KelMath.h"
#include "foundation/KelText.h"

#include <cmath>

namespace {

struct KindName {
  const char* Key;
  const char* Default;
};

// Indexed by TklEndLinkKind, so the order must follow that enum.
constexpr std::array<KindName, kEndLinkKindCount> kKindNames{{
    {"SQUARE_STR", "SQUARE"},
    {"JUNC_STR", "JUNC"},
    {"BEND_STR", "BEND"},
    {"TEE_STR", "TEE"},
    {"TEEoN_STR", "TEEoN"},
}};

std::array<TklText*, kEndLinkKindCount>& KindTexts() {
  static std::array<TklText*, kEndLinkKindCount> texts{};
  return texts;
}

bool Joined(std::uint8_t code) { return code == 2 || code == 3; }

// The distance from A0 of P's foot on the line through A0 along the unit M.
double Projected(const TqmXYZArray& a0, const TqmXYZArray& m, const TqmXYZArray& p) {
  // With a0 at the origin and m along x, p at (3, 4, 0) gives r = 5, cosine 0.6 and a result of 3.
  // A point behind a0 comes out negative.
  const double r = DistanceXYZ(a0, p);
  const TqmXYZArray along = OffsetPointXYZ(ZeroXYZ, ScaleXYZ(m, r), a0);
  return r * std::cos(AngleAtVertexXYZ(a0, along, p));
}

}  // namespace

void CompleteEndRelation(TqmEndRelationRec& relation, const TqmXYZTriple& thisAxis, const TqmXYZTriple& otherAxis) {
  const TqmXYZArray& a0 = thisAxis[0];
  const TqmXYZArray& a2 = thisAxis[2];
  TqmXYZArray b0 = otherAxis[0];
  TqmXYZArray b2 = otherAxis[2];
  const double theta = AngleBetweenLinesXYZ(a0, a2, b0, b2);
  const bool reversed = FloatSign(std::cos(theta)) < 0;
  // Without the swap, the directions of two opposite axes would cancel and leave no usable
  // bisector. From here on b0 may be B's finish, which the reversed branches below undo.
  if (reversed) std::swap(b0, b2);

  const double la = DistanceXYZ(a0, a2);
  const double lb = DistanceXYZ(b0, b2);
  const TqmXYZArray ua = UnitDirectionXYZ(a0, a2);
  const TqmXYZArray ub = UnitDirectionXYZ(b0, b2);
  // The unit bisector of the two directions.
  const TqmXYZArray m = UnitDirectionXYZ(ZeroXYZ, OffsetPointXYZ(ZeroXYZ, ua, ub));

  const double ta = Projected(a0, m, a2);
  const double tb0 = Projected(a0, m, b0);
  const double tb2 = Projected(a0, m, b2);

  // Compares the middles along the bisector. A from 0 to 10 and B from 20 to 30 give 5 > 25,
  // false, so A's finish (1) and B's start (0) face each other. If B runs from 30 to 20 it is
  // swapped first, and the flip makes its facing end 1.
  relation.ThisFacingEnd = ta / 2 > (tb0 + tb2) / 2 ? 0 : 1;
  relation.OtherFacingEnd = static_cast<std::uint8_t>(1 - relation.ThisFacingEnd);
  if (reversed) relation.OtherFacingEnd = static_cast<std::uint8_t>(1 - relation.OtherFacingEnd);

  double mid = 0.0;
  double offset = 0.0;
  OverlapMidpoint(ta, tb0, tb2, mid, offset);
  // A part of no length has its overlap at its start.
  relation.ThisPosition = SameFloat(ta, 0.0) ? 0.0 : mid / ta * la;
  if (reversed) {
    // Measures from B's own start, which sits at tb2 after the swap: tb0 4, tb2 10, offset 2 and
    // lb 6 give (2 + 4 - 10) / (4 - 10) * 6 = 4.
    relation.OtherPosition = SameFloat(tb0, tb2) ? 0.0 : (offset + tb0 - tb2) / (tb0 - tb2) * lb;
  } else {
    relation.OtherPosition = SameFloat(tb0, tb2) ? 0.0 : offset / (tb2 - tb0) * lb;
  }

  const bool backwards = FloatSign(std::cos(theta)) < 0;
  // Later lines win, so an end of the other part that meets this part's body (code 3) overrules
  // this part's own joined end.
  if (Joined(relation.ThisCodes[1])) relation.ThisFacingEnd = 0;
  if (Joined(relation.ThisCodes[2])) relation.ThisFacingEnd = 1;
  if (relation.OtherCodes[1] == 3) relation.ThisFacingEnd = backwards ? 0 : 1;
  if (relation.OtherCodes[2] == 3) relation.ThisFacingEnd = backwards ? 1 : 0;
  if (Joined(relation.OtherCodes[1])) relation.OtherFacingEnd = 0;
  if (Joined(relation.OtherCodes[2])) relation.OtherFacingEnd = 1;
}

bool EndIsJoined(const TqmEndRelationRec& relation, int end) {
  if (end != 0 && end != 1) return false;
  return Joined(relation.ThisCodes[static_cast<std::size_t>(end + 1)]);
}

bool EitherEndJoined(const TqmEndRelationRec& relation) { return EndIsJoined(relation, 0) || EndIsJoined(relation, 1); }

bool AnyEndJoined(const TqmEndRelationRec& relation) {
  return Joined(relation.ThisCodes[1]) || Joined(relation.ThisCodes[2]) || Joined(relation.OtherCodes[1]) ||
         Joined(relation.OtherCodes[2]);
}

bool AnyLinkCode(const std::array<std::uint8_t, 3>& codes) { return codes[0] != 0 || codes[1] != 0 || codes[2] != 0; }

bool PositionInFaceSpan(int face, int mode, int firstFace, int lastFace, bool& onBoundary, double firstAngle,
                        double lastAngle, double scale, double angle) {
  // A plain arc test makes its arc for this one angle.
  TklAngleArc span;
  span.Scale = scale;
  span.Start = firstAngle;
  span.EndGiven = lastAngle;
  const bool plainArc = firstFace == 0 || lastFace == 0 || (firstFace == face && lastFace == face);
  return PositionInFaceSpan(face, mode, firstFace, lastFace, onBoundary,
                            plainArc ? ReadyAngleArc(span, scale, firstAngle, lastAngle) : span, angle);
}

bool PositionInFaceSpan(int face, int mode, int firstFace, int lastFace, bool& onBoundary, const TklAngleArc& span,
                        double angle) {
  onBoundary = false;
  if (firstFace == 0 || lastFace == 0 || (firstFace == face && lastFace == face)) {
    return AngleInArc(mode, span, angle, onBoundary);
  }
  const double firstAngle = span.Start;
  const double lastAngle = span.EndGiven;
  const double scale = span.Scale;
  // At a span end the angle decides: past the end inward is inside, the end
  // itself counts as the mode says.
  auto atSpanEnd = [&](double limit, bool inwardIsGreater) {
    // Brings the angle to the turn nearest the limit, so that plain < and > hold across the zero
    // direction.
    const double h = NormalizeAngleNear(limit, angle);
    onBoundary = SameFloat(0.0, (h - limit) / scale);
    const bool inward = inwardIsGreater ? h > limit : h < limit;
    if (inward) return !(onBoundary && mode == -1);
    return onBoundary && mode == 1;
  };
  if (face == firstFace) return atSpanEnd(firstAngle, true);
  if (face == lastFace) return atSpanEnd(lastAngle, false);
  // Start and end share a piece and the asked piece is another one. It is inside only if the span
  // goes right round the conduit, that is, if it starts beyond its own end on the shared piece.
  if (firstFace == lastFace) return NormalizeAngleNear(lastAngle, firstAngle) > lastAngle;
  if (firstFace < lastFace) return firstFace < face && face < lastFace;
  // The span runs over the highest piece number: from 5 to 2, pieces above 5 and piece 1 are
  // inside, 3 and 4 are not.
  return face > firstFace || face < lastFace;
}

std::string KestEndRelation::KindName(int kind) {
  if (kind < 0 || kind >= kEndLinkKindCount) return {};
  const TklText* text = KindTexts()[static_cast<std::size_t>(kind)];
  return text ? text->GetText() : kKindNames[static_cast<std::size_t>(kind)].Default;
}

void KestEndRelation::Start() {
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    KindTexts()[k] = CurrentTextClass::CreateText(kKindNames[k].Key, kKindNames[k].Default);
  }
}

// The text layer frees the texts.
void KestEndRelation::Stop() { KindTexts() = {}; }
