/*
 * Draws the rubber-band rectangle as four device lines between the stored first corner and the
 * opposite corner that GetRect returns, and signals its listeners after each click.
 */
#include "commands/actions/KelWindowAction.h"

#include "drawing/KelDrawPacket.h"
#include "drawing/KelView.h"

void TklWindowAction::SignalWindowChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklWindowAction, SignalWindowChanged)));
}

void TklWindowAction::Draw(TklDrawPacket* packet) {
  Tkl2DPointAction::Draw(packet);
  TklView* view = packet ? packet->View() : nullptr;
  if (!view) return;
  const Tqm2DPointRec a = first_;
  const Tqm2DPointRec b = GetRect();
  view->DeviceLine(a.X, a.Y, b.X, a.Y);
  view->DeviceLine(b.X, a.Y, b.X, b.Y);
  view->DeviceLine(b.X, b.Y, a.X, b.Y);
  view->DeviceLine(a.X, b.Y, a.X, a.Y);
}

void TklWindowAction::Click(TklView* view, std::uint8_t button, bool& handled, double x, double y) {
  // The base class handles the click first, so listeners run after it.
  Tkl2DPointAction::Click(view, button, handled, x, y);
  SignalWindowChanged();
}
