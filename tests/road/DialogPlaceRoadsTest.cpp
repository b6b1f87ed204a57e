// Where each dialog a user meets opens, as the X server shows it, with the
// main window at 1000 x 700 at (120, 90) on the 1280 x 1024 screen (not
// over the whole screen): over the window it serves, its frame's centre
// inside the middle half of the main window's frame (the rectangle of half
// the main window's width and height centred on it), and its frame wholly
// on the screen. The Part Designer, which names no place of its own, among
// them: it opened at the screen's top left corner.

#include "RoadFixture.h"
#include "RoadMouse.h"
#include "RoadXWindow.h"
#include "duct/KelDuctToolBarFrame.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPrinter.h"
#include "shell/KelOpenNewDesignForm.h"
#include "shell/KelPartCADComponentFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace arc_test_dialog_place_roads {
namespace {

// Where the dialog in front stands as the X server shows it, once it is
// on the screen (the modal driver's hooks run then).
using Frame = std::shared_ptr<QRect>;
void LookAtDialog(const Frame& frame) {
  SettleScreen();
  if (QWidget* dialog = QApplication::activeModalWidget()) *frame = FrameOnXServer(dialog);
}

// The next modal form is looked at once it is on the screen.
void LookAtNextForm(const Frame& frame) {
  TklPlatformModalDriver::DriveNextForm([frame](TklPlatformForm&) { LookAtDialog(frame); });
}

// The main window's place for the test: not over the whole screen.
const QRect kMain(120, 90, 1000, 700);

// The main window's frame where the X server shows it.
::testing::AssertionResult MainFrameAt(const QRect& wanted) {
  return Eventually([wanted] {
    const QRect frame = FrameOnXServer(TklRoadProgram::Main().Widget());
    if (frame == wanted) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the main window's frame stands at (" << frame.x() << ", " << frame.y()
                                         << ") " << frame.width() << " x " << frame.height();
  });
}

struct DialogRoad {
  const char* Dialog;
  // Takes the road to the dialog, looking at it into the frame; the dialog
  // is then cancelled.
  std::function<void(const Frame&)> Open;
};

}  // namespace
}  // namespace arc_test_dialog_place_roads

class DialogPlaceRoads : public RoadTest {
  using Frame = arc_test_dialog_place_roads::Frame;

