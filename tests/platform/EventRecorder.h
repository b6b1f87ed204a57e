#pragma once
// A handler object for platform events: counts the calls and keeps the last
// sender, and can throw or run a follow-up when asked.

#include "platform/KelPlatformComponent.h"

#include <functional>
#include <stdexcept>

struct EventRecorder {
  int Calls = 0;
  TklPlatformComponent* Sender = nullptr;
  std::function<void(TklPlatformEventArgs&)> Then;

  void Handle(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
    ++Calls;
    Sender = sender;
    if (Then) Then(args);
  }
  void Other(TklPlatformComponent*, TklPlatformEventArgs&) {}
  TklPlatformEvent Handler() { return TklPlatformEvent(this, &EventRecorder::Handle); }
  TklPlatformEvent OtherHandler() { return TklPlatformEvent(this, &EventRecorder::Other); }
};
