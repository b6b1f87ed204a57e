#pragma once
// A planar polygon whose corners may carry fillet radii: corner angles,
// fillet arcs and the straight parts between them, frames in its plane, the
// winding, point-in-polygon tests and a walk along the filleted outline.
//
// Edge i runs from vertex i to vertex i + 1 (cyclic); a closed polygon has n
// edges, an open one n - 1. At vertex i, E(i) is the unit direction of edge
// i and R(i) = -E(i - 1). The outline's segment 2i is the fillet arc at
// vertex i and segment 2i + 1 the straight part of edge i between the
// tangent points of its two fillets, so the walk measures the outline as
// drawn. The ends of an open polygon carry no fillet.
//
// Queries on a polygon without vertices answer neutral values (the origin,
// the zero vector, 0, the identity frame).

#include "foundation/KelArc.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"
#include "foundation/KelVertexPolygon.h"

#include <cmath>
#include <cstdint>

class TklRadiusPolygonVertex;

// Classes of ClassifyPoint.
enum TklPointClass : std::uint8_t { kPointOnBoundary = 0, kPointInside = 1, kPointOutside = 2 };
// A set of point classes, one bit per class.
using TklPointClassSet = std::uint8_t;
constexpr TklPointClassSet PointClassBit(std::uint8_t pointClass) {
  return static_cast<TklPointClassSet>(1u << pointClass);
}

// The side of points relative to one infinite line, as TqmLineRec::SideOf
// gives it (0 on it, 1 left, 2 right, seen from +Z), with the line's frame
// inverted once for all the points.
//
// Building and inverting that frame costs more than many points' sides, and
// most points lie far from the line and from the tolerance: their side is
// read first from their distance to the line computed directly, and the
// frame is made only for a point whose side that leaves in doubt.
class TklLineSides {
 public:
  explicit TklLineSides(const TqmLineRec& line);
  int Side(const TqmPointRec& p) const;
  // The side Side gives every point whose coordinates (W too) lie between
  // Low and High, sure beyond its tolerance and the rounding of the sums;
  // 0 when that is not sure.
  int SureSideOfBox(const TqmCoords4& low, const TqmCoords4& high) const;

 private:
  const TqmMatrixRec& ToLocal() const;
  // The side from the distance computed directly, or -1 when in doubt.
  int DirectSide(const TqmPointRec& p) const;
  int FrameSide(const TqmPointRec& p) const;

  TqmLineRec line_;
  // The unit left normal in XY (-UY, UX) and the start, when the direct
  // distance may be used.
  bool direct_ = false;
  double ux_ = 0, uy_ = 0, sx_ = 0, sy_ = 0, startSize_ = 0;
  mutable bool made_ = false;
  mutable TqmMatrixRec toLocal_;
};

// The distance along Line from its start to its point nearest the line
// through A and B, computed directly, and a margin: TqmLineRec::DistanceAlong
// of the start of Line's ConnectorTo that line lies within the margin of
// the distance. False where that is not sure: lines at less than about a
// sixteenth of a degree, A and B within 1e-6, points not of weight 1 and
// values not finite.
bool DistanceToNearestWithin(const TqmLineRec& line, const TqmPointRec& a, const TqmPointRec& b, double& distance,
                             double& margin);

// Every vertex of a face meets every line near it: inline.
inline int TklLineSides::DirectSide(const TqmPointRec& p) const {
  if (!direct_ || p.W != 1) return -1;
  const double y = (p.Y - sy_) * ux_ - (p.X - sx_) * uy_;
  const double margin = 1e-12 * (std::abs(p.X) + std::abs(p.Y) + std::abs(p.Z) + startSize_);
  // Comparisons with a value not finite fail: the frame decides.
  if (y > FineTolerance + margin) return 1;
  if (y < -(FineTolerance + margin)) return 2;
  if (std::abs(y) < FineTolerance - margin) return 0;
  return -1;
}

inline int TklLineSides::Side(const TqmPointRec& p) const {
  if (const int side = DirectSide(p); side >= 0) return side;
  return FrameSide(p);
}

// Windings: not determined, counter-clockwise, clockwise.
enum TklWinding : std::uint8_t { kWindingUnknown = 0, kCounterClockwise = 1, kClockwise = 2 };

class TklFilletPolygon : public TklVertexPolygon {
 public:
  TklFilletPolygon() = default;

  std::unique_ptr<TklVertexPolygon> NewInstance() const override { return std::make_unique<TklFilletPolygon>(); }
  // The vertices and the closed flag.
  void Assign(const TklVertexPolygon& other) override;
  // Vertex 0 stays first in a closed polygon; an open one is plainly reversed.
  void ReverseVertices() override;

