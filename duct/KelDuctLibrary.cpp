#include "duct/KelDuctLibrary.h"

#include "duct/KelDialogKinds.h"
#include "duct/KelDuctBaseToolBarFrame.h"
#include "duct/KelDuctCreators.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelLobster.h"
#include "duct/KelParameterDuctAssembly.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "shell/KelShellLibrary.h"

#include <array>

namespace {

// The frame registers its class with the design types, which the main
// window makes one frame of each; the creators add their start entries.
constexpr std::array kModules{
    TklModule{"KelDialogKinds", &TklDialogKinds::StartModule, &TklDialogKinds::StopModule},
    TklModule{"KelParameterDuctAssembly", &ParameterDuctAssemblytyp::StartModule, &ParameterDuctAssemblytyp::StopModule},
    TklModule{"KelDuctDesignManager", &TklDuctDesignManager::StartModule, &TklDuctDesignManager::StopModule},
    TklModule{"KelDuctDesignManagerCommands", &TklDuctDesignManager::StartCommandModules,
              &TklDuctDesignManager::StopCommandModules},
    TklModule{"KelDuctSpecialOperations", &TklDuctDesignManager::StartSpecialModule,
              &TklDuctDesignManager::StopSpecialModule},
    TklModule{"KelLobster", &StartLobsterModule, &StopLobsterModule},
    TklModule{"KelDuctBaseToolBarFrame", &TDuctBaseToolBarFrame::StartModule, &TDuctBaseToolBarFrame::StopModule},
    TklModule{"KelDuctToolBarFrame", &TDuctToolBarFrame::StartModule, &TDuctToolBarFrame::StopModule},
    TklModule{"KelDuctCreators", &TklDuctCreators::StartModule, nullptr},
};

}  // namespace

void TklDuctLibrary::Start() {
  TklEngineLibrary::Start();
  TklShellLibrary::Start();
  TklModuleStartup::StartLibrary("duct", kModules);
}
