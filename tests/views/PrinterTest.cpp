/*
 * Checks that lengths, lines and text come out at the right size for the printer's resolution. A
 * test names the PDF file and the resolution first, since the pixel measures depend on them, then
 * begins a document, draws, ends it and measures the pages read back. Sizes can be asked for
 * without a document, while drawing without one must do nothing.
 */
#include "PdfReadBack.h"
#include "ViewsTestSupport.h"

#include "common/ModuleEnvironment.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformPrinter.h"
#include "views/KelPrinter.h"

#include <gtest/gtest.h>

#include <cmath>

// A printer that writes its pages into a PDF file at a chosen resolution.
class PdfPrinterTest : public ::testing::Test {
 protected:
  void UsePdf(int dotsPerInch) {
    printer_.Platform().SetOutputFile(Pdf().string());
    printer_.Platform().SetResolution(dotsPerInch);
  }
  std::filesystem::path Pdf() const { return folder_.Path() / "printed.pdf"; }

  TemporaryFolder folder_;
  TklPrinter printer_;
};

TEST_F(PdfPrinterTest, AnInchOfDesignIsAsManyPixelsAsThePrinterHasPerInch) {
  UsePdf(600);
  EXPECT_EQ(printer_.GetDpiX(), 600);
  // 25.4 mm is one inch, hence 600 pixels, and half an inch is 300. The way back from 600 pixels
  // must give 25.4 mm again.
  EXPECT_EQ(printer_.LengthToDeviceX(*TklUnits::MillimetreUnit(), 25.4), 600);
  EXPECT_EQ(printer_.LengthToDeviceY(*TklUnits::InchUnit(), 0.5), 300);
  EXPECT_DOUBLE_EQ(printer_.DeviceXToLength(*TklUnits::MillimetreUnit(), 600), 25.4);
  // Margins and printable size agree with the paper.
  EXPECT_EQ(printer_.GetLeftMargin() + printer_.GetPrintableWidth() + printer_.GetRightMargin(),
            printer_.GetPaperWidth());
  EXPECT_EQ(printer_.GetPrintableHeight(), printer_.GetVertRes());
  EXPECT_EQ(printer_.GetPageRect().Width(), printer_.GetHorzRes());
}

TEST_F(PdfPrinterTest, AStreamPrintsA25Point4MillimetreLineAs600PixelsAt600PixelsPerInch) {
  UsePdf(600);
  // The page origin puts the line well inside the printable area.
  TklPrinterCADStream stream(&printer_, TqmPointRec().Make(-10, -40, 0), TklUnits::MillimetreUnit());
  const TqmPointRec a = TqmPointRec().Make(0, 0, 0);
  const TqmPointRec b = TqmPointRec().Make(25.4, 0, 0);
  const Tqm2DPointRec da = stream.PrinterView()->ProjectPoint(a);
  const Tqm2DPointRec db = stream.PrinterView()->ProjectPoint(b);
  // Taken as a distance, so the result holds whichever way the view turns the drawing on the
  // paper.
  EXPECT_DOUBLE_EQ(std::hypot(db.X - da.X, db.Y - da.Y), 600.0);
  ASSERT_TRUE(stream.BeginDocument());
  EXPECT_TRUE(stream.IsPrinting());
  stream.DrawLine(a, b);
  stream.EndDocument();
  EXPECT_FALSE(stream.IsPrinting());

  ASSERT_EQ(PdfPageCount(Pdf()), 1);
  const GreyPage page = RasterizePdf(Pdf(), 600);
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(page.DarkBox(left, top, right, bottom));
  // The box's edges both belong to the line, hence the + 1: from 100 to 699 is 600 pixels. The
  // longer side is the line's length, whether it runs across or down the page.
  const int length = std::max(right - left, bottom - top) + 1;
  EXPECT_NEAR(length, 600, 1);
  // The short side shows that the line is thin and runs parallel to a paper edge.
  EXPECT_LE(std::min(right - left, bottom - top), 2);
}

