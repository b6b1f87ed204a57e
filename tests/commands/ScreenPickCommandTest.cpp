/*
 * Drives the commands that pick points on the screen: a single pick, a zoom window and a pan.
 * Clicks go to whichever action the design manager has installed, and hovers travel in a packet
 * that names the view and the action. Each command moves from its first pick to its second, so a
 * test must click before it can hover or check the second stage. The results are read from the
 * commands, the signals heard and the view's origin.
 */
#include "ActionCanvas.h"
#include "RecordingCADSystem.h"
#include "commands/actions/Kel2DPointAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/selection/KelScreenPickCommands.h"
#include "commands/actions/KelWindowAction.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelView.h"
#include "drawing/KelViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Keeps the rectangle of every zoom window the design manager signals.
struct ZoomWindowLog : TklEventObject {
  std::vector<TklDeviceRectRec> rects;
  int withoutViewport = 0;
  // The viewport is expected as the first argument. Null or empty arguments, or an item of another
  // type, are counted instead, so a bad signal shows up in the test without a crash.
  void Heard(TklEventObject*, TklSIGArgs* args) {
    auto* viewport = args && args->Count() > 0 ? args->Item(0).As<TklViewport>() : nullptr;
    if (viewport) {
      rects.push_back(viewport->Rect());
    } else {
      ++withoutViewport;
    }
  }
};

// A design window with a view whose origin can move.
class ScreenPicks : public ::testing::Test {
 protected:
  // The origin has a Z of 3 because a pan leaves Z at 0; only a true restore brings the 3 back.
  ScreenPicks() : view_(TqmPointRec().Make(5, 7, 3), std::unique_ptr<TklCanvas>(new ActionCanvas()), 1.0) {
    AddLinePart(design_, 0.0);
    manager_ = TklDesignManager::CreateFor(&design_);
    // The view is set before the manager receives the CAD system, so GetView has a value from the
    // first call.
    cad_.view = &view_;
    manager_->SetCADSystem(&cad_);
  }

  // As the CAD view hands a click to the action installed.
  bool ClickAt(double x, double y) {
    auto* action = manager_->GetCommandAction();
    // A missing action is reported as a failure, and the check below then lets the helper return
    // false without using the null pointer.
    EXPECT_NE(action, nullptr);
    bool handled = false;
    if (action) action->HandleMouseClick(&view_, 0, handled, static_cast<int>(x), static_cast<int>(y));
    return handled;
  }

  // As the CAD view reports the mouse over the action installed.
  void HoverAt(double x, double y, TklView* view) {
    TklMoveSelectActionEntityPacket packet;
    // The view may be null, which lets a test send a hover that belongs to no view.
    packet.SetView(view);
    packet.SetMargins(Tqm2DPointRec{x, y});
    packet.SetAction(manager_->GetCommandAction());
    packet.FireHover();
  }

  LineDesign design_;
  std::unique_ptr<TklDesignManager> manager_;
  RecordingCADSystem cad_;
  TklScaledView view_;
};

TEST(TwoDPointAction, AClickKeepsTheClickedPointMarksItHandledAndSignalsOnce) {
  TklWindowAction action;
  TklView view;
  int picks = 0;
  int windows = 0;
  struct Counter : TklEventObject {
    int* count;
    void Heard(TklEventObject*, TklSIGArgs*) { ++*count; }
  } pickCounter, windowCounter;
  // The counters have no default target, so both must be set before a signal can arrive.
  pickCounter.count = &picks;
  windowCounter.count = &windows;
  // The first key names the point action's signal and the second the window action's own, both on
  // the same object. One click must therefore raise each of them once.
  action.ConnectHandler(&pickCounter, TklSignalKey(&action, TKL_OPERATION(Tkl2DPointAction, SignalPointPicked)),
                        TklHandler(&pickCounter, TKL_OPERATION(Counter, Heard)));
  action.ConnectHandler(&windowCounter, TklSignalKey(&action, TKL_OPERATION(TklWindowAction, SignalWindowChanged)),
                        TklHandler(&windowCounter, TKL_OPERATION(Counter, Heard)));
  bool handled = false;
  action.HandleMouseClick(&view, 0, handled, 42, 17);
  EXPECT_TRUE(handled);
  EXPECT_EQ(action.GetRect().X, 42);
  EXPECT_EQ(action.GetRect().Y, 17);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(action.PickedView(), nullptr);
}

