/*
 * Checks the canvases that draw through the platform painter: text alignment, rounding, XOR
 * drawing and the lifetime of the paint box, plus a float value that reads a global setting. The
 * painter tests compare pictures: one drawing uses the feature under test, the other reaches the
 * same result by plain coordinates, and the bytes of the two bitmaps must match. The paint box
 * tests read its back buffer or destroy the canvas and the form in either order.
 */
#include "ViewsTestSupport.h"

#include "drawing/KelViewSettings.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformForm.h"
#include "views/KelGlobalPrimitives.h"
#include "views/KelPaintBoxCanvas.h"
#include "views/KelPainterCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a drawing leaves on a fresh white bitmap.
std::vector<std::uint8_t> PainterPicture(const std::function<void(TklPainterCanvas&)>& draw) {
  // The inner block ends the painter and its surface before the bytes are read, so that drawing is
  // finished by then.
  TklPlatformBitmap bitmap(120, 80);
  {
    TklPlatformCanvas surface(bitmap);
    TklPainterCanvas canvas(&surface, {0, 0, 120, 80});
    draw(canvas);
  }
  return bitmap.Bytes();
}

// The rightmost column with a pixel that is not white; -1 for none.
int RightmostInk(const std::function<void(TklPainterCanvas&)>& draw) {
  TklPlatformBitmap bitmap(120, 80);
  {
    TklPlatformCanvas surface(bitmap);
    TklPainterCanvas canvas(&surface, {0, 0, 120, 80});
    draw(canvas);
  }
  // Scans columns from the right and stops at the first one with ink, which is the rightmost. A
  // blank bitmap falls through to -1.
  for (int x = bitmap.Width() - 1; x >= 0; --x) {
    for (int y = 0; y < bitmap.Height(); ++y) {
      if (bitmap.Pixel(x, y) != ColorWhite) return x;
    }
  }
  return -1;
}

// Measures on a bitmap of one pixel, as the width depends on the font and not on the size of the
// surface. The tests use it instead of a fixed number, which would differ between systems.
int PainterTextWidth(const std::string& text) {
  TklPlatformBitmap bitmap(1, 1);
  TklPlatformCanvas surface(bitmap);
  return surface.TextWidth(text);
}

const std::string kPainterText = "Weld";

}  // namespace

TEST(PainterCanvas, RightAlignedTextEndsItsOffsetLeftOfX) {
  const int width = PainterTextWidth(kPainterText);
  ASSERT_GT(width, 0);
  // Right alignment with offset 5 at x 90 is left alignment at 90 - 5 -
  // width (vertically centred, where the offset does not count).
  const auto right = PainterPicture([](TklPainterCanvas& c) { c.DrawText(kPainterText, 2, 90, 40, 5, 1); });
  const auto left = PainterPicture([&](TklPainterCanvas& c) { c.DrawText(kPainterText, 0, 85 - width, 40, 0, 1); });
  EXPECT_EQ(right, left);
  const int ink = RightmostInk([](TklPainterCanvas& c) { c.DrawText(kPainterText, 2, 90, 40, 5, 1); });
  // The text must end before column 85, which is 90 less the offset of 5, and its last ink must
  // lie within the text's own width.
  EXPECT_LT(ink, 85);
  EXPECT_GE(ink, 85 - width);
  // Vertically the offset moves a top-aligned text down.
  EXPECT_EQ(PainterPicture([](TklPainterCanvas& c) { c.DrawText(kPainterText, 1, 60, 30, 5, 0); }),
            PainterPicture([](TklPainterCanvas& c) { c.DrawText(kPainterText, 1, 60, 35, 0, 0); }));
}

