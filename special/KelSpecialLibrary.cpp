#include "special/KelSpecialLibrary.h"

#include "commands/KelCommandsLibrary.h"
#include "duct/KelDuctLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "special/KelDXFImport.h"
#include "special/KelShapeTexts.h"
#include "special/KelSpecialWindowModules.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 2> kModules{{
    {"KelDXFImport", &TklDXFTexts::Start, &TklDXFTexts::Stop},
    {"KelShapeTexts", &TklShapeTexts::Start, &TklShapeTexts::Stop},
}};

// The windows and commands: the import dialog registers its form and frames
// and gives the importer its layer selector; the creators join the
// registry and the start libraries.
constexpr std::array<TklModule, 3> kWindowModules{{
    {"KelDXFDuctImportDlg", &StartDXFImportDialogModule, &StopDXFImportDialogModule},
    {"DXFDuctCreator", &StartDXFDuctCreatorModule, nullptr},
    {"HqdChuteImport", &StartSpiralChuteImportModule, nullptr},
}};

}  // namespace

void TklSpecialLibrary::Start() {
  TklEngineLibrary::Start();
  TklCommandsLibrary::Start();
  TklModuleStartup::StartLibrary("special", kModules);
}

void TklSpecialLibrary::StartWindows() {
  Start();
  TklDuctLibrary::Start();
  TklModuleStartup::StartLibrary("special windows", kWindowModules);
}
