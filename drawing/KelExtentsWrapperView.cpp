#include "drawing/KelWrapperView.h"

void TklExtentsWrapperView::MoveTo(const TqmPointRec& p) {
  TklWrapperView::MoveTo(p);
  Record(p);
}

void TklExtentsWrapperView::LineTo(const TqmPointRec& p) {
  TklWrapperView::LineTo(p);
  Record(p);
}

// Through this wrapper's own pen moves, so both ends are recorded.
void TklExtentsWrapperView::DrawLine(const TqmPointRec& start, const TqmPointRec& end) {
  MoveTo(start);
  LineTo(end);
}

void TklExtentsWrapperView::Record(const TqmPointRec& p) {
  const Tqm2DPointRec device = InnerView()->ProjectPoint(p);
  box_.AddExtentsBoxXYZ(device.X, device.Y, 0.0);
}
