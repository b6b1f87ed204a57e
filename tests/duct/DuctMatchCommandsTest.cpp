/*
 * Checks the commands that match duct parts to their neighbours and the bars they put up. A test
 * builds a chain in a duct window, selects a part and starts a command, then works the controls of
 * its bar and looks at the command, the highlights and the design. Matching one part takes a first
 * neighbour and perhaps a second, while matching a chain goes on from the selected part, with
 * Repeat and Auto deciding how far one click gets. The bars are also tested by themselves, without
 * a design.
 */
#include "DuctWindowFixture.h"
#include "shell/OpenedOptionsPage.h"
#include "drawing/KelHiddenLines.h"
#include "duct/KelDuctMatchCommands.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestMatchChoices.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An elbow chain of parts, each linked end to end with the one before.
void BuildChain(DuctWindow& window, int parts) {
  // A chain of n parts needs n + 1 points. Odd points lie at Y 0 and even ones at Y 1000, so three
  // parts run through (0, 0), (1000, 0), (2000, 1000) and (3000, 0), with a bend at each joint.
  std::vector<TqmXYZArray> points{{0, 0, 0}};
  for (int k = 1; k <= parts; ++k) points.push_back({1000.0 * k, k % 2 ? 0.0 : 1000.0, 0});
  WeldFixtureChain(window.design, points);
  // The parts went straight into the design, so the manager has to take them up before it redraws.
  window.manager->RefreshParts();
  window.manager->RegenerateDisplay();
}

// Keeps the order of the list, so an index here is also the index to choose in the combo box.
std::vector<std::string> Items(TklPlatformComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->Count(); ++i) items.push_back(combo->Item(i));
  return items;
}

// The highlight wrappers of the colour, by the parts they show.
std::vector<Partyp*> Highlighted(TklDuctMatchCommand& command, TklColor color) {
  // Entries that are not colour wrappers are passed over. A wrapper whose entity has no part as
  // its owner adds a nullptr, which makes a comparison with the expected parts fail.
  std::vector<Partyp*> parts;
  TklEntities* list = command.GetHighlights();
  for (int i = 0; i < list->Count(); ++i) {
    auto* wrapper = dynamic_cast<TklColorWrapperEntity*>(list->Items(i));
    if (wrapper && wrapper->Color() == color) parts.push_back(dynamic_cast<Partyp*>(wrapper->WrappedEntity()->Owner()));
  }
  return parts;
}

}  // namespace

TEST(DuctMatchOne, APartBetweenTwoNeighboursOffersBothAndAnAndChoiceTakesDisplaceAndSectionAway) {
  DuctWindow window;
  BuildChain(window, 3);
  window.Select({2});
  TklOperation* operation = window.Operation("MatchSelected");
  ASSERT_NE(operation, nullptr);
  ASSERT_TRUE(operation->IsEnabled());
  operation->Execute();
  auto* command = dynamic_cast<TklDuctMatchIndividualCommand*>(window.manager->GetCurrentCommand());
  ASSERT_NE(command, nullptr);
  TMatchOneDialogForm* bar = command->GetBar();
  EXPECT_EQ(bar->Caption(), "Match One Object");
  const std::vector<std::string> to = Items(bar->ToComboBox());
  ASSERT_EQ(to.size(), 2u);
  const std::vector<std::string> both = Items(bar->AndComboBox());
  ASSERT_EQ(both.size(), 3u);
  // The second list is the first one with an extra entry in front, which stands for no second
  // neighbour. Neighbour n of the first list is therefore entry n + 1 here.
  EXPECT_EQ(std::vector<std::string>(both.begin() + 1, both.end()), to);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the name.
  EXPECT_EQ(command->GetName().rfind("Match Object [", 0), 0u) << command->GetName();
  // The part being matched aqua, both neighbours grey.
  EXPECT_EQ(Highlighted(*command, TklDuctMatchCommand::kMatchedColor), std::vector<Partyp*>{window.Part(2)});
  EXPECT_EQ(Highlighted(*command, TklDuctMatchCommand::kReachedColor).size(), 2u);
  // While the command runs, the manager displays the command's highlight list.
  EXPECT_EQ(window.manager->GetDisplayedEntities(), command->GetHighlights());

  // Without a first choice Match does nothing.
  EXPECT_FALSE(bar->MatchButton()->Enabled());
  // Calls the action directly, past the disabled button, to show that the command itself also
  // refuses to go on without a first choice.
  bar->DoAction(nullptr);
  EXPECT_EQ(window.manager->GetCurrentCommand(), command);

  // Entries 1 and 2 are neighbours and switch both boxes off; entry 0 and an empty choice, -1,
  // both mean no second neighbour and switch them on again.
  ChooseItem(bar->AndComboBox(), 2);
  EXPECT_FALSE(bar->DisplaceComboBox()->Enabled());
  EXPECT_FALSE(bar->SectionComboBox()->Enabled());
  ChooseItem(bar->AndComboBox(), 0);
  EXPECT_TRUE(bar->DisplaceComboBox()->Enabled());
  EXPECT_TRUE(bar->SectionComboBox()->Enabled());
  ChooseItem(bar->AndComboBox(), 1);
  EXPECT_FALSE(bar->DisplaceComboBox()->Enabled());
  ChooseItem(bar->AndComboBox(), -1);
  EXPECT_TRUE(bar->DisplaceComboBox()->Enabled());

  ChooseItem(bar->ToComboBox(), 0);
  EXPECT_TRUE(bar->MatchButton()->Enabled());
  EXPECT_EQ(Highlighted(*command, TklDuctMatchCommand::kChosenColor).size(), 1u);
  bar->MatchButton()->Click();
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
  int first = 0;
  int second = 0;
  window.design.GetEndNeighbourIndexes(2, first, second);
  // Index 0 would mean no neighbour at that end, so the part is still linked after the match.
  EXPECT_NE(first, 0);
}

