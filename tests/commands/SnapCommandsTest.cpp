/*
 * Runs the snap commands, and the composites that pair a snap with a point selection, against a
 * design manager and a recording CAD system. A composite starts with its snap, which settles a
 * part and, by kind, a node, centre line, point or face; its select command then takes over on the
 * same view action and delivers the point. For nodes, centre lines and points a modifier on that
 * action holds the tracked point in place or on the axis, while the face snap works without one.
 * The tests feed hovers, picks and dialog entries and check part, node, point, modifier and
 * displayed lists.
 */
#include "SnapTestSupport.h"
#include "commands/modifiers/Kel3DNodeLineModifier.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelPointEntity.h"
#include "foundation/KelStream.h"
#include "model/KestParts.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A design of axis parts and its design manager.
struct SnapFixture {
  // The first part runs along X from 0 to 1000 with nodes at 0, 500 and 1000; the second starts at
  // X 2000, is 100 long and has no nodes. Many expected points and combo indexes below rest on
  // these numbers and on this order.
  SnapFixture() {
    centre = AddAxisPart(design, SnapPoint(0, 0, 0), 1000.0);
    for (double position : {0.0, 500.0, 1000.0}) centre->AddNode(position);
    bare = AddAxisPart(design, SnapPoint(2000, 0, 0), 100.0);
    manager = TklDesignManager::CreateFor(&design);
    manager->SetCADSystem(&cad);
  }
  // The manager takes the command over; the typed pointer returned is only for looking at it and
  // does not keep it alive.
  template <class T>
  T* Run(std::unique_ptr<T> command) {
    return static_cast<T*>(manager->RunCommand(std::move(command)));
  }
  LineDesign design;
  AxisLinePart* centre = nullptr;
  AxisLinePart* bare = nullptr;
  std::unique_ptr<TklDesignManager> manager;
  RecordingCADSystem cad;
};

// What the manager's roles and its CAD system show.
std::vector<TklEntities*> ShownLists(const SnapFixture& f) {
  // The manager's three roles come first, then the three lists the CAD system was given, so a
  // pointer left behind on either side shows up.
  return {f.manager->GetDisplayedEntities(), f.manager->GetSelectableEntities(), f.manager->GetExtraEntities(),
          f.cad.displayed, f.cad.selectable, f.cad.extra};
}

// Gives null when the command has no dialog or one of another class. Callers that use the result
// directly rely on the point dialog being there.
template <class T>
T* DialogControl(TklCommand* command, const char* name) {
  auto* dialog = dynamic_cast<TklPointDialogForm*>(command->GetDialogForm());
  return dialog ? dialog->Control<T>(name) : nullptr;
}

// Keeps the point of the composite's inner hovers.
class InnerHoverLog : public TklEventObject {
 public:
  explicit InnerHoverLog(TklSnapSelectCommand* composite) : composite_(composite) {
    composite->ConnectHandler(this, TklSignalKey(composite, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
                              TklHandler(this, TKL_OPERATION(InnerHoverLog, Heard)));
  }
  // The point is read from the composite while the signal is running, so each entry is the point
  // after the modifier has worked on it, not the raw cursor position.
  void Heard(TklEventObject*, TklSIGArgs*) { Points.push_back(SnapXYZ(composite_->GetPoint())); }
  std::vector<TqmXYZArray> Points;

 private:
  TklSnapSelectCommand* composite_;
};

// ---- Snap commands and composites

TEST(SnapCommand, SnapPartsAreNoneWithoutOwnerAndTheDesignsPartsOfTheFirstCallAfter) {
  SnapFixture f;
  TklSnapNodeCommand snap;
  EXPECT_EQ(snap.GetSnapParts().Count(), 0);
  snap.SetOwner(f.manager.get());
  EXPECT_EQ(snap.GetSnapParts().Count(), 2);
  AddAxisPart(f.design, SnapPoint(5000, 0, 0));
  // The design has three parts by now, but the command keeps the list it took on the first call
  // with an owner, so the count stays at 2.
  EXPECT_EQ(snap.GetSnapParts().Count(), 2);
  TklParts one;
  one.AddPart(f.bare);
  snap.SetSnapParts(one);
  ASSERT_EQ(snap.GetSnapParts().Count(), 1);
  EXPECT_EQ(snap.GetSnapParts().GetPart(0), f.bare);
  // This command was never handed to RunCommand, so the owner set by hand is also taken away by
  // hand before the local goes out of scope.
  snap.SetOwner(nullptr);
}

TEST(SnapCommand, CrossModeOneDrawsTheSnappedCrossOnlyOverAnEntity) {
  TklSnapPointCommand snap;
  auto* cross = dynamic_cast<TklSnapCrossAction*>(snap.GetAction());
  ASSERT_NE(cross, nullptr);
  TklPointEntity marker(SnapPoint(1, 2, 3));
  ActionPick::Hover(cross, SnapPoint(1, 1, 1), &marker);
  EXPECT_TRUE(cross->IsSnapped());
  ActionPick::Hover(cross, SnapPoint(1, 1, 1));
  EXPECT_FALSE(cross->IsSnapped());
  // Mode 0 leaves the cross as it is.
  snap.SetCrossMode(0);
  // The same hover over the marker gave a snapped cross in mode 1; here the cross stays unsnapped
  // because that was its last state.
  ActionPick::Hover(cross, SnapPoint(1, 1, 1), &marker);
  EXPECT_FALSE(cross->IsSnapped());
}

TEST(SnapSelect, TheSnapRunsFirstAndTheSelectSecondOnOneViewAction) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  ASSERT_EQ(composite->ChildCount(), 2);
  // The select is child 0 although the snap runs first, so the child order says nothing about the
  // running order.
  EXPECT_EQ(composite->GetChild(0), composite->GetSelectCommand());
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->GetSnapCommand());
  TklAction* shared = composite->GetAction();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(composite->GetSnapCommand()->GetAction(), shared);
  EXPECT_EQ(f.manager->GetCommandAction(), shared);
  // Entry 0 is "<None>", so index 1 is the first part. The node combo has no such entry, so its
  // index 0 is the first node, and choosing it completes the snap.
  ChooseItem(DialogControl<TklPlatformComboBox>(composite, "PartComboBox"), 1);
  ChooseItem(DialogControl<TklPlatformComboBox>(composite, "NodeComboBox"), 0);
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->GetSelectCommand());
  EXPECT_EQ(composite->GetSelectCommand()->GetAction(), shared);
  EXPECT_EQ(f.manager->GetCommandAction(), shared);
}

