// The duct windows' Special menu: the special library's creators in the
// order they register, then the entries no start entry runs, each item
// visible and enabled.

#include "SpecialWindowFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelCreator.h"
#include "special/KelSpecialCommands.h"

#include <string>
#include <vector>


class SpecialCommandsTest : public SpecialWindowFixture {};

// The captions are gathered in menu order and compared as one list, so a missing, extra or moved
// entry fails. The list holds 16 items: 12 creators, the separator "-", which counts as an item,
// and 3 entries after it.
TEST_F(SpecialCommandsTest, TheDuctWindowsSpecialMenuOffersEverySpecialCommand) {
  auto* special = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control("Special1"));
  // The cast gives null for a control of another type as well as for null, so this check has to
  // come before the item is used.
  ASSERT_NE(special, nullptr);
  EXPECT_TRUE(special->Visible());
  std::vector<std::string> captions;
  for (int i = 0; i < special->Count(); ++i) {
    const TklPlatformMenuItem* item = special->Item(i);
    captions.push_back(item->Caption());
    EXPECT_TRUE(item->Visible()) << item->Caption();
    EXPECT_TRUE(item->Enabled()) << item->Caption();
  }
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Create Swept (Lobster) Bend", "Create Ellipse", "Create Asymmetric Oval",
                          "Create Symmetric Oval", "Create Helix Chute", "Create Dome", "Create Spiral Chute",
                          "Create Pressure Vessel", "Create Feeder", "Import DXF (Center Lines)",
                          "Import Spiral Chute", "Create Graded Spiral Chute", "-", "Segmented Bend Design Wizard",
                          "Ellipse Wizard", "Create Arc Polygon Oval"}));
  // The registry keeps its creators; the menu only lists them.
  ASSERT_EQ(TklSpecialCommands::Creators().Count(), 12);
  // The special creators have to stand last in the registry: its final entry is the twelfth of
  // them, at index 11.
  const TklCommandGroup& registry = TklCommandGroup::Registry();
  EXPECT_EQ(registry.At(registry.Count() - 1), TklSpecialCommands::Creators().At(11));
}

TEST_F(SpecialCommandsTest, TheArcPolygonOvalOpensFromTheDuctWindowsSpecialMenu) {
  auto* special = dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control("Special1"));
  ASSERT_NE(special, nullptr);
  // Taken by position, so an entry added after the oval in the menu would be clicked here in its
  // place.
  TklPlatformMenuItem* oval = special->Item(special->Count() - 1);
  // Listed before the click, as the new window is recognised by its absence from this list.
  const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
  oval->Click();
  TMDICADChild* window = NewWindow(before);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->HelpKeyword(), "SpecialOval");
  CloseWindow(window);
}
