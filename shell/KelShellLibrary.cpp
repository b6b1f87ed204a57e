/*
 * Brings up the program's libraries in one call: four lower libraries are started first, then a
 * fixed table of shell modules is handed to the shared startup code under the name "shell". Each
 * row gives a module name, a start function and a stop function, and one of the two functions may
 * be null when a module has nothing to do at that end. The order of the rows matters, since later
 * modules use what earlier ones have set up. A new row therefore goes after the rows it depends
 * on, not simply at the end.
 */
#include "shell/KelShellLibrary.h"

#include "foundation/KelStartup.h"
#include "shell/KelGuiTranscript.h"
#include "shell/KelTimerExecute.h"
#include "shell/KelWarnings.h"
#include "commands/KelCommandsLibrary.h"
#include "engine/KelEngineLibrary.h"
#include "ui/KelUiLibrary.h"
#include "views/KelViewsLibrary.h"
#include "shell/KelAboutBox.h"
#include "shell/KelCreator.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelHelp.h"
#include "shell/web/KelUpdateCheck.h"
#include "shell/web/KelWebAddress.h"
#include "shell/KelWindowPlacement.h"
#include "shell/web/KelWebBrowserDlg.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"
#include "shell/KelWelcome.h"
#include "shell/KelDesignToolBarFrame.h"
#include "shell/KelIntegerInputDlg.h"
#include "shell/KelMainForm.h"
#include "shell/KelMainToolBarFrame.h"
#include "shell/KelObjectInfo.h"
#include "shell/KelOpenNewDesignForm.h"
#include "shell/KelColorDialog.h"
#include "shell/web/KelConfirmEmailUpdateDlg.h"
#include "shell/options/KelOptionPages.h"
#include "shell/options/KelOptionsForm.h"
#include "shell/KelStartLog.h"
#include "shell/KelStartOperationDlg.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelProgram.h"
#include "shell/KelProgramPictures.h"
#include "shell/KelSplash.h"
#include "shell/KelStartupNotice.h"
#include "shell/KelTranscriptWindows.h"

#include <array>

namespace {

// In dependency order: the warnings collector hands its flush to the
// deferred-call queue; the main module replaces the base main utility; the
// start libraries exist before any creator adds an entry, and the main
// window's own frame is the first registered frame class, the web window's
// the second.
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
    TklModule{"KelWindowPlacement", &TklWindowPlacement::StartModule, &TklWindowPlacement::StopModule},
    TklModule{"KelMainForm", &TMainForm::StartModule, &TMainForm::StopModule},
    TklModule{"KelStartupNotice", &TklStartupNotice::StartModule, &TklStartupNotice::StopModule},
    TklModule{"KelObjectInfo", &TklObjectInfo::StartModule, nullptr},
    TklModule{"KelStartLog", &TklStartLogs::StartModule, &TklStartLogs::StopModule},
    TklModule{"KelStartOperationDlg", &TStartOperationDlg::StartModule, nullptr},
    TklModule{"KelCreator", nullptr, &TklCommandGroup::StopModule},
    TklModule{"KelDesignKinds", nullptr, &TklDesignKinds::Forget},
    TklModule{"KelIntegerInputDlg", &TIntegerInputDlg::StartModule, nullptr},
    TklModule{"KelScrolledDesignsPanel", &TklScrollDesignPanel::StartModule, &TklScrollDesignPanel::StopModule},
    TklModule{"KelDesignBrowserForm", &TDesignBrowserForm::StartModule, nullptr},
    TklModule{"KelOpenNewDesignForm", &TOpenNewDesignForm::StartModule, &TOpenNewDesignForm::StopModule},
    TklModule{"KelColorDialog", &TklColorDialog::StartModule, nullptr},
    TklModule{"KelOptionPages", &TklOptionPages::StartModule, &TklOptionPages::StopModule},
    TklModule{"KelOptionsForm", &TOptionsForm::StartModule, &TOptionsForm::StopModule},
    TklModule{"KelDesignToolBarFrame", &TDesignToolBarFrame::StartModule, &TDesignToolBarFrame::StopModule},
    TklModule{"KelMainToolBarFrame", &TMainToolBarFrame::StartModule, nullptr},
    TklModule{"KelWebBrowserToolBarFrame", &TWebBrowserToolBarFrame::StartModule,
              &TWebBrowserToolBarFrame::StopModule},
    TklModule{"KelWebAddress", &TklURLRedirectManager::StartModule, &TklURLRedirectManager::StopModule},
    TklModule{"KelAboutBox", &TAboutBox::StartModule, nullptr},
    TklModule{"KelWebBrowserDlg", &TklWebBrowserDlg::StartModule, nullptr},
    TklModule{"KelWelcome", &TklWelcome::StartModule, &TklWelcome::StopModule},
    TklModule{"KelConfirmEmailUpdateDlg", &TklConfirmEmailUpdateDlg::StartModule, nullptr},
    TklModule{"KelUpdateCheck", &TklWUPUpdateManager::StartModule, &TklWUPUpdateManager::StopModule},
    TklModule{"KelHelp", &TklHelpManager::StartModule, &TklHelpManager::StopModule},
};

}  // namespace

// The shell rows run last because their start functions already use the lower libraries.
// TSplashBaseForm::StartModule, for one, registers its form class with the translation manager
// from ui, so the user interface library has to be up by then.
void TklShellLibrary::Start() {
  TklEngineLibrary::Start();
  TklUiLibrary::Start();
  TklCommandsLibrary::Start();
  TklViewsLibrary::Start();
  // An example of why the row order matters: a TklStartLog built before TklStartLogs::StartModule
  // has run finds no categories, not even ALL, and so appears on no tab of the Start dialog.
  // KelStartLog must therefore come before whatever adds start entries. In the same way
  // KelProgramPictures stands ahead of KelSplash, whose product form takes its picture from it.
  // kModules has static storage, so its rows stay valid for the whole run even if the startup code
  // keeps a reference to them.
  TklModuleStartup::StartLibrary("shell", kModules);
}
