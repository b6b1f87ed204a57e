/*
 * Projects model points to device coordinates and hands the drawing to an owned canvas, which may
 * be absent. The 3D drawing calls go through ProjectPoint or ProjectPointDepth and then a device
 * operation, and the device operations test for the canvas. Projection reads matrix, origin and
 * scale through virtual getters, so a derived view that overrides them changes drawing,
 * unprojection and zooming together. Here those getters answer fixed values, and their setters,
 * ZoomWindow and ZoomAt do nothing; the zoom and pan methods only compute the arguments for them.
 * The user coordinate methods likewise fall back to identity or null unless UserCoordinates is
 * overridden.
 */
#include "drawing/KelView.h"

#include "drawing/KelPolygon.h"
#include "drawing/KelTransform.h"
#include "drawing/KelUserCoordinates.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"

#include <algorithm>
#include <cmath>

TklView::TklView() = default;

TklView::TklView(std::unique_ptr<TklCanvas> canvas) : canvas_(std::move(canvas)) {}

TklView::~TklView() = default;

TklCanvas* TklView::Canvas() const { return canvas_.get(); }

std::unique_ptr<TklCanvas> TklView::SetCanvas(std::unique_ptr<TklCanvas> canvas) {
  // After the swap the parameter holds the previous canvas, so returning it passes ownership to
  // the caller. A null argument leaves the view without a canvas.
  std::swap(canvas_, canvas);
  return canvas;
}

void TklView::GetViewMatrix(TqmMatrixRec& matrix) const { matrix.SetIdentity(); }

void TklView::SetViewMatrix(const TqmMatrixRec&) {}

int TklView::ViewDirectionIndex() const {
  TqmMatrixRec matrix;
  GetViewMatrix(matrix);
  return ViewManager().IndexOfMatrix(matrix);
}

void TklView::SetViewDirection(int index) {
  TqmMatrixRec matrix;
  // An unknown index raises here, before SetViewMatrix, so the view keeps its matrix.
  ViewManager().DirectionMatrix(index, matrix);
  SetViewMatrix(matrix);
}

TqmPointRec TklView::GetOrigin() const { return TqmPointRec().Make(0, 0, 0); }

void TklView::SetOrigin(const TqmPointRec&) {}

double TklView::Scale() const { return 1.0; }

void TklView::SetScale(double) {}

TqmPointRec TklView::GetTarget() const { return TqmPointRec().Make(0, 0, 0); }

void TklView::SetTarget(const TqmPointRec&) {}

void TklView::SetHomeCorner(const TqmPointRec& corner) { homeCorner_ = corner; }

// The setting is read on each call, so a change to it shows in this view until a corner of its own
// is set.
TqmPointRec TklView::HomeCorner() const { return homeCorner_ ? *homeCorner_ : TklViewSettings::HomeCorner(); }

void TklView::SetUCSFlag(std::uint8_t kind) {
  if (auto* ucs = UserCoordinates()) ucs->SetPlaneKind(kind);
}

std::uint8_t TklView::UCSFlag() const {
  const auto* ucs = UserCoordinates();
  return ucs ? ucs->PlaneKindValue() : 0;
}

TklDeviceRectRec TklView::GetDeviceExtents() const {
  // Without a canvas the extents are a unit square rather than an empty one, so width and height
  // stay non-zero and the centre is (0.5, 0.5).
  TklDeviceRectRec rect{0, 0, 1, 1};
  if (canvas_) canvas_->GetClipExtents(rect);
  return rect;
}

TklDeviceRectRec TklView::GetMaxDeviceExtents() const {
  if (!canvas_) return GetDeviceExtents();
  TklDeviceRectRec rect;
  canvas_->GetMaxExtents(rect);
  return rect;
}

Tqm2DPointRec TklView::GetDeviceCentre() const {
  const TklDeviceRectRec rect = GetDeviceExtents();
  return Tqm2DPoint::Make((rect.X1 + rect.X2) / 2, (rect.Y1 + rect.Y2) / 2);
}