TEST(SnapSelect, ReplacingTheModifierFreesTheOldOneAndAModifierFreedByTheActionIsForgotten) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  TklAction* action = composite->GetAction();
  composite->GetSnapCommand()->SetPart(f.centre);
  composite->SetNode(f.centre->GetNode(1));
  TklModify* first = composite->GetModifier();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(action->GetModifier(), first);
  SnapSignalCounter freed;
  // Listens to the modifier's own destruction, which shows that the old one is really freed and
  // not merely replaced on the action.
  freed.Listen(first, TklSignalKey(first, TKL_OPERATION(TklEventObject, SignalDestroyed)));
  composite->SetNode(f.centre->GetNode(2));
  EXPECT_EQ(freed.Count, 1);
  TklModify* second = composite->GetModifier();
  EXPECT_EQ(action->GetModifier(), second);
  // Nodes are counted from 1, so node 2 is the one at 500.
  EXPECT_EQ(SnapXYZ(dynamic_cast<Tkl3DNodeModifier*>(second)->GetNodePoint()), (TqmXYZArray{500, 0, 0}));
  // The action lets go of it: the composite forgets it too.
  (void)action->SetModifier(nullptr);
  EXPECT_EQ(composite->GetModifier(), nullptr);
  // A new node must bring a new modifier to both action and composite, even though the last one
  // was removed from outside.
  composite->SetNode(f.centre->GetNode(3));
  EXPECT_EQ(action->GetModifier(), composite->GetModifier());
  composite->Reset();
  EXPECT_EQ(composite->GetModifier(), nullptr);
  EXPECT_EQ(action->GetModifier(), nullptr);
}

// ---- Centre-line snap

class CentreLineSnapTest : public ::testing::Test {
 protected:
  // The decimals are a setting shared by the whole program, so the old value is kept for TearDown.
  // Two decimals give the "<0.00>" form expected in the range message.
  void SetUp() override {
    decimals_ = TklStream::ReportDecimals();
    TklStream::SetReportDecimals(2);
    composite = f.Run(std::make_unique<TklSnapSelectCentreLine3DPointCommand>(false, 0));
    // Before the snap is done the combo has no "<None>" entry, so index 0 is the first part.
    // Choosing it completes the snap, and every test of this fixture starts with the inner select
    // running.
    ChooseItem(DialogControl<TklPlatformComboBox>(composite, "PartComboBox"), 0);
  }
  void TearDown() override { TklStream::SetReportDecimals(decimals_); }
  TklFloatPropertyEdit* Edit(const char* name) { return DialogControl<TklFloatPropertyEdit>(composite, name); }
  // Reads the point from the view action and not from the composite, so it shows what a click
  // would start from.
  TqmXYZArray Current() { return SnapXYZ(composite->GetAction()->GetCurrentPoint()); }

