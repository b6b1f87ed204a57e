/*
 * Turns faces and polygons into lit OpenGL polygons and gathers the box round them. Both entry
 * points copy their points into one list for DrawLitPolygon, which finds the normal, widens the
 * box and then draws if OpenGL calls are set. The scaled stream sits in front of a target stream
 * and maps points before they arrive, so the box and the back face offset are measured in mapped
 * units.
 */
#include "views/KelOpenGLCADStream.h"

#include "drawing/KelColor.h"
#include "drawing/KelPolygon.h"
#include "platform/KelPlatformGL.h"
#include "views/KelOpenGLSettings.h"

namespace {

// How far behind a face its turned copy lies, in the unit view volume.
constexpr double kBackFaceOffset = 0.001;

std::vector<TqmPointRec> PolygonPoints(const TklPolygon& polygon) {
  std::vector<TqmPointRec> points;
  points.reserve(static_cast<std::size_t>(polygon.Count()));
  for (int i = 0; i < polygon.Count(); ++i) points.push_back(polygon.PointPtr(i));
  return points;
}

}  // namespace

// Nothing is drawn, but with keep false the polygon has been handed over and must still be freed.
void TklOpenGLCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  if (!keep) delete polygon;
}

void TklOpenGLCADStream::DrawFace(const TqmPointListRec& points) {
  std::vector<TqmPointRec> list;
  list.reserve(static_cast<std::size_t>(points.PointListCount()));
  // Point lists count from 1, unlike TklPolygon, which counts from 0.
  for (int i = 1; i <= points.PointListCount(); ++i) list.push_back(points.GetPointListPoint(i));
  DrawLitPolygon(list);
}

void TklOpenGLCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  if (!polygon) return;
  // Takes over a polygon that need not be kept, so it is freed on return, after its points were
  // copied.
  std::unique_ptr<TklPolygon> owned(keep ? nullptr : polygon);
  DrawLitPolygon(PolygonPoints(*polygon));
}

// Adds points without drawing or testing for a plane, so even a single point counts here.
void TklOpenGLCADStream::AddToExtents(const TqmPointListRec& points) {
  for (int i = 1; i <= points.PointListCount(); ++i) extents_.AddExtentsBoxPoint(points.GetPointListPoint(i));
}

// Skips repeated points and points in line with the first edge. For (0,0,0), (0,0,0), (1,0,0),
// (2,0,0), (0,1,0) the edge runs to the third point, the fourth is in line, and the fifth gives
// (0,0,1).
bool TklOpenGLCADStream::PlaneNormal(const std::vector<TqmPointRec>& points, TqmVectorRec& normal) {
  if (points.size() < 3) return false;
  const TqmPointRec& first = points.front();
  std::size_t second = 1;
  while (second < points.size() && first.VectorTo(points[second]).IsZero()) ++second;
  if (second >= points.size()) return false;
  const TqmVectorRec along = first.VectorTo(points[second]);
  for (std::size_t third = second + 1; third < points.size(); ++third) {
    TqmVectorRec cross;
    if (along.TryCross(first.VectorTo(points[third]), cross)) {
      normal = cross.Normalized();
      return true;
    }
  }
  return false;
}

// Points without a plane are left out of both the drawing and the box. The box is widened before
// the test for gl_, so a stream without OpenGL calls can still measure.
void TklOpenGLCADStream::DrawLitPolygon(const std::vector<TqmPointRec>& points) {
  TqmVectorRec normal;
  if (!PlaneNormal(points, normal)) return;
  for (const TqmPointRec& point : points) extents_.AddExtentsBoxPoint(point);
  if (!gl_) return;
  const TklColor colour = TklOpenGLSettings::SolidColor();
  const auto red = static_cast<float>(ColorRedLevel(colour));
  const auto green = static_cast<float>(ColorGreenLevel(colour));
  const auto blue = static_cast<float>(ColorBlueLevel(colour));
  gl_->Begin(TklGLPrimitive::Polygon);
  gl_->Normal(normal.X, normal.Y, normal.Z);
  for (const TqmPointRec& point : points) {
    gl_->Color(red, green, blue);
    gl_->Vertex(point.X, point.Y, point.Z);
  }
  gl_->End();
  if (!drawBackFaces_) return;
  // A face at z = 0.5 with normal (0,0,1) gets its copy at z = 0.499 with normal (0,0,-1). The
  // copy sets no colour, as OpenGL keeps the current one.
  const TqmVectorRec behind = normal.Negated().WithLength(kBackFaceOffset);
  gl_->Begin(TklGLPrimitive::Polygon);
  gl_->Normal(-normal.X, -normal.Y, -normal.Z);
  for (const TqmPointRec& point : points) {
    const TqmPointRec moved = point.Plus(behind);
    gl_->Vertex(moved.X, moved.Y, moved.Z);
  }
  gl_->End();
}

TklScaledCADStream::TklScaledCADStream(TklCADStream* target, const TqmPointRec& centre, double scale)
    : TklTransformedCADStream(target), centre_(centre), scale_(scale) {}

TqmPointRec TklScaledCADStream::TransformPoint(const TqmPointRec& point) const {
  // The centre is subtracted after the base mapping, so it has to be given in mapped coordinates.
  // With centre x = 10 and scale 0.05, a mapped x of 30 becomes 1.
  const TqmPointRec placed = TklTransformedCADStream::TransformPoint(point);
  return TqmPointRec().Make((placed.X - centre_.X) * scale_, (placed.Y - centre_.Y) * scale_,
                            (placed.Z - centre_.Z) * scale_);
}
