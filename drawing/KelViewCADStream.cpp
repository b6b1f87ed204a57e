/*
 * Passes drawing calls on to a view that is looked up afresh for each call, so after SetView the
 * next call paints through the new view. Polygons pass through TakeOver, which settles who frees
 * them before the view is checked. A float dimension becomes a temporary entity that goes through
 * TakeDimension to AddEntity, and the caller gets nil back.
 */
#include "drawing/KelViewCADStream.h"

#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelValueDimensionEntities.h"
#include "drawing/KelView.h"

#include <memory>

namespace {

// Frees a handed-over polygon unless it is kept, also when drawing raises.
std::unique_ptr<TklPolygon> TakeOver(TklPolygon* polygon, bool keep) {
  // With keep set the holder is empty and frees nothing, so callers draw through their own raw
  // pointer and not through the result.
  return std::unique_ptr<TklPolygon>(keep ? nullptr : polygon);
}

}  // namespace

void TklViewCADStream::SetPenColor(TklColor color) {
  if (TklView* view = View()) view->SetPenColor(color);
}

TklColor TklViewCADStream::PenColor() const {
  TklView* view = View();
  // Without a view the base class answers, so callers get a colour in either case.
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
  // The result needs a name: as a discarded temporary it would free the polygon before the drawing
  // below. Taking it before the view check also frees a handed-over polygon when there is no view.
  auto owned = TakeOver(polygon, keep);
  TklView* view = View();
  if (polygon && view) view->DrawPolyline(*polygon);
}

void TklViewCADStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  auto owned = TakeOver(polygon, keep);
  TklView* view = View();
  // The holder from TakeOver is still alive here, so the polygon stays valid until the function
  // returns or raises.
  if (polygon && view) view->DrawPolygon(*polygon);
}

void TklViewCADStream::DrawCircleThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

void TklViewCADStream::DrawCircle(const TqmPointRec&, const TqmVectorRec&, double) {}

void TklViewCADStream::DrawArcThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) {}

void TklViewCADStream::DrawArc(const TqmPointRec&, const TqmVectorRec&, const TqmPointRec&, const TqmPointRec&,
                               double) {}

TklDimensionEntity* TklViewCADStream::TakeDimension(TklDimensionEntity* dimension) {
  // Passing false for keep gives the entity away, so the pointer must not be used after this call;
  // hence the nil answer.
  AddEntity(dimension, false);
  return nullptr;
}

TklDimensionEntity* TklViewCADStream::AddFloatDimension(const std::string& name, const TklUnit*, double value,
                                                        const TklMeasurement*) {
  // Callers cannot adjust the dimension afterwards, because TakeDimension answers nil here with or
  // without a view.
  return TakeDimension(new TklFloatDimensionEntity(name, value));
}

