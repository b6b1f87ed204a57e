/*
 * Turns a click on a view into a screen point and a signal that carries the view.
 */
#include "commands/actions/Kel2DPointAction.h"

#include "drawing/KelView.h"

void Tkl2DPointAction::SignalPointPicked(TklSIGArgs* callerArgs) {
  FireTwoArgs(this, pickedView_, callerArgs, TklSignalKey(this, TKL_OPERATION(Tkl2DPointAction, SignalPointPicked)));
}

void Tkl2DPointAction::PointTracked(TklView*, const Tqm2DPointRec& pixel, const TqmPointRec&) { rect_ = pixel; }

void Tkl2DPointAction::Click(TklView* view, std::uint8_t button, bool& handled, double x, double y) {
  TklAction::Click(view, button, handled, x, y);
  rect_ = Tqm2DPointRec{x, y};
  handled = true;
  // The earlier view is put back, even on a throw, so a click raised inside a handler leaves the
  // outer click's view intact.
  TklView* outer = pickedView_;
  pickedView_ = view;
  try {
    SignalPointPicked();
  } catch (...) {
    pickedView_ = outer;
    throw;
  }
  pickedView_ = outer;
}
