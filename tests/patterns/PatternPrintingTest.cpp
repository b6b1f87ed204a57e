#include "LayoutTestParts.h"
#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "patterns/KelPrintRangeDlg.h"
#include "patterns/KelPrinterPagesDlg.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumEdit.h"
#include "views/KelPrintPagesIcon.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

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
  PatternPrintingTest() : main_(0), printer_(*TklPrinter::GetPrinter()), dpi_(printer_.Platform().Resolution()) {
    printer_.Platform().SetOutputFile(Pdf().string());
    printer_.Platform().SetResolution(kDpi);
    const TklUnit& mm = *TklUnits::MillimetreUnit();
    const double h = printer_.GetPrintableHeightIn(mm), w = printer_.GetPrintableWidthIn(mm);
    auto* layout = new LayoutAssemblytyp;
    for (int page = 1; page <= 4; ++page) {
      const int row = (page - 1) / 2, column = (page - 1) % 2;
      const double length = 10.0 * page;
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
  ASSERT_EQ(Grid().PagesWide(), 2);
  ASSERT_EQ(Grid().PagesHigh(), 2);
  ChooseRangeInNextDialog("2", "3");
  ASSERT_TRUE(Frame()->PrintPages());
  ASSERT_EQ(PdfPageCount(Pdf()), 2);
  EXPECT_EQ(PdfPageText(Pdf(), 1), "Page:2 of 4 Row:1 of 2 Column:2 of 2");
  EXPECT_EQ(PdfPageText(Pdf(), 2), "Page:3 of 4 Row:2 of 2 Column:1 of 2");
  for (int printed : {1, 2}) {
    SCOPED_TRACE(printed);
    EXPECT_EQ(PdfPageSize(Pdf(), printed), PdfPageSize(Pdf(), 1));
    // Page p's pattern is 10 x p mm: at full scale 10 x p / 25.4 inches.
    const int page = printed + 1;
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
    EXPECT_EQ(dialog.FromPage(), 1);
    EXPECT_EQ(dialog.ToPage(), 4);
    dialog.ToEdit->SetText("5");
    TklPlatformModalDriver::DriveNextForm([message](TklPlatformForm& box) {
      *message = static_cast<TklMessageForm&>(box).ClipboardText();
      dynamic_cast<TklPlatformButton*>(box.FindComponent("OK"))->Click();
    });
    dialog.OKButton->Click();
    dialog.CancelButton->Click();
  });
  EXPECT_FALSE(Frame()->PrintPages());
  EXPECT_NE(message->find("Print pages from 1 to 4."), std::string::npos) << *message;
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
  EXPECT_LT(right - left, page.Width);
  EXPECT_LT(bottom - top, page.Height);
}

TEST_F(PatternPrintingTest, TheArrangementDialogTakesCountsByHandRefusesThoseOutsideOneTo300AndArrangesByItself) {
  // By hand: 3 wide, 2 high.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TklPrinterPagesDlg&>(form);
    EXPECT_TRUE(dialog.IsAutoArrange());
    EXPECT_FALSE(dialog.WideEdit->Enabled());
    EXPECT_EQ(dialog.WideEdit->iValue(), 2);
    dialog.AutoArrangeCheckBox->SetChecked(false);
    EXPECT_TRUE(dialog.WideEdit->Enabled());
    EXPECT_TRUE(dialog.HighEdit->Enabled());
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
      dialog.OKButton->Click();
      dialog.CancelButton->Click();
    });
    EXPECT_FALSE(Frame()->ArrangePrinterPages());
    EXPECT_NE(message->find("between 1 and 300"), std::string::npos) << *message;
    EXPECT_EQ(Grid().PagesWide(), 3);
    EXPECT_EQ(Grid().PagesHigh(), 2);
  }

  // Arranged by itself: the layout lies within two by two pages.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPrinterPagesDlg&>(form).OKButton->Click(); });
  ASSERT_TRUE(Frame()->ArrangePrinterPages());
  EXPECT_EQ(Grid().PagesWide(), 2);
  EXPECT_EQ(Grid().PagesHigh(), 2);
}

