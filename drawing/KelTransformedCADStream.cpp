/*
 * Draws into another CAD stream after moving the geometry by the matrix given at construction. The
 * helpers at the top convert points, directions, frames, lists, polygons, arcs and placements; the
 * drawing and dimension calls apply them to their arguments and forward to Inner(). Plain numbers
 * such as radii, angles, margins and offsets pass through as given. Objects handed over by pointer
 * need more care: polygons are copied and entities wrapped, and the copy or wrapper is passed on
 * with keep false.
 */
#include "drawing/KelTransformedCADStream.h"

#include "drawing/KelPolygon.h"
#include "drawing/KelTransformedEntity.h"

TklTransformedCADStream::TklTransformedCADStream(TklCADStream* inner, const TqmMatrixRec& transform)
    : TklWrapperCADStream(inner), transform_(transform) {}

TqmPointRec TklTransformedCADStream::TransformVector3(double x, double y, double z) const {
  return TransformPoint(TqmPointRec().Make(x, y, z));
}

// W is forced to 1 on a copy, whatever the caller left there, so that the translation applies:
// with a shift of (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
TqmPointRec TklTransformedCADStream::TransformPoint(const TqmPointRec& point) const {
  TqmPointRec p = point;
  p.W = 1;
  return transform_.TransformPoint(p);
}

// W is 0 here so that translation drops out: under a shift of (10, 0, 0) the direction (0, 0, 1)
// stays as it is. The result is not normalised, so a scaling matrix changes its length.
TqmVectorRec TklTransformedCADStream::TransformDirection(const TqmVectorRec& direction) const {
  TqmVectorRec v = direction;
  v.W = 0;
  return transform_.TransformVector(v);
}

TqmLineRec TklTransformedCADStream::TransformFrame(const TqmLineRec& line) const {
  TqmLineRec result = line;
  result.Point = TransformPoint(line.Point);
  const TqmVectorRec direction = TransformDirection(line.Direction);
  // A scale would stretch the direction, so it is brought back to unit length: (0, 0, 1) scaled by
  // 2 becomes (0, 0, 2) and then (0, 0, 1) again. A zero vector has no length to divide by and is
  // passed on unchanged.
  result.Direction = direction.IsZero() ? direction : direction.Normalized();
  return result;
}

// The placement is the left factor and the stream's transform the right one. Matrix products do
// not commute, so swapping them would give a different placement.
TqmMatrixRec TklTransformedCADStream::TransformMatrix(const TqmMatrixRec& matrix) const {
  return matrix.Multiply(transform_);
}

TqmPointListRec TklTransformedCADStream::TransformPointList(const TqmPointListRec& points) const {
  TqmPointListRec result;
  result.InitPointList();
  // Point lists count from 1, so three points are read as 1, 2 and 3; the polygon loop further
  // down counts from 0.
  for (int i = 1; i <= points.PointListCount(); ++i)
    result.AddPointListPoint(TransformPoint(points.GetPointListPoint(i)));
  return result;
}

// Builds a new polygon from the moved points alone and leaves the source unchanged, so the copy
// can be given away while the original follows its own keep flag.
std::unique_ptr<TklPolygon> TklTransformedCADStream::TransformPolygon(const TklPolygon& polygon) const {
  auto result = std::make_unique<TklPolygon>();
  for (int i = 0; i < polygon.Count(); ++i) result->AddPoint(TransformPoint(polygon.PointPtr(i)));
  return result;
}

TqmArcRec TklTransformedCADStream::TransformArc(const TqmArcRec& arc) const {
  TqmArcRec result = arc;
  result.Placement = TransformMatrix(arc.Placement);
  return result;
}

// Composes with the inner stream: this transform first, then whatever the inner stream applies.
// With nested wrappers the outermost matrix therefore acts first. The one-argument overload used
// here does not reach the inner stream.
void TklTransformedCADStream::TransformPoint(const TqmPointRec& point, TqmPointRec& result) const {
  Inner().TransformPoint(TransformPoint(point), result);
}