  SnapFixture f;
  TklSnapSelectCentreLine3DPointCommand* composite = nullptr;

 private:
  int decimals_ = 2;
};

TEST_F(CentreLineSnapTest, TheDialogHidesTheDatumAndTheObjectComboCompletesTheSnap) {
  for (const char* name : {"DatumComboBox", "DatumLabel"})
    EXPECT_FALSE(DialogControl<TklPlatformControl>(composite, name)->Visible()) << name;
  EXPECT_EQ(composite->GetPart(), f.centre);
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->Select()->InnerSelect());
  EXPECT_NE(dynamic_cast<Tkl3DNodeLineModifier*>(composite->GetModifier()), nullptr);
  EXPECT_EQ(composite->GetAction()->GetModifier(), composite->GetModifier());
  // After the snap the object combo starts with "None" and shows the part.
  auto* parts = DialogControl<TklPlatformComboBox>(composite, "PartComboBox");
  EXPECT_EQ(parts->Item(0), "<None>");
  // The entry put in front has moved the chosen part from index 0, used in SetUp, to index 1.
  EXPECT_EQ(parts->ItemIndex(), 1);
  auto* nodes = DialogControl<TklPlatformComboBox>(composite, "NodeComboBox");
  EXPECT_EQ(nodes->Count(), 3);
  EXPECT_TRUE(nodes->Enabled());
}

TEST_F(CentreLineSnapTest, DistancesFromEitherEndGivePointsOnTheAxis) {
  struct DistanceCase {
    const char* Edit;
    const char* Text;
    TqmXYZArray Point;
  };
  // The first distance counts from the start of the axis and the second from its far end, so 250
  // typed in the second edit gives 1000 - 250 = 750.
  for (const DistanceCase& c : {DistanceCase{"Distance1Edit", "1000", {1000, 0, 0}},
                                DistanceCase{"Distance2Edit", "1000", {0, 0, 0}},
                                DistanceCase{"Distance1Edit", "250", {250, 0, 0}},
                                DistanceCase{"Distance2Edit", "250", {750, 0, 0}}}) {
    TypeAndEnter(Edit(c.Edit), c.Text);
    EXPECT_EQ(Current(), c.Point) << c.Edit << " " << c.Text;
    EXPECT_EQ(SnapXYZ(composite->GetPointEdit()->GetPoint()), c.Point);
  }
}

TEST_F(CentreLineSnapTest, ADistanceOutsideTheAxisShowsTheRangeMessageAndKeepsThePoint) {
  // Sets a known point first, so that an entry wrongly accepted below would be seen to move it.
  TypeAndEnter(Edit("Distance1Edit"), "250");
  std::vector<std::string> messages;
  for (const char* name : {"Distance1Edit", "Distance2Edit"}) {
    TklPlatformModalDriver::DriveNextForm([&messages](TklPlatformForm& shown) {
      messages.push_back(shown.FindComponent("Message")->Caption());
    });
    // One value lies just below 0 and the other just above the length of 1000, so both bounds are
    // tried. -0.001 would also show as zero at two decimals, yet it has to be refused.
    TypeAndEnter(Edit(name), name == std::string("Distance1Edit") ? "-0.001" : "1000.5");
    EXPECT_EQ(Current(), (TqmXYZArray{250, 0, 0}));
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"End1 distance outside allowable range <0.00> to <1000.00>",
                                                "End2 distance outside allowable range <0.00> to <1000.00>"}));
  // No hook is left over, so each of the two entries really did open a form.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST_F(CentreLineSnapTest, AHoverShowsTheNodeThereAndBothDistances) {
  auto* nodes = DialogControl<TklPlatformComboBox>(composite, "NodeComboBox");
  InnerHoverLog log(composite);
  ActionPick::Hover(composite->GetAction(), SnapPoint(500, 0, 0));
  // The hovered point falls on the node at 500, the second in the list, so the combo shows index
  // 1. At 300 there is no node and it goes back to -1, while the distances add up to 1000.
  EXPECT_EQ(nodes->ItemIndex(), 1);
  EXPECT_EQ(Edit("Distance1Edit")->GetValue(), 500.0);
  ActionPick::Hover(composite->GetAction(), SnapPoint(300, 0, 0));
  EXPECT_EQ(nodes->ItemIndex(), -1);
  EXPECT_EQ(Edit("Distance1Edit")->GetValue(), 300.0);
  EXPECT_EQ(Edit("Distance2Edit")->GetValue(), 700.0);
  EXPECT_EQ(log.Points, (std::vector<TqmXYZArray>{{500, 0, 0}, {300, 0, 0}}));
  // Choosing a node hands its point to the action.
  ChooseItem(nodes, 2);
  // Combo indexes start at 0 and node numbers at 1: index 2 is node 3, at 1000.
  EXPECT_EQ(composite->GetNode(), f.centre->GetNode(3));
  EXPECT_EQ(Current(), (TqmXYZArray{1000, 0, 0}));
}

