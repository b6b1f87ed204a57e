#pragma once
// Runs a handler on behalf of the event loop: an exception must not cross
// Qt's code, so it goes to the application's exception handling instead.
// Calls made by our own code (Click, SetChecked ...) run handlers directly
// and let their exceptions reach the caller.

#include "platform/KelPlatformApplication.h"

#include <exception>

template <class Call>
void RunFromEventLoop(Call&& call) noexcept {
  try {
    call();
  } catch (...) {
    TklPlatformApplication::HandleException(std::current_exception());
  }
}