TqmVectorRec TklView::DeviceViewDirection() const {
  // Looking along negative Z is the default, used when there is no canvas to ask.
  TqmVectorRec direction = TqmVectorRec().Make(0, 0, -1);
  if (canvas_) canvas_->ViewDirection(direction);
  return direction;
}

TqmVectorRec TklView::GetViewDirection() const {
  TqmMatrixRec matrix;
  GetViewMatrix(matrix);
  // The view matrix takes model to device, so its inverse brings the device direction back. Only
  // the direction is transformed, so a translation in the matrix plays no part. With the identity
  // matrix the result is (0, 0, -1).
  return matrix.Inverse().TransformVector(DeviceViewDirection()).Normalized();
}

void TklView::GetPlaneMatrix(TqmMatrixRec& matrix) const {
  if (const auto* plane = TransformPlane())
    plane->GetMatrix(matrix);
  else
    matrix.SetIdentity();
}

// Null makes the user coordinate setters do nothing and the matrix getters answer identity, so
// user and model coordinates coincide. A derived view that has a user coordinate system overrides
// this one method to bring them all to life.
TklUserCoordinates* TklView::UserCoordinates() const { return nullptr; }

void TklView::GetUCSMatrix(TqmMatrixRec& matrix) const {
  if (const auto* ucs = UserCoordinates())
    matrix = ucs->Matrix();
  else
    matrix.SetIdentity();
}

void TklView::SetUCSMatrix(const TqmMatrixRec& matrix) {
  if (auto* ucs = UserCoordinates()) ucs->SetMatrix(matrix);
}

TqmPointRec TklView::GetUCSOrigin() const { return UCSToModel(TqmPointRec().Make(0, 0, 0)); }

void TklView::SetUCSOrigin(const TqmPointRec& origin) {
  const TqmVectorRec shift = GetUCSOrigin().VectorTo(origin);
  // The shift is measured in model space, so the translation is applied after the present matrix,
  // leaving the axes as they are. With the origin at (1, 2, 0) and a target of (4, 2, 0) the shift
  // is (3, 0, 0).
  SetUCSMatrix(CopyUCSMatrix().Multiply(TqmMatrixRec().MakeTranslation(shift)));
}

void TklView::GetUCSInverse(TqmMatrixRec& matrix) const { matrix = CopyUCSMatrix().Inverse(); }

TqmMatrixRec TklView::CopyUCSMatrix() const {
  TqmMatrixRec matrix;
  GetUCSMatrix(matrix);
  return matrix;
}

TklTransformPlane* TklView::TransformPlane() const { return nullptr; }

TqtTransform* TklView::UCSValue() const {
  const auto* ucs = UserCoordinates();
  return ucs ? &ucs->ActiveTransform() : nullptr;
}

void TklView::SetUCSValue(TqtTransform* transform) {
  if (auto* ucs = UserCoordinates()) ucs->LinkTransform(transform);
}

void TklView::GetUCSFrameMatrix(TqmMatrixRec& matrix) const {
  if (const auto* ucs = UserCoordinates())
    ucs->GetCustomMatrix(matrix);
  else
    matrix.SetIdentity();
}

void TklView::SetUCSFrameMatrix(const TqmMatrixRec& matrix) {
  if (auto* ucs = UserCoordinates()) ucs->SetCustomMatrix(matrix);
}

void TklView::SetPenMode(TklPenMode mode) {
  if (canvas_) canvas_->SetPenMode(mode);
}

TklPenMode TklView::PenMode() const { return canvas_ ? canvas_->PenMode() : TklPenMode::Copy; }

void TklView::SetPenColor(TklColor color) {
  if (canvas_) canvas_->SetPenColor(color);
}

TklColor TklView::PenColor() const { return canvas_ ? canvas_->PenColor() : ColorWhite; }

void TklView::SetPenStyle(TklPenStyle style) {
  if (canvas_) canvas_->SetPenStyle(style);
}