TEST_F(CentreLineSnapTest, NoneInTheObjectComboChangesNothing) {
  TklModify* modifier = composite->GetModifier();
  // The snap is complete, so index 0 is now "<None>" and no longer the part that SetUp chose with
  // the same index.
  ChooseItem(DialogControl<TklPlatformComboBox>(composite, "PartComboBox"), 0);
  EXPECT_EQ(composite->GetPart(), f.centre);
  EXPECT_EQ(composite->GetModifier(), modifier);
  EXPECT_EQ(composite->GetAction()->GetModifier(), modifier);
}

TEST_F(CentreLineSnapTest, CompletionAddsOneNodeAtTheProjectedPointOrReusesTheOneThere) {
  // There is no node at 250, so completing adds a fourth one to the part.
  ActionPick::Select(composite->GetAction(), SnapPoint(250, 0, 0));
  EXPECT_TRUE(composite->IsComplete());
  EXPECT_EQ(f.centre->NodeCount(), 4);
  ASSERT_NE(composite->GetNode(), nullptr);
  EXPECT_EQ(composite->GetNode()->GetPosition(), 250.0);

  auto* again = f.Run(std::make_unique<TklSnapSelectCentreLine3DPointCommand>(false, 0));
  ChooseItem(DialogControl<TklPlatformComboBox>(again, "PartComboBox"), 0);
  // A node already stands at 500. The second run must hand that one back and leave the count at 4,
  // not put a second node in the same place.
  ActionPick::Select(again->GetAction(), SnapPoint(500, 0, 0));
  EXPECT_TRUE(again->IsComplete());
  EXPECT_EQ(f.centre->NodeCount(), 4);
  // The node is looked up by its distance, because the node added at 250 can shift the numbering.
  EXPECT_EQ(again->GetNode(), f.centre->GetNode(f.centre->FindNodeAtDistance(500)));
}

TEST(CentreLineSnap, AClickOnACentreLineSetsItsPartAndLineWhileTheSelectControlsWait) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectCentreLine3DPointCommand>(false, 0));
  for (const char* name : {"NodeComboBox", "Distance1Edit", "Distance2Edit", "PointEdit"})
    EXPECT_FALSE(DialogControl<TklPlatformControl>(composite, name)->Enabled()) << name;
  // The targets are one group of centre lines per snap part.
  TklEntities* lines = f.manager->GetSelectableEntities();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->Count(), 2);
  // Items count from 0, so this is the group of the second part; its owner is the part itself.
  TklEntity* group = lines->Items(1);
  EXPECT_EQ(group->Owner(), f.bare);
  // The pick hits the whole group, and the snap has to find the line inside it, as the check on
  // the centre line entity shows.
  ActionPick::Pick(composite->GetAction(), group);
  EXPECT_EQ(composite->GetPart(), f.bare);
  ASSERT_NE(composite->Snap()->GetCentreLineEntity(), nullptr);
  EXPECT_EQ(composite->Snap()->GetCentreLineEntity(), FindEntityOf<TklLineEntity>(group));
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->Select()->InnerSelect());
  for (const char* name : {"NodeComboBox", "Distance1Edit", "Distance2Edit", "PointEdit"})
    EXPECT_TRUE(DialogControl<TklPlatformControl>(composite, name)->Enabled()) << name;
  // The cursor now runs along that part's axis.
  ActionPick::Hover(composite->GetAction(), SnapPoint(2050, 30, 0));
  // The cursor is 30 off the axis in Y. The modifier drops that and keeps X, so the point lies on
  // the line at 2050.
  EXPECT_EQ(SnapXYZ(composite->GetPoint()), (TqmXYZArray{2050, 0, 0}));
}

// ---- Node snap

