#pragma once
// The stream that paints what is drawn into it through a view. Circles and
// arcs given as such are not painted (producers that need them on screen
// draw segmented circles or entities), and dimensions are painted at once
// and not kept: every dimension operation answers nil.
//
// The view is not owned and must outlive the stream; a stream without a view
// paints nothing.

#include "drawing/KelDimensionCADStream.h"

class TklViewCADStream : public TklDimensionCADStream {
 public:
  explicit TklViewCADStream(TklView* view = nullptr) : view_(view) {}

  virtual void SetView(TklView* view) { view_ = view; }

  TklView* View() const override { return view_; }
  void SetPenColor(TklColor color) override;
  TklColor PenColor() const override;
  // The offsets are not passed on: the view draws at the anchor itself.
  void DrawText(const std::string& text, const TqmPointRec& anchor, int xOffset, int yOffset, double margin,
                TklAlignment horizontal, TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                     TklAlignment vertical) override;
  void DrawPoint(const TqmPointRec& point) override;
  void DrawMarker(const TqmPointRec& point, double size) override;
  void DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3, int margin4) override;
  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawLine(const TqmPointRec& start, const TqmPointRec& end) override;
  // The open outline through the face's points.
  void DrawFace(const TqmPointListRec& points) override;
  void DrawPolyline(TklPolygon* polygon, bool keep) override;
  // Filled.
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3) override;
  void DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) override;
  void DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end) override;
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end,
               double radius) override;

  // A plain float dimension, without unit and measurement.
  TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                        const TklMeasurement* measurement) override;

 private:
  // Paints the dimension and frees it.
  TklDimensionEntity* TakeDimension(TklDimensionEntity* dimension) override;

  TklView* view_;
};
