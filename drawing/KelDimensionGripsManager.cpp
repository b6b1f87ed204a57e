/*
 * Follows one dimension it does not own and keeps the grips which that dimension supplies.
 * SetDimension moves the observer and the signal connection to the new dimension, then rebuilds
 * the grips. A hit arrives through the dimension's signal and becomes the current grip. Both raw
 * pointers are watched, and ObjectDestroyed clears them.
 */
#include "drawing/KelDimensionGripsManager.h"

#include "drawing/KelDimensionEntity.h"
#include "drawing/KelEntities.h"
#include "drawing/KelGripEntity.h"

TklDimensionGripsManager::TklDimensionGripsManager() : grips_(TklEntities::CreateOfClass(typeid(TklGripEntity))) {}

TklDimensionGripsManager::~TklDimensionGripsManager() {
  // This body runs before grips_ is destroyed, so a current grip from the group still exists while
  // its observer is removed.
  SetCurrentGrip(nullptr);
  if (dimension_) dimension_->RemoveDestroyObserver(this);
}

void TklDimensionGripsManager::SetDimension(TklDimensionEntity* dimension) {
  // Read before dimension_ changes. Two dimensions of the same owner rebuild the grips without a
  // signal.
  TklEventObject* previousOwner = DimensionOwner();
  if (dimension_) {
    // Setting the same dimension again first undoes the old connection, so a hit is not handled
    // twice.
    dimension_->RemoveDestroyObserver(this);
    dimension_->Disconnect(this, TklSignalKey(dimension_, TKL_OPERATION(TklDimensionEntity, SignalGripMoved)),
                           TklHandler(this, TKL_OPERATION(TklDimensionGripsManager, OnGripMoved)));
  }
  dimension_ = dimension;
  if (dimension_) {
    dimension_->AddDestroyObserver(this);
    dimension_->ConnectKind2(this, TklSignalKey(dimension_, TKL_OPERATION(TklDimensionEntity, SignalGripMoved)),
                             TklHandler(this, TKL_OPERATION(TklDimensionGripsManager, OnGripMoved)));
  }
  Rebuild();
  if (DimensionOwner() != previousOwner) SignalOwnerChanged();
}

TklEventObject* TklDimensionGripsManager::DimensionOwner() const { return dimension_ ? dimension_->Owner() : nullptr; }

void TklDimensionGripsManager::SetCurrentGrip(TklEntity* grip) {
  if (grip == currentGrip_) return;
  if (currentGrip_) currentGrip_->RemoveDestroyObserver(this);
  currentGrip_ = grip;
  if (currentGrip_) currentGrip_->AddDestroyObserver(this);
}

void TklDimensionGripsManager::ClearGrips() { grips_->FreeAll(); }

void TklDimensionGripsManager::Rebuild() {
  // The old grips go first, as AddEditGrips only adds; without a dimension the group stays empty.
  ClearGrips();
  if (dimension_) dimension_->AddEditGrips(*grips_);
}

void TklDimensionGripsManager::SignalOwnerChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(this, dimension_, callerArgs, TklSignalKey(this, TKL_OPERATION(TklDimensionGripsManager, SignalOwnerChanged)));
}

void TklDimensionGripsManager::OnGripMoved(TklEventObject*, TklSIGArgs* args) {
  if (args && args->Count() > 1) SetCurrentGrip(args->Item(1).As<TklEntity>());
}

void TklDimensionGripsManager::ObjectDestroyed(TklEventObject* object) {
  if (object == dimension_) dimension_ = nullptr;
  if (object == currentGrip_) currentGrip_ = nullptr;
  TklEntitySource::ObjectDestroyed(object);
}
