#pragma once
// A messenger stands for an object that cannot itself be an event object (a
// window, frame, panel, menu item or worker thread), so that such an object
// can fire and receive signals and bind attributes. The object it stands for
// makes it and releases it.

#include "foundation/KelAttribute.h"

class TklMessenger : public TklAttributeObject {
 public:
  explicit TklMessenger(TklObject* owner) : owner_(owner) {}
  // The object the messenger stands for.
  TklObject* Owner() const { return owner_; }

 private:
  TklObject* owner_;
};
