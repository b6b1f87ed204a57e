#pragma once
// An oblique frustum: a cone whose end circle is moved sideways within its
// own plane, so the two end planes stay parallel while the end circle is
// centred on any given point. The skew is a translation in the cone's local
// coordinates, perpendicular to the axis (local X).
//
// The module also holds the settings "Show Seams", "Global Net Angle" and
// "Use Global Net Angle" and the colour packet seam lines are drawn in.

#include "drawing/KelConeEntity.h"
#include "foundation/KelMatrix.h"

#include <numbers>

class TklDrawColorPacket;

class TklSkewConeEntity : public TklConeEntity {
 public:
  TklSkewConeEntity();
  ARCLUME_ENTITY_CLASS(TklSkewConeEntity)

  // The axis runs from the start centre towards the axis point; the end
  // circle lies in the plane through the end centre square to the axis and
  // is centred on it.
  static TklOwnedEntity<TklSkewConeEntity> Create(const TqmPointRec& startCentre, const TqmPointRec& axisPoint,
                                                  const TqmPointRec& endCentre, double roll, double startAngle,
                                                  double endAngle, double startRadius, double endRadius);
  // The same in place.
  void Initialise(const TqmPointRec& startCentre, const TqmPointRec& axisPoint, const TqmPointRec& endCentre,
                  double roll, double startAngle, double endAngle, double startRadius, double endRadius);

  // Along the axis by the height, then the skew, then the placement.
  virtual TqmMatrixRec SkewedEndFrame() const;
  // The distance from the start centre to the end plane along the axis.
  virtual double AxisLength() const { return Height(); }
  virtual double CentreDistance() const;
  // How far the end centre is moved from the axis.
  virtual double SkewDistance() const;
  virtual TqmPointRec SkewedEndCentre() const;
  virtual TqmMatrixRec GetSkew() const { return skew_; }

  TqmMatrixRec DrawEndFrame() const override { return SkewedEndFrame(); }
  void Assign(const TklEntity& source) override;

  // Module start-up: the settings and the seam colour packet.
  static void Start();
  static void Stop();
  static bool ShowSeams();
  static void SetShowSeams(bool show);
  // "Global Net Angle" in radians; it sizes the flat books' work, so a
  // settings file may give from a 4096th of a turn to one turn.
  static constexpr double kMinNetAngle = 2 * std::numbers::pi / 4096;
  static constexpr double kMaxNetAngle = 2 * std::numbers::pi;
  static double GlobalNetAngle();
  static bool UseGlobalNetAngle();
  // Pen and fill of draw states 1 and 3 fuchsia; none before start-up.
  static TklDrawColorPacket* SeamColorPacket();

 private:
  TqmMatrixRec skew_;
};
