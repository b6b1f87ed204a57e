/*
 * Checks the canvas without a real device: the base class's default answers, shapes reduced to
 * moves and lines, the arithmetic of text placement, and the byte order of colours.
 * RecordingCanvas notes the calls that reach it, and BrushCanvas stores the brush it is given, so
 * that the effect of the guard placed around text drawing can be observed.
 */
#include "RecordingCanvas.h"
#include "drawing/KelCanvas.h"
#include "drawing/KelColor.h"

#include <gtest/gtest.h>

namespace {

TEST(Canvas, BaseAnswersTheNeutralDevice) {
  TklCanvas canvas;
  TklDeviceRectRec clip, max;
  canvas.GetClipExtents(clip);
  canvas.GetMaxExtents(max);
  EXPECT_EQ(clip, (TklDeviceRectRec{0, 0, 1, 1}));
  EXPECT_EQ(max, (TklDeviceRectRec{0, 0, 1, 1}));
  EXPECT_EQ(canvas.PenMode(), TklPenMode::Xor);
  for (TklColor color : {canvas.PenColor(), canvas.FontColor(), canvas.TextBrushColor(), canvas.BrushColor()})
    EXPECT_EQ(color, ColorBlack);
  EXPECT_EQ(canvas.PenWidth(), 1);
  EXPECT_EQ(canvas.PenStyle(), 0);
  EXPECT_EQ(canvas.BrushStyle(), 0);
  EXPECT_EQ(canvas.Font(), nullptr);
  EXPECT_EQ(canvas.BrushBitmap(), nullptr);
  TqmVectorRec direction;
  canvas.ViewDirection(direction);
  EXPECT_EQ(direction.Z, -1.0);
}

TEST(Canvas, RectangleIsAClosedOutlineOfFourLines) {
  RecordingCanvas canvas;
  canvas.DrawRectangle(1, 2, 30, 40);
  ASSERT_EQ(canvas.Calls.size(), 5u);
  EXPECT_EQ(canvas.Calls[0].Kind, "move");
  // Order matters: the outline goes along x = 1 first and ends on its starting corner, one move
  // and four lines.
  const double expected[][2] = {{1, 2}, {1, 40}, {30, 40}, {30, 2}, {1, 2}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(canvas.Calls[i].Kind, i == 0 ? "move" : "line");
    EXPECT_EQ(canvas.Calls[i].X, expected[i][0]);
    EXPECT_EQ(canvas.Calls[i].Y, expected[i][1]);
  }
}

TEST(Canvas, DotIsAZeroLengthLine) {
  RecordingCanvas canvas;
  canvas.DrawDot(4, 5);
  ASSERT_EQ(canvas.Calls.size(), 2u);
  EXPECT_EQ(canvas.Calls[1].Kind, "line");
  EXPECT_EQ(canvas.Calls[1].X, 4);
  EXPECT_EQ(canvas.Calls[1].Y, 5);
}

// Alignment 0 puts the box after the anchor plus the margin, 2 puts it before the anchor less the
// margin, and 1 centres it and ignores the margin. With alignment 2 and margin 3 the 20 pixel
// width runs from 100 - 3 - 20 = 77 to 97.
TEST(Canvas, TextPlacementKeepsTheMarginAwayFromTheAnchor) {
  struct Case {
    TklAlignment Horizontal, Vertical;
    double Margin;
    TklTextBoxRec Expected;
  };
  // A text 20 x 10 pixels anchored at (100, 50).
  const Case cases[] = {
      {2, 2, 3, {77, 37, 97, 47}},
      {0, 0, 3, {103, 53, 123, 63}},
      {1, 1, 3, {90, 45, 110, 55}},
      {1, 1, 0, {90, 45, 110, 55}},
      {0, 2, 2.6, {103, 37, 123, 47}},  // the margin is rounded to whole pixels
  };
  for (const Case& c : cases) {
    const TklTextBoxRec box = TklCanvas::PlaceText(20, 10, c.Horizontal, c.Vertical, 100, 50, c.Margin);
    EXPECT_EQ(box.Left, c.Expected.Left);
    EXPECT_EQ(box.Top, c.Expected.Top);
    EXPECT_EQ(box.Right, c.Expected.Right);
    EXPECT_EQ(box.Bottom, c.Expected.Bottom);
  }
}

// A device that keeps its brush, to see that text drawing restores it.
class BrushCanvas : public TklCanvas {
 public:
  void SetBrushStyle(TklBrushStyle style) override { style_ = style; }
  TklBrushStyle BrushStyle() const override { return style_; }
  void SetBrushColor(TklColor color) override { color_ = color; }
  TklColor BrushColor() const override { return color_; }
  // Differs from the starting red, so a brush colour left unchanged during drawing would be
  // noticed.
  TklColor TextBrushColor() const override { return ColorYellow; }
  void DrawText(const std::string&, TklAlignment, double, double, double, TklAlignment) override {
    // While it lives, the guard sets the clear style and the colour from TextBrushColor(). Both
    // are copied into the public fields here because the guard's destructor puts the old brush
    // back on return.
    TextBrushGuard guard(*this);
    styleWhileDrawing = style_;
    colorWhileDrawing = color_;
  }
  TklBrushStyle styleWhileDrawing = 0;
  TklColor colorWhileDrawing = 0;

 private:
  TklBrushStyle style_ = BrushStyleSolid;
  TklColor color_ = ColorRed;
};

TEST(Canvas, TextIsDrawnOnAClearBackgroundAndTheBrushRestored) {
  BrushCanvas canvas;
  canvas.DrawText("A", 0, 0, 0, 0, 0);
  EXPECT_EQ(canvas.styleWhileDrawing, BrushStyleClear);
  EXPECT_EQ(canvas.colorWhileDrawing, ColorYellow);
  EXPECT_EQ(canvas.BrushStyle(), BrushStyleSolid);
  EXPECT_EQ(canvas.BrushColor(), ColorRed);
}

TEST(Color, BytesAndLevels) {
  const TklColor color = MakeColor(0x12, 0x34, 0xFF);
  // Red is the lowest byte and blue the highest, so the arguments 0x12, 0x34, 0xFF appear in
  // reverse order in the number.
  EXPECT_EQ(color, 0xFF3412u);
  EXPECT_EQ(ColorRedByte(color), 0x12);
  EXPECT_EQ(ColorGreenByte(color), 0x34);
  EXPECT_EQ(ColorBlueByte(color), 0xFF);
  EXPECT_DOUBLE_EQ(ColorBlueLevel(color), 1.0);
  EXPECT_EQ(MakeColor(255, 0, 0), ColorRed);
  EXPECT_EQ(MakeColor(0, 0, 255), ColorBlue);
}

}  // namespace
