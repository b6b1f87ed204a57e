/*
 * Brings up the platform library and then hands the user-interface modules to the shared start-up
 * code as one table. Each row pairs a module's name with its start function and its stop function,
 * or null where it names none to undo its start. The order of the rows carries the dependencies,
 * so a new module belongs below the ones it uses and below the translation row if it registers
 * texts, forms or frames.
 */
#include "ui/KelUiLibrary.h"

#include "foundation/KelStartup.h"
#include "platform/KelPlatformLibrary.h"
#include "ui/KelApplication.h"
#include "ui/KelDocument.h"
#include "ui/KelMacros.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelOpenApplicationForm.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelPanelRepainter.h"
#include "ui/KelRadioOptionsDialog.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelStartupOptionsForm.h"
#include "ui/KelTextInputDialog.h"
#include "ui/KelTranslateForm.h"
#include "ui/KelTranslationManager.h"

#include <array>

namespace {

// In dependency order. The translation manager comes first: every later
// module may register forms, frames and texts with it.
constexpr std::array kModules{
    TklModule{"KelTranslation", &TklTranslationManager::StartModule, &TklTranslationManager::StopModule},
    TklModule{"KelPanelRepainter", &TklPanelRepainter::StartModule, &TklPanelRepainter::StopModule},
    TklModule{"KelMessengerForm", &TklMessengerForm::StartModule, &TklMessengerForm::StopModule},
    TklModule{"KelApplication", &TklApplication::StartModule, &TklApplication::StopModule},
    TklModule{"KelMessageDialog", &TklMessageDialogModule::Initialize, nullptr},
    TklModule{"KelDocument", &TklDocumentClipboard::StartModule, &TklDocumentClipboard::StopModule},
    TklModule{"KelMacros", &TklMacros::StartModule, &TklMacros::StopModule},
    TklModule{"KelOpenApplicationForm", &TOpenApplicationForm::StartModule, &TOpenApplicationForm::StopModule},
    TklModule{"KelRadioOptionsDialog", &TRadioOptionsDialog::StartModule, nullptr},
    TklModule{"KelNumericInputDlg", &TNumericInputDlg::StartModule, nullptr},
    TklModule{"KelProductIdentity", &TklProductIdentity::StartModule, &TklProductIdentity::StopModule},
    TklModule{"KelTextInputDialog", &TTextInputDlg::StartModule, nullptr},
    TklModule{"KelStartupOptionsForm", &TStartupOptionsForm::StartModule, &TStartupOptionsForm::StopModule},
    TklModule{"KelTranslateForm", &TklTranslateForm::StartModule, &TklTranslateForm::StopModule},
};

}  // namespace

void TklUiLibrary::Start() {
  // The platform library has to be up before the first row of the table runs, since the ui modules
  // are built on its controls and forms.
  TklPlatformLibrary::Start();
  // The table is a compile-time constant, so handing it over depends on no run-time initialisation
  // of this file.
  TklModuleStartup::StartLibrary("ui", kModules);
}
