// A dialog or message box that closes gives the keyboard back to the window
// that was active before it opened, and to the control that had the focus
// in it, whatever window took the keyboard while it ran, unless the run
// moved the focus in that window on purpose.

#include "PlatformEnvironment.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace arc_test_platform_focus_return {
namespace {

// The window system's activations and focus changes delivered.
void Deliver() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// The window the user works in, active, its second edit with the focus;
// and a window of its own beside it (the transcript, say).
struct Desk {
  TklPlatformForm Work{nullptr};
  TklPlatformEdit* First;
  TklPlatformEdit* Second;
  TklPlatformForm Other{nullptr};

  Desk() {
    Work.SetClientSize(300, 200);
    First = new TklPlatformEdit(&Work);
    First->SetParent(&Work);
    First->SetBounds(8, 8, 200, 24);
    Second = new TklPlatformEdit(&Work);
    Second->SetParent(&Work);
    Second->SetBounds(8, 40, 200, 24);
    Other.SetClientSize(200, 100);
    Other.Show();
    Work.Show();
    Work.Widget()->activateWindow();
    Deliver();
    Work.SetActiveControl(Second);
    Deliver();
  }
  ~Desk() {
    Other.Hide();
    Work.Hide();
    TklPlatformModalDriver::Clear();
  }
};

std::string TitleOf(const QWidget* window) {
  return window ? "\"" + window->windowTitle().toStdString() + "\"" : "none";
}

// The application's active window and the widget with the keyboard.
::testing::AssertionResult KeyboardIn(QWidget* window, QWidget* focus) {
  Deliver();
  if (QApplication::activeWindow() != window)
    return ::testing::AssertionFailure() << "the active window is " << TitleOf(QApplication::activeWindow());
  if (QApplication::focusWidget() != focus)
    return ::testing::AssertionFailure() << "the focus is in another widget of " << TitleOf(window);
  return ::testing::AssertionSuccess();
}

struct RunCase {
  const char* Name;
  // What happens while the dialog runs.
  std::function<void(Desk&)> During;
  // The edit that has the keyboard once the dialog is closed.
  std::function<TklPlatformEdit*(Desk&)> Expected;
};

class PlatformFocusReturn : public ::testing::TestWithParam<RunCase> {};

// A message box (a modal form) answered with OK.
TEST_P(PlatformFocusReturn, AClosedModalFormGivesTheKeyboardBack) {
  Desk desk;
  desk.Work.SetCaption("Work");
  desk.Other.SetCaption("Other");
  ASSERT_TRUE(KeyboardIn(desk.Work.Widget(), desk.Second->Widget()));
  TklPlatformForm box(nullptr);
  box.SetCaption("Box");
  auto* ok = new TklPlatformButton(&box);
  ok->SetParent(&box);
  ok->SetModalResult(ModalResultOk);
  bool ran = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) {
    ran = QApplication::activeModalWidget() == box.Widget();
    GetParam().During(desk);
    ok->Click();
  });
  EXPECT_EQ(box.ShowModal(), ModalResultOk);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(box.Widget()->isVisible());
  EXPECT_TRUE(KeyboardIn(desk.Work.Widget(), GetParam().Expected(desk)->Widget()));
}

// A file dialog (a Qt dialog of the platform) cancelled.
TEST_P(PlatformFocusReturn, AClosedFileDialogGivesTheKeyboardBack) {
  Desk desk;
  desk.Work.SetCaption("Work");
  desk.Other.SetCaption("Other");
  ASSERT_TRUE(KeyboardIn(desk.Work.Widget(), desk.Second->Widget()));
  bool ran = false;
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& dialog) {
    ran = dialog.IsShowing();
    GetParam().During(desk);
    dialog.PressCancel();
  });
  TklPlatformOpenDialog dialog(nullptr);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(KeyboardIn(desk.Work.Widget(), GetParam().Expected(desk)->Widget()));
}

TklPlatformEdit* SecondEdit(Desk& desk) { return desk.Second; }

