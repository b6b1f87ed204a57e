// Where the windows stand on a real X server: the main window's place is
// kept and a window placed from it stands there, a place kept on a screen
// that has gone comes back onto this one, a new design window takes half
// the document area or more at a place no other window holds, the
// transcript shows whole on the main window's screen, and Printer Setup's
// choice reaches the configuration file the next start reads.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformScreen.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelTranscriptWindows.h"
#include "shell/KelWindowPlacement.h"
#include "special/KelSpecialToolBarFrame.h"
#include "views/KelPrinter.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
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
#include <vector>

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

// What the screen shows of each child window of the document area: every
// one on show and not maximized, its frame, title bar and close box
// included, wholly inside the area's visible part at a place no other
// holds, and no scroll bar needed to reach any of them.
::testing::AssertionResult EveryWindowStandsApartInsideTheArea() {
  QMdiArea* area = DocumentArea();
  if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
    return ::testing::AssertionFailure() << "the document area shows a scroll bar";
  const QRect inside = area->viewport()->rect();
  std::set<std::pair<int, int>> places;
  for (QMdiSubWindow* frame : area->subWindowList()) {
    const std::string title = frame->windowTitle().toStdString();
    if (!frame->isVisible()) return ::testing::AssertionFailure() << title << " is not on show";
    if (frame->isMaximized()) return ::testing::AssertionFailure() << title << " is maximized";
    if (!inside.contains(frame->geometry()))
      return ::testing::AssertionFailure() << title << " at " << frame->x() << "," << frame->y() << " "
                                           << frame->width() << "x" << frame->height() << " reaches out of the "
                                           << inside.width() << "x" << inside.height() << " area";
    if (frame->visibleRegion().isEmpty()) return ::testing::AssertionFailure() << title << " is wholly covered";
    if (!places.insert({frame->x(), frame->y()}).second)
      return ::testing::AssertionFailure() << title << " stands at another window's place";
  }
  return ::testing::AssertionSuccess();
}

// Each child window's frame, in creation order.
std::vector<QRect> FramesNow() {
  std::vector<QRect> frames;
  for (QMdiSubWindow* frame : DocumentArea()->subWindowList()) frames.push_back(frame->geometry());
  return frames;
}

// The windows that stood before a step stand where they stood.
::testing::AssertionResult NoneMoved(const std::vector<QRect>& before) {
  const std::vector<QRect> after = FramesNow();
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i])
      return ::testing::AssertionFailure() << "window " << i << " moved from " << before[i].x() << ","
                                           << before[i].y() << " " << before[i].width() << "x"
                                           << before[i].height() << " to " << after[i].x() << "," << after[i].y()
                                           << " " << after[i].width() << "x" << after[i].height();
  return ::testing::AssertionSuccess();
}

// A real click on the middle of the window's title bar.
void ClickTitleBar(TklPlatformForm& window) {
  QWidget* frame = window.MDIFrame();
  const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
  const QPoint bar = frame->mapTo(TklRoadProgram::Main().Widget(), QPoint(frame->width() / 2, title / 2));
  QTest::mouseClick(TklRoadProgram::Main().Widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, bar);
  SettleScreen();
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
  // The saved design's title bar, above the new window, clicked: the saved
  // design is the window in front, so the next ones open over it.
  ClickTitleBar(*saved);
  ASSERT_TRUE(Eventually([saved] { return IsOnScreen(*saved); }));
  ASSERT_EQ(Main().ClientArea->FrontChild(), saved);
  ASSERT_EQ(DocumentArea()->subWindowList(QMdiArea::StackingOrder).back(), saved->MDIFrame());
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

// A design named on the command line opens maximized; File > New puts it
// back beside the new window; a click on its title bar brings it to the
// front as it stands; File > Open, File > New, a special shape and its
// Unfold open more: after every step every window stands apart, wholly
// inside the document area, none maximized, and none that stood before
// has moved.
TEST_F(WindowPlacementRoads, FromACommandLineDesignEveryWindowStandsApartInsideTheArea) {
  TemporaryFolder folder;
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "saved.k6z");
  std::filesystem::copy_file(ElbowFixture(), folder.Path() / "second.k6z");
  // Unfold opens a pattern window of its own.
  struct PatternWindows {
    bool Pages = TklPartCADComponentFrame::AdditionalCADPages()->Value();
    PatternWindows() { TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false); }
    ~PatternWindows() { TklPartCADComponentFrame::AdditionalCADPages()->SetValue(Pages); }
  } patternWindows;
  TMDICADChild* saved = OpenedBy([&folder] {
    ASSERT_TRUE(TDuctToolBarFrame::Instance()->OpenStartupFile((folder.Path() / "saved.k6z").string()));
  });
  ASSERT_TRUE(Shown(saved));
  EXPECT_TRUE(saved->MDIFrame()->isMaximized());
  struct Step {
    const char* Name;
    std::function<void()> Do;
  };
  const Step steps[] = {
      {"File > New",
       [] {
         StartEntryNamed("New 3D-CAD Design");
         PressNextButton("OKButton");
         Main().New1->Click();
       }},
      {"File > Open",
       [&folder] {
         StartEntryNamed("Open 3D-CAD Design");
         ChooseFile((folder.Path() / "second.k6z").string());
         Main().Open1->Click();
       }},
      {"File > New again",
       [] {
         StartEntryNamed("New 3D-CAD Design");
         PressNextButton("OKButton");
         Main().New1->Click();
       }},
      {"Special > Create Ellipse",
       [] {
         TklPlatformMenuItem* ellipse = SpecialItem("Create Ellipse");
         ASSERT_NE(ellipse, nullptr);
         ellipse->Click();
       }},
      {"Unfold All",
       [] {
         MenuItemOf(TSpecialToolBarFrame::Instance(), "WeldAll1")->Click();
         MenuItemOf(TSpecialToolBarFrame::Instance(), "UnfoldAll1")->Click();
       }},
  };
  bool first = true;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    // The first step may put the command-line design back beside the new
    // window; every later one moves none.
    const std::vector<QRect> before = FramesNow();
    TMDICADChild* opened = OpenedBy(step.Do);
    ASSERT_TRUE(Shown(opened));
    if (!first) {
      EXPECT_TRUE(NoneMoved(before));
    }
    EXPECT_TRUE(Eventually(EveryWindowStandsApartInsideTheArea));
    if (first) {
      // A click on the command-line design's title bar: it comes to the
      // front as it stands, and nothing moves.
      const std::vector<QRect> standing = FramesNow();
      ClickTitleBar(*saved);
      EXPECT_TRUE(Eventually([saved] { return IsOnScreen(*saved); }));
      EXPECT_EQ(Main().ClientArea->FrontChild(), saved);
      EXPECT_EQ(DocumentArea()->subWindowList(QMdiArea::StackingOrder).back(), saved->MDIFrame());
      // Its whole title bar in sight, and the screen shows its design.
      QWidget* frame = saved->MDIFrame();
      const QRect title(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
      EXPECT_TRUE((QRegion(title) - frame->visibleRegion()).isEmpty());
      EXPECT_TRUE(Shown(saved));
      EXPECT_TRUE(NoneMoved(standing));
      EXPECT_TRUE(EveryWindowStandsApartInsideTheArea());
      first = false;
    }
  }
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
