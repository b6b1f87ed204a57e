/*
 * Passes every view call on to the inner view with arguments and results unchanged. The methods
 * here keep no state: canvas, matrices, scale, pen, brush and font are read from and written to
 * the inner view, so a change made through the wrapper shows to whoever uses that view directly.
 * inner_ is used without a null check, so it must be set before any of these calls. Once a call
 * has been passed on, the inner view works with its own methods and does not come back to the
 * wrapper by itself.
 */
#include "drawing/KelWrapperView.h"

#include <utility>

TklCanvas* TklWrapperView::Canvas() const { return inner_->Canvas(); }

// The canvas is moved on because a unique_ptr cannot be copied. The caller owns the returned
// pointer, and ignoring it destroys any canvas it holds.
std::unique_ptr<TklCanvas> TklWrapperView::SetCanvas(std::unique_ptr<TklCanvas> canvas) {
  return inner_->SetCanvas(std::move(canvas));
}

// The inner view fills in the caller's matrix directly; no copy is held here that could go stale
// after SetViewMatrix().
void TklWrapperView::GetViewMatrix(TqmMatrixRec& matrix) const { inner_->GetViewMatrix(matrix); }

void TklWrapperView::SetViewMatrix(const TqmMatrixRec& matrix) { inner_->SetViewMatrix(matrix); }

int TklWrapperView::ViewDirectionIndex() const { return inner_->ViewDirectionIndex(); }

// The index goes on as it is, with no range check at this level.
void TklWrapperView::SetViewDirection(int index) { inner_->SetViewDirection(index); }

TqmPointRec TklWrapperView::GetOrigin() const { return inner_->GetOrigin(); }

void TklWrapperView::SetOrigin(const TqmPointRec& origin) { inner_->SetOrigin(origin); }

double TklWrapperView::Scale() const { return inner_->Scale(); }

// Zero and negative scales are not filtered out here; the inner view receives exactly what the
// caller gave.
void TklWrapperView::SetScale(double scale) { inner_->SetScale(scale); }

void TklWrapperView::SetHomeCorner(const TqmPointRec& corner) { inner_->SetHomeCorner(corner); }

TqmPointRec TklWrapperView::HomeCorner() const { return inner_->HomeCorner(); }

void TklWrapperView::SetUCSFlag(std::uint8_t kind) { inner_->SetUCSFlag(kind); }

std::uint8_t TklWrapperView::UCSFlag() const { return inner_->UCSFlag(); }

TklDeviceRectRec TklWrapperView::GetDeviceExtents() const { return inner_->GetDeviceExtents(); }

Tqm2DPointRec TklWrapperView::GetDeviceCentre() const { return inner_->GetDeviceCentre(); }

TqmVectorRec TklWrapperView::DeviceViewDirection() const { return inner_->DeviceViewDirection(); }

void TklWrapperView::GetPlaneMatrix(TqmMatrixRec& matrix) const { inner_->GetPlaneMatrix(matrix); }

TklTransformPlane* TklWrapperView::TransformPlane() const { return inner_->TransformPlane(); }

void TklWrapperView::SetPenMode(TklPenMode mode) { inner_->SetPenMode(mode); }

TklPenMode TklWrapperView::PenMode() const { return inner_->PenMode(); }

// Pen settings outlast the call, as they are set in the inner view. A caller that needs a colour
// only for a while should read PenColor() first and set it back afterwards, since the wrapper
// restores nothing.
void TklWrapperView::SetPenColor(TklColor color) { inner_->SetPenColor(color); }

TklColor TklWrapperView::PenColor() const { return inner_->PenColor(); }

void TklWrapperView::SetPenStyle(TklPenStyle style) { inner_->SetPenStyle(style); }

TklPenStyle TklWrapperView::PenStyle() const { return inner_->PenStyle(); }

int TklWrapperView::PenWidth() const { return inner_->PenWidth(); }

void TklWrapperView::SetPenWidth(int width) { inner_->SetPenWidth(width); }

void TklWrapperView::SetFontColor(TklColor color) { inner_->SetFontColor(color); }

TklColor TklWrapperView::FontColor() const { return inner_->FontColor(); }

void TklWrapperView::SetTextBrushColor(TklColor color) { inner_->SetTextBrushColor(color); }

TklColor TklWrapperView::TextBrushColor() const { return inner_->TextBrushColor(); }

void TklWrapperView::SetBrushColor(TklColor color) { inner_->SetBrushColor(color); }

TklColor TklWrapperView::BrushColor() const { return inner_->BrushColor(); }

