#include "foundation/KelFoundationLibrary.h"

#include "foundation/KelConverter.h"
#include "foundation/KelFatalError.h"
#include "foundation/KelOperation.h"
#include "foundation/KelStartup.h"
#include "foundation/KelTextLayer.h"
#include "foundation/KelWindowsUtility.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up. Keyed texts are return texts from
// the first module on; the text layer stays last, after every foundation
// module whose early texts it replaces.
constexpr std::array<TklModule, 7> kModules{{
    {"KelText", &TklTextLayer::Initialize, nullptr},
    {"KelOperation", &TklOperationModule::Initialize, &TklOperationModule::Finalize},
    {"KelWindowsUtility", &TklWindowsUtility::RememberTempFolder, &TklWindowsUtility::ForgetTempFolder},
    {"KelFatalError", &TklFatalErrorModule::Initialize, nullptr},
    {"KelWinOperation", &TklOperationModule::InitializePlatform, &TklOperationModule::FinalizePlatform},
    {"KelConverter", &TklVectorConverter::Initialize, nullptr},
    {"KelTextLayer", &TklTextLayer::Start, &TklTextLayer::Stop},
}};

}  // namespace

void TklFoundationLibrary::Start() { TklModuleStartup::StartLibrary("foundation", kModules); }