TklPenStyle TklView::PenStyle() const { return canvas_ ? canvas_->PenStyle() : PenStyleSolid; }

int TklView::PenWidth() const { return canvas_ ? canvas_->PenWidth() : 0; }

void TklView::SetPenWidth(int width) {
  if (canvas_) canvas_->SetPenWidth(width);
}

void TklView::SetFontColor(TklColor color) {
  if (canvas_) canvas_->SetFontColor(color);
}

TklColor TklView::FontColor() const { return canvas_ ? canvas_->FontColor() : ColorBlack; }

void TklView::SetTextBrushColor(TklColor color) {
  if (canvas_) canvas_->SetTextBrushColor(color);
}

TklColor TklView::TextBrushColor() const { return canvas_ ? canvas_->TextBrushColor() : ColorBlack; }

void TklView::SetBrushColor(TklColor color) {
  if (canvas_) canvas_->SetBrushColor(color);
}

TklColor TklView::BrushColor() const { return canvas_ ? canvas_->BrushColor() : ColorBlack; }

void TklView::SetBrushStyle(TklBrushStyle style) {
  if (canvas_) canvas_->SetBrushStyle(style);
}

TklBrushStyle TklView::BrushStyle() const { return canvas_ ? canvas_->BrushStyle() : BrushStyleSolid; }

void TklView::SetBrushBitmap(const TklBitmap* bitmap) {
  if (canvas_) canvas_->SetBrushBitmap(bitmap);
}

const TklBitmap* TklView::BrushBitmap() const { return canvas_ ? canvas_->BrushBitmap() : nullptr; }

void TklView::SetFont(const TklFont* font) {
  if (canvas_) canvas_->SetFont(font);
}

const TklFont* TklView::Font() const { return canvas_ ? canvas_->Font() : nullptr; }

std::unique_ptr<TklView> TklView::NewInstance() const { return std::make_unique<TklView>(); }

std::unique_ptr<TklView> TklView::Clone() const {
  // NewInstance and Assign are both virtual: a derived view must override NewInstance to be cloned
  // as its own class, and Assign to carry over its own settings.
  auto view = NewInstance();
  view->Assign(*this);
  return view;
}

// Only the home corner is copied, including the state of not being set. The canvas has a single
// owner and stays with the other view.
void TklView::Assign(const TklView& other) { homeCorner_ = other.homeCorner_; }

TklViewManager& TklView::ViewManager() { return GlobalViewManager(); }

void TklView::Changed() { SignalChanged(nullptr); }

void TklView::StoreViewMatrix(const TqmMatrixRec&) {}

TqmDirectedLineRec TklView::GetSightLine(const TqmPointRec& p) const {
  TqmDirectedLineRec line;
  line.Make(p, GetViewDirection());
  return line;
}

void TklView::ModelToView(const TqmPointRec& p, TqmPointRec& result) const { result = p; }

void TklView::ViewToModel(const TqmPointRec& p, TqmPointRec& result) const { result = p; }

void TklView::ModelFrameToView(const TqmLineRec& line, TqmLineRec& result) const { result = line; }

void TklView::WriteLine(const std::string&) {}

void TklView::WriteText(const std::string&) {}

void TklView::NewLine() {}

void TklView::DrawPoint(const TqmPointRec& p) {
  const Tqm2DPointRec d = ProjectPoint(p);
  DeviceDot(d.X, d.Y);
}

void TklView::DrawMarker(const TqmPointRec& p, double size) {
  const Tqm2DPointRec d = ProjectPoint(p);
  // The size goes to the canvas as a device radius without the view's scale, so a marker keeps its
  // size when the view is zoomed.
  DeviceCircle(d.X, d.Y, size);
}

