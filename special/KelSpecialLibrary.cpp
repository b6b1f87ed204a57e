#include "special/KelSpecialLibrary.h"

#include "commands/KelCommandsLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "special/KelDXFImport.h"
#include "special/KelShapeTexts.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 2> kModules{{
    {"KelDXFImport", &TklDXFTexts::Start, &TklDXFTexts::Stop},
    {"KelShapeTexts", &TklShapeTexts::Start, &TklShapeTexts::Stop},
}};

}  // namespace

void TklSpecialLibrary::Start() {
  TklEngineLibrary::Start();
  TklCommandsLibrary::Start();
  TklModuleStartup::StartLibrary("special", kModules);
}
