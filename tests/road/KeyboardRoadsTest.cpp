// Where the keys a user types go after a save the program refused: the
// refusal's reason shows in the transcript window too, which comes up in
// sight without taking the keyboard, and once the message is answered and
// the design saved elsewhere, Alt+F opens the design's File menu and Ctrl+S
// saves it. And after a report written to the transcript the user had
// minimized: the transcript stays minimized and asks for attention, the
// keys stay in the design window. What counts is what Qt and the X server
// show: the window with the keyboard, the widget with the focus, the menu
// that pops up, the file written, the transcript in sight on the screen or
// iconic.

#include "RoadFixture.h"
#include "RoadXWindow.h"
#include "common/ShownMenuEntry.h"
#include "foundation/KelFileGlobals.h"
#include "platform/KelPlatformMemo.h"
#include "shell/KelTranscriptWindows.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace arc_test_keyboard_roads {
namespace {

std::string WindowTitleOf(const QWidget* widget) { return widget ? widget->windowTitle().toStdString() : "(none)"; }

// The design window has the keyboard: the main window is the active one,
// the window system's focus is on it, and the focus widget lies in the
// design window's frame.
::testing::AssertionResult KeyboardIn(const TMDICADChild& window) {
  return Eventually([&window] {
    QWidget* main = TklRoadProgram::Main().Widget();
    if (QApplication::activeWindow() != main)
      return ::testing::AssertionFailure() << "the active window is \"" << WindowTitleOf(QApplication::activeWindow())
                                           << "\"";
    if (QGuiApplication::focusWindow() != main->windowHandle())
      return ::testing::AssertionFailure() << "the window system's focus is on another window";
    if (!HoldsXInputFocus(main)) return ::testing::AssertionFailure() << "the X server's input focus is elsewhere";
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !window.MDIFrame()->isAncestorOf(focus))
      return ::testing::AssertionFailure() << "the focus is outside \"" << window.Caption() << "\"";
    return ::testing::AssertionSuccess();
  });
}

// A key as the keyboard delivers it: to the window that has the focus, once
// Qt knows one has. A menu closed hands the keyboard back through the X
// server, which under load can take longer than Qt waits before it counts
// no window focused; the focus then comes back in the server's own time.
void Type(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  ASSERT_TRUE(Eventually([] {
    if (QGuiApplication::focusWindow()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no window has the keyboard";
  }));
  QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
  SettleScreen();
}

// Chosen from the main window's menu bar as a user chooses it.
bool Choose(const std::vector<std::string>& path) {
  QAction* entry = ShownMenuEntry(TklRoadProgram::Main(), path);
  if (!entry || !entry->isEnabled()) return false;
  entry->trigger();
  SettleScreen();
  return true;
}

// Alt+F pops up the main window's File menu; Escape closes it, Escape
// again leaves the menu bar.
::testing::AssertionResult AltFOpensTheFileMenu() {
  Type(Qt::Key_F, Qt::AltModifier);
  QAction* file = ShownMenuEntry(TklRoadProgram::Main(), {"File"});
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  const bool opened = file && popup && popup == file->menu();
  const std::string shown = popup ? ShownText(popup->title()) : std::string("none");
  Type(Qt::Key_Escape, Qt::NoModifier);
  Type(Qt::Key_Escape, Qt::NoModifier);
  if (!opened) return ::testing::AssertionFailure() << "the menu popped up: " << shown;
  if (QApplication::activePopupWidget()) return ::testing::AssertionFailure() << "a menu stays open";
  return ::testing::AssertionSuccess();
}

// The transcript window in sight as a user sees it: on show, not iconic on
// the X server, and the screen's pixels over its text the text box's own
// (no other window lies over it). Being mapped (all that an exposed window
// is under X) is not enough: a window below another is mapped too.
::testing::AssertionResult InSight(const TTranscriptWindowForm& transcript) {
  const QWidget* window = transcript.Widget();
  if (!window->isVisible()) return ::testing::AssertionFailure() << "the transcript is hidden";
  if (IconicOnXServer(window)) return ::testing::AssertionFailure() << "the transcript is iconic";
  return ScreenShowsWidget(transcript.Memo()->Widget());
}

}  // namespace
}  // namespace arc_test_keyboard_roads

class KeyboardRoads : public RoadTest {};

