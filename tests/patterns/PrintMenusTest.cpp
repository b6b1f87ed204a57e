#include "LayoutTestParts.h"
#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumEdit.h"
#include "views/KelPrintPagesIcon.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string ReadWholeBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A layout window printed through its menus, as a user on a machine without
// a printer prints it: Printer Setup chooses a PDF file without naming it,
// and each print asks for the file's name. The layout lies over a two by
// two grid of A4 pages; page p's cell holds, in its middle, one pattern
// 1 mm wide and kLengths[p] mm long along X.
class PrintMenusTest : public ::testing::Test {
 protected:
  static constexpr int kPrinterDpi = 600;
  // 254 pixels per inch: ten pixels to the millimetre.
  static constexpr int kReadDpi = 254;
  static constexpr double kLengths[5] = {0, 30, 100, 50, 70};

  PrintMenusTest()
      : main_(0),
        platform_(TklPrinter::GetPrinter()->Platform()),
        dpi_(platform_.Resolution()),
        paper_(platform_.PaperName()),
        landscape_(platform_.Landscape()) {
    platform_.SetResolution(kPrinterDpi);
    SetUp("", nullptr);
    const TklUnit& mm = *TklUnits::MillimetreUnit();
    const TklPrinter& printer = *TklPrinter::GetPrinter();
    const double h = printer.GetPrintableHeightIn(mm), w = printer.GetPrintableWidthIn(mm);
    auto* layout = new LayoutAssemblytyp;
    for (int page = 1; page <= 4; ++page) {
      const int row = (page - 1) / 2, column = (page - 1) % 2;
      layout->AddPart(std::make_unique<LayoutRectangle>(row * h + h / 2 - kLengths[page] / 2,
                                                        column * w + w / 2 - 0.5, kLengths[page], 1.0));
    }
    window_ = Frame()->CreateDesignWindow(layout);
    TklMainUtility::Instance()->SetActiveChild(window_);
    window_->UpdatePanelOperations();
  }
  ~PrintMenusTest() override {
    TklPlatformModalDriver::Clear();
    platform_.SetOutputFile("");
    platform_.SetResolution(dpi_);
    platform_.SetPaperName(paper_);
    platform_.SetLandscape(landscape_);
  }
  static TPatternToolBarFrame* Frame() { return TPatternToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  std::filesystem::path Pdf(const char* name = "printed.pdf") const { return folder_.Path() / name; }

  // Printer Setup of the layout window's File menu: a PDF file (named, or
  // asked when printing), A4 portrait; the page-size question, when
  // asked, is answered so.
  void SetUp(const std::string& file, const char* answer) {
    TklPlatformModalDriver::DriveNextPrinterSetup([file](TklPlatformPrinterSetupDialog& dialog) {
      EXPECT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
      dialog.EnterFileName(file);
      EXPECT_TRUE(dialog.ChoosePaper("A4"));
      dialog.ChooseLandscape(false);
      dialog.PressOk();
    });
    if (answer)
      TklPlatformModalDriver::DriveNextForm([answer](TklPlatformForm& form) {
        dynamic_cast<TklPlatformButton*>(form.FindComponent(answer))->Click();
      });
    (Item("PrinterSetup1") ? Item("PrinterSetup1") : main_.Form->PrinterSetup1)->Click();
    EXPECT_EQ(TklPlatformModalDriver::PendingPrinterSetupHooks(), 0);
  }
  // The file dialog that asks where the print goes, answered with the file.
  std::shared_ptr<std::string> NameFileInNextDialog(const std::filesystem::path& file) {
    auto title = std::make_shared<std::string>("(not asked)");
    TklPlatformModalDriver::DriveNextFileDialog([title, file](TklPlatformFileDialog& dialog) {
      *title = dialog.Title();
      dialog.EnterFileName(file.string());
      dialog.PressOk();
    });
    return title;
  }
  static void ChooseRangeInNextDialog(const char* from, const char* to) {
    TklPlatformModalDriver::DriveNextForm([from, to](TklPlatformForm& form) {
      auto& dialog = dynamic_cast<TklPrintRangeDlg&>(form);
      dialog.FromEdit->SetText(from);
      dialog.ToEdit->SetText(to);
      dialog.OKButton->Click();
    });
  }
  // The length, in millimetres, of what is dark in the middle of the page.
  double MiddleLengthInMillimetres(const std::filesystem::path& pdf, int page) const {
    return MiddleDarkLength(RasterizePdf(pdf, kReadDpi, page)) * 25.4 / kReadDpi;
  }

  TemporaryFolder folder_;
  ShownMainWindow main_;
  TklPlatformPrinter& platform_;
  int dpi_;
  std::string paper_;
  bool landscape_;
  TMDICADChild* window_ = nullptr;
};

TEST_F(PrintMenusTest, PrintPagesTwoToThreeAsksForTheFileAndPrintsEachPagesOwnCellAtFullScale) {
  ASSERT_EQ(Frame()->GetPrintPagesIcon()->PageCount(), 4);
  ChooseRangeInNextDialog("2", "3");
  auto asked = NameFileInNextDialog(Pdf());
  Item("PrintPages1")->Click();
  EXPECT_EQ(*asked, "Print to PDF File");
  ASSERT_EQ(PdfPageCount(Pdf()), 2);
  EXPECT_EQ(PdfPageText(Pdf(), 1), "Page:2 of 4 Row:1 of 2 Column:2 of 2");
  EXPECT_EQ(PdfPageText(Pdf(), 2), "Page:3 of 4 Row:2 of 2 Column:1 of 2");
  // A4 paper, portrait: 210 x 297 mm, 595.3 x 841.9 points.
  const std::string size = PdfPageSize(Pdf(), 1);
  ASSERT_NE(size.find(" x "), std::string::npos) << size;
  EXPECT_NEAR(std::stod(size), 595.3, 0.5) << size;
  EXPECT_NEAR(std::stod(size.substr(size.find(" x ") + 3)), 841.9, 0.5) << size;
  // Page 2's 100 mm pattern measures 100 mm on paper; page 3 shows its own
  // 50 mm one.
  EXPECT_NEAR(MiddleLengthInMillimetres(Pdf(), 1), 100.0, 0.5);
  EXPECT_NEAR(MiddleLengthInMillimetres(Pdf(), 2), 50.0, 0.5);
  // The next print asks again: the set-up named no file.
  EXPECT_FALSE(platform_.HasDestination());
}

TEST_F(PrintMenusTest, PrintLayoutPrintsTheWholeGridOnOnePageIntoTheFileTheSetUpNamed) {
  SetUp(Pdf("named.pdf").string(), "No");
  auto asked = NameFileInNextDialog(Pdf("never.pdf"));
  Item("PrintLayout1")->Click();
  EXPECT_EQ(*asked, "(not asked)");
  ASSERT_EQ(PdfPageCount(Pdf("named.pdf")), 1);
  EXPECT_EQ(PdfPageText(Pdf("named.pdf"), 1), "1 2 3 4");
  EXPECT_FALSE(std::filesystem::exists(Pdf("never.pdf")));
}

// The folder Printer Setup named is gone by the time of the print (a
// stick pulled out): the print says so.
TEST_F(PrintMenusTest, APrintThatCannotStartSaysWhyAndCancellingTheFileNamePrintsNothing) {
  const std::filesystem::path unwritable = Pdf("gone-folder/layout.pdf");
  std::filesystem::create_directories(unwritable.parent_path());
  SetUp(unwritable.string(), "No");
  std::filesystem::remove(unwritable.parent_path());
  auto message = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& form) {
    *message = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  Item("PrintLayout1")->Click();
  EXPECT_NE(message->find("The print could not start: the file " + unwritable.string() +
                          " cannot be written. The folder " + unwritable.parent_path().string() + " does not exist."),
            std::string::npos)
      << *message;

  SetUp("", "No");
  ChooseRangeInNextDialog("1", "4");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
  Item("PrintPages1")->Click();
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

// The PDF file Printer Setup named holds the last print: printing again
// asks before replacing it, whichever menu prints. No keeps the file as it
// was and prints nothing; Yes prints over it.
TEST_F(PrintMenusTest, PrintingAgainIntoTheFileTheSetUpNamedAsksBeforeReplacingIt) {
  SetUp(Pdf("named.pdf").string(), "No");
  ChooseRangeInNextDialog("1", "4");
  Item("PrintPages1")->Click();  // nothing there yet: nothing asked
  ASSERT_EQ(PdfPageCount(Pdf("named.pdf")), 4);
  const std::string pages = ReadWholeBytes(Pdf("named.pdf"));
  const auto answer = [](const char* button) {
    auto question = std::make_shared<std::string>("(none asked)");
    TklPlatformModalDriver::DriveNextForm([question, button](TklPlatformForm& form) {
      *question = static_cast<TklMessageForm&>(form).ClipboardText();
      dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
    });
    return question;
  };
  const std::string asked = "File <" + Pdf("named.pdf").string() + "> already exists. Overwrite file?";
  auto no = answer("No");
  Item("PrintLayout1")->Click();
  EXPECT_NE(no->find(asked), std::string::npos) << *no;
  ChooseRangeInNextDialog("2", "2");
  auto noAgain = answer("No");
  Item("PrintPages1")->Click();
  EXPECT_NE(noAgain->find(asked), std::string::npos) << *noAgain;
  EXPECT_EQ(ReadWholeBytes(Pdf("named.pdf")), pages);

  auto yes = answer("Yes");
  Item("PrintLayout1")->Click();
  EXPECT_NE(yes->find(asked), std::string::npos) << *yes;
  ASSERT_EQ(PdfPageCount(Pdf("named.pdf")), 1);
  EXPECT_EQ(PdfPageText(Pdf("named.pdf"), 1), "1 2 3 4");
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}