TEST_F(PdfPrinterTest, TitleLinesGoDownByTheHeightOfMMMM) {
  UsePdf(300);
  ASSERT_TRUE(printer_.BeginDocument());
  // Measured while the document is open, since the printer has no canvas to ask when no job has
  // started.
  const int h = printer_.GetCanvas()->TextHeight("MMMM");
  for (const char* text : {"First", "Second", "Third"}) printer_.PrintTextLine(text);
  EXPECT_EQ(printer_.TextLineCount(), 3);
  printer_.EndDocument();

  const std::vector<PdfWord> words = PdfWords(Pdf());
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].Text, "First");
  EXPECT_EQ(words[2].Text, "Third");
  // Pixels at 300 per inch, the words' boxes in points.
  const double pixel = 72.0 / 300;
  const double top = (printer_.GetTopMargin() + TklPrinter::kTextTop) * pixel;
  EXPECT_GE(words[0].YMin, top - 0.5);
  // The first word may start a little below the top of its line, but not a whole line lower. The
  // distances between words are tested more closely, because that offset cancels out.
  EXPECT_LT(words[0].YMin, top + h * pixel);
  EXPECT_NEAR(words[1].YMin - words[0].YMin, h * pixel, 0.5);
  EXPECT_NEAR(words[2].YMin - words[0].YMin, 2 * h * pixel, 0.5);
  EXPECT_NEAR(words[0].XMin, (printer_.GetLeftMargin() + TklPrinter::kTextLeft) * pixel, 1.5);

  // A new document counts its lines from the top again.
  ASSERT_TRUE(printer_.BeginDocument());
  // The count is back at 0 as soon as the document begins, before any line is printed.
  EXPECT_EQ(printer_.TextLineCount(), 0);
  printer_.EndDocument();
}

TEST_F(PdfPrinterTest, ASetupChangeFiresBothSignalsAndTheRectanglesAreListed) {
  UsePdf(300);
  FiringCounter changed;
  FiringCounter printerChanged;
  changed.Listen(&printer_, TklSignalKey(&printer_, TKL_OPERATION(TklEventObject, SignalChanged)));
  printerChanged.Listen(&printer_, TklSignalKey(&printer_, TKL_OPERATION(TklPrinter, SignalPrinterChanged)));
  printer_.NotifySetupChanged();
  // One change must fire each of the two signals exactly once, so a listener to either does its
  // work a single time.
  EXPECT_EQ(changed.Count, 1);
  EXPECT_EQ(printerChanged.Count, 1);

  TklStringStream listing;
  printer_.DumpRectangles(listing);
  const std::string text = listing.Text();
  EXPECT_NE(text.find("Page Rect: L:0  T:0  R:" + std::to_string(printer_.GetHorzRes())), std::string::npos);
  EXPECT_NE(text.find("LOGPIXELSX: 300"), std::string::npos);
}

TEST(PrinterCanvasTest, WithoutADocumentNothingIsDrawnAndTheClipIsThePage) {
  TklPrinter printer;
  TklPrinterCanvas canvas(&printer);
  EXPECT_EQ(canvas.Surface(), nullptr);
  TklDeviceRectRec clip;
  // With no surface to ask, the canvas falls back on the printer's page rectangle.
  canvas.GetClipExtents(clip);
  EXPECT_EQ(clip, printer.GetPageRect());
  canvas.DrawText("x", 1, 10, 10, 0, 1);  // no surface: nothing happens
  // Repeated calls must give the same printer, as callers share its set-up and signals.
  EXPECT_EQ(TklPrinter::GetPrinter(), TklPrinter::GetPrinter());
}

TEST_F(PdfPrinterTest, AJobThatCannotStartOpensNoDocumentAndDrawsNothing) {
  // A file in a folder that does not exist cannot be opened, which makes the start fail.
  printer_.Platform().SetOutputFile((folder_.Path() / "no-such-folder" / "printed.pdf").string());
  TklPrinterCADStream stream(&printer_, TqmPointRec().Make(0, 0, 0), TklUnits::MillimetreUnit());
  EXPECT_FALSE(stream.BeginDocument());
  EXPECT_FALSE(stream.IsPrinting());
  EXPECT_EQ(printer_.GetCanvas(), nullptr);
  // Callers may go on as if the job had started: the line, the text and the end of the document
  // must all pass without a canvas.
  stream.DrawLine(TqmPointRec().Make(0, 0, 0), TqmPointRec().Make(10, 0, 0));
  printer_.PrintTextLine("nothing");
  stream.EndDocument();
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "no-such-folder"));
}
