/*
 * Brings up the views library from a constant table in which each row pairs a module's name with
 * its start and stop functions. Start first starts the ui and commands libraries, then hands the
 * table to the shared module start-up under the name "views". The row order carries the
 * dependencies between modules, so a new row belongs below the modules it relies on; the array
 * takes its size from the rows.
 */
#include "views/KelViewsLibrary.h"

#include "commands/KelCommandsLibrary.h"
#include "foundation/KelStartup.h"
#include "ui/KelUiLibrary.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelCADSystem.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelOpenGLSettings.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPartLinearNodeCreationForm.h"
#include "views/KelPartsPasteCommand.h"
#include "views/KelPointInputForms.h"
#include "views/KelIconManager.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelPrintPagesIcon.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"
#include "views/KelProgressIndicators.h"

#include <array>

namespace {

// In dependency order: a module comes after every module whose settings,
// texts or registries it uses at start-up.
constexpr std::array kModules{
    TklModule{"KelCADSystem", &TklCADSystem::CreateFilters, &TklCADSystem::FreeFilters},
    TklModule{"KelIcon", &TklCADIcon::RegisterSettings, &TklCADIcon::ForgetSettings},
    TklModule{"KelISOPanelCADSystem", &TklISOPanelCADSystem::RegisterSettings, &TklISOPanelCADSystem::ForgetSettings},
    TklModule{"KelPrinter", &TklPrinter::RegisterSettings, &TklPrinter::FreePrinter},
    TklModule{"KelPrintJob", &TklPrintJob::StartModule, &TklPrintJob::StopModule},
    TklModule{"KelPrintPagesIcon", &TklPrintPagesIcon::StartModule, &TklPrintPagesIcon::StopModule},
    TklModule{"KelProgressIndicators", &TklCursorProgress::CreateGlobal, &TklCursorProgress::FreeGlobal},
    TklModule{"KelCADComponentFrame", &TklCADComponentFrame::StartModule, &TklCADComponentFrame::StopModule},
    TklModule{"KelDesignCADPanel", &TklDesignCADPanel::StartModule, &TklDesignCADPanel::StopModule},
    TklModule{"KelOpenGLSettings", &TklOpenGLSettings::RegisterSettings, &TklOpenGLSettings::ForgetSettings},
    TklModule{"KelPagedCADPanel", &TklPagedCADPanel::StartModule, &TklPagedCADPanel::StopModule},
    TklModule{"KelPointInputForms", &TXYZInputForm::StartModule, nullptr},
    TklModule{"KelPartLinearNodeCreationForm", &TPartLinearNodeCreationForm::StartModule,
              &TPartLinearNodeCreationForm::StopModule},
    TklModule{"KelPartsPasteCommand", &TklPartsPasteCommand::StartModule, &TklPartsPasteCommand::StopModule},
};

}  // namespace

void TklViewsLibrary::Start() {
  // These two come first because the modules in the table may use what they set up; moving them
  // below the last call would start the views modules too early.
  TklUiLibrary::Start();
  TklCommandsLibrary::Start();
  // Passes the stop functions along with the start functions. A stop entry may be null, as for
  // KelPointInputForms, which has nothing to undo here.
  TklModuleStartup::StartLibrary("views", kModules);
}
