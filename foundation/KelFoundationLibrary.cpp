#include "foundation/KelFoundationLibrary.h"

#include "foundation/KelFatalError.h"
#include "foundation/KelOperation.h"
#include "foundation/KelStartup.h"
#include "foundation/KelWindowsUtility.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array<TklModule, 4> kModules{{
    {"KelOperation", &TklOperationModule::Initialize, &TklOperationModule::Finalize},
    {"KelWindowsUtility", &TklWindowsUtility::RememberTempFolder, &TklWindowsUtility::ForgetTempFolder},
    {"KelFatalError", &TklFatalErrorModule::Initialize, nullptr},
    {"KelWinOperation", &TklOperationModule::InitializePlatform, &TklOperationModule::FinalizePlatform},
}};

}  // namespace

void TklFoundationLibrary::Start() { TklModuleStartup::StartLibrary("foundation", kModules); }
