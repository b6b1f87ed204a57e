// Adding and removing nodes of a part at an offset from a datum node, on a
// straight part 1000 long along X with nodes at both ends.

#include "DesignPanelTestSupport.h"
#include "commands/KelAction.h"
#include "commands/moves/KelAxialPartUtility.h"
#include "commands/snaps/KelSnapCommands.h"
#include "commands/SnapTestSupport.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "views/KelPartLinearNodeCreationForm.h"
#include "views/KelPartsNodeCreatePanel.h"
#include "views/KelPartsNodeSnapPanel.h"

#include <gtest/gtest.h>

namespace {

// Two parts lie along X: one with nodes at 0 and 1000, the other with a single node, so that
// deleting it leaves a part with none. GetNode counts from 1, so node 1 is the one at 0 and node 2
// the one at 1000.
class NodeCreationTest : public ::testing::Test {
 protected:
  NodeCreationTest() {
    part = AddAxisPart(design, SnapPoint(0, 0, 0), 1000.0);
    part->AddNode(0.0);
    part->AddNode(1000.0);
    other = AddAxisPart(design, SnapPoint(0, 500, 0), 100.0);
    other->AddNode(0.0);
  }
  // The modal driver is reached through static calls, so a handler that a test queued but never
  // used would otherwise outlive the test and could meet the next form shown.
  ~NodeCreationTest() override { TklPlatformModalDriver::Clear(); }

  LineDesign design;
  AxisLinePart* part = nullptr;
  AxisLinePart* other = nullptr;
  // Declared after the design, so it is destroyed before the design and its parts.
  TklPlatformForm form{nullptr};
};

TEST_F(NodeCreationTest, FlippingTheDirectionKeepsTheTargetPosition) {
  TklAxialPartUtility utility;
  utility.SetPart(part);
  utility.SetDatumNode(part->GetNode(1));
  std::unique_ptr<TPartLinearNodeCreationForm> dialog(
      TklMessengerForm::Create<TPartLinearNodeCreationForm>(nullptr));
  dialog->SetUtility(&utility);
  EXPECT_EQ(dialog->SelectedNodeComboBox->Count(), 2);
  EXPECT_EQ(dialog->DirectionComboBox->Item(dialog->DirectionComboBox->ItemIndex()), "Positive");
  dialog->SetDistance(100.0);
  // Item 0 is the opposite of "Positive". The target is the distance times the direction's sign:
  // 100 forwards becomes -100 backwards, which is still 100 along the part from the datum.
  ChooseItem(dialog->DirectionComboBox, 0);
  EXPECT_DOUBLE_EQ(dialog->GetDistance(), -100.0);
  EXPECT_DOUBLE_EQ(dialog->NodeAxialDistance(), 100.0);
  EXPECT_FALSE(utility.GetPositive());
  // Another datum: the offset starts at 0 from it.
  ChooseItem(dialog->SelectedNodeComboBox, 1);
  // Combo items count from 0 and nodes from 1, so item 1 is node 2.
  EXPECT_EQ(utility.GetDatumNode(), part->GetNode(2));
  EXPECT_DOUBLE_EQ(dialog->GetDistance(), 0.0);
  // The utility is a local of the test, so the dialog lets go of it while both still exist.
  dialog->SetUtility(nullptr);
}

TEST_F(NodeCreationTest, AddWhereANodeIsSaysSoAndStaysOpenElsewhereItAddsTheNode) {
  TklAxialPartUtility utility;
  utility.SetPart(part);
  utility.SetDatumNode(part->GetNode(1));
  auto* dialog = TklMessengerForm::Create<TPartLinearNodeCreationForm>(nullptr);
  dialog->SetUtility(&utility);
  bool stayedOpen = false;
  // This has to be queued before Execute, which does not return until the form closes. The first
  // click aims at 1000, where node 2 already is, and the second at the free place 250.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    auto& creation = static_cast<TPartLinearNodeCreationForm&>(shown);
    creation.SetDistance(1000.0);
    creation.AddButton->Click();
    stayedOpen = creation.IsModal() && creation.Visible();
    creation.SetDistance(250.0);
    creation.AddButton->Click();
  });
  // Also set up ahead of Execute, because the message appears during the first click inside it.
  NextMessage refused("OK");
  EXPECT_TRUE(dialog->Execute());
  EXPECT_TRUE(refused.Says("Node already exists at this point."));
  EXPECT_TRUE(stayedOpen);
  // The two nodes of the fixture plus the one at 250; the refused click added none.
  ASSERT_EQ(part->NodeCount(), 3);
  EXPECT_GT(part->FindNodeAtDistance(250.0), 0);
  EXPECT_DOUBLE_EQ(part->DistanceOfNode(*part->GetNode(part->FindNodeAtDistance(250.0))), 250.0);
  dialog->SetUtility(nullptr);
  TklMessengerForm::ReleaseForm(dialog);
}

