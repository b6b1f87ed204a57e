#pragma once
// Which pen and fill colour each draw state (0 .. 9) uses. The view panels
// pick a draw state per display list; the packet turns it into colours.

#include "drawing/KelColor.h"
#include "foundation/KelObject.h"

#include <array>
#include <cstdint>
#include <memory>

class TklDrawColorPacket : public TklEventObject {
 public:
  static constexpr int StateCount = 10;

  // The default tables.
  TklDrawColorPacket();
  // Virtual constructor of a packet with every entry black.
  static std::unique_ptr<TklDrawColorPacket> CreateUniform();

  virtual void SetDefaultColors();
  // Every entry of both tables black.
  virtual void SetUniformColor();
  // Both tables.
  virtual void SetColors(int state, TklColor color);
  virtual void SetPenColor(int state, TklColor color);
  virtual TklColor PenColor(int state) const;
  virtual void SetFillColor(int state, TklColor color);
  virtual TklColor FillColor(int state) const;

  // The program-wide packets, alive between the module's start and stop.
  static TklDrawColorPacket* DefaultPacket();
  // The default tables with state 1 gray and state 3 white.
  static TklDrawColorPacket* GrayPacket();
  // Every entry black; dimensions are drawn with it.
  static TklDrawColorPacket* BlackPacket();
  static void CreateGlobalPackets();
  static void FreeGlobalPackets();

 private:
  // States outside 0 .. 9 answer black and change nothing.
  static bool ValidState(int state) { return state >= 0 && state < StateCount; }

  std::array<TklColor, StateCount> pen_{};
  std::array<TklColor, StateCount> fill_{};
};
