/*
 * Tests the printer's set-up form and the printer settings it edits, with a PDF file as the
 * destination. The form tests queue a hook that reads or fills the fields and presses a button;
 * Execute then answers whether the set-up was confirmed, and the printer shows what was taken
 * over. OK applies the fields, Cancel leaves the printer as it was. Other tests begin documents
 * directly and check the result and the reason it gives for a failure.
 */
#include "common/ModuleEnvironment.h"
#include "common/WholeWindow.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Failure = TklLoadFailure;

// Runs the set-up form over the printer; the hook sets its fields and
// presses a button. The result of Execute.
bool RunSetup(TklPlatformPrinter& printer, const std::function<void(TklPlatformPrinterSetupDialog&)>& hook) {
  // Queued before Execute, which returns only once the form has closed.
  TklPlatformModalDriver::DriveNextPrinterSetup(hook);
  TklPlatformPrinterSetupDialog dialog(printer);
  const bool confirmed = dialog.Execute();
  // Proves that this form took the hook; one left over would drive the next form instead.
  EXPECT_EQ(TklPlatformModalDriver::PendingPrinterSetupHooks(), 0);
  return confirmed;
}

}  // namespace

class PlatformPrinterSetup : public ::testing::Test {
 protected:
  // The driver's queue is shared by all tests, so hooks left by a failed one are dropped here
  // before they reach the next.
  ~PlatformPrinterSetup() override { TklPlatformModalDriver::Clear(); }
  // Only builds a path in the test's folder; no file is made.
  std::string Pdf(const char* name = "printed.pdf") const { return (folder_.Path() / name).string(); }

  // Declared before the printer and so destroyed after it: the folder is still there while the
  // printer ends.
  TemporaryFolder folder_;
  TklPlatformPrinter printer_;
};

TEST_F(PlatformPrinterSetup, TheFormOffersTheSystemsPrintersThenAPdfFileAndShowsTheSetUpAsItStands) {
  printer_.SetOutputFile(Pdf());
  printer_.SetPaperName("A3");
  printer_.SetLandscape(true);
  std::vector<std::string> offered;
  EXPECT_FALSE(RunSetup(printer_, [&](TklPlatformPrinterSetupDialog& dialog) {
    offered = dialog.Destinations();
    // Naming an output file is enough to make the PDF entry the chosen destination.
    EXPECT_EQ(dialog.Destination(), TklPlatformPrinterSetupDialog::kPdfFile);
    EXPECT_TRUE(dialog.FileNameEnabled());
    EXPECT_EQ(dialog.FileName(), Pdf());
    EXPECT_EQ(dialog.Paper(), "A3");
    EXPECT_TRUE(dialog.Landscape());
    // Leaves only the hook when it fails, not the test; the form then closes without a press.
    ASSERT_NE(dialog.Widget(), nullptr);
    EXPECT_TRUE(static_cast<QWidget*>(dialog.Widget())->isVisible());
    dialog.PressCancel();
  }));
  // The printers differ from one machine to the next, so the list is asked for and not written
  // out; the PDF entry comes last.
  std::vector<std::string> expected = TklPlatformPrinter::PrinterNames();
  expected.emplace_back("PDF File");
  EXPECT_EQ(offered, expected);
}

TEST_F(PlatformPrinterSetup, OkAppliesTheFileThePaperAndTheOrientationAndCancelKeepsTheSetUp) {
  printer_.SetOutputFile(Pdf("before.pdf"));
  printer_.SetPaperName("A4");
  printer_.SetLandscape(false);
  // In the printer's own units. Divided by the resolution and multiplied by 25.4 they give
  // millimetres: 4961 units at 300 to the inch are about 420 mm.
  const int portraitWidth = printer_.PhysicalWidth();
  // Cancel after every field was changed: nothing changes.
  EXPECT_FALSE(RunSetup(printer_, [&](TklPlatformPrinterSetupDialog& dialog) {
    dialog.EnterFileName(Pdf("other.pdf"));
    EXPECT_TRUE(dialog.ChoosePaper("Letter"));
    dialog.ChooseLandscape(true);
    dialog.PressCancel();
  }));
  EXPECT_EQ(printer_.OutputFile(), Pdf("before.pdf"));
  EXPECT_EQ(printer_.PaperName(), "A4");
  EXPECT_FALSE(printer_.Landscape());

  EXPECT_TRUE(RunSetup(printer_, [&](TklPlatformPrinterSetupDialog& dialog) {
    ASSERT_TRUE(dialog.ChooseDestination("PDF File"));
    dialog.EnterFileName(Pdf());
    EXPECT_TRUE(dialog.ChoosePaper("A3"));
    // An unknown name is refused and the earlier choice stays: the paper is still A3 after OK, and
    // the destination still the PDF file.
    EXPECT_FALSE(dialog.ChoosePaper("A12"));
    EXPECT_FALSE(dialog.ChooseDestination("No Such Printer"));
    dialog.ChooseLandscape(true);
    dialog.PressOk();
  }));
  EXPECT_TRUE(printer_.PrintsToFile());
  EXPECT_TRUE(printer_.HasDestination());
  EXPECT_EQ(printer_.OutputFile(), Pdf());
  EXPECT_EQ(printer_.PaperName(), "A3");
  EXPECT_TRUE(printer_.Landscape());
  // A3 landscape is 420 mm wide: far wider than A4 portrait's 210 mm.
  EXPECT_NEAR(printer_.PhysicalWidth() / static_cast<double>(printer_.Resolution()) * 25.4, 420.0, 1.0);
  EXPECT_GT(printer_.PhysicalWidth(), portraitWidth);
}

