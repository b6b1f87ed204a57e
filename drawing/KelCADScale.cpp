/*
 * Turns a view's device and unit rectangles into the model length for marks of constant screen
 * size, and fires the view's change signals.
 */
#include "drawing/KelCADScale.h"

#include <algorithm>

namespace {

// A rectangle of no width or height gives no ratio rather than infinity.
double Ratio(double numerator, double denominator) { return denominator != 0.0 ? numerator / denominator : 0.0; }

}  // namespace

// The larger ratio wins: 800 by 600 over 50 by 40 gives 16 and 15, so a base factor of 0.02 yields
// 0.32.
double TklCADScale::SizeFactor() const {
  TklDeviceRectRec device;
  TklDeviceRectRec unit;
  DeviceRect(device);
  UnitRect(unit);
  return BaseFactor() * std::max(Ratio(device.Width(), unit.Width()), Ratio(device.Height(), unit.Height()));
}

double TklCADScale::ModelUnitsPerDeviceUnit() const {
  TklDeviceRectRec unit;
  UnitRect(unit);
  return std::max(Ratio(1.0, unit.Width()), Ratio(1.0, unit.Height()));
}

void TklCADScale::SignalMatrixChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADScale, SignalMatrixChanged)));
}

void TklCADScale::SignalScaleChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(0, 0, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADScale, SignalScaleChanged)));
}
