#pragma once
// A full circle in the local YZ plane of its placement, drawn as 24
// separate lines whatever the "Circle Segments" setting says.

#include "drawing/KelEntity.h"

class TklCircleEntity : public TklEntity {
 public:
  TklCircleEntity() = default;
  TklCircleEntity(const TqmMatrixRec& placement, double radius) : placement_(placement), radius_(radius) {}
  ARCLUME_ENTITY_CLASS(TklCircleEntity)

  // Centre A through B, in the plane of A, B and C.
  static TklOwnedEntity<TklCircleEntity> CreateCentredThrough(const TqmPointRec& a, const TqmPointRec& b,
                                                              const TqmPointRec& c);
  // In the plane through the centre perpendicular to the normal.
  static TklOwnedEntity<TklCircleEntity> CreateCentreNormal(const TqmPointRec& centre, const TqmVectorRec& normal,
                                                            double radius);

  const TqmMatrixRec& GetPlacement() const { return placement_; }
  double Radius() const { return radius_; }
  // The point at the angle: local (0, r cos a, r sin a).
  TqmPointRec PointAtAngle(double angle) const;

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;

  static constexpr int Segments = 24;

 private:
  TqmMatrixRec placement_{};
  double radius_ = 0;
};
