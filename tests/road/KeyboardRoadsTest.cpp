// Where the keys a user types go after a save the program refused: the
// refusal's reason shows in the transcript window too, which comes up in
// sight without taking the keyboard, and once the message is answered and
// the design saved elsewhere, Alt+F opens the design's File menu and Ctrl+S
// saves it. What counts is what Qt shows: the window with the keyboard, the
// widget with the focus, the menu that pops up, the file written.

#include "RoadFixture.h"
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
  EXPECT_TRUE(Eventually([transcript] {
    const QWindow* shown = transcript->Widget()->windowHandle();
    if (transcript->Widget()->isVisible() && shown && shown->isExposed()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the transcript is not on the screen";
  }));
  const std::vector<std::string> lines = transcript->Memo()->Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("lies in the program's Library folder") != std::string::npos;
  }));
  EXPECT_TRUE(KeyboardIn(*window));

  // Alt+F opens the design's File menu.
  Type(Qt::Key_F, Qt::AltModifier);
  QAction* file = ShownMenuEntry(Main(), {"File"});
  ASSERT_NE(file, nullptr);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_TRUE(popup && popup == file->menu()) << "the menu popped up: "
                                              << (popup ? ShownText(popup->title()) : std::string("none"));
  // Escape closes it, Escape again leaves the menu bar.
  Type(Qt::Key_Escape, Qt::NoModifier);
  Type(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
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
