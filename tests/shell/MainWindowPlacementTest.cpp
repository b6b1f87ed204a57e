#include "ConfigurationInTemporaryFolder.h"
#include "ShownMainWindow.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformScreen.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelWindowPlacement.h"
#include "views/DesignPanelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool PlacedInside(const TklScreenRect& inner, const TklScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

void ExpectSameRect(const TklScreenRect& actual, const TklScreenRect& expected) {
  EXPECT_EQ(actual.Left, expected.Left);
  EXPECT_EQ(actual.Top, expected.Top);
  EXPECT_EQ(actual.Right, expected.Right);
  EXPECT_EQ(actual.Bottom, expected.Bottom);
}

TklScreenRect BoundsOf(const TklPlatformForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height()};
}

}  // namespace

TEST(MainWindowPlacement, TheFirstStartTakesMostOfTheWorkAreaCentred) {
  // A 1600 x 1000 screen, and one with a panel along its top.
  for (const TklScreenRect work : {TklScreenRect{0, 0, 1600, 1000}, TklScreenRect{0, 24, 1600, 1000}}) {
    const TklScreenRect own = TklWindowPlacement::FirstMainBounds(work);
    const TklScreenRect frame{own.Left, own.Top, own.Right + TklWindowPlacement::kFrameAllowanceWidth,
                              own.Bottom + TklWindowPlacement::kFrameAllowanceHeight};
    EXPECT_TRUE(PlacedInside(frame, work));
    // Far more than the 900 x 680 it once opened at: most of the screen.
    EXPECT_GE(4 * own.Width(), 3 * work.Width());
    EXPECT_GE(4 * own.Height(), 3 * work.Height());
    EXPECT_EQ(frame.Left - work.Left, work.Right - frame.Right);
    EXPECT_EQ(frame.Top - work.Top, work.Bottom - frame.Bottom);
  }
}

struct RestoredCase {
  const char* Name;
  TklScreenRect Kept;
  TklScreenRect Expected;
};

class MainWindowRestored : public ::testing::TestWithParam<RestoredCase> {};

