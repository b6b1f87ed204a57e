/*
 * Checks a grid of print pages: how its pages are numbered, how it is laid over a drawing, how it
 * is shown on screen and how its cells are printed. The tests give the icon a page size first,
 * then the counts or a box to cover, and only then ask for corners or draw, since both depend on
 * size and counts. Screen drawing goes to a spy stream whose recorded calls are counted. Printed
 * pages go to a PDF file that is read back and measured.
 */
#include "PdfReadBack.h"
#include "ViewsTestSupport.h"

#include "common/ModuleEnvironment.h"
#include "drawing/StreamSpy.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformPrinter.h"
#include "views/KelPrintPagesIcon.h"
#include "views/KelPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Starts from an empty box and adds two opposite corners, both at height 0.
TqmExtentsBoxRec Box(double x0, double y0, double x1, double y1) {
  TqmExtentsBoxRec box;
  box.AddExtentsBoxXYZ(x0, y0, 0);
  box.AddExtentsBoxXYZ(x1, y1, 0);
  return box;
}

// Sets "Print Pages Max Show Pages" for one test and puts it back.
class MaxShowPages {
 public:
  // The old value is taken in the initializer list, before the body writes the new one; the other
  // way round it would be lost. The setting is shared by the whole program, which is why it must
  // be put back.
  explicit MaxShowPages(int value) : old_(Setting()->Value()) { Setting()->SetValue(value); }
  ~MaxShowPages() { Setting()->SetValue(old_); }

 private:
  static TklIntegerGlobalVariable* Setting() { return TklPrintPagesIcon::MaxShowPagesSetting(); }
  int old_;
};

}  // namespace

class PrintPagesIconTest : public ::testing::Test {
 protected:
  // The height comes first, then the width. The height runs along X and the width along Y.
  PrintPagesIconTest() { icon_.SetPageSize(H, W); }
  static constexpr double H = 270.0;
  static constexpr double W = 190.0;
  TklPrintPagesIcon icon_;
};

struct PageCase {
  int Wide, High, Page, Row, Column;
};

TEST_F(PrintPagesIconTest, PagesAreNumberedAcrossARowFirst) {
  const PageCase cases[] = {
      {2, 3, 1, 1, 1}, {2, 3, 2, 1, 2}, {2, 3, 4, 2, 2}, {2, 3, 5, 3, 1}, {2, 3, 6, 3, 2}, {1, 1, 1, 1, 1},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.Page);
    ASSERT_TRUE(icon_.SetPagesWide(c.Wide));
    ASSERT_TRUE(icon_.SetPagesHigh(c.High));
    int row = 0, column = 0;
    // With 2 pages across, page 5 has 4 pages before it: 4 / 2 = 2 full rows, remainder 0, hence
    // row 3, column 1. Its corner lies at X = 2 x 270 = 540, Y = 0.
    ASSERT_TRUE(icon_.PageRowColumn(c.Page, row, column));
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(column, c.Column);
    // Rows step along X by the page height, columns along Y by its width.
    TqmPointRec corner;
    ASSERT_TRUE(icon_.GetPageCorner(c.Page, corner));
    EXPECT_DOUBLE_EQ(corner.X, (c.Row - 1) * H);
    EXPECT_DOUBLE_EQ(corner.Y, (c.Column - 1) * W);
  }
  int row = 0, column = 0;
  // The last case left a grid of one page, so 0 lies just below the valid numbers and 2 just above
  // them.
  EXPECT_FALSE(icon_.PageRowColumn(0, row, column));
  EXPECT_FALSE(icon_.PageRowColumn(2, row, column));
}

TEST_F(PrintPagesIconTest, CountsOutsideOneTo300AreRefused) {
  for (int bad : {0, -1, 301}) {
    EXPECT_FALSE(icon_.SetPagesWide(bad)) << bad;
    EXPECT_FALSE(icon_.SetPagesHigh(bad)) << bad;
  }
  // Refused counts leave the 2 by 2 grid the icon starts with.
  EXPECT_EQ(icon_.PagesWide(), 2);
  EXPECT_EQ(icon_.PagesHigh(), 2);
  EXPECT_TRUE(icon_.SetPagesWide(300));
  EXPECT_TRUE(icon_.SetPagesHigh(1));
  // The limit of 300 holds for each direction, not for the number of pages: below, a grid of 300
  // by 300 is accepted.
  EXPECT_EQ(icon_.PageCount(), 300);
  EXPECT_DOUBLE_EQ(icon_.TotalWidth(), 300 * W);
  EXPECT_DOUBLE_EQ(icon_.TotalHeight(), H);
}

struct ArrangeCase {
  const char* Name;
  double X0, Y0, X1, Y1;
  int High, Wide;
  double OriginX, OriginY;
};

