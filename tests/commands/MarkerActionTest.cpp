/*
 * Checks the rubber band actions that draw markers, boxes, dimensions and moving entities. The
 * fixture joins a recording canvas, a view and a draw packet; a test sets an action's points,
 * draws it through the packet and compares the recorded segments. Dimension and transform actions
 * are also checked for the values they derive from the mouse. One test puts a real bitmap behind
 * the canvas to show that drawing followed by erasing leaves the image as it was.
 */
#include "ActionCanvas.h"
#include "commands/modifiers/Kel3DLineModifier.h"
#include "commands/actions/KelMarkerActions.h"
#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/FaceTestSupport.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelView.h"
#include "platform/KelPlatformBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TqmPointRec MarkerTestPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

}  // namespace

// A view on a recording canvas; the base view maps model x, y to device x, y.
class MarkerActions : public ::testing::Test {
 protected:
  // The view takes ownership of the canvas; canvas_ only observes it and is valid as long as view_
  // lives. It must stay declared before view_, because the view is built from it.
  MarkerActions() : canvas_(new ActionCanvas()), view_(std::unique_ptr<TklCanvas>(canvas_)) {
    packet_.SetView(&view_);
    packet_.SetDrawState(6);
  }

  // Shows the action and draws its band once.
  void DrawOnce(TklAction& action) {
    action.SetHidden(false);
    action.DrawRubberBand(&packet_);
  }

  // Compares exactly and with direction, so a segment recorded from its other end does not match.
  static bool HasSegment(const std::vector<ActionSegment>& segments, double x1, double y1, double x2, double y2) {
    for (const ActionSegment& s : segments) {
      if (s == ActionSegment{x1, y1, x2, y2}) return true;
    }
    return false;
  }

  ActionCanvas* canvas_;
  TklView view_;
  TklEntityDrawPacket packet_;
};

TEST_F(MarkerActions, CrossIsTwoStrokes) {
  TklCrossAction cross;
  cross.SetCurrentPoint(MarkerTestPoint(100, 100, 0));
  DrawOnce(cross);
  // Each arm reaches 20 from the centre, so the strokes span 80 to 120.
  EXPECT_EQ(canvas_->Segments, (std::vector<ActionSegment>{{80, 100, 120, 100}, {100, 80, 100, 120}}));
  EXPECT_EQ(canvas_->Segments[0].Mode, TklPenMode::Xor);
}

TEST_F(MarkerActions, SnappedCrossLeavesTheCentreOpenAndMarksIt) {
  TklSnapCrossAction cross;
  cross.SetCurrentPoint(MarkerTestPoint(100, 100, 0));
  cross.SetSnapped(true);
  DrawOnce(cross);
  // Each arm now runs between 20 and 5 from the centre, which leaves a gap from 95 to 105 for the
  // square.
  const std::vector<ActionSegment> strokes = {
      {120, 100, 105, 100}, {95, 100, 80, 100}, {100, 120, 100, 105}, {100, 95, 100, 80}};
  ASSERT_EQ(canvas_->Segments.size(), 8u);
  for (std::size_t i = 0; i < strokes.size(); ++i) EXPECT_EQ(canvas_->Segments[i], strokes[i]);
  // The square's four sides span (96, 96) to (104, 104).
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // The order and direction of the sides are left open: each must be parallel to an axis and 8
  // long, and together they must reach 4 to every side of the centre.
  for (std::size_t i = 4; i < 8; ++i) {
    const ActionSegment& s = canvas_->Segments[i];
    EXPECT_TRUE(s.X1 == s.X2 || s.Y1 == s.Y2);
    EXPECT_DOUBLE_EQ(std::abs(s.X2 - s.X1) + std::abs(s.Y2 - s.Y1), 8);
    minX = std::min({minX, s.X1, s.X2});
    maxX = std::max({maxX, s.X1, s.X2});
    minY = std::min({minY, s.Y1, s.Y2});
    maxY = std::max({maxY, s.Y1, s.Y2});
  }
  EXPECT_EQ(minX, 96);
  EXPECT_EQ(maxX, 104);
  EXPECT_EQ(minY, 96);
  EXPECT_EQ(maxY, 104);
}

