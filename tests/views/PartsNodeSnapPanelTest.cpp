// The node snap panel: a pick on a node marker makes the node the panel's,
// tells the change handler and the messenger, and snapping starts again.

#include "commands/managers/KelPartDesignManager.h"
#include "commands/snaps/KelSnapCommands.h"
#include "commands/SnapTestSupport.h"
#include "drawing/KelNodeEntity.h"
#include "platform/KelPlatformForm.h"
#include "views/KelPartsNodeSnapPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture runs the panel over a design of two parts, one with three nodes and one with a
// single node, and records what the panel reports. Node changes arrive twice, through the change
// handler into changes and through the messenger into nodeChanged, while restarted counts the snap
// restarts. The tests drive the panel by its setters or by a pick on a marker found with
// Markers().
class NodeSnapPanelTest : public ::testing::Test {
 protected:
  NodeSnapPanelTest() {
    centre = AddAxisPart(design, SnapPoint(0, 0, 0), 1000.0);
    for (double position : {0.0, 500.0, 1000.0}) centre->AddNode(position);
    other = AddAxisPart(design, SnapPoint(0, 300, 0), 100.0);
    other->AddNode(50.0);
    panel = new TklPartsNodeSnapPanel(&form);
    panel->SetChangeHandler([this](TklPartsNodeSnapPanel* sender) { changes.push_back(sender->GetNode()); });
    nodeChanged.Listen(panel->GetMessenger(),
                       TklSignalKey(panel, TKL_OPERATION(TklPartsNodeSnapPanel, SignalNodeChanged)));
    restarted.Listen(panel->GetMessenger(),
                     TklSignalKey(panel, TKL_OPERATION(TklPartsNodeSnapPanel, SignalSnapRestarted)));
    // The design comes last, when handler and listeners are already connected. No restart is
    // counted for it: the first test still reads 1 after its own SetSnapPart.
    panel->SetDesign(&design);
  }
  // Runs before the members are destroyed, so the design, the form and the counters outlive the
  // panel that refers to them.
  ~NodeSnapPanelTest() override { delete panel; }

  // The node markers the running snap offers.
  std::vector<TklNodeEntity*> Markers() const {
    std::vector<TklNodeEntity*> markers;
    CollectMarkers(panel->GetManager()->GetSelectableEntities(), markers);
    return markers;
  }
  // Walks the entity tree depth first and appends to out. A null entity fails both casts and adds
  // nothing.
  static void CollectMarkers(TklEntity* entity, std::vector<TklNodeEntity*>& out) {
    if (auto* marker = dynamic_cast<TklNodeEntity*>(entity)) out.push_back(marker);
    if (auto* group = dynamic_cast<TklEntities*>(entity))
      for (int i = 0; i < group->Count(); ++i) CollectMarkers(group->Items(i), out);
  }

  LineDesign design;
  AxisLinePart* centre = nullptr;
  AxisLinePart* other = nullptr;
  TklPlatformForm form{nullptr};
  TklPartsNodeSnapPanel* panel = nullptr;
  std::vector<LinkNodetyp*> changes;
  SnapSignalCounter nodeChanged;
  SnapSignalCounter restarted;
};

TEST_F(NodeSnapPanelTest, APickedNodeBecomesThePanelsAndTheSnapStartsAgain) {
  panel->SetSnapPart(nullptr);
  EXPECT_EQ(restarted.Count, 1);
  TklSnapNodeCommand* first = panel->GetSnapCommand();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(panel->GetManager()->GetCurrentCommand(), first);
  EXPECT_EQ(panel->GetSnapParts().Count(), 2);
  const std::vector<TklNodeEntity*> markers = Markers();
  // Three nodes on centre and one on other: 3 + 1 = 4.
  ASSERT_EQ(markers.size(), 4u);
  TklNodeEntity* picked = nullptr;
  // Nodes count from 1, so GetNode(2) is the one added at 500; the snap parts' GetPart counts from
  // 0.
  for (TklNodeEntity* marker : markers)
    if (marker->Owner() == centre->GetNode(2)) picked = marker;
  ASSERT_NE(picked, nullptr);
  ActionPick::Pick(first->GetAction(), picked);
  EXPECT_EQ(panel->GetNode(), centre->GetNode(2));
  EXPECT_EQ(changes, std::vector<LinkNodetyp*>{centre->GetNode(2)});
  EXPECT_EQ(nodeChanged.Count, 1);
  EXPECT_EQ(nodeChanged.First, panel);
  // One restart from SetSnapPart and one from the pick.
  EXPECT_EQ(restarted.Count, 2);
  ASSERT_NE(panel->GetSnapCommand(), nullptr);
  // The restart has replaced first, so its address is compared but no longer followed.
  EXPECT_NE(panel->GetSnapCommand(), first);
  EXPECT_EQ(panel->GetManager()->GetCurrentCommand(), panel->GetSnapCommand());
}

TEST_F(NodeSnapPanelTest, OnePartRestrictsTheSnapAndAGoneNodeIsForgotten) {
  panel->SetSnapPart(other);
  ASSERT_EQ(panel->GetSnapParts().Count(), 1);
  EXPECT_EQ(panel->GetSnapParts().GetPart(0), other);
  EXPECT_EQ(Markers().size(), 1u);
  // Setting the node directly reaches the change handler too, with no pick involved.
  panel->SetNode(other->GetNode(1));
  EXPECT_EQ(changes, std::vector<LinkNodetyp*>{other->GetNode(1)});
  // From here the pointer kept in changes dangles and must not be followed.
  other->FreeNode(other->GetNode(1));
  EXPECT_EQ(panel->GetNode(), nullptr);
}

// Another design gives a snap over its own parts, told to the listeners as a
// restart; the command of the old design's parts does not run on.
TEST_F(NodeSnapPanelTest, AnotherDesignRestartsTheSnapOverItsParts) {
  panel->SetSnapPart(nullptr);
  TklSnapNodeCommand* first = panel->GetSnapCommand();
  LineDesign second;
  AxisLinePart* only = AddAxisPart(second, SnapPoint(0, 0, 0), 200.0);
  only->AddNode(100.0);
  // Taken after SetSnapPart, so that the check counts the restart of the design change alone.
  const int before = restarted.Count;
  panel->SetDesign(&second);
  EXPECT_EQ(restarted.Count, before + 1);
  TklSnapNodeCommand* snap = panel->GetSnapCommand();
  ASSERT_NE(snap, nullptr);
  EXPECT_NE(snap, first);
  ASSERT_EQ(snap->GetSnapParts().Count(), 1);
  EXPECT_EQ(snap->GetSnapParts().GetPart(0), only);
  const std::vector<TklNodeEntity*> markers = Markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->Owner(), only->GetNode(1));
  // second dies at the end of this body, before the fixture deletes the panel, so the panel has to
  // let go of it first.
  panel->SetDesign(nullptr);
}

}  // namespace
