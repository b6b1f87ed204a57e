/*
 * Stores device rectangles with their corners as given, unsorted, and resizes them about the
 * centre.
 */
#include "drawing/KelViewport.h"

TklViewport::TklViewport(double x1, double y1, double x2, double y2) : rect_(MakeRect(x1, y1, x2, y2)) {}

TklDeviceRectRec TklViewport::MakeRect(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }

TklDeviceRectRec TklViewport::GrowRect(const TklDeviceRectRec& rect, double factor) {
  // Width 100 with factor 1.2 gives 10 per side: 0..100 becomes -10..110.
  const double ex = (rect.Width() * factor - rect.Width()) / 2;
  const double ey = (rect.Height() * factor - rect.Height()) / 2;
  return {rect.X1 - ex, rect.Y1 - ey, rect.X2 + ex, rect.Y2 + ey};
}
