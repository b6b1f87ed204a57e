#include "StartEntries.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelCreator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its runs and the senders they came from.
class CountingCreator : public TklCreator {
 public:
  using TklCreator::TklCreator;
  void Execute(TklPlatformComponent* sender) override {
    ++Runs;
    LastSender = sender;
  }
  int Runs = 0;
  TklPlatformComponent* LastSender = nullptr;
};

std::vector<std::string> Names(const TklPlatformMenuItem& parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent.Count(); ++i) names.push_back(parent.Item(i)->Name());
  return names;
}

// A top-level menu item named as a form's would be.
struct HelpMenu {
  HelpMenu() {
    Item = new TklPlatformMenuItem(nullptr);
    Item->SetName("Help1");
    Menu.Items()->Add(Item);
  }
  ~HelpMenu() { delete Item; }
  TklPlatformMainMenu Menu{nullptr};
  TklPlatformMenuItem* Item;
};

}  // namespace

TEST(CommandGroup, AGroupMakesOneEnabledItemPerCreatorSeparatedFromTheItemsBefore) {
  TklCommandGroup first;
  new CountingCreator(&first, TestText("Contents"));
  new CountingCreator(&first, TestText("Index"));
  auto* manual = new CountingCreator(&first, TestText("Open Manual"));
  TklCommandGroup second;
  new CountingCreator(&second, TestText("About"));
  HelpMenu help;
  // No separator in an empty menu.
  TklCommandMenuItem::AddGroupToMenu(first, help.Item);
  EXPECT_EQ(Names(*help.Item), (std::vector<std::string>{"ContentsHelp1MenuItem0", "IndexHelp1MenuItem1",
                                                         "Open_ManualHelp1MenuItem2"}));
  TklCommandMenuItem::AddGroupToMenu(second, help.Item);
  ASSERT_EQ(help.Item->Count(), 5);
  EXPECT_EQ(help.Item->Item(3)->Caption(), "-");
  EXPECT_EQ(help.Item->Item(3)->Name(), "Help1Separator");
  EXPECT_EQ(help.Item->Item(4)->Name(), "AboutHelp1MenuItem0");
  TklPlatformMenuItem* manualItem = help.Item->Item(2);
  EXPECT_EQ(manualItem->Caption(), "Open Manual");
  EXPECT_TRUE(manualItem->Visible());
  EXPECT_TRUE(manualItem->Enabled());
  // A click runs the creator through its own signal, with the item as sender.
  manualItem->Click();
  EXPECT_EQ(manual->Runs, 1);
  EXPECT_EQ(manual->LastSender, manualItem);
}

TEST(CommandGroup, TwoCreatorsOfOneCaptionGetDistinctNamesByTheirIndex) {
  TklCommandGroup group;
  new CountingCreator(&group, TestText("New Design"));
  new CountingCreator(&group, TestText("New Design"));
  HelpMenu help;
  TklCommandMenuItem::AddGroupToMenu(group, help.Item);
  EXPECT_EQ(Names(*help.Item), (std::vector<std::string>{"New_DesignHelp1MenuItem0", "New_DesignHelp1MenuItem1"}));
}

TEST(CommandGroup, AMethodCommandCallsItsFunctionAndAnItemOfAGoneCreatorRunsNothing) {
  int calls = 0;
  HelpMenu help;
  {
    TklCommandGroup group;
    new TklMethodCommand(&group, [&](TklPlatformComponent*) { ++calls; }, TestText("Tip of the Day"));
    TklCommandMenuItem::AddGroupToMenu(group, help.Item);
    help.Item->Item(0)->Click();
    EXPECT_EQ(calls, 1);
  }
  // The group freed its creators; the item forgot its own.
  auto* item = dynamic_cast<TklCommandMenuItem*>(help.Item->Item(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Creator(), nullptr);
  item->Click();
  EXPECT_EQ(calls, 1);
}

// A group that lists another group's creators frees none of them: the
// owner's creators still run from the listing's menu items after the
// listing has gone.
TEST(CommandGroup, AListingGroupRunsTheOwnersCreatorsAndFreesNone) {
  TklCommandGroup owner;
  auto* listed = new CountingCreator(&owner, TestText("Import"));
  new CountingCreator(&owner, TestText("Translate"));
  HelpMenu help;
  {
    TklCommandGroup listing;
    listing.List(listed);
    auto* owned = new CountingCreator(&listing, TestText("Wizard"));
    ASSERT_EQ(listing.Count(), 2);
    EXPECT_EQ(listing.At(0), listed);
    EXPECT_EQ(listing.At(1), owned);
    TklCommandMenuItem::AddGroupToMenu(listing, help.Item);
  }
  EXPECT_EQ(owner.Count(), 2);
  ASSERT_EQ(help.Item->Count(), 2);
  EXPECT_EQ(help.Item->Item(0)->Name(), "ImportHelp1MenuItem0");
  help.Item->Item(0)->Click();
  EXPECT_EQ(listed->Runs, 1);
  // The owned creator went with its group: its item stays, disabled.
  EXPECT_FALSE(help.Item->Item(1)->Enabled());
}
