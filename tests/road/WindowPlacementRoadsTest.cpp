// Where the windows stand on a real X server: the main window's place is
// kept and a window placed from it stands there, a place kept on a screen
// that has gone comes back onto this one, a new design window takes half
// the document area or more at a place no other window holds, the
// transcript shows whole on the main window's screen, and Printer Setup's
// choice reaches the configuration file the next start reads.

#include "RoadFixture.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformScreen.h"
#include "shell/KelTranscriptWindows.h"
#include "shell/KelWindowPlacement.h"
#include "views/KelPrinter.h"

#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <QtGui/qtestsupport_gui.h>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>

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

TEST_F(WindowPlacementRoads, ANewDesignWindowOpensOverMostOfTheDocumentArea) {
  TMDICADChild* window = OpenedBy([] {
    StartEntryNamed("New 3D-CAD Design");
    PressNextButton("OKButton");
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(window));
  const TklScreenRect frame = window->FrameRect();
  EXPECT_GE(4 * frame.Width(), 3 * Main().ClientArea->ClientWidth());
  EXPECT_GE(4 * frame.Height(), 3 * Main().ClientArea->ClientHeight());
}

// A saved design active; File > New; a click on the saved design's title
// bar; File > Open of a second file; File > New again: each window opens
// at a place of its own, and every one is on show with a part of it in
// sight, none lying exactly over another.
TEST_F(WindowPlacementRoads, NewWindowsOpenAtPlacesOfTheirOwnWhicheverWindowWasActive) {
  TemporaryFolder folder;
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "saved.k6z");
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "second.k6z");
  auto open = [&folder](const char* name) {
    return OpenedBy([&folder, name] {
      StartEntryNamed("Open 3D-CAD Design");
      ChooseFile((folder.Path() / name).string());
      Main().Open1->Click();
    });
  };
  auto fresh = [] {
    return OpenedBy([] {
      StartEntryNamed("New 3D-CAD Design");
      PressNextButton("OKButton");
      Main().New1->Click();
    });
  };
  TMDICADChild* saved = open("saved.k6z");
  ASSERT_TRUE(Shown(saved));
  TMDICADChild* first = fresh();
  ASSERT_TRUE(Shown(first));
  // The saved design's title bar, above the new window, clicked.
  QWidget* frame = saved->MDIFrame();
  const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
  const QPoint bar = frame->mapTo(Main().Widget(), QPoint(frame->width() / 2, title / 2));
  QTest::mouseClick(Main().Widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, bar);
  ASSERT_TRUE(IsOnScreen(*saved));
  TMDICADChild* second = open("second.k6z");
  ASSERT_TRUE(Shown(second));
  TMDICADChild* third = fresh();
  ASSERT_TRUE(Shown(third));
  std::set<std::pair<int, int>> places;
  for (TMDICADChild* window : {saved, first, second, third}) {
    QWidget* shown = window->MDIFrame();
    EXPECT_TRUE(shown->isVisible()) << window->Caption();
    EXPECT_FALSE(shown->visibleRegion().isEmpty()) << window->Caption();
    places.insert({shown->x(), shown->y()});
  }
  EXPECT_EQ(places.size(), 4u);
}

// Window > Show Transcript with the main window over most of the screen:
// the transcript's frame lies wholly on the work area, also when the place
// it was left at would put it below the screen's bottom edge or beyond its
// right edge.
TEST_F(WindowPlacementRoads, ShowTranscriptShowsItWhollyOnTheMainWindowsScreen) {
  struct LeftCase {
    const char* Name;
    int Right;   // the kept frame's left, from the work area's right
    int Bottom;  // the kept frame's top, from the work area's bottom
  };
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  const TklScreenRect work = TklPlatformScreen::WorkArea();
  const TklScreenRect first = TklWindowPlacement::FirstMainBounds(work);
  Main().SetBounds(first.Left, first.Top, first.Width(), first.Height());
  SettleScreen();
  for (const LeftCase& c : {LeftCase{"AsPlaced", 0, 0}, LeftCase{"BelowTheBottomEdge", 900, 60},
                            LeftCase{"BeyondTheRightEdge", 100, 500}, LeftCase{"OffTheScreen", -700, -400}}) {
    SCOPED_TRACE(c.Name);
    if (c.Right != 0) transcript->SetBounds(work.Right - c.Right, work.Bottom - c.Bottom, 500, 320);
    transcript->Close();
    SettleScreen();
    Main().ShowTranscript1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(transcript->Widget()->windowHandle()));
    SettleScreen();
    const TklScreenRect frame = transcript->FrameRect();
    EXPECT_TRUE(StandsInside(frame, work))
        << frame.Left << "," << frame.Top << " " << frame.Right << "," << frame.Bottom;
  }
  transcript->Close();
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
