#pragma once
// The ellipse of one section of an elliptical duct: full width along x and
// full height along y, centred on the origin.

#include "foundation/KelObject.h"
#include "foundation/KelVector.h"

#include <memory>

class TklEllipse : public TklEventObject {
 public:
  TklEllipse() = default;
  TklEllipse(double width, double height) : width_(width), height_(height) {}
  static std::unique_ptr<TklEllipse> Create(double width, double height);

  virtual double Width() const { return width_; }
  virtual void SetWidth(double width) { width_ = width; }
  virtual double Height() const { return height_; }
  virtual void SetHeight(double height) { height_ = height; }
  virtual void Assign(const TklEllipse& other);
  // Both sizes multiplied.
  virtual void Scale(double factor);
  virtual void SetSize(double width, double height);
  // Where the ray from the centre at the angle meets the ellipse, in z = 0.
  // A flat ellipse (a size of 0) gives finite points too.
  virtual TqmPointRec PointAt(double angle) const;

 private:
  double width_ = 0;
  double height_ = 0;
};
