/*
 * Draws on small in-memory bitmaps through a canvas and checks the outcome pixel by pixel. A test
 * makes a TklPlatformBitmap, opens a TklPlatformCanvas on it, sets pen, brush or font, draws, and
 * reads back through Pixel, Image or Bytes. Expected works out the pen-mode results by plain bit
 * arithmetic, and Pattern supplies the uneven background that a double Xor drawing must restore.
 * In the first three tests the canvas lives in an inner block that ends before the bitmap is read.
 */
#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr TklColor kPen = 0x00336699;
constexpr TklColor kGround = 0x00A5C30F;

// Each mode's result for pen P and device D, over the 24 colour bits.
std::uint32_t Expected(int mode, std::uint32_t p, std::uint32_t d) {
  // The complements also set the top byte, so the caller masks with 0xFFFFFF. With pen 0x336699 on
  // ground 0xA5C30F, mode 12 gives 0x214209 and mode 14 gives 0x96A596.
  switch (mode) {
    case 0: return 0;
    case 1: return ~0u;
    case 2: return d;
    case 3: return ~d;
    case 4: return p;
    case 5: return ~p;
    case 6: return p | ~d;
    case 7: return p & ~d;
    case 8: return ~p | d;
    case 9: return ~p & d;
    case 10: return p | d;
    case 11: return ~(p | d);
    case 12: return p & d;
    case 13: return ~(p & d);
    case 14: return p ^ d;
    default: return ~(p ^ d);
  }
}

// A background in which no two neighbouring pixels are alike.
void Pattern(TklPlatformBitmap& bitmap) {
  // The casts wrap at 256, so x = 7 in row 0 gives 259, stored as 3. A step right moves the first
  // component by 37 and a step down moves the second by 91, so neighbours differ even after
  // wrapping.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      bitmap.SetPixel(x, y, MakeColor(static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 91),
                                      static_cast<std::uint8_t>(x ^ y)));
}

}  // namespace

TEST(PlatformCanvas, TheSixteenPenModesInOrder) {
  for (int mode = 0; mode < 16; ++mode) {
    SCOPED_TRACE(mode);
    TklPlatformBitmap bitmap(12, 3);
    bitmap.Fill(kGround);
    {
      TklPlatformCanvas canvas(bitmap);
      canvas.SetPenMode(static_cast<TklPenMode>(mode));
      canvas.SetPenColor(kPen);
      EXPECT_EQ(canvas.PenMode(), static_cast<TklPenMode>(mode));
      canvas.MoveTo(0, 1);
      canvas.LineTo(8, 1);
    }
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap.Pixel(x, 1), Expected(mode, kPen, kGround) & 0xFFFFFF) << x;
    // The last pixel of a line stays out, and nothing else is touched.
    EXPECT_EQ(bitmap.Pixel(8, 1), kGround);
    EXPECT_EQ(bitmap.Pixel(3, 0), kGround);
    EXPECT_EQ(bitmap.Pixel(3, 2), kGround);
  }
}

TEST(PlatformCanvas, ColoursAreBlueGreenRedWith255Red) {
  TklPlatformBitmap bitmap(4, 4);
  {
    TklPlatformCanvas canvas(bitmap);
    canvas.SetPenColor(255);
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
  }
  EXPECT_EQ(bitmap.Pixel(1, 0), 255u);
  EXPECT_EQ(bitmap.Image().pixel(1, 0), qRgb(255, 0, 0));
  bitmap.SetPixel(2, 2, ColorBlue);
  EXPECT_EQ(bitmap.Image().pixel(2, 2), qRgb(0, 0, 255));
}

TEST(PlatformCanvas, RectanglesCoverTheirCornersUpToButNotIncludingTheSecond) {
  TklPlatformBitmap bitmap(16, 16);
  {
    TklPlatformCanvas canvas(bitmap);
    // With a clear brush the inside keeps the bitmap's white, so counting black pixels counts the
    // outline alone.
    canvas.SetBrushStyle(BrushStyleClear);
    canvas.Rectangle(2, 3, 12, 13);
  }
  int outline = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) outline += bitmap.Pixel(x, y) == ColorBlack;
  // Four sides of 10 pixels share their corners: 4 * 10 - 4 = 36.
  EXPECT_EQ(outline, 36);  // the border of a 10 x 10 square
  EXPECT_EQ(bitmap.Pixel(2, 3), ColorBlack);
  EXPECT_EQ(bitmap.Pixel(11, 12), ColorBlack);
  EXPECT_EQ(bitmap.Pixel(12, 13), ColorWhite);
}

TEST(PlatformCanvas, FiguresDrawnTwiceWithTheXorPenLeaveTheImageAsBefore) {
  const std::vector<std::pair<const char*, std::function<void(TklPlatformCanvas&)>>> figures{
      {"line", [](TklPlatformCanvas& c) { c.MoveTo(3, 4); c.LineTo(40, 27); c.LineTo(5, 30); }},
      {"rectangle", [](TklPlatformCanvas& c) { c.Rectangle(5, 6, 33, 25); }},
      {"polygon", [](TklPlatformCanvas& c) { c.Polygon({{2, 2}, {40, 8}, {30, 30}, {8, 20}}); }},
      {"wide line", [](TklPlatformCanvas& c) { c.SetPenWidth(3); c.MoveTo(0, 0); c.LineTo(30, 12); }},
  };
  for (const auto& [name, draw] : figures) {
    SCOPED_TRACE(name);
    TklPlatformBitmap bitmap(48, 36);
    Pattern(bitmap);
    const std::vector<std::uint8_t> before = bitmap.Bytes();
    TklPlatformCanvas canvas(bitmap);
    canvas.SetPenMode(TklPenMode::Xor);
    canvas.SetPenColor(0x00FFFFFF);
    // The brush differs from the pen, and a filled inside has to come back on the second drawing
    // as well.
    canvas.SetBrushColor(0x0000FF00);
    draw(canvas);
    EXPECT_NE(bitmap.Bytes(), before);
    // Both drawings start from width 1; the wide line sets its 3 again itself, so the two cover
    // the same pixels.
    canvas.SetPenWidth(1);
    draw(canvas);
    EXPECT_EQ(bitmap.Bytes(), before);
  }
}

TEST(PlatformCanvas, TextIsDrawnInTheFontColourAndMeasured) {
  TklPlatformBitmap bitmap(120, 40);
  TklPlatformCanvas canvas(bitmap);
  TklFont font = canvas.Font();
  font.Color = ColorRed;
  canvas.SetFont(font);
  canvas.SetBrushStyle(BrushStyleClear);
  const int width = canvas.TextWidth("Weld");
  EXPECT_GT(width, 0);
  EXPECT_GT(canvas.TextWidth("Weld all"), width);
  canvas.TextOut(2, 2, "Weld");
  int red = 0;
  int other = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const TklColor pixel = bitmap.Pixel(x, y);
      red += pixel == ColorRed;
      // A blended edge pixel would be neither red nor white and be counted here.
      other += pixel != ColorRed && pixel != ColorWhite;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(other, 0);  // no antialiasing
}
