/*
 * Runs the commands that relocate a part's end in a duct window and checks where the axis points
 * land. Most tests start the command directly through Relocate, then hover to see the part follow
 * the cursor or select to settle the end and finish the command. One test goes through the node
 * selection instead, where the relocation command comes into being only once an end node is
 * picked. Parts count from 1, and end 0 is the start, end 1 the finish.
 */
#include "DuctWindowFixture.h"
#include "duct/KelDuctActivateCommands.h"
#include "duct/KelDuctMatchCommands.h"
#include "engine/KestCriterionSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts the command on the manager, which takes it over, and hands back a plain pointer for the
// test to question. The cast is unchecked and relies on RunCommand returning the very command it
// was given. With relativeAngle set, the command also has a length edit.
template <class Command>
Command* Relocate(DuctWindow& window, int part, int end, bool relativeAngle = false) {
  return static_cast<Command*>(
      window.manager->RunCommand(std::make_unique<Command>(window.Part(part), end, relativeAngle, 0)));
}

}  // namespace

TEST(DuctActivate, RelocatingEndOneOfAnUnlinkedPartKeepsEndZeroAndLeavesItStraight) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {100, 0, 0}, 100));
  auto* command = Relocate<TklDuctPartStraightActivatePointsSelectCommand>(window, 1, 1);
  EXPECT_EQ(command->GetName(), "Relocate Part End");
  EXPECT_EQ(command->AnchorOffset(), 0.0);
  // The hover alone already moves the part, so the points are checked before the select. Axis
  // point 1 falls on the finish, which is what keeps the part straight.
  ActionPick::Hover(window.Act(), Pt(0, 300, 0));
  ExpectAt(window.Part(1)->GetStartPoint(), 0, 0, 0);
  ExpectAt(window.Part(1)->GetFinishPoint(), 0, 300, 0);
  ExpectAt(window.Part(1)->GetAxisPoint1(), 0, 300, 0);
  ActionPick::Select(window.Act(), Pt(40, 30, 0));
  ExpectAt(window.Part(1)->GetStartPoint(), 0, 0, 0);
  ExpectAt(window.Part(1)->GetFinishPoint(), 40, 30, 0);
  EXPECT_FALSE(window.Part(1)->AxisPointsDiffer());
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
}

TEST(DuctActivate, APartLinkedBetweenItsEndsSwingsItsOtherEndToTheFarSide) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.design.AddPart(WeldFixturePart({400, 0, 0}, {400, 0, -500}, 100));
  // 0.4 of the 1000 long part is X = 400, where part 2 starts. That joint becomes the anchor, 400
  // from the end that is not picked.
  ASSERT_FALSE(LinkPartsAtGivenPositions(window.design, 1, 2, 0.4, 0.0));
  ASSERT_TRUE(window.design.ArePartsLinked(*window.Part(1), *window.Part(2)));
  auto* command = Relocate<TklDuctPartStraightActivatePointsSelectCommand>(window, 1, 1);
  EXPECT_NEAR(command->AnchorOffset(), 400, 1e-9);
  // The anchor stays at (400, 0, 0) and the part turns about it into the Y direction. The picked
  // end lands on the cursor, 500 up, and the other end goes 400 the opposite way, to Y = -400.
  ActionPick::Hover(window.Act(), Pt(400, 500, 0));
  ExpectAt(window.Part(1)->GetFinishPoint(), 400, 500, 0);
  ExpectAt(window.Part(1)->GetStartPoint(), 400, -400, 0);
}

TEST(DuctActivate, ATypedLengthShorterThanTheAnchorOffsetKeepsThePickedDistance) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.design.AddPart(WeldFixturePart({400, 0, 0}, {400, 0, -500}, 100));
  ASSERT_FALSE(LinkPartsAtGivenPositions(window.design, 1, 2, 0.4, 0.0));
  ASSERT_TRUE(window.design.ArePartsLinked(*window.Part(1), *window.Part(2)));
  auto* command = Relocate<TklDuctPartStraightActivatePointsSelectCommand>(window, 1, 1, true);
  ASSERT_TRUE(command->IsRelativeAngleMode());
  ASSERT_NE(command->GetLengthEdit(), nullptr);
  // 700 beyond the anchor's 400: the end lands 300 from the anchor.
  command->GetLengthEdit()->SetValue(700);
  // The cursor is only 50 away and gives just the direction; the distance comes from the typed
  // length.
  ActionPick::Hover(window.Act(), Pt(400, 50, 0));
  ExpectAt(window.Part(1)->GetFinishPoint(), 400, 300, 0);
  command->GetLengthEdit()->SetValue(100);
  // 100 - 400 leaves nothing beyond the anchor, so the typed length is passed over and the
  // cursor's 50 counts.
  ActionPick::Hover(window.Act(), Pt(400, 50, 0));
  ExpectAt(window.Part(1)->GetFinishPoint(), 400, 50, 0);
  ExpectAt(window.Part(1)->GetStartPoint(), 400, -400, 0);
}