TEST_F(MarkerActions, BoxSeenAlongAnAxisDrawsEachOutlineSegmentOnce) {
  struct Case {
    TqmPointRec corner;
    std::vector<ActionSegment> lines;  // as the merged outline runs
  };
  // Seen along z, the top and bottom edges coincide and the upright ones shrink to points, so
  // twelve edges leave four lines. With y = 0 the box is flat as well, and everything falls onto
  // the single line from 0 to 10.
  const std::vector<Case> cases = {
      {MarkerTestPoint(10, 20, 30), {{0, 0, 0, 20}, {0, 20, 10, 20}, {10, 20, 10, 0}, {10, 0, 0, 0}}},
      {MarkerTestPoint(10, 0, 30), {{0, 0, 10, 0}}},
  };
  for (const Case& c : cases) {
    // The canvas is shared by the cases, so the segments of the previous box must go first.
    canvas_->Segments.clear();
    TklBoxAction box;
    box.SetCurrentPoint(c.corner);
    DrawOnce(box);
    ASSERT_EQ(canvas_->Segments.size(), c.lines.size());
    for (const ActionSegment& line : c.lines) {
      // Merging may run a line either way, so both directions are accepted.
      const bool found = HasSegment(canvas_->Segments, line.X1, line.Y1, line.X2, line.Y2) ||
                         HasSegment(canvas_->Segments, line.X2, line.Y2, line.X1, line.Y1);
      EXPECT_TRUE(found) << line.X1 << "," << line.Y1 << " " << line.X2 << "," << line.Y2;
    }
  }
}

TEST_F(MarkerActions, BoxInAGeneralViewKeepsTwelveEdges) {
  // A view turned off every axis.
  class TurnedView : public TklView {
   public:
    using TklView::TklView;
    void GetViewMatrix(TqmMatrixRec& matrix) const override { matrix = matrix_; }
    void SetViewMatrix(const TqmMatrixRec& matrix) override { matrix_ = matrix; }

   private:
    TqmMatrixRec matrix_;
  };
  auto* canvas = new ActionCanvas();
  TurnedView view{std::unique_ptr<TklCanvas>(canvas)};
  TqmMatrixRec turn;
  // Turning about two axes keeps every box edge from pointing along the view direction, so no
  // edges coincide and the merged count stays at twelve.
  turn.MakeRotationX(0.3);
  TqmMatrixRec second;
  second.MakeRotationY(0.4);
  view.SetViewMatrix(turn.Multiply(second));
  // The fixture's packet draws into view_, so the turned view needs a packet of its own.
  TklEntityDrawPacket packet;
  packet.SetView(&view);
  TklBoxAction box;
  box.SetCurrentPoint(MarkerTestPoint(10, 20, 30));
  box.SetHidden(false);
  box.DrawRubberBand(&packet);
  EXPECT_EQ(canvas->Segments.size(), 12u);
  EXPECT_EQ(box.Overlay().Count(), 12);
  EXPECT_EQ(box.Overlay().MergedCount(), 12);
}

TEST_F(MarkerActions, CoordinateSystemTriangleFollowsTheTransform) {
  TklCoordSystemAction marker;
  TqmMatrixRec move;
  move.MakeTranslation(TqmVectorRec().Make(5, 6, 0));
  marker.SetMatrix(move);
  DrawOnce(marker);
  // From the moved origin (5, 6) the legs run 50 along x and 25 along y, to (55, 6) and (5, 31);
  // the third side joins their ends.
  const std::vector<ActionSegment> expected = {{5, 6, 55, 6}, {5, 6, 5, 31}, {55, 6, 5, 31}};
  ASSERT_EQ(canvas_->Segments.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(canvas_->Segments[i].X1, expected[i].X1, 1e-9);
    EXPECT_NEAR(canvas_->Segments[i].Y1, expected[i].Y1, 1e-9);
    EXPECT_NEAR(canvas_->Segments[i].X2, expected[i].X2, 1e-9);
    EXPECT_NEAR(canvas_->Segments[i].Y2, expected[i].Y2, 1e-9);
  }
}

TEST_F(MarkerActions, LineRunsFromTheAnchorToTheMouse) {
  TklLineAction line;
  line.BroadcastAnchorPoint(MarkerTestPoint(1, 2, 0));
  line.SetCurrentPoint(MarkerTestPoint(30, 40, 0));
  DrawOnce(line);
  EXPECT_EQ(canvas_->Segments, (std::vector<ActionSegment>{{1, 2, 30, 40}}));
}

