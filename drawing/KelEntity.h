#pragma once
// The root of everything a geometry sink can be handed as a whole: an object
// that draws itself into a stream.

#include "foundation/KelAttribute.h"

class TklCADStream;

class TklCADEntity : public TklAttributeObject {
 public:
  virtual void Draw(TklCADStream& stream) = 0;
};
