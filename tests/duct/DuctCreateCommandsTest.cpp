/*
 * Creates parts and construction lines in a duct window by picks, as a user would, and checks the
 * resulting parts, their links, the question asked and whether the designer ran. The creation
 * tests place a start point, and those that end on another part then request a node snap, pick
 * that part's end marker and select once more to finish. An answer to a question has to be
 * prepared before the pick that raises it. The last tests start operations by name and cancel them
 * with Escape, which must bring back the select command.
 */
#include "DuctWindowFixture.h"
#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/KelOperations.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "duct/KelDuctPartCreateCommands.h"
#include "duct/KelDuctSelectObjectCommands.h"
#include "engine/KestConduit.h"

#include <gtest/gtest.h>

namespace {

// A duct part along X from the origin and, for the construction-line
// cases, the same as a construction line; both end nodes free.
struct CreateCase {
  const char* Name;
  bool OtherIsLine;
  const char* Answer;
  bool Linked;
};

}  // namespace

// The new part starts on a free point and ends on the other part's end node
// at (1000, 0, 0).
TklCommand* CreateOnto(DuctWindow& window, bool otherIsLine) {
  auto part = WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100);
  // Section kind 0 is what makes the part a construction line. It is set before the part enters
  // the design, so the window meets it as a line from the beginning.
  if (otherIsLine) part->GetConduit().SetSectionKind(0);
  window.design.AddPart(std::move(part));
  TklCommand* command = window.manager->StartCreatePart();
  ActionPick::Select(window.Act(), Pt(1000, 500, 0));
  // The request has to come before the pick, since it switches the command from free points to
  // nodes.
  window.manager->ForwardSnapNodeRequest();
  TklNodeEntity* marker = window.Marker(window.Part(1)->EndNode(1));
  EXPECT_NE(marker, nullptr);
  // EXPECT_NE does not stop the function, so without this check a missing marker would be passed
  // on to the pick as null.
  if (marker) {
    ActionPick::Pick(window.Act(), marker);
    // The point itself does not matter: the new part ends on the snapped node at (1000, 0, 0), not
    // at (9, 9, 9). The select only completes the step.
    ActionPick::Select(window.Act(), Pt(9, 9, 9));
  }
  return command;
}

class DuctCreatePartTest : public ::testing::Test {
 protected:
  // Inside the class the name finds this member first, so the leading colons are needed to reach
  // the free function.
  TklCommand* CreateOnto(bool otherIsLine) { return ::CreateOnto(window, otherIsLine); }
  DuctWindow window;
};

TEST_F(DuctCreatePartTest, EndingOnADuctPartsNodeLinksWithoutAQuestionAndOpensTheDesigner) {
  // The answer is No on purpose. If a question did come up, its text would replace the "(none
  // asked)" and the link would be refused, so both checks below would fail.
  auto asked = AnswerQuestion("No");
  TklCommand* command = CreateOnto(false);
  EXPECT_EQ(command->GetName(), "Create Part");
  EXPECT_EQ(*asked, "(none asked)");
  ASSERT_EQ(window.design.PartCount(), 2);
  DuctPartyp* created = window.Part(2);
  ExpectAt(created->GetStartPoint(), 1000, 500, 0);
  ExpectAt(created->GetFinishPoint(), 1000, 0, 0);
  EXPECT_TRUE(window.design.ArePartsLinked(*created, *window.Part(1)));
  EXPECT_EQ(created->NodeLinkedTo(*window.Part(1)), created->EndNode(1));
  // The designer offers Cancel on the new part too; accepted, the part is
  // matched to its neighbour.
  EXPECT_EQ(window.manager->Runs, 1);
  EXPECT_TRUE(window.manager->CancelAllowed);
  EXPECT_EQ(window.manager->KindGiven, 1);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
}

