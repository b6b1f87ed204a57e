/*
 * Creates the cut intervals of a generator and ties each one's lifetime to its place in the
 * generator's list: construction enters it, destruction removes it. An item stores no page number.
 * Its position in the list is the page, and the page's part and the matching items on the adjacent
 * generators are looked up through it.
 */
#include "engine/KestBookItem.h"

#include "engine/KestBookPool.h"

#include "engine/KestGeneratorAngle.h"
#include "engine/KestPairRelation.h"

TklITMData::TklITMData(TklANGAngle* angle) : angle_(angle) { angle_->AddItem(this); }

TklITMData::TklITMData(TklANGAngle* angle, int page) : angle_(angle) { angle_->PutItem(page, this); }

TklITMData::TklITMData(TklANGAngle* angle, const TqmPairRelationRec& relation, int page)
    : angle_(angle), active_(HasHits(relation)), selector_(relation.Result) {
  // Positions are taken on the part itself, face and angle on the neighbour, so each end knows
  // where on the neighbour it was cut.
  for (std::size_t end = 0; end < 2; ++end) {
    parameters_[end] = relation.Hit[end].PointPosA;
    codes_[end] = relation.Status[end];
    neighbourFaces_[end] = relation.PieceB[end];
    neighbourAngles_[end] = relation.Hit[end].PointAngleB;
  }
  // A negative page asks for a lookup by neighbour. If that also gives -1, the item is appended.
  if (page < 0) {
    const TklANGAngleManager* manager = angle->AngleManager();
    page = manager != nullptr ? manager->IndexOfPagePart(relation.PartB) : -1;
  }
  if (page >= 0)
    angle_->PutItem(page, this);
  else
    angle_->AddItem(this);
}

TklITMData::~TklITMData() { angle_->RemoveItem(this); }

void* TklITMData::operator new(std::size_t size) { return BookPoolTake<TklITMData>(size); }

void TklITMData::operator delete(void* memory, std::size_t size) noexcept { BookPoolGive<TklITMData>(memory, size); }

TklANGAngleManager* TklITMData::AngleManager() const { return angle_->AngleManager(); }

int TklITMData::IndexInAngle() const { return angle_->IndexOfItem(this); }

CritereonTyp* TklITMData::PagePart() const {
  const TklANGAngleManager* manager = AngleManager();
  return manager != nullptr ? manager->PagePart(IndexInAngle()) : nullptr;
}

TklITMData* TklITMData::ItemOnPreviousAngle() const { return angle_->PreviousAngle()->Item(IndexInAngle()); }

TklITMData* TklITMData::ItemOnNextAngle() const { return angle_->NextAngle()->Item(IndexInAngle()); }
