/*
 * Drives the main window's printer set-up menu item and checks what a confirmed, cancelled or
 * refused set-up does to the printer, its change signal and the stored settings. Hooks registered
 * with the modal driver act as the user: each must be in place before the click or key press that
 * opens its dialog, and the results are read as soon as that call returns. The printer and the
 * settings are shared by the whole process, so the fixture and a settings scope put them back
 * after each test. One further test checks how the view manipulator and the progress bar are wired
 * into the main window.
 */
#include "ConfigurationInTemporaryFolder.h"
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

#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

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
  // The body runs before the members are destroyed, so the design window goes while the main
  // window still exists. Hooks a failed test left unused are dropped, because the driver would
  // otherwise hand them to a dialog of a later test.
  ~MainFormPrinting() override {
    TklPlatformModalDriver::Clear();
    // Created without an owner, so the fixture frees it; in tests that open no design window the
    // pointer is null and the delete does nothing.
    delete child_;
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
  }
  // Call it at most once in a test: child_ holds a single window, and only that one is freed.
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
    // A null answer registers no hook for the question, and asked may then be null too. With an
    // answer, asked must point to a string, since the hook writes the question's text there before
    // it clicks the button of that name.
    if (answer) {
      TklPlatformModalDriver::DriveNextForm([answer, asked](TklPlatformForm& form) {
        *asked = static_cast<TklMessageForm&>(form).ClipboardText();
        static_cast<TklPlatformButton*>(form.FindComponent(answer))->Click();
      });
    }
    window_.Form->PrinterSetup1->Click();
  }

  // Declared first and so destroyed last: the folder of the PDF file outlives the main window.
  TemporaryFolder folder_;
  // With 1 the transcript is not a child of the client area, so the design window a test opens is
  // the only child there.
  ShownMainWindow window_{1};
  TMDICADChild* child_ = nullptr;
  PrinterChangeCounter counter_;
};

TEST_F(MainFormPrinting, ASetupConfirmedWithADesignWindowOpenAsksAndOnlyYesAnnouncesTheChange) {
  EXPECT_TRUE(window_.Form->PrinterSetup1->Visible());
  // Without a design window nothing is asked.
  RunSetup(true, nullptr, nullptr);
  // Shows that the set-up dialog really opened and used its hook; a click that did nothing would
  // also leave the count at 0.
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
  // The "No" and "Yes" hooks are used up by now and the cancelled run added none, so nothing may
  // be pending.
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
  // Addresses are compared: both Current() calls must give the very object the form holds, so that
  // progress reported anywhere through them moves this bar.
  EXPECT_EQ(&TklBarProgress::Current(), form.MainBarProgress());
  EXPECT_EQ(&TklProgress::Current(), form.MainBarProgress());
  TklProgress& progress = TklProgress::Current();
  progress.SetMax(10);
  progress.SetStep(1);
  // The position is checked inside the run, while the bar is in use: three steps of 1 out of 10
  // put it at 3.
  progress.Run([&] {
    progress.StepIt();
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(form.ProgressBar->Position(), 3);
  });
}

namespace {

// The printer set-up's settings, and the program printer's paper, as they
// were, put back afterwards.
class PrinterSetupSettingsScope {
 public:
  // Use it as a local of the test body, so that it restores before the fixture's destructor runs.
  // The output file is not saved here; the fixture resets that one.
  PrinterSetupSettingsScope()
      : paper_(TklPrinter::GetPrinter()->Platform().PaperName()),
        landscape_(TklPrinter::GetPrinter()->Platform().Landscape()) {
    for (const char* name : kNames) old_.push_back(Setting(name)->ValueText());
  }
  ~PrinterSetupSettingsScope() {
    // old_ was filled in the order of kNames, so the same index pairs each value with its setting.
    for (std::size_t i = 0; i < old_.size(); ++i) Setting(kNames[i])->SetValueText(old_[i]);
    TklPrinter::GetPrinter()->Platform().SetPaperName(paper_);
    TklPrinter::GetPrinter()->Platform().SetLandscape(landscape_);
  }
  // A copy would put the old values back a second time, at the end of its own life.
  PrinterSetupSettingsScope(const PrinterSetupSettingsScope&) = delete;
  PrinterSetupSettingsScope& operator=(const PrinterSetupSettingsScope&) = delete;
  // Callers use the result without a null check, so a name passed here must belong to a registered
  // setting.
  static TklGlobalVariable* Setting(const char* name) {
    return TklGlobalVariableManager::Current()->FindByName(name);
  }

