#include "shapes/KelShapesLibrary.h"

#include "dxf/KelDXFLibrary.h"
#include "foundation/KelStartup.h"
#include "shapes/KelShapeTexts.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 1> kModules{{
    {"KelShapeTexts", &TklShapeTexts::Start, &TklShapeTexts::Stop},
}};

}  // namespace

void TklShapesLibrary::Start() {
  TklDXFLibrary::Start();
  TklModuleStartup::StartLibrary("shapes", kModules);
}