TEST(PainterCanvas, FrameTextTakesItsAlignmentsFromTheFrame) {
  struct Case {
    double DX, DY;
    TklAlignment Horizontal, Vertical;
  };
  // +X left and centred; -X right and centred; +Y centred and top; -Y
  // centred and bottom; the quadrants with their bounds.
  for (const Case& c : {Case{1, 0, 0, 1}, Case{-1, 0, 2, 1}, Case{0, 1, 1, 0}, Case{0, -1, 1, 2}, Case{1, 1, 0, 0},
                        Case{-1, 1, 2, 0}, Case{-1, -1, 2, 2}, Case{1, -1, 0, 2}}) {
    // 7 is none of the expected alignments, so an output that was left unwritten would show up.
    TklAlignment horizontal = 7;
    TklAlignment vertical = 7;
    TklPainterCanvas::FrameAlignments(TqmVectorRec().Make(c.DX, c.DY, 0), horizontal, vertical);
    EXPECT_EQ(horizontal, c.Horizontal) << c.DX << "," << c.DY;
    EXPECT_EQ(vertical, c.Vertical) << c.DX << "," << c.DY;
    // The frame starts at (60, 40) and runs ten pixels along the direction, so its start is where
    // the text is anchored.
    const TqmLineRec frame = TqmLineRec().MakeFromPoints(ViewPoint(60, 40), ViewPoint(60 + 10 * c.DX, 40 + 10 * c.DY));
    // The alignments passed in are 0 and 0 and must give way to those of the frame, as the
    // comparison drawing uses the expected ones.
    EXPECT_EQ(PainterPicture([&](TklPainterCanvas& canvas) { canvas.DrawFrameText(frame, kPainterText, 3, 0, 0); }),
              PainterPicture([&](TklPainterCanvas& canvas) {
                canvas.DrawText(kPainterText, c.Horizontal, 60, 40, 3, c.Vertical);
              }))
        << c.DX << "," << c.DY;
  }
  // Without a direction the given alignments stand.
  TklAlignment horizontal = 2;
  TklAlignment vertical = 1;
  TklPainterCanvas::FrameAlignments(TqmVectorRec().Make(0, 0, 0), horizontal, vertical);
  // A direction of zero length belongs to no quadrant, so both values come back untouched.
  EXPECT_EQ(horizontal, 2);
  EXPECT_EQ(vertical, 1);
}

TEST(PainterCanvas, TextLeavesTheBrushAsItWas) {
  TklPlatformBitmap bitmap(60, 40);
  TklPlatformCanvas surface(bitmap);
  TklPainterCanvas canvas(&surface, {0, 0, 60, 40});
  // Sets a brush that differs from the text brush in colour, so a brush left changed by DrawText
  // would be noticed.
  canvas.SetBrushColor(MakeColor(10, 20, 30));
  canvas.SetBrushStyle(BrushStyleSolid);
  canvas.SetTextBrushColor(MakeColor(200, 0, 0));
  canvas.DrawText(kPainterText, 0, 2, 2, 0, 0);
  EXPECT_EQ(canvas.BrushColor(), MakeColor(10, 20, 30));
  EXPECT_EQ(canvas.BrushStyle(), BrushStyleSolid);
  // The background stays clear: only the glyphs are drawn.
  EXPECT_EQ(bitmap.Pixel(1, 1), ColorWhite);
}

TEST(PainterCanvas, ShapesAreRoundedToWholePixels) {
  // Halves go up: 50.5 becomes 51 and 30.5 becomes 31, where rounding to even would give 50 and
  // 30. The rest go to the nearest pixel, such as 10.4 to 10 and 10.6 to 11.
  const auto rounded = PainterPicture([](TklPainterCanvas& c) {
    c.DrawLine(10.4, 10.6, 50.5, 30.2);
    c.DrawRectangle(60.2, 10.7, 90.4, 30.5);
    c.DrawCircle(30.3, 55.6, 10);
  });
  const auto whole = PainterPicture([](TklPainterCanvas& c) {
    c.DrawLine(10, 11, 51, 30);
    c.DrawRectangle(60, 11, 90, 31);
    c.DrawCircle(30, 56, 10);
  });
  EXPECT_EQ(rounded, whole);
}