TEST_F(DuctCreatePartTest, EndingOnAConstructionLineAsksFirst) {
  for (const CreateCase& c : {CreateCase{"yes", true, "Yes", true}, CreateCase{"no", true, "No", false}}) {
    // Each answer gets its own window, because the first round leaves two parts behind and the
    // part numbers 1 and 2 must hold again for the second.
    DuctWindow fresh;
    auto asked = AnswerQuestion(c.Answer);
    ::CreateOnto(fresh, c.OtherIsLine);
    EXPECT_EQ(*asked, "Link part node to construction line?") << c.Name;
    ASSERT_EQ(fresh.design.PartCount(), 2) << c.Name;
    EXPECT_EQ(fresh.design.ArePartsLinked(*fresh.Part(2), *fresh.Part(1)), c.Linked) << c.Name;
  }
}

TEST_F(DuctCreatePartTest, ANewPartIsRoundAtTheDefaultDiameterAndALineHasNoSection) {
  for (bool line : {false, true}) {
    DuctWindow other;
    Ductsetyp& design = other.design;
    if (line) {
      other.manager->StartCreateConstructionLine();
    } else {
      other.manager->StartCreatePart();
    }
    ActionPick::Select(other.Act(), Pt(0, 0, 0));
    // One pick is enough for the part to stand in the design. Section, diameters and both end
    // nodes are therefore checked before an end point is given.
    ASSERT_EQ(design.PartCount(), 1);
    DuctPartyp* part = design.GetDuctPart(1);
    EXPECT_EQ(part->HasSection(), !line);
    if (!line) {
      EXPECT_EQ(part->GetConduit().SectionKind(), 1);
      EXPECT_DOUBLE_EQ(part->StartDiameter(), 150.0);
      EXPECT_DOUBLE_EQ(part->FinishDiameter(), 150.0);
      EXPECT_DOUBLE_EQ(TklMDLMorphConduit::DefaultDiameter(), 150.0);
    } else {
      EXPECT_EQ(part->GetConduit().SectionKind(), 0);
    }
    ASSERT_NE(part->EndNode(0), nullptr);
    ASSERT_NE(part->EndNode(1), nullptr);
  }
}

TEST_F(DuctCreatePartTest, CancellingAfterTheFirstPointRemovesTheNewPart) {
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.manager->StartCreatePart();
  ActionPick::Select(window.Act(), Pt(0, 500, 0));
  ASSERT_EQ(window.design.PartCount(), 2);
  // The part was added by the first pick, so cancelling has to take it out again: the count goes
  // from 2 back to 1. The designer must not have run for a part that was given up.
  EXPECT_TRUE(window.manager->Escape());
  EXPECT_EQ(window.design.PartCount(), 1);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
  EXPECT_EQ(window.manager->Runs, 0);
}

TEST_F(DuctCreatePartTest, AConstructionLineEndingOnAPartsNodeAsksItsOwnQuestion) {
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.manager->StartCreateConstructionLine();
  ActionPick::Select(window.Act(), Pt(1000, 500, 0));
  window.manager->ForwardSnapNodeRequest();
  TklNodeEntity* marker = window.Marker(window.Part(1)->EndNode(1));
  ASSERT_NE(marker, nullptr);
  // Here the new part is the line and the existing one has a section, the reverse of the earlier
  // case, and the wording of the question differs accordingly.
  auto asked = AnswerQuestion("Yes");
  ActionPick::Pick(window.Act(), marker);
  ActionPick::Select(window.Act(), Pt(9, 9, 9));
  EXPECT_EQ(*asked, "Link construction line to node?");
  EXPECT_TRUE(window.design.ArePartsLinked(*window.Part(2), *window.Part(1)));
  // A construction line is not opened in the designer.
  EXPECT_EQ(window.manager->Runs, 0);
}