void TklView::DrawPointBox(const TqmPointRec& p, int margin1, int margin2, int margin3, int margin4) {
  const Tqm2DPointRec d = ProjectPoint(p);
  // The first two margins are added and the last two subtracted, in device units. A point at (100,
  // 50) with margins 4, 3, 4, 3 gives the corners (104, 53) and (96, 47).
  DeviceRectangle(d.X + margin1, d.Y + margin2, d.X - margin3, d.Y - margin4);
}

void TklView::DrawLine(const TqmPointRec& start, const TqmPointRec& end) {
  const Tqm2DPointRec a = ProjectPoint(start);
  const Tqm2DPointRec b = ProjectPoint(end);
  DeviceLine(a.X, a.Y, b.X, b.Y);
}

void TklView::MoveTo(const TqmPointRec& p) {
  const Tqm2DPointRec d = ProjectPoint(p);
  DeviceMoveTo(d.X, d.Y);
}

void TklView::LineTo(const TqmPointRec& p) {
  const Tqm2DPointRec d = ProjectPoint(p);
  DeviceLineTo(d.X, d.Y);
}

void TklView::DrawPointList(const TqmPointListRec& points) {
  TqmPointListRec device;
  device.InitPointList();
  // Point lists count from 1, unlike the polygons below, which count from 0.
  for (int i = 1; i <= points.PointListCount(); ++i) {
    const Tqm2DPointRec d = ProjectPoint(points.GetPointListPoint(i));
    // The list now holds device coordinates with a zero depth, so DevicePointList must not project
    // it again.
    device.AddPointListPoint3(d.X, d.Y, 0);
  }
  DevicePointList(device);
}

void TklView::DrawPolyline(const TklPolygon& polygon) {
  for (int i = 0; i < polygon.Count(); ++i) {
    // The first point only sets the position; each later one draws from the point before it. An
    // empty polygon draws nothing.
    if (i == 0)
      MoveTo(polygon.PointPtr(i));
    else
      LineTo(polygon.PointPtr(i));
  }
}

void TklView::DrawPolygon(const TklPolygon& polygon) {
  TklPolygon device;
  for (int i = 0; i < polygon.Count(); ++i) device.AddPoint(ProjectPointDepth(polygon.PointPtr(i)));
  DevicePolygon(device);
}

void TklView::DrawText(const std::string& text, const TqmPointRec& p, int xOffset, int yOffset, double margin,
                       TklAlignment horizontal, TklAlignment vertical) {
  const Tqm2DPointRec d = ProjectPoint(p);
  // The offsets are added after projection, so they are device distances that don't grow with the
  // scale. They are also passed on separately for an override of DeviceText; the one here ignores
  // them, as they are already in the position.
  DeviceText(text, d.X + xOffset, d.Y + yOffset, xOffset, yOffset, margin, horizontal, vertical);
}

void TklView::DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                            TklAlignment vertical) {
  TqmLineRec device;
  // Both ends are projected and the line is rebuilt from them, since projecting a direction as if
  // it were a point would add the origin to it.
  device.MakeFromPoints(ProjectPointDepth(line.Point), ProjectPointDepth(line.EndPoint()));
  DeviceFrameText(device, text, margin, horizontal, vertical);
}

void TklView::DeviceHook() {
  if (canvas_) canvas_->DeviceHook();
}

void TklView::DeviceDot(double x, double y) {
  if (canvas_) canvas_->DrawDot(x, y);
}

void TklView::DeviceCircle(double x, double y, double radius) {
  if (canvas_) canvas_->DrawCircle(x, y, radius);
}

void TklView::DeviceLine(double x1, double y1, double x2, double y2) {
  if (canvas_) canvas_->DrawLine(x1, y1, x2, y2);
}

void TklView::DeviceMoveTo(double x, double y) {
  if (canvas_) canvas_->MoveTo(x, y);
}

void TklView::DeviceLineTo(double x, double y) {
  if (canvas_) canvas_->LineTo(x, y);
}

void TklView::DeviceEllipse(double a, double b, double c, double d, double e) {
  if (canvas_) canvas_->DrawEllipse(a, b, c, d, e);
}