  bool IsClosed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }
  int EdgeCount() const;

  // ---- Vertices
  // The vertex as a radius vertex (EklInvalidTypeError otherwise); none for
  // an empty polygon.
  TklRadiusPolygonVertex* RadiusVertex(int index) const;
  TqmPointRec VertexPoint(int index) const;
  double VertexRadius(int index) const;
  // Appends a new radius vertex; its index.
  virtual int AddRadiusVertex(const TqmPointRec& point, double radius);
  int AddRadiusVertexFromArray(const TqmXYZArray& xyz, double radius);
  int AddRadiusVertexXYZ(double x, double y, double z, double radius);

  // ---- Edges and corners
  TqmVectorRec EdgeDirection(int index) const;
  TqmVectorRec ReversedIncomingDirection(int index) const;
  TqmLineRec EdgeLine(int index) const;
  // The straight part of edge i between the tangent points of its fillets.
  TqmLineRec TangentEdgeLine(int index) const;
  double CornerAngle(int index) const;
  double DeflectionAngle(int index) const;
  double CentreDistance(int index) const;
  TqmVectorRec CentreOffset(int index) const;
  TqmPointRec FilletCentre(int index) const;
  double TangentLength(int index) const;
  // From the tangent point on the incoming edge to the one on the outgoing
  // edge about the fillet centre; degenerate at the vertex for radius 0.
  TqmArcRec FilletArc(int index) const;

  TqmVectorRec TransformedReversedIncoming(const TqmMatrixRec& m, int index) const;
  TqmPointRec TransformedVertexPoint(const TqmMatrixRec& m, int index) const;
  TqmVectorRec TransformedEdgeDirection(const TqmMatrixRec& m, int index) const;
  TqmLineRec TransformedEdgeLine(const TqmMatrixRec& m, int index) const;

  // ---- Plane, frames and winding
  bool IsHorizontal() const;
  bool IsFlatIn(const TqmMatrixRec& m) const;
  TqmMatrixRec CornerFrame(int index) const;
  TqmMatrixRec FirstCornerFrame() const { return CornerFrame(0); }
  // The corner frame turned half a turn about its X axis when the polygon
  // winds clockwise in it.
  TqmMatrixRec OrientedCornerFrame(int index) const;
  // In it the polygon lies in the XY plane and winds counter-clockwise.
  TqmMatrixRec PlaneFrame() const;
  // Whether the polygon is convex beyond doubt: flat, every vertex well to
  // the left of every edge about the unit Normal E(0) x R(0), edges not
  // short. Such a polygon winds counter-clockwise in its first corner's
  // frame, so its plane frame is that corner frame, Z along Normal.
  bool SurelyConvex(TqmVectorRec& normal) const;
  // The same of the polygon whose N vertices lie at Points, in order: a
  // pass over many polygons reads their points once into an array.
  static bool SurelyConvexPoints(const TqmPointRec* points, int n, TqmVectorRec& normal);
  // CornerFrame(0) of the polygon whose N vertices (N of 1 or more) lie at
  // Points.
  static TqmMatrixRec FirstCornerFrameOfPoints(const TqmPointRec* points, int n);
  // The plane frame's Z axis; the zero vector for fewer than 3 vertices.
  TqmVectorRec Normal() const;
  // A frame at Point, X along XDirection, PlaneDirection in its XY plane
  // (negated at a reflex corner).
  TqmMatrixRec CornerFrameWithDirections(int index, const TqmPointRec& point, const TqmVectorRec& planeDirection,
                                         const TqmVectorRec& xDirection) const;
  TqmMatrixRec CornerFrameOnEdge(int index) const;
  TqmMatrixRec CornerFrameOnIncomingEdge(int index) const;
  // Winding of the points mapped by M, walked from StartIndex.
  TklWinding OrientationFrom(const TqmMatrixRec& m, int startIndex) const;
  TklWinding Orientation(const TqmMatrixRec& m) const { return OrientationFrom(m, 0); }
  TklWinding OrientationAt(int index) const;
  TklWinding OwnOrientation() const;
  TklWinding OrientationXY() const { return Orientation(IdentityMatrix); }
  // The counter-clockwise angle in the plane frame from the outgoing to the
  // reversed incoming edge, 0..2 pi.
  double InteriorAngle(int index) const;
  bool IsReflex(int index) const;
  bool CheckCorners() const;

  // ---- Points
  // The edge whose segment holds P, or the next vertex's index when P is
  // that edge's end; -1 and false when none does.
  bool FindEdgeContaining(const TqmPointRec& p, int& index) const;
  // On the boundary (Index set), inside or outside, tested in M's coordinates.
  TklPointClass ClassifyPoint(const TqmMatrixRec& m, const TqmPointRec& p, int& index) const;
  TklPointClass ContainsPointInPlane(const TqmPointRec& p, int& index) const;
  bool ClassifyPointIn(const TqmMatrixRec& m, const TqmPointRec& p, int& index, TklPointClass& pointClass,
                       TklPointClassSet allowed) const;
  bool ClassifyPointInPlane(const TqmPointRec& p, int& index, TklPointClass& pointClass,
                            TklPointClassSet allowed) const;

  // ---- The outline walk
  static bool IsArcSegment(int segment) { return segment % 2 == 0; }
  static bool IsLineSegment(int segment) { return segment % 2 != 0; }
  static int SegmentEdge(int segment) { return (segment - 1) / 2; }
  static int SegmentVertex(int segment) { return segment / 2; }
  TqmLineRec SegmentLine(int segment) const { return TangentEdgeLine(SegmentEdge(segment)); }
  TqmArcRec SegmentArc(int segment) const { return FilletArc(SegmentVertex(segment)); }
  int SegmentCount() const;
  double SegmentLength(int segment) const;
  double LengthBefore(int segment) const;
  // The last segment starting at or before the length; 0 when none.
  int SegmentAt(double length) const;
  TqmPointRec PointOnSegment(int segment, double length) const;
  TqmPointRec PointAtLength(double length) const;
  double TotalLength() const;

 private:
  // Whether vertex i is an end of an open polygon (no fillet there).
  bool IsOpenEnd(int index) const;

  bool closed_ = true;
};