TEST_F(PlatformPrinterSetup, APdfFileLeftUnnamedIsNoDestinationUntilAJobFileIsNamedAndComesBackAfterTheJob) {
  EXPECT_TRUE(RunSetup(printer_, [&](TklPlatformPrinterSetupDialog& dialog) {
    ASSERT_TRUE(dialog.ChooseDestination("PDF File"));
    // Blanks alone count as no name.
    dialog.EnterFileName("  ");
    dialog.PressOk();
  }));
  EXPECT_TRUE(printer_.PrintsToFile());
  EXPECT_FALSE(printer_.HasDestination());
  // Without a name the job is refused before it starts, and the reason tells this case from a file
  // that cannot be written.
  const TklResult<> unnamed = printer_.BeginDocument();
  EXPECT_FALSE(unnamed);
  EXPECT_EQ(unnamed.Reason().Failure, Failure::NoDestination);

  // Names the file for one job only; the set-up itself stays unnamed.
  printer_.SetJobFile(Pdf());
  const TklResult<> named = printer_.BeginDocument();
  ASSERT_TRUE(named);
  EXPECT_EQ(named.Reason().Failure, Failure::None);
  // The document has to be ended before the file is looked for.
  printer_.EndDocument();
  EXPECT_TRUE(std::filesystem::exists(Pdf()));
  // The set-up is as the user left it: the next job asks again.
  EXPECT_FALSE(printer_.HasDestination());
  // Only the name is gone after the job; the choice of a PDF file stays.
  EXPECT_TRUE(printer_.PrintsToFile());
}

TEST_F(PlatformPrinterSetup, AFileThatCannotBeWrittenOpensNoDocumentAndSaysSo) {
  // The folder in this path does not exist, and the printer does not create it.
  printer_.SetOutputFile(Pdf("no-such-folder/printed.pdf"));
  const TklResult<> begun = printer_.BeginDocument();
  EXPECT_FALSE(begun);
  EXPECT_EQ(begun.Reason().Failure, Failure::CannotWrite);
  // A failed begin leaves no document open, so there is none to end.
  EXPECT_FALSE(printer_.IsPrinting());
  // The reason names the file, in the system's words.
  EXPECT_EQ(begun.Reason().Text(),
            "Cannot write \"" + Pdf("no-such-folder/printed.pdf") + "\": No such file or directory.");
}

// The form shows each of its texts whole, the empty file name's hint too.
TEST_F(PlatformPrinterSetup, EveryTextOfTheFormShowsWhole) {
  // The hint shows only while the file name is empty, so the set-up must be a PDF file without a
  // name.
  printer_.SetPrintToUnnamedFile();
  // Filled in advance, so that a hook that stopped before the measuring fails the checks for empty
  // lists below.
  std::vector<std::string> cut{"(not shown)"}, outside{"(not shown)"};
  std::string hint;
  RunSetup(printer_, [&](TklPlatformPrinterSetupDialog& dialog) {
    auto* form = static_cast<QWidget*>(dialog.Widget());
    ASSERT_NE(form, nullptr);
    hint = form->findChild<QLineEdit*>("FileNameEdit")->placeholderText().toStdString();
    cut = whole_window::CutTexts(*form);
    outside = whole_window::WidgetsOutsideTheirParents(*form);
    dialog.PressCancel();
  });
  EXPECT_EQ(hint, "asked when printing");
  EXPECT_EQ(cut, std::vector<std::string>{});
  EXPECT_EQ(outside, std::vector<std::string>{});
}
