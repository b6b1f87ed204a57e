#pragma once
// Rectangles in device space (x grows to the right, y downward).

#include "foundation/KelRootObject.h"

struct TklDeviceRectRec {
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;

  double Width() const { return X2 - X1; }
  double Height() const { return Y2 - Y1; }
  bool operator==(const TklDeviceRectRec&) const = default;
};

// Holds one device rectangle; an object, so that a signal can carry it.
class TklViewport : public TklObject {
 public:
  TklViewport(double x1, double y1, double x2, double y2);

  const TklDeviceRectRec& Rect() const { return rect_; }

  static TklDeviceRectRec MakeRect(double x1, double y1, double x2, double y2);
  // The rectangle grown about its centre by the factor: each side moves out
  // by (size * factor - size) / 2. A factor below 1 shrinks it.
  static TklDeviceRectRec GrowRect(const TklDeviceRectRec& rect, double factor);

 private:
  TklDeviceRectRec rect_;
};
