#pragma once
// A view maps model space onto the device space of a canvas and draws there:
// it projects points, offers 3D drawing primitives that project and forward
// to the canvas, device primitives that forward unprojected, and the zoom,
// pan and arc-ball family. The base view has the identity view matrix, a zero
// origin and a scale of 1; the scaled view adds the state that makes zooming
// and panning work.
//
// Projection: q := p x view matrix; device x = origin.x + scale q.x and
// device y = origin.y + scale q.y; the depth is dropped. The device y axis
// grows downward; the standard view matrices hold the turn that makes model
// "up" point up on the screen, so the projection never flips an axis.

#include "drawing/KelCanvas.h"
#include "drawing/KelCanvasTypes.h"
#include "drawing/KelPointList.h"
#include "drawing/KelViewport.h"
#include "foundation/KelGeometry.h"
#include "foundation/KelLine.h"
#include "foundation/KelMath.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TklPolygon;
class TklTransformPlane;
class TklUserCoordinates;
class TklViewManager;
class TqtTransform;
class VersionFiletyp;

class TklView : public TklEventObject {
 public:
  TklView();
  // The view owns the canvas.
  explicit TklView(std::unique_ptr<TklCanvas> canvas);
  ~TklView() override;

  virtual TklCanvas* Canvas() const;
  // Replaces the canvas and hands the previous one back to the caller.
  virtual std::unique_ptr<TklCanvas> SetCanvas(std::unique_ptr<TklCanvas> canvas);
  virtual void GetViewMatrix(TqmMatrixRec& matrix) const;
  virtual void SetViewMatrix(const TqmMatrixRec& matrix);
  // The index of the view matrix among the named directions (exact match);
  // -1 when none matches.
  virtual int ViewDirectionIndex() const;
  // Raises EklInvalidViewException for an unknown index.
  virtual void SetViewDirection(int index);
  virtual TqmPointRec GetOrigin() const;
  virtual void SetOrigin(const TqmPointRec& origin);
  virtual double Scale() const;
  virtual void SetScale(double scale);
  virtual TqmPointRec GetTarget() const;
  virtual void SetTarget(const TqmPointRec& target);
  // Kept by the view; until set, the settings' home corner.
  virtual void SetHomeCorner(const TqmPointRec& corner);
  // The far corner of the default zoom box, whose near corner is the origin.
  virtual TqmPointRec HomeCorner() const;
  virtual void SetUCSFlag(std::uint8_t kind);
  virtual std::uint8_t UCSFlag() const;
  virtual TklDeviceRectRec GetDeviceExtents() const;
  virtual TklDeviceRectRec GetMaxDeviceExtents() const;
  virtual Tqm2DPointRec GetDeviceCentre() const;
  virtual TqmVectorRec DeviceViewDirection() const;
  // The device's view direction in model space, normalized.
  virtual TqmVectorRec GetViewDirection() const;
  virtual void GetPlaneMatrix(TqmMatrixRec& matrix) const;
  virtual TklUserCoordinates* UserCoordinates() const;
  virtual void GetUCSMatrix(TqmMatrixRec& matrix) const;
  virtual void SetUCSMatrix(const TqmMatrixRec& matrix);
  virtual TqmPointRec GetUCSOrigin() const;
  // Moves the user coordinate system so that its origin lies at the point.
  virtual void SetUCSOrigin(const TqmPointRec& origin);
  virtual void GetUCSInverse(TqmMatrixRec& matrix) const;
  virtual TqmMatrixRec CopyUCSMatrix() const;
  virtual TklTransformPlane* TransformPlane() const;
  virtual TqtTransform* UCSValue() const;
  virtual void SetUCSValue(TqtTransform* transform);
  virtual void GetUCSFrameMatrix(TqmMatrixRec& matrix) const;
  virtual void SetUCSFrameMatrix(const TqmMatrixRec& matrix);