void TklWrapperView::SetBrushStyle(TklBrushStyle style) { inner_->SetBrushStyle(style); }

TklBrushStyle TklWrapperView::BrushStyle() const { return inner_->BrushStyle(); }

// Only the pointer is passed on, null included. The wrapper makes no copy and takes no ownership
// of the bitmap; SetFont() treats the font alike.
void TklWrapperView::SetBrushBitmap(const TklBitmap* bitmap) { inner_->SetBrushBitmap(bitmap); }

const TklBitmap* TklWrapperView::BrushBitmap() const { return inner_->BrushBitmap(); }

void TklWrapperView::SetFont(const TklFont* font) { inner_->SetFont(font); }

const TklFont* TklWrapperView::Font() const { return inner_->Font(); }

// Replacing this conversion in a derived wrapper does not move what DrawLine() and the other
// drawing calls produce, since the inner view runs them with its own conversion. To shift
// geometry, the points must be changed before they are passed on.
void TklWrapperView::ModelToView(const TqmPointRec& p, TqmPointRec& result) const { inner_->ModelToView(p, result); }

void TklWrapperView::ViewToModel(const TqmPointRec& p, TqmPointRec& result) const { inner_->ViewToModel(p, result); }

void TklWrapperView::ModelFrameToView(const TqmLineRec& line, TqmLineRec& result) const {
  inner_->ModelFrameToView(line, result);
}

void TklWrapperView::WriteLine(const std::string& text) { inner_->WriteLine(text); }

void TklWrapperView::WriteText(const std::string& text) { inner_->WriteText(text); }

void TklWrapperView::NewLine() { inner_->NewLine(); }

void TklWrapperView::DrawPoint(const TqmPointRec& p) { inner_->DrawPoint(p); }

void TklWrapperView::DrawMarker(const TqmPointRec& p, double size) { inner_->DrawMarker(p, size); }

// The four margins share one type, so a swapped pair would compile without a word; keep the order
// the same as in the declaration.
void TklWrapperView::DrawPointBox(const TqmPointRec& p, int margin1, int margin2, int margin3, int margin4) {
  inner_->DrawPointBox(p, margin1, margin2, margin3, margin4);
}

void TklWrapperView::DrawLine(const TqmPointRec& start, const TqmPointRec& end) { inner_->DrawLine(start, end); }

// The wrapper records no current position. A MoveTo() made here and a LineTo() made directly on
// the inner view therefore belong to the same sequence, and drawing by others on that view in
// between can disturb it.
void TklWrapperView::MoveTo(const TqmPointRec& p) { inner_->MoveTo(p); }

void TklWrapperView::LineTo(const TqmPointRec& p) { inner_->LineTo(p); }

void TklWrapperView::DrawPointList(const TqmPointListRec& points) { inner_->DrawPointList(points); }

void TklWrapperView::DrawPolyline(const TklPolygon& polygon) { inner_->DrawPolyline(polygon); }

// The polygon is passed by reference and stays with the caller. This differs from the wrapper
// stream, whose DrawPolygon takes a pointer and frees it unless keep is set.
void TklWrapperView::DrawPolygon(const TklPolygon& polygon) { inner_->DrawPolygon(polygon); }

void TklWrapperView::DrawText(const std::string& text, const TqmPointRec& p, int xOffset, int yOffset, double margin,
                              TklAlignment horizontal, TklAlignment vertical) {
  // horizontal and vertical have the same type, so the compiler does not notice if they change
  // places.
  inner_->DrawText(text, p, xOffset, yOffset, margin, horizontal, vertical);
}

void TklWrapperView::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                   TklAlignment horizontal, TklAlignment vertical) {
  inner_->DrawFrameText(line, text, margin, horizontal, vertical);
}

void TklWrapperView::DeviceHook() { inner_->DeviceHook(); }

void TklWrapperView::DeviceDot(double x, double y) { inner_->DeviceDot(x, y); }

void TklWrapperView::DeviceCircle(double x, double y, double radius) { inner_->DeviceCircle(x, y, radius); }

// The device calls pass their coordinates on as given, with no projection at this level. Model
// points belong in DrawLine() and its like, or must go through ProjectPoint() first.
void TklWrapperView::DeviceLine(double x1, double y1, double x2, double y2) { inner_->DeviceLine(x1, y1, x2, y2); }

void TklWrapperView::DeviceMoveTo(double x, double y) { inner_->DeviceMoveTo(x, y); }

void TklWrapperView::DeviceLineTo(double x, double y) { inner_->DeviceLineTo(x, y); }