TEST_F(KeyboardRoads, AfterASaveRefusedInTheLibraryTheKeysReachTheDesignWindow) {
  using namespace arc_test_keyboard_roads;
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  transcript->Close();
  TemporaryFolder folder;
  const std::filesystem::path opened = folder.Path() / "opened.k6z";
  std::filesystem::copy_file(ElbowFixture(), opened);
  TMDICADChild* window = OpenedBy([&] {
    StartEntryNamed("Open 3D-CAD Design");
    ChooseFile(opened.string());
    Main().Open1->Click();
  });
  ASSERT_TRUE(Shown(window));
  ASSERT_TRUE(KeyboardIn(*window));

  // File > Save As, a name in the Library folder: refused with its reason,
  // which the transcript shows too; then a name in another folder.
  const std::filesystem::path refused = std::filesystem::path(TklFileGlobals::LibraryFolder()) / "refused.k6z";
  const std::filesystem::path saved = folder.Path() / "saved.k6z";
  std::string message = "(none shown)";
  bool transcriptShown = false;
  ChooseFile(refused.string());
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    message = static_cast<TklMessageForm&>(form).ClipboardText();
    transcriptShown = transcript->Widget()->isVisible();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  ChooseFile(saved.string());
  ASSERT_TRUE(Choose({"File", "Save As..."}));
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
  TklPlatformModalDriver::Clear();
  EXPECT_NE(message.find("lies in the program's Library folder"), std::string::npos) << message;
  EXPECT_TRUE(transcriptShown);
  EXPECT_FALSE(std::filesystem::exists(refused));
  ASSERT_TRUE(std::filesystem::exists(saved));
  // The transcript is on show with the reason, but not where the keys go.
  EXPECT_TRUE(InSight(*transcript));
  const std::vector<std::string> lines = transcript->Memo()->Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("lies in the program's Library folder") != std::string::npos;
  }));
  EXPECT_TRUE(KeyboardIn(*window));

  // Alt+F opens the design's File menu.
  EXPECT_TRUE(AltFOpensTheFileMenu());
  ASSERT_TRUE(KeyboardIn(*window));

  // A change (every part deleted), then Ctrl+S saves it.
  ASSERT_TRUE(Choose({"Edit", "Select All"}));
  for (int i = 0; i < 3; ++i) PressNextButton("OK");
  ASSERT_TRUE(Choose({"Edit", "Delete Parts"}) || Choose({"Edit", "Delete Selected"}));
  TklPlatformModalDriver::Clear();
  ASSERT_TRUE(window->GetDesignManager()->IsBusy());
  const std::string before = FileBytes(saved);
  ASSERT_TRUE(KeyboardIn(*window));
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window->GetDesignManager()->IsBusy());
  EXPECT_NE(FileBytes(saved), before);
  transcript->Close();
}

TEST_F(KeyboardRoads, AReportToTheMinimizedTranscriptLeavesTheKeysInTheDesignWindow) {
  using namespace arc_test_keyboard_roads;
  TTranscriptWindowForm* transcript = Main().TranscriptWindow();
  ASSERT_NE(transcript, nullptr);
  TMDICADChild* window = OpenElbow();
  ASSERT_TRUE(Shown(window));
  // Window > Show Transcript, then its title bar's minimize, which the
  // window manager carries out.
  ASSERT_TRUE(Choose({"Window", "Show Transcript"}));
  ASSERT_TRUE(InSight(*transcript));
  QWidget* shown = transcript->Widget();
  IconifyAsAUser(shown);
  ASSERT_TRUE(Eventually([shown] {
    if (IconicOnXServer(shown)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window manager left the transcript on show";
  }));
  // A click on the main window gives the design window the keyboard.
  TklRoadProgram::Activate();
  ASSERT_TRUE(KeyboardIn(*window));

  // Report > Report Design: the lines are written, the transcript stays
  // iconic and asks for attention, the keys stay here.
  const int before = transcript->Memo()->LineCount();
  ASSERT_TRUE(Choose({"Report", "Report Design"}));
  EXPECT_GT(transcript->Memo()->LineCount(), before);
  EXPECT_TRUE(KeyboardIn(*window));
  EXPECT_TRUE(Eventually([shown] {
    if (!IconicOnXServer(shown)) return ::testing::AssertionFailure() << "the transcript came back from its icon";
    if (!DemandsAttentionOnXServer(shown)) return ::testing::AssertionFailure() << "the transcript asks no attention";
    return ::testing::AssertionSuccess();
  }));

  // Alt+F opens the design's File menu.
  EXPECT_TRUE(AltFOpensTheFileMenu());
  EXPECT_TRUE(KeyboardIn(*window));

  // Left as the other roads expect it: closed, and normal when next shown.
  transcript->SetWindowState(TklWindowState::Normal);
  transcript->Close();
}
