#pragma once
// A stream filter that maps every point, direction, frame, arc and matrix
// through its own 4x4 transform before handing it to the inner stream, so
// anything can be drawn, measured, picked or recorded at another place or
// orientation. An entity added to it is handed on wrapped in a transformed
// entity with a fixed copy of the transform, so it is drawn transformed
// exactly once.

#include "drawing/KelWrapperCADStream.h"
#include "foundation/KelMatrix.h"

#include <memory>

class TklTransformedCADStream : public TklWrapperCADStream {
 public:
  explicit TklTransformedCADStream(TklCADStream* inner = nullptr, const TqmMatrixRec& transform = IdentityMatrix);

  virtual void SetTransform(const TqmMatrixRec& transform) { transform_ = transform; }
  virtual TqmMatrixRec GetTransform() const { return transform_; }

  // The mappings: a point is x × M with w forced to 1, a direction leaves
  // the translation out, a line maps its start as a point and its direction
  // as a direction (normalised again) and keeps its length.
  virtual TqmPointRec TransformVector3(double x, double y, double z) const;
  virtual TqmPointRec TransformPoint(const TqmPointRec& point) const;
  virtual TqmVectorRec TransformDirection(const TqmVectorRec& direction) const;
  virtual TqmLineRec TransformFrame(const TqmLineRec& line) const;
  // N × M.
  virtual TqmMatrixRec TransformMatrix(const TqmMatrixRec& matrix) const;
  virtual TqmPointListRec TransformPointList(const TqmPointListRec& points) const;
  virtual std::unique_ptr<TklPolygon> TransformPolygon(const TklPolygon& polygon) const;
  // The placement times M; radius and angles kept.
  virtual TqmArcRec TransformArc(const TqmArcRec& arc) const;

  // This stream's mapping, then the inner stream's: the place the inner
  // stream's output gives a point drawn into this stream.
  void TransformPoint(const TqmPointRec& point, TqmPointRec& result) const override;
  void TransformFrame(const TqmLineRec& line, TqmLineRec& result) const override;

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
  void DrawFace(const TqmPointListRec& points) override;
  void DrawPolyline(TklPolygon* polygon, bool keep) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void DrawCircleThrough3Points(const TqmPointRec& p1, const TqmPointRec& p2, const TqmPointRec& p3) override;
  void DrawCircle(const TqmPointRec& centre, const TqmVectorRec& normal, double radius) override;
  void DrawArcThrough3Points(const TqmPointRec& centre, const TqmPointRec& start, const TqmPointRec& end) override;
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end,
               double radius) override;
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override;

  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first, const TqmPointRec& second,
                                       std::uint8_t fixedValue, double value, const TklUnit* unit,
                                       const TklMeasurement* measurement) override;
  TklDimensionEntity* AddFrameLineDimension(const std::string& name, const TqmLineRec& line, std::uint8_t fixedValue,
                                            double value, const TklUnit* unit,
                                            const TklMeasurement* measurement) override;
  TklDimensionEntity* AddArcDimension(const std::string& name, const TqmArcRec& arc, std::uint8_t fixedValue,
                                      double value) override;
  TklDimensionEntity* AddArcDimensionThrough3Points(const std::string& name, const TqmPointRec& centre,
                                                    const TqmPointRec& start, const TqmPointRec& end,
                                                    std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusEnds(const std::string& name, const TqmPointRec& centre,
                                                          const TqmVectorRec& normal, const TqmPointRec& start,
                                                          const TqmPointRec& end, double radius,
                                                          std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreRadiusAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal,
                                                            const TqmVectorRec& startDirection, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;
  // The frame is mapped; radius and angles pass unchanged.
  TklDimensionEntity* AddArcDimensionFromFrameRadiusAngles(const std::string& name, const TqmMatrixRec& placement,
                                                           double startAngle, double endAngle, double radius,
                                                           std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreDirectionAngles(const std::string& name, const TqmPointRec& centre,
                                                               const TqmVectorRec& normal, const TqmPointRec& start,
                                                               double startAngle, double endAngle, double radius,
                                                               std::uint8_t fixedValue, double value) override;
  TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec& normal, double roll, double startAngle,
                                                            double endAngle, double radius, std::uint8_t fixedValue,
                                                            double value) override;

 private:
  TqmMatrixRec transform_;
};
