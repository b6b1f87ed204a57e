#pragma once
// The rubber-band rectangle of a zoom window: from the first corner, set by
// the window command, to the last device point of the mouse.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/actions/Kel2DPointAction.h"

class TklWindowAction : public Tkl2DPointAction {
 public:
  // Device coordinates.
  Tqm2DPointRec GetFirstCorner() const { return first_; }
  void SetFirstCorner(const Tqm2DPointRec& corner) { first_ = corner; }
  // Fired with the action after each click.
  virtual void SignalWindowChanged(TklSIGArgs* callerArgs = nullptr);

  // The four sides as device lines.
  void Draw(TklDrawPacket* packet) override;
  void Click(TklView* view, std::uint8_t button, bool& handled, double x, double y) override;

 private:
  Tqm2DPointRec first_;
};