void TklWrapperView::DeviceEllipse(double a, double b, double c, double d, double e) {
  // All five values are doubles passed by position, so their order is the whole contract with the
  // inner view.
  inner_->DeviceEllipse(a, b, c, d, e);
}

void TklWrapperView::DeviceRectangle(double x1, double y1, double x2, double y2) {
  inner_->DeviceRectangle(x1, y1, x2, y2);
}

void TklWrapperView::DeviceText(const std::string& text, double x, double y, int xOffset, int yOffset, double margin,
                                TklAlignment horizontal, TklAlignment vertical) {
  inner_->DeviceText(text, x, y, xOffset, yOffset, margin, horizontal, vertical);
}

void TklWrapperView::DeviceFrameText(const TqmLineRec& line, const std::string& text, double margin,
                                     TklAlignment horizontal, TklAlignment vertical) {
  inner_->DeviceFrameText(line, text, margin, horizontal, vertical);
}

void TklWrapperView::DevicePointList(const TqmPointListRec& points) { inner_->DevicePointList(points); }

void TklWrapperView::DevicePolygon(const TklPolygon& polygon) { inner_->DevicePolygon(polygon); }

// The three projection methods each call their own counterpart in the inner view, not one another.
// A derived wrapper that changes one of them must change the other two as well to keep the results
// consistent.
Tqm2DPointRec TklWrapperView::ProjectPoint(const TqmPointRec& p) const { return inner_->ProjectPoint(p); }

TqmPointRec TklWrapperView::ProjectPointDepth(const TqmPointRec& p) const { return inner_->ProjectPointDepth(p); }

void TklWrapperView::ProjectPointParts(const TqmPointRec& p, double& x, double& y) const {
  inner_->ProjectPointParts(p, x, y);
}

// p is written by the inner view and the success flag comes back unchanged. Test the flag before
// using p, as nothing is reset here on failure.
bool TklWrapperView::DeviceToModel(TqmPointRec& p, double x, double y) const { return inner_->DeviceToModel(p, x, y); }

void TklWrapperView::ZoomWindow(const TklDeviceRectRec& area, const TklDeviceRectRec& window) {
  // Both rectangles have the same type, so only their order tells area from window.
  inner_->ZoomWindow(area, window);
}

void TklWrapperView::ZoomAt(const TklDeviceRectRec& area, double x, double y, double factor) {
  inner_->ZoomAt(area, x, y, factor);
}

void TklWrapperView::ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor) {
  inner_->ZoomToBox(a, b, marginFactor);
}

// Zooming alters the inner view itself, so everything else drawn through that view is affected
// too. The factor is not checked here.
void TklWrapperView::ZoomBy(double factor) { inner_->ZoomBy(factor); }

void TklWrapperView::ZoomHome() { inner_->ZoomHome(); }

void TklWrapperView::ZoomAbout(double x, double y, double factor) { inner_->ZoomAbout(x, y, factor); }

void TklWrapperView::ZoomToRectangle(double x1, double y1, double x2, double y2) {
  inner_->ZoomToRectangle(x1, y1, x2, y2);
}

void TklWrapperView::PanByFraction(double fx, double fy) { inner_->PanByFraction(fx, fy); }

void TklWrapperView::ShiftOrigin(const TqmVectorRec& offset) { inner_->ShiftOrigin(offset); }

// The wrapper adds no records of its own, so the file gets just what the inner view writes. A
// record added here needs its match in ReadExtraRecords() at the same position, or later reads
// fall out of step.
bool TklWrapperView::WriteExtraRecords(VersionFiletyp& file) { return inner_->WriteExtraRecords(file); }

bool TklWrapperView::ReadExtraRecords(VersionFiletyp& file) { return inner_->ReadExtraRecords(file); }

// Here the names differ: this method and the three after it reach the inner view's UCS value and
// frame matrix under Inner names. A call to UCSValue() on the wrapper is therefore not redirected
// by this method.
TqtTransform* TklWrapperView::InnerUCSValue() const { return inner_->UCSValue(); }

// The raw pointer is handed on without being kept or freed here.
void TklWrapperView::SetInnerUCSValue(TqtTransform* transform) { inner_->SetUCSValue(transform); }

void TklWrapperView::GetInnerUCSFrameMatrix(TqmMatrixRec& matrix) const { inner_->GetUCSFrameMatrix(matrix); }

void TklWrapperView::SetInnerUCSFrameMatrix(const TqmMatrixRec& matrix) { inner_->SetUCSFrameMatrix(matrix); }