// On a 1600 x 1000 work area a frame adds 16 x 48 at most round the window.
TEST_P(MainWindowRestored, KeptWhereItLiesOnTheScreenElseMovedOntoIt) {
  const TklScreenRect work{0, 0, 1600, 1000};
  const TklScreenRect bounds = TklWindowPlacement::RestoredMainBounds(work, GetParam().Kept);
  ExpectSameRect(bounds, GetParam().Expected);
  // The title bar (the frame's top) is on the work area.
  EXPECT_GE(bounds.Top, work.Top);
  EXPECT_GE(bounds.Left, work.Left);
  EXPECT_LE(bounds.Right, work.Right);
  EXPECT_LE(bounds.Bottom, work.Bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, MainWindowRestored,
    ::testing::Values(RestoredCase{"OnTheScreen", {100, 80, 1000, 680}, {100, 80, 1000, 680}},
                      // Exactly the work area: as it was.
                      RestoredCase{"TheWholeWorkArea", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}},
                      // One pixel beyond it: made to fit, with room for the frame.
                      RestoredCase{"OnePixelBeyond", {1, 0, 1601, 1000}, {0, 0, 1584, 952}},
                      // Kept on a second screen, right of this one, that has gone.
                      RestoredCase{"OnAScreenThatHasGone", {2000, 100, 2900, 700}, {684, 100, 1584, 700}},
                      RestoredCase{"AboveTheScreen", {100, -300, 1000, 300}, {100, 0, 1000, 600}},
                      RestoredCase{"LargerThanTheScreen", {-50, -50, 2950, 1950}, {0, 0, 1584, 952}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct FrameOnScreenCase {
  const char* Name;
  TklScreenRect Frame;
  TklScreenRect Expected;
};

class WindowFrameOnScreen : public ::testing::TestWithParam<FrameOnScreenCase> {};

// A window's frame on the 1600 x 1000 work area of a screen with a 30 pixel
// panel along its top: wholly on it, each edge moved as little as it takes.
TEST_P(WindowFrameOnScreen, LiesWhollyOnTheWorkArea) {
  const TklScreenRect work{0, 30, 1600, 1000};
  const TklScreenRect frame = TklWindowPlacement::FrameOnScreen(work, GetParam().Frame);
  ExpectSameRect(frame, GetParam().Expected);
  EXPECT_TRUE(PlacedInside(frame, work));
}

INSTANTIATE_TEST_SUITE_P(
    Screen, WindowFrameOnScreen,
    ::testing::Values(FrameOnScreenCase{"OnTheScreen", {1100, 680, 1600, 1000}, {1100, 680, 1600, 1000}},
                      // A transcript 25 pixels below the bottom edge.
                      FrameOnScreenCase{"BelowTheBottomEdge", {1122, 693, 1601, 1025}, {1121, 668, 1600, 1000}},
                      FrameOnScreenCase{"UnderThePanel", {200, 0, 700, 320}, {200, 30, 700, 350}},
                      // Left on a screen beyond this one's bottom right corner.
                      FrameOnScreenCase{"OffTheScreen", {2300, 1400, 2800, 1720}, {1100, 680, 1600, 1000}},
                      FrameOnScreenCase{"TallerThanTheWorkArea", {100, 10, 600, 1210}, {100, 30, 600, 1000}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The main window's place survives the program ending and starting again:
// kept when the window closes, written to the configuration file, read back
// and taken by the next main window.
TEST(MainWindowPlacement, SizePlaceAndMaximizedAreKeptAcrossARestart) {
  ConfigurationInTemporaryFolder config(false);
  KeptPlacementScope nothingKept({});
  const TklScreenRect placed{40, 30, 40 + 640, 30 + 420};
  {
    ShownMainWindow before(1);
    before.Form->SetBounds(placed.Left, placed.Top, placed.Width(), placed.Height());
    before.Form->Close();
    config.Restart([] { TklWindowPlacement::SetKept({}); });
    EXPECT_NE(config.Content().find("Main Window Width = 640"), std::string::npos) << config.Content();
    ShownMainWindow after(1);
    const TklScreenRect bounds = BoundsOf(*after.Form);
    EXPECT_EQ(bounds.Left, placed.Left);
    EXPECT_EQ(bounds.Top, placed.Top);
    EXPECT_EQ(bounds.Width(), placed.Width());
    EXPECT_EQ(bounds.Height(), placed.Height());
    EXPECT_EQ(after.Form->WindowState(), TklWindowState::Normal);

    // Maximized when it ends: maximized again, its normal place kept.
    after.Form->SetWindowState(TklWindowState::Maximized);
    after.Form->Close();
    config.Restart([] { TklWindowPlacement::SetKept({}); });
    ShownMainWindow maximized(1);
    EXPECT_EQ(maximized.Form->WindowState(), TklWindowState::Maximized);
    maximized.Form->SetWindowState(TklWindowState::Normal);
    const TklScreenRect normal = BoundsOf(*maximized.Form);
    EXPECT_EQ(normal.Left, placed.Left);
    EXPECT_EQ(normal.Top, placed.Top);
    EXPECT_EQ(normal.Width(), placed.Width());
    EXPECT_EQ(normal.Height(), placed.Height());
  }
}

TEST(MainWindowPlacement, AWindowKeptOffTheScreenOpensWholeOnIt) {
  const TklScreenRect work = TklPlatformScreen::WorkArea();
  // Where a second screen right of and below this one stood.
  KeptPlacementScope offScreen({work.Right + 900, work.Bottom + 700, 700, 500, false});
  ShownMainWindow main(1);
  EXPECT_TRUE(PlacedInside(main.Form->FrameRect(), work));
  EXPECT_EQ(main.Form->Width(), 700);
}

// A design window opens over three quarters of the document area's width
// and height or more (it opened at about 450 x 230 in a 1,100 x 560 area),
// each one after the other too.
TEST(MainWindowPlacement, ANewDesignWindowTakesMostOfTheDocumentArea) {
  ShownMainWindow main(1);
  main.Form->SetBounds(0, 0, 1400, 900);
  auto* frame = TklComponentFrame::CreateDetached<TklPartCADComponentFrame>(main.Form.get());
  frame->AskSaveOnClose = false;
  frame->AskExitOnClose = false;
  ASSERT_GT(main.Form->ClientArea->ClientWidth(), 1000);
  for (int i = 0; i < 2; ++i) {
    auto* design = new PanelLineDesign;
    design->AddLine(0);
    TMDICADChild* window = frame->CreateDesignWindow(design);
    // The area as it is now, its tool bar shown: it only got smaller.
    const int areaWidth = main.Form->ClientArea->ClientWidth();
    const int areaHeight = main.Form->ClientArea->ClientHeight();
    const TklScreenRect placed = window->FrameRect();
    EXPECT_GE(4 * placed.Width(), 3 * areaWidth) << i;
    EXPECT_GE(4 * placed.Height(), 3 * areaHeight) << i;
    EXPECT_LE(placed.Right, areaWidth) << i;
    EXPECT_LE(placed.Bottom, areaHeight) << i;
  }
}
