#pragma once
// The overlay object a design manager may hand to its CAD view as the second
// object: the view resets it before a full paint, draws and erases it in the
// XOR pen mode with the rubber bands, counts it in its extents, and answers
// its two requests. Owned by whoever hands it over.
//
// Non-visual: no Qt header may be reached from here.

#include "foundation/KelObject.h"

class TklDrawPacket;
class TklExtentsCADStream;

class TklCADOverlay : public TklEventObject {
 public:
  // Before a full paint, which leaves no overlay on the screen.
  virtual void ResetOverlay() {}
  virtual void DrawOverlay(TklDrawPacket* packet) { (void)packet; }
  virtual void EraseOverlay(TklDrawPacket* packet) { (void)packet; }
  virtual void AddOverlayExtents(TklExtentsCADStream& stream) { (void)stream; }

  // Asks the view to erase or draw the overlay, fired with the object.
  virtual void SignalEraseRequested(TklSIGArgs* callerArgs = nullptr) {
    FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADOverlay, SignalEraseRequested)));
  }
  virtual void SignalDrawRequested(TklSIGArgs* callerArgs = nullptr) {
    FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADOverlay, SignalDrawRequested)));
  }
};
