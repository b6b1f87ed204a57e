#include "shapes/KelShapesLibrary.h"

#include "dxf/KelDXFLibrary.h"
#include "foundation/KelStartup.h"
#include "shapes/KelShapeTexts.h"

#include <array>

void TklShapesLibrary::Start() {
  TklDXFLibrary::Start();
  // The shapes' parameter names, keyed texts of the text layer.
  static constexpr std::array kModules{TklModule{"KelShapeTexts", &TklShapeTexts::Start, &TklShapeTexts::Stop}};
  TklModuleStartup::StartLibrary("shapes", kModules);
}
