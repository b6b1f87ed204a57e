#include "special/KelSpecialLibrary.h"

#include "commands/KelCommandsLibrary.h"
#include "duct/KelDuctLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "shapes/KelShapesLibrary.h"
#include "special/KelSpecialDesignManager.h"
#include "special/KelSpecialWindowModules.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 1> kModules{{
    {"KelSpecialDesignManager", &TklSpecialDesignManager::StartModule, &TklSpecialDesignManager::StopModule},
}};

// The windows and commands, after the duct library: the special frame
// registers its class with the design types after the duct frame, so the
// main window makes it last; the creators add their start entries after
// the duct creators'; the import dialog registers its form and frames and
// gives the importer its layer selector; the duct windows' Special menu
// lists every creator registered between its two modules.
constexpr std::array<TklModule, 10> kWindowModules{{
    {"KelSpecialToolBarFrame", &StartSpecialFrameModule, &StopSpecialFrameModule},
    {"KelSpecialCommandsBegin", &BeginSpecialCommandsModule, nullptr},
    {"KelLobsterCreator", &StartLobsterCreatorModule, &StopLobsterCreatorModule},
    {"KelShapeCreators", &StartShapeCreatorsModule, &StopShapeCreatorsModule},
    {"KelGeneratedShapeCreators", &StartGeneratedShapeCreatorsModule, &StopGeneratedShapeCreatorsModule},
    {"KelDXFDuctImportDlg", &StartDXFImportDialogModule, &StopDXFImportDialogModule},
    {"DXFDuctCreator", &StartDXFDuctCreatorModule, nullptr},
    {"HqdChuteImport", &StartSpiralChuteImportModule, nullptr},
    {"SpiralChuteCreator", &StartSpiralChuteCreatorModule, &StopSpiralChuteCreatorModule},
    {"KelSpecialCommands", &StartSpecialCommandsModule, &StopSpecialCommandsModule},
}};

}  // namespace

void TklSpecialLibrary::Start() {
  TklEngineLibrary::Start();
  TklCommandsLibrary::Start();
  // The DXF and shapes libraries after the commands, as the program has
  // always started their modules.
  TklShapesLibrary::Start();
  TklModuleStartup::StartLibrary("special", kModules);
}

void TklSpecialLibrary::StartWindows() {
  Start();
  TklDuctLibrary::Start();
  TklModuleStartup::StartLibrary("special windows", kWindowModules);
}
