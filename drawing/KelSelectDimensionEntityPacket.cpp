/*
 * Narrows the base pick to single dimensions: groups may still be drawn and searched, but a line
 * counts only when the entity drawing it is a dimension and not itself a group.
 */
#include "drawing/KelSelectDimensionEntityPacket.h"

#include "drawing/KelDimensionEntity.h"

bool TklSelectDimensionEntityPacket::IsSingleDimension(const TklEntity* entity) {
  return dynamic_cast<const TklDimensionEntity*>(entity) && !entity->IsGroup();
}

TklEntity* TklSelectDimensionEntityPacket::Execute() {
  TklEntity* target = TargetEntity();
  if (!target) return nullptr;
  Stream().DrawEntity(target, [target](TklCADStream& stream) { target->Draw(stream); });
  return BestHit();
}

bool TklSelectDimensionEntityPacket::TestEntity(TklEntity* entity, TklObjectFilter* filter) {
  if (!entity || !(dynamic_cast<TklDimensionEntity*>(entity) || entity->IsGroup())) return false;
  // The base's quick way demands exactly the base packet type, so here the entity draws through
  // DrawFiltered.
  return TklSelectEntityPacket::TestEntity(entity, filter);
}

bool TklSelectDimensionEntityPacket::IsPickUnit(const TklEntity* entity) const { return IsSingleDimension(entity); }

bool TklSelectDimensionEntityPacket::OfferHit(TklEntity* entity, double distance) {
  // Refusing first matters: the base would clear a dimension already found when a closer part line
  // is offered.
  return IsSingleDimension(entity) && TklSelectEntityPacket::OfferHit(entity, distance);
}
