#pragma once
// The freely turned view of the design windows and the CAD scale that keeps
// icons and arrow heads at a fixed fraction of the screen or the view.

#include "drawing/KelCADScale.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelTransform.h"
#include "foundation/KelPrimitive.h"

#include <memory>

class Tkl3DView : public TklScaledView {
 public:
  // Identity matrix, origin (0, 0, 0), scale 1; the transform plane starts
  // as the XY plane.
  Tkl3DView();
  explicit Tkl3DView(std::unique_ptr<TklCanvas> canvas);
  ~Tkl3DView() override;

  void GetViewMatrix(TqmMatrixRec& matrix) const override { matrix = matrix_; }
  // Stores, then SignalViewMatrixChanged.
  void SetViewMatrix(const TqmMatrixRec& matrix) override;
  void StoreViewMatrix(const TqmMatrixRec& matrix) override { matrix_ = matrix; }
  TklTransformPlane* TransformPlane() const override { return plane_.get(); }
  std::unique_ptr<TklView> NewInstance() const override { return std::make_unique<Tkl3DView>(); }
  void Assign(const TklView& other) override;
  // The pick ray through the device point meets the user working plane;
  // false, with the ray's start, when the ray runs parallel to it.
  bool DeviceToModel(TqmPointRec& p, double x, double y) const override;

 private:
  TqmMatrixRec matrix_;
  std::unique_ptr<TklTransformPlane> plane_;
};

// A CAD scale over a 3D view: mode 1 relative to the screen (the view's
// largest device rectangle), mode 0 relative to the view's device rectangle.
class TklViewCADScale : public TklCADScale {
 public:
  TklViewCADScale(Tkl3DView* view, std::unique_ptr<TqmFloat> viewFactor, std::unique_ptr<TqmFloat> screenFactor,
                  std::uint8_t mode);
  ~TklViewCADScale() override;

  void DeviceRect(TklDeviceRectRec& rect) const override;
  void UnitRect(TklDeviceRectRec& rect) const override;
  double BaseFactor() const override;
  std::uint8_t Mode() const { return mode_; }
  void ViewScaleChanged(TklEventObject* sender, TklSIGArgs* args);
  void ViewMatrixChanged(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void Connect(bool connect);

  Tkl3DView* view_;
  std::unique_ptr<TqmFloat> viewFactor_;
  std::unique_ptr<TqmFloat> screenFactor_;
  std::uint8_t mode_;
};