TEST_F(PrintPagesIconTest, ArrangementCoversTheLayoutFromTheLowerOfOriginAndExtents) {
  // The origin in each direction is the lower of 0 and the box's minimum, and the count is the
  // whole pages from there plus one. In the first case X ends at 675: 675 / 270 = 2.5, so 2 + 1 =
  // 3 pages. In the second 540 / 270 is exactly 2, which still gives 3. Far below the origin the
  // count starts at -945, and the 135 up to -810 need one page.
  const ArrangeCase cases[] = {
      {"two and a half by a half", 10, 10, 2.5 * H, 0.5 * W, 3, 1, 0, 0},
      {"ending on a page edge gets one more", 0, 0, 2 * H, W, 3, 2, 0, 0},
      {"below the origin", -0.5 * H, -0.2 * W, 0.4 * H, 0.3 * W, 1, 1, -0.5 * H, -0.2 * W},
      {"far below the origin", -3.5 * H, 0, -3 * H, 0.5 * W, 1, 1, -3.5 * H, 0},
      {"beyond 300 pages", 0, 0, 1000 * H, 400 * W, 300, 300, 0, 0},
  };
  for (const ArrangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(icon_.ArrangeFor(Box(c.X0, c.Y0, c.X1, c.Y1)));
    EXPECT_EQ(icon_.PagesHigh(), c.High);
    EXPECT_EQ(icon_.PagesWide(), c.Wide);
    TqmPointRec corner;
    ASSERT_TRUE(icon_.GetPageCorner(1, corner));
    EXPECT_DOUBLE_EQ(corner.X, c.OriginX);
    EXPECT_DOUBLE_EQ(corner.Y, c.OriginY);
    // The grid covers the layout.
    TqmExtentsBoxRec grid;
    icon_.AddGridExtents(grid);
    // At the limit the layout of 1000 pages is larger than the grid, so covering it cannot be
    // asked for.
    if (c.High < 300) {
      EXPECT_LE(grid.Min.X, c.X0);
      EXPECT_LE(grid.Min.Y, c.Y0);
      // Strictly greater, because a layout that ends on a page edge gets a further page.
      EXPECT_GT(grid.Max.X, c.X1);
      EXPECT_GT(grid.Max.Y, c.Y1);
    }
  }
  // Empty extents change nothing.
  ASSERT_TRUE(icon_.ArrangeFor(Box(0, 0, 2.5 * H, 0.5 * W)));
  EXPECT_FALSE(icon_.ArrangeFor(TqmExtentsBoxRec{}));
  // The 3 by 1 arrangement made just before must survive the refused call.
  EXPECT_EQ(icon_.PageCount(), 3);
}

TEST_F(PrintPagesIconTest, ALargeGridShowsItsOutlineAndSizeASmallOneEveryLineAndNumber) {
  // With the limit at 30, a grid of 6 x 6 = 36 pages is over it, while 5 x 6 = 30 just reaches it
  // and is still shown in full.
  MaxShowPages most(30);
  // Each drawing gets a new spy, so calls are not added up over several grids.
  const auto draw = [this](int wide, int high) {
    EXPECT_TRUE(icon_.SetPagesWide(wide));
    EXPECT_TRUE(icon_.SetPagesHigh(high));
    auto spy = std::make_unique<StreamSpy>();
    icon_.DrawIcon(*spy, IdentityMatrix);
    return spy;
  };
  auto large = draw(6, 6);
  EXPECT_FALSE(icon_.ShowsAllPages());
  EXPECT_EQ(large->CountCalls("draw"), 4);
  EXPECT_EQ(large->CountCalls("text "), 1);
  EXPECT_EQ(large->CountCalls("text 6 x 6(0,0,0)"), 1);
  // The outline is the grid's border.
  EXPECT_EQ(large->CountCalls("draw(0,0,0)(" + std::to_string(static_cast<int>(6 * H)) + ",0,0)"), 1);

  auto small = draw(5, 6);
  EXPECT_TRUE(icon_.ShowsAllPages());
  // 5 columns need 6 lines and 6 rows need 7, which makes 13.
  EXPECT_EQ(small->CountCalls("draw"), (5 + 1) + (6 + 1));
  EXPECT_EQ(small->CountCalls("text "), 30);
  // The bracket after the number keeps page 1 from also matching pages 10 to 19.
  for (int page = 1; page <= 30; ++page) EXPECT_EQ(small->CountCalls("text " + std::to_string(page) + "("), 1);
  // Page 7 lies in row 2, column 2.
  EXPECT_EQ(small->CountCalls("text 7(" + std::to_string(static_cast<int>(H)) + "," +
                              std::to_string(static_cast<int>(W)) + ",0)"),
            1);

  // Zero lifts the limit: all 36 pages are drawn, with 7 + 7 = 14 lines. This guard ends before
  // the outer one, so 30 is put back first and then the original value.
  MaxShowPages every(0);
  auto all = draw(6, 6);
  EXPECT_EQ(all->CountCalls("draw"), 14);
  EXPECT_EQ(all->CountCalls("text "), 36);
}