 public:
  // A new duct design, a part created in it with two clicks: the Part
  // Designer opens on the part.
  static void CreatePart(const Frame& frame) {
    using namespace arc_test_dialog_place_roads;
    TMDICADChild* window = OpenedBy([] {
      StartEntryNamed("New 3D-CAD Design");
      TklPlatformModalDriver::DriveNextForm(
          [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
      TklRoadProgram::Main().New1->Click();
    });
    ASSERT_TRUE(Shown(window));
    MenuItemOf(TDuctToolBarFrame::Instance(), "CreatePart1")->Click();
    SettleScreen();
    const QWidget* view = ViewSurface(window);
    const QPoint middle(view->width() / 2, view->height() / 2);
    ClickAt(window, middle - QPoint(view->width() / 4, 0));
    LookAtNextForm(frame);
    ClickAt(window, middle);
  }

  // Print Pages of the pattern window the test opened first.
  static void PrintPages(const Frame& frame) {
    using namespace arc_test_dialog_place_roads;
    LookAtNextForm(frame);
    MenuItemOf(TPatternToolBarFrame::Instance(), "PrintPages1")->Click();
  }

  // The main window at 1000 x 700 at (120, 90), as the X server shows it.
  static ::testing::AssertionResult PlaceMain() {
    using namespace arc_test_dialog_place_roads;
    Main().SetWindowState(TklWindowState::Normal);
    Main().SetFrameRect({120, 90, 1120, 790});
    return MainFrameAt(kMain);
  }

 protected:
  DialogPlaceRoads()
      : state_(Main().WindowState()),
        bounds_(Main().NormalBounds()),
        pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  }
  ~DialogPlaceRoads() override {
    CloseEveryWindow();
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
    Main().SetBounds(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height());
    Main().SetWindowState(state_);
    SettleScreen();
  }

 private:
  TklWindowState state_;
  TklScreenRect bounds_;  // where the main window stood before
  bool pages_;
};

namespace arc_test_dialog_place_roads {
namespace {

const DialogRoad kRoads[] = {
    {"Print Pages (the elbow's pattern window's File menu)", DialogPlaceRoads::PrintPages},
    {"Part Designer (Action > Create Part)", DialogPlaceRoads::CreatePart},
    {"Start (File > New)",
     [](const Frame& frame) {
       LookAtNextForm(frame);
       TklRoadProgram::Main().New1->Click();
     }},
    {"New 3D-CAD Design's options",
     [](const Frame& frame) {
       StartEntryNamed("New 3D-CAD Design");
       LookAtNextForm(frame);
       TklRoadProgram::Main().New1->Click();
     }},
    {"Open (File > Open, Open 3D-CAD Design)",
     [](const Frame& frame) {
       StartEntryNamed("Open 3D-CAD Design");
       TklPlatformModalDriver::DriveNextFileDialog([frame](TklPlatformFileDialog&) { LookAtDialog(frame); });
       TklRoadProgram::Main().Open1->Click();
     }},
    {"Options (Options > Options)",
     [](const Frame& frame) {
       LookAtNextForm(frame);
       TklRoadProgram::Main().Options->Click();
     }},
    {"Printer Setup (File > Printer Setup)",
     [](const Frame& frame) {
       TklPlatformModalDriver::DriveNextPrinterSetup(
           [frame](TklPlatformPrinterSetupDialog&) { LookAtDialog(frame); });
       TklRoadProgram::Main().PrinterSetup1->Click();
     }},
    {"a message box (Options > Save Configuration)",
     [](const Frame& frame) {
       LookAtNextForm(frame);
       TklRoadProgram::Main().SaveConfiguration1->Click();
     }},
};

std::string Text(const QRect& rect) {
  return "(" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ") " + std::to_string(rect.width()) +
         " x " + std::to_string(rect.height());
}

}  // namespace
}  // namespace arc_test_dialog_place_roads

TEST_F(DialogPlaceRoads, EachDialogOpensOverTheMainWindowAndWhollyOnTheScreen) {
  using namespace arc_test_dialog_place_roads;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen, QRect(0, 0, 1280, 1024));
  // The elbow unfolded into a pattern window (no additional CAD pages), for
  // Print Pages, the first road, to print from.
  TMDICADChild* elbow = OpenedBy([] {
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(ElbowFixture().string());
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(elbow));
  TMDICADChild* pattern = OpenedBy([] { MenuItemOf(TDuctToolBarFrame::Instance(), "UnfoldAll")->Click(); });
  ASSERT_TRUE(Shown(pattern));
  ASSERT_TRUE(PlaceMain());
  const QRect main = kMain;
  // The middle half of the main window: (370, 265) to (870, 615).
  const QRect middle(main.x() + main.width() / 4, main.y() + main.height() / 4, main.width() / 2, main.height() / 2);
  ASSERT_EQ(middle, QRect(QPoint(370, 265), QPoint(869, 614)));
  for (const DialogRoad& road : kRoads) {
    SCOPED_TRACE(road.Dialog);
    auto frame = std::make_shared<QRect>();
    road.Open(frame);
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
    TklPlatformModalDriver::Clear();
    CloseEveryWindow();
    ASSERT_FALSE(frame->isEmpty()) << "the dialog was never on the screen";
    EXPECT_TRUE(middle.contains(frame->center())) << "its frame stands at " << Text(*frame);
    EXPECT_TRUE(screen.contains(*frame)) << "its frame stands at " << Text(*frame);
    // The road leaves the main window where it was.
    ASSERT_TRUE(MainFrameAt(main));
  }
}
