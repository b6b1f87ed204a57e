/*
 * Starts the engine library first, then hands the reader's texts to the start-up as the module
 * list of "dxf".
 */
#include "dxf/KelDXFLibrary.h"

#include "dxf/KelDXFImport.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"

#include <array>

void TklDXFLibrary::Start() {
  TklEngineLibrary::Start();
  // The texts of the reader's reasons.
  static constexpr std::array kModules{TklModule{"KelDXFImport", &TklDXFTexts::Start, &TklDXFTexts::Stop}};
  TklModuleStartup::StartLibrary("dxf", kModules);
}