TEST(TwoDPointAction, TheWindowBandIsTheRectangleFromTheFirstCornerToTheMouse) {
  // The view owns the canvas. The raw pointer is kept to read the recorded strokes and is valid
  // while the view lives.
  auto* canvas = new ActionCanvas();
  TklView view{std::unique_ptr<TklCanvas>(canvas)};
  TklEntityDrawPacket packet;
  packet.SetView(&view);
  packet.SetDrawState(6);
  TklWindowAction action;
  action.SetFirstCorner(Tqm2DPointRec{10, 20});
  action.SetRect(Tqm2DPointRec{50, 80});
  action.SetHidden(false);
  action.DrawRubberBand(&packet);
  ASSERT_EQ(canvas->Segments.size(), 4u);
  // The strokes run round from the first corner (10,20) through (50,20), (50,80) and (10,80), and
  // the last one closes the band.
  EXPECT_EQ(canvas->Segments,
            (std::vector<ActionSegment>{{10, 20, 50, 20}, {50, 20, 50, 80}, {50, 80, 10, 80}, {10, 80, 10, 20}}));
  // In Xor mode a second pass over the same pixels restores what was there, so the band can be
  // removed without repainting.
  for (const ActionSegment& segment : canvas->Segments) EXPECT_EQ(segment.Mode, TklPenMode::Xor);
  // Erasing draws the same strokes again.
  action.EraseRubberBand(&packet);
  EXPECT_EQ(canvas->Segments.size(), 8u);
  EXPECT_FALSE(action.IsDrawn());
}

TEST_F(ScreenPicks, AZoomWindowSignalsTheViewportOfItsTwoCornersEvenWhenTheyCoincide) {
  struct Case {
    Tqm2DPointRec First;
    Tqm2DPointRec Second;
  };
  // The second case has no area, and the third has its second corner to the left of the first, so
  // it shows whether the corners get sorted.
  const Case cases[] = {{{10, 20}, {50, 80}}, {{30, 30}, {30, 30}}, {{90, 10}, {20, 60}}};
  for (const Case& c : cases) {
    ZoomWindowLog log;
    manager_->ConnectHandler(&log, TklSignalKey(manager_.get(), TKL_OPERATION(TklDesignManager, SignalZoomWindow)),
                             TklHandler(&log, TKL_OPERATION(ZoomWindowLog, Heard)));
    auto* zoom = static_cast<TklZoomCommand*>(manager_->RunCommand(std::make_unique<TklZoomCommand>()));
    // Running the zoom makes its first pick current, not the zoom itself; the path text below
    // shows the parent and then the pick.
    ASSERT_EQ(manager_->GetCurrentCommand(), zoom->FirstPick());
    EXPECT_EQ(manager_->GetFirstDisplayFlag(), 0);
    EXPECT_EQ(manager_->GetCommandAction(), zoom->FirstAction());
    std::string path;
    ASSERT_TRUE(manager_->GetPathText(zoom->FirstPick(), path));
    EXPECT_EQ(path, "Select Window > Select First Point");

    EXPECT_TRUE(ClickAt(c.First.X, c.First.Y));
    ASSERT_EQ(manager_->GetCurrentCommand(), zoom->SecondPick());
    EXPECT_EQ(manager_->GetFirstDisplayFlag(), 0);
    EXPECT_EQ(manager_->GetCommandAction(), zoom->WindowAction());
    EXPECT_EQ(zoom->WindowAction()->GetFirstCorner().X, c.First.X);
    EXPECT_EQ(zoom->WindowAction()->GetFirstCorner().Y, c.First.Y);
    // The moving corner starts on the first corner, so the band has no size until the mouse moves.
    EXPECT_EQ(zoom->WindowAction()->GetRect().X, c.First.X);
    // The first click alone must not signal a zoom.
    EXPECT_TRUE(log.rects.empty());

    EXPECT_TRUE(ClickAt(c.Second.X, c.Second.Y));
    EXPECT_TRUE(zoom->IsComplete());
    EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
    ASSERT_EQ(log.rects.size(), 1u);
    // The corners stay in the order clicked: (90,10) then (20,60) gives {90, 10, 20, 60}, with no
    // swap to make the width positive.
    EXPECT_EQ(log.rects[0], (TklDeviceRectRec{c.First.X, c.First.Y, c.Second.X, c.Second.Y}));
    EXPECT_EQ(log.withoutViewport, 0);
    EXPECT_EQ(zoom->FirstCorner().X, c.First.X);
    EXPECT_EQ(zoom->SecondCorner().Y, c.Second.Y);
    // The log ends with this pass of the loop while the manager lives on, so it must be
    // disconnected first. The next case connects a fresh one.
    manager_->DisconnectTarget(&log);
  }
}

TEST_F(ScreenPicks, APickAloneReportsItsPointWithClicksThatSelectNothing) {
  auto* pick = static_cast<TklSelect2DPointCommand*>(manager_->RunCommand(std::make_unique<TklSelect2DPointCommand>()));
  ASSERT_EQ(manager_->GetCurrentCommand(), pick);
  EXPECT_EQ(manager_->GetFirstDisplayFlag(), 0);
  // The recorder starts at -1, so a 0 here proves that the manager passed the flag on to the CAD
  // system.
  EXPECT_EQ(cad_.firstFlag, 0);
  EXPECT_EQ(manager_->GetCommandAction(), pick->PointAction());
  // A part hit under the mouse is not selected and does not end the pick.
  TklSelectEntityPacket packet;
  packet.SetBestHit(manager_->FindPartEntity(design_.GetPart(1)));
  ASSERT_NE(packet.BestHit(), nullptr);
  // This raises the hit signal directly, as if the part had been found under the mouse.
  packet.BestHit()->SignalHit(TklSIGArgs::TakeTwo(packet.BestHit(), &packet));
  EXPECT_FALSE(manager_->AnySelected());
  EXPECT_EQ(manager_->GetCurrentCommand(), pick);
  EXPECT_TRUE(ClickAt(64, 48));
  EXPECT_TRUE(pick->IsComplete());
  EXPECT_EQ(pick->GetPoint().X, 64);
  EXPECT_EQ(pick->GetPoint().Y, 48);
  EXPECT_FALSE(manager_->AnySelected());
}

