/*
 * Binds a design it does not own to a view it does, for the match managers.
 */
#include "engine/KestMatchPacket.h"

#include "drawing/KelView.h"
#include "engine/KestCriterionSet.h"

TklMatchPacket::TklMatchPacket(CritereonSetTyp* design, std::int32_t mode)
    : design_(design), view_(std::make_unique<TklView>()), mode_(mode) {}

// Defined here, where TklView is complete, because unique_ptr needs that to delete it.
TklMatchPacket::~TklMatchPacket() = default;

void TklMatchPacket::SetView(std::unique_ptr<TklView> view) {
  if (view) view_ = std::move(view);
}

bool TklMatchPacket::PartShowsMode(int i) const {
  if (!design_ || i < 1 || i > design_->PartCount()) return false;
  const Partyp* part = design_->GetPart(i);
  return part && part->ShownRepresentationIndex() == mode_;
}
