#pragma once
// The four-arc oval: two end circles on the Y axis, Length apart, joined by
// two side arcs whose radii the bridge solver brings into the feasible
// range. After every change the oval holds the side radii as solved.
// End and side radii are numbered 1 and 2; other numbers read 0 and change
// nothing.

#include "model/KelArcPolygon.h"

#include <cstdint>
#include <memory>

class TklOval : public TklEventObject {
 public:
  // Two circles of radius 0 at the origin, all sizes 0; not rebuilt.
  TklOval();
  static std::unique_ptr<TklOval> CreateWithRadii(double r1, double r2, double length, double s1, double s2);
  static std::unique_ptr<TklOval> CreateSymmetric(double r, double length, double s);

  double EndRadius(int index) const;
  void SetEndRadius(int index, double value);
  double SideRadius(int index) const;
  void SetSideRadius(int index, double value);
  double Length() const { return length_; }
  void SetLength(double value);
  TqmPointRec EndCentre1() const { return TqmPointRec().Make(0, -length_ / 2, 0); }
  TqmPointRec EndCentre2() const { return TqmPointRec().Make(0, length_ / 2, 0); }
  bool IsSymmetric() const { return symmetric_ != 0; }
  // Making it symmetric copies end and side radius 1 to 2.
  void SetSymmetric(std::uint8_t symmetric);
  void SetValues(double r1, double r2, double length, double s1, double s2);
  void Scale(double factor);

  // Places the circles and side arcs from the sizes and solves the arcs.
  void Rebuild();
  // Takes the sizes back from the solved polygon.
  void ReadBack();
  // The other's polygon and sizes, without rebuilding.
  void Assign(const TklOval& other);

  const TklArcPolygon& Polygon() const { return *polygon_; }
  TklRadiusPolygonVertex* Vertex(int index) const { return polygon_->Vertex(index); }
  // The bridge as an arc bridge (EklInvalidTypeError otherwise).
  TklArcBridge* Bridge(int index) const;
  // 0 the end arc at end 1, 1 the side arc to end 2, 2 the end arc at end 2,
  // 3 the side arc back.
  int ElementCount() const { return polygon_->VertexCount() + polygon_->BridgeCount(); }
  TqmArcRec ElementArc(int index) const;
  double ElementRadius(int index) const { return ElementArc(index).Radius; }
  TqmPointRec ElementCentre(int index) const { return ElementArc(index).Centre(); }
  TqmPointRec ElementPoint(int index, double angle) const { return ElementArc(index).PointAtAngle(angle); }

 private:
  void Update();

  double length_ = 0;
  double r1_ = 0;
  double r2_ = 0;
  double s1_ = 0;
  double s2_ = 0;
  std::uint8_t symmetric_ = 0;
  std::unique_ptr<TklArcPolygon> polygon_;
};
