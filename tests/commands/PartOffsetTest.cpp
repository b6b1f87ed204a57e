/*
 * Checks the offset command, which sets the distance between a dragged part and a neighbour chosen
 * as datum. The datum pick fixes the two linked nodes, the base length and the set of parts that
 * move; after it a nested move command takes over, and a distance modifier keeps its point on the
 * axis. Dragging, typing and the Fixed box all act on that same distance, shown in the dialog. The
 * design itself changes only when a point is accepted, so Escape before that leaves it untouched.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/modifiers/KelModify3DDistanceNode.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/dialogs/KelPartOffsetDialogs.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "commands/snaps/KelSnapPartCommand.h"
#include "platform/KelPlatformCheckBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Behind - datum - drag - beyond along X; the datum's end node and the drag
// part's start node are linked 300 apart.
struct OffsetWindow : PartWindow {
  // The design is filled and linked before the base class sees it, as the links decide which
  // neighbours can be picked.
  explicit OffsetWindow(SegmentDesign& design) : PartWindow(&Build(design)) {}
  static SegmentDesign& Build(SegmentDesign& design) {
    design.AddSegment(Pt(0, 0, 0), Pt(100, 0, 0));
    design.AddSegment(Pt(400, 0, 0), Pt(500, 0, 0));
    design.AddSegment(Pt(500, 0, 0), Pt(600, 0, 0));
    design.AddSegment(Pt(-100, 0, 0), Pt(0, 0, 0));
    // The arguments are two part indexes and then a node index for each: node 2 of part 1 joins
    // node 1 of part 2.
    design.LinkPartNodes(1, 2, 2, 1);
    design.LinkPartNodes(2, 3, 2, 1);
    design.LinkPartNodes(4, 1, 2, 1);
    return design;
  }
  // The manager owns the command from here on, and the pointer returned serves only to inspect it.
  TklPartOffsetPointSelectCommand* Start(int dragIndex) {
    auto made = std::make_unique<TklPartOffsetPointSelectCommand>(manager->GetDesign()->GetPart(dragIndex), 0);
    return static_cast<TklPartOffsetPointSelectCommand*>(manager->RunCommand(std::move(made)));
  }
  // A click on the part's group among the pickable entities.
  void PickPart(TklPartOffsetPointSelectCommand& offset, Partyp* part) {
    // A part's group is recognised by its owner. The lookup works only while the part picker runs
    // and offers that part.
    auto* group = FindEntityWhere<TklEntities>(manager->GetSelectableEntities(),
                                              [part](TklEntities& e) { return e.Owner() == part; });
    ASSERT_NE(group, nullptr);
    ActionPick::Pick(offset.PartPicker()->GetAction(), group);
  }
  TklAction* MoveAction(TklPartOffsetPointSelectCommand& offset) { return offset.OffsetMove()->GetAction(); }
};

SegmentPart& OffsetSeg(Assemblytyp& design, int i) { return static_cast<SegmentPart&>(*design.GetPart(i)); }

}  // namespace

// The modifier scales the vector from the datum to the given point to the set distance. For (4, 6,
// 3) that vector is (3, 4, 0) with length 5; scaled to 10 it becomes (6, 8, 0), which gives (7,
// 10, 3). A point at the datum has no direction and stays, and one only 1e-12 away counts as being
// there instead of jumping to Z = 13.
TEST(DistanceNodeModifier, KeepsTheDatumAndPutsAnyOtherPointAtTheDistanceTowardsIt) {
  Tkl3DDistanceNodeModifier modifier(Pt(1, 2, 3), 10);
  struct Case {
    TqmPointRec In;
    TqmXYZArray Out;
  };
  for (const Case& c : {Case{Pt(1, 2, 3), {1, 2, 3}}, Case{Pt(4, 6, 3), {7, 10, 3}}, Case{Pt(1, 2, -1), {1, 2, -7}},
                        Case{Pt(1, 2, 3 + 1e-12), {1, 2, 3 + 1e-12}}}) {
    TqmPointRec p = c.In;
    modifier.ModifyPoint(nullptr, p);
    EXPECT_NEAR(p.X, c.Out[0], 1e-9);
    EXPECT_NEAR(p.Y, c.Out[1], 1e-9);
    EXPECT_NEAR(p.Z, c.Out[2], 1e-9);
  }
  modifier.SetDistance(5);
  // The new distance applies to the next point: 100 above the datum becomes 5 above it, at Z = 8.
  TqmPointRec p = Pt(1, 2, 103);
  modifier.ModifyPoint(nullptr, p);
  EXPECT_EQ(SnapXYZ(p), (TqmXYZArray{1, 2, 8}));
}

TEST(PartOffset, DraggingShowsTheOffsetAndATypedOffsetMovesTheDragPartAndEverythingBeyond) {
  SegmentDesign design;
  OffsetWindow window(design);
  auto* offset = window.Start(2);
  EXPECT_EQ(offset->GetName(), "Offset Part");
  // Only the drag part's direct neighbours can be picked.
  ASSERT_EQ(window.manager->GetCurrentCommand(), offset->PartPicker());
  EXPECT_EQ(offset->PartPicker()->GetSnapParts().Count(), 2);
  EXPECT_FALSE(offset->PartPicker()->GetSnapParts().HasPart(design.GetPart(2)));
  window.PickPart(*offset, design.GetPart(1));
  EXPECT_EQ(offset->GetDatumPart(), design.GetPart(1));
  EXPECT_EQ(offset->GetDatumNode(), design.GetPart(1)->GetNode(2));
  EXPECT_EQ(offset->GetDragNode(), design.GetPart(2)->GetNode(1));
  // The datum node is at X = 100 and the drag node at X = 400.
  EXPECT_DOUBLE_EQ(offset->BaseLength(), 300.0);
  // The drag part and everything beyond it move; the datum side stays.
  EXPECT_EQ(offset->OffsetMove()->GetMoveParts().Count(), 2);
  EXPECT_TRUE(offset->OffsetMove()->GetMoveParts().HasPart(design.GetPart(3)));
  ASSERT_EQ(window.manager->GetCurrentCommand(), offset->OffsetMove()->Picker()->FreeSelect());

  TOffsetDialogForm* dialog = offset->Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Caption(), "Offset Point");
  EXPECT_EQ(dialog->DragObjectEdit()->Text(), design.GetPart(2)->GetName());
  EXPECT_EQ(dialog->DatumObjectEdit()->Text(), design.GetPart(1)->GetName());
  // The combos count from 0 and the nodes from 1, so node 1 of the drag part is item 0 and node 2
  // of the datum part is item 1.
  EXPECT_EQ(dialog->DragNodeComboBox()->ItemIndex(), 0);
  EXPECT_EQ(dialog->DatumNodeComboBox()->ItemIndex(), 1);

  // The snap operations are refused while the offset runs.
  for (bool enabled : {window.manager->CanSnapCentreLine(nullptr), window.manager->CanSnapNode(nullptr),
                       window.manager->CanSnapPoint(nullptr), window.manager->CanAxisSnap(nullptr),
                       window.manager->CanAngleSnap(nullptr), window.manager->CanPerpendicularSnap(nullptr),
                       window.manager->CanLinkedAlignSnap(nullptr)}) {
    EXPECT_FALSE(enabled);
  }

  // Dragging 50 further along the axis, off to the side: the point stays on the axis.
  ActionPick::Hover(window.MoveAction(*offset), Pt(450, 7, 0));
  // Measured from the datum node, 450 - 100 = 350. The 7 to the side is dropped and does not
  // lengthen the offset.
  EXPECT_DOUBLE_EQ(dialog->OffsetEdit()->GetValue(), 350.0);
  EXPECT_EQ(SnapXYZ(offset->OffsetMove()->GetToPoint()), (TqmXYZArray{450, 0, 0}));
  ASSERT_NE(offset->DimensionAction(), nullptr);
  EXPECT_DOUBLE_EQ(offset->DimensionAction()->Length(), 350.0);
  // A hover moves only the pending point; the part itself is still at its old place.
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 2).Start()), (TqmXYZArray{400, 0, 0}));

  // 250 typed: the move completes as the view completes an accepted point.
  TypeAndEnter(dialog->OffsetEdit(), "250");
  // Typing an offset also fixes it, so that a later cursor move cannot replace the typed value.
  EXPECT_TRUE(dialog->FixedCheckBox()->Checked());
  TklAction* action = window.MoveAction(*offset);
  // The datum node is at 100.
  EXPECT_EQ(SnapXYZ(action->GetCurrentPoint()), (TqmXYZArray{350, 0, 0}));
  ActionPick::Select(action, action->GetCurrentPoint());
  // Going from an offset of 300 to 250 shifts parts 2 and 3 by -50 alike, while the datum part and
  // the one behind it keep their places.
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 2).Start()), (TqmXYZArray{350, 0, 0}));
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 2).End()), (TqmXYZArray{450, 0, 0}));
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 3).Start()), (TqmXYZArray{450, 0, 0}));
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 3).End()), (TqmXYZArray{550, 0, 0}));
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 1).End()), (TqmXYZArray{100, 0, 0}));
  EXPECT_EQ(SnapXYZ(OffsetSeg(design, 4).Start()), (TqmXYZArray{-100, 0, 0}));
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
}

TEST(PartOffset, AFixedOffsetHoldsWhereverTheCursorGoesUntilUnchecked) {
  SegmentDesign design;
  OffsetWindow window(design);
  auto* offset = window.Start(2);
  window.PickPart(*offset, design.GetPart(1));
  TklAction* action = window.MoveAction(*offset);
  TOffsetDialogForm* dialog = offset->Dialog();
  ActionPick::Hover(action, Pt(420, 0, 0));
  EXPECT_DOUBLE_EQ(dialog->OffsetEdit()->GetValue(), 320.0);
  // Checking the box freezes the offset shown at that moment, 320, and so holds the point at X =
  // 100 + 320 = 420.
  dialog->FixedCheckBox()->Toggle();
  // The cursor goes beyond the fixed point, short of it and far past it, so neither direction may
  // pull the point along.
  for (double x : {480.0, 390.0, 1000.0}) {
    ActionPick::Hover(action, Pt(x, 5, 0));
    EXPECT_NEAR(dialog->OffsetEdit()->GetValue(), 320.0, 1e-9) << x;
    EXPECT_NEAR(offset->OffsetMove()->GetToPoint().X, 420.0, 1e-9) << x;
  }
  dialog->FixedCheckBox()->Toggle();
  ActionPick::Hover(action, Pt(470, 0, 0));
  EXPECT_DOUBLE_EQ(dialog->OffsetEdit()->GetValue(), 370.0);
}

TEST(PartOffset, EscapeLeavesTheDesignAsItWas) {
  SegmentDesign design;
  OffsetWindow window(design);
  // The whole design is compared as bytes, which would also reveal a change in something other
  // than coordinates.
  const std::vector<std::uint8_t> before = DesignSnapshotBytes(design);
  auto* offset = window.Start(2);
  window.PickPart(*offset, design.GetPart(1));
  ActionPick::Hover(window.MoveAction(*offset), Pt(470, 0, 0));
  TypeAndEnter(offset->Dialog()->OffsetEdit(), "120");
  // The typed offset was fixed but no point was accepted. A single Escape has to end the nested
  // move and the offset command together.
  EXPECT_TRUE(window.manager->Escape());
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
  EXPECT_EQ(DesignSnapshotBytes(design), before);
}

TEST(PartOffset, ChoosingTheDatumPartInThePartComboEqualsClickingIt) {
  // What the offset knows once the datum part is chosen, by position.
  const auto state = [](OffsetWindow& window, TklPartOffsetPointSelectCommand& offset) {
    Assemblytyp& design = *window.manager->GetDesign();
    std::ostringstream out;
    out << "datum " << design.IndexOfPart(offset.GetDatumPart()) << " node "
        << offset.GetDatumPart()->IndexOfNode(offset.GetDatumNode()) << " drag node "
        << offset.GetDragPart()->IndexOfNode(offset.GetDragNode()) << " base " << offset.BaseLength() << " moving "
        << offset.OffsetMove()->GetMoveParts().Count() << " dragging "
        << (window.manager->GetCurrentCommand() == offset.OffsetMove()->Picker()->FreeSelect()) << " shown "
        << offset.Dialog()->DatumObjectEdit()->Text();
    return out.str();
  };
  std::vector<std::string> seen;
  for (const bool byCombo : {false, true}) {
    SegmentDesign design;
    OffsetWindow window(design);
    auto* offset = window.Start(2);
    TklPlatformComboBox combo(nullptr);
    if (byCombo) {
      offset->PartPicker()->SetPartCombo(&combo);
      ASSERT_EQ(combo.Count(), 2);
      // The combo lists the snap parts in their own order, so the index in that list serves as the
      // item index.
      ChooseItem(&combo, offset->PartPicker()->GetSnapParts().IndexOf(design.GetPart(1)));
      // One choice ends the pick: the combo is let go.
      EXPECT_EQ(offset->PartPicker()->GetPartCombo(), nullptr);
    } else {
      window.PickPart(*offset, design.GetPart(1));
    }
    EXPECT_EQ(offset->GetDatumPart(), design.GetPart(1)) << byCombo;
    seen.push_back(state(window, *offset));
  }
  EXPECT_EQ(seen[0], seen[1]);
}
