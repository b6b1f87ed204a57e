/*
 * Rebuilds the line from the datum before each use, so that it follows the point, and leaves the
 * actual projection to the base class. UpdateLine measures the point's angle in a frame set on the
 * reference line, lets NearestAngle choose among the allowed angles, and turns the choice back
 * into a line in model space.
 */
#include "commands/modifiers/KelModifyRelativeAngleLine.h"

#include "foundation/KelMath.h"
#include "foundation/KelMatrix.h"

#include <cmath>
#include <numbers>

Tkl3DLineRelativeAngleModify::Tkl3DLineRelativeAngleModify(const TqmPointRec& datum, bool clampStart, bool clampEnd,
                                                           double angle, const TqmLineRec& reference,
                                                           const TqmPointRec& point)
    : Tkl3DLineModifier(TqmLineRec().MakeFromPoints(datum, datum), clampStart, clampEnd) {
  // During construction the virtual UpdateLine and NearestAngle resolve to this class's versions,
  // not to those of a subclass.
  Init(datum, clampStart, clampEnd, angle, reference, point);
}

void Tkl3DLineRelativeAngleModify::Init(const TqmPointRec& datum, bool clampStart, bool clampEnd, double angle,
                                        const TqmLineRec& reference, const TqmPointRec& point) {
  SetClamps(clampStart, clampEnd);
  reference_ = reference;
  datum_ = TqmPointRec().Make(datum.X, datum.Y, datum.Z);
  angle_ = angle;
  SetLine(TqmLineRec().MakeFromPoints(datum_, datum_));
  UpdateLine(point);
}

double Tkl3DLineRelativeAngleModify::NearestAngle(bool& forward, double angle, double current) const {
  const double c = NormalizeAngleNear(0.0, current);
  // With an angle of 30 degrees and the point at 170, the candidates brought near 170 are 30, 330,
  // 210 and 150. They differ by 140, 160, 40 and 20, so the last wins and forward becomes false.
  const double candidates[4] = {angle, -angle, angle + std::numbers::pi, std::numbers::pi - angle};
  int winner = 0;
  double best = 0.0;
  double result = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double near = NormalizeAngleNear(c, candidates[i]);
    const double difference = std::abs(near - c);
    // The first candidate seeds best; the strict comparison then keeps the earlier one on a tie.
    if (i == 0 || difference < best) {
      best = difference;
      winner = i;
      result = near;
    }
  }
  forward = winner < 2;
  return result;
}

void Tkl3DLineRelativeAngleModify::UpdateLine(const TqmPointRec& point) {
  const TqmPointRec p = TqmPointRec().Make(point.X, point.Y, point.Z);
  const TqmVectorRec v = datum_.VectorTo(p);
  const TqmVectorRec r = reference_.UnitDirection();
  // The second direction runs to the point itself, so the frame's plane turns with the point
  // around the reference, and the angle can be read from X and Y alone.
  const TqmMatrixRec frame = TqmMatrixRec().MakeFrame(datum_, r, v);
  const TqmPointRec q = frame.Inverse().TransformPoint(p);
  const double a = NearestAngle(forward_, angle_, std::atan2(q.Y, q.X));
  const TqmPointRec ray = frame.TransformPoint(TqmPointRec().Make(std::cos(a), std::sin(a), 0));
  SetLine(TqmLineRec().MakeFromPoints(datum_, ray));
}

void Tkl3DLineRelativeAngleModify::ModifyPoint(TklView* view, TqmPointRec& point) {
  UpdateLine(point);
  Tkl3DLineModifier::ModifyPoint(view, point);
}

void Tkl3DLineRelativeAngleModify::ProjectOntoLine(TqmPointRec& point) {
  UpdateLine(point);
  Tkl3DLineModifier::ProjectOntoLine(point);
}