INSTANTIATE_TEST_SUITE_P(
    Runs, PlatformFocusReturn,
    ::testing::Values(
        // Nothing else happened: the dialog itself had the keyboard.
        RunCase{"NothingElse", [](Desk&) {}, SecondEdit},
        // Another window of the program took the keyboard meanwhile (as a
        // window manager hands it to a window just shown).
        RunCase{"AnotherWindowTookIt",
                [](Desk& desk) {
                  desk.Other.Widget()->activateWindow();
                  Deliver();
                },
                SecondEdit},
        // The window was disabled while the dialog ran and is enabled again:
        // Qt forgets which control had its keyboard and, activating the
        // window, would give it to the first control of the window. Only
        // here does the control that had it need giving back: elsewhere Qt
        // gives a window's control back itself once the window is active.
        RunCase{"TheWindowWasDisabledMeanwhile",
                [](Desk& desk) {
                  desk.Work.Widget()->setEnabled(false);
                  desk.Work.Widget()->setEnabled(true);
                  Deliver();
                },
                SecondEdit},
        // The answer moved the window's focus on purpose: it keeps it.
        RunCase{"TheRunMovedTheWindowsFocus",
                [](Desk& desk) {
                  desk.Work.SetActiveControl(desk.First);
                  Deliver();
                },
                [](Desk& desk) { return desk.First; }}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.Name); });

// The control that had the focus, freed while the dialog ran, is left
// alone: its window still gets the keyboard back.
TEST(PlatformFocusReturnGone, AControlFreedWhileADialogRanLeavesItsWindowTheKeyboard) {
  Desk desk;
  desk.Other.SetCaption("Other");
  TklPlatformForm box(nullptr);
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    delete desk.Second;
    desk.Second = nullptr;
    desk.Other.Widget()->activateWindow();
    Deliver();
    form.SetModalResult(ModalResultOk);
  });
  box.ShowModal();
  Deliver();
  EXPECT_EQ(QApplication::activeWindow(), desk.Work.Widget());
}

// The window that was active, gone while the dialog ran: nothing to give
// the keyboard back to, and nothing else is disturbed.
TEST(PlatformFocusReturnGone, AWindowFreedWhileADialogRanIsLeftAlone) {
  auto gone = std::make_unique<TklPlatformForm>(nullptr);
  gone->Show();
  gone->Widget()->activateWindow();
  Deliver();
  ASSERT_EQ(QApplication::activeWindow(), gone->Widget());
  TklPlatformForm box(nullptr);
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    gone.reset();
    form.SetModalResult(ModalResultOk);
  });
  EXPECT_EQ(box.ShowModal(), ModalResultOk);
  Deliver();
  EXPECT_NE(QApplication::activeWindow(), box.Widget());
}

// The transcript's way on a flush: a hidden window shown, a minimized one
// left minimized (coming back from an icon is where a window manager hands
// a window the keyboard), and still brought up and activated when asked
// for. (That the keyboard stays where it was is the window system's to
// honour: the offscreen platform activates every window it shows; the road
// suite checks it, and the attention asked for, on a real X server.)
TEST(PlatformShowWithoutActivating, AHiddenWindowShowsAMinimizedOneStaysSoAndBothComeUpWhenAskedFor) {
  Desk desk;
  desk.Other.Hide();
  Deliver();
  desk.Other.ShowWithoutActivating();
  Deliver();
  EXPECT_TRUE(desk.Other.Widget()->isVisible());
  desk.Other.SetWindowState(TklWindowState::Minimized);
  Deliver();
  desk.Other.ShowWithoutActivating();
  Deliver();
  EXPECT_TRUE(desk.Other.Widget()->isVisible());
  EXPECT_EQ(desk.Other.WindowState(), TklWindowState::Minimized);
  desk.Work.Widget()->activateWindow();
  Deliver();
  ASSERT_EQ(QApplication::activeWindow(), desk.Work.Widget());
  desk.Other.BringToFront();
  Deliver();
  EXPECT_EQ(QApplication::activeWindow(), desk.Other.Widget());
  EXPECT_EQ(desk.Other.WindowState(), TklWindowState::Normal);
}

}  // namespace
}  // namespace arc_test_platform_focus_return
