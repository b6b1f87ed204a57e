/*
 * Starts the shell library and then hands a fixed table of start and stop functions, one pair per
 * module, to the shared module start-up under the name "patterns".
 */
#include "patterns/KelPatternsLibrary.h"

#include "foundation/KelStartup.h"
#include "patterns/KelLayoutDesignManager.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "patterns/KelPrinterPagesDlg.h"
#include "shell/KelShellLibrary.h"

#include <array>

namespace {

// In the order the shell started them before they had a library of their own.
constexpr std::array kModules{
    TklModule{"KelLayoutDesignManager", &TklLayoutDesignManager::StartModule, &TklLayoutDesignManager::StopModule},
    TklModule{"KelPrinterPagesDlg", &TklPrinterPagesDlg::StartModule, &TklPrinterPagesDlg::StopModule},
    TklModule{"KelPrintRangeDlg", &TklPrintRangeDlg::StartModule, &TklPrintRangeDlg::StopModule},
    TklModule{"KelPatternToolBarFrame", &TPatternToolBarFrame::StartModule, &TPatternToolBarFrame::StopModule},
};

}  // namespace

void TklPatternsLibrary::Start() {
  // Has to run before the table is started: the pattern frame registered there derives from the
  // shell's TDesignToolBarFrame.
  TklShellLibrary::Start();
  TklModuleStartup::StartLibrary("patterns", kModules);
}