TEST(NodeSnap, ANodeChosenInTheDialogHoldsEveryHoverAndTheClickOnItsPoint) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  auto* parts = DialogControl<TklPlatformComboBox>(composite, "PartComboBox");
  auto* nodes = DialogControl<TklPlatformComboBox>(composite, "NodeComboBox");
  ASSERT_EQ(parts->Count(), 3);
  EXPECT_EQ(parts->Item(0), "<None>");
  ChooseItem(parts, 1);
  EXPECT_EQ(nodes->Count(), 3);
  // Choosing a part fills the node list but chooses no node, so the snap is still waiting.
  EXPECT_EQ(nodes->ItemIndex(), -1);
  ChooseItem(nodes, 1);
  EXPECT_EQ(composite->GetNode(), f.centre->GetNode(2));
  ASSERT_EQ(f.manager->GetCurrentCommand(), composite->GetSelectCommand());

  InnerHoverLog log(composite);
  for (const TqmPointRec& anywhere : {SnapPoint(7, 8, 9), SnapPoint(-40, 0, 3), SnapPoint(500, 1, 0)})
    ActionPick::Hover(composite->GetAction(), anywhere);
  // Three hovers at unrelated places log the same point: the modifier ignores the cursor once a
  // node is set.
  EXPECT_EQ(log.Points, (std::vector<TqmXYZArray>(3, TqmXYZArray{500, 0, 0})));
  ActionPick::Select(composite->GetAction(), SnapPoint(1, 2, 3));
  EXPECT_TRUE(composite->IsComplete());
  EXPECT_EQ(SnapXYZ(composite->GetPoint()), (TqmXYZArray{500, 0, 0}));
  EXPECT_EQ(composite->GetNode(), f.centre->GetNode(2));
}

TEST(NodeSnap, NoneFiresOnlyPartClearedAndAPartWithoutNodesGivesAnEmptyNodeCombo) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  SnapSignalCounter cleared;
  SnapSignalCounter changed;
  cleared.Listen(composite, TklSignalKey(composite, TKL_OPERATION(TklSnapSelectCommand, SignalPartCleared)));
  changed.Listen(composite, TklSignalKey(composite, TKL_OPERATION(TklSnapSelectCommand, SignalPartChanged)));
  auto* parts = DialogControl<TklPlatformComboBox>(composite, "PartComboBox");
  // No part was chosen before, yet "<None>" still fires the cleared signal. Its first value is the
  // composite, whereas the changed signal further down carries the new part.
  ChooseItem(parts, 0);
  EXPECT_EQ(cleared.Count, 1);
  EXPECT_EQ(cleared.First, composite);
  EXPECT_EQ(changed.Count, 0);
  EXPECT_EQ(composite->GetPart(), nullptr);
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->GetSnapCommand());

  // Index 2 is the part without nodes, so the node combo is left empty.
  ChooseItem(parts, 2);
  EXPECT_EQ(changed.Count, 1);
  EXPECT_EQ(changed.First, f.bare);
  EXPECT_EQ(DialogControl<TklPlatformComboBox>(composite, "NodeComboBox")->Count(), 0);
}

TEST(NodeSnap, AnotherPartKeepsTheNodeOnlyWhenItOwnsIt) {
  SnapFixture f;
  TklSnapNodeCommand snap;
  snap.SetPart(f.centre);
  snap.SetLinkNode(f.centre->GetNode(2));
  // Setting the same part again must not lose the node, since that part owns it.
  snap.SetPart(f.centre);
  EXPECT_EQ(snap.GetLinkNode(), f.centre->GetNode(2));
  snap.SetPart(f.bare);
  EXPECT_EQ(snap.GetLinkNode(), nullptr);
  // Going back to the first part does not bring the node back; it was dropped when the other part
  // was set.
  snap.SetPart(f.centre);
  EXPECT_EQ(snap.GetLinkNode(), nullptr);
}

TEST(NodeSnap, WithTheRestartFlagAnotherPartAfterTheSnapRunsTheSnapAgain) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  composite->SetRestartFlag(true);
  SnapSignalCounter rechosen;
  TklSnapCommand* snap = composite->GetSnapCommand();
  rechosen.Listen(snap, TklSignalKey(snap, TKL_OPERATION(TklSnapCommand, SignalPartRechosen)));
  auto* parts = DialogControl<TklPlatformComboBox>(composite, "PartComboBox");
  ChooseItem(parts, 1);
  ChooseItem(DialogControl<TklPlatformComboBox>(composite, "NodeComboBox"), 0);
  ASSERT_EQ(f.manager->GetCurrentCommand(), composite->GetSelectCommand());
  EXPECT_NE(composite->GetModifier(), nullptr);
  // The snap is finished and a node of the first part is held. With the flag set, this choice
  // gives up that modifier on composite and action and makes the snap the current command again.
  ChooseItem(parts, 2);
  // The counter has been listening since before the first part was chosen, so its total covers
  // both choices.
  EXPECT_EQ(rechosen.Count, 2);
  EXPECT_FALSE(snap->IsComplete());
  EXPECT_EQ(composite->GetPart(), f.bare);
  EXPECT_EQ(composite->GetModifier(), nullptr);
  EXPECT_EQ(composite->GetAction()->GetModifier(), nullptr);
  EXPECT_EQ(f.manager->GetCurrentCommand(), snap);
}

