/*
 * Checks File > Print of a duct window from the menu click to the PDF file on disk. The fixture
 * saves the start-up settings, shows the main window and sets the printer to print to a file
 * without a name, so that printing has to ask for one. Each test gets a window, activates it,
 * queues a file name for the dialog and clicks the item. Whether that name is used up or still
 * pending tells if the user was asked.
 */
#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The main window with a duct design window, on a machine whose printer
// set-up names a PDF file but not its name: File > Print asks for it.
class DuctWindowPrintTest : public ::testing::Test {
 protected:
  // The old settings are copied in the initialiser list, before the body changes them, and the
  // form is created after the change so that it starts with the new ones.
  DuctWindowPrintTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    TklPrinter::GetPrinter()->Platform().SetPrintToUnnamedFile();
  }
  ~DuctWindowPrintTest() override {
    // Destroyed first, while the test's settings still hold; the scripts, the printer and the
    // settings are put back after it.
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  static TDuctToolBarFrame* Frame() { return TDuctToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  static void Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
  }
  std::filesystem::path Pdf() const { return folder_.Path() / "view.pdf"; }

  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};

TEST_F(DuctWindowPrintTest, FilePrintPutsTheViewOnOnePageOfTheFileTheUserNames) {
  TklResult<TMDICADChild*> opened = Frame()->LoadDesignFile(ElbowFixture().string());
  ASSERT_TRUE(opened.Ok()) << opened.Reason().Text();
  TMDICADChild* window = opened.Value();
  ASSERT_NE(window, nullptr);
  Activate(window);
  ASSERT_TRUE(Item("Print1")->Visible());
  ChooseFile(Pdf().string());
  Item("Print1")->Click();
  // The queued name was used, so the dialog did come up.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
  ASSERT_EQ(PdfPageCount(Pdf()), 1);
  // The elbow, dark on the white page and inside it.
  const GreyPage page = RasterizePdf(Pdf(), 72);
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(page.DarkBox(left, top, right, bottom));
  // More than a quarter of the page width rules out a stray mark, and less than the whole width a
  // drawing that runs from edge to edge.
  EXPECT_GT(right - left, page.Width / 4);
  EXPECT_LT(right - left, page.Width);
}

TEST_F(DuctWindowPrintTest, AnEmptyDesignPrintsNothingAndTheStatusBarSaysSo) {
  TMDICADChild* window = Frame()->CreateDesignWindow(new Ductsetyp);
  ASSERT_NE(window, nullptr);
  // The item has to follow this window, or the click would not concern the empty design.
  Activate(window);
  ChooseFile(Pdf().string());
  Item("Print1")->Click();
  // Nobody was asked where to print.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 1);
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Nothing to print: the view is empty.");
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
}
