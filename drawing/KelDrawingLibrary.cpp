#include "drawing/KelDrawingLibrary.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelProperty.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"
#include "foundation/KelFoundationLibrary.h"
#include "foundation/KelStartup.h"

#include <array>

namespace {

void StartViewManager() { TklViewManager::CreateGlobal(); }

void StopViewManager() { TklViewManager::FreeGlobal(); }

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 4> kModules{{
    {"KelCADStream", &TklCADStream::RegisterSettings, &TklCADStream::ForgetSettings},
    // The view manager with the standard views exists for the whole run.
    {"KelViewManager", &StartViewManager, &StopViewManager},
    {"KelView", &TklViewSettings::Register, &TklViewSettings::Forget},
    {"KelProperty", &TklProperty::Initialize, &TklProperty::Finalize},
}};

}  // namespace

void TklDrawingLibrary::Start() {
  TklFoundationLibrary::Start();
  TklModuleStartup::StartLibrary("drawing", kModules);
}
