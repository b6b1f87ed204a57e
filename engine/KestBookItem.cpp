#include "engine/KestBookItem.h"

#include "engine/KestGeneratorAngle.h"

TklITMData::TklITMData(TklANGAngle* angle) : angle_(angle) { angle_->AddItem(this); }

TklITMData::TklITMData(TklANGAngle* angle, int page) : angle_(angle) { angle_->PutItem(page, this); }

TklITMData::~TklITMData() { angle_->RemoveItem(this); }

TklANGAngleManager* TklITMData::AngleManager() const { return angle_->AngleManager(); }

int TklITMData::IndexInAngle() const { return angle_->IndexOfItem(this); }

CritereonTyp* TklITMData::PagePart() const {
  const TklANGAngleManager* manager = AngleManager();
  return manager != nullptr ? manager->PagePart(IndexInAngle()) : nullptr;
}

TklITMData* TklITMData::ItemOnPreviousAngle() const { return angle_->PreviousAngle()->Item(IndexInAngle()); }

TklITMData* TklITMData::ItemOnNextAngle() const { return angle_->NextAngle()->Item(IndexInAngle()); }
