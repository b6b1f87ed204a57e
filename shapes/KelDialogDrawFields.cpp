/*
 * Draws the dimension that illustrates a dialog field, choosing the geometry by the field's kind
 * number. Element fields take their points from one part's conduit; relative fields first work out
 * the geometry of a pair of elements and measure between its points. Points are handled as arrays
 * and converted only when a line or arc is handed to the stream. A null result means that the kind
 * has no drawing or that the geometry does not allow one. The two groups at the end create fields
 * of these drawing types.
 */
#include "shapes/KelDialogDrawFields.h"

#include "drawing/KelCADStream.h"
#include "engine/KestCriterion.h"
#include "engine/KestDuct.h"
#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"
#include "foundation/KelUnitModule.h"
#include "shapes/KelDialogElementValues.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelDialogRelativeValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDrawPi = std::numbers::pi;

TqmPointRec DrawPoint(const TqmXYZArray& a) { return TqmPointRec{}.MakeFromArray(a); }

TqmXYZArray DrawAdd(const TqmXYZArray& a, const TqmXYZArray& v, double f = 1.0) {
  return {a[0] + f * v[0], a[1] + f * v[1], a[2] + f * v[2]};
}

// The radial offset at the angle and distance in the frame of the leg from
// A to B.
TqmXYZArray LegOffset(const TqmXYZArray& a, const TqmXYZArray& b, double angle, double distance) {
  TqmEulerTransformRec frame;
  frame.MakeFromTwoPoints(a, b);
  // Taken about the origin and not about A, so the result is a pure shift that callers can add to
  // any centre along the leg.
  return frame.RadialPoint(ZeroXYZ, angle, distance);
}

double ElementValue(const CritereonTyp& part, int kind) { return TklElementValues::Read(part, kind).Float; }

// The line across a section: from the centre at the placement angle and
// at the opposite one, each at half the diameter.
TklDimensionEntity* AcrossSection(TklCADStream& stream, const std::string& label, const TqmAxisRec& axis,
                                  const TqmXYZArray& centre, double diameter, double first, double second) {
  // Subtracting the angle offset turns a section angle into one of the leg's frame: with an offset
  // of 0.3, section angle 0 lies at -0.3 and the opposite point at pi - 0.3.
  const TqmXYZArray a = DrawAdd(centre, LegOffset(axis.Start, axis.AxisPoint, first - axis.AngleOffset, diameter / 2));
  const TqmXYZArray b =
      DrawAdd(centre, LegOffset(axis.Start, axis.AxisPoint, second - axis.AngleOffset, diameter / 2));
  return TklAkDims::AddLine(stream, label, DrawPoint(a), DrawPoint(b));
}

// The diameter and radius dimensions: Where is 0 for the middle, 1 or 2
// for an end.
TklDimensionEntity* DrawDiameter(TklCADStream& stream, const std::string& label, CritereonTyp& part, int where,
                                 bool radius) {
  TklMDLMultiConduit& conduit = part.GetConduit();
  auto centreOf = [where](const TklMDLMorphConduit& piece) {
    const TqmAxisRec& axis = piece.GetAxis();
    return where == 0 ? InterpolateXYZ(axis.Start, axis.End, 0.5) : where == 1 ? axis.Start : axis.End;
  };
  auto diameterOf = [where](const TklMDLMorphConduit& piece) {
    // The middle takes the mean of the two ends, so a taper from 400 to 300 shows 350. Ends count
    // from 1 here but from 0 in the conduit, hence the less one.
    return where == 0 ? (piece.Diameter(0) + piece.Diameter(1)) / 2 : piece.Diameter(where - 1);
  };
  const bool polygon = conduit.IsRegularKind() && conduit.SideCount() > 0;
  if (radius) {
    const TqmAxisRec& axis = conduit.GetAxis();
    // A polygon's radius is drawn an eighth of a turn round from the zero direction, other
    // sections' along it.
    const double angle = (polygon ? kDrawPi / 4 : 0.0) - axis.AngleOffset;
    const TqmXYZArray centre = centreOf(conduit);
    const TqmXYZArray rim = DrawAdd(centre, LegOffset(axis.Start, axis.AxisPoint, angle, diameterOf(conduit) / 2));
    return TklAkDims::AddLine(stream, label, DrawPoint(centre), DrawPoint(rim));
  }
  if (!polygon) {
    return AcrossSection(stream, label, conduit.GetAxis(), centreOf(conduit), diameterOf(conduit), 0.0, kDrawPi);
  }
  // A polygon: across from the middle of one face to the opposite face.
  const int sides = conduit.SideCount();
  const TklMDLMorphConduit& first = *conduit.Piece(2);
  // The opposite face lies half the side count after piece 2: piece 5 for six sides, piece 6 for
  // eight. The cap at the side count only takes effect below three sides.
  const TklMDLMorphConduit& second = *conduit.Piece(std::min(sides, sides / 2 + 2));
  // Each face is a piece with its own axis and angle offset, so the two ends of the line are
  // worked out in separate frames.
  const TqmXYZArray a = DrawAdd(centreOf(first), LegOffset(first.GetAxis().Start, first.GetAxis().AxisPoint,
                                                           -first.AngleOffset(), diameterOf(first) / 2));
  const TqmXYZArray b = DrawAdd(centreOf(second), LegOffset(second.GetAxis().Start, second.GetAxis().AxisPoint,
                                                            -second.AngleOffset(), diameterOf(second) / 2));
  return TklAkDims::AddLine(stream, label, DrawPoint(a), DrawPoint(b));
}

