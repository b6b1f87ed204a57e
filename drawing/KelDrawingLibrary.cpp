#include "drawing/KelDrawingLibrary.h"

#include "drawing/KelViewManager.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelStartup.h"

#include <array>

namespace {

// The view manager with the standard views exists for the whole run.
void StartViewManager() { TklViewManager::CreateGlobal(); }

void StopViewManager() { TklViewManager::FreeGlobal(); }

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 1> kModules{{
    {"KelViewManager", &StartViewManager, &StopViewManager},
}};

}  // namespace

void TklDrawingLibrary::Start() {
  TklFoundationLibrary::Start();
  TklModuleStartup::StartLibrary("drawing", kModules);
}
