#include "dxf/KelDXFLibrary.h"

#include "dxf/KelDXFImport.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 1> kModules{{
    {"KelDXFImport", &TklDXFTexts::Start, &TklDXFTexts::Stop},
}};

}  // namespace

void TklDXFLibrary::Start() {
  TklEngineLibrary::Start();
  TklModuleStartup::StartLibrary("dxf", kModules);
}