void TklTransformedCADStream::TransformFrame(const TqmLineRec& line, TqmLineRec& result) const {
  Inner().TransformFrame(TransformFrame(line), result);
}

// The anchor is moved, while the offsets and the margin keep their values, so a scaling transform
// does not scale them.
void TklTransformedCADStream::DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset,
                                       double margin, TklAlignment horizontal, TklAlignment vertical) {
  Inner().DrawText(text, TransformPoint(anchor), xOffset, yOffset, margin, horizontal, vertical);
}

void TklTransformedCADStream::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                            TklAlignment horizontal, TklAlignment vertical) {
  Inner().DrawFrameText(TransformFrame(line), text, margin, horizontal, vertical);
}

void TklTransformedCADStream::DrawPoint(const TqmPointRec& point) { Inner().DrawPoint(TransformPoint(point)); }

void TklTransformedCADStream::DrawMarker(const TqmPointRec& point, double size) {
  Inner().DrawMarker(TransformPoint(point), size);
}

void TklTransformedCADStream::DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3,
                                           int margin4) {
  Inner().DrawPointBox(TransformPoint(point), margin1, margin2, margin3, margin4);
}

// No position is recorded here. The inner stream gets both MoveTo and LineTo in transformed
// coordinates, so the two join up there.
void TklTransformedCADStream::MoveTo(const TqmPointRec& point) { Inner().MoveTo(TransformPoint(point)); }

void TklTransformedCADStream::LineTo(const TqmPointRec& point) { Inner().LineTo(TransformPoint(point)); }

void TklTransformedCADStream::DrawLine(const TqmPointRec& start, const TqmPointRec& end) {
  Inner().DrawLine(TransformPoint(start), TransformPoint(end));
}

void TklTransformedCADStream::DrawFace(const TqmPointListRec& points) { Inner().DrawFace(TransformPointList(points)); }

void TklTransformedCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  // The lambda copies the polygon it is given; the caller's own polygon and keep flag are left to
  // ForwardPolygon. The copy is released and passed with keep false, so freeing it falls to the
  // inner stream. Passing the caller's keep instead would leave the copy without an owner when it
  // is true.
  ForwardPolygon(polygon, keep, [this](TklPolygon* p) { Inner().DrawPolyline(TransformPolygon(*p).release(), false); });
}

void TklTransformedCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  ForwardPolygon(polygon, keep, [this](TklPolygon* p) { Inner().DrawPolygon(TransformPolygon(*p).release(), false); });
}

void TklTransformedCADStream::DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2,
                                                       const TqmPointRec& p3) {
  Inner().DrawCircleThrough3Points(TransformPoint(p1), TransformPoint(p2), TransformPoint(p3));
}

// The normal goes through TransformDirection because a translation must not tilt it: moved as a
// point by (10, 0, 0), the normal (0, 0, 1) would become (10, 0, 1).
void TklTransformedCADStream::DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) {
  Inner().DrawCircle(TransformPoint(centre), TransformDirection(normal), radius);
}

void TklTransformedCADStream::DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start,
                                                    const TqmPointRec& end) {
  Inner().DrawArcThrough3Points(TransformPoint(centre), TransformPoint(start), TransformPoint(end));
}

void TklTransformedCADStream::DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
                                      const TqmPointRec& end, double radius) {
  Inner().DrawArc(TransformPoint(centre), TransformDirection(normal), TransformPoint(start), TransformPoint(end),
                  radius);
}

