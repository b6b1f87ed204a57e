/*
 * Checks the interactive actions: rubber bands, the current point shared by a tree of actions,
 * signals, modifiers, mouse methods and picking. The actions are driven directly, without a
 * window, and small helpers count drawings, log the senders of signals or mark the order in which
 * modifiers run. Members are created with new and left to the set they are added to; the one test
 * that removes a member deletes it itself.
 */
#include "ActionCanvas.h"
#include "commands/KelAction.h"
#include "commands/modifiers/KelModify.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its drawings.
class CountingTwoPointAction : public Tkl2PointAction {
 public:
  void Draw(TklDrawPacket*) override { ++draws; }
  int draws = 0;
};

// Appends its digit to x, so the order of modifiers shows in the result.
class DigitModifier : public TklModify {
 public:
  explicit DigitModifier(int digit) : digit_(digit) {}
  // The digits read from left to right in running order: from x = 0, the modifiers 1, 2 and 3 give
  // 1, then 12, then 123.
  void ModifyPoint(TklView*, TqmPointRec& point) override { point.X = point.X * 10 + digit_; }
  void ModifyPixelPoint(TklView*, Tqm2DPointRec& pixel) override { pixel.X = pixel.X * 10 + digit_; }

 private:
  int digit_;
};

// Who signalled, in order.
struct ActionSignalLog : TklEventObject {
  std::vector<TklEventObject*> senders;
  std::vector<TklArgValue> firstArgs;
  void Heard(TklEventObject* sender, TklSIGArgs* args) {
    senders.push_back(sender);
    // A signal without arguments still adds an empty value, so that both lists keep the same
    // length and index.
    firstArgs.push_back(args && args->Count() > 0 ? args->Item(0) : TklArgValue());
  }
  void Listen(TklAction* action, const TklSignalKey& key) {
    action->ConnectHandler(this, key, TklHandler(this, TKL_OPERATION(ActionSignalLog, Heard)));
  }
};

// Targets for the click and point methods. The parameter lists have to match the method types,
// though only the number of calls is kept.
struct ActionMethods : TklEventObject {
  int clicks = 0;
  int points = 0;
  void Clicked(TklAction*, std::uint8_t, bool&, const TqmPointRec&, double, double) { ++clicks; }
  void Pointed(TklAction*, std::uint8_t, const TqmPointRec&, double, double) { ++points; }
};

TqmPointRec ActionPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

}  // namespace

TEST(Actions, TwoPointActionWithoutAnchorDrawsNothing) {
  CountingTwoPointAction action;
  TklDrawPacket packet;
  // Made visible first, so that only the missing anchor point can keep the band from being drawn.
  action.SetHidden(false);
  action.DrawRubberBand(&packet);
  EXPECT_EQ(action.draws, 0);
  EXPECT_FALSE(action.IsDrawn());
  action.EraseRubberBand(&packet);
  EXPECT_EQ(action.draws, 0);

  // The anchor point is what enables the action; from here on it can draw.
  action.BroadcastAnchorPoint(ActionPoint(1, 2, 3));
  EXPECT_TRUE(action.IsEnabled());
  action.DrawRubberBand(&packet);
  // The band is already drawn, so this call does nothing and the count stays at 1. Drawn twice in
  // Xor, the band would vanish.
  action.DrawRubberBand(&packet);
  EXPECT_EQ(action.draws, 1);
  EXPECT_TRUE(action.IsDrawn());
  // Erasing draws the same band a second time, which brings the count to 2. The repeated erase
  // finds nothing drawn and leaves it there.
  action.EraseRubberBand(&packet);
  action.EraseRubberBand(&packet);
  EXPECT_EQ(action.draws, 2);
  EXPECT_FALSE(action.IsDrawn());
}

TEST(Actions, DrawingSwitchesThePenModeToXorAndBack) {
  class LineDrawer : public TklAction {
   public:
    void Draw(TklDrawPacket* packet) override { packet->View()->DeviceLine(1, 2, 3, 4); }
  };
  // The view owns the canvas from the next line on; the raw pointer is kept to read the record.
  auto* canvas = new ActionCanvas();
  TklView view{std::unique_ptr<TklCanvas>(canvas)};
  TklDrawPacket packet;
  packet.SetView(&view);
  // The mode that has to be back in place once the band is drawn.
  canvas->SetPenMode(TklPenMode::Copy);
  LineDrawer action;
  action.DrawRubberBand(&packet);  // hidden: nothing
  EXPECT_TRUE(canvas->Segments.empty());
  action.SetHidden(false);
  action.DrawRubberBand(&packet);
  ASSERT_EQ(canvas->Segments.size(), 1u);
  EXPECT_EQ(canvas->Segments[0].Mode, TklPenMode::Xor);
  EXPECT_EQ(canvas->PenMode(), TklPenMode::Copy);
}

