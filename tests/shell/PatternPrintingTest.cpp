/*
 * Prints a small layout into a PDF file through the real print commands and reads the file back to
 * check page count, page captions and drawn lengths. The fixture sets up the shared printer, lays
 * four patterns over a grid of two by two pages and makes their window the active one, which the
 * toolbar frame's commands then work on. Each test queues answers for the dialogs first, then
 * calls the command and looks at the PDF or at the grid.
 */
#include "LayoutTestParts.h"
#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "shell/KelPatternToolBarFrame.h"
#include "shell/KelPrintRangeDlg.h"
#include "shell/KelPrinterPagesDlg.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumEdit.h"
#include "views/KelPrintPagesIcon.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Queues the answer, so call it before PrintPages. The two pointers are kept as they are until the
// dialog shows; string literals live long enough.
void ChooseRangeInNextDialog(const char* from, const char* to) {
  TklPlatformModalDriver::DriveNextForm([from, to](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TklPrintRangeDlg&>(form);
    dialog.FromEdit->SetText(from);
    dialog.ToEdit->SetText(to);
    dialog.OKButton->Click();
  });
}

}  // namespace

// A layout window over a two by two grid of printer pages that print into
// a PDF file, with one pattern in the middle of each page's cell: page p's
// is 10 x p mm long along X and 1 mm wide.
class PatternPrintingTest : public ::testing::Test {
 protected:
  static constexpr int kDpi = 100;
  // Members are initialised in the order they are declared, so printer_ must stay declared before
  // dpi_, which reads the printer's resolution before the body changes it.
  PatternPrintingTest() : main_(0), printer_(*TklPrinter::GetPrinter()), dpi_(printer_.Platform().Resolution()) {
    printer_.Platform().SetOutputFile(Pdf().string());
    printer_.Platform().SetResolution(kDpi);
    const TklUnit& mm = *TklUnits::MillimetreUnit();
    const double h = printer_.GetPrintableHeightIn(mm), w = printer_.GetPrintableWidthIn(mm);
    auto* layout = new LayoutAssemblytyp;
    for (int page = 1; page <= 4; ++page) {
      // Pages run along a row first: 1 and 2 are row 0, 3 and 4 are row 1. Page 3 gives row 1,
      // column 0.
      const int row = (page - 1) / 2, column = (page - 1) % 2;
      const double length = 10.0 * page;
      // X runs along the page height and Y along its width. Page 3's pattern is 30 mm long and
      // starts at h + h/2 - 15, which centres it in its cell. The differing lengths tell the pages
      // apart in print.
      layout->AddPart(std::make_unique<LayoutRectangle>(row * h + h / 2 - length / 2, column * w + w / 2 - 0.5,
                                                        length, 1.0));
    }
    window_ = Frame()->CreateDesignWindow(layout);
    TklMainUtility::Instance()->SetActiveChild(window_);
    window_->UpdatePanelOperations();
  }
  ~PatternPrintingTest() override {
    TklPlatformModalDriver::Clear();
    printer_.Platform().SetOutputFile("");
    // The printer is shared beyond this fixture, so it gets back the resolution it had.
    printer_.Platform().SetResolution(dpi_);
  }
  static TPatternToolBarFrame* Frame() { return TPatternToolBarFrame::Instance(); }
  TklPrintPagesIcon& Grid() const { return *Frame()->GetPrintPagesIcon(); }
  std::filesystem::path Pdf() const { return folder_.Path() / "layout.pdf"; }

  TemporaryFolder folder_;
  ShownMainWindow main_;
  TklPrinter& printer_;
  int dpi_;
  TMDICADChild* window_ = nullptr;
};

TEST_F(PatternPrintingTest, PagesTwoToThreeOfTheTwoByTwoGridCarryTheirOwnCellsAtFullScale) {
  // The ranges below mean pages of this grid, so the test stops here if the layout was spread
  // otherwise.
  ASSERT_EQ(Grid().PagesWide(), 2);
  ASSERT_EQ(Grid().PagesHigh(), 2);
  ChooseRangeInNextDialog("2", "3");
  ASSERT_TRUE(Frame()->PrintPages());
  ASSERT_EQ(PdfPageCount(Pdf()), 2);
  // Captions keep the numbers of the full grid, though the file holds two pages: its first page is
  // grid page 2, at row 1, column 2.
  EXPECT_EQ(PdfPageText(Pdf(), 1), "Page:2 of 4 Row:1 of 2 Column:2 of 2");
  EXPECT_EQ(PdfPageText(Pdf(), 2), "Page:3 of 4 Row:2 of 2 Column:1 of 2");
  for (int printed : {1, 2}) {
    SCOPED_TRACE(printed);
    EXPECT_EQ(PdfPageSize(Pdf(), printed), PdfPageSize(Pdf(), 1));
    // Page p's pattern is 10 x p mm: at full scale 10 x p / 25.4 inches.
    const int page = printed + 1;
    // Page 2 should measure 20 / 25.4 x 100, about 78.7 pixels, and page 3 about 118.1. The
    // tolerance of 2 pixels is far below that gap, so swapped or scaled pages fail.
    EXPECT_NEAR(MiddleDarkLength(RasterizePdf(Pdf(), kDpi, printed)), 10.0 * page / 25.4 * kDpi, 2.0);
  }
}

