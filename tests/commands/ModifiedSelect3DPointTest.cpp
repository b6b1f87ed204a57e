/*
 * Drives a point picker that switches between a free pick and four snaps: centre line, node, point
 * and face. Requests arrive as signals of the part manager or as direct calls, and the picker
 * enables one child and disables the rest. When the live child completes, the picker signals the
 * matching choice, and the point, node and part can be read from it. The part manager's conditions
 * ask the picker which snaps are on and which can be requested, so the tests look at both sides.
 */
#include "PartDesignFixture.h"
#include "SnapTestSupport.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/KelOperations.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "drawing/KelNodeEntity.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The one enabled child: 0 free, 1 centre line, 2 node, 3 point, 4 face; -1
// when not exactly one is enabled.
int LiveChild(const TklModifiedSelect3DPointCommand& picker) {
  // The order of this array gives the numbers that the tests expect, so a new child belongs at the
  // end.
  const std::array<TklCommand*, 5> children{picker.FreeSelect(), picker.CentreLineSnap(), picker.NodeSnap(),
                                            picker.PointSnap(), picker.FaceSnap()};
  int live = -1;
  for (int i = 0; i < 5; ++i) {
    if (!children[static_cast<std::size_t>(i)]->IsEnabled()) continue;
    // A second enabled child ends the search with -1, the same answer as when none is enabled.
    if (live >= 0) return -1;
    live = i;
  }
  return live;
}

bool PickerCondition(TklPartDesignManager& manager, const std::string& name) {
  TklConditions* table = manager.GetConditions();
  for (int i = 0; i < table->Count(); ++i) {
    if (table->GetCondition(i)->Name() == name) return table->GetCondition(i)->Evaluate();
  }
  // An unknown name fails the test here; without this the false below would let an EXPECT_FALSE
  // pass on a misspelt name.
  ADD_FAILURE() << name;
  return false;
}

// The base is built first, so the manager is ready when the body runs the picker. The design is
// held by address and must outlive the window.
struct PickerWindow : PartWindow {
  explicit PickerWindow(SegmentDesign& design) : PartWindow(&design) {
    picker = static_cast<TklModifiedSelect3DPointCommand*>(
        manager->RunCommand(TklModifiedSelect3DPointCommand::Create(false, 0)));
  }
  TklModifiedSelect3DPointCommand* picker = nullptr;
};

}  // namespace

TEST(ModifiedSelect3DPoint, ExactlyOneChildIsLiveAndTheLiveSnapRequestedAgainReturnsToTheFreePick) {
  auto made = TklModifiedSelect3DPointCommand::Create(false, 0);
  EXPECT_EQ(LiveChild(*made), 0);
  EXPECT_EQ(made->GetName(), "Select Point");
  made.reset();

  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  TklModifiedSelect3DPointCommand& picker = *window.picker;
  TklPartDesignManager& m = *window.manager;
  EXPECT_EQ(m.GetCurrentCommand(), picker.FreeSelect());
  struct Step {
    void (TklPartDesignManager::*request)(TklSIGArgs*);
    int live;
    bool nodeChecked;
  };
  // Each row starts from the state the row before left, so the order matters. The live child goes
  // 0, 2, 0, 3, 4, 1: the repeated node request switches back to the free pick, while a request
  // for a different snap changes over directly.
  const std::vector<Step> steps{
      {&TklPartDesignManager::SignalSnapNodeRequested, 2, true},
      {&TklPartDesignManager::SignalSnapNodeRequested, 0, false},
      {&TklPartDesignManager::SignalSnapPointRequested, 3, false},
      {&TklPartDesignManager::SignalSnapFaceRequested, 4, false},
      {&TklPartDesignManager::SignalSnapCentreLineRequested, 1, false},
  };
  for (const Step& step : steps) {
    (m.*step.request)(nullptr);
    EXPECT_EQ(LiveChild(picker), step.live);
    EXPECT_TRUE(picker.IsActiveOrHasActiveChild());
    EXPECT_EQ(PickerCondition(m, "isSnapNode"), step.nodeChecked);
    // The node request stays available while the node snap is live, since that same request also
    // switches it off.
    EXPECT_TRUE(PickerCondition(m, "canSnapNode"));
  }
  // The last row left the centre line live, so the joint condition holds although the node snap is
  // off.
  EXPECT_TRUE(PickerCondition(m, "isSnapCentreLine"));
  EXPECT_TRUE(PickerCondition(m, "isSnapNodeOrCentreLine"));
  picker.Reset();
  EXPECT_EQ(LiveChild(picker), 0);
  m.UpdateCommands();
  // The operation itself fires the request.
  TklOperations* operations = m.GetOperations();
  // If no operation had this name, the live child would stay 0 after the reset and the check below
  // would fail.
  for (int i = 0; i < operations->Count(); ++i) {
    if (operations->GetOperation(i)->Name() == "SnapPoint") operations->GetOperation(i)->Execute();
  }
  EXPECT_EQ(LiveChild(picker), 3);
}