// A straight duct, D 100 and 350 long, unfolded into a layout window: its
// flat, a rectangle pi x 100 round by 350 along with a radial line every
// 10 degrees of the girth, moved 20 mm off the grid's origin, spreads over
// a two by two grid of printer pages that print into a PDF file.
class PatternPageCellsTest : public ::testing::Test {
 protected:
  static constexpr int kDpi = 100;
  // Read back at 300 dots per inch: three raster pixels a printer pixel.
  static constexpr int kRaster = 300;
  static constexpr double kDiameter = 100;
  static constexpr double kLength = 350;
  static constexpr double kShift = 20;
  PatternPageCellsTest() : main_(0), printer_(*TklPrinter::GetPrinter()), dpi_(printer_.Platform().Resolution()) {
    printer_.Platform().SetOutputFile(Pdf().string());
    printer_.Platform().SetResolution(kDpi);
    auto part = DuctPartyp::CreateDefault();
    const TqmXYZArray start{0, 0, 0}, finish{kLength, 0, 0};
    part->GetConduit().SetAxisPoints({start, finish, finish});
    part->SetDiameter(0, kDiameter);
    part->SetDiameter(1, kDiameter);
    DuctPartyp* duct = part.get();
    duct_.AddPart(std::move(part));
    std::unique_ptr<PatternAssemblytyp> layout = PatternAssemblytyp::CreateForParts(&duct_, {duct});
    TqmMatrixRec shift;
    layout->GetPart(1)->ApplyMatrix(shift.MakeTranslationXYZ(kShift, kShift, 0));
    window_ = TPatternToolBarFrame::Instance()->CreateDesignWindow(layout.release());
    TklMainUtility::Instance()->SetActiveChild(window_);
    window_->UpdatePanelOperations();
  }
  ~PatternPageCellsTest() override {
    TklPlatformModalDriver::Clear();
    printer_.Platform().SetOutputFile("");
    printer_.Platform().SetResolution(dpi_);
  }
  std::filesystem::path Pdf() const { return folder_.Path() / "cells.pdf"; }
  // Printer pixels to raster pixels.
  static int Raster(int printerPixels) { return printerPixels * kRaster / kDpi; }

  TemporaryFolder folder_;
  Ductsetyp duct_;
  ShownMainWindow main_;
  TklPrinter& printer_;
  int dpi_;
  TMDICADChild* window_ = nullptr;
};

