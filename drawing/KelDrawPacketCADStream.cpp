/*
 * Paints for an entity draw packet and measures groups on the way. DrawEntityFiltered puts a
 * recording wrapper in front of the current view, runs the draw method and stores the resulting
 * box in the group.
 */
#include "drawing/KelDrawPacketCADStream.h"

#include "drawing/KelEntities.h"
#include "drawing/KelWrapperView.h"

TklDrawPacketCADStream::TklDrawPacketCADStream(TklEntityDrawPacket* packet) : packet_(packet) {}

// The entity draw packet is made with its stream and frees it with itself.
TklEntityDrawPacket::TklEntityDrawPacket(TklDrawColorPacket* colorPacket)
    : TklDrawPacket(colorPacket), stream_(std::make_unique<TklDrawPacketCADStream>(this)) {}

// Defined here because the unique_ptr member needs the complete stream type to delete it.
TklEntityDrawPacket::~TklEntityDrawPacket() = default;

TklView* TklDrawPacketCADStream::View() const {
  if (TklView* own = TklViewCADStream::View()) return own;
  return packet_ ? packet_->View() : nullptr;
}

void TklDrawPacketCADStream::SetView(TklView* view) {
  // Storing null for the packet's view lets View() follow when the packet is given another one.
  TklViewCADStream::SetView(packet_ && view == packet_->View() ? nullptr : view);
}

double TklDrawPacketCADStream::SizeFactor() const { return packet_ ? packet_->SizeFactor() : 1.0; }

bool TklDrawPacketCADStream::HasDrawState(int bit) const {
  // With drawState_ 5 (binary 101), bits 0 and 2 answer true and bit 1 false.
  return bit >= 0 && bit <= 7 && ((drawState_ >> bit) & 1u);
}

void TklDrawPacketCADStream::SetDrawStateBit(int bit, bool on) {
  if (bit < 0 || bit > 7) return;
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  drawState_ = on ? (drawState_ | mask) : (drawState_ & ~mask);
}

void TklDrawPacketCADStream::ClearDrawStateBits() {
  SetDrawStateBit(0, false);
  SetDrawStateBit(2, false);
}

TklDrawPacket* TklDrawPacketCADStream::HeldDrawPacket() const { return packet_; }

void TklDrawPacketCADStream::DrawEntityFiltered(TklEntity* entity, TklObjectFilter* filter,
                                                const TklFilteredDrawMethod& draw) {
  auto* group = dynamic_cast<TklEntities*>(entity);
  TklView* view = View();
  if (!group || !group->IsSelectable() || !group->Owner() || !view) {
    TklViewCADStream::DrawEntityFiltered(entity, filter, draw);
    return;
  }
  // Reset before drawing, so an interrupted pass leaves no box from an earlier one.
  group->ResetExtents();
  TklExtentsWrapperView wrapper(view);
  SetView(&wrapper);
  // The view is put back also when the drawing raises.
  struct Restore {
    TklDrawPacketCADStream* Stream;
    TklView* View;
    // restore is declared after wrapper and so destroyed before it: the stream never keeps a
    // pointer to a dead wrapper.
    ~Restore() { Stream->SetView(View); }
  } restore{this, view};
  if (draw) draw(*this, filter);
  // Tested after drawing, as bit 0 may be set meanwhile; the box would then cover only part of the
  // group.
  if (!HasDrawState(0)) group->Extents() = wrapper.Box();
}