  // A name added here is saved, restored and also reset in the restart test, which walks the same
  // list.
  static constexpr const char* kNames[] = {"Printer Name", "Printer To File", "Printer File", "Printer Paper",
                                           "Printer Landscape"};

 private:
  std::string paper_;
  bool landscape_;
  std::vector<std::string> old_;
};

}  // namespace

// The set-up confirmed in Printer Setup is the one the next start prints
// with: kept in the configuration file, taken by a printer made anew.
TEST_F(MainFormPrinting, TheConfirmedSetupAndItsFileNameAreKeptAcrossARestart) {
  // Declared before config and so destroyed after it: the old values are put back once the
  // temporary configuration object is gone.
  PrinterSetupSettingsScope settings;
  ConfigurationInTemporaryFolder config(false);
  // The space in the name makes the round trip through the configuration file cover such names
  // too.
  const std::string file = (folder_.Path() / "kept pages.pdf").string();
  // Returns a hook body that fills in the dialog but presses no button. A failed ASSERT in it
  // leaves only that inner function, so the calling hook still presses its button and the dialog
  // closes.
  auto choose = [file](const char* paper, bool landscape) {
    return [file, paper, landscape](TklPlatformPrinterSetupDialog& dialog) {
      ASSERT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
      dialog.EnterFileName(file);
      ASSERT_TRUE(dialog.ChoosePaper(paper));
      dialog.ChooseLandscape(landscape);
    };
  };
  TklPlatformModalDriver::DriveNextPrinterSetup([&](TklPlatformPrinterSetupDialog& dialog) {
    choose("A3", true)(dialog);
    dialog.PressOk();
  });
  window_.Form->PrinterSetup1->Click();
  // Changed and cancelled: nothing of it is kept.
  TklPlatformModalDriver::DriveNextPrinterSetup([&](TklPlatformPrinterSetupDialog& dialog) {
    // Paper, orientation and file name all differ from the confirmed set-up, so any of them
    // leaking through Cancel would fail a check below.
    choose("Letter", false)(dialog);
    dialog.EnterFileName("");
    dialog.PressCancel();
  });
  window_.Form->PrinterSetup1->Click();
  // The next run knows only what the file holds.
  config.Restart([] {
    // Without this reset, values still in memory could satisfy the checks even if the file held
    // nothing.
    for (const char* name : PrinterSetupSettingsScope::kNames) PrinterSetupSettingsScope::Setting(name)->ResetToDefault();
  });
  // A separate object is needed, because the shared printer still holds the confirmed set-up from
  // the first click.
  TklPrinter restarted;
  EXPECT_TRUE(restarted.Platform().PrintsToFile());
  EXPECT_EQ(restarted.Platform().OutputFile(), file);
  EXPECT_EQ(restarted.Platform().PaperName(), "A3");
  EXPECT_TRUE(restarted.Platform().Landscape());
  // Printer Setup shows the kept choice.
  std::string shownFile, shownDestination;
  TklPlatformModalDriver::DriveNextPrinterSetup([&](TklPlatformPrinterSetupDialog& dialog) {
    shownFile = dialog.FileName();
    shownDestination = dialog.Destination();
    dialog.PressCancel();
  });
  // Run directly on the new printer, since the menu item sets up the shared one.
  TklPlatformPrinterSetupDialog(restarted.Platform()).Execute();
  EXPECT_EQ(shownFile, file);
  EXPECT_EQ(shownDestination, TklPlatformPrinterSetupDialog::kPdfFile);
}