TEST_F(PatternPageCellsTest, EachPageKeepsToItsCellKeepsItsBorderAndTitleAndThePagesReassembleTheFlat) {
  TklPrintPagesIcon& grid = *TPatternToolBarFrame::Instance()->GetPrintPagesIcon();
  ASSERT_EQ(grid.PagesWide(), 2);
  ASSERT_EQ(grid.PagesHigh(), 2);
  ChooseRangeInNextDialog("1", "4");
  ASSERT_TRUE(TPatternToolBarFrame::Instance()->PrintPages());
  ASSERT_EQ(PdfPageCount(Pdf()), 4);

  // The sheet has a margin all round the printable area, where a page's
  // drawing could stray.
  ASSERT_GT(printer_.GetLeftMargin(), 0);
  ASSERT_GT(printer_.GetTopMargin(), 0);
  ASSERT_GT(printer_.GetRightMargin(), 0);
  ASSERT_GT(printer_.GetBottomMargin(), 0);
  // The printable area of a page in raster pixels; the cell fills it.
  const int left = Raster(printer_.GetLeftMargin()), top = Raster(printer_.GetTopMargin());
  const int width = Raster(printer_.GetHorzRes()), height = Raster(printer_.GetVertRes());
  // The border may fall one raster pixel either side of the cell's edge.
  constexpr int kEdge = 1;
  // Pixels this near a cell's edge belong to its border.
  constexpr int kBorderBand = 4;

  // The flat's lines in model millimetres, closed form: the rectangle and
  // a radial line every tenth of a turn's 36.
  const double girth = std::numbers::pi * kDiameter;
  TqmExtentsBoxRec extents;
  dynamic_cast<LayoutAssemblytyp*>(window_->GetDesign())->GetExtents(extents);
  ASSERT_TRUE(extents.Valid);
  const bool girthAlongY = std::abs((extents.Max.Y - extents.Min.Y) - girth) < 1e-6;
  ASSERT_NEAR(girthAlongY ? extents.Max.X - extents.Min.X : extents.Max.Y - extents.Min.Y, kLength, 1e-6);
  struct ModelLine {
    double X1, Y1, X2, Y2;
  };
  std::vector<ModelLine> lines;
  for (int k = 0; k <= 36; ++k) {
    const double g = kShift + girth * k / 36;
    lines.push_back(girthAlongY ? ModelLine{kShift, g, kShift + kLength, g} : ModelLine{g, kShift, g, kShift + kLength});
  }
  for (double l : {kShift, kShift + kLength})
    lines.push_back(girthAlongY ? ModelLine{l, kShift, l, kShift + girth} : ModelLine{kShift, l, kShift + girth, l});
  // Model millimetres to raster pixels of the whole grid: model X runs down
  // the printed page, model Y across it.
  const double perMm = kRaster / 25.4;
  const double cellHeight = grid.PageHeight() * perMm, cellWidth = grid.PageWidth() * perMm;
  const auto nearLine = [&lines, perMm](double gx, double gy, double within) {
    for (const ModelLine& line : lines) {
      const double x1 = line.Y1 * perMm, y1 = line.X1 * perMm, x2 = line.Y2 * perMm, y2 = line.X2 * perMm;
      const double cx = std::clamp(gx, std::min(x1, x2), std::max(x1, x2));
      const double cy = std::clamp(gy, std::min(y1, y2), std::max(y1, y2));
      if (std::hypot(gx - cx, gy - cy) <= within) return true;
    }
    return false;
  };

  std::vector<GreyPage> pages;
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    pages.push_back(RasterizePdf(Pdf(), kRaster, page));
    const GreyPage& raster = pages.back();
    ASSERT_GT(raster.Width, left + width);
    ASSERT_GT(raster.Height, top + height);
    int row = 0, column = 0;
    ASSERT_TRUE(grid.PageRowColumn(page, row, column));
    // The title stays.
    EXPECT_EQ(PdfPageText(Pdf(), page), grid.PageTitle(page));
    // Nothing dark in the margin round the cell.
    int inMargin = 0;
    for (int y = 0; y < raster.Height; ++y)
      for (int x = 0; x < raster.Width; ++x) {
        const bool inCell = x >= left - kEdge && x < left + width + kEdge && y >= top - kEdge && y < top + height + kEdge;
        if (!inCell && raster.Dark(x, y)) ++inMargin;
      }
    EXPECT_EQ(inMargin, 0);
    // The border stays: dark along most of each edge of the cell.
    const auto edgeDark = [&raster, kEdge](int x, int y) {
      for (int dy = -kEdge - 1; dy <= kEdge + 1; ++dy)
        for (int dx = -kEdge - 1; dx <= kEdge + 1; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < raster.Width && py < raster.Height && raster.Dark(px, py)) return true;
        }
      return false;
    };
    int edgePoints = 0, edgeDarkPoints = 0;
    for (int x = left; x < left + width; x += 10) {
      edgePoints += 2;
      edgeDarkPoints += edgeDark(x, top) + edgeDark(x, top + height - 1);
    }
    for (int y = top; y < top + height; y += 10) {
      edgePoints += 2;
      edgeDarkPoints += edgeDark(left, y) + edgeDark(left + width - 1, y);
    }
    EXPECT_EQ(edgeDarkPoints, edgePoints);

    // Inside the cell, away from its border and title, every dark pixel
    // lies on the flat's lines where they cross this cell.
    const double offsetX = (column - 1) * cellWidth, offsetY = (row - 1) * cellHeight;
    const int titleBottom = top + Raster(TklPrinter::kTextTop) + 60;
    int stray = 0, dark = 0;
    for (int y = top + kBorderBand; y < top + height - kBorderBand; ++y)
      for (int x = left + kBorderBand; x < left + width - kBorderBand; ++x) {
        if (!raster.Dark(x, y) || y < titleBottom) continue;
        ++dark;
        if (!nearLine(offsetX + x - left, offsetY + y - top, 3)) ++stray;
      }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(stray, 0);
  }

  // Reassembled: every millimetre of every line of the flat is printed on
  // the page whose cell it lies in, away from the borders and titles.
  int missing = 0, checked = 0;
  for (const ModelLine& line : lines) {
    const double length = std::hypot(line.X2 - line.X1, line.Y2 - line.Y1);
    for (double t = 0; t <= length; t += 1) {
      const double gx = (line.Y1 + (line.Y2 - line.Y1) * t / length) * perMm;
      const double gy = (line.X1 + (line.X2 - line.X1) * t / length) * perMm;
      const int column = static_cast<int>(gx / cellWidth), row = static_cast<int>(gy / cellHeight);
      ASSERT_LT(column, 2);
      ASSERT_LT(row, 2);
      const double x = gx - column * cellWidth + left, y = gy - row * cellHeight + top;
      if (x < left + 2 * kBorderBand || x > left + width - 2 * kBorderBand || y < top + Raster(TklPrinter::kTextTop) + 70 ||
          y > top + height - 2 * kBorderBand)
        continue;
      ++checked;
      const GreyPage& raster = pages[static_cast<std::size_t>(row * 2 + column)];
      bool found = false;
      for (int dy = -3; dy <= 3 && !found; ++dy)
        for (int dx = -3; dx <= 3 && !found; ++dx)
          found = raster.Dark(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
      missing += !found;
    }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_EQ(missing, 0);
}
