// A duct window's Special menu, as a user takes it: every special shape,
// both imports and the wizards open from it, each window on the screen, in
// front and showing its design; the wizards show on the screen themselves.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelSpecialForm.h"
#include "platform/KelPlatformMenu.h"
#include "special/KelDXFDuctImportDlg.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// How a user answers what the item asks before its window opens.
using MenuAnswers = std::function<void(const std::filesystem::path& folder)>;

void NothingAsked(const std::filesystem::path&) {}

// The import dialog's OK pressed on its preview.
void ImportAsPreviewed(const std::filesystem::path&) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    dynamic_cast<TDXFDuctImportForm&>(form).OKButton->Click();
  });
}

// The special design wizard, on the screen, closed with the button.
MenuAnswers WizardClosedWith(const char* button, std::shared_ptr<bool> shown) {
  return [button, shown](const std::filesystem::path&) {
    TklPlatformModalDriver::DriveNextForm([button, shown](TklPlatformForm& form) {
      auto& wizard = dynamic_cast<TSpecialForm&>(form);
      // A new window of its own is painted when the X server has exposed
      // it, which a busy machine may take a few rounds of events to do.
      for (int round = 0; round < 20 && !*shown; ++round) {
        SettleScreen();
        *shown = static_cast<bool>(ScreenShowsWidget(wizard.ClientWidget()));
      }
      dynamic_cast<TklPlatformButton*>(wizard.FindComponent(button))->Click();
    });
  };
}

struct SpecialMenuRoad {
  const char* Caption;
  MenuAnswers Answer;
  bool Opens;
};

// Two lines meeting at a corner, on a layer of their own.
constexpr const char* kCorner =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nDucts\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
    "0\nLINE\n8\nDucts\n10\n1000\n20\n0\n30\n0\n11\n1000\n21\n800\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

}  // namespace

class SpecialMenuRoads : public RoadTest {
 protected:
  SpecialMenuRoads() {
    std::filesystem::copy_file(ElbowFixture(), folder_.Path() / "elbow.k6z");
    std::ofstream(folder_.Path() / "corner.dxf", std::ios::binary) << kCorner;
  }

  static TklPlatformMenuItem* SpecialMenu() {
    return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->FindComponent("Special1"));
  }

  TMDICADChild* OpenElbow() {
    return OpenedBy([this] {
      StartEntryNamed("Open 3D-CAD Design");
      ChooseFile((folder_.Path() / "elbow.k6z").string());
      Main().Open1->Click();
    });
  }

  TemporaryFolder folder_;
};

TEST_F(SpecialMenuRoads, EveryItemOfADuctWindowsSpecialMenuOpensWhatItNames) {
  auto boundWizardShown = std::make_shared<bool>(false);
  auto ellipseWizardShown = std::make_shared<bool>(false);
  const SpecialMenuRoad roads[] = {
      {"Create Swept (Lobster) Bend", NothingAsked, true},
      {"Create Ellipse", NothingAsked, true},
      {"Create Asymmetric Oval", NothingAsked, true},
      {"Create Symmetric Oval", NothingAsked, true},
      {"Create Helix Chute", NothingAsked, true},
      {"Create Dome", NothingAsked, true},
      {"Create Spiral Chute", NothingAsked, true},
      {"Create Pressure Vessel", NothingAsked, true},
      {"Create Feeder", NothingAsked, true},
      {"Import DXF (Center Lines)",
       [](const std::filesystem::path& folder) {
         ChooseFile((folder / "corner.dxf").string());
         ImportAsPreviewed(folder);
       },
       true},
      {"Import Spiral Chute", ImportAsPreviewed, true},
      // In the menu's order: right after Import Spiral Chute's window closed,
      // the next window still comes to the front.
      {"Create Graded Spiral Chute", NothingAsked, true},
      {"Segmented Bend Design Wizard", WizardClosedWith("OKButton", boundWizardShown), true},
      // The wizard alone shows the ellipse; Cancel leaves nothing open.
      {"Ellipse Wizard", WizardClosedWith("CancelButton", ellipseWizardShown), false},
      {"Create Arc Polygon Oval", NothingAsked, true},
  };
  TMDICADChild* elbow = OpenElbow();
  ASSERT_TRUE(Shown(elbow));
  ASSERT_NE(SpecialMenu(), nullptr);
  EXPECT_TRUE(SpecialMenu()->Visible());
  for (const SpecialMenuRoad& road : roads) {
    SCOPED_TRACE(road.Caption);
    Main().ClientArea->ActivateChild(elbow);
    ASSERT_TRUE(Shown(elbow));
    TklPlatformMenuItem* item = SpecialItem(road.Caption);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(item->Enabled());
    TMDICADChild* window = OpenedBy([&] {
      road.Answer(folder_.Path());
      item->Click();
    });
    if (!road.Opens) {
      EXPECT_EQ(window, nullptr);
      continue;
    }
    EXPECT_TRUE(Shown(window));
    if (window) CloseAsAUser(window);
    EXPECT_EQ(Windows().size(), 1u);
  }
  EXPECT_TRUE(*boundWizardShown);
  EXPECT_TRUE(*ellipseWizardShown);
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