TEST_F(MarkerActions, TransformEntityActionShowsBaseThenMove) {
  auto* entity = new TklLineEntity(MarkerTestPoint(0, 0, 0), MarkerTestPoint(10, 0, 0));
  TklTransformEntityAction action(entity, false, false);
  TqmMatrixRec base;
  base.MakeRotationZ(std::acos(-1.0) / 2);
  action.SetBaseMatrix(base);
  action.BroadcastAnchorPoint(MarkerTestPoint(1, 1, 0));
  struct Listener : TklEventObject {
    int changes = 0;
    void Changed(TklEventObject*, TklSIGArgs*) { ++changes; }
  } listener;
  // Connected only after the base matrix and the anchor are set, so the count covers nothing but
  // the mouse move that follows.
  action.ConnectHandler(&listener,
                        TklSignalKey(&action, TKL_OPERATION(TklTransformEntityAction, SignalMatrixChanged)),
                        TklHandler(&listener, TKL_OPERATION(Listener, Changed)));
  action.SetCurrentPoint(MarkerTestPoint(4, 5, 0));
  EXPECT_EQ(listener.changes, 1);
  TqmMatrixRec move;
  move.MakeTranslation(TqmVectorRec().Make(3, 4, 0));
  // The base acts first and the move second. The move is mouse minus anchor, (4, 5) - (1, 1) = (3,
  // 4), so (10, 0) turns to (0, 10) and then moves to (3, 14). The other order would turn the move
  // as well.
  TqmMatrixRec expected = base.Multiply(move);
  TqmMatrixRec shown;
  action.GetTransformMatrix(shown);
  const TqmPointRec far = shown.TransformPoint(MarkerTestPoint(10, 0, 0));
  EXPECT_TRUE(far.SameAs(expected.TransformPoint(MarkerTestPoint(10, 0, 0))));
  EXPECT_NEAR(far.X, 3, 1e-9);
  EXPECT_NEAR(far.Y, 14, 1e-9);
  DrawOnce(action);
  ASSERT_EQ(canvas_->Segments.size(), 1u);
  EXPECT_NEAR(canvas_->Segments[0].X1, 3, 1e-9);
  EXPECT_NEAR(canvas_->Segments[0].Y1, 4, 1e-9);
  EXPECT_NEAR(canvas_->Segments[0].X2, 3, 1e-9);
  EXPECT_NEAR(canvas_->Segments[0].Y2, 14, 1e-9);

  // Once fixed, the action ignores the mouse offset and answers the base matrix alone, although
  // the current point still changes.
  action.SetFixed(true);
  action.SetCurrentPoint(MarkerTestPoint(40, 50, 0));
  action.GetTransformMatrix(shown);
  const TqmPointRec fixedFar = shown.TransformPoint(MarkerTestPoint(10, 0, 0));
  EXPECT_TRUE(fixedFar.SameAs(base.TransformPoint(MarkerTestPoint(10, 0, 0))));
}

TEST_F(MarkerActions, EntityActionDrawsItsEntity) {
  TklLineEntity borrowed(MarkerTestPoint(0, 0, 0), MarkerTestPoint(7, 0, 0));
  {
    // The line lives on the stack, so the action must not delete it; the block ends the action
    // while the line still exists.
    TklEntityAction action(&borrowed, true);
    action.BroadcastAnchorPoint(MarkerTestPoint(0, 0, 0));
    DrawOnce(action);
  }
  EXPECT_EQ(canvas_->Segments, (std::vector<ActionSegment>{{0, 0, 7, 0}}));
}

TEST_F(MarkerActions, LineDimensionLengthFollowsTheMouse) {
  const TqmLineRec line = TqmLineRec().MakeFromPoints(MarkerTestPoint(0, 0, 0), MarkerTestPoint(100, 0, 0));
  TklLineDimensionEntity dimension("Length", nullptr, nullptr, 0, 0, line);
  struct Case {
    bool handle;
    TqmPointRec mouse;
    double length;
  };
  // The handle picks the end that moves. With true the end follows the mouse, giving 60 from the
  // start at 0; with false the start moves to -20, giving 120 to the end at 100. The last mouse
  // point lies off the line, and the length is the full distance in space, about 111.8, not its
  // projection.
  for (const Case& c : {Case{true, MarkerTestPoint(60, 0, 0), 60}, Case{false, MarkerTestPoint(-20, 0, 0), 120},
                        Case{true, MarkerTestPoint(100, 30, 40), std::sqrt(100.0 * 100 + 30 * 30 + 40 * 40)}}) {
    TklLineDimensionAction action(dimension, c.handle);
    EXPECT_DOUBLE_EQ(action.Length(), 100);
    action.SetCurrentPoint(c.mouse);
    action.HandleMouseMoved(nullptr);
    EXPECT_NEAR(action.Length(), c.length, 1e-9);
    EXPECT_DOUBLE_EQ(action.LengthFunction().Value(), action.Length());
  }
  // Dragging works on the action's own line; the dimension it was made from keeps its length.
  EXPECT_DOUBLE_EQ(dimension.Line().Length, 100);
}

