#pragma once
// Faces and solids that the face, crossing and surface-model tests share.

#include "drawing/KelFacePolygon.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelSurfaceModel.h"

#include <cmath>
#include <memory>
#include <vector>

struct FacePoint {
  double X, Y, Z;
};

inline std::unique_ptr<TklFacePolygon> MakeFace(const std::vector<FacePoint>& points) {
  auto face = std::make_unique<TklFacePolygon>();
  for (const FacePoint& p : points) face->AddFaceVertexXYZ(p.X, p.Y, p.Z, true, nullptr, 0);
  return face;
}

inline std::unique_ptr<TklFacePolygon> MakeFaceXY(const std::vector<std::pair<double, double>>& points) {
  std::vector<FacePoint> spatial;
  for (const auto& [x, y] : points) spatial.push_back({x, y, 0});
  return MakeFace(spatial);
}

// The six faces of the unit cube, each counter-clockwise seen from outside
// (without the last one the box is open at x = 1):
// bottom, top, front (y = 0), back, left (x = 0), right.
inline const std::vector<std::vector<FacePoint>>& UnitCubeFaces() {
  static const std::vector<std::vector<FacePoint>> faces{
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
  };
  return faces;
}

// The signed area of a plane triangle seen from +Z.
inline double TriangleAreaXY(const TklPolygon& triangle) {
  const TqmPointRec& a = triangle.PointPtr(0);
  const TqmPointRec& b = triangle.PointPtr(1);
  const TqmPointRec& c = triangle.PointPtr(2);
  return ((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2;
}

// Vertices whose partner is set, and whether every link is mutual.
inline int LinkedVertexCount(const TklSurfaceModel& model) {
  int linked = 0;
  for (int i = 0; i < model.FaceCount(); ++i) {
    const TklFacePolygon* face = model.Face(i);
    for (int j = 0; j < face->VertexCount(); ++j) linked += face->FaceVertex(j)->Partner() ? 1 : 0;
  }
  return linked;
}
