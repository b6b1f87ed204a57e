#include "platform/KelPlatformLibrary.h"

#include "drawing/KelDrawingLibrary.h"
#include "foundation/KelStartup.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformModalDriver.h"

#include <array>

namespace {

// In dependency order.
constexpr std::array<TklModule, 3> kModules{{
    // Exceptions that leave handlers run by the event loop are reported on
    // the error output until the shell installs its message box.
    {"KelPlatformApplication", &TklPlatformApplication::ResetExceptionHandler,
     &TklPlatformApplication::ResetExceptionHandler},
    // Hooks queued for modal forms and dialogs end with the run.
    {"KelPlatformModalDriver", &TklPlatformModalDriver::Clear, &TklPlatformModalDriver::Clear},
    {"KelPlatformFileDialog", &TklPlatformFileDialog::StartModule, &TklPlatformFileDialog::StopModule},
}};

}  // namespace

void TklPlatformLibrary::Start() {
  TklDrawingLibrary::Start();
  TklModuleStartup::StartLibrary("platform", kModules);
}