TEST_F(MarkerActions, DimensionDrawsInItsColoursAndRestoresThePacketsAlsoOnFailure) {
  ASSERT_NE(TklDimensionAction::ColorPacket(), nullptr);
  EXPECT_EQ(TklDimensionAction::ColorPacket()->PenColor(6), 0x00FF00FFu);
  // A packet of the test's own makes it visible whether the action puts back what it found.
  TklDrawColorPacket own;
  packet_.SetColorPacket(&own);
  TklLineDimensionAction action(TqmLineRec().MakeFromPoints(MarkerTestPoint(0, 0, 0), MarkerTestPoint(100, 0, 0)),
                                true);
  DrawOnce(action);
  ASSERT_FALSE(canvas_->Segments.empty());
  for (TklColor color : canvas_->Colors) EXPECT_EQ(color, 0x00FF00FFu);
  EXPECT_EQ(packet_.ColorPacket(), &own);

  // The canvas now throws while the dimension is being drawn, so the colours must be restored on
  // the way out of the exception too.
  canvas_->FailLines = true;
  EXPECT_THROW(action.Draw(&packet_), std::runtime_error);
  EXPECT_EQ(packet_.ColorPacket(), &own);

  // The failure must be switched off again, or the angle dimension below would throw as well.
  canvas_->FailLines = false;
  canvas_->Segments.clear();
  TklAngleDimensionAction angle;
  EXPECT_NEAR(angle.Dimension().Value(), std::acos(-1.0) / 2, 1e-9);
  DrawOnce(angle);
  EXPECT_FALSE(canvas_->Segments.empty());
  EXPECT_EQ(packet_.ColorPacket(), &own);
}

TEST_F(MarkerActions, GripActionsOfDimensions) {
  const TqmLineRec line = TqmLineRec().MakeFromPoints(MarkerTestPoint(0, 0, 0), MarkerTestPoint(100, 0, 0));
  TklLineDimensionEntity dimension("Length", nullptr, nullptr, 0, 0, line);
  auto grips = TklEntities::Create();
  dimension.AddEditGrips(*grips);
  ASSERT_EQ(grips->Count(), 2);
  struct Case {
    int grip;
    bool handle;
  };
  // Grip 0 drags the start and grip 1 the end, which shows in the handle of the action made.
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    std::unique_ptr<TklEventObject> made = dimension.CreateGripAction(grips->Items(c.grip));
    auto* action = dynamic_cast<TklLineDimensionAction*>(made.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Handle(), c.handle);
    auto* modifier = dynamic_cast<Tkl3DLineModifier*>(action->GetModifier());
    ASSERT_NE(modifier, nullptr);
    // An open modifier is what lets a dimension grow: (150, 7, 0) drops onto the line but is not
    // held back at 100.
    EXPECT_FALSE(modifier->ClampsStart());
    EXPECT_FALSE(modifier->ClampsEnd());
    // The dragged end slides along the line, past its end.
    action->AcceptPoint(MarkerTestPoint(150, 7, 0));
    EXPECT_TRUE(action->GetCurrentPoint().SameAs(MarkerTestPoint(150, 0, 0)));
  }

  auto arc = TklArcDimensionEntity::CreateFromCentreRadiusAngle("Angle", 0, 0, MarkerTestPoint(0, 0, 0),
                                                                TqmVectorRec().Make(0, 0, 1), MarkerTestPoint(2, 0, 0),
                                                                1.0, 2);
  std::unique_ptr<TklEventObject> made = arc->CreateGripAction(nullptr);
  auto* angle = dynamic_cast<TklAngleDimensionAction*>(made.get());
  ASSERT_NE(angle, nullptr);
  EXPECT_NEAR(angle->Dimension().Value(), arc->Value(), 1e-12);
  grips->FreeEntity();
  // Lets go of the pointer without running its deleter on a collection that has already been
  // freed.
  grips.release();
}

