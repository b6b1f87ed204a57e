// Where the windows stand on a real X server: the main window's place is
// kept and a window placed from it stands there, a place kept on a screen
// that has gone comes back onto this one, a new design window takes half
// the document area or more, and Printer Setup's choice reaches the
// configuration file the next start reads.

#include "RoadFixture.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformScreen.h"
#include "shell/KelWindowPlacement.h"
#include "views/KelPrinter.h"

#include <QWindow>
#include <QtGui/qtestsupport_gui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A window of its own placed as the main window is at a start, shown.
std::unique_ptr<TklPlatformForm> PlacedAsTheMainWindow() {
  auto form = std::make_unique<TklPlatformForm>(nullptr);
  TklWindowPlacement::PlaceMain(*form);
  form->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form->Widget()->windowHandle()));
  SettleScreen();
  return form;
}

bool StandsInside(const TklScreenRect& inner, const TklScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

}  // namespace

class WindowPlacementRoads : public RoadTest {
 protected:
  WindowPlacementRoads()
      : kept_(TklWindowPlacement::Kept()),
        left_(Main().Left()),
        top_(Main().Top()),
        width_(Main().Width()),
        height_(Main().Height()) {}
  ~WindowPlacementRoads() override {
    TklWindowPlacement::SetKept(kept_);
    Main().SetBounds(left_, top_, width_, height_);
    TklPrinter::GetPrinter()->Platform().SetOutputFile("");
    SettleScreen();
  }

 private:
  TklStoredPlacement kept_;
  int left_, top_, width_, height_;
};

TEST_F(WindowPlacementRoads, TheMainWindowsPlaceIsKeptAndTakenAgainOnTheScreen) {
  Main().SetBounds(60, 40, 900, 600);
  SettleScreen();
  TklWindowPlacement::KeepMain(Main());
  const TklStoredPlacement kept = TklWindowPlacement::Kept();
  EXPECT_EQ(kept.Left, 60);
  EXPECT_EQ(kept.Top, 40);
  EXPECT_EQ(kept.Width, 900);
  EXPECT_EQ(kept.Height, 600);
  EXPECT_FALSE(kept.Maximized);
  std::unique_ptr<TklPlatformForm> again = PlacedAsTheMainWindow();
  const TklScreenRect frame = again->FrameRect();
  EXPECT_EQ(frame.Left, 60);
  EXPECT_EQ(frame.Top, 40);
  EXPECT_EQ(again->Width(), 900);
  EXPECT_EQ(again->Height(), 600);
}

TEST_F(WindowPlacementRoads, APlaceKeptOnAScreenThatHasGoneComesBackOntoThisOne) {
  const TklScreenRect work = TklPlatformScreen::WorkArea();
  TklWindowPlacement::SetKept({work.Right + 600, work.Bottom + 400, 700, 500, false});
  std::unique_ptr<TklPlatformForm> placed = PlacedAsTheMainWindow();
  EXPECT_TRUE(StandsInside(placed->FrameRect(), work));
  EXPECT_EQ(placed->Width(), 700);
  EXPECT_EQ(placed->Height(), 500);
}

TEST_F(WindowPlacementRoads, ANewDesignWindowOpensOverHalfTheDocumentAreaOrMore) {
  TMDICADChild* window = OpenedBy([] {
    StartEntryNamed("New 3D-CAD Design");
    PressNextButton("OKButton");
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(window));
  const TklScreenRect frame = window->FrameRect();
  EXPECT_GE(2 * frame.Width(), Main().ClientArea->ClientWidth());
  EXPECT_GE(2 * frame.Height(), Main().ClientArea->ClientHeight());
}

TEST_F(WindowPlacementRoads, PrinterSetupsFileNameReachesTheConfigurationFile) {
  TemporaryFolder folder;
  const std::string pdf = (folder.Path() / "kept.pdf").string();
  TklPlatformModalDriver::DriveNextPrinterSetup([&pdf](TklPlatformPrinterSetupDialog& dialog) {
    EXPECT_TRUE(dialog.ChooseDestination(TklPlatformPrinterSetupDialog::kPdfFile));
    dialog.EnterFileName(pdf);
    dialog.PressOk();
  });
  Main().PrinterSetup1->Click();
  TklGlobalVariableManager* settings = TklGlobalVariableManager::Current();
  ASSERT_TRUE(settings->SaveToFile());
  std::ifstream in(settings->FileName()->FullName(), std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("Printer To File = True"), std::string::npos);
  EXPECT_NE(content.find("Printer File = " + pdf), std::string::npos) << content;
  // The next start's printer takes it.
  TklPrinter next;
  EXPECT_EQ(next.Platform().OutputFile(), pdf);
}
