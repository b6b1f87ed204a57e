/*
 * Keeps one process-wide record of started libraries and of their modules in start order.
 * StartLibrary appends to it as it runs each module; StopAll empties it from the back.
 */
#include "foundation/KelStartup.h"

#include <algorithm>

namespace {

struct StartupState {
  std::vector<std::string> Libraries;
  std::vector<TklModule> Started;
};

StartupState& State() {
  static StartupState state;
  return state;
}

}  // namespace

void TklModuleStartup::StartLibrary(const std::string& library, std::span<const TklModule> modules) {
  auto& state = State();
  if (IsLibraryStarted(library)) return;
  // Listed before its modules run, so an Initialize that asks for the same library again returns
  // at once instead of recursing.
  state.Libraries.push_back(library);
  for (const TklModule& module : modules) {
    // Recorded before it runs, so a module whose start-up throws half-way
    // still gets its stop function called at shut-down.
    state.Started.push_back(module);
    if (module.Initialize) module.Initialize();
  }
}

bool TklModuleStartup::IsLibraryStarted(const std::string& library) {
  const auto& libraries = State().Libraries;
  return std::find(libraries.begin(), libraries.end(), library) != libraries.end();
}

void TklModuleStartup::StopAll() {
  auto& state = State();
  while (!state.Started.empty()) {
    // Copied and popped before Finalize runs, so a stop function that throws is not called again
    // by a later StopAll.
    TklModule module = state.Started.back();
    state.Started.pop_back();
    if (module.Finalize) module.Finalize();
  }
  state.Libraries.clear();
}

std::vector<std::string> TklModuleStartup::StartedModules() {
  std::vector<std::string> names;
  for (const TklModule& module : State().Started) names.emplace_back(module.Name);
  return names;
}
