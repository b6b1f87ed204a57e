#include "drawing/KelViewCADStream.h"

#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelValueDimensionEntities.h"
#include "drawing/KelView.h"

#include <memory>

namespace {

// Frees a handed-over polygon unless it is kept, also when drawing raises.
std::unique_ptr<TklPolygon> TakeOver(TklPolygon* polygon, bool keep) {
  return std::unique_ptr<TklPolygon>(keep ? nullptr : polygon);
}

}  // namespace

void TklViewCADStream::SetPenColor(TklColor color) {
  if (TklView* view = View()) view->SetPenColor(color);
}

TklColor TklViewCADStream::PenColor() const {
  TklView* view = View();
  return view ? view->PenColor() : TklCADStream::PenColor();
}

void TklViewCADStream::DrawText(const std::string& text, const TqmPointRec& anchor, int, int, double margin,
                                TklAlignment horizontal, TklAlignment vertical) {
  if (TklView* view = View()) view->DrawText(text, anchor, 0, 0, margin, horizontal, vertical);
}

void TklViewCADStream::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                     TklAlignment horizontal, TklAlignment vertical) {
  if (TklView* view = View()) view->DrawFrameText(line, text, margin, horizontal, vertical);
}

void TklViewCADStream::DrawPoint(const TqmPointRec& point) {
  if (TklView* view = View()) view->DrawPoint(point);
}

void TklViewCADStream::DrawMarker(const TqmPointRec& point, double size) {
  if (TklView* view = View()) view->DrawMarker(point, size);
}

void TklViewCADStream::DrawPointBox(const TqmPointRec& point, int margin1, int margin2, int margin3, int margin4) {
  if (TklView* view = View()) view->DrawPointBox(point, margin1, margin2, margin3, margin4);
}

void TklViewCADStream::MoveTo(const TqmPointRec& point) {
  if (TklView* view = View()) view->MoveTo(point);
}

void TklViewCADStream::LineTo(const TqmPointRec& point) {
  if (TklView* view = View()) view->LineTo(point);
}

void TklViewCADStream::DrawLine(const TqmPointRec& start, const TqmPointRec& end) {
  if (TklView* view = View()) view->DrawLine(start, end);
}

void TklViewCADStream::DrawFace(const TqmPointListRec& points) {
  if (TklView* view = View()) view->DrawPointList(points);
}

void TklViewCADStream::DrawPolyline(TklPolygon* polygon, bool keep) {
  auto owned = TakeOver(polygon, keep);
  TklView* view = View();
  if (polygon && view) view->DrawPolyline(*polygon);
}

void TklViewCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  auto owned = TakeOver(polygon, keep);
  TklView* view = View();
  if (polygon && view) view->DrawPolygon(*polygon);
}

void TklViewCADStream::DrawCircleThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

void TklViewCADStream::DrawCircle(const TqmPointRec&, const TqmVectorRec&, double) {}

void TklViewCADStream::DrawArcThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

void TklViewCADStream::DrawArc(const TqmPointRec&, const TqmVectorRec&, const TqmPointRec&, const TqmPointRec&,
                               double) {}

TklDimensionEntity* TklViewCADStream::Paint(TklDimensionEntity* dimension) {
  AddEntity(dimension, false);
  return nullptr;
}

TklDimensionEntity* TklViewCADStream::AddFloatDimension(const std::string& name, const TklUnit*, double value,
                                                        const TklMeasurement*) {
  return Paint(new TklFloatDimensionEntity(name, value));
}

TklDimensionEntity* TklViewCADStream::AddLineDimension(const std::string& name, const TqmPointRec& first,
                                                       const TqmPointRec& second, std::uint8_t fixedValue,
                                                       double value, const TklUnit* unit,
                                                       const TklMeasurement* measurement) {
  return Paint(
      TklLineDimensionEntity::CreateBetween(name, measurement, unit, value, fixedValue, first, second).release());
}

TklDimensionEntity* TklViewCADStream::AddFrameLineDimension(const std::string& name, const TqmLineRec& line,
                                                            std::uint8_t fixedValue, double value,
                                                            const TklUnit* unit, const TklMeasurement* measurement) {
  return Paint(TklLineDimensionEntity::CreateOnFrame(name, measurement, unit, value, fixedValue, line).release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimension(const std::string& name, const TqmArcRec& arc,
                                                      std::uint8_t fixedValue, double value) {
  return Paint(TklArcDimensionEntity::CreateFromRecord(name, value, fixedValue, arc).release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionThrough3Points(const std::string& name,
                                                                    const TqmPointRec& centre,
                                                                    const TqmPointRec& start, const TqmPointRec& end,
                                                                    std::uint8_t fixedValue, double value) {
  return Paint(TklArcDimensionEntity::CreateFromCentreStartEnd(name, value, fixedValue, centre, start, end).release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionFromCentreRadiusEnds(const std::string& name,
                                                                          const TqmPointRec& centre,
                                                                          const TqmVectorRec& normal,
                                                                          const TqmPointRec& start,
                                                                          const TqmPointRec& end, double radius,
                                                                          std::uint8_t fixedValue, double value) {
  return Paint(TklArcDimensionEntity::CreateFromCentreRadiusEnds(name, value, fixedValue, centre, normal, start, end,
                                                                 radius)
                   .release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionFromCentreRadiusAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmVectorRec& startDirection,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Paint(TklArcDimensionEntity::CreateFromDirection(name, value, fixedValue, centre, normal, startDirection,
                                                          startAngle, endAngle, radius)
                   .release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionFromFrameRadiusAngles(const std::string& name,
                                                                           const TqmMatrixRec& placement,
                                                                           double startAngle, double endAngle,
                                                                           double radius, std::uint8_t fixedValue,
                                                                           double value) {
  return Paint(
      TklArcDimensionEntity::CreateFromPlacement(name, value, fixedValue, placement, startAngle, endAngle, radius)
          .release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionFromCentreDirectionAngles(
    const std::string& name, const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start,
    double startAngle, double endAngle, double radius, std::uint8_t fixedValue, double value) {
  return Paint(TklArcDimensionEntity::CreateFromStartPoint(name, value, fixedValue, centre, normal, start, startAngle,
                                                           endAngle, radius)
                   .release());
}

TklDimensionEntity* TklViewCADStream::AddArcDimensionFromCentreNormalAngles(const std::string& name,
                                                                            const TqmPointRec& centre,
                                                                            const TqmVectorRec& normal, double roll,
                                                                            double startAngle, double endAngle,
                                                                            double radius, std::uint8_t fixedValue,
                                                                            double value) {
  return Paint(TklArcDimensionEntity::CreateFromRolledAxis(name, value, fixedValue, centre, normal, roll, startAngle,
                                                           endAngle, radius)
                   .release());
}

TklDimensionEntity* TklViewCADStream::AddLabelDimension(const std::string& name, const std::string& text) {
  return Paint(new TklLabelDimensionEntity(name, text));
}

TklDimensionEntity* TklViewCADStream::AddBooleanDimension(const std::string& name, bool value) {
  return Paint(new TklBooleanDimensionEntity(name, value));
}

TklDimensionEntity* TklViewCADStream::AddIntegerDimension(const std::string& name, int value) {
  return Paint(new TklIntegerDimensionEntity(name, value));
}

TklDimensionEntity* TklViewCADStream::AddOptionDimension(const std::string& name, TklOptionStrings* options,
                                                         int selected) {
  return Paint(new TklOptionDimensionEntity(name, selected, options));
}
