/*
 * Drives the part move command with simulated hovers, picks and selects, then checks where the
 * parts end up, what is linked and which command is current. Each test builds a MoveWindow over a
 * design, hands a command to Run, feeds events to the action from GetAction and reads the design
 * back. The design is declared before the window that points at it, so it outlives that window.
 * Design indexes start at 1, while indexes into a TklParts list start at 0.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three linked segments along X and a loose fourth one above them.
struct MoveWindow : PartWindow {
  // Used as the constructor's argument, Build finishes before the window is constructed, so the
  // window starts on a design that already holds all four parts.
  explicit MoveWindow(SegmentDesign& design) : PartWindow(&design) {}
  static SegmentDesign& Build(SegmentDesign& design) {
    BuildThreeLinkedSegments(design);
    design.AddSegment(Pt(0, 5, 0), Pt(1, 5, 0));
    return design;
  }
  // Ownership passes to the manager. The returned pointer only borrows the command, so tests use
  // it for reads and events and never delete it.
  TklPartMoveCommand* Run(std::unique_ptr<TklPartMoveCommand> command) {
    return static_cast<TklPartMoveCommand*>(manager->RunCommand(std::move(command)));
  }
  // As a click on the node's marker, then anywhere.
  void PickNode(TklPartMoveCommand& move, LinkNodetyp* node) {
    // Node mode comes first, because the marker is then looked up among the entities selectable at
    // that moment.
    move.ActivateNodeMode();
    auto* marker = FindEntityWhere<TklNodeEntity>(manager->GetSelectableEntities(),
                                                 [node](TklNodeEntity& e) { return e.Owner() == node; });
    ASSERT_NE(marker, nullptr);
    ActionPick::Pick(move.GetAction(), marker);
    // The point lies far from every segment, so a part landing on the node shows that the picked
    // marker, not this point, set the target.
    ActionPick::Select(move.GetAction(), Pt(50, 50, 50));
  }
};

// Indexes are the design's, from 1, and a repeated index is passed to AddPart again. The caller
// owns the list but not the parts in it.
std::unique_ptr<TklParts> MovePartsOf(Assemblytyp& design, std::initializer_list<int> indexes) {
  auto parts = std::make_unique<TklParts>();
  for (int i : indexes) parts->AddPart(design.GetPart(i));
  return parts;
}

// The cast is unchecked, so the part at i must be a SegmentPart.
SegmentPart& MoveSeg(Assemblytyp& design, int i) { return static_cast<SegmentPart&>(*design.GetPart(i)); }

}  // namespace

TEST(PartMoveCommand, AFreePickMovesByThePreviewsMatrixAndHoveringMovesOnlyThePreview) {
  SegmentDesign design;
  MoveWindow window(MoveWindow::Build(design));
  // The dereferenced list is a temporary that dies at the end of this statement; the from point is
  // the start of part 4.
  auto* move = window.Run(TklPartMoveCommand::CreateFromPoint(&design, *MovePartsOf(design, {4}), Pt(0, 5, 0), 0));
  EXPECT_EQ(move->GetName(), "Move Parts");
  EXPECT_EQ(move->Picker()->GetName(), "Select To Point");
  EXPECT_TRUE(move->HasOption(TklPartMoveCommand::kLinkFromNode));
  ASSERT_EQ(window.manager->GetCurrentCommand(), move->Picker()->FreeSelect());
  // The moving part is no target.
  EXPECT_EQ(move->GetSnapParts().Count(), 3);
  EXPECT_FALSE(move->GetSnapParts().HasPart(design.GetPart(4)));
  EXPECT_FALSE(move->GetPickableParts().HasPart(design.GetPart(4)));
  ASSERT_NE(move->PreviewEntities(), nullptr);
  EXPECT_EQ(move->PreviewEntities()->Count(), 1);

  SnapSignalCounter hovered;
  hovered.Listen(move, TklSignalKey(move, TKL_OPERATION(TklPartMoveCommand, SignalMovePointHovered)));
  ActionPick::Hover(move->GetAction(), Pt(2, 7, 0));
  EXPECT_EQ(hovered.Count, 1);
  EXPECT_EQ(SnapXYZ(move->GetToPoint()), (TqmXYZArray{2, 7, 0}));
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{0, 5, 0}));
  // Taken by value before the pick. The matrix shifts by (2, 2, 0), which later puts the part's
  // end at (3, 7, 0) from (1, 5, 0).
  const TqmMatrixRec shown = move->GetMoveMatrix();
  EXPECT_EQ(SnapXYZ(shown.TransformPoint(Pt(0, 5, 0))), (TqmXYZArray{2, 7, 0}));

  // Read before the pick, so the checks below can tell a part moved in place from one replaced
  // under a new ID.
  const int id = design.GetPart(4)->GetID();
  ActionPick::Select(move->GetAction(), Pt(2, 7, 0));
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{2, 7, 0}));
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).End()), (TqmXYZArray{3, 7, 0}));
  EXPECT_EQ(design.GetPart(4)->GetID(), id);
  EXPECT_EQ(design.PartCount(), 4);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}

TEST(PartMoveCommand, APartListedTwiceIsListedAndMovedOnce) {
  SegmentDesign design;
  MoveWindow window(MoveWindow::Build(design));
  auto* move =
      window.Run(TklPartMoveCommand::CreateFromPoint(&design, *MovePartsOf(design, {4, 4, 4}), Pt(0, 5, 0), 0));
  ASSERT_EQ(move->GetMoveParts().Count(), 1);
  EXPECT_EQ(move->GetMoveParts().GetPart(0), design.GetPart(4));
  EXPECT_EQ(move->GetSnapParts().Count(), 3);
  ActionPick::Select(move->GetAction(), Pt(0, 7, 0));
  // One shift of 2 in Y gives 7; a shift for each of the three listings would give 11.
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{0, 7, 0}));
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).End()), (TqmXYZArray{1, 7, 0}));
}

TEST(PartMoveCommand, ANodePickFromAFromNodeLinksExactlyThatPair) {
  SegmentDesign design;
  MoveWindow window(MoveWindow::Build(design));
  LinkNodetyp* from = design.GetPart(4)->GetNode(1);
  LinkNodetyp* target = design.GetPart(3)->GetNode(2);
  auto* move = window.Run(TklPartMoveCommand::Create(&design, *MovePartsOf(design, {4}), from, 0));
  EXPECT_EQ(SnapXYZ(move->GetFromPoint()), (TqmXYZArray{0, 5, 0}));
  EXPECT_EQ(move->FromNodePart(), design.GetPart(4));
  window.PickNode(*move, target);
  EXPECT_EQ(move->GetPickedNode(), target);
  // The from node goes from (0, 5, 0) onto the far end of the chain, a shift of (3, -5, 0).
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{3, 0, 0}));
  EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(3), *design.GetPart(4)));
  EXPECT_FALSE(design.ArePartsLinked(*design.GetPart(2), *design.GetPart(4)));
  EXPECT_FALSE(design.ArePartsLinked(*design.GetPart(1), *design.GetPart(4)));
  // The count catches a link to anything besides part 3.
  EXPECT_EQ(design.LinkCountOfPart(4, 0), 1);
}

TEST(PartMoveCommand, APointSnapMovesWithoutLinking) {
  SegmentDesign design;
  MoveWindow window(MoveWindow::Build(design));
  auto* move =
      window.Run(TklPartMoveCommand::Create(&design, *MovePartsOf(design, {4}), design.GetPart(4)->GetNode(1), 0));
  // The marker search below skips node entities, so the pick rests on a plain point even though a
  // node sits at the same place.
  move->ActivatePointMode();
  // The point marker at the start of the first part.
  auto* marker = FindEntityWhere<TklPointEntity>(window.manager->GetSelectableEntities(),
                                                [](TklPointEntity& e) { return e.GetPoint().X == 0 && e.GetPoint().Y == 0 && !dynamic_cast<TklNodeEntity*>(&e); });
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(move->GetAction(), marker);
  ActionPick::Select(move->GetAction(), Pt(40, 0, 0));
  EXPECT_EQ(move->GetPickedPart(), design.GetPart(1));
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{0, 0, 0}));
  // The start now coincides with the start of part 1, yet sharing a position makes no link.
  EXPECT_EQ(design.LinkCountOfPart(4, 0), 0);
}

TEST(PartMoveCommand, APastedDesignsPartsArriveAboveTheHighestIDAndOptionOneLeavesThemInPlace) {
  for (bool move : {true, false}) {
    SegmentDesign design;
    MoveWindow window(MoveWindow::Build(design));
    SegmentDesign pasted;
    pasted.AddSegment(Pt(0, 0, 9), Pt(1, 0, 9));
    pasted.AddSegment(Pt(1, 0, 9), Pt(2, 0, 9));
    // Linked before the move, so the test can check that the link survives the change of design.
    pasted.LinkPartNodes(1, 2, 2, 1);
    auto made = TklPartMoveCommand::CreateFromPoint(&design, *MovePartsOf(pasted, {1, 2}), Pt(0, 0, 9), 0);
    // Set while the test still owns the command, before Run takes it.
    made->SetOption(TklPartMoveCommand::kDoNotMove, !move);
    auto* command = window.Run(std::move(made));
    // Nothing of the pasted design is offered as a target.
    EXPECT_EQ(command->GetSnapParts().Count(), 4);
    ActionPick::Select(command->GetAction(), Pt(10, 0, 9));
    // Fatal on failure, since the lines below read parts 5 and 6.
    ASSERT_EQ(design.PartCount(), 6);
    EXPECT_TRUE(pasted.IsEmpty());
    EXPECT_EQ(design.GetPart(5)->GetID(), 5);
    EXPECT_EQ(design.GetPart(6)->GetID(), 6);
    EXPECT_TRUE(design.ArePartsLinked(*design.GetPart(5), *design.GetPart(6)));
    // The pick is 10 along X from the from point, so the start goes from 0 to 10, or stays at 0
    // with the option on.
    EXPECT_EQ(MoveSeg(design, 5).Start().X, move ? 10.0 : 0.0);
  }
}

TEST(PartMoveCommand, EscapeBeforeThePickLeavesThePartsWhereTheyWere) {
  SegmentDesign design;
  MoveWindow window(MoveWindow::Build(design));
  auto made = TklPartMoveCommand::CreateFromPoint(&design, *MovePartsOf(design, {4}), Pt(0, 5, 0), 0);
  made->SetEscapable(true);
  auto* move = window.Run(std::move(made));
  // Hovering first gives the preview an offset, so the escape has a pending move to drop.
  ActionPick::Hover(move->GetAction(), Pt(8, 8, 8));
  EXPECT_TRUE(window.manager->Escape());
  EXPECT_EQ(SnapXYZ(MoveSeg(design, 4).Start()), (TqmXYZArray{0, 5, 0}));
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}
