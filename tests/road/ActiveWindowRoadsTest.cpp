// The window a user works in stays the active one when a window the program
// activated goes before the window manager ever focused it, as a dialog
// answered at once or a window that flashes by does: the X server's focus
// never left the main window, so neither may the program's. While a modal
// dialog is up, the window it blocks is never asked to the front.

#include "RoadFixture.h"
#include "RoadXWindow.h"
#include "platform/KelPlatformFocusFollower.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace arc_test_active_window_roads {
namespace {

struct Free {
  void operator()(void* reply) const { std::free(reply); }
};

// Tells our own window what the window manager's answer to an activation
// tells it: that it is the active window now. Sent to that window alone, so
// the window manager never hears of it and the X server's focus stays.
void TellActivated(QWindow& window) {
  xcb_connection_t* connection = XConnection();
  ASSERT_NE(connection, nullptr);
  const std::uint32_t active = XAtomNamed("_NET_ACTIVE_WINDOW");
  ASSERT_NE(active, 0u);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window.winId());
  event.type = active;
  event.data.data32[0] = 1;
  xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

// Gives the X server's keyboard focus to the window directly, as another
// program or the window manager may, and waits until the server has done it.
void GiveTheXFocus(const QWindow& window) {
  xcb_connection_t* connection = XConnection();
  ASSERT_NE(connection, nullptr);
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
  const std::unique_ptr<xcb_get_input_focus_reply_t, Free> focus(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  ASSERT_NE(focus, nullptr);
  ASSERT_EQ(focus->focus, static_cast<xcb_window_t>(window.winId()));
}

::testing::AssertionResult IsActive(const QWidget* window) {
  if (QApplication::activeWindow() == window) return ::testing::AssertionSuccess();
  const QWidget* active = QApplication::activeWindow();
  return ::testing::AssertionFailure() << "the active window is "
                                       << (active ? "\"" + active->windowTitle().toStdString() + "\"" : "none");
}

}  // namespace
}  // namespace arc_test_active_window_roads

class ActiveWindowRoads : public RoadTest {};

TEST_F(ActiveWindowRoads, AWindowGoneBeforeTheWindowManagerFocusedItLeavesTheMainWindowActive) {
  using namespace arc_test_active_window_roads;
  QWidget* main = Main().Widget();
  ASSERT_TRUE(Eventually([main] { return IsActive(main); }));
  {
    // A window the window manager has not taken care of yet.
    QWidget flash(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint);
    flash.setWindowTitle("Flash");
    flash.resize(120, 60);
    flash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flash));
    TellActivated(*flash.windowHandle());
    ASSERT_TRUE(Eventually([&flash] { return IsActive(&flash); }));
  }
  // Gone; the main window is asked back, as the end of a modal run asks.
  main->activateWindow();
  ASSERT_TRUE(Eventually([main] { return IsActive(main); }));
  // A moment later Qt may decide the focus left the program, although the
  // X server never moved it; the main window must come out active.
  bool lost = false;
  const QMetaObject::Connection watch = QObject::connect(
      qGuiApp, &QGuiApplication::focusWindowChanged, [&lost](QWindow* now) { lost = lost || !now; });
  (void)QTest::qWaitFor([&lost] { return lost; }, 2000);
  QObject::disconnect(watch);
  EXPECT_TRUE(Eventually([main] { return IsActive(main); }));
  EXPECT_EQ(QGuiApplication::focusWindow(), main->windowHandle());
}

// Where Qt finds none of the program's windows active, the window that
// holds the X focus is activated again, but never one a modal dialog
// blocks: that would put it over the question the user is to answer. The
// modal dialog and a window of its own may be.
TEST_F(ActiveWindowRoads, TheWindowActivatedAgainIsNeverOneAModalDialogBlocks) {
  using namespace arc_test_active_window_roads;
  enum class Which { MainWindow, Dialog, DialogsOwnWindow, None };
  struct Case {
    const char* Name;
    Qt::WindowModality Modality;  // the dialog's
    Which Focused;
    Which Activated;
  };
  const std::vector<Case> cases{
      {"a dialog that blocks nothing, the X focus on the main window", Qt::NonModal, Which::MainWindow,
       Which::MainWindow},
      {"a modal dialog, the X focus on it", Qt::ApplicationModal, Which::Dialog, Which::Dialog},
      {"a modal dialog, the X focus on a window of its own", Qt::ApplicationModal, Which::DialogsOwnWindow,
       Which::DialogsOwnWindow},
      {"a modal dialog, the X focus on the main window it blocks", Qt::ApplicationModal, Which::MainWindow,
       Which::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QDialog dialog(Main().Widget());
    dialog.setWindowTitle("Question");
    dialog.setWindowModality(c.Modality);
    dialog.resize(200, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QDialog own(&dialog);
    own.setWindowTitle("Details");
    own.resize(150, 80);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    const auto window = [&](Which which) -> QWindow* {
      switch (which) {
        case Which::MainWindow: return Main().Widget()->windowHandle();
        case Which::Dialog: return dialog.windowHandle();
        case Which::DialogsOwnWindow: return own.windowHandle();
        case Which::None: break;
      }
      return nullptr;
    };
    GiveTheXFocus(*window(c.Focused));
    EXPECT_EQ(TklPlatformFocusFollower::WindowToActivate(), window(c.Activated));
  }
}