// Width (across) or height (Across false) of an end section: W across, H
// the other way.
TklDimensionEntity* DrawSectionSize(TklCADStream& stream, const std::string& label, const TklMDLMultiConduit& c,
                                    int end, double w, double h, bool across) {
  const TqmAxisRec& axis = c.GetAxis();
  const double a = axis.AngleOffset;
  const TqmXYZArray centre = end == 1 ? axis.Start : axis.End;
  // Both ends of the duct use the frame of the whole axis, so a size is measured in the same
  // directions at either end.
  auto at = [&](double angle, double distance) { return LegOffset(axis.Start, axis.AxisPoint, angle, distance); };
  TqmXYZArray p, q, shift;
  if (across) {
    p = DrawAdd(centre, at(kDrawPi / 2 - a, w / 2));
    q = DrawAdd(centre, at(-kDrawPi / 2 - a, w / 2));
    // Moves the line from the middle of the section out to its edge. For a width of 400 and a
    // height of 200, the ends lie 200 to each side of the centre and the line is shifted by 100.
    shift = at(-a, h / 2);
  } else {
    p = DrawAdd(centre, at(-a, h / 2));
    q = DrawAdd(centre, at(kDrawPi - a, h / 2));
    shift = at(kDrawPi / 2 - a, w / 2);
  }
  return TklAkDims::AddLine(stream, label, DrawPoint(DrawAdd(p, shift)), DrawPoint(DrawAdd(q, shift)));
}

}  // namespace

TklDimensionEntity* TklAkDims::AddLine(TklCADStream& stream, const std::string& label, const TqmPointRec& a,
                                       const TqmPointRec& b) {
  // The value shown is the distance between the two points, so it agrees with the drawn line
  // whatever the caller measured.
  return stream.AddLineDimension(label, a, b, 1, a.DistanceTo(b), nullptr, TklUnits::LengthMeasurement());
}

TklDimensionEntity* TklAkDims::AddAngle(TklCADStream& stream, const std::string& label, const TqmPointRec& centre,
                                        const TqmPointRec& normalPoint, double startAngle, double endAngle,
                                        double radius) {
  // The arc's plane is square to the vector from the centre to the normal point, so those two must
  // differ. The value shown is the sweep: from 0 to pi / 2 it is pi / 2.
  return stream.AddArcDimensionFromCentreNormalAngles(label, centre, centre.VectorTo(normalPoint), 0.0, startAngle,
                                                      endAngle, radius, 0, endAngle - startAngle);
}

