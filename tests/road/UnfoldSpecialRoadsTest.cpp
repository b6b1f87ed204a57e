// Every special shape of a duct window's Special menu, as a user unfolds
// it: the shape's window, Action > Weld All, then Action > Unfold All; the
// pattern window on the screen shows one pattern per piece of the shape,
// counted on the screen, and File > Export > DXF Patterns writes them.
// A shape whose parts give no pattern opens nothing and says so.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelPartCADComponentFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "special/KelSpecialToolBarFrame.h"
#include "views/KelDesignCADPanel.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The screen's pixels over the widget.
QImage PixelsOver(const QWidget* widget) {
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  return widget->screen()
      ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The layout window shows the row of patterns from the top of the screen
// down, a gap between each two: the runs of screen rows that show a
// pattern's line colour, red. A row the page grid's line crosses hides what lies
// under it and parts nothing.
int PatternsCountedOnScreen(TMDICADChild* window) {
  SettleScreen();
  TklDesignCADPanel* panel = window ? window->GetDesignPanel() : nullptr;
  if (!panel) return 0;
  const QImage image = PixelsOver(panel->Widget());
  const auto isPatternLine = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };
  const auto isGridLine = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; };
  const auto lineAt = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && isPatternLine(image.pixel(x, y));
  };
  const auto lineNear = [&](int x, int y) { return lineAt(x - 1, y) || lineAt(x, y) || lineAt(x + 1, y); };
  int runs = 0;
  bool inRun = false;
  for (int y = 0; y < image.height(); ++y) {
    bool shown = false;
    for (int x = 0; x < image.width() && !shown; ++x)
      shown = lineAt(x, y) || (isGridLine(image.pixel(x, y)) && lineNear(x, y - 1) && lineNear(x, y + 1));
    if (shown && !inRun) ++runs;
    inRun = shown;
  }
  return runs;
}

// The X server paints in its own time: the screen is looked at again until
// it shows that many patterns, for up to ten seconds.
::testing::AssertionResult ShowsPatterns(TMDICADChild* window, int expected) {
  const QDeadlineTimer deadline(10000);
  int counted = 0;
  do {
    counted = PatternsCountedOnScreen(window);
    if (counted == expected) return ::testing::AssertionSuccess();
  } while (!deadline.hasExpired());
  return ::testing::AssertionFailure() << counted << " patterns counted on the screen";
}

// How many polylines (the patterns' outlines) a DXF file's ENTITIES
// section holds, read pair by pair: a group code line, then its value.
int DXFPolylineCount(const std::filesystem::path& file) {
  std::istringstream in(FileBytes(file));
  std::string code, value;
  bool entities = false;
  int count = 0;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value == "ENTITIES") entities = true;
    if (value == "ENDSEC") entities = false;
    if (entities && std::stoi(code) == 0 && (value == "POLYLINE" || value == "LWPOLYLINE")) ++count;
  }
  return count;
}

struct UnfoldRoad {
  const char* Caption;
  // The pieces the shape is cut from, as the shape is described.
  int Pieces;
  std::function<void()> Answer = [] {};
};

}  // namespace

class UnfoldSpecialRoads : public RoadTest {
 protected:
  UnfoldSpecialRoads() : pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    // Unfold opens a pattern window of its own, which the road looks at.
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  }
  ~UnfoldSpecialRoads() override { TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_); }


  bool pages_;
  TemporaryFolder folder_;
};

TEST_F(UnfoldSpecialRoads, EverySpecialShapeUnfoldsToItsPiecesOnTheScreenAndInTheDXFFile) {
  const UnfoldRoad roads[] = {
      {"Create Swept (Lobster) Bend", 5},
      {"Create Ellipse", 1},
      {"Create Asymmetric Oval", 1},
      {"Create Symmetric Oval", 1},
      // The base, turning 540 degrees, in two pieces that each lie flat,
      // and its two sides.
      {"Create Helix Chute", 2 + 2},
      // The cap and eight panels.
      {"Create Dome", 1 + 8},
      // Eleven segments.
      {"Create Spiral Chute", 11},
      // The shell and two pipes; the down-pipe and two branches.
      {"Create Pressure Vessel", 1 + 2},
      {"Create Feeder", 1 + 2},
      // Nineteen pieces.
      {"Create Graded Spiral Chute", 19},
      {"Segmented Bend Design Wizard", 5, [] { PressNextButton("OKButton"); }},
      // The wizard's twisted ellipse, one sheet.
      {"Ellipse Wizard", 1, [] { PressNextButton("OKButton"); }},
  };
  // The patterns are looked at as large as the screen shows them.
  const int left = Main().Left(), top = Main().Top(), width = Main().Width(), height = Main().Height();
  Main().SetBounds(0, 0, 1600, 1000);
  TMDICADChild* elbow = OpenElbow();
  ASSERT_TRUE(Shown(elbow));
  for (const UnfoldRoad& road : roads) {
    SCOPED_TRACE(road.Caption);
    Main().ClientArea->ActivateChild(elbow);
    TklPlatformMenuItem* item = SpecialItem(road.Caption);
    ASSERT_NE(item, nullptr);
    TMDICADChild* shape = OpenedBy([&] {
      road.Answer();
      item->Click();
    });
    ASSERT_TRUE(Shown(shape));
    TSpecialToolBarFrame* frame = TSpecialToolBarFrame::Instance();
    ASSERT_NE(MenuItemOf(frame, "WeldAll1"), nullptr);
    MenuItemOf(frame, "WeldAll1")->Click();
    TMDICADChild* patterns = OpenedBy([&] { MenuItemOf(frame, "UnfoldAll1")->Click(); });
    ASSERT_TRUE(Shown(patterns));
    // Maximized and zoomed to the patterns, as a user looks them over.
    patterns->SetWindowState(TklWindowState::Maximized);
    SettleScreen();
    MenuItemOf(TPatternToolBarFrame::Instance(), "ZoomExtents1")->Click();
    EXPECT_EQ(patterns->GetComponentFrame(), TPatternToolBarFrame::Instance());
    EXPECT_EQ(patterns->GetDesign()->PartCount(), road.Pieces);
    EXPECT_TRUE(ShowsPatterns(patterns, road.Pieces));
    // File > Export > DXF Patterns (a second time over the first file): an
    // outline per piece at least.
    const std::filesystem::path dxf = folder_.Path() / "patterns.dxf";
    ChooseFile(dxf.string());
    PressNextButton("Yes");
    MenuItemOf(TPatternToolBarFrame::Instance(), "DXFPatterns1")->Click();
    TklPlatformModalDriver::Clear();
    EXPECT_GE(DXFPolylineCount(dxf), road.Pieces);
    CloseAsAUser(patterns);
    CloseAsAUser(shape);
  }
  // The arc polygon oval is a flat section, no sheet: nothing opens, and
  // the status bar says why.
  Main().ClientArea->ActivateChild(elbow);
  TMDICADChild* polygon = OpenedBy([] { SpecialItem("Create Arc Polygon Oval")->Click(); });
  ASSERT_TRUE(Shown(polygon));
  EXPECT_EQ(OpenedBy([] { MenuItemOf(TSpecialToolBarFrame::Instance(), "UnfoldAll1")->Click(); }), nullptr);
  EXPECT_NE(Main().StatusBar->SimpleText().find("gives no pattern."), std::string::npos);
  CloseEveryWindow();
  // Back within the screen, where the whole area can be looked at.
  Main().SetBounds(left, top, width, height);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
