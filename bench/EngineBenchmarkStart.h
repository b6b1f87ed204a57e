#pragma once
// Starts the engine and every library below it once per benchmark program,
// and stops the modules when the program ends.

#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"

#include <cstdlib>

inline void StartEngineOnce() {
  static const bool started = [] {
    TklEngineLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}
