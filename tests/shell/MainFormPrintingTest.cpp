#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "drawing/KelProgress.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelTranscriptWindows.h"
#include "ui/KelMessageDialog.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPrinter.h"
#include "views/KelProgressIndicators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Counts the printer's set-up changes.
class PrinterChangeCounter : public TklEventObject {
 public:
  void Heard(TklEventObject*, TklSIGArgs*) { ++count; }
  int count = 0;
};

// The shown main window, its printer writing into a PDF file so that the
// page set-up dialog has a printer to show.
class MainFormPrinting : public ::testing::Test {
 protected:
  MainFormPrinting() {
    TklPrinter::GetPrinter()->Platform().SetOutputFile((folder_.Path() / "setup.pdf").string());
    TklPrinter::GetPrinter()->ConnectHandler(
        &counter_, TklSignalKey(TklPrinter::GetPrinter(), TKL_OPERATION(TklPrinter, SignalPrinterChanged)),
        TklHandler(&counter_, TKL_OPERATION(PrinterChangeCounter, Heard)));
  }
  ~MainFormPrinting() override {
    TklPlatformModalDriver::Clear();
    delete child_;
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
  }
  void OpenDesignWindow() {
    child_ = TklMessengerForm::Create<TMDICADChild>(nullptr);
    window_.Form->ClientArea->AddChild(child_);
    child_->Show();
  }
  // Confirms or cancels the set-up, then answers the question when asked.
  void RunSetup(bool confirm, const char* answer, std::string* asked) {
    TklPlatformModalDriver::DriveNextPrinterSetup([confirm](TklPlatformPrinterSetupDialog& dialog) {
      if (confirm) dialog.PressOk();
      else dialog.PressCancel();
    });
    if (answer) {
      TklPlatformModalDriver::DriveNextForm([answer, asked](TklPlatformForm& form) {
        *asked = static_cast<TklMessageForm&>(form).ClipboardText();
        static_cast<TklPlatformButton*>(form.FindComponent(answer))->Click();
      });
    }
    window_.Form->PrinterSetup1->Click();
  }

  TemporaryFolder folder_;
  ShownMainWindow window_{1};
  TMDICADChild* child_ = nullptr;
  PrinterChangeCounter counter_;
};

TEST_F(MainFormPrinting, ASetupConfirmedWithADesignWindowOpenAsksAndOnlyYesAnnouncesTheChange) {
  EXPECT_TRUE(window_.Form->PrinterSetup1->Visible());
  // Without a design window nothing is asked.
  RunSetup(true, nullptr, nullptr);
  EXPECT_EQ(TklPlatformModalDriver::PendingPrinterSetupHooks(), 0);
  EXPECT_EQ(counter_.count, 0);

  OpenDesignWindow();
  std::string asked;
  RunSetup(true, "No", &asked);
  EXPECT_NE(asked.find("Reset and arrange all printer page sizes?"), std::string::npos) << asked;
  EXPECT_EQ(counter_.count, 0);
  RunSetup(true, "Yes", &asked);
  EXPECT_EQ(counter_.count, 1);
  // A cancelled set-up asks nothing.
  RunSetup(false, nullptr, nullptr);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(counter_.count, 1);
}

TEST_F(MainFormPrinting, TheViewManipulatorSitsInItsPanelAndTheBarIsTheProgramsProgress) {
  TMainForm& form = *window_.Form;
  ASSERT_NE(form.ViewManipulationFrame(), nullptr);
  EXPECT_EQ(form.ViewManipulationFrame()->Parent(), form.ViewManipulatorPanel);
  ASSERT_NE(form.MainBarProgress(), nullptr);
  EXPECT_EQ(form.MainBarProgress()->Bar(), form.ProgressBar);
  ASSERT_NE(form.ProcessingProgress(), nullptr);
  EXPECT_EQ(form.ProcessingProgress()->Form(), form.ProgressForm());
  EXPECT_EQ(&TklBarProgress::Current(), form.MainBarProgress());
  EXPECT_EQ(&TklProgress::Current(), form.MainBarProgress());
  TklProgress& progress = TklProgress::Current();
  progress.SetMax(10);
  progress.SetStep(1);
  progress.Run([&] {
    progress.StepIt();
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(form.ProgressBar->Position(), 3);
  });
}