TEST_F(MarkerActions, XorDrawingThenErasingRestoresTheImage) {
  TklPlatformBitmap bitmap(200, 200);
  for (int y = 0; y < 200; ++y) {
    // Neighbouring pixels get different values, so an erase that is off by one pixel shows up in
    // the comparison. The sum peaks at 199 * 7 + 199 * 13 = 3980, well below the mask.
    for (int x = 0; x < 200; ++x) bitmap.SetPixel(x, y, static_cast<TklColor>((x * 7 + y * 13) & 0xFFFFFF));
  }
  const std::vector<std::uint8_t> before = bitmap.Bytes();

  TklLineAction line;
  line.BroadcastAnchorPoint(MarkerTestPoint(10, 10, 0));
  line.SetCurrentPoint(MarkerTestPoint(150, 80, 0));
  TklBoxAction box;
  box.SetCurrentPoint(MarkerTestPoint(120, 90, 0));
  TklSnapCrossAction cross;
  cross.SetCurrentPoint(MarkerTestPoint(100, 100, 0));
  cross.SetSnapped(true);
  std::vector<TklAction*> actions = {&line, &box, &cross};

  {
    TklPlatformCanvas raster(bitmap);
    canvas_->SetRaster(&raster);
    // Exclusive-or with white flips every colour bit, so a stroke changes the pixel whatever its
    // colour, and the same stroke again restores it.
    view_.SetPenColor(0x00FFFFFF);
    for (TklAction* action : actions) DrawOnce(*action);
    // The raster canvas ends with the block, so the recording canvas must drop its pointer first.
    canvas_->SetRaster(nullptr);
  }
  // Without a visible change here, the final comparison would prove nothing.
  EXPECT_NE(bitmap.Bytes(), before);
  for (TklAction* action : actions) EXPECT_TRUE(action->IsDrawn());
  {
    TklPlatformCanvas raster(bitmap);
    canvas_->SetRaster(&raster);
    view_.SetPenColor(0x00FFFFFF);
    // The bands overlap, but exclusive-or gives the same result in any order, so they need not be
    // erased in reverse.
    for (TklAction* action : actions) action->EraseRubberBand(&packet_);
    canvas_->SetRaster(nullptr);
  }
  EXPECT_EQ(bitmap.Bytes(), before);
}

TEST_F(MarkerActions, FaceCoordinateSystemDrawsTheOutlineThenTheTriangle) {
  TklFaceCoordSystemAction marker;
  DrawOnce(marker);
  // With no face set, only the three sides of the triangle are drawn.
  EXPECT_EQ(canvas_->Segments.size(), 3u);
  marker.EraseRubberBand(&packet_);
  // Cleared after the erase, so that neither the first drawing nor its erasing counts towards the
  // seven segments below.
  canvas_->Segments.clear();

  TklSurfaceModel model;
  model.AddFace(MakeFaceXY({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  auto faces = TklFacePolygonEntity::FaceEntitiesOf(&model);
  auto* face = dynamic_cast<TklFacePolygonEntity*>(faces->Items(0));
  ASSERT_NE(face, nullptr);
  marker.SetFace(face);
  marker.AssignOptions(TklFacePositionOptions(kFacePositionMid, 0, kFacePositionEnd, 0));
  EXPECT_EQ(marker.Options().SecondMode, kFacePositionEnd);
  DrawOnce(marker);
  // Four sides of the 100 by 50 outline come first, then the three of the triangle.
  ASSERT_EQ(canvas_->Segments.size(), 7u);
  EXPECT_EQ(canvas_->Segments[0], (ActionSegment{0, 0, 100, 0}));
  EXPECT_EQ(canvas_->Segments[1], (ActionSegment{100, 0, 100, 50}));
  EXPECT_EQ(canvas_->Segments[2], (ActionSegment{100, 50, 0, 50}));
  EXPECT_EQ(canvas_->Segments[3], (ActionSegment{0, 50, 0, 0}));
  // Freeing the entities destroys the face while the marker still refers to it; the marker must
  // then answer null, and the local face pointer must not be used any more.
  faces.reset();
  EXPECT_EQ(marker.GetFace(), nullptr);
}
