/*
 * Passes the colours of the current draw state on to the view. Setting the state, the view or the
 * colour packet each ends in ApplyColors, so they can be set in any order. The entity packet adds
 * an optional filter and replacer.
 */
#include "drawing/KelDrawPacket.h"

#include "drawing/KelCADScale.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelView.h"

// The default is looked up once, here; if the global packets do not exist yet, the pointer stays
// null and the colours are black.
TklDrawPacket::TklDrawPacket(TklDrawColorPacket* colorPacket)
    : colorPacket_(colorPacket ? colorPacket : TklDrawColorPacket::DefaultPacket()) {}

void TklDrawPacket::SetDrawState(std::uint8_t state) {
  drawState_ = state;
  ApplyColors(state);
}

void TklDrawPacket::SetView(TklView* view) {
  view_ = view;
  ApplyColors(drawState_);
}

double TklDrawPacket::SizeFactor() const { return scale_ ? scale_->SizeFactor() : 1.0; }

void TklDrawPacket::SetColorPacket(TklDrawColorPacket* packet) {
  // Null is stored as it is, unlike in the constructor, and gives black instead of the default
  // packet's colours.
  colorPacket_ = packet;
  ApplyColors(drawState_);
}

std::uint32_t TklDrawPacket::PenColorOf(std::uint8_t state) const {
  return colorPacket_ ? colorPacket_->PenColor(state) : ColorBlack;
}

std::uint32_t TklDrawPacket::FillColorOf(std::uint8_t state) const {
  return colorPacket_ ? colorPacket_->FillColor(state) : ColorBlack;
}

void TklDrawPacket::ApplyPenColor(std::uint8_t state) {
  if (view_) view_->SetPenColor(PenColorOf(state));
}

void TklDrawPacket::ApplyFillColor(std::uint8_t state) {
  if (view_) view_->SetBrushColor(FillColorOf(state));
}

void TklDrawPacket::ApplyColors(std::uint8_t state) {
  ApplyPenColor(state);
  ApplyFillColor(state);
}

std::unique_ptr<TklEntityDrawPacket> TklEntityDrawPacket::CreateForDimensions() {
  return std::make_unique<TklEntityDrawPacket>(TklDrawColorPacket::BlackPacket());
}

bool TklEntityDrawPacket::Accepts(TklObject* object) const { return !filter_ || filter_->Accepts(object); }

TklEntity* TklEntityDrawPacket::ReplaceEntity(TklEntity* entity) const {
  return replacer_ ? replacer_->ReplaceEntity(entity) : entity;
}
