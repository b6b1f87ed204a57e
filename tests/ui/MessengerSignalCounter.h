#pragma once
// Counts the firings of the signals it is connected to.

#include "foundation/KelObject.h"

class MessengerSignalCounter : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs*) { ++Count; }
  // Connects to one signal of a window's messenger.
  void Listen(TklEventObject* messenger, const TklSignalKey& signal) {
    messenger->ConnectHandler(this, signal, TklHandler(this, TKL_OPERATION(MessengerSignalCounter, Heard)));
  }
  int Count = 0;
};