  // Canvas forwarders; without a canvas the setters do nothing and the
  // getters answer copy mode, white pen, black colours, 0 and nil.
  virtual void SetPenMode(TklPenMode mode);
  virtual TklPenMode PenMode() const;
  virtual void SetPenColor(TklColor color);
  virtual TklColor PenColor() const;
  virtual void SetPenStyle(TklPenStyle style);
  virtual TklPenStyle PenStyle() const;
  virtual int PenWidth() const;
  virtual void SetPenWidth(int width);
  virtual void SetFontColor(TklColor color);
  virtual TklColor FontColor() const;
  virtual void SetTextBrushColor(TklColor color);
  virtual TklColor TextBrushColor() const;
  virtual void SetBrushColor(TklColor color);
  virtual TklColor BrushColor() const;
  virtual void SetBrushStyle(TklBrushStyle style);
  virtual TklBrushStyle BrushStyle() const;
  virtual void SetBrushBitmap(const TklBitmap* bitmap);
  virtual const TklBitmap* BrushBitmap() const;
  virtual void SetFont(const TklFont* font);
  virtual const TklFont* Font() const;

  // A new view of the same class without a canvas.
  virtual std::unique_ptr<TklView> NewInstance() const;
  // A new view of the same class with the settings Assign copies.
  std::unique_ptr<TklView> Clone() const;
  virtual void Assign(const TklView& other);
  static TklViewManager& ViewManager();
  // Fires the changed signal, every time.
  void Changed() override;
  // Sets the view matrix without a signal.
  virtual void StoreViewMatrix(const TqmMatrixRec& matrix);
  TqmDirectedLineRec GetSightLine(const TqmPointRec& p) const;
  virtual void ModelToView(const TqmPointRec& p, TqmPointRec& result) const;
  virtual void ViewToModel(const TqmPointRec& p, TqmPointRec& result) const;
  virtual void ModelFrameToView(const TqmLineRec& line, TqmLineRec& result) const;
  virtual void WriteLine(const std::string& text);
  virtual void WriteText(const std::string& text);
  virtual void NewLine();

  // 3D drawing: project, then the device operation.
  virtual void DrawPoint(const TqmPointRec& p);
  virtual void DrawMarker(const TqmPointRec& p, double size);
  virtual void DrawPointBox(const TqmPointRec& p, int margin1, int margin2, int margin3, int margin4);
  virtual void DrawLine(const TqmPointRec& start, const TqmPointRec& end);
  virtual void MoveTo(const TqmPointRec& p);
  virtual void LineTo(const TqmPointRec& p);
  virtual void DrawPointList(const TqmPointListRec& points);
  // Through the view's own MoveTo and LineTo; no closing segment.
  virtual void DrawPolyline(const TklPolygon& polygon);
  virtual void DrawPolygon(const TklPolygon& polygon);
  virtual void DrawText(const std::string& text, const TqmPointRec& p, int xOffset, int yOffset, double margin,
                        TklAlignment horizontal, TklAlignment vertical);
  virtual void DrawFrameText(const TqmLineRec& line, const std::string& text, double margin,
                             TklAlignment horizontal, TklAlignment vertical);

  // Device drawing: forwarded unprojected to the canvas; nothing without one.
  virtual void DeviceHook();
  virtual void DeviceDot(double x, double y);
  virtual void DeviceCircle(double x, double y, double radius);
  virtual void DeviceLine(double x1, double y1, double x2, double y2);
  virtual void DeviceMoveTo(double x, double y);
  virtual void DeviceLineTo(double x, double y);
  virtual void DeviceEllipse(double a, double b, double c, double d, double e);
  virtual void DeviceRectangle(double x1, double y1, double x2, double y2);
  // The two offsets are not used by the canvas.
  virtual void DeviceText(const std::string& text, double x, double y, int xOffset, int yOffset, double margin,
                          TklAlignment horizontal, TklAlignment vertical);
  virtual void DeviceFrameText(const TqmLineRec& line, const std::string& text, double margin,
                               TklAlignment horizontal, TklAlignment vertical);
  virtual void DevicePointList(const TqmPointListRec& points);
  virtual void DevicePolygon(const TklPolygon& polygon);