void TklView::DeviceRectangle(double x1, double y1, double x2, double y2) {
  if (canvas_) canvas_->DrawRectangle(x1, y1, x2, y2);
}

void TklView::DeviceText(const std::string& text, double x, double y, int, int, double margin,
                         TklAlignment horizontal, TklAlignment vertical) {
  if (canvas_) canvas_->DrawText(text, horizontal, x, y, margin, vertical);
}

void TklView::DeviceFrameText(const TqmLineRec& line, const std::string& text, double margin,
                              TklAlignment horizontal, TklAlignment vertical) {
  if (canvas_) canvas_->DrawFrameText(line, text, margin, horizontal, vertical);
}

void TklView::DevicePointList(const TqmPointListRec& points) {
  // The count is tested first because the code below reads point 1 unconditionally. A list of one
  // point only moves the position and draws no segment.
  if (!canvas_ || points.PointListCount() < 1) return;
  const TqmXYZArray first = points.GetPointListPoint3(1);
  canvas_->MoveTo(first[0], first[1]);
  for (int i = 2; i <= points.PointListCount(); ++i) {
    const TqmXYZArray p = points.GetPointListPoint3(i);
    canvas_->LineTo(p[0], p[1]);
  }
}

void TklView::DevicePolygon(const TklPolygon& polygon) {
  if (canvas_) canvas_->DrawPolygon(polygon);
}

TklTransformPlane* TklView::ProjectToPlane(const TqmPointRec& p) {
  auto* plane = TransformPlane();
  auto* ucs = UserCoordinates();
  // Both parts are checked before the plane is touched, so a view that lacks either changes
  // nothing.
  if (!plane || !ucs) return nullptr;
  TqmMatrixRec matrix;
  ucs->GetWorkingPlaneThrough(p, matrix);
  plane->SetMatrix(matrix);
  return plane;
}

Tqm2DPointRec TklView::ProjectPoint(const TqmPointRec& p) const {
  TqmMatrixRec matrix;
  GetViewMatrix(matrix);
  const TqmPointRec q = matrix.TransformPoint(p);
  const TqmPointRec origin = GetOrigin();
  const double scale = Scale();
  // The scale applies before the origin is added. With origin (100, 200), scale 2 and a
  // transformed point (3, -4) the result is (106, 192).
  return Tqm2DPoint::Make(origin.X + scale * q.X, origin.Y + scale * q.Y);
}

TqmPointRec TklView::UnprojectPoint(const TqmPointRec& device) const {
  TqmMatrixRec matrix;
  GetViewMatrix(matrix);
  const TqmPointRec origin = GetOrigin();
  const double scale = Scale();
  // Undoes ProjectPoint in reverse order: origin, scale, then matrix. Device (106, 192) with
  // origin (100, 200) and scale 2 gives (3, -4) again. The scale is a divisor and must not be
  // zero.
  const TqmPointRec v = TqmPointRec().Make((device.X - origin.X) / scale, (device.Y - origin.Y) / scale, device.Z);
  return matrix.Inverse().TransformPoint(v);
}

TqmPointRec TklView::ProjectPointDepth(const TqmPointRec& p) const {
  const Tqm2DPointRec d = ProjectPoint(p);
  // Z is 0 whatever the depth of the model point; the result is a 3D record only to suit callers
  // that need one.
  return TqmPointRec().Make(d.X, d.Y, 0);
}

void TklView::ProjectPointTo(const TqmPointRec& p, Tqm2DPointRec& result) const { result = ProjectPoint(p); }

TqmPointRec TklView::ProjectPointCopy(const TqmPointRec& p) const { return ProjectPointDepth(p); }

void TklView::ProjectPointParts(const TqmPointRec& p, double& x, double& y) const {
  const Tqm2DPointRec d = ProjectPoint(p);
  x = d.X;
  y = d.Y;
}

Tqm2DPointRec TklView::ProjectUCSPoint(const TqmPointRec& p) const { return ProjectPoint(UCSToModel(p)); }