TEST(DuctMatchBars, TheMatchButtonFlashesOnEveryTickAndOptionsOpensTheMatchPage) {
  // Both bars are held through their common base class, so the same checks run on each.
  for (bool chain : {false, true}) {
    std::unique_ptr<TklMatchBarForm> bar;
    if (chain) {
      bar.reset(TklMessengerFrame::Create<TMatchChainDialogForm>(nullptr));
    } else {
      bar.reset(TklMessengerFrame::Create<TMatchOneDialogForm>(nullptr));
    }
    EXPECT_EQ(bar->FlashTimer()->Interval(), 400);
    EXPECT_EQ(bar->DialogHeight(), 50);
    EXPECT_EQ(bar->MatchButton()->Caption(), "Match >>");
    // Ticked by hand, so the test doesn't wait for the interval. Two ticks make a full flash and
    // bring the first caption back.
    bar->FlashTimer()->Tick();
    EXPECT_EQ(bar->MatchButton()->Caption(), ">>");
    bar->FlashTimer()->Tick();
    EXPECT_EQ(bar->MatchButton()->Caption(), "Match >>");
    EXPECT_EQ(bar->OptionsItem()->Caption(), "Options");
    EXPECT_TRUE(bar->OptionsItem()->Visible());
    EXPECT_EQ(OpenedOptionsPage(bar->OptionsItem()), "Match");
    // Docked: Match and Cancel keep their size 10 pixels inside the right edge.
    bar->SetBounds(0, 0, 900, 50);
    // The buttons are placed from the width the bar has at this moment, so the bounds are set
    // first. With a client width of 900 a button would start at 900 - 10 - 75 = 815.
    bar->BeforeDock();
    for (TklPlatformButton* button : {bar->MatchButton(), bar->CancelButton()}) {
      EXPECT_EQ(button->Left() + button->Width(), bar->ClientWidth() - 10);
      EXPECT_EQ(button->Width(), 75);
      EXPECT_EQ(button->Height(), 17);
    }
    // The buttons sit one above the other: Match covers 4 to 21 and Cancel 25 to 42, which leaves
    // 4 pixels between them and fits the bar height of 50.
    EXPECT_EQ(bar->MatchButton()->Top(), 4);
    EXPECT_EQ(bar->CancelButton()->Top(), 25);
  }
}

