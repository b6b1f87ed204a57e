/*
 * Draws the wrapped entity with this wrapper's colour packet set on the stream's draw packet, then
 * puts the former one back. Both draw methods pass their base-class call to DrawWithPacket, which
 * does the swap.
 */
#include "drawing/KelCADStream.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelWrapperEntity.h"

void TklColorPacketWrapperEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklColorPacketWrapperEntity>(source);
  TklWrapperEntity::Assign(source);
  colorPacket_ = other.colorPacket_;
}

TklDrawPacket* TklColorPacketWrapperEntity::CurrentDrawPacket(TklCADStream& stream) const {
  // Null when the inner stream holds no draw packet; drawing then goes ahead with colours
  // untouched.
  auto* holder = dynamic_cast<TklDrawPacketHolder*>(&stream.InnerStream());
  return holder ? holder->HeldDrawPacket() : nullptr;
}

// The packet's colour packet is swapped for the drawing and restored
// afterwards, also when drawing fails.
template <class DrawCall>
void TklColorPacketWrapperEntity::DrawWithPacket(TklCADStream& stream, DrawCall&& draw) {
  TklDrawPacket* packet = CurrentDrawPacket(stream);
  if (!packet) {
    draw();
    return;
  }
  // Must be read before the swap, so that nested wrappers each restore the packet of the one
  // around them.
  TklDrawColorPacket* remembered = packet->ColorPacket();
  packet->SetColorPacket(colorPacket_);
  try {
    draw();
  } catch (...) {
    packet->SetColorPacket(remembered);
    throw;
  }
  packet->SetColorPacket(remembered);
}

void TklColorPacketWrapperEntity::Draw(TklCADStream& stream) {
  // The qualified call matters: a plain Draw would dispatch back to this override and recurse
  // without end.
  DrawWithPacket(stream, [&] { TklWrapperEntity::Draw(stream); });
}

void TklColorPacketWrapperEntity::DrawFiltered(TklCADStream& stream, TklObjectFilter* filter) {
  DrawWithPacket(stream, [&] { TklWrapperEntity::DrawFiltered(stream, filter); });
}
