#pragma once
// A view with the state that zooming and panning change: the device origin,
// the scale, the last zoom box and its centre (the target), and the user
// coordinates it owns.

#include "drawing/KelView.h"

#include <memory>

class TklScaledView : public TklView {
 public:
  // Origin (0, 0, 0), scale 1, zoom box (0, 0, 0)-(1, 1, 1), no canvas.
  TklScaledView();
  TklScaledView(const TqmPointRec& origin, std::unique_ptr<TklCanvas> canvas, double scale);
  ~TklScaledView() override;

  TqmPointRec GetOrigin() const override;
  void SetOrigin(const TqmPointRec& origin) override;
  double Scale() const override;
  // Fires scale-changed.
  void SetScale(double scale) override;
  TqmPointRec GetTarget() const override;
  void SetTarget(const TqmPointRec& target) override;
  TklUserCoordinates* UserCoordinates() const override;
  std::unique_ptr<TklView> NewInstance() const override;
  // Copies scale, origin and the user coordinates of another scaled view;
  // not the canvas, the zoom box or the target.
  void Assign(const TklView& other) override;
  void ZoomWindow(const TklDeviceRectRec& area, const TklDeviceRectRec& window) override;
  void ZoomAt(const TklDeviceRectRec& area, double x, double y, double factor) override;
  // Also remembers the box as the zoom box and its midpoint as the target.
  void ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor) override;
  void ShiftOrigin(const TqmVectorRec& offset) override;

  const TqmPointRec& ZoomBoxMin() const { return zoomMin_; }
  const TqmPointRec& ZoomBoxMax() const { return zoomMax_; }

 private:
  TqmPointRec origin_;
  double scale_ = 1.0;
  TqmPointRec zoomMin_;
  TqmPointRec zoomMax_;
  TqmPointRec target_;
  std::unique_ptr<TklUserCoordinates> userCoordinates_;
};