// A PDF file to be named when printing is kept as such.
TEST_F(MainFormPrinting, AFileToBeNamedWhenPrintingIsKeptSo) {
  PrinterSetupSettingsScope settings;
  TklPlatformModalDriver::DriveNextPrinterSetup([](TklPlatformPrinterSetupDialog& dialog) {
    ASSERT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
    dialog.EnterFileName("");
    dialog.PressOk();
  });
  window_.Form->PrinterSetup1->Click();
  TklPrinter restarted;
  EXPECT_TRUE(restarted.Platform().PrintsToFile());
  EXPECT_EQ(restarted.Platform().OutputFile(), "");
}

// A PDF file named where it cannot be written (a folder that does not
// exist, a file where a folder should be) is refused when OK is pressed,
// with the reason; the set-up stays open on the name to mend, and the
// printer keeps its set-up until a name that can be written is confirmed.
TEST_F(MainFormPrinting, APdfFileThatCannotBeWrittenWhereItIsNamedIsRefusedAndTheSetUpStaysOpen) {
  PrinterSetupSettingsScope settings;
  const std::filesystem::path plain = folder_.Path() / "plain.txt";
  // The temporary stream closes at the end of the statement, so the file is on disk before any
  // path below refers to it.
  std::ofstream(plain) << "a file, not a folder";
  const std::filesystem::path missing = folder_.Path() / "no-such-folder" / "pages.pdf";
  const std::filesystem::path underFile = plain / "pages.pdf";
  const std::string good = (folder_.Path() / "pages.pdf").string();
  const std::string before = TklPrinter::GetPrinter()->Platform().OutputFile();
  std::vector<std::string> said;
  std::vector<std::string> setUpBetween;
  bool stayedOpen = true;
  TklPlatformModalDriver::DriveNextPrinterSetup([&](TklPlatformPrinterSetupDialog& dialog) {
    ASSERT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
    for (const std::filesystem::path& bad : {missing, underFile}) {
      // Shared with the hook, which would outlive this turn of the loop if no message came. The
      // starting text then lands in said and shows that nothing was displayed.
      auto text = std::make_shared<std::string>("(none shown)");
      // Registered before OK is pressed, because the refusal opens and is answered within PressOk.
      TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
        *text = static_cast<TklMessageForm&>(form).ClipboardText();
        static_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
      });
      dialog.EnterFileName(bad.string());
      dialog.PressOk();
      said.push_back(*text);
      // One failure keeps the flag false for good. The widget is tested for null before it is
      // asked whether it is visible.
      stayedOpen = stayedOpen && dialog.Widget() && static_cast<QWidget*>(dialog.Widget())->isVisible() &&
                   dialog.FileName() == bad.string();
      setUpBetween.push_back(TklPrinter::GetPrinter()->Platform().OutputFile());
    }
    // Still the same opening of the dialog: one set-up hook covers both refusals and the final
    // confirmation.
    dialog.EnterFileName(good);
    dialog.PressOk();
  });
  window_.Form->PrinterSetup1->Click();
  // Stops here if the hook ended early, as said[0] and said[1] are read next.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("The PDF File " + missing.string() + " cannot be written. The folder " +
                         missing.parent_path().string() + " does not exist."),
            std::string::npos)
      << said[0];
  EXPECT_NE(said[1].find("The PDF File " + underFile.string() + " cannot be written. " + plain.string() +
                         " is a file, not a folder."),
            std::string::npos)
      << said[1];
  EXPECT_TRUE(stayedOpen);
  // Read after each refusal, so two entries, both equal to the file name in force before the
  // dialog opened.
  EXPECT_EQ(setUpBetween, (std::vector<std::string>{before, before}));
  EXPECT_EQ(TklPrinter::GetPrinter()->Platform().OutputFile(), good);
  EXPECT_EQ(PrinterSetupSettingsScope::Setting("Printer File")->ValueText(), good);
  // Checking the name must not create the folder it lacks.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  // Each of the two message hooks was used, one per refused name.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}
