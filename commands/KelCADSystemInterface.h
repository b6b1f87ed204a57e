#pragma once
// What a design manager needs of the CAD system of its view. The view layer
// implements it; commands speak only to this interface.

#include "foundation/KelRootObject.h"

#include <cstdint>

class TklAction;
class TklEntities;
class TklEventObject;
class TklObjectFilter;
class TklView;

// The plane on which the view offers free points: the kind and its value are
// always copied together. An object, so that it can be the value of an
// attribute binding.
class TklCursorPlane : public TklObject {
 public:
  enum Kind : std::uint8_t { kXY = 0, kXZ = 1, kYZ = 2 };

  TklCursorPlane(std::uint8_t kind = kXY, double value = 0.0) : PlaneKind(kind), Value(value) {}

  bool operator==(const TklCursorPlane& other) const {
    return PlaneKind == other.PlaneKind && Value == other.Value;
  }

  std::uint8_t PlaneKind;
  double Value;
};

class TklCADSystemInterface {
 public:
  virtual ~TklCADSystemInterface() = default;

  // The whole entity tree the view draws from, and the four roles.
  virtual void SetEntities(TklEntities* entities) = 0;
  virtual TklEntities* GetEntities() const = 0;
  virtual void SetDisplayedEntities(TklEntities* entities) = 0;
  virtual void SetSelectableEntities(TklEntities* entities) = 0;
  virtual void SetExtraEntities(TklEntities* entities) = 0;
  virtual void SetSelectedEntities(TklEntities* entities) = 0;
  // The current command's view action; none while no command runs.
  virtual void SetCommandAction(TklAction* action) = 0;
  virtual void SetSecondObject(TklEventObject* object) = 0;
  // Click mode: 0 clicks report points and select nothing, 1 select entities.
  virtual void SetFirstDisplayFlag(int flag) = 0;
  virtual void SetSecondDisplayFlag(int flag) = 0;
  // The view the system draws through; none before it has one.
  virtual TklView* GetView() const = 0;
  virtual void Redraw() = 0;
  virtual void PaintAll() = 0;
  // Repaints only the entities the filter accepts.
  virtual void PaintEntities(TklObjectFilter* filter) = 0;
};
