#pragma once
// A view action that picks a point on the screen rather than in the model:
// it keeps the last device position the mouse was tracked at and, on a
// click, takes the clicked position, marks the click handled and fires its
// point-picked signal with (action, view).
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelAction.h"

class Tkl2DPointAction : public TklAction {
 public:
  // The last device point.
  Tqm2DPointRec GetRect() const { return rect_; }
  void SetRect(const Tqm2DPointRec& point) { rect_ = point; }
  // Fired with (action, view of the click).
  virtual void SignalPointPicked(TklSIGArgs* callerArgs = nullptr);
  // The view of the click being signalled; none outside a click.
  TklView* PickedView() const { return pickedView_; }

  void PointTracked(TklView* view, const Tqm2DPointRec& pixel, const TqmPointRec& point) override;
  // The click method first, then the clicked position is kept and signalled.
  void Click(TklView* view, std::uint8_t button, bool& handled, double x, double y) override;

 private:
  Tqm2DPointRec rect_;
  TklView* pickedView_ = nullptr;
};