TklDimensionEntity* DialogDrawElementFieldType::DrawDimension(TklCADStream& stream) {
  CritereonTyp* part = GetPart();
  if (!part) return nullptr;
  const int kind = GetKind();
  const std::string label = TklDialogKinds::ElementLabel(kind);
  TklMDLMultiConduit& c = part->GetConduit();
  const TqmXYZArray p0 = c.GetAxisPoint(0);
  const TqmXYZArray p1 = c.GetAxisPoint(1);
  const TqmXYZArray p2 = c.GetAxisPoint(2);
  // Carries the step from point 1 to point 2 back to point 0, so that the kinds using it can
  // measure from the start of the axis.
  const TqmXYZArray oblique = DrawAdd(p0, VectorFromToXYZ(p1, p2));
  // The end a kind's digit names.
  const bool endTwo = (kind >= 13 && kind <= 16) || (kind >= 21 && kind <= 24) || (kind >= 32 && kind <= 35) ||
                      (kind >= 40 && kind <= 43) || kind == 6 || kind == 27;
  if (kind == 4) return DrawDiameter(stream, label, *part, 0, false);
  // The kinds from 9 on run in blocks of four that alternate between the ends: 9 to 12 are end 1,
  // 13 to 16 end 2, 17 to 20 end 1 and 21 to 24 end 2.
  if (kind == 5 || kind == 6 || (kind >= 9 && kind <= 24)) return DrawDiameter(stream, label, *part, endTwo ? 2 : 1, false);
  if (kind == 25) return DrawDiameter(stream, label, *part, 0, true);
  // The same blocks for the radius, 19 higher: 28 to 31 are end 1, 32 to 35 end 2, and so on to
  // 43.
  if (kind == 26 || kind == 27 || (kind >= 28 && kind <= 43)) return DrawDiameter(stream, label, *part, endTwo ? 2 : 1, true);
  auto line = [&](const TqmXYZArray& a, const TqmXYZArray& b) {
    return TklAkDims::AddLine(stream, label, DrawPoint(a), DrawPoint(b));
  };
  auto value = [&](int k) { return ElementValue(*part, k); };
  switch (kind) {
    case 46: return line(p1, p0);
    case 49: return line(p2, p0);
    case 47: return stream.AddFloatDimension(label, TklUnits::RadianUnit(), c.AngleOffset(), TklUnits::AngleMeasurement());
    case 51: return line(oblique, p0);
    case 52: {
      const double r = DistanceXYZ(p1, p2);
      // The distance from point 1 to point 2 serves as the arc's radius; with the two together
      // there is no arc to draw.
      if (r < 1e-9) return nullptr;
      return TklAkDims::AddAngle(stream, label, DrawPoint(p0), DrawPoint(p1), 0.0, NormalizeAngleNear(0.0, value(52)), r);
    }
    // Only X is taken from the oblique point, so the line shows the X share of that step; the next
    // kind does the same for Y.
    case 53: return line(p0, {oblique[0], p0[1], p0[2]});
    case 54: return line(p0, {p0[0], oblique[1], p0[2]});
    case 55:
    case 56: {
      const double along = (kind == 55 ? kDrawPi / 2 : 0.0) + c.AngleOffset();
      return line(p0, DrawAdd(p0, LegOffset(p0, p1, along, value(kind))));
    }
    // A width and its height are 11 kinds apart, 67 with 78 up to 72 with 83. Both are passed for
    // either dimension, since one gives the line's length and the other its shift to the edge.
    // Kinds that share a case get the same drawing.
    case 66: case 67: return DrawSectionSize(stream, label, c, 1, value(67), value(78), true);
    case 68: return DrawSectionSize(stream, label, c, 2, value(68), value(79), true);
    case 69: case 87: case 89: return DrawSectionSize(stream, label, c, 1, value(69), value(80), true);
    case 70: case 91: case 93: return DrawSectionSize(stream, label, c, 2, value(70), value(81), true);
    case 71: return DrawSectionSize(stream, label, c, 1, value(71), value(82), true);
    case 72: return DrawSectionSize(stream, label, c, 2, value(72), value(83), true);
    // The same pairs again, with the last argument turning the line to the height.
    case 77: case 78: return DrawSectionSize(stream, label, c, 1, value(67), value(78), false);
    case 79: return DrawSectionSize(stream, label, c, 2, value(68), value(79), false);
    case 80: case 86: case 88: return DrawSectionSize(stream, label, c, 1, value(69), value(80), false);
    case 81: case 90: case 92: return DrawSectionSize(stream, label, c, 2, value(70), value(81), false);
    case 82: return DrawSectionSize(stream, label, c, 1, value(71), value(82), false);
    case 83: return DrawSectionSize(stream, label, c, 2, value(72), value(83), false);
    case 73: case 74: case 84: case 85: {
      const bool width = kind == 73 || kind == 74;
      const bool low = kind == 73 || kind == 84;
      const double first = value(width ? 69 : 80) / 2;
      const double shift = value(width ? 55 : 56);
      // Both distances are set off from the start of the axis, so the line is the step between the
      // two sections' edges on one side. With widths 400 and 300 and a shift of 20, the first is
      // 200 and the second 170 on the high side or 130 on the low side, which gives lines of 30
      // and 70.
      const double second = value(width ? 70 : 81) / 2 + (low ? -shift : shift);
      const double angle = width ? (low ? -kDrawPi / 2 : kDrawPi / 2) : (low ? kDrawPi : 0.0);
      return line(DrawAdd(p0, LegOffset(p0, p1, angle, first)), DrawAdd(p0, LegOffset(p0, p1, angle, second)));
    }
    default: return nullptr;
  }
}