TEST_F(PrintPagesIconTest, APrinterSetupChangeRedrawsTheGrid) {
  FiringCounter changed;
  changed.Listen(&icon_, TklSignalKey(&icon_, TKL_OPERATION(TklEventObject, SignalChanged)));
  // The notice is given on the program's printer while the listener sits on the icon, so the icon
  // has to pass it on. How often it does so is left open.
  TklPrinter::GetPrinter()->NotifySetupChanged();
  EXPECT_GE(changed.Count, 1);
}

// Pages printed into a PDF file and read back.
class PrintPagesPdfTest : public ::testing::Test {
 protected:
  static constexpr int kDpi = 100;
  // File and resolution are set before the printable size is read, because that size comes from
  // the set-up. Using it as the page size makes one cell fill one sheet at full scale.
  PrintPagesPdfTest() {
    printer_.Platform().SetOutputFile(Pdf().string());
    printer_.Platform().SetResolution(kDpi);
    const TklUnit& mm = *TklUnits::MillimetreUnit();
    height_ = printer_.GetPrintableHeightIn(mm);
    width_ = printer_.GetPrintableWidthIn(mm);
    icon_.SetPageSize(height_, width_);
  }
  std::filesystem::path Pdf() const { return folder_.Path() / "pages.pdf"; }
  // A segment along X through the middle of page p's cell, 10 x p mm long.
  void DrawLayout(TklCADStream& stream) const {
    // Every cell's segment is drawn on each call, whichever page is being printed. The lengths
    // differ, so the one found on a sheet tells which cell it shows: page 3 has 30 mm.
    for (int page = 1; page <= icon_.PageCount(); ++page) {
      TqmPointRec corner;
      icon_.GetPageCorner(page, corner);
      const double x = corner.X + height_ / 2, y = corner.Y + width_ / 2, half = 5.0 * page;
      stream.DrawLine(TqmPointRec().Make(x - half, y, 0), TqmPointRec().Make(x + half, y, 0));
    }
  }
  TemporaryFolder folder_;
  TklPrinter printer_;
  TklPrintPagesIcon icon_;
  double height_ = 0;
  double width_ = 0;
};

TEST_F(PrintPagesPdfTest, PagesTwoToThreeOfATwoByTwoGridCarryTheirOwnCellsAtFullScale) {
  TklPrinterCADStream stream(&printer_, TqmPointRec().Make(0, 0, 0), TklUnits::MillimetreUnit());
  ASSERT_TRUE(icon_.PrintPages(stream, 2, 3, [this](TklCADStream& s) { DrawLayout(s); }));
  ASSERT_EQ(PdfPageCount(Pdf()), 2);
  // In a grid 2 pages wide, page 2 ends the first row and page 3 starts the second. The sheets of
  // the file count from 1 whatever page the range starts with.
  EXPECT_EQ(PdfPageText(Pdf(), 1), "Page:2 of 4 Row:1 of 2 Column:2 of 2");
  EXPECT_EQ(PdfPageText(Pdf(), 2), "Page:3 of 4 Row:2 of 2 Column:1 of 2");
  char size[64];
  // Paper pixels become points, at 72 to the inch: 850 pixels at 100 per inch are 8.5 inches, or
  // 612 points.
  std::snprintf(size, sizeof size, "%g x %g", printer_.GetPaperWidth() * 72.0 / kDpi,
                printer_.GetPaperHeight() * 72.0 / kDpi);
  for (int printed : {1, 2}) {
    SCOPED_TRACE(printed);
    double w = 0, h = 0, ew = 0, eh = 0;
    std::istringstream(PdfPageSize(Pdf(), printed)) >> w;
    std::istringstream read(PdfPageSize(Pdf(), printed));
    std::string x;
    read >> w >> x >> h;
    std::istringstream(size) >> ew >> x >> eh;
    EXPECT_NEAR(w, ew, 1.0);
    EXPECT_NEAR(h, eh, 1.0);
    // Page p's segment is 10 x p mm: at full scale 10 x p / 25.4 inches.
    const int page = printed + 1;
    // Page 2 gives 20 / 25.4 x 100 = 78.7 pixels and page 3 gives 118.1, far enough apart for the
    // tolerance of 2 to tell them from each other.
    EXPECT_NEAR(MiddleDarkLength(RasterizePdf(Pdf(), kDpi, printed)), 10.0 * page / 25.4 * kDpi, 2.0);
  }
}

TEST_F(PrintPagesPdfTest, AReversedOrEmptyRangePrintsNothing) {
  TklPrinterCADStream stream(&printer_, TqmPointRec().Make(0, 0, 0), TklUnits::MillimetreUnit());
  int drawn = 0;
  EXPECT_FALSE(icon_.PrintPages(stream, 3, 2, [&](TklCADStream&) { ++drawn; }));
  // Pages 5 to 9 lie wholly past the 4 pages of the grid.
  EXPECT_FALSE(icon_.PrintPages(stream, 5, 9, [&](TklCADStream&) { ++drawn; }));
  EXPECT_EQ(drawn, 0);
  // With no page to print, not even the document may be started, as that could leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
}