// For a wrapped entity the result is what the inner stream returns for the wrapper, so callers
// must not expect the pointer they passed in. Null gives null and nothing is added.
TklCADEntity* TklTransformedCADStream::AddEntity(TklCADEntity* entity, bool keep) {
  if (!entity) return nullptr;
  auto* plain = dynamic_cast<TklEntity*>(entity);
  // The call below names TklCADStream explicitly; an unqualified call would come back to this
  // method and recurse.
  if (!plain) {
    // Only entities can be wrapped; anything else is drawn through the
    // transform here and freed as the caller asked.
    return TklCADStream::AddEntity(entity, keep);
  }
  // A kept entity stays with the caller, so the wrapper only refers to it.
  auto wrapper = TklTransformedEntity::CreateFixed(plain, keep, GetTransform());
  // Two ownerships are at work: the caller's keep went into the wrapper and concerns the entity,
  // while false here hands over the wrapper itself. With keep true the caller must keep the entity
  // alive for as long as the wrapper uses it.
  return Inner().AddEntity(wrapper.release(), false);
}

// Just the end points are moved. The value is not recomputed from them: fixedValue and value go on
// as given, here and in the dimension methods below.
TklDimensionEntity* TklTransformedCADStream::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                              const TqmPointRec& second, std::uint8_t fixedValue,
                                                              double value, const TklUnit* unit,
                                                              const TklMeasurement* measurement) {
  return Inner().AddLineDimension(name, TransformPoint(first), TransformPoint(second), fixedValue, value, unit,
                                  measurement);
}

TklDimensionEntity* TklTransformedCADStream::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                                   std::uint8_t fixedValue, double value,
                                                                   const TklUnit* unit,
                                                                   const TklMeasurement* measurement) {
  return Inner().AddFrameLineDimension(name, TransformFrame(line), fixedValue, value, unit, measurement);
}

TklDimensionEntity* TklTransformedCADStream::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                             std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimension(name, TransformArc(arc), fixedValue, value);
}

TklDimensionEntity* TklTransformedCADStream::AddArcDimensionThrough3Points(const std::string& name,
                                                                           const TqmPointRec& centre,
                                                                           const TqmPointRec& start,
                                                                           const TqmPointRec& end,
                                                                           std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionThrough3Points(name, TransformPoint(centre), TransformPoint(start), TransformPoint(end),
                                               fixedValue, value);
}

TklDimensionEntity* TklTransformedCADStream::AddArcDimensionFromCentreRadiusEnds(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    const TqmPointRec& end, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreRadiusEnds(name, TransformPoint(centre), TransformDirection(normal),
                                                     TransformPoint(start), TransformPoint(end), radius, fixedValue,
                                                     value);
}

// The start direction is a vector, so it takes no translation. Under a rotation it turns together
// with the normal, so angles relative to the two need no change.
TklDimensionEntity* TklTransformedCADStream::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreRadiusAngles(name, TransformPoint(centre), TransformDirection(normal),
                                                       TransformDirection(startDirection), startAngle, endAngle, radius,
                                                       fixedValue, value);
}

// One matrix holds the whole frame, so a single product moves its origin and axes together.
TklDimensionEntity* TklTransformedCADStream::AddArcDimensionFromFrameRadiusAngles(
    const std::string& name, const TqmMatrixRec& placement, double startAngle, double endAngle, double radius,
    std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromFrameRadiusAngles(name, TransformMatrix(placement), startAngle, endAngle, radius,
                                                      fixedValue, value);
}

// Here the start is a point and does take the translation. Centre (0, 0, 0) and start (5, 0, 0)
// shifted by (10, 0, 0) become (10, 0, 0) and (15, 0, 0), so the direction between them is still
// (5, 0, 0).
TklDimensionEntity* TklTransformedCADStream::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreDirectionAngles(name, TransformPoint(centre), TransformDirection(normal),
                                                          TransformPoint(start), startAngle, endAngle, radius,
                                                          fixedValue, value);
}

// The roll is a plain number with no vector to transform, so it goes on unchanged beside the
// transformed normal, as the angles do.
TklDimensionEntity* TklTransformedCADStream::AddArcDimensionFromCentreNormalAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, double roll, double startAngle,
    double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Inner().AddArcDimensionFromCentreNormalAngles(name, TransformPoint(centre), TransformDirection(normal), roll,
                                                       startAngle, endAngle, radius, fixedValue, value);
}
