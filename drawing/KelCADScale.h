#pragma once
// The size of marks that keep their screen size (arrow heads, grips): the
// view panels implement the three abstract operations from their view.

#include "drawing/KelViewport.h"
#include "foundation/KelObject.h"

class TklCADScale : public TklEventObject {
 public:
  // The device rectangle of the view.
  virtual void DeviceRect(TklDeviceRectRec& rect) const = 0;
  // The device rectangle covered by the projected unit vectors.
  virtual void UnitRect(TklDeviceRectRec& rect) const = 0;
  virtual double BaseFactor() const = 0;
  // The model length that keeps a mark at its screen size.
  virtual double SizeFactor() const;
  virtual double ModelUnitsPerDeviceUnit() const;
  // Fired (two integer arguments) when the view is turned, and when zoomed.
  virtual void SignalMatrixChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalScaleChanged(TklSIGArgs* callerArgs = nullptr);
};
