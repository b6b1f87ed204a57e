/*
 * Keeps the pen's mode, colour and position, and records each successful LineTo as a segment from
 * the last position to the new one. Segments and Colors grow together, so one index gives a
 * segment and its colour. The raster is not owned and gets the coordinates rounded to whole
 * numbers.
 */
#pragma once
// A canvas that records every device segment with the pen mode it was drawn
// in and, when given one, paints it on a raster canvas of the platform.

#include "drawing/KelCanvas.h"
#include "platform/KelPlatformCanvas.h"

#include <cmath>
#include <stdexcept>
#include <vector>

struct ActionSegment {
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  TklPenMode Mode = TklPenMode::Copy;
  // Mode is left out: a line drawn in Copy equals the same line drawn in Xor.
  bool operator==(const ActionSegment& other) const {
    return X1 == other.X1 && Y1 == other.Y1 && X2 == other.X2 && Y2 == other.Y2;
  }
};

class ActionCanvas : public TklCanvas {
 public:
  explicit ActionCanvas(TklPlatformCanvas* raster = nullptr) : raster_(raster) {}

  void SetPenMode(TklPenMode mode) override {
    mode_ = mode;
    if (raster_) raster_->SetPenMode(mode);
  }
  TklPenMode PenMode() const override { return mode_; }
  void SetPenColor(TklColor color) override {
    color_ = color;
    if (raster_) raster_->SetPenColor(color);
  }
  TklColor PenColor() const override { return color_; }
  void MoveTo(double x, double y) override {
    penX_ = x;
    penY_ = y;
    if (raster_) raster_->MoveTo(Round(x), Round(y));
  }
  void LineTo(double x, double y) override {
    // Thrown before anything is recorded, so the lists and the pen position stay as they were.
    if (FailLines) throw std::runtime_error("canvas failed");
    Segments.push_back({penX_, penY_, x, y, mode_});
    Colors.push_back(color_);
    penX_ = x;
    penY_ = y;
    if (raster_) raster_->LineTo(Round(x), Round(y));
  }

  void SetRaster(TklPlatformCanvas* raster) { raster_ = raster; }

  std::vector<ActionSegment> Segments;
  bool FailLines = false;
  std::vector<TklColor> Colors;

 private:
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  static int Round(double value) { return static_cast<int>(std::lround(value)); }
  TklPlatformCanvas* raster_;
  TklPenMode mode_ = TklPenMode::Copy;
  TklColor color_ = 0;
  double penX_ = 0;
  double penY_ = 0;
};
