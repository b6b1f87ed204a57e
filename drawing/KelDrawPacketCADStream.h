#pragma once
// The stream with which the view panels paint display lists: a view stream
// bound to an entity draw packet, whose view and size factor it uses. On the
// way it records the drawn device extents of every selectable group that has
// an owner, so a panel knows where each part lies on the screen.
//
// Draw-state bits 0 .. 7: bit 0 stops groups from drawing their remaining
// children (and no extents are stored while it is on); bit 2 is set by the
// panels while they draw their interactive overlays.

#include "drawing/KelDrawPacket.h"
#include "drawing/KelViewCADStream.h"

#include <cstdint>

class TklEntityDrawPacket;

class TklDrawPacketCADStream : public TklViewCADStream, public TklDrawPacketHolder {
 public:
  // The packet is not owned; it owns the stream.
  explicit TklDrawPacketCADStream(TklEntityDrawPacket* packet);

  // The stream's own view when one is set, else the packet's.
  TklView* View() const override;
  // The packet's view makes the stream follow the packet again.
  void SetView(TklView* view) override;
  double SizeFactor() const override;
  // False for bits above 7.
  bool HasDrawState(int bit) const override;
  // Owned selectable groups are drawn through a wrapper view that records
  // their device extents.
  void DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter, const TklFilteredDrawMethod& draw) override;

  virtual void SetDrawStateBit(int bit, bool on);
  // Clears bits 0 and 2.
  virtual void ClearDrawStateBits();

  TklEntityDrawPacket* Packet() const { return packet_; }
  TklDrawPacket* HeldDrawPacket() const override;

 private:
  TklEntityDrawPacket* packet_;
  std::uint8_t drawState_ = 0;
};
