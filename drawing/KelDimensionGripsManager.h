#pragma once
// Supplies the grips of one dimension to the CAD view, rebuilt whenever the
// dimension is set, and remembers which grip was hit last.

#include "drawing/KelEntity.h"
#include "drawing/KelEntitySource.h"

class TklDimensionEntity;
class TklGripEntity;

class TklDimensionGripsManager : public TklEntitySource {
 public:
  TklDimensionGripsManager();
  // Frees the grips.
  ~TklDimensionGripsManager() override;

  // The grips group.
  TklEntities* Entities() override { return grips_.get(); }
  // Rebuilds the grips; signals when the dimension's owner changed.
  virtual void SetDimension(TklDimensionEntity* dimension);
  // None without a dimension.
  virtual TklEventObject* DimensionOwner() const;
  virtual void SetCurrentGrip(TklEntity* grip);
  // Frees every grip.
  virtual void ClearGrips();
  virtual void Rebuild();
  // Signal [manager, dimension]: the grips now belong to another owner.
  virtual void SignalOwnerChanged(TklSIGArgs* callerArgs = nullptr);
  // Handler of the dimension's grip-moved signal: the grip is the second argument.
  virtual void OnGripMoved(TklEventObject* sender, TklSIGArgs* args);

  TklDimensionEntity* Dimension() const { return dimension_; }
  TklEntity* CurrentGrip() const { return currentGrip_; }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklDimensionEntity* dimension_ = nullptr;
  TklOwnedEntity<TklEntities> grips_;
  TklEntity* currentGrip_ = nullptr;
};
