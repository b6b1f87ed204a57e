#pragma once
// The streams through which entities reach the solid view. The OpenGL
// stream draws faces and polygons as lit polygons in the solid colour and
// ignores everything else (lines, texts, marks); the scaled stream moves
// and scales points so that what it is fitted to lies round the origin in
// OpenGL's unit view volume.
//
// Windowed: draws with the platform's OpenGL calls. Main thread only.

#include "drawing/KelExtentsBox.h"
#include "drawing/KelTransformedCADStream.h"

#include <vector>

class TklPlatformGL;

class TklOpenGLCADStream : public TklCADStream {
 public:
  TklOpenGLCADStream() = default;

  // The calls drawn with while a panel paints; none draws nothing.
  void SetGL(TklPlatformGL* gl) { gl_ = gl; }
  TklPlatformGL* GL() const { return gl_; }
  // Each face is drawn a second time a hair behind itself, turned the
  // other way, so that both of its sides are lit.
  bool GetDrawBackFaces() const { return drawBackFaces_; }
  void SetDrawBackFaces(bool draw) { drawBackFaces_ = draw; }

  void DrawText(const std::string&, const TqmPointRec&, int, int, double, TklAlignment, TklAlignment) override {}
  void DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) override {}
  void DrawMarker(const TqmPointRec&, double) override {}
  void DrawPointBox(const TqmPointRec&, int, int, int, int) override {}
  void MoveTo(const TqmPointRec&) override {}
  void LineTo(const TqmPointRec&) override {}
  void DrawLine(const TqmPointRec&, const TqmPointRec&) override {}
  void DrawPoint(const TqmPointRec&) override {}
  void DrawPolyline(TklPolygon* polygon, bool keep) override;
  void DrawFace(const TqmPointListRec& points) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;

  // The box of the faces and polygons drawn (after any scaling before this
  // stream); AddToExtents widens it by the points.
  void AddToExtents(const TqmPointListRec& points);
  const TqmExtentsBoxRec& Extents() const { return extents_; }
  void ClearExtents() { extents_.ClearExtentsBox(); }

  // The unit normal of the plane through the points: from the first point,
  // the first point apart from it and the first point off their line;
  // false when there is no such plane.
  static bool PlaneNormal(const std::vector<TqmPointRec>& points, TqmVectorRec& normal);

 private:
  void DrawLitPolygon(const std::vector<TqmPointRec>& points);

  TklPlatformGL* gl_ = nullptr;
  bool drawBackFaces_ = true;
  TqmExtentsBoxRec extents_;
};

class TklScaledCADStream : public TklTransformedCADStream {
 public:
  TklScaledCADStream(TklCADStream* target, const TqmPointRec& centre, double scale);

  double GetScale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }
  const TqmPointRec& GetCentre() const { return centre_; }
  void SetCentre(const TqmPointRec& centre) { centre_ = centre; }

  // The base mapping, then (p - centre) x scale.
  TqmPointRec TransformPoint(const TqmPointRec& point) const override;
  using TklTransformedCADStream::TransformPoint;

 private:
  TqmPointRec centre_;
  double scale_;
};