TEST(Actions, TheTreeSharesOneCurrentPoint) {
  TklActionSet root;
  auto* inner = new TklActionSet();
  auto* leaf = new TklAction();
  auto* other = new TklAction();
  root.AddAction(inner);
  inner->AddAction(leaf);
  root.AddAction(other);
  EXPECT_EQ(leaf->GetRootAction(), &root);
  // Set on the leaf, yet read back from the root, the inner set and a member of another branch.
  leaf->SetCurrentPoint(ActionPoint(4, 5, 6));
  for (TklAction* action : std::vector<TklAction*>{&root, inner, leaf, other}) {
    EXPECT_TRUE(action->GetCurrentPoint().SameAs(ActionPoint(4, 5, 6)));
  }
}

TEST(Actions, SetCurrentPointErasesAndRedrawsDrawnBands) {
  TklActionSet root;
  ActionSignalLog log;
  log.Listen(&root, TklSignalKey(&root, TKL_OPERATION(TklAction, SignalEraseRequested)));
  log.Listen(&root, TklSignalKey(&root, TKL_OPERATION(TklAction, SignalDrawRequested)));
  // No band is drawn yet, so moving the point requests neither an erase nor a draw.
  root.SetCurrentPoint(ActionPoint(1, 0, 0));
  EXPECT_TRUE(log.senders.empty());
  // Marking the band as drawn is enough: the next move then sends two requests.
  root.SetDrawn(true);
  root.SetCurrentPoint(ActionPoint(2, 0, 0));
  EXPECT_EQ(log.senders.size(), 2u);
}

TEST(Actions, AcceptPointSignalsUpToTheRootInOrder) {
  TklActionSet root;
  auto* inner = new TklActionSet();
  auto* leaf = new TklAction();
  root.AddAction(inner);
  inner->AddAction(leaf);
  ActionSignalLog log;
  for (TklAction* action : std::vector<TklAction*>{&root, inner, leaf}) {
    log.Listen(action, TklSignalKey(action, TKL_OPERATION(TklAction, SignalPointAccepted)));
  }
  // The signal climbs from the leaf through the inner set to the root. Each action sends it under
  // its own name, so the log shows three different senders. The log itself serves as the argument,
  // only to be recognised again.
  leaf->AcceptPoint(ActionPoint(7, 8, 9), &log);
  EXPECT_EQ(log.senders, (std::vector<TklEventObject*>{leaf, inner, &root}));
  EXPECT_EQ(log.firstArgs[0].Object(), &log);
  EXPECT_TRUE(root.GetCurrentPoint().SameAs(ActionPoint(7, 8, 9)));
}

TEST(Actions, ASetAppliesItsOwnModifierThenEachMembers) {
  TklActionSet set;
  auto* first = new TklAction();
  auto* second = new TklAction();
  set.AddAction(first);
  set.AddAction(second);
  // The set's digit comes first, then those of the members in the order they were added: 0, 1, 12,
  // 123.
  set.SetModifier(std::make_unique<DigitModifier>(1));
  first->SetModifier(std::make_unique<DigitModifier>(2));
  second->SetModifier(std::make_unique<DigitModifier>(3));
  TqmPointRec point = ActionPoint(0, 0, 0);
  set.ModifyTrackedPoint(nullptr, point);
  EXPECT_EQ(point.X, 123);
  Tqm2DPointRec pixel{0, 0};
  set.ModifyPixel(nullptr, pixel);
  EXPECT_EQ(pixel.X, 123);
  // A disabled modifier is left out.
  first->GetModifier()->SetEnabled(false);
  // Accepting a point runs the modifiers too and keeps the result as the current point. Without
  // the 2, x goes from 0 to 1 and then to 13.
  set.AcceptPoint(ActionPoint(0, 0, 0));
  EXPECT_EQ(set.GetCurrentPoint().X, 13);
}

TEST(Actions, DeactivateClearsBothMethods) {
  TklAction action;
  ActionMethods methods;
  action.SetClickMethod(TklActionClickMethod(&methods, TKL_OPERATION(ActionMethods, Clicked)));
  action.SetPointMethod(TklActionPointMethod(&methods, TKL_OPERATION(ActionMethods, Pointed)));
  bool handled = false;
  // Both methods are called once before the action is deactivated, so the unchanged counts
  // afterwards show that the calls have stopped.
  action.HandleMouseClick(nullptr, 1, handled, 3, 4);
  action.HandleMouseMoved(nullptr);
  EXPECT_EQ(methods.clicks, 1);
  EXPECT_EQ(methods.points, 1);
  TklDrawPacket packet;
  action.Deactivate(&packet);
  EXPECT_TRUE(action.IsHidden());
  action.HandleMouseClick(nullptr, 1, handled, 3, 4);
  action.HandleMouseMoved(nullptr);
  EXPECT_EQ(methods.clicks, 1);
  EXPECT_EQ(methods.points, 1);
  EXPECT_FALSE(action.GetClickMethod());
  EXPECT_FALSE(action.GetPointMethod());
}