TEST(DuctActivate, TheObliqueRelocationKeepsThePartsFirstDirection) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {100, 0, 0}, 100));
  auto* command = Relocate<TklDuctPartObliqueActivatePointsSelectCommand>(window, 1, 1);
  EXPECT_EQ(command->GetName(), "Relocate Oblique Part End");
  ActionPick::Hover(window.Act(), Pt(200, 100, 0));
  ExpectAt(window.Part(1)->GetStartPoint(), 0, 0, 0);
  // The first leg keeps running along X as far as the cursor's X of 200, and the second leg covers
  // the remaining 100 in Y to reach the cursor.
  ExpectAt(window.Part(1)->GetAxisPoint1(), 200, 0, 0);
  ExpectAt(window.Part(1)->GetFinishPoint(), 200, 100, 0);
}

TEST(DuctActivate, OnlyAFreeEndNodeIsOfferedAndAnotherNodeDoesNothing) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  LinkNodetyp* middle = window.Part(1)->GetOrAddNodeAt(0.5);
  window.manager->RefreshParts();
  window.manager->RegenerateDisplay();
  auto* command = static_cast<TklDuctPartNodeSelectAndActivateCommand*>(window.manager->StartNormalActivate());
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(window.manager->GetCurrentCommand(), command->GetNodeSelect());
  EXPECT_EQ(command->GetNodeSelect()->GetName(), "Select Activate Node");
  EXPECT_EQ(window.Marker(middle), nullptr);
  // A node that is not an end node, picked anyway: the command waits on.
  TklOwnedEntity<TklNodeEntity> stray(new TklNodeEntity(Pt(500, 0, 0)));
  stray->SetOwner(middle);
  ActionPick::Pick(window.Act(), stray.get());
  EXPECT_EQ(command->GetActivateCommand(), nullptr);
  EXPECT_EQ(window.manager->GetCurrentCommand(), command->GetNodeSelect());
  // The end node at (1000, 0, 0): its end is relocated straight with the
  // length kept.
  TklNodeEntity* end = window.Marker(window.Part(1)->EndNode(1));
  ASSERT_NE(end, nullptr);
  ActionPick::Pick(window.Act(), end);
  ASSERT_NE(command->GetActivateCommand(), nullptr);
  EXPECT_EQ(command->GetActivateCommand()->RelocatedEnd(), 1);
  EXPECT_TRUE(command->GetActivateCommand()->IsRelativeAngleMode());
  EXPECT_NE(dynamic_cast<TklDuctPartStraightActivatePointsSelectCommand*>(command->GetActivateCommand()), nullptr);
}

TEST(DuctActivate, OnItsOwnARelocationEndsInAMatchOfThePartWhenItHasASectionedNeighbour) {
  for (bool neighbour : {true, false}) {
    DuctWindow window;
    if (neighbour) {
      WeldFixtureChain(window.design, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    } else {
      // The same two parts at the same places, but added one by one with no link between them, so
      // touching ends alone must not count as a neighbour.
      window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
      window.design.AddPart(WeldFixturePart({1000, 0, 0}, {1000, 1000, 0}, 100));
    }
    window.manager->RefreshParts();
    window.manager->RegenerateDisplay();
    Relocate<TklDuctPartStraightActivatePointsSelectCommand>(window, 2, 1);
    ActionPick::Select(window.Act(), Pt(1000, 800, 0));
    ExpectAt(window.Part(2)->GetFinishPoint(), 1000, 800, 0);
    TklCommand* current = window.manager->GetCurrentCommand();
    // Both checks run on both passes: with a neighbour the match command is current, without one
    // the manager is back at its select command.
    EXPECT_EQ(dynamic_cast<TklDuctMatchIndividualCommand*>(current) != nullptr, neighbour);
    EXPECT_EQ(current == window.manager->GetSelectCommand(), !neighbour);
  }
}
