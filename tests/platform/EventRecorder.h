#pragma once
// A handler object for platform events: counts the calls and keeps the last
// sender, and can throw or run a follow-up when asked; and a record of the
// exceptions the application was handed.

#include "platform/KelPlatformComponent.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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
  TklPlatformEvent Handler() { return TklPlatformEvent(this, TKL_OPERATION(EventRecorder, Handle)); }
  TklPlatformEvent OtherHandler() { return TklPlatformEvent(this, TKL_OPERATION(EventRecorder, Other)); }
};

// Collects the messages of exceptions handed to the application while it
// is installed as the application's exception handler.
struct ReportedExceptions {
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void Report(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& exception) {
      Messages().push_back(exception.what());
    }
  }
};