  // Sets the transform plane to the user coordinates' working plane through
  // the point and returns it; nil (and nothing changes) on a view that lacks
  // either.
  virtual TklTransformPlane* ProjectToPlane(const TqmPointRec& p);
  virtual Tqm2DPointRec ProjectPoint(const TqmPointRec& p) const;
  // The model point of a device point with depth; the depth is not scaled.
  virtual TqmPointRec UnprojectPoint(const TqmPointRec& device) const;
  virtual TqmPointRec ProjectPointDepth(const TqmPointRec& p) const;
  virtual void ProjectPointTo(const TqmPointRec& p, Tqm2DPointRec& result) const;
  virtual TqmPointRec ProjectPointCopy(const TqmPointRec& p) const;
  virtual void ProjectPointParts(const TqmPointRec& p, double& x, double& y) const;
  Tqm2DPointRec ProjectUCSPoint(const TqmPointRec& p) const;
  TqmPointRec UCSToModel(const TqmPointRec& p) const;
  TqmPointRec ModelToUCS(const TqmPointRec& p) const;
  virtual bool DeviceToModel(TqmPointRec& p, double x, double y) const;
  // From depth 0 to depth -1 through the device point.
  void GetPickRay(TqmLineRec& line, double x, double y) const;

  // Zooming and panning change only origin, scale, zoom box and target.
  // Magnifies the window as much as fits into the area, keeping its aspect.
  virtual void ZoomWindow(const TklDeviceRectRec& area, const TklDeviceRectRec& window);
  // Moves the model point under (x, y) to the middle of the area and grows
  // the picture by the factor; a negative factor means 1 / |factor|, 0 does
  // nothing.
  virtual void ZoomAt(const TklDeviceRectRec& area, double x, double y, double factor);
  virtual void ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor);
  void ZoomToModelBox(const TqmPointRec& a, const TqmPointRec& b);
  // Zooms by the factor about the centre of the device; 0 is ignored.
  virtual void ZoomBy(double factor);
  // The device point stays put and the picture grows by 1 / factor.
  virtual void ZoomAtPoint(int x, int y, double factor);
  virtual void ZoomHome();
  virtual void ZoomAbout(double x, double y, double factor);
  virtual void ZoomToRectangle(double x1, double y1, double x2, double y2);
  virtual void PanByFraction(double fx, double fy);
  virtual void ShiftOrigin(const TqmVectorRec& offset);

  // The arc-ball point of a device point as a model direction.
  TqmVectorRec ArcBallPoint(const Tqm2DPointRec& p, const TqmMatrixRec& viewMatrix) const;
  // The rotation about the target that drags p1 onto p2, scaled by "Arc Ball
  // Factor"; the identity when the two arc-ball points coincide.
  void ArcBallRotate(const Tqm2DPointRec& p1, const Tqm2DPointRec& p2, const TqmMatrixRec& viewMatrix,
                     TqmMatrixRec& rotation) const;

  // Hooks a design calls right after writing or reading its design block;
  // the base writes and reads nothing and answers false (success).
  virtual bool WriteExtraRecords(VersionFiletyp& file);
  virtual bool ReadExtraRecords(VersionFiletyp& file);

  // The view's own signals, each fired with two integer arguments (both 0);
  // its changed signal is the event object's (see Changed).
  virtual void SignalViewMatrixChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalScaleChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalViewEvent(TklSIGArgs* callerArgs = nullptr);

  static TklViewManager& GlobalViewManager();
  // Registers the eight standard directions with the program-wide manager.
  static void RegisterStandardViews();

 private:
  std::unique_ptr<TklCanvas> canvas_;
  std::optional<TqmPointRec> homeCorner_;
};
