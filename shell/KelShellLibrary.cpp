#include "shell/KelShellLibrary.h"

#include "foundation/KelStartup.h"
#include "shell/KelGuiTranscript.h"
#include "shell/KelTimerExecute.h"
#include "shell/KelWarnings.h"
#include "commands/KelCommandsLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "ui/KelUiLibrary.h"
#include "views/KelViewsLibrary.h"
#include "shell/KelLayoutDesignManager.h"
#include "shell/KelMainForm.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelProgram.h"
#include "shell/KelProgramPictures.h"
#include "shell/KelSplash.h"
#include "shell/KelTranscriptWindows.h"

#include <array>

namespace {

// In dependency order: the warnings collector hands its flush to the
// deferred-call queue; the main module replaces the base main utility.
constexpr std::array kModules{
    TklModule{"KelTimerExecute", &TklTimerExecuteManager::StartModule, &TklTimerExecuteManager::StopModule},
    TklModule{"KelWarnings", &TklWarnings::StartModule, &TklWarnings::StopModule},
    TklModule{"KelTranscriptSession", &TklTranscriptSession::StartModule, nullptr},
    TklModule{"KelProgramPictures", &TklProgramPictures::StartModule, nullptr},
    TklModule{"KelSplash", &TSplashBaseForm::StartModule, nullptr},
    TklModule{"KelTranscriptWindows", &TklTranscriptWindows::StartModule, nullptr},
    TklModule{"KelMDICADChild", &TMDICADChild::StartModule, &TMDICADChild::StopModule},
    TklModule{"KelPartCADComponentFrame", &TklPartCADComponentFrame::StartModule,
              &TklPartCADComponentFrame::StopModule},
    TklModule{"KelMainUtility", &TklMainUtility::StartModule, &TklMainUtility::StopModule},
    TklModule{"KelMainForm", &TMainForm::StartModule, &TMainForm::StopModule},
    TklModule{"KelLayoutDesignManager", &TklLayoutDesignManager::StartModule, &TklLayoutDesignManager::StopModule},
};

}  // namespace

void TklShellLibrary::Start() {
  TklEngineLibrary::Start();
  TklUiLibrary::Start();
  TklCommandsLibrary::Start();
  TklViewsLibrary::Start();
  TklModuleStartup::StartLibrary("shell", kModules);
}
