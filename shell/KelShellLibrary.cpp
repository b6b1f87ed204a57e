#include "shell/KelShellLibrary.h"

#include "foundation/KelStartup.h"
#include "shell/KelGuiTranscript.h"
#include "shell/KelTimerExecute.h"
#include "shell/KelWarnings.h"
#include "ui/KelUiLibrary.h"

#include <array>

namespace {

// In dependency order: the warnings collector hands its flush to the
// deferred-call queue.
constexpr std::array kModules{
    TklModule{"KelTimerExecute", &TklTimerExecuteManager::StartModule, &TklTimerExecuteManager::StopModule},
    TklModule{"KelWarnings", &TklWarnings::StartModule, &TklWarnings::StopModule},
    TklModule{"KelTranscriptSession", &TklTranscriptSession::StartModule, nullptr},
};

}  // namespace

void TklShellLibrary::Start() {
  TklUiLibrary::Start();
  TklModuleStartup::StartLibrary("shell", kModules);
}