TEST(DuctOperations, TheCreateAndActivateOperationsStartTheirCommands) {
  DuctWindow window;
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.manager->RefreshParts();
  window.manager->RegenerateDisplay();
  struct Row {
    const char* Operation;
    const char* Command;
  };
  // A construction line is created under the same command name as a part, so those two rows expect
  // the same text. The name is searched for within the status text, which may hold more than the
  // name.
  for (const Row& row : {Row{"CreatePart", "Create Part"}, Row{"CreateConstructionLine", "Create Part"},
                         Row{"NormalActivate", "Select Activate Node"}, Row{"ObliqueActivate", "Select Activate Node"}}) {
    TklOperation* operation = window.Operation(row.Operation);
    ASSERT_NE(operation, nullptr) << row.Operation;
    EXPECT_TRUE(operation->IsEnabled()) << row.Operation;
    operation->Execute();
    TklCommand* current = window.manager->GetCurrentCommand();
    ASSERT_NE(current, nullptr);
    std::string path;
    ASSERT_TRUE(current->GetStatusText(path));
    EXPECT_NE(path.find(row.Command), std::string::npos) << row.Operation << ": " << path;
    // Every round must end at the select command, or the next operation would start on top of an
    // unfinished one. Nothing was picked, so the design still holds its one part at the end.
    EXPECT_TRUE(window.manager->Escape());
    EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand()) << row.Operation;
  }
  EXPECT_EQ(window.design.PartCount(), 1);
}

TEST(DuctOperations, MovingAndDuplicatingRunTheDuctVariantsOnTheSelectedParts) {
  DuctWindow window;
  EXPECT_NE(dynamic_cast<TklDuctSelectMultipleObjectsCommand*>(window.manager->GetSelectCommand()), nullptr);
  window.design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  window.design.AddPart(WeldFixturePart({1000, 0, 0}, {1000, 1000, 0}, 100));
  ASSERT_FALSE(window.design.LinkPartEnds(1, true, 2, false));
  window.manager->RefreshParts();
  window.manager->RegenerateDisplay();
  window.Select({1});
  ASSERT_EQ(window.manager->GetSelectedParts().Count(), 1);
  struct Row {
    const char* Operation;
    int MoveParts;
    bool ComplexLink;
  };
  // Only part 1 is selected. MoveParts takes the linked part 2 along and so moves 2 parts, while
  // MovePartComplexLink moves the selected part alone and sets option 1 on the move command. In
  // both cases a single part serves for snapping.
  for (const Row& row : {Row{"MoveParts", 2, false}, Row{"MovePartComplexLink", 1, true}}) {
    window.Select({1});
    window.Operation(row.Operation)->Execute();
    TklCommand* current = window.manager->GetCurrentCommand();
    ASSERT_NE(current, nullptr);
    TklDuctPartMovePointSelectCommand* move = nullptr;
    // The current command may be a picking step below the move command, so the search climbs
    // through the parents until the type fits or the chain ends.
    for (TklCommand* c = current; c && !move; c = c->GetParent()) move = dynamic_cast<TklDuctPartMovePointSelectCommand*>(c);
    ASSERT_NE(move, nullptr) << row.Operation;
    EXPECT_EQ(move->GetMoveParts().Count(), row.MoveParts) << row.Operation;
    EXPECT_EQ(move->GetSnapParts().Count(), 1) << row.Operation;
    EXPECT_EQ(move->MoveCommand()->HasOption(1), row.ComplexLink) << row.Operation;
    EXPECT_TRUE(window.manager->Escape());
  }
  window.Select({1});
  window.Operation("DuplicateParts")->Execute();
  TklDuctPartDuplicatePointSelectCommand* duplicate = nullptr;
  for (TklCommand* c = window.manager->GetCurrentCommand(); c && !duplicate; c = c->GetParent())
    duplicate = dynamic_cast<TklDuctPartDuplicatePointSelectCommand*>(c);
  ASSERT_NE(duplicate, nullptr);
  EXPECT_TRUE(window.manager->Escape());
  // The duplicate was cancelled before a point was picked, so no copy may remain beside the two
  // parts.
  EXPECT_EQ(window.design.PartCount(), 2);
}