TEST(DuctMatchChain, UncheckingRepeatUnchecksAndDisablesAuto) {
  DuctWindow window;
  BuildChain(window, 4);
  window.Select({1});
  window.Operation("MatchFromSelected")->Execute();
  auto* command = dynamic_cast<TklDuctMatchChainCommand*>(window.manager->GetCurrentCommand());
  ASSERT_NE(command, nullptr);
  TMatchChainDialogForm* bar = command->GetBar();
  EXPECT_EQ(bar->Caption(), "Match Chain");
  // Auto depends on Repeat and stays disabled until Repeat is checked.
  EXPECT_FALSE(bar->AutoCheckBox()->Enabled());
  EXPECT_FALSE(bar->ToComboBox()->Enabled());
  // Part 1 is the end of the chain and has one neighbour, so there is a single entry and nothing
  // to choose.
  EXPECT_EQ(bar->ToComboBox()->Count(), 1);
  bar->RepeatCheckBox()->Toggle();
  EXPECT_TRUE(command->IsRepeat());
  EXPECT_TRUE(bar->AutoCheckBox()->Enabled());
  bar->AutoCheckBox()->Toggle();
  EXPECT_TRUE(command->IsAuto());
  // Auto is on at this point, so unchecking Repeat has to clear it in the command as well as in
  // the check box.
  bar->RepeatCheckBox()->Toggle();
  EXPECT_FALSE(command->IsRepeat());
  EXPECT_FALSE(bar->AutoCheckBox()->Checked());
  EXPECT_FALSE(bar->AutoCheckBox()->Enabled());
  EXPECT_FALSE(command->IsAuto());
}

TEST(DuctMatchChain, RepeatAndAutoMatchTheRestOfTheChainInOneClickWithTheChosenDisplacement) {
  for (bool autoOn : {false, true}) {
    DuctWindow window;
    BuildChain(window, 4);
    window.Select({1});
    // A static_cast keeps a null pointer null, so the check below still catches a command that
    // didn't start, but it doesn't verify the type.
    auto* command = static_cast<TklDuctMatchChainCommand*>(window.manager->StartMatchChain());
    ASSERT_NE(command, nullptr);
    TMatchChainDialogForm* bar = command->GetBar();
    ASSERT_GT(bar->DisplaceComboBox()->Count(), 1);
    // Not the first entry, so the code found in the links later can be told from that of entry 0.
    // The same index serves the combo box and the table of choices.
    const int entry = 1;
    const std::uint8_t code = TklMatchChoices::Displacement(entry)->GetCode();
    ChooseItem(bar->DisplaceComboBox(), entry);
    bar->RepeatCheckBox()->Toggle();
    if (autoOn) bar->AutoCheckBox()->Toggle();
    bar->MatchButton()->Click();
    if (!autoOn) {
      // With Repeat alone one click doesn't finish the chain: the command stays current and waits
      // for the next one.
      EXPECT_EQ(window.manager->GetCurrentCommand(), command);
      continue;
    }
    EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
    // Part 1 is where the chain starts, so parts 2 to 4 are the matched ones, and each has to
    // carry the displacement chosen once at the beginning.
    for (int i = 2; i <= 4; ++i) {
      TqmMatchOptionsRec options;
      window.design.GetMatchLinks(i, options);
      EXPECT_EQ(options.MatchDisplace, code) << i;
    }
  }
}

TEST(DuctMatchOne, WithAShownDesignTheHighlightedPartIsTheOneAtTheSameIndex) {
  DuctWindow window;
  BuildChain(window, 3);
  // The clone has parts of its own at the same indexes, so a mapped part can be told from its
  // source by its address.
  std::unique_ptr<Assemblytyp> shown = window.design.CreateClone();
  // Without a shown design a part stands for itself.
  TklDuctMatchIndividualCommand plain(nullptr, 0, window.Part(2), &window.design);
  EXPECT_EQ(plain.ToDisplayedPart(window.Part(2)), window.Part(2));
  TklDuctMatchIndividualCommand mapped(shown.get(), 0, window.Part(2), &window.design);
  EXPECT_EQ(mapped.ToDisplayedPart(window.Part(2)), shown->GetPart(2));
  // No part maps to no part, even when there is a shown design to look in.
  EXPECT_EQ(mapped.ToDisplayedPart(nullptr), nullptr);
}
