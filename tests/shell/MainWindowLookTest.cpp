/*
 * Checks the look of the main window and of what opens around it: where the transcript goes, how
 * it survives the arrange commands, status bar hints, window icons, the splash form and menu
 * shortcuts. Placement is tested first as plain rectangle arithmetic over a table of cases, then
 * on shown windows. ShownMainWindow(1) gives a test a separate transcript window,
 * ShownMainWindow(0) a transcript child inside the client area. New and Open need a temporary
 * start entry and a call of UpdateOperations before they show.
 */
#include "ShownMainWindow.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelProgramPictures.h"
#include "shell/KelSplash.h"
#include "StartEntries.h"
#include "shell/KelTranscriptWindows.h"
#include "shell/KelWindowPlacement.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared edges count as inside, so a frame ending at 1600 fits a work area that ends at 1600.
bool FrameInside(const TklScreenRect& inner, const TklScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

// The comparisons are strict, so frames that only touch do not overlap: one starting at 916 beside
// one ending at 916 is accepted.
bool FramesOverlap(const TklScreenRect& a, const TklScreenRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The height three lines of the transcript's text take, known from its font.
int ThreeTranscriptLines(const TklTranscriptPanel* panel) { return 3 * panel->Memo()->Widget()->fontMetrics().lineSpacing(); }

}  // namespace

// The 1600 x 1000 screen of a desktop with a window manager; the main
// window's frame 916 x 737 at its top left corner, its menu bar ending 55
// pixels down.
struct BesideCase {
  const char* Name;
  TklScreenRect WorkArea;
  TklScreenRect MainFrame;
  int Width;
  int Height;
  TklScreenRect Expected;
};

class WindowPlacementBeside : public ::testing::TestWithParam<BesideCase> {};

// The menu's bottom is a screen coordinate, so it moves with the main frame: a frame whose top is
// 700 has its menu end at 755. Besides the exact rectangle, each case must keep the two general
// rules, staying on the work area and off the menu strip.
TEST_P(WindowPlacementBeside, RightOfTheMainWindowElseBelowElseInTheCornerBelowItsMenu) {
  const BesideCase& c = GetParam();
  const int menuBottom = c.MainFrame.Top + 55;
  const TklScreenRect frame = TklWindowPlacement::Beside(c.WorkArea, c.MainFrame, menuBottom, c.Width, c.Height);
  EXPECT_EQ(frame.Left, c.Expected.Left);
  EXPECT_EQ(frame.Top, c.Expected.Top);
  EXPECT_EQ(frame.Right, c.Expected.Right);
  EXPECT_EQ(frame.Bottom, c.Expected.Bottom);
  EXPECT_TRUE(FrameInside(frame, c.WorkArea));
  const TklScreenRect menu{c.MainFrame.Left, c.MainFrame.Top, c.MainFrame.Right, menuBottom};
  EXPECT_FALSE(FramesOverlap(frame, menu));
}

// Worked through: 916 + 493 = 1409 fits in 1600, so the window goes to the right. In a width of
// 1200 it does not, but 737 + 317 = 1054 fits in 1100, so it goes below. Beside the moved window
// 700 + 317 would pass 1000, so the top is pulled up to 683. In the corner the place is 800 - 493
// = 307 and 600 - 317 = 283. A height of 580 would start at 20, above the menu's end at 55, so the
// top stays at 55 and the height shrinks to 545.
INSTANTIATE_TEST_SUITE_P(
    Transcript, WindowPlacementBeside,
    ::testing::Values(
        BesideCase{"RightOfIt", {0, 0, 1600, 1000}, {0, 0, 916, 737}, 493, 317, {916, 0, 1409, 317}},
        // A window that just fits to the right.
        BesideCase{"RightToTheEdge", {0, 0, 1600, 1000}, {0, 0, 916, 737}, 684, 317, {916, 0, 1600, 317}},
        BesideCase{"BelowIt", {0, 0, 1200, 1100}, {0, 0, 916, 737}, 493, 317, {0, 737, 493, 1054}},
        // A panel above the work area and a main window moved down the screen.
        BesideCase{"RightOfAMovedWindow", {0, 30, 1600, 1000}, {40, 700, 956, 990}, 493, 317, {956, 683, 1449, 1000}},
        BesideCase{"InTheCorner", {0, 0, 800, 600}, {0, 0, 800, 600}, 493, 317, {307, 283, 800, 600}},
        // Too tall for the room below the menu: shorter, never over the menu.
        BesideCase{"ShorterBelowTheMenu", {0, 0, 800, 600}, {0, 0, 800, 600}, 493, 580, {307, 55, 800, 600}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MainWindowLook, TheMainWindowAndTheTranscriptWindowOpenWithTheirTitleBarsOnTheWorkArea) {
  // The first start: nothing kept.
  KeptPlacementScope first({});
  // The scope for kept placements is declared before the window, so it is in force while the
  // window is made and outlives it.
  ShownMainWindow main(1);
  TMainForm& form = *main.Form;
  const TklScreenRect work = TklPlatformScreen::WorkArea();
  const TklScreenRect mainFrame = form.FrameRect();
  EXPECT_TRUE(FrameInside(mainFrame, work));
  // Most of the screen.
  EXPECT_GE(4 * mainFrame.Width(), 3 * work.Width());
  // Three quarters in whole numbers, without rounding: on a work area 1000 high, a frame of 750
  // just passes.
  EXPECT_GE(4 * mainFrame.Height(), 3 * work.Height());
  // The transcript stays hidden until it is asked for.
  TTranscriptWindowForm* transcript = form.TranscriptWindow();
  EXPECT_FALSE(transcript->Visible());
  form.ShowTranscript();
  EXPECT_TRUE(transcript->Visible());
  const TklScreenRect frame = transcript->FrameRect();
  EXPECT_TRUE(FrameInside(frame, work));
  // ClientToScreen changes both values in place. Starting from the client area's origin, they
  // become its screen position, and its top is where the menu bar ends.
  int menuLeft = 0, menuBottom = 0;
  form.ClientToScreen(menuLeft, menuBottom);
  EXPECT_GT(menuBottom, mainFrame.Top);
  EXPECT_FALSE(FramesOverlap(frame, {mainFrame.Left, mainFrame.Top, mainFrame.Right, menuBottom}));
  EXPECT_GE(transcript->Memo()->Height(), ThreeTranscriptLines(transcript->Panel()));
  // Shown again after a close, it stays where the user left it.
  transcript->SetBounds(frame.Left - 10, frame.Top - 10, transcript->Width(), transcript->Height());
  transcript->Close();
  form.ShowTranscript();
  EXPECT_EQ(transcript->FrameRect().Left, frame.Left - 10);
}

namespace {

// The main window with the transcript as a child window, shown, and five
// design windows.
struct ChildTranscript : ShownMainWindow {
  // The windows are created without an owner, so this vector holds them and decides when they are
  // destroyed.
  std::vector<std::unique_ptr<TMDICADChild>> Designs;
  ChildTranscript() : ShownMainWindow(0) {
    for (int i = 0; i < 5; ++i) {
      Designs.emplace_back(TklMessengerForm::Create<TMDICADChild>(nullptr));
      Form->ClientArea->AddChild(Designs.back().get());
      Designs.back()->Show();
    }
  }
  // This body runs before the base class's destructor, so the design windows go while the main
  // form and its client area still exist.
  ~ChildTranscript() override { Designs.clear(); }
  TTranscriptChildForm& Transcript() const { return *Form->TranscriptChild(); }
};

}  // namespace

struct TranscriptArrangeCase {
  const char* Name;
  // Runs one window command on the form. The cases click the menu items, so the items' own
  // handlers are tested as well.
  std::function<void(TMainForm&)> Arrange;
};

class TranscriptChildArranged : public ::testing::TestWithParam<TranscriptArrangeCase> {};

// The transcript is shown before the command runs, so it takes part in the arrangement with the
// five design windows. Sharing the client area among six windows is what could squeeze it below
// three lines.
TEST_P(TranscriptChildArranged, KeepsItsCaptionAndThreeLinesOfText) {
  ChildTranscript main;
  main.Form->ShowTranscript();
  GetParam().Arrange(*main.Form);
  TTranscriptChildForm& transcript = main.Transcript();
  EXPECT_TRUE(transcript.Visible());
  EXPECT_GE(transcript.Panel()->Memo()->Height(), ThreeTranscriptLines(transcript.Panel()));
  // The panel could still report a tall enough text box while the window cuts it off, so the
  // client height is checked against the form's own minimum too.
  EXPECT_GE(transcript.ClientHeight(), transcript.SmallestClientHeight());
  // The caption above the text.
  EXPECT_GT(transcript.FrameRect().Height(), transcript.ClientHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Window, TranscriptChildArranged,
    ::testing::Values(TranscriptArrangeCase{"Cascade", [](TMainForm& f) { f.WindowCascade1->Click(); }},
                      TranscriptArrangeCase{"TileHorizontally", [](TMainForm& f) { f.WindowTileHorizontal1->Click(); }},
                      TranscriptArrangeCase{"TileVertically", [](TMainForm& f) { f.WindowTileVertical1->Click(); }},
                      TranscriptArrangeCase{"Arrange", [](TMainForm& f) { f.WindowArrangeAll1->Click(); }},
                      TranscriptArrangeCase{"MinimizeAllThenShowTranscript",
                                  [](TMainForm& f) {
                                    // Minimizing comes first, so the next click has to restore the
                                    // transcript and not merely bring it forward.
                                    f.WindowMinimizeAll1->Click();
                                    f.ShowTranscript1->Click();
                                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MainWindowLook, ShowTranscriptRestoresTheMinimizedChildToItsLastUsableSize) {
  ChildTranscript main;
  TTranscriptChildForm& transcript = main.Transcript();
  // Minimized at the start: Show Transcript brings its full size back.
  ASSERT_EQ(transcript.WindowState(), TklWindowState::Minimized);
  main.Form->ShowTranscript1->Click();
  EXPECT_EQ(transcript.WindowState(), TklWindowState::Normal);
  EXPECT_EQ(transcript.ClientWidth(), 582);
  EXPECT_EQ(transcript.ClientHeight(), 398);
  // A size the user gave it is the one it comes back to.
  transcript.SetFrameRect({20, 10, 420, 310});
  // The frame from 20 to 420 and from 10 to 310 is 400 by 300. It is checked before minimizing, so
  // a size that was never remembered can be told from one that was badly restored.
  EXPECT_EQ(transcript.UsableFrame().Width(), 400);
  transcript.SetWindowState(TklWindowState::Minimized);
  main.Form->ShowTranscript();
  EXPECT_EQ(transcript.WindowState(), TklWindowState::Normal);
  EXPECT_EQ(transcript.FrameRect().Width(), 400);
  EXPECT_EQ(transcript.FrameRect().Height(), 300);
  EXPECT_EQ(main.Form->ClientArea->ActiveChild(), &transcript);
}

TEST(MainWindowLook, MenuItemsAndToolButtonsShowTheirHintsInTheStatusBar) {
  ShownMainWindow main(1);
  TMainForm& form = *main.Form;
  EXPECT_TRUE(form.StatusBar->AutoHint());
  EXPECT_EQ(form.WindowCascade1->Hint(), "Cascade the windows.");
  EXPECT_EQ(form.FileExit->Hint(), "Exit the program.");
  EXPECT_EQ(form.ViewShowEditor->Hint(), "Toggles the editor visibility.");
  // True stands for the mouse entering the item and false for leaving it. With no command text
  // set, leaving must empty the status bar.
  TklPlatformInput::SendMenuHover(form.WindowTileVertical1, true);
  EXPECT_EQ(form.StatusBar->ShownText(), "Tile the windows vertically.");
  TklPlatformInput::SendMenuHover(form.WindowTileVertical1, false);
  EXPECT_EQ(form.StatusBar->ShownText(), "");
  // The running command's text comes back when the mouse leaves a button.
  form.CommandDisplayer()->ShowText("Pick the first point");
  {
    // The entry is needed only while UpdateOperations runs. No update follows its removal, so the
    // button is still visible for the hover below.
    TemporaryStartEntry entry(TklStartLogLibrary::NewLibrary());
    form.UpdateOperations();
  }
  ASSERT_TRUE(form.NewToolButton1->Visible());
  TklPlatformInput::SendHover(form.NewToolButton1, true);
  EXPECT_EQ(form.StatusBar->ShownText(), "New");
  TklPlatformInput::SendHover(form.NewToolButton1, false);
  EXPECT_EQ(form.StatusBar->ShownText(), "Pick the first point");
}

TEST(MainWindowLook, EveryWindowShowsTheProgramsOwnIcon) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QPixmap own = TklProgramPictures::Icon();
  ASSERT_FALSE(own.isNull());
  // Both pictures are brought to one pixel format first, since images in different formats could
  // differ without looking different.
  EXPECT_EQ(icon.pixmap(own.size()).toImage().convertToFormat(QImage::Format_ARGB32),
            own.toImage().convertToFormat(QImage::Format_ARGB32));
  {
    ShownMainWindow main(1);
    // Declared after the main window, so it is destroyed first, while the client area it was added
    // to still exists.
    auto design = std::unique_ptr<TMDICADChild>(TklMessengerForm::Create<TMDICADChild>(nullptr));
    main.Form->ClientArea->AddChild(design.get());
    design->Show();
    main.Form->ShowTranscript();
    // Copies of one QIcon share a cache key, so equal keys show the window uses the application's
    // icon itself and not a lookalike.
    for (const QWidget* window : {main.Form->Widget(), main.Form->TranscriptWindow()->Widget(), design->MDIFrame()})
      EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
  }
  // The block above has ended, so the first main window is gone before this one is made.
  ShownMainWindow withChild(0);
  EXPECT_EQ(withChild.Form->TranscriptChild()->MDIFrame()->windowIcon().cacheKey(), icon.cacheKey());
}

TEST(MainWindowLook, TheSplashIsThePicturesWithTheLabelsLaidOverIt) {
  std::unique_ptr<TSplashForm> splash(TklMessengerForm::Create<TSplashForm>(nullptr));
  EXPECT_EQ(splash->ClientWidth(), 585);
  EXPECT_EQ(splash->ClientHeight(), 356);
  // Centred, to the pixel.
  EXPECT_NEAR(splash->Left(), (TklPlatformScreen::Width() - 585) / 2.0, 1);
  // The tolerance covers odd differences: with a screen 1600 wide, (1600 - 585) / 2 is 507.5,
  // which no whole pixel equals.
  EXPECT_NEAR(splash->Top(), (TklPlatformScreen::Height() - 356) / 2.0, 1);
  ASSERT_TRUE(splash->FlashImage->HasPicture());
  EXPECT_TRUE(splash->FlashImage->Stretch());
  EXPECT_EQ(splash->FlashImage->PictureWidth(), 585);
  EXPECT_EQ(splash->FlashImage->PictureHeight(), 356);
  // A picture, not a flat box: many colours.
  const QImage picture = TklProgramPictures::Splash().toImage();
  QSet<QRgb> colours;
  // Every third pixel in both directions is enough: a picture of 585 by 356 gives 195 x 119 =
  // 23205 samples.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 500);

  EXPECT_EQ(splash->WelcomeLabel->Caption(), "Welcome To");
  EXPECT_EQ(splash->ProductLabel->Caption(), "Arclume ");
  EXPECT_EQ(splash->ProfessionalLabel->Caption(), " Professional  ");
  EXPECT_EQ(splash->PatternLabel->Caption(), "Pattern Unfolding Software");
  const TklFont product = splash->ProductLabel->Font();
  EXPECT_TRUE(product.Bold);
  EXPECT_TRUE(product.Italic);
  for (TklPlatformLabel* label : {splash->WelcomeLabel, splash->ProfessionalLabel, splash->PatternLabel,
                                  splash->VersionLabel, splash->DeveloperLabel, splash->NoticeLabel1,
                                  splash->NoticeLabel2}) {
    // The product name must stand out: beside a label of size 12 it needs at least 18.
    EXPECT_GE(product.Size, 1.5 * label->Font().Size) << label->Name();
    // Laid over the picture, inside the window.
    EXPECT_EQ(label->Parent(), splash->LightPanel);
    EXPECT_LE(label->Left() + label->Width(), 585) << label->Name();
    EXPECT_LE(label->Top() + label->Height(), 356) << label->Name();
  }
}

namespace {

// Every shown, enabled menu item with a shortcut under the item.
void CollectShortcutItems(TklPlatformMenuItem* item, std::vector<TklPlatformMenuItem*>& items) {
  for (int i = 0; i < item->Count(); ++i) {
    TklPlatformMenuItem* child = item->Item(i);
    // Skipping a hidden or disabled item also skips everything below it, so a shortcut in a hidden
    // submenu is not expected to work.
    if (!child->Visible() || !child->Enabled()) continue;
    if (!child->ShortCut().empty()) items.push_back(child);
    CollectShortcutItems(child, items);
  }
}

// Presses each item's shortcut at the control with the focus, as the keyboard
// would, with the item's click counted instead of run.
void ExpectEveryShortcutRunsItsItem(TklPlatformForm& form, TklPlatformControl* focus, std::size_t least) {
  form.Widget()->activateWindow();
  // Activation arrives through the event loop, so messages are processed until the form is active.
  // The limit of 50 turns keeps the test from hanging if that never happens.
  for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &form; ++turn)
    TklPlatformApplication::ProcessMessages();
  if (focus) form.SetActiveControl(focus);
  std::vector<TklPlatformMenuItem*> items;
  CollectShortcutItems(form.Menu()->Items(), items);
  // Guards against an empty list, with which the loop below would pass without pressing a key.
  EXPECT_GE(items.size(), least);
  for (TklPlatformMenuItem* item : items) {
    int runs = 0;
    struct Counter {
      int* Runs;
      void Count(TklPlatformComponent*, TklPlatformEventArgs&) { ++*Runs; }
    } counter{&runs};
    // The click handler is replaced, not restored later, so let this be the last use of the form's
    // menu in a test.
    item->SetOnClick(TklPlatformEvent(&counter, TKL_OPERATION(Counter, Count)));
    // The collector passes over empty shortcuts, so there is a first key combination to take.
    const QKeyCombination keys = QKeySequence(QString::fromStdString(item->ShortCut()))[0];
    QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
    // The key goes to the focused widget, as typing would, so a text box that keeps the key for
    // itself makes the count 0. Without a focus the form's own widget gets it.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.Widget();
    QCoreApplication::sendEvent(target, &press);
    // sendEvent returns after the event is handled, so the count is final here. Exactly one also
    // catches a shortcut that runs twice.
    EXPECT_EQ(runs, 1) << item->Name() << " " << item->ShortCut();
    // The handler points at the counter on this turn's stack, so it must be removed before the
    // turn ends.
    item->SetOnClick({});
  }
}

}  // namespace

TEST(MainWindowLook, EveryMenuItemThatShowsAShortcutRunsFromItEvenInTheTranscriptsTextBox) {
  ShownMainWindow main(1);
  main.Form->ShowTranscript();
  TTranscriptWindowForm& transcript = *main.Form->TranscriptWindow();
  // Close, Cut, Copy, Paste, Delete, Clear and Select All.
  ExpectEveryShortcutRunsItsItem(transcript, transcript.Memo(), 7);
  {
    // Without these entries New and Open stay hidden and the collector would pass over them. Both
    // must exist when UpdateOperations runs.
    TemporaryStartEntry newEntry(TklStartLogLibrary::NewLibrary());
    TemporaryStartEntry openEntry(TklStartLogLibrary::OpenLibrary());
    main.Form->UpdateOperations();
  }
  // New and Open.
  ExpectEveryShortcutRunsItsItem(*main.Form, nullptr, 2);
}

TEST(MainWindowLook, CtrlZClosesTheTranscriptWindowFromItsTextBox) {
  ShownMainWindow main(1);
  main.Form->ShowTranscript();
  TTranscriptWindowForm& transcript = *main.Form->TranscriptWindow();
  transcript.Widget()->activateWindow();
  for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &transcript; ++turn)
    TklPlatformApplication::ProcessMessages();
  transcript.SetActiveControl(transcript.Memo());
  // Makes sure the key really starts in the text box, where Ctrl+Z usually means undo. Otherwise
  // the test could pass without trying the conflict.
  ASSERT_EQ(transcript.ActiveControl(), transcript.Memo());
  transcript.SendKey('Z', ShiftCtrl);
  EXPECT_FALSE(transcript.Visible());
  // What the box held is still there.
  EXPECT_EQ(transcript.Memo()->LineCount(), 2);
}