TEST(NodeSnap, AClickOnANodeMarkerSetsThePartAndTheNode) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectNode3DPointCommand>());
  // Only the first part has nodes, so the marker found belongs to it. The marker's owner is the
  // node, not the part.
  auto* marker = FindEntityOf<TklNodeEntity>(f.manager->GetSelectableEntities());
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(composite->GetAction(), marker);
  EXPECT_EQ(composite->GetPart(), f.centre);
  EXPECT_EQ(composite->GetNode(), marker->Owner());
  EXPECT_EQ(f.manager->GetCurrentCommand(), composite->GetSelectCommand());
}

// The reset gives up the overlay the snap showed; the display refresh after
// it frees that overlay, so no role may still show it or a group inside it.
TEST(NodeSnap, AResetTakesItsOverlayOutOfTheRolesAndTheSnapCanRunAgain) {
  SnapFixture f;
  auto* snap = f.Run(std::make_unique<TklSnapNodeCommand>());
  TklEntities* overlay = snap->GetOverlayEntities();
  TklEntities* targets = f.manager->GetSelectableEntities();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(f.manager->GetDisplayedEntities(), overlay);
  // The selectable targets are a group inside the overlay, so both pointers have to leave the
  // roles before the overlay is freed.
  ASSERT_TRUE(overlay->Contains(targets));
  ASSERT_NE(FindEntityOf<TklNodeEntity>(targets), nullptr);

  snap->Reset();
  f.manager->RefreshDisplay();
  EXPECT_EQ(snap->GetOverlayEntities(), nullptr);
  for (TklEntities* role : ShownLists(f)) {
    EXPECT_NE(role, overlay);
    EXPECT_NE(role, targets);
    // Walking what is shown reads freed memory if the overlay stayed.
    EXPECT_EQ(FindEntityOf<TklNodeEntity>(role), nullptr);
  }

  // Shows a new overlay after the reset, so the marker has to be searched again; the earlier lists
  // are gone.
  snap->Redisplay();
  auto* marker = FindEntityOf<TklNodeEntity>(f.manager->GetSelectableEntities());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(f.manager->GetDisplayedEntities(), snap->GetOverlayEntities());
  ActionPick::Pick(snap->GetAction(), marker);
  EXPECT_TRUE(snap->IsFinished());
  EXPECT_EQ(snap->GetLinkNode(), marker->Owner());
  EXPECT_EQ(snap->GetPart(), f.centre);
}

TEST(NodeSnap, AFinishedSnapFreedWithItsOverlayLeavesNoRoleShowingIt) {
  SnapFixture f;
  auto* snap = f.Run(std::make_unique<TklSnapNodeCommand>());
  TklEntities* overlay = snap->GetOverlayEntities();
  auto* marker = FindEntityOf<TklNodeEntity>(f.manager->GetSelectableEntities());
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(snap->GetAction(), marker);
  // The snap has finished and may be freed here, so from this line on its pointer is not used. The
  // overlay pointer is only compared, never followed.
  f.manager->FreeCommandGarbage();
  f.manager->RefreshDisplay();
  for (TklEntities* role : ShownLists(f)) {
    EXPECT_NE(role, overlay);
    EXPECT_EQ(FindEntityOf<TklNodeEntity>(role), nullptr);
  }
}

// ---- Point snap

TEST(PointSnap, AClickOnAPointMarkerSetsItsPartAndHoldsEveryHoverOnThePoint) {
  SnapFixture f;
  auto* composite = f.Run(std::make_unique<TklSnapSelectPoint3DPointCommand>());
  // This composite has no dialog, so the part can only be set by a pick in the view.
  EXPECT_EQ(composite->GetDialogForm(), nullptr);
  // The first point marker of the second part: its start.
  TklPointEntity* marker = nullptr;
  auto* targets = f.manager->GetSelectableEntities();
  ASSERT_NE(targets, nullptr);
  // Stops at the first marker with X 2000. The first part's axis ends at 1000, so none of its
  // points can match.
  for (int i = 0; i < targets->Count() && !marker; ++i) {
    auto* point = FindEntityOf<TklPointEntity>(targets->Items(i));
    if (point && point->GetPoint().X == 2000) marker = point;
  }
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(composite->GetAction(), marker);
  EXPECT_EQ(composite->GetPart(), f.bare);
  EXPECT_EQ(composite->GetPointEntity(), marker);
  ASSERT_EQ(f.manager->GetCurrentCommand(), composite->GetSelectCommand());
  InnerHoverLog log(composite);
  ActionPick::Hover(composite->GetAction(), SnapPoint(3, 4, 5));
  ActionPick::Hover(composite->GetAction(), SnapPoint(-3, 0, 9));
  // Both hovers are held on the marker's point, and the click at the origin below gives that point
  // too.
  EXPECT_EQ(log.Points, (std::vector<TqmXYZArray>(2, TqmXYZArray{2000, 0, 0})));
  ActionPick::Select(composite->GetAction(), SnapPoint(0, 0, 0));
  EXPECT_TRUE(composite->IsComplete());
  EXPECT_EQ(SnapXYZ(composite->GetPoint()), (TqmXYZArray{2000, 0, 0}));
}