TEST(PaintBoxCanvas, XorBandsInTheBackBufferAreExactAndThePaintBoxFillsThePanel) {
  TklPlatformForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  TklPaintBoxCanvas canvas(&form);
  TklPaintBox* box = canvas.PaintBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Align(), TklAlign::Client);
  box->HandleResize(160, 100);
  TklDeviceRectRec clip;
  canvas.GetClipExtents(clip);
  EXPECT_EQ(clip.X2, box->ClientWidth());
  EXPECT_EQ(clip.Y2, box->ClientHeight());
  EXPECT_EQ(canvas.PenColor(), ColorWhite);
  EXPECT_EQ(canvas.BrushColor(), ColorWhite);
  canvas.SetPenColor(MakeColor(0, 0, 255));
  canvas.SetPenWidth(3);
  canvas.DrawLine(5, 5, 120, 60);
  const std::vector<std::uint8_t> before = box->Buffer().Bytes();
  canvas.SetPenMode(TklPenMode::Xor);
  // The width was set to 3 above; switching to XOR mode brings it down to 1.
  EXPECT_EQ(canvas.PenWidth(), 1);
  // The band crosses the blue line near (83, 42), so the second drawing has to restore coloured
  // pixels as well as the background.
  canvas.DrawLine(0, 90, 150, 3);
  // Shows that the band left a mark at all; without this, a canvas that draws nothing in XOR mode
  // would pass.
  EXPECT_NE(box->Buffer().Bytes(), before);
  canvas.DrawLine(0, 90, 150, 3);
  EXPECT_EQ(box->Buffer().Bytes(), before);
}

TEST(PaintBoxCanvas, EitherSideMayGoFirst) {
  auto form = std::make_unique<TklPlatformForm>(nullptr);
  auto canvas = std::make_unique<TklPaintBoxCanvas>(form.get());
  // Destroying the form takes the paint box along. The canvas must then answer null and turn
  // drawing into nothing.
  form.reset();
  EXPECT_EQ(canvas->PaintBox(), nullptr);
  EXPECT_EQ(canvas->Surface(), nullptr);
  canvas->DrawLine(0, 0, 5, 5);
  canvas.reset();
  TklPlatformForm other(nullptr);
  TklPaintBox* box = nullptr;
  {
    TklPaintBoxCanvas gone(&other);
    box = gone.PaintBox();
  }
  // In this order the paint box outlives its canvas, since the form owns it, and must not keep a
  // pointer to the canvas.
  EXPECT_EQ(box->CanvasOwner(), nullptr);
}

TEST(GlobalFloat, ReadsItsSettingOnEveryCall) {
  // A manager of its own, in a batch that never ends: nothing is saved.
  TklGlobalVariableManager manager;
  manager.BeginUpdate();
  TklFloatGlobalVariable* setting = TklFloatGlobalVariable::Create("Views Test Float", 1.5, &manager);
  TqmGlobalFloat value(setting);
  EXPECT_EQ(value.Value(), 1.5);
  // Changed after the value object was made, so the new number shows that nothing was cached. The
  // clone reads the same setting, and without a setting the value is 0.
  setting->SetValue(2.25);
  EXPECT_EQ(value.Value(), 2.25);
  EXPECT_EQ(value.Clone()->Value(), 2.25);
  EXPECT_EQ(TqmGlobalFloat(nullptr).Value(), 0.0);
}

TEST(PaintBoxCanvas, WithoutAParentTheCanvasFreesItsPaintBox) {
  TklPaintBoxCanvas canvas(nullptr);
  ASSERT_NE(canvas.PaintBox(), nullptr);
  // With no owner, nobody but the canvas can free the box when it goes out of scope.
  EXPECT_EQ(canvas.PaintBox()->Owner(), nullptr);
  canvas.DrawLine(0, 0, 1, 1);
}
