// A new user's first linked parts, made with the mouse in a new duct
// window: Action > Create Part, two clicks in the view; Create Part again,
// Action > Snap Node, a click on the first part's end and one more in the
// view. The part designer is accepted as it opens, the new part's match bar
// shows in the window with the status bar naming it and its labels whole
// (no combo over "Displace"), and its Match >> is
// pressed. Then Action > Weld All, from the menu, welds both parts, and the
// progress bar, on show while it runs, is gone again.

#include "RoadFixture.h"
#include "RoadMouse.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctMatchDialogForms.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelPartEditForm.h"
#include "common/WholeWindow.h"
#include "engine/KestDuct.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelOpenNewDesignForm.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <QWidget>

#include <string>
#include <vector>

namespace {

TklPlatformMenuItem* DuctMenuItem(const std::string& name) {
  return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent(name));
}

// A menu item chosen as a user chooses it: only an enabled one does
// anything.
::testing::AssertionResult Choose(const std::string& name) {
  TklPlatformMenuItem* item = DuctMenuItem(name);
  if (!item) return ::testing::AssertionFailure() << "no item " << name;
  if (!item->Enabled()) return ::testing::AssertionFailure() << name << " is disabled";
  item->Click();
  SettleScreen();
  return ::testing::AssertionSuccess();
}

// The next part designer accepted as it opens, with what it offers.
void AcceptPartDesigner() {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    if (auto* designer = dynamic_cast<TPartEditForm*>(&form)) designer->OKButton->Click();
  });
}

}  // namespace

class SnappedPartRoads : public RoadTest {
 protected:
  TMDICADChild* NewDesign() {
    return OpenedBy([] {
      StartEntryNamed("New 3D-CAD Design");
      TklPlatformModalDriver::DriveNextForm(
          [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
      Main().New1->Click();
    });
  }
  static std::string Status() { return Main().StatusBar->SimpleText(); }
};

TEST_F(SnappedPartRoads, ASnappedPartIsMatchedInItsBarAndWeldAllFromTheMenuWeldsBoth) {
  TMDICADChild* window = NewDesign();
  ASSERT_TRUE(Shown(window));
  auto* manager = dynamic_cast<TklDuctDesignManager*>(window->GetDesignManager());
  auto* design = dynamic_cast<Ductsetyp*>(window->GetDesign());
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(design, nullptr);
  QWidget* view = ViewSurface(window);
  const QPoint middle(view->width() / 2, view->height() / 2);

  // The first part: two free clicks, the designer accepted.
  ASSERT_TRUE(Choose("CreatePart1"));
  EXPECT_NE(Status().find("Create Part"), std::string::npos) << Status();
  ClickAt(window, middle - QPoint(view->width() / 4, 0));
  ASSERT_EQ(design->PartCount(), 1);
  AcceptPartDesigner();
  ClickAt(window, middle);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  ASSERT_EQ(manager->GetCurrentCommand(), manager->GetSelectCommand());
  const std::string selecting = Status();
  EXPECT_FALSE(selecting.empty());

  // The second: snapped to the first one's end, then a free click.
  ASSERT_TRUE(Choose("CreatePart1"));
  ASSERT_TRUE(Choose("SnapNode1"));
  EXPECT_NE(Status().find("Select Node"), std::string::npos) << Status();
  // A click on the first part's end, where the user put it, takes its node.
  ClickAt(window, middle);
  EXPECT_NE(Status().find("Select Point"), std::string::npos) << Status();
  // A second click takes the node's point as the first point.
  ClickAt(window, middle);
  ASSERT_EQ(design->PartCount(), 2);
  AcceptPartDesigner();
  ClickAt(window, middle - QPoint(0, view->height() / 4));
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  TklPlatformModalDriver::Clear();
  EXPECT_TRUE(design->ArePartsLinked(*design->GetDuctPart(1), *design->GetDuctPart(2)));

  // The match of the new part waits in its bar, on the screen, and says so.
  auto* bar = dynamic_cast<TMatchOneDialogForm*>(Main().GetDockedDialog());
  ASSERT_NE(bar, nullptr) << "the match waits with no bar on show; the status bar says \"" << Status() << "\"";
  EXPECT_TRUE(ScreenShowsWidget(bar->Widget()));
  // Its labels show whole on the screen's font: "Displace" as wide as its
  // text needs and no combo drawn over any of them.
  auto* displace = dynamic_cast<TklPlatformLabel*>(bar->FindComponent("DisplaceLabel"));
  ASSERT_NE(displace, nullptr);
  const QWidget* label = displace->Widget();
  EXPECT_EQ(displace->Caption(), "Displace");
  EXPECT_LE(label->sizeHint().width(), label->width());
  EXPECT_GE(bar->DisplaceComboBox()->Widget()->x(), label->x() + label->sizeHint().width());
  EXPECT_EQ(whole_window::CutTexts(*bar->Widget()), std::vector<std::string>{});
  EXPECT_EQ(whole_window::TextsCoveredBySiblings(*bar->Widget()), std::vector<std::string>{});
  EXPECT_NE(Status().find("Match Object ["), std::string::npos) << Status();
  EXPECT_FALSE(DuctMenuItem("WeldAll")->Enabled());
  if (!bar->MatchButton()->Enabled()) {
    // The first neighbour offered, chosen as a user chooses it.
    bar->ToComboBox()->SetItemIndex(0);
    TklPlatformEventArgs args;
    if (TklPlatformEvent changed = bar->ToComboBox()->Event("OnChange")) changed(bar->ToComboBox(), args);
  }
  ASSERT_TRUE(bar->MatchButton()->Enabled());
  bar->MatchButton()->Click();
  SettleScreen();
  ASSERT_EQ(manager->GetCurrentCommand(), manager->GetSelectCommand());
  EXPECT_EQ(Status(), selecting);

  // Weld All from the menu welds both parts; the bar is gone afterwards.
  EXPECT_FALSE(Main().ProgressBar->Widget()->isVisible());
  ASSERT_TRUE(Choose("WeldAll"));
  EXPECT_TRUE(EveryDuctPartShows(design, DuctPartyp::kSolid));
  EXPECT_FALSE(Main().ProgressBar->Widget()->isVisible());
  EXPECT_TRUE(Shown(window));
}