TEST_F(PatternPrintingTest, CancelOrARangeOutsideThePagesPrintsNothing) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    dynamic_cast<TklPrintRangeDlg&>(form).CancelButton->Click();
  });
  EXPECT_FALSE(Frame()->PrintPages());
  // Page 5 of 4: refused and said so; the user then cancels.
  auto message = std::make_shared<std::string>();
  TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TklPrintRangeDlg&>(form);
    // The dialog opens with the full range, pages 1 to 4, filled in.
    EXPECT_EQ(dialog.FromPage(), 1);
    EXPECT_EQ(dialog.ToPage(), 4);
    dialog.ToEdit->SetText("5");
    // Queued inside the first hook, because the message box opens while the range dialog is still
    // up. It must come before the OK click that raises the box.
    TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& box) {
      *message = static_cast<TklMessageForm&>(box).ClipboardText();
      dynamic_cast<TklPlatformButton*>(box.FindComponent("OK"))->Click();
    });
    dialog.OKButton->Click();
    // The refusal leaves the dialog open, so it needs this click to close.
    dialog.CancelButton->Click();
  });
  EXPECT_FALSE(Frame()->PrintPages());
  EXPECT_NE(message->find("Print pages from 1 to 4."), std::string::npos) << *message;
  // Neither attempt got as far as creating the output file.
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

TEST_F(PatternPrintingTest, PrintLayoutPutsTheWholeGridOnOnePage) {
  ASSERT_TRUE(Frame()->PrintLayout());
  EXPECT_EQ(PdfPageCount(Pdf()), 1);
  // The grid's four page numbers, all on the one page.
  EXPECT_EQ(PdfPageText(Pdf(), 1), "1 2 3 4");
  const GreyPage page = RasterizePdf(Pdf(), kDpi);
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(page.DarkBox(left, top, right, bottom));
  // The dark area is smaller than the page in both directions, so the drawing leaves some of the
  // page free each way.
  EXPECT_LT(right - left, page.Width);
  EXPECT_LT(bottom - top, page.Height);
}

TEST_F(PatternPrintingTest, TheArrangementDialogTakesCountsByHandRefusesThoseOutsideOneTo300AndArrangesByItself) {
  // By hand: 3 wide, 2 high.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TklPrinterPagesDlg&>(form);
    EXPECT_TRUE(dialog.IsAutoArrange());
    // While the arrangement is automatic the count is shown but cannot be edited; clearing the
    // check box frees both fields.
    EXPECT_FALSE(dialog.WideEdit->Enabled());
    EXPECT_EQ(dialog.WideEdit->iValue(), 2);
    dialog.AutoArrangeCheckBox->SetChecked(false);
    EXPECT_TRUE(dialog.WideEdit->Enabled());
    EXPECT_TRUE(dialog.HighEdit->Enabled());
    // Only the width is typed; the height keeps its 2, giving three by two.
    dialog.WideEdit->SetText("3");
    dialog.OKButton->Click();
  });
  ASSERT_TRUE(Frame()->ArrangePrinterPages());
  EXPECT_EQ(Grid().PagesWide(), 3);
  EXPECT_EQ(Grid().PagesHigh(), 2);

  // 0 and 301 are refused, said so, and the grid stays.
  for (const char* bad : {"0", "301", "-2"}) {
    SCOPED_TRACE(bad);
    auto message = std::make_shared<std::string>();
    TklPlatformModalDriver::DriveNextForm([message, bad](TklPlatformForm& form) {
      auto& dialog = dynamic_cast<TklPrinterPagesDlg&>(form);
      dialog.AutoArrangeCheckBox->SetChecked(false);
      dialog.HighEdit->SetText(bad);
      TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& box) {
        *message = static_cast<TklMessageForm&>(box).ClipboardText();
        dynamic_cast<TklPlatformButton*>(box.FindComponent("OK"))->Click();
      });
      // OK raises the message box, which the inner hook answers; the dialog is still open after
      // that and is then cancelled.
      dialog.OKButton->Click();
      dialog.CancelButton->Click();
    });
    EXPECT_FALSE(Frame()->ArrangePrinterPages());
    EXPECT_NE(message->find("between 1 and 300"), std::string::npos) << *message;
    // The grid is still the three by two set by hand, so clearing the box and typing a bad count
    // changed nothing.
    EXPECT_EQ(Grid().PagesWide(), 3);
    EXPECT_EQ(Grid().PagesHigh(), 2);
  }

  // Arranged by itself: the layout lies within two by two pages.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPrinterPagesDlg&>(form).OKButton->Click(); });
  ASSERT_TRUE(Frame()->ArrangePrinterPages());
  // Pressing OK with nothing touched brings the width back from 3 to 2, so the dialog opens on
  // automatic again even after counts were set by hand.
  EXPECT_EQ(Grid().PagesWide(), 2);
  EXPECT_EQ(Grid().PagesHigh(), 2);
}