TEST(Actions, SetPassesPickSignalsToMembersAndFindsByClass) {
  TklActionSet set;
  auto* member = new CountingTwoPointAction();
  set.AddAction(member);
  EXPECT_EQ(set.FindByClass<CountingTwoPointAction>(), member);
  // The search takes in the set itself and not only its members.
  EXPECT_EQ(set.FindByClass<TklActionSet>(), &set);
  ActionSignalLog log;
  log.Listen(&set, TklSignalKey(&set, TKL_OPERATION(TklAction, SignalEntityPicked)));
  log.Listen(member, TklSignalKey(member, TKL_OPERATION(TklAction, SignalEntityPicked)));
  // Signalled on the set alone; the member's entry in the log comes from the set passing the
  // signal on with the same argument.
  set.SignalEntityPicked(TklSIGArgs::TakeOne(&log));
  EXPECT_EQ(log.senders, (std::vector<TklEventObject*>{&set, member}));
  EXPECT_EQ(log.firstArgs[1].Object(), &log);
  set.RemoveAction(member);
  EXPECT_EQ(member->GetParentAction(), nullptr);
  // Once removed, the member no longer belongs to the set and has to be deleted here.
  delete member;
  EXPECT_EQ(set.Count(), 0);
}

TEST(Actions, ChildOptionsChangesAreSignalled) {
  TklActionSet set;
  auto* member = new TklAction();
  set.AddAction(member);
  // No member has a child action yet, so the set has none to report.
  EXPECT_EQ(set.ActiveChild(), nullptr);
  member->SetChildAction(std::make_unique<TklCADSelectOptions>(2, 1));
  EXPECT_EQ(set.ActiveChild(), member->GetChildAction());
  ActionSignalLog log;
  log.Listen(member, TklSignalKey(member, TKL_OPERATION(TklAction, SignalChildChanged)));
  // The mode is changed on the child, but the signal is heard on the member that holds it, once
  // for each of the two changes.
  member->GetChildAction()->SetMode(4);
  member->GetChildAction()->SetMode(8);
  EXPECT_EQ(log.senders.size(), 2u);
}

TEST(Actions, PacketWithoutActionReturnsTheHitAndFiresOnlyItsHit) {
  auto group = TklEntities::Create();
  // The line crosses the origin, running from y = -1 to y = 1 at x = 0, and the origin is the
  // point picked below.
  auto* line = new TklLineEntity(ActionPoint(0, -1, 0), ActionPoint(0, 1, 0));
  group->Add(line);
  ActionSignalLog hits;
  line->ConnectKind1(&hits, TklSignalKey(line, TKL_OPERATION(TklEntity, SignalHit)),
                     TklHandler(&hits, TKL_OPERATION(ActionSignalLog, Heard)));
  TklView view;
  TklPointSelectActionEntityPacket packet;
  // With no action given, the hit is returned and signalled by the line itself, which is also the
  // signal's first argument.
  packet.PrepareForAction(nullptr, group.get(), ActionPoint(0, 0, 0), {0, 0}, 1, nullptr, &view);
  EXPECT_EQ(packet.Execute(), line);
  EXPECT_EQ(hits.senders, std::vector<TklEventObject*>{line});
  EXPECT_EQ(hits.firstArgs[0].Object(), line);

  TklAction action;
  ActionSignalLog picks;
  picks.Listen(&action, TklSignalKey(&action, TKL_OPERATION(TklAction, SignalEntityPickedFirst)));
  picks.Listen(&action, TklSignalKey(&action, TKL_OPERATION(TklAction, SignalEntityPicked)));
  // With an action the hit is reported through its two pick signals instead. The line's own hit
  // signal is not sent again, so its count stays at 1.
  packet.PrepareForAction(&action, group.get(), ActionPoint(0, 0, 0), {0, 0}, 1, nullptr, &view);
  packet.SetSecondFlag(1);
  EXPECT_EQ(packet.Execute(), line);
  EXPECT_EQ(picks.senders.size(), 2u);
  EXPECT_EQ(hits.senders.size(), 1u);
  packet.FireSelect();
}