// The panel with its controls, over the part.
class NodeCreatePanelTest : public NodeCreationTest {
 protected:
  // The controls are connected before the design and part are set, so the panel already has them
  // when the part's nodes and datum arrive.
  NodeCreatePanelTest() {
    panel = new TklPartsNodeCreatePanel(&form);
    distance = new TklFloatPropertyEdit(&form);
    nodes = new TklPlatformComboBox(&form);
    direction = new TklPlatformComboBox(&form);
    create = new TklPlatformButton(&form);
    remove = new TklPlatformButton(&form);
    panel->SetDistanceEdit(distance);
    panel->SetNodeCombo(nodes);
    panel->SetDirectionCombo(direction);
    panel->SetCreateButton(create);
    panel->SetDeleteButton(remove);
    panel->SetDesign(&design);
    panel->SetPart(part);
  }
  // This body runs before the base fixture's members are destroyed, so the panel goes while the
  // form, the design and the parts still exist.
  ~NodeCreatePanelTest() override { delete panel; }
  std::string Direction() const { return direction->Item(direction->ItemIndex()); }
  TklSnapNodeCommand* Snap() const { return panel->GetSnapPanel()->GetSnapCommand(); }

  TklPartsNodeCreatePanel* panel = nullptr;
  TklFloatPropertyEdit* distance = nullptr;
  TklPlatformComboBox* nodes = nullptr;
  TklPlatformComboBox* direction = nullptr;
  TklPlatformButton* create = nullptr;
  TklPlatformButton* remove = nullptr;
};

TEST_F(NodeCreatePanelTest, NodeOneAsDatumIsPositiveAtOffsetZeroNodeTwoNegative) {
  // No node has been chosen yet: setting the part alone made node 1 the datum.
  EXPECT_EQ(panel->GetDatumNode(), part->GetNode(1));
  EXPECT_EQ(Direction(), "Positive");
  EXPECT_DOUBLE_EQ(distance->GetValue(), 0.0);
  ChooseItem(nodes, 1);
  EXPECT_EQ(panel->GetDatumNode(), part->GetNode(2));
  EXPECT_EQ(panel->GetSnapPanel()->GetNode(), part->GetNode(2));
  EXPECT_EQ(Direction(), "Negative");
  EXPECT_DOUBLE_EQ(distance->GetValue(), 0.0);
}

TEST_F(NodeCreatePanelTest, HoveringSlidesAlongTheCentreLineAndCreateIsOfferedOnlyWhereNoNodeIs) {
  ASSERT_NE(Snap(), nullptr);
  ASSERT_NE(panel->GetLineModifier(), nullptr);
  EXPECT_EQ(Snap()->GetAction()->GetModifier(), panel->GetLineModifier());
  // Off the axis, held on it: 300 from the datum at the start.
  ActionPick::Hover(Snap()->GetAction(), SnapPoint(300, 40, -7));
  // Only the X of the hovered point survives; its 40 in Y and -7 in Z are dropped.
  EXPECT_EQ(SnapXYZ(Snap()->GetAction()->GetCurrentPoint()), (TqmXYZArray{300, 0, 0}));
  EXPECT_DOUBLE_EQ(distance->GetValue(), 300.0);
  EXPECT_EQ(Direction(), "Positive");
  EXPECT_TRUE(create->Enabled());
  ActionPick::Hover(Snap()->GetAction(), SnapPoint(1000, 3, 0));
  EXPECT_DOUBLE_EQ(distance->GetValue(), 1000.0);
  // The hovered place is exactly that of node 2, so there is nothing to create.
  EXPECT_FALSE(create->Enabled());
  // From the far end the same place is 700 back.
  ChooseItem(nodes, 1);
  ActionPick::Hover(Snap()->GetAction(), SnapPoint(300, 40, -7));
  // 1000 - 300 = 700: the edit shows a length without sign, and the direction combo carries the
  // sign.
  EXPECT_DOUBLE_EQ(distance->GetValue(), 700.0);
  EXPECT_EQ(Direction(), "Negative");
  create->Click();
  ASSERT_EQ(part->NodeCount(), 3);
  // The new node has become the datum, and as it now occupies the hovered place, Create is
  // disabled again.
  EXPECT_DOUBLE_EQ(part->DistanceOfNode(*panel->GetDatumNode()), 300.0);
  EXPECT_FALSE(create->Enabled());
}

TEST_F(NodeCreatePanelTest, ALinkedDatumCannotBeDeletedAndDeletingTheLastNodeLeavesNoDatum) {
  ASSERT_GT(part->AddLinkToNode(1, std::make_unique<Linktyp>(0)), 0);
  ASSERT_TRUE(part->GetNode(1)->HasLinks());
  // Node 1 was the datum before it had a link; setting it again makes the panel judge the button
  // by the node as it is now.
  panel->SetDatumNode(part->GetNode(1));
  EXPECT_FALSE(remove->Enabled());
  panel->SetDatumNode(part->GetNode(2));
  EXPECT_TRUE(remove->Enabled());
  remove->Click();
  EXPECT_EQ(part->NodeCount(), 1);
  // With the datum deleted, the panel falls back to the node that remains.
  EXPECT_EQ(panel->GetDatumNode(), part->GetNode(1));

  panel->SetPart(other);
  panel->SetDatumNode(other->GetNode(1));
  ASSERT_TRUE(remove->Enabled());
  remove->Click();
  EXPECT_EQ(other->NodeCount(), 0);
  EXPECT_EQ(panel->GetDatumNode(), nullptr);
  EXPECT_FALSE(remove->Enabled());
  EXPECT_EQ(nodes->Count(), 0);
}

}  // namespace
