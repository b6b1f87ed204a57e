#pragma once
// Holds the tracked point on a ray from a datum point that makes a given
// angle with a reference line (the axis of a neighbouring part). Of the four
// rays at that angle in the plane of the reference and the point (the angle
// either side, and both turned half round) the one nearest the point wins.
//
// Non-visual.

#include "commands/modifiers/Kel3DLineModifier.h"

class Tkl3DLineRelativeAngleModify : public Tkl3DLineModifier {
 public:
  // The angle in radians; the line follows the point at once.
  Tkl3DLineRelativeAngleModify(const TqmPointRec& datum, bool clampStart, bool clampEnd, double angle,
                               const TqmLineRec& reference, const TqmPointRec& point);

  // Set up again in place.
  void Init(const TqmPointRec& datum, bool clampStart, bool clampEnd, double angle, const TqmLineRec& reference,
            const TqmPointRec& point);
  // The ray through the datum nearest the point.
  virtual void UpdateLine(const TqmPointRec& point);
  // Of the candidates angle, -angle, angle + pi and pi - angle, the one
  // nearest the current angle (the first on a tie); forward tells whether it
  // is one of the first two.
  virtual double NearestAngle(bool& forward, double angle, double current) const;

  void ModifyPoint(TklView* view, TqmPointRec& point) override;
  void ProjectOntoLine(TqmPointRec& point) override;

  const TqmLineRec& Reference() const { return reference_; }
  const TqmPointRec& Datum() const { return datum_; }
  double Angle() const { return angle_; }
  bool IsForward() const { return forward_; }

 private:
  TqmLineRec reference_;
  TqmPointRec datum_;
  double angle_ = 0.0;
  bool forward_ = true;
};