TqmPointRec TklView::UCSToModel(const TqmPointRec& p) const { return CopyUCSMatrix().TransformPoint(p); }

TqmPointRec TklView::ModelToUCS(const TqmPointRec& p) const { return CopyUCSMatrix().Inverse().TransformPoint(p); }

bool TklView::DeviceToModel(TqmPointRec& p, double x, double y) const {
  // A device point stands for a whole line of model points; the one at depth 0 is chosen. This
  // version always succeeds, while an override may answer false.
  p = UnprojectPoint(TqmPointRec().Make(x, y, 0));
  return true;
}

void TklView::GetPickRay(TqmLineRec& line, double x, double y) const {
  // The two depths make the line run along (0, 0, -1) in view space, the same way as the default
  // device view direction.
  line.MakeFromPoints(UnprojectPoint(TqmPointRec().Make(x, y, 0)), UnprojectPoint(TqmPointRec().Make(x, y, -1)));
}

void TklView::ZoomWindow(const TklDeviceRectRec&, const TklDeviceRectRec&) {}

void TklView::ZoomAt(const TklDeviceRectRec&, double, double, double) {}

void TklView::ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor) {
  TklDeviceRectRec box;
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the counter picks one coordinate: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner
    // 5, binary 101, takes X and Z from b and Y from a. All eight are needed because in a turned
    // view any of them may land on the edge of the picture.
    const TqmPointRec p = TqmPointRec().Make(corner & 1 ? b.X : a.X, corner & 2 ? b.Y : a.Y, corner & 4 ? b.Z : a.Z);
    const Tqm2DPointRec d = ProjectPoint(p);
    if (first) {
      // The first corner starts the box, which holds no usable values before; starting from zero
      // would wrongly pull the device origin into it.
      box = {d.X, d.Y, d.X, d.Y};
      first = false;
    } else {
      box = {std::min(box.X1, d.X), std::min(box.Y1, d.Y), std::max(box.X2, d.X), std::max(box.Y2, d.Y)};
    }
  }
  ZoomWindow(GetDeviceExtents(), TklViewport::GrowRect(box, marginFactor));
}

void TklView::ZoomToModelBox(const TqmPointRec& a, const TqmPointRec& b) {
  ZoomToBox(a, b, TklViewSettings::ZoomMarginFactor());
}

void TklView::ZoomBy(double factor) {
  // The factor divides below, so zero has to be turned away.
  if (SameFloat(factor, 0)) return;
  const TklDeviceRectRec extents = GetDeviceExtents();
  const Tqm2DPointRec centre = GetDeviceCentre();
  // A larger factor gives a smaller window and so a larger picture. With extents 800 wide and a
  // factor of 2 the half width is 200, a window 400 wide about the centre.
  const double halfWidth = extents.Width() / factor / 2;
  const double halfHeight = extents.Height() / factor / 2;
  ZoomWindow(extents, {centre.X - halfWidth, centre.Y - halfHeight, centre.X + halfWidth, centre.Y + halfHeight});
}

void TklView::ZoomAtPoint(int x, int y, double factor) {
  if (SameFloat(factor, 0)) return;
  const TklDeviceRectRec e = GetDeviceExtents();
  // Each side's distance from the point is multiplied by the factor, so the point keeps its
  // relative place. With a width of 800 from 0, x = 200 and factor 0.5, the window runs from 100
  // to 500, and x lies a quarter of the way across both. Here a factor below 1 magnifies, the
  // opposite of ZoomBy.
  ZoomWindow(e, {x - factor * (x - e.X1), y - factor * (y - e.Y1), x + factor * (e.X2 - x), y + factor * (e.Y2 - y)});
}

void TklView::ZoomHome() { ZoomToModelBox(TqmPointRec().Make(0, 0, 0), HomeCorner()); }

void TklView::ZoomAbout(double x, double y, double factor) { ZoomAt(GetDeviceExtents(), x, y, factor); }

