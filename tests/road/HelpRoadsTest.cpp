// Help > Contents as a user meets it: the help window comes up on the screen
// in front, showing the contents page of the help shipped beside the
// program.

#include "RoadFixture.h"
#include "ShippedHelp.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelHelp.h"
#include "shell/KelProgram.h"

#include <QWidget>

#include <filesystem>
#include <string>

namespace {

TklPlatformMenuItem* ItemCaptioned(const TklPlatformMenuItem& menu, const std::string& caption) {
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Item(i)->Caption() == caption) return menu.Item(i);
  return nullptr;
}

}  // namespace

class HelpRoadsTest : public RoadTest {};

TEST_F(HelpRoadsTest, HelpContentsShowsTheContentsPageInAVisibleHelpWindow) {
  ShippedHelp help;
  TklPlatformMenuItem* contents = ItemCaptioned(*Main().Help1, "Contents");
  ASSERT_NE(contents, nullptr);
  contents->Click();
  SettleScreen();
  THelpViewerForm* viewer = THelpViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(std::filesystem::path(viewer->PagePath()).filename(), "contents.html");
  QWidget* window = viewer->Widget()->window();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(ScreenShowsWidget(viewer->Browser()->Widget()));
  const std::string text = viewer->Browser()->PlainText();
  EXPECT_NE(text.find("Arclume Pro Help"), std::string::npos);
  EXPECT_NE(text.find("Getting started"), std::string::npos);
}