TEST_F(ScreenPicks, ThePanMovesTheOriginWithTheMouseAndEscapeRestoresItExactly) {
  auto* pan = static_cast<TklPanCommand*>(manager_->RunCommand(std::make_unique<TklPanCommand>()));
  ASSERT_EQ(manager_->GetCurrentCommand(), pan->FromPick());
  EXPECT_EQ(manager_->GetFirstDisplayFlag(), 0);
  EXPECT_EQ(manager_->GetCommandManager()->CurrentCursor(), static_cast<std::uint16_t>(TklPanCommand::kMoveCursor));
  EXPECT_TRUE(pan->IsEscapeOnRequest());
  EXPECT_TRUE(ClickAt(100, 200));
  ASSERT_EQ(manager_->GetCurrentCommand(), pan->ToPick());
  EXPECT_EQ(pan->PannedView(), &view_);
  auto* toAction = static_cast<Tkl2DPointAction*>(manager_->GetCommandAction());
  // The second action starts at the point of the first click, from which the movement is measured.
  EXPECT_EQ(toAction->GetRect().X, 100);
  EXPECT_EQ(toAction->GetRect().Y, 200);

  // The mouse moved by (30,-10) from (100,200), so the origin goes from (5,7) to (35,-3).
  HoverAt(130, 190, &view_);
  const TqmPointRec moved = view_.GetOrigin();
  EXPECT_EQ(moved.X, 35);
  EXPECT_EQ(moved.Y, -3);
  EXPECT_EQ(moved.Z, 0);
  // A pick packet without a view moves nothing.
  HoverAt(500, 500, nullptr);
  EXPECT_EQ(view_.GetOrigin().X, 35);

  // Escape ends the whole pan, not just its second pick, and puts back all three coordinates.
  EXPECT_TRUE(manager_->Escape());
  EXPECT_TRUE(pan->IsCancelled());
  const TqmPointRec restored = view_.GetOrigin();
  EXPECT_EQ(restored.X, 5);
  EXPECT_EQ(restored.Y, 7);
  EXPECT_EQ(restored.Z, 3);
  EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
}

TEST_F(ScreenPicks, LeavingTheViewRestoresTheOriginUntilTheMouseComesBackAndThePanKeepsItsEnd) {
  auto* pan = static_cast<TklPanCommand*>(manager_->RunCommand(std::make_unique<TklPanCommand>()));
  EXPECT_TRUE(ClickAt(100, 200));
  HoverAt(110, 150, &view_);
  EXPECT_EQ(view_.GetOrigin().X, 15);
  // Leaving the view undoes the movement but does not end the command, so the next hover can carry
  // on.
  manager_->GetCommandAction()->SignalMouseLeft();
  EXPECT_EQ(view_.GetOrigin().X, 5);
  EXPECT_EQ(view_.GetOrigin().Y, 7);
  EXPECT_EQ(view_.GetOrigin().Z, 3);
  // The shift is counted from the first click and the starting origin, not from the last hover:
  // (20,10) added to (5,7) gives (25,17).
  HoverAt(120, 210, &view_);
  EXPECT_EQ(view_.GetOrigin().X, 25);
  EXPECT_EQ(view_.GetOrigin().Y, 17);
  EXPECT_TRUE(ClickAt(120, 210));
  EXPECT_TRUE(pan->IsComplete());
  EXPECT_EQ(pan->FromPoint().X, 100);
  EXPECT_EQ(pan->ToPoint().X, 120);
  EXPECT_EQ(pan->ToPoint().Y, 210);
  // Completing the pan keeps the moved origin, unlike a cancel, and Z stays at 0.
  EXPECT_EQ(view_.GetOrigin().X, 25);
  EXPECT_EQ(view_.GetOrigin().Y, 17);
  EXPECT_EQ(view_.GetOrigin().Z, 0);
}

TEST_F(ScreenPicks, AnEscapeRequestCancelsThePan) {
  auto* pan = static_cast<TklPanCommand*>(manager_->RunCommand(std::make_unique<TklPanCommand>()));
  EXPECT_TRUE(ClickAt(10, 10));
  HoverAt(40, 0, &view_);
  // The pan accepts escape on request, so this call cancels it just as a direct Escape does. The
  // hover had moved the origin to (35,-3) before it.
  manager_->EscapeIfRequested();
  EXPECT_TRUE(pan->IsCancelled());
  EXPECT_EQ(view_.GetOrigin().X, 5);
  EXPECT_EQ(view_.GetOrigin().Y, 7);
}

}  // namespace