void TklView::ZoomToRectangle(double x1, double y1, double x2, double y2) {
  ZoomWindow(GetDeviceExtents(), {x1, y1, x2, y2});
}

void TklView::PanByFraction(double fx, double fy) {
  const TklDeviceRectRec extents = GetDeviceExtents();
  TqmPointRec origin = GetOrigin();
  // The fractions are of the device extents: 0.25 on a width of 800 moves the picture by 200
  // device units. Scale doesn't enter, because the origin is added after scaling. Z is kept.
  origin.X += extents.Width() * fx;
  origin.Y += extents.Height() * fy;
  SetOrigin(origin);
}

void TklView::ShiftOrigin(const TqmVectorRec&) {}

TqmVectorRec TklView::ArcBallPoint(const Tqm2DPointRec& p, const TqmMatrixRec& viewMatrix) const {
  const TklDeviceRectRec extents = GetDeviceExtents();
  // Half the shorter side, so the ball fits into the device area whatever its shape.
  const double radius = std::min(extents.Width(), extents.Height()) / 2;
  const Tqm2DPointRec centre = GetDeviceCentre();
  const double vx = p.X - centre.X;
  const double vy = p.Y - centre.Y;
  const double distance = std::sqrt(vx * vx + vy * vy);
  // Inside the ball z = sqrt(R^2 - d^2); outside it the point lies on the rim.
  const double r = radius > 0 ? std::clamp(distance / radius, -1.0, 1.0) : 1.0;
  // With radius 100 and a distance of 60, r is 0.6 and z is 80. The clamp above keeps the argument
  // of acos in its range, as a distance beyond the radius would otherwise give NaN. A zero radius
  // sets r to 1 without dividing, and z becomes 0.
  const double z = radius * std::sin(std::acos(r));
  // Offset and depth are in view space, so the inverse matrix turns them into a model direction.
  return viewMatrix.Inverse().TransformVector(TqmVectorRec().Make(vx, vy, z));
}

void TklView::ArcBallRotate(const Tqm2DPointRec& p1, const Tqm2DPointRec& p2, const TqmMatrixRec& viewMatrix,
                            TqmMatrixRec& rotation) const {
  // Set first, so that the early return below leaves the caller with a valid rotation that changes
  // nothing.
  rotation.SetIdentity();
  const TqmVectorRec a1 = ArcBallPoint(p1, viewMatrix);
  const TqmVectorRec a2 = ArcBallPoint(p2, viewMatrix);
  // Equal vectors span no plane, so there would be no normal to use as the axis.
  if (a1.SameAs(a2)) return;
  const double angle = a1.AngleTo(a2);
  const TqmVectorRec axis = TklGeometry::PlaneNormal(a1, a2);
  TqmDirectedLineRec line;
  line.Make(GetTarget(), axis);
  // The axis passes through the target, which therefore stays in place. The setting multiplies the
  // angle before the sign is turned: a factor of 2 and an angle of 0.25 give -0.5.
  rotation = line.RotationAbout(-(TklViewSettings::ArcBallFactor() * angle));
}

bool TklView::WriteExtraRecords(VersionFiletyp&) { return false; }

bool TklView::ReadExtraRecords(VersionFiletyp&) { return false; }

void TklView::SignalViewMatrixChanged(TklSIGArgs* callerArgs) {
  // The key joins this view with the operation being fired. As all three signals pass the same two
  // zeros, the operation in the key is what tells them apart, so each must name its own.
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklView, SignalViewMatrixChanged)));
}

void TklView::SignalScaleChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklView, SignalScaleChanged)));
}

void TklView::SignalViewEvent(TklSIGArgs* callerArgs) {
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklView, SignalViewEvent)));
}

TklViewManager& TklView::GlobalViewManager() { return TklViewManager::Global(); }

void TklView::RegisterStandardViews() { GlobalViewManager().RegisterStandardViews(); }