TklDimensionEntity* DialogDrawRelativeFieldType::DrawDimension(TklCADStream& stream) {
  DialogGroup* group = GetGroup();
  const Ductsetyp* design = group ? group->GetDesign() : nullptr;
  const int a = group ? group->ElementIndex(1) : 0;
  const int b = group ? group->ElementIndex(2) : 0;
  TqmDialogPairRec g;
  // The design is tested first because Make is handed a reference to it; without a group it is
  // null and the zero indexes are not used.
  if (!design || !g.Make(*design, a, b)) return nullptr;
  const int kind = GetKind();
  const std::string label = TklDialogKinds::RelativeLabel(kind);
  auto line = [&](const TqmXYZArray& p, const TqmXYZArray& q) {
    return TklAkDims::AddLine(stream, label, DrawPoint(p), DrawPoint(q));
  };
  if (kind >= 2 && kind <= 5) {
    const TqmDialogPairRec::Beta beta = g.BetaOf(kind);
    double a1 = 0;
    double a2 = 0;
    if (!beta.Angles(a1, a2)) return nullptr;
    // The second distance is taken from element 2's own line.
    const double radius = std::min(DistanceXYZ(beta.EndA, beta.P), DistanceXYZ(beta.EndB, beta.Q));
    return TklAkDims::AddAngle(stream, label, DrawPoint(beta.P), DrawPoint(DrawAdd(beta.P, beta.N)), a1, a2, radius);
  }
  if (kind >= 14 && kind <= 17) {
    // The four kinds cover the pairs of ends: the half of the remainder picks element 1's end and
    // its parity element 2's. Kind 16 leaves 2, which gives A2 with B0.
    const TqmXYZArray endA = (kind - 14) / 2 == 0 ? g.A0 : g.A2;
    const TqmXYZArray endB = (kind - 14) % 2 == 0 ? g.B0 : g.B2;
    // Measures along element 1's axis, from its end to the foot of the perpendicular from element
    // 2's end.
    return line(endA, ProjectPointOnLineXYZ(g.A0, g.A2, endB, false));
  }
  if (kind >= 24 && kind <= 27) {
    const TqmLineRec connector = design->GetConduit(a)->EndLine((kind - 24) / 2).ConnectorTo(
        design->GetConduit(b)->EndLine((kind - 24) % 2));
    return TklAkDims::AddLine(stream, label, connector.StartPoint(), connector.EndPoint());
  }
  switch (kind) {
    case 1: return stream.AddLabelDimension(label, TklRelativeValues::RelationName(*design, a, b, true));
    case 6: return line(g.CrossA, g.CrossB);
    case 7: return line(g.A0, g.CrossA);
    case 8: return line(g.A2, g.CrossA);
    case 13: {
      // This distance is only drawn for parallel axes; others get no dimension.
      if (!LinesParallelXYZ(g.A0, g.A2, g.B0, g.B2)) return nullptr;
      TqmXYZArray p, q;
      ClosestPointsOfLinesXYZ(g.A0, g.A2, g.B0, g.B2, p, q);
      return line(p, q);
    }
    // The perpendicular itself, from element 2's end to element 1's axis, where kinds 14 to 17
    // measure along that axis.
    case 18: return line(g.B0, ProjectPointOnLineXYZ(g.A0, g.A2, g.B0, false));
    case 19: return line(g.B2, ProjectPointOnLineXYZ(g.A0, g.A2, g.B2, false));
    case 20: {
      const TqmXYZArray leg = VectorFromToXYZ(g.A0, g.A1);
      // Element 1's first leg is moved to pass through the crossing point on element 2, and the
      // angle of B0 is taken about that line.
      const TqmXYZArray through = DrawAdd(g.CrossB, leg);
      double angle = 0;
      if (!AngleOfPointAboutLineXYZ(g.CrossB, through, g.B0, angle)) return nullptr;
      const TqmXYZArray foot = ProjectPointOnLineXYZ(g.CrossB, through, g.B0, false);
      const double distance = DistanceXYZ(foot, g.B0);
      // B0 on the line itself would leave an arc without a radius.
      if (distance < 1e-9) return nullptr;
      // The foot of the perpendicular is the centre and the leg the normal, so the arc lies square
      // to the leg and ends towards B0.
      return TklAkDims::AddAngle(stream, label, DrawPoint(foot), DrawPoint(DrawAdd(foot, leg)), 0.0, angle, distance);
    }
    default: return nullptr;
  }
}

DialogField* DialogDrawElementFieldGroup::AddFieldOfKind(int kind) { return AddNewField<DialogDrawElementFieldType>(kind); }

DialogField* DialogDrawRelativeFieldGroup::AddFieldOfKind(int kind) { return AddNewField<DialogDrawRelativeFieldType>(kind); }
