#pragma once
// A wrapper view stands in front of an inner view and passes the view
// operations on to it, so that a subclass can intercept a few of them while
// drawing still lands on the inner view's canvas with its projection. The
// wrapper owns neither the inner view nor a canvas; the inner view must
// outlive it.
//
// Not passed on: the target (the zero point here), the user coordinates
// (none here; the Inner... operations reach the inner view's), and the
// signals, which are the wrapper's own.

#include "drawing/KelView.h"
#include "drawing/KelExtentsBox.h"

class TklWrapperView : public TklView {
 public:
  explicit TklWrapperView(TklView* inner) : inner_(inner) {}

  TklView* InnerView() const { return inner_; }

  TklCanvas* Canvas() const override;
  std::unique_ptr<TklCanvas> SetCanvas(std::unique_ptr<TklCanvas> canvas) override;
  void GetViewMatrix(TqmMatrixRec& matrix) const override;
  void SetViewMatrix(const TqmMatrixRec& matrix) override;
  int ViewDirectionIndex() const override;
  void SetViewDirection(int index) override;
  TqmPointRec GetOrigin() const override;
  void SetOrigin(const TqmPointRec& origin) override;
  double Scale() const override;
  void SetScale(double scale) override;
  void SetHomeCorner(const TqmPointRec& corner) override;
  TqmPointRec HomeCorner() const override;
  void SetUCSFlag(std::uint8_t kind) override;
  std::uint8_t UCSFlag() const override;
  TklDeviceRectRec GetDeviceExtents() const override;
  Tqm2DPointRec GetDeviceCentre() const override;
  TqmVectorRec DeviceViewDirection() const override;
  void GetPlaneMatrix(TqmMatrixRec& matrix) const override;
  TklTransformPlane* TransformPlane() const override;

  void SetPenMode(TklPenMode mode) override;
  TklPenMode PenMode() const override;
  void SetPenColor(TklColor color) override;
  TklColor PenColor() const override;
  void SetPenStyle(TklPenStyle style) override;
  TklPenStyle PenStyle() const override;
  int PenWidth() const override;
  void SetPenWidth(int width) override;
  void SetFontColor(TklColor color) override;
  TklColor FontColor() const override;
  void SetTextBrushColor(TklColor color) override;
  TklColor TextBrushColor() const override;
  void SetBrushColor(TklColor color) override;
  TklColor BrushColor() const override;
  void SetBrushStyle(TklBrushStyle style) override;
  TklBrushStyle BrushStyle() const override;
  void SetBrushBitmap(const TklBitmap* bitmap) override;
  const TklBitmap* BrushBitmap() const override;
  void SetFont(const TklFont* font) override;
  const TklFont* Font() const override;

  void ModelToView(const TqmPointRec& p, TqmPointRec& result) const override;
  void ViewToModel(const TqmPointRec& p, TqmPointRec& result) const override;
  void ModelFrameToView(const TqmLineRec& line, TqmLineRec& result) const override;
  void WriteLine(const std::string& text) override;
  void WriteText(const std::string& text) override;
  void NewLine() override;

  void DrawPoint(const TqmPointRec& p) override;
  void DrawMarker(const TqmPointRec& p, double size) override;
  void DrawPointBox(const TqmPointRec& p, int margin1, int margin2, int margin3, int margin4) override;
  void DrawLine(const TqmPointRec& start, const TqmPointRec& end) override;
  void MoveTo(const TqmPointRec& p) override;
  void LineTo(const TqmPointRec& p) override;
  void DrawPointList(const TqmPointListRec& points) override;
  void DrawPolyline(const TklPolygon& polygon) override;
  void DrawPolygon(const TklPolygon& polygon) override;
  void DrawText(const std::string& text, const TqmPointRec& p, int xOffset, int yOffset, double margin,
                TklAlignment horizontal, TklAlignment vertical) override;
  void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                     TklAlignment vertical) override;

  void DeviceHook() override;
  void DeviceDot(double x, double y) override;
  void DeviceCircle(double x, double y, double radius) override;
  void DeviceLine(double x1, double y1, double x2, double y2) override;
  void DeviceMoveTo(double x, double y) override;
  void DeviceLineTo(double x, double y) override;
  void DeviceEllipse(double a, double b, double c, double d, double e) override;
  void DeviceRectangle(double x1, double y1, double x2, double y2) override;
  void DeviceText(const std::string& text, double x, double y, int xOffset, int yOffset, double margin,
                  TklAlignment horizontal, TklAlignment vertical) override;
  void DeviceFrameText(const TqmLineRec& line, const std::string& text, double margin, TklAlignment horizontal,
                       TklAlignment vertical) override;
  void DevicePointList(const TqmPointListRec& points) override;
  void DevicePolygon(const TklPolygon& polygon) override;

  Tqm2DPointRec ProjectPoint(const TqmPointRec& p) const override;
  TqmPointRec ProjectPointDepth(const TqmPointRec& p) const override;
  void ProjectPointParts(const TqmPointRec& p, double& x, double& y) const override;
  bool DeviceToModel(TqmPointRec& p, double x, double y) const override;

  void ZoomWindow(const TklDeviceRectRec& area, const TklDeviceRectRec& window) override;
  void ZoomAt(const TklDeviceRectRec& area, double x, double y, double factor) override;
  void ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor) override;
  void ZoomBy(double factor) override;
  void ZoomHome() override;
  void ZoomAbout(double x, double y, double factor) override;
  void ZoomToRectangle(double x1, double y1, double x2, double y2) override;
  void PanByFraction(double fx, double fy) override;
  void ShiftOrigin(const TqmVectorRec& offset) override;
  bool WriteExtraRecords(VersionFiletyp& file) override;
  bool ReadExtraRecords(VersionFiletyp& file) override;

  // The inner view's user-coordinate value and frame.
  virtual TqtTransform* InnerUCSValue() const;
  virtual void SetInnerUCSValue(TqtTransform* transform);
  virtual void GetInnerUCSFrameMatrix(TqmMatrixRec& matrix) const;
  virtual void SetInnerUCSFrameMatrix(const TqmMatrixRec& matrix);

 private:
  TklView* inner_;
};

// Records the device points of the pen moves and lines drawn through it;
// polylines, polygons, points, markers, boxes and texts pass straight to the
// inner view and do not grow the box.
class TklExtentsWrapperView : public TklWrapperView {
 public:
  using TklWrapperView::TklWrapperView;

  void MoveTo(const TqmPointRec& p) override;
  void LineTo(const TqmPointRec& p) override;
  void DrawLine(const TqmPointRec& start, const TqmPointRec& end) override;

  // Device coordinates, z = 0; invalid until something was drawn.
  const TqmExtentsBoxRec& Box() const { return box_; }
  void ClearBox() { box_.ClearExtentsBox(); }

 private:
  void Record(const TqmPointRec& p);

  TqmExtentsBoxRec box_;
};
