#pragma once
// A pick that hits dimensions only: the lines of parts drawn around them are
// passed over.

#include "drawing/KelSelectEntityPacket.h"

class TklSelectDimensionEntityPacket : public TklSelectEntityPacket {
 public:
  // Draws the target, unfiltered, and answers the best hit without firing
  // its hit signal.
  TklEntity* Execute() override;
  // Only dimensions and groups are tested.
  bool TestEntity(TklEntity* entity, TklObjectFilter* filter) override;
  // Dimensions that are not groups.
  bool IsPickUnit(const TklEntity* entity) const override;
  bool OfferHit(TklEntity* entity, double distance) override;

  static bool IsSingleDimension(const TklEntity* entity);
};
