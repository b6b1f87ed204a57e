/*
 * Draws face, node and text entities into a StreamSpy and compares the call strings it collects,
 * so expected output is spelled out as text with coordinates. The aligned text is checked on a
 * canvas instead, because its colours are set on the view that the spy points to.
 */
#include "DrawingTestSupport.h"
#include "RecordingCanvas.h"
#include "StreamSpy.h"
#include "drawing/KelFaceEntity.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelTextEntity.h"
#include "drawing/KelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Corner i lies at (i, 0, 0), counting from 1, so a drawn string shows which corner was used. A
// count of 0 gives an empty list.
TqmPointListRec Corners(int count) {
  TqmPointListRec list;
  for (int i = 1; i <= count; ++i) list.AddPointListPoint(P(i, 0, 0));
  return list;
}

TEST(FaceEntity, AlwaysDrawsFivePointsClosingOnTheFirstCorner) {
  StreamSpy spy;
  TklFaceEntity(Corners(4)).Draw(spy);
  // With three corners the first one fills the fourth place as well as the closing fifth.
  TklFaceEntity(Corners(3)).Draw(spy);
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"face(1,0,0)(2,0,0)(3,0,0)(4,0,0)(1,0,0)",
                                                 "face(1,0,0)(2,0,0)(3,0,0)(1,0,0)(1,0,0)"}));
  TklFaceEntity empty(Corners(0));
  EXPECT_THROW(empty.Draw(spy), EklListIndexError);
}

TEST(NodeEntity, NodesAndSmallNodesDrawMarkersOfTheirSize) {
  StreamSpy spy;
  TklNodeEntity(P(1, 0, 0)).Draw(spy);
  TklSmallNodeEntity(P(2, 0, 0)).Draw(spy);
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"marker(1,0,0) 3", "marker(2,0,0) 2"}));
}

TEST(NodeEntity, AMultiNodeGroupDrawsItsNodesInTheOrderAdded) {
  TklMultiNodeEntity nodes;
  for (int i = 0; i < 3; ++i) nodes.AddNode(P(i, 0, 0));
  EXPECT_FALSE(nodes.IsSelectable());
  StreamSpy spy;
  nodes.Draw(spy);
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"marker(0,0,0) 3", "marker(1,0,0) 3", "marker(2,0,0) 3"}));
  nodes.FreeAll();
}

TEST(TextEntity, PointTextsMoveWithTheirAnchorAndCopyEverything) {
  TklTextPointEntity text("a", P(1, 0, 0), 2, 1, 2);
  // Scaling by 3 about the origin takes the anchor from x = 1 to x = 3, while the trailing 2 1 2
  // stays as constructed.
  text.Scale(P(0, 0, 0), 3);
  auto copy = text.Clone();
  StreamSpy spy;
  copy->Draw(spy);
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"text a(3,0,0) 0 0 2 1 2"});
}

// Keeps the text colours it is given.
class TextColourCanvas : public RecordingCanvas {
 public:
  // The fields start as black on white, the reverse of what the test expects, so it passes only if
  // both setters are called.
  void SetFontColor(TklColor color) override { Font = color; }
  void SetTextBrushColor(TklColor color) override { Brush = color; }
  TklColor Font = ColorBlack;
  TklColor Brush = ColorWhite;
};

TEST(TextEntity, AlignedTextsSetWhiteOnBlackOnTheView) {
  // The view owns the canvas; this raw pointer is for reading the colours while the view lives.
  auto* canvas = new TextColourCanvas;
  TklView view{std::unique_ptr<TklCanvas>(canvas)};
  StreamSpy spy;
  spy.ViewUsed = &view;
  TklTextAlignedEntity text("b", TqmLineRec().SetDefault(), 1, 0, 0);
  text.Draw(spy);
  EXPECT_EQ(canvas->Font, ColorWhite);
  EXPECT_EQ(canvas->Brush, ColorBlack);
}

}  // namespace