TEST(ModifiedSelect3DPoint, WithoutSnapPartsTheSnapOperationsAreOff) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  // Checked first, so that the false answers below are known to come from the empty parts list.
  EXPECT_TRUE(PickerCondition(*window.manager, "canSnapPoint"));
  window.picker->SetSnapParts(TklParts());
  for (const char* name : {"canSnapCentreLine", "canSnapNode", "canSnapPoint", "canSnapNodeOrCentreLine"}) {
    EXPECT_FALSE(PickerCondition(*window.manager, name)) << name;
  }
  // The return value says that the picker answers for this request, and the reference carries the
  // answer. It starts as true, so the false must have been written by the call.
  bool enabled = true;
  EXPECT_TRUE(window.picker->QueryOperationEnabled(TklPartDesignManager::kSnapFaceRequest, enabled));
  EXPECT_FALSE(enabled);
  // Requests the picker does not take stay off with parts too.
  EXPECT_FALSE(PickerCondition(*window.manager, "canAxisSnap"));
}

TEST(ModifiedSelect3DPoint, ARequestWhileAnotherChainRunsChangesNothing) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  // The new command becomes the current chain. The picker is still held by the manager but is no
  // longer in that chain, so it ignores the request and stays on the free pick.
  window.manager->RunCommand(std::make_unique<TklCommand>());
  window.manager->ForwardSnapNodeRequest();
  EXPECT_EQ(LiveChild(*window.picker), 0);
}

TEST(ModifiedSelect3DPoint, AFaceSnapForgetsTheNodeAndAPointSnapKeepsIt) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  TklModifiedSelect3DPointCommand& picker = *window.picker;
  SnapSignalCounter face;
  SnapSignalCounter point;
  face.Listen(&picker, TklSignalKey(&picker, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalFacePointChosen)));
  point.Listen(&picker, TklSignalKey(&picker, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalSnapPointChosen)));
  LinkNodetyp* node = design.GetPart(2)->GetNode(1);
  picker.SetPickedNode(node);
  // Setting a snap complete by hand stands in for a finished pick and makes the picker signal. The
  // point snap has to come first, because the face snap clears the node that the point check
  // needs.
  picker.PointSnap()->SetComplete(true);
  EXPECT_EQ(point.Count, 1);
  EXPECT_EQ(point.First, &picker);
  EXPECT_EQ(picker.GetPickedNode(), node);
  picker.FaceSnap()->SetComplete(true);
  EXPECT_EQ(face.Count, 1);
  EXPECT_EQ(picker.GetPickedNode(), nullptr);
}

TEST(ModifiedSelect3DPoint, ANodeSnapGivesTheNodeItsPartAndItsPoint) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  TklModifiedSelect3DPointCommand& picker = *window.picker;
  SnapSignalCounter chosen;
  chosen.Listen(&picker, TklSignalKey(&picker, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalNodeChosen)));
  picker.ActivateNodeMode();
  LinkNodetyp* target = design.GetPart(3)->GetNode(2);
  // The marker is found through the node it belongs to, so the test does not rely on the order of
  // the entities.
  auto* marker = FindEntityWhere<TklNodeEntity>(window.manager->GetSelectableEntities(),
                                               [target](TklNodeEntity& e) { return e.Owner() == target; });
  ASSERT_NE(marker, nullptr);
  ActionPick::Pick(picker.GetAction(), marker);
  // The click is at 9, 9, 9 but the picker ends at 3, 0, 0: with a node picked, the node's own
  // place counts and the click position does not.
  ActionPick::Select(picker.GetAction(), Pt(9, 9, 9));
  EXPECT_EQ(chosen.Count, 1);
  EXPECT_EQ(picker.GetPickedNode(), target);
  EXPECT_EQ(picker.GetPickedPart(), design.GetPart(3));
  EXPECT_EQ(SnapXYZ(picker.GetPoint()), (TqmXYZArray{3, 0, 0}));
  EXPECT_TRUE(picker.IsComplete());
}