TEST(PointSnap, WithoutAPointEntityTheModifierStandsAtTheOrigin) {
  TklSnapPointCommand snap;
  std::unique_ptr<TklModify> modifier = snap.CreateModifier();
  auto* node = dynamic_cast<Tkl3DNodeModifier*>(modifier.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(SnapXYZ(node->GetNodePoint()), (TqmXYZArray{0, 0, 0}));
  EXPECT_EQ(node->GetNodePoint().W, 1.0);
  // The point is passed by reference and overwritten, so (5, 6, 7) comes back as the origin.
  TqmPointRec tracked = SnapPoint(5, 6, 7);
  node->ModifyPoint(nullptr, tracked);
  EXPECT_EQ(SnapXYZ(tracked), (TqmXYZArray{0, 0, 0}));
}

// ---- Face snap

// A face list that remembers what it was told.
class FakeFaceList : public TklFaceListControl {
 public:
  TklSurfaceModel* ShownModel() const override { return model_; }
  void ShowModel(TklSurfaceModel* model) override { model_ = model; }
  void SelectEntity(TklFacePolygonEntity* entity) override { Selected = entity; }
  TklFacePolygonEntity* Selected = nullptr;

 private:
  TklSurfaceModel* model_ = nullptr;
};

// Gives its only part a box as surface, a 10 by 10 square at Z 0 extruded by 10, before the
// command runs, because the snap looks for its surface part on starting. Face and frame are
// fetched afterwards, since they belong to the running command. The face is the first one found in
// the snap's group.
struct FaceSnapFixture {
  FaceSnapFixture() {
    part = AddAxisPart(design, SnapPoint(0, 0, 0), 10.0);
    auto base = std::make_unique<TklFacePolygon>();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
      base->AddFaceVertexXYZ(x, y, 0, true, nullptr, 0);
    part->SetSurfaceModel(base->Extrude(ZAxisVector, 10));
    manager = TklDesignManager::CreateFor(&design);
    manager->SetCADSystem(&cad);
    composite = static_cast<TklSnapSelectFace3DPointCommand*>(
        manager->RunCommand(std::make_unique<TklSnapSelectFace3DPointCommand>()));
    face = FindEntityOf<TklFacePolygonEntity>(&composite->Snap()->FaceGroup());
    frame = composite->GetAction()->FindByClass<TklFaceCoordSystemAction>();
  }
  // Reads the frame's matrix afresh on each call, so a test sees the state after its latest hover.
  TqmMatrixRec Matrix() const {
    TqmMatrixRec matrix;
    frame->GetMatrix(matrix);
    return matrix;
  }
  LineDesign design;
  AxisLinePart* part = nullptr;
  std::unique_ptr<TklDesignManager> manager;
  RecordingCADSystem cad;
  TklSnapSelectFace3DPointCommand* composite = nullptr;
  TklFacePolygonEntity* face = nullptr;
  TklFaceCoordSystemAction* frame = nullptr;
};

TEST(FaceSnap, StartingWithOneSnapPartMakesItTheSurfacePart) {
  FaceSnapFixture f;
  EXPECT_EQ(f.composite->Snap()->GetSurfacePart(), f.part);
  ASSERT_NE(f.face, nullptr);
  ASSERT_NE(f.frame, nullptr);
  // The frame exists from the start but stays disabled until a face is hovered.
  EXPECT_FALSE(f.frame->IsEnabled());
  FakeFaceList list;
  f.composite->SetFaceListControl(&list);
  // The list was attached after the command had started and must still receive the model at once.
  EXPECT_EQ(list.ShownModel(), f.part->GetSurfaceModel());
  // The list is destroyed before the fixture, so the command has to let go of it first.
  f.composite->SetFaceListControl(nullptr);
}

TEST(FaceSnap, HoveringAFaceShowsItsFrameForTheOptionsAndLeavingItHidesIt) {
  FaceSnapFixture f;
  TklAction* action = f.composite->GetAction();
  ActionPick::Hover(action, SnapPoint(1, 1, 0), f.face);
  EXPECT_TRUE(f.frame->IsEnabled());
  EXPECT_EQ(f.frame->GetFace(), f.face);
  // The expected matrix is computed by the face from the snap's current options, so the test does
  // not depend on which face was found.
  EXPECT_TRUE(f.Matrix().SameAs(f.face->PositionFrame(f.composite->Snap()->Options())));
  EXPECT_TRUE(action->FindByClass<TklSnapCrossAction>()->IsSnapped());
  ActionPick::Hover(action, SnapPoint(50, 50, 50));
  EXPECT_FALSE(f.frame->IsEnabled());
  EXPECT_EQ(f.frame->GetFace(), nullptr);
  EXPECT_FALSE(action->FindByClass<TklSnapCrossAction>()->IsSnapped());

  // A face chosen from the list stays over empty space.
  FakeFaceList list;
  f.composite->SetFaceListControl(&list);
  // A choice in the list goes to the snap and comes back as a selection of the matching entity,
  // which the fake keeps.
  list.ChooseFace(f.face->Face());
  EXPECT_EQ(list.Selected, f.face);
  // The same hover over empty space hid the frame above; now the chosen face keeps it showing.
  ActionPick::Hover(action, SnapPoint(50, 50, 50));
  EXPECT_TRUE(f.frame->IsEnabled());
  EXPECT_EQ(f.composite->Snap()->GetCurrentFaceEntity(), f.face);
  f.composite->SetFaceListControl(nullptr);
}

TEST(FaceSnap, ADirectionChangeReoffersThePointAndAnIndexOfMinusOneKeepsTheMode) {
  FaceSnapFixture f;
  TklPlatformForm form(nullptr);
  auto* first = new TklPlatformComboBox(&form);
  first->SetParent(&form);
  auto* second = new TklPlatformComboBox(&form);
  second->SetParent(&form);
  f.composite->SetFirstDirectionCombo(first);
  f.composite->SetSecondDirectionCombo(second);
  EXPECT_EQ(first->Count(), 5);
  EXPECT_EQ(second->Count(), 9);
  // The second combo has nine entries counted from 0, so this is the last one.
  EXPECT_EQ(second->Item(8), "Distance-90");
  EXPECT_EQ(first->ItemIndex(), 0);
  TklAction* action = f.composite->GetAction();
  SnapSignalCounter reoffers;
  reoffers.Listen(action, TklSignalKey(action, TKL_OPERATION(TklAction, SignalVectorAccepted)));
  ActionPick::Hover(action, SnapPoint(1, 1, 0), f.face);

  ChooseItem(first, 1);
  EXPECT_EQ(f.composite->Snap()->Options().FirstMode, 1);
  EXPECT_EQ(reoffers.Count, 1);
  // An index of -1 means nothing is chosen. The mode stays at 1, but the point is still offered
  // again, as the total of 3 after three choices shows.
  ChooseItem(first, -1);
  EXPECT_EQ(f.composite->Snap()->Options().FirstMode, 1);
  ChooseItem(second, 6);
  EXPECT_EQ(f.composite->Snap()->Options().SecondMode, 6);
  EXPECT_EQ(reoffers.Count, 3);
  // The frame of the next hover follows the new options.
  ActionPick::Hover(action, SnapPoint(1, 1, 0), f.face);
  // The options name first mode 1 and second mode 6, the two choices made above.
  EXPECT_TRUE(f.Matrix().SameAs(f.face->PositionFrame(TklFacePositionOptions(1, 0, 6, 0))));
  // The form and its combos go before the fixture, so both are detached from the composite first.
  f.composite->SetFirstDirectionCombo(nullptr);
  f.composite->SetSecondDirectionCombo(nullptr);
}

TEST(FaceSnap, AClickOnAFaceSetsFaceAndPartAndTheSelectGivesThePoint) {
  FaceSnapFixture f;
  SnapSignalCounter faces;
  faces.Listen(f.composite, TklSignalKey(f.composite, TKL_OPERATION(TklSnapSelectFace3DPointCommand, SignalFaceChanged)));
  ActionPick::Pick(f.composite->GetAction(), f.face);
  EXPECT_EQ(faces.Count, 1);
  EXPECT_EQ(f.composite->GetFace(), f.face->Face());
  EXPECT_EQ(f.composite->GetPart(), f.part);
  EXPECT_EQ(f.composite->GetPickedFaceEntity(), f.face);
  EXPECT_EQ(f.composite->GetModifier(), nullptr);
  ASSERT_EQ(f.manager->GetCurrentCommand(), f.composite->GetSelectCommand());
  // No modifier holds the point here, so the clicked (2, 3, 0) is delivered unchanged.
  ActionPick::Select(f.composite->GetAction(), SnapPoint(2, 3, 0));
  EXPECT_TRUE(f.composite->IsComplete());
  EXPECT_EQ(SnapXYZ(f.composite->GetPoint()), (TqmXYZArray{2, 3, 0}));
}

}  // namespace
