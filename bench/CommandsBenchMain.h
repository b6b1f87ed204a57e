#pragma once
// The main of the commands benchmarks: an offscreen application, the user
// interface and the commands library started, then the benchmarks.

#include "commands/KelCommandsLibrary.h"
#include "foundation/KelStartup.h"
#include "platform/KelPlatformApplication.h"
#include "ui/KelUiLibrary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

inline int RunCommandsBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TklPlatformApplication>(argc, argv);
  TklUiLibrary::Start();
  TklCommandsLibrary::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TklModuleStartup::StopAll();
  return 0;
}