TEST(ModifiedSelect3DPoint, AFreePickReportsThePointAndHoversPassOutward) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PickerWindow window(design);
  TklModifiedSelect3DPointCommand& picker = *window.picker;
  SnapSignalCounter hovered;
  SnapSignalCounter chosen;
  // The hover signal is declared by the base class, so the key names TklManagedCommands, though
  // the picker is the sender.
  hovered.Listen(&picker, TklSignalKey(&picker, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)));
  chosen.Listen(&picker, TklSignalKey(&picker, TKL_OPERATION(TklModifiedSelect3DPointCommand, SignalFreePointChosen)));
  // A hover already moves the picker's point but does not complete it. The click then replaces 4,
  // 5, 0 with 7, 1, 0.
  ActionPick::Hover(picker.GetAction(), Pt(4, 5, 0));
  EXPECT_EQ(hovered.Count, 1);
  EXPECT_EQ(SnapXYZ(picker.GetPoint()), (TqmXYZArray{4, 5, 0}));
  ActionPick::Select(picker.GetAction(), Pt(7, 1, 0));
  EXPECT_EQ(chosen.Count, 1);
  EXPECT_EQ(SnapXYZ(picker.GetPoint()), (TqmXYZArray{7, 1, 0}));
  EXPECT_TRUE(picker.IsComplete());
}

TEST(ModifiedSelect3DPoint, UnderAnotherClassOfManagerItHearsNoRequests) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  auto manager = TklDesignManager::CreateFor(&design);
  auto* picker = static_cast<TklModifiedSelect3DPointCommand*>(
      manager->RunCommand(TklModifiedSelect3DPointCommand::Create(false, 0)));
  EXPECT_EQ(picker->GetOwner(), manager.get());
  // The request signals are members of the part manager, so under this plain manager the mode is
  // switched by a direct call. The current command is then the one inside the snap, not the snap
  // itself.
  picker->ActivatePointMode();
  EXPECT_EQ(LiveChild(*picker), 3);
  EXPECT_EQ(manager->GetCurrentCommand(), picker->PointSnap()->GetSnapCommand());
}

TEST(ModifiedSelect3DPoint, TheSnapControlsAreTheSnapsOwn) {
  auto picker = TklModifiedSelect3DPointCommand::Create(true, 0);
  EXPECT_TRUE(picker->IsRelative());
  // Without this check two null pointers would compare equal below and prove nothing.
  ASSERT_NE(picker->GetNodeNodeCombo(), nullptr);
  EXPECT_EQ(picker->GetNodeNodeCombo(), picker->NodeSnap()->GetNodeCombo());
  EXPECT_EQ(picker->GetCentreLineEnd1Edit(), picker->CentreLineSnap()->GetEnd1Edit());
  EXPECT_NE(picker->GetCentreLineEnd1Edit(), nullptr);
  EXPECT_EQ(picker->GetFirstValueEdit(), picker->FaceSnap()->GetFirstValueEdit());
  // The setter reaches through to the snap, as the picker keeps no separate combo of its own.
  picker->SetNodeNodeCombo(nullptr);
  EXPECT_EQ(picker->NodeSnap()->GetNodeCombo(), nullptr);
  // The relative free pick measures from the datum, the centre line too.
  picker->SetDatumPoint(Pt(1, 2, 3));
  EXPECT_EQ(SnapXYZ(picker->GetDatumPoint()), (TqmXYZArray{1, 2, 3}));
  EXPECT_EQ(SnapXYZ(picker->CentreLineSnap()->GetDatumPoint()), (TqmXYZArray{1, 2, 3}));
}
