/*
 * Checks the commands that move or duplicate parts by two picks, a from-point and then a to-point,
 * with the parts or their copies landing displaced by the difference. Each test fills a four-part
 * design, opens a window on it, starts a command through the manager and then feeds picks to
 * whatever command is current, because control passes from the from-picker to the to-picker of a
 * nested move command. Expected places are worked out from the built coordinates, and links are
 * checked next to them, since plain, unlinking and duplicating moves treat links differently. A
 * table of cases at the end compares the status bar path of four command classes in both steps.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartMovePointSelect.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelNodeEntity.h"
#include "platform/KelPlatformButton.h"
#include "ui/KelPropertyEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Three linked segments along X (1-2-3) and a loose fourth above them.
struct ByPointWindow : PartWindow {
  // Build runs inside the base initializer, so PartWindow receives a design that already holds its
  // four parts. The window is given the design's address, which is why the tests declare the
  // design first: it is then destroyed after the window.
  explicit ByPointWindow(SegmentDesign& design) : PartWindow(&Build(design)) {}
  static SegmentDesign& Build(SegmentDesign& design) {
    BuildThreeLinkedSegments(design);
    // Part 4 is the target or the lone moved part in these tests. Its node 1 sits at (0, 5, 0) and
    // its node 2 at (1, 5, 0), and it gets no link here.
    design.AddSegment(Pt(0, 5, 0), Pt(1, 5, 0));
    return design;
  }
  // Ownership goes to the manager and the pointer returned does not own the command. The cast back
  // to T is unchecked, so it relies on RunCommand returning the very command it was given.
  template <class T>
  T* Run(std::unique_ptr<T> command) {
    return static_cast<T*>(manager->RunCommand(std::move(command)));
  }
  // The node snap of the current picker is live: a click on the node's
  // marker, then anywhere.
  void PickNode(LinkNodetyp* node) {
    // The marker is looked up at the moment of the pick, among the entities selectable just then,
    // and matched by its owner node. A failed assertion leaves only this helper; the calling test
    // carries on.
    auto* marker = FindEntityWhere<TklNodeEntity>(manager->GetSelectableEntities(),
                                                 [node](TklNodeEntity& e) { return e.Owner() == node; });
    ASSERT_NE(marker, nullptr);
    ActionPick::Pick(Act(), marker);
    // The click point lies far from each node on purpose. If the from-point still comes out as (1,
    // 5, 0), it was the snap to the marker that set it and not the click.
    ActionPick::Select(Act(), Pt(70, 70, 70));
  }
  // The view action of the current command.
  TklAction* Act() { return manager->GetCurrentCommand()->GetAction(); }
};

// Indexes count from 1, like those of GetPart. Callers dereference the result as a temporary, so
// the list lives until the end of the statement that builds and runs the command.
std::unique_ptr<TklParts> ByPointParts(Assemblytyp& design, std::initializer_list<int> indexes) {
  auto parts = std::make_unique<TklParts>();
  for (int i : indexes) parts->AddPart(design.GetPart(i));
  return parts;
}

// The cast is unchecked and holds because the designs here are built from segments alone.
SegmentPart& ByPointSeg(Assemblytyp& design, int i) { return static_cast<SegmentPart&>(*design.GetPart(i)); }

// The tolerance is needed for the turned parts, whose coordinates come out of sines and cosines
// and need not be exact.
void ExpectAt(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

}  // namespace

TEST(PartMoveByPoint, NodeModeAnchorsAtThePickedNodeAndMovesFromIt) {
  SegmentDesign design;
  ByPointWindow window(design);
  auto* command = window.Run(std::make_unique<TklPartMovePointSelectCommand>(
      TklPartMovePointSelectCommand::kNodeMode, &design, *ByPointParts(design, {4}), 0));
  EXPECT_EQ(command->GetName(), "Move Parts");
  EXPECT_EQ(command->FromPicker()->GetName(), "Select From Point");
  EXPECT_TRUE(command->FromPicker()->NodeSnap()->IsEnabled());
  EXPECT_FALSE(command->FromPicker()->FreeSelect()->IsEnabled());
  EXPECT_NE(dynamic_cast<TSelectPointDialogForm*>(command->GetSelectDialogForm()), nullptr);
  EXPECT_NE(dynamic_cast<TSelectRelativePointDialogForm*>(command->GetMoveDialogForm()), nullptr);
  // The from-pick snaps only to the parts that move.
  EXPECT_EQ(command->GetSnapParts().Count(), 1);
  // Node 2 is the end of part 4 at (1, 5, 0). Picking the end instead of the start shows that the
  // move is measured from the picked node and not from the part's origin.
  LinkNodetyp* from = design.GetPart(4)->GetNode(2);
  window.PickNode(from);
  EXPECT_EQ(command->GetFromNode(), from);
  EXPECT_EQ(command->GetFromPart(), design.GetPart(4));
  EXPECT_EQ(command->MoveCommand()->GetFromNode(), from);
  ExpectAt(command->MoveCommand()->GetFromPoint(), 1, 5, 0);
  // The from-pick was in node mode, yet the to-pick begins with free selection. This is asserted
  // because the next pick goes to whichever command is current.
  ASSERT_EQ(window.manager->GetCurrentCommand(), command->MoveCommand()->Picker()->FreeSelect());
  // A free to-pick: the part moves by the way from the node.
  ActionPick::Select(window.Act(), Pt(4, 4, 0));
  // From (1, 5, 0) to (4, 4, 0) is a step of (3, -1, 0), which takes the start from (0, 5, 0) to
  // (3, 4, 0).
  ExpectAt(ByPointSeg(design, 4).End(), 4, 4, 0);
  ExpectAt(ByPointSeg(design, 4).Start(), 3, 4, 0);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}

TEST(PartMoveByPoint, UnlinkAndMoveLeavesNoLinkOutsideTheMovedPartsEvenAfterANodePick) {
  SegmentDesign design;
  ByPointWindow window(design);
  // Parts 2 and 3 share a link with each other, and part 2 has another to part 1 outside the
  // selection. Only the second kind may be cut.
  window.Select({2, 3});
  window.manager->StartUnlinkCommand();
  // The current command is by now a picker nested inside, so the command itself is fetched as the
  // last child of the root. The checked cast turns a wrong type into a null pointer that the
  // assertion catches.
  auto* command = dynamic_cast<TklPartUnlinkPointSelectCommand*>(window.manager->GetCommandManager()->Root().LastChild());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetName(), "Unlink and Move Parts");
  // From the free end of part 3 to a node of the loose part 4.
  window.PickNode(design.GetPart(3)->GetNode(2));
  // The to-pick starts in free mode, and PickNode needs a live node snap, so the mode is switched
  // first.
  command->MoveCommand()->ActivateNodeMode();
  window.PickNode(design.GetPart(4)->GetNode(1));
  // The step is (-3, 5, 0), from (3, 0, 0) to (0, 5, 0). The end of part 3 now coincides with node
  // 1 of part 4, and still no link may arise between them.
  ExpectAt(ByPointSeg(design, 3).End(), 0, 5, 0);
  EXPECT_FALSE(design.ArePartsLinked(*design.GetPart(3), *design.GetPart(4)));
  EXPECT_FALSE(design.ArePartsLinked(*design.GetPart(1), *design.GetPart(2)));
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(2), *design.GetPart(3)));
  EXPECT_EQ(design.LinkCountOfPart(4, 0), 0);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}

TEST(PartMoveByPoint, DuplicatePlacesLinkedCopiesAndLeavesTheSources) {
  SegmentDesign design;
  ByPointWindow window(design);
  std::vector<std::int32_t> ids;
  // The IDs are kept by position, so that the check after the placing shows both that the sources
  // kept their identity and that the copies were appended behind them.
  for (int i = 1; i <= 4; ++i) ids.push_back(design.GetPart(i)->GetID());
  auto* command = window.Run(std::make_unique<TklPartDuplicatePointSelectCommand>(
      TklPartMovePointSelectCommand::kNodeMode, &design, *ByPointParts(design, {1, 2}), 0));
  // From the start of part 1 to the free end of the loose part 4.
  window.PickNode(design.GetPart(1)->GetNode(1));
  // The copies exist as soon as the from-point is known, in a design of their own, and the real
  // design gains them only with the to-pick.
  ASSERT_NE(command->DuplicateDesign(), nullptr);
  EXPECT_EQ(command->DuplicateDesign()->PartCount(), 2);
  command->MoveCommand()->ActivateNodeMode();
  window.PickNode(design.GetPart(4)->GetNode(2));
  // Four sources and two copies. Parts 5 and 6 are fetched by index below, so a wrong count has to
  // stop the test here.
  ASSERT_EQ(design.PartCount(), 6);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(design.GetPart(i)->GetID(), ids[static_cast<std::size_t>(i - 1)]);
  ExpectAt(ByPointSeg(design, 1).Start(), 0, 0, 0);
  ExpectAt(ByPointSeg(design, 2).End(), 2, 0, 0);
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(1), *design.GetPart(2)));
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(2), *design.GetPart(3)));
  // The copies: new IDs, their own link, and the copy's from-node linked.
  EXPECT_EQ(design.GetPart(5)->GetID(), 5);
  EXPECT_EQ(design.GetPart(6)->GetID(), 6);
  // The step is (1, 5, 0), from (0, 0, 0) to the free end of part 4. The end of the second copy
  // therefore goes from (2, 0, 0) to (3, 5, 0).
  ExpectAt(ByPointSeg(design, 5).Start(), 1, 5, 0);
  ExpectAt(ByPointSeg(design, 6).End(), 3, 5, 0);
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(5), *design.GetPart(6)));
  // The link at the target goes to the copy of the picked part, not to part 1, from which the node
  // was picked.
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(4), *design.GetPart(5)));
  EXPECT_FALSE(design.ArePartsLinked(*design.GetPart(4), *design.GetPart(1)));
  // The placed copies have left the interim design, so nothing remains there to be placed twice.
  EXPECT_TRUE(command->DuplicateDesign()->IsEmpty());
}

TEST(PartMoveByPoint, TheLayoutMoveTurnsInIncrementsAndPlacesThePartsTurned) {
  SegmentDesign design;
  ByPointWindow window(design);
  auto* command = window.Run(
      std::make_unique<TklLayoutPartMovePointSelectCommand>(&design, 0, *ByPointParts(design, {4})));
  // Angles are held in radians, while the edits show and take degrees.
  EXPECT_NEAR(command->Increment(), 5 * std::numbers::pi / 180, 1e-12);
  ASSERT_NE(command->GetClockwiseButton(), nullptr);
  for (int i = 0; i < 3; ++i) command->GetClockwiseButton()->Click();
  // Clockwise counts as negative: three clicks of 5 degrees give -15, and one click back gives
  // -10.
  EXPECT_NEAR(command->Angle(), -15 * std::numbers::pi / 180, 1e-12);
  EXPECT_NEAR(command->GetAngleEdit()->GetValue(), -15.0, 1e-9);
  command->GetAnticlockwiseButton()->Click();
  EXPECT_NEAR(command->GetAngleEdit()->GetValue(), -10.0, 1e-9);
  // Degrees typed into the edits.
  TypeAndEnter(command->GetIncrementEdit(), "30");
  EXPECT_NEAR(command->Increment(), std::numbers::pi / 6, 1e-12);
  // A typed angle replaces the -10 reached by the buttons; it is not added to it.
  TypeAndEnter(command->GetAngleEdit(), "90");
  EXPECT_NEAR(command->Angle(), std::numbers::pi / 2, 1e-12);
  // From the start of part 4 to (5, 5, 0): moved there, then turned a
  // quarter about the vertical through it.
  ActionPick::Select(window.Act(), Pt(0, 5, 0));
  ASSERT_EQ(window.manager->GetCurrentCommand(), command->MoveCommand()->Picker()->FreeSelect());
  ActionPick::Hover(window.Act(), Pt(5, 5, 0));
  ActionPick::Select(window.Act(), Pt(5, 5, 0));
  // Moved without a turn, the part would end at (6, 5, 0). The positive quarter turn about (5, 5,
  // 0) swings the end to (5, 6, 0) and leaves the start in place.
  ExpectAt(ByPointSeg(design, 4).Start(), 5, 5, 0);
  ExpectAt(ByPointSeg(design, 4).End(), 5, 6, 0);
}

TEST(PartMoveByPoint, TheLayoutDuplicatePlacesTurnedCopiesWithNewIDsAndLeavesTheParts) {
  SegmentDesign design;
  ByPointWindow window(design);
  auto* command = window.Run(
      std::make_unique<TklLayoutPartDuplicatePointSelectCommand>(&design, 0, *ByPointParts(design, {4})));
  // The angle is typed before the from-pick, so it has to carry over to the copy made afterwards.
  TypeAndEnter(command->GetAngleEdit(), "90");
  // From the start of part 4 to (5, 5, 0).
  ActionPick::Select(window.Act(), Pt(0, 5, 0));
  ASSERT_NE(command->DuplicateDesign(), nullptr);
  EXPECT_EQ(command->DuplicateDesign()->PartCount(), 1);
  ActionPick::Hover(window.Act(), Pt(5, 5, 0));
  ActionPick::Select(window.Act(), Pt(5, 5, 0));
  ASSERT_EQ(design.PartCount(), 5);
  // The part stays; its copy is placed turned, with a new ID.
  ExpectAt(ByPointSeg(design, 4).Start(), 0, 5, 0);
  ExpectAt(ByPointSeg(design, 4).End(), 1, 5, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(design.GetPart(5)->GetID(), design.GetPart(i)->GetID()) << i;
  EXPECT_GT(design.GetPart(5)->GetID(), 0);
  ExpectAt(ByPointSeg(design, 5).Start(), 5, 5, 0);
  ExpectAt(ByPointSeg(design, 5).End(), 5, 6, 0);
  EXPECT_TRUE(command->DuplicateDesign()->IsEmpty());
}

// One command class with the two status paths expected of it. Make returns the base pointer, so
// that the four classes fit one signature.
struct StatusPathCase {
  const char* Name;
  std::function<std::unique_ptr<TklPartMovePointSelectCommand>(Assemblytyp&, const TklParts&)> Make;
  // The status bar while the from-point and then the to-point is asked for.
  const char* FromStatus;
  const char* ToStatus;
};

// GoogleTest finds this through the namespace of its argument, so it stands beside the type,
// outside the unnamed namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const StatusPathCase& c, std::ostream* os) { *os << c.Name; }

namespace {

// A refused status text is recorded as a failure without stopping the test, so the comparison by
// the caller still runs.
std::string MoveStatusOf(ByPointWindow& window) {
  std::string text;
  EXPECT_TRUE(window.manager->GetCurrentCommand()->GetStatusText(text));
  return text;
}

}  // namespace

class PartMoveStatusPath : public ::testing::TestWithParam<StatusPathCase> {};

// The status bar names the command the user chose, whatever it runs inside.
TEST_P(PartMoveStatusPath, NamesTheCommandTheUserChose) {
  const StatusPathCase& c = GetParam();
  SegmentDesign design;
  ByPointWindow window(design);
  window.Run(c.Make(design, *ByPointParts(design, {4})));
  EXPECT_EQ(MoveStatusOf(window), c.FromStatus);
  // One free pick on the start of part 4 ends the first step. It needs no marker, because each
  // case starts in free mode.
  ActionPick::Select(window.Act(), Pt(0, 5, 0));
  EXPECT_EQ(MoveStatusOf(window), c.ToStatus);
}

// The path runs from the outer command to the innermost one. A duplicate shows "Move Parts" in
// second place, because its second step runs through a nested move, while its own name stays in
// front.
INSTANTIATE_TEST_SUITE_P(
    MoveAndDuplicate, PartMoveStatusPath,
    ::testing::Values(
        StatusPathCase{"Move",
                       [](Assemblytyp& d, const TklParts& p) {
                         return std::make_unique<TklPartMovePointSelectCommand>(
                             TklPartMovePointSelectCommand::kFreeMode, &d, p, 0);
                       },
                       "Move Parts > Select From Point > Select Point",
                       "Move Parts > Move Parts > Select To Point > Select Point"},
        StatusPathCase{"Duplicate",
                       [](Assemblytyp& d, const TklParts& p) {
                         return std::make_unique<TklPartDuplicatePointSelectCommand>(
                             TklPartMovePointSelectCommand::kFreeMode, &d, p, 0);
                       },
                       "Duplicate Parts > Select From Point > Select Point",
                       "Duplicate Parts > Move Parts > Select To Point > Select Point"},
        StatusPathCase{"LayoutMove",
                       [](Assemblytyp& d, const TklParts& p) {
                         return std::make_unique<TklLayoutPartMovePointSelectCommand>(&d, 0, p);
                       },
                       "Move Parts > Select From Point > Select Point",
                       "Move Parts > Move Parts > Select To Point > Select Point"},
        StatusPathCase{"LayoutDuplicate",
                       [](Assemblytyp& d, const TklParts& p) {
                         return std::make_unique<TklLayoutPartDuplicatePointSelectCommand>(&d, 0, p);
                       },
                       "Duplicate Parts > Select From Point > Select Point",
                       "Duplicate Parts > Move Parts > Select To Point > Select Point"}),
    [](const ::testing::TestParamInfo<StatusPathCase>& info) { return std::string(info.param.Name); });
