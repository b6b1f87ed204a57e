// The recording stream's dimension operations: each call becomes the
// dimension entity that stands for it in the display list.

#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"

TklDimensionEntity* TklDesignCADStream::TakeDimension(TklDimensionEntity* dimension) {
  AddDimension(dimension);
  return dimension;
}

TklDimensionEntity* TklDesignCADStream::AddFloatDimension(const std::string& name, const TklUnit* unit, double value,
                                                          const TklMeasurement* measurement) {
  return TakeDimension(new TklUnitFloatDimensionEntity(name, measurement, unit, value));
}

TklDimensionEntity* TklDesignCADStream::AddDialogDimension(const std::string& name, TklEventObject* value,
                                                           std::unique_ptr<TklEventObject> dialogHandler) {
  return TakeDimension(new TklDialogDimensionEntity(name, value, std::move(dialogHandler)));
}

TklDimensionEntities* TklDesignCADStream::BeginDimensionGroup(const std::string& name) {
  auto* group = new TklDimensionEntities(name);
  AddToCurrentGroup(group);
  SetOpenDimensionGroup(group->Members());
  return group;
}

// The open group is known by its members; the dimension group holding them
// was recorded in one of the groups still open.
TklDimensionEntities* TklDesignCADStream::EndDimensionGroup() {
  TklEntities* members = OpenDimensionGroup();
  SetOpenDimensionGroup(nullptr);
  if (!members) return nullptr;
  for (int g = GroupCount() - 1; g >= 0; --g) {
    TklEntities* group = Group(g);
    for (int i = group->Count() - 1; i >= 0; --i) {
      auto* dimensions = dynamic_cast<TklDimensionEntities*>(group->Items(i));
      if (dimensions && dimensions->Members() == members) return dimensions;
    }
  }
  return nullptr;
}
