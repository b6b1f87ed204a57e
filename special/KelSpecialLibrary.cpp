#include "special/KelSpecialLibrary.h"

#include "commands/KelCommandsLibrary.h"
#include "duct/KelDuctLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "special/KelDXFImport.h"
#include "special/KelLobsterCreator.h"
#include "special/KelShapeCreators.h"
#include "special/KelShapeTexts.h"
#include "special/KelSpecialDesignManager.h"
#include "special/KelSpecialToolBarFrame.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up. The frame registers its class
// with the design types after the duct frame, so the main window makes it
// last; the creators add their start entries after the duct creators'.
constexpr std::array<TklModule, 6> kModules{{
    {"KelDXFImport", &TklDXFTexts::Start, &TklDXFTexts::Stop},
    {"KelShapeTexts", &TklShapeTexts::Start, &TklShapeTexts::Stop},
    {"KelSpecialDesignManager", &TklSpecialDesignManager::StartModule, &TklSpecialDesignManager::StopModule},
    {"KelSpecialToolBarFrame", &TSpecialToolBarFrame::StartModule, &TSpecialToolBarFrame::StopModule},
    {"KelLobsterCreator", &TklLobsterCreator::StartModule, &TklLobsterCreator::StopModule},
    {"KelShapeCreators", &TklShapeCreators::StartModule, &TklShapeCreators::StopModule},
}};

}  // namespace

void TklSpecialLibrary::Start() {
  TklEngineLibrary::Start();
  TklCommandsLibrary::Start();
  TklDuctLibrary::Start();
  TklModuleStartup::StartLibrary("special", kModules);
}
