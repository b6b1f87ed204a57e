#pragma once
// Counts the firings of the signals it listens to and keeps the arguments
// of the last one.

#include "foundation/KelObject.h"

#include <vector>

class SignalCounter : public TklEventObject {
 public:
  void Listen(TklEventObject* source, const TklSignalKey& signal) {
    source->ConnectKind1(this, signal, TklHandler(this, TKL_OPERATION(SignalCounter, Count)));
  }
  void Count(TklEventObject* sender, TklSIGArgs* args) {
    ++Fired;
    LastSender = sender;
    LastArgs.clear();
    for (int i = 0; args && i < args->Count(); ++i) LastArgs.push_back(args->Item(i).Object());
  }

  int Fired = 0;
  TklEventObject* LastSender = nullptr;
  std::vector<TklObject*> LastArgs;
};
