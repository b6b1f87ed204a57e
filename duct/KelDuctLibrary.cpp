#include "duct/KelDuctLibrary.h"

#include "duct/KelDuctBaseToolBarFrame.h"
#include "duct/KelDuctCreators.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelParametricCreators.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KelEngineLibrary.h"
#include "foundation/KelStartup.h"
#include "shapes/KelDialogKinds.h"
#include "shapes/KelLobster.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "patterns/KelPatternsLibrary.h"

#include <array>

namespace {

// The duct design manager's lobster probe (whether a bend can be built
// between two parts); stop withdraws it.
void StartLobsterModule() { TklDuctDesignManager::SetLobsterProbe(&ProbeLobster); }

void StopLobsterModule() { TklDuctDesignManager::SetLobsterProbe(nullptr); }

// The frames register their classes with the design types, which the main
// window makes one frame of each, in this order: the parametric frame is
// made first, so the duct frame finds it and hands itself over. The
// creators add their start entries, the parametric ones listed first.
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
    TklModule{"KelParametricToolBarFrame", &TParametricToolBarFrame::StartModule,
              &TParametricToolBarFrame::StopModule},
    TklModule{"KelDuctToolBarFrame", &TDuctToolBarFrame::StartModule, &TDuctToolBarFrame::StopModule},
    TklModule{"KelParametricCreators", &TklParametricCreators::StartModule, nullptr},
    TklModule{"KelDuctCreators", &TklDuctCreators::StartModule, nullptr},
};

}  // namespace

void TklDuctLibrary::Start() {
  TklEngineLibrary::Start();
  TklPatternsLibrary::Start();
  TklModuleStartup::StartLibrary("duct", kModules);
}
