/*
 * Builds real forms and checks what a user would see of them: status bar hints, menu shortcuts
 * against a text box's own keys, the arrangement of document windows, frame sizes and memo height.
 * HintWindow and ArrangedArea set up and show a complete window in their constructors, so a test
 * starts from a visible layout. Input goes in through TklPlatformInput or SendKey, and the results
 * are read back from the controls.
 */
#include "EventRecorder.h"
#include "PlatformEnvironment.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformToolButton.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window as the main window is built: a menu, a tool bar and a status bar.
struct HintWindow {
  // Form comes first because the initializers below take its address, and members are built in the
  // order of declaration. Each component is given the form as its owner and is not deleted here.
  TklPlatformForm Form{nullptr};
  TklPlatformMainMenu* Menu = new TklPlatformMainMenu(&Form);
  TklPlatformMenuItem* File = new TklPlatformMenuItem(&Form);
  TklPlatformMenuItem* Open = new TklPlatformMenuItem(&Form);
  TklPlatformMenuItem* Plain = new TklPlatformMenuItem(&Form);
  TklPlatformToolBar* Tools = new TklPlatformToolBar(&Form);
  TklPlatformToolButton* Button = new TklPlatformToolButton(&Form);
  TklPlatformStatusBar* Bar = new TklPlatformStatusBar(&Form);

  HintWindow() {
    File->SetCaption("&File");
    Open->SetCaption("&Open");
    Open->SetHint("Open a file");
    Plain->SetCaption("&Plain");
    Menu->Items()->Add(File);
    File->Add(Open);
    File->Add(Plain);
    Form.SetMenu(Menu);
    Tools->SetParent(&Form);
    Tools->SetAlign(TklAlign::Top);
    Button->SetParent(Tools);
    Button->SetCaption("Open");
    Button->SetHint("Open a design");
    Bar->SetParent(&Form);
    Bar->SetAlign(TklAlign::Bottom);
    Form.SetClientSize(300, 200);
    Form.Show();
  }
};

}  // namespace

TEST(PlatformStatusBarHints, AHintShowsWhileTheMouseRestsOnItsItemOrButtonAndTheTextComesBack) {
  HintWindow window;
  window.Bar->SetSimpleText("Pick a point");
  window.Bar->SetAutoHint(true);
  TklPlatformInput::SendHover(window.Button, true);
  EXPECT_EQ(window.Bar->ShownText(), "Open a design");
  // The simple text stays the command's.
  EXPECT_EQ(window.Bar->SimpleText(), "Pick a point");
  TklPlatformInput::SendHover(window.Button, false);
  EXPECT_EQ(window.Bar->ShownText(), "Pick a point");

  TklPlatformInput::SendMenuHover(window.Open, true);
  EXPECT_EQ(window.Bar->ShownText(), "Open a file");
  TklPlatformInput::SendMenuHover(window.Open, false);
  EXPECT_EQ(window.Bar->ShownText(), "Pick a point");
  // An item without a hint leaves the text.
  TklPlatformInput::SendMenuHover(window.Plain, true);
  EXPECT_EQ(window.Bar->ShownText(), "Pick a point");
  TklPlatformInput::SendMenuHover(window.Plain, false);

  // The hints of another window stay out of this bar.
  HintWindow other;
  // Both windows exist at once and the first still has AutoHint on, so a hint passed on
  // program-wide would show in its bar.
  TklPlatformInput::SendHover(other.Button, true);
  EXPECT_EQ(window.Bar->ShownText(), "Pick a point");
  TklPlatformInput::SendHover(other.Button, false);
}

TEST(PlatformStatusBarHints, WithoutAutomaticHintsTheBarShowsOnlyItsText) {
  HintWindow window;
  window.Bar->SetSimpleText("Ready");
  EXPECT_FALSE(window.Bar->AutoHint());
  TklPlatformInput::SendHover(window.Button, true);
  EXPECT_EQ(window.Bar->ShownText(), "Ready");
  // Turned off while a hint shows: the text comes back at once.
  window.Bar->SetAutoHint(true);
  // Sent again because the first hover came while hints were off.
  TklPlatformInput::SendHover(window.Button, true);
  EXPECT_EQ(window.Bar->ShownText(), "Open a design");
  window.Bar->SetAutoHint(false);
  EXPECT_EQ(window.Bar->ShownText(), "Ready");
  window.Bar->SetSimpleText("Pick a point");
  EXPECT_EQ(window.Bar->ShownText(), "Pick a point");
}

// One setup of the shortcut test; Runs is how often the item's click handler must then have run.
struct MenuShortcutCase {
  const char* Name;
  bool MenuFirst;
  bool ItemVisible;
  int Runs;
};

class PlatformMenuShortcuts : public ::testing::TestWithParam<MenuShortcutCase> {};

TEST_P(PlatformMenuShortcuts, AShownItemsShortcutRunsItEvenFromATextBoxThatUsesTheKey) {
  TklPlatformForm form(nullptr);
  auto* menu = new TklPlatformMainMenu(&form);
  auto* file = new TklPlatformMenuItem(&form);
  auto* close = new TklPlatformMenuItem(&form);
  file->SetCaption("&File");
  close->SetCaption("&Close");
  // Ctrl+Z is also undo in a text box, so the item and the memo both have a use for the key.
  close->SetShortCut("Ctrl+Z");
  EventRecorder closed;
  close->SetOnClick(closed.Handler());
  close->SetVisible(GetParam().ItemVisible);
  menu->Items()->Add(file);
  file->Add(close);
  form.SetMenu(menu);
  auto* memo = new TklPlatformMemo(&form);
  memo->SetParent(&form);
  memo->SetAlign(TklAlign::Client);
  memo->AddLine("typed");
  form.SetMenuShortcutsFirst(GetParam().MenuFirst);
  form.Show();
  form.Widget()->activateWindow();
  // Activation arrives through the event loop, so messages are processed until the form is active,
  // but at most 50 times so that a desktop that never activates it cannot hang the test.
  for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &form; ++turn)
    TklPlatformApplication::ProcessMessages();
  form.SetActiveControl(memo);
  ASSERT_EQ(form.ActiveControl(), memo);
  form.SendKey('Z', ShiftCtrl);
  EXPECT_EQ(closed.Calls, GetParam().Runs);
  EXPECT_EQ(form.MenuShortcutsFirst(), GetParam().MenuFirst);
}

// The second and third cases each change one setting of the first: either the memo gets the key
// before the menu, or the item is hidden and its shortcut does nothing even with the menu first.
INSTANTIATE_TEST_SUITE_P(Form, PlatformMenuShortcuts,
                         ::testing::Values(MenuShortcutCase{"MenuFirst", true, true, 1},
                                           MenuShortcutCase{"TextBoxFirst", false, true, 0},
                                           MenuShortcutCase{"HiddenItem", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

namespace {

// A main window 900 x 600 with a document area and six shown children of
// 300 x 200, the third of which is never less than 200 x 150.
struct ArrangedArea {
  static constexpr int kChildren = 6;
  static constexpr int kSmallWidth = 200;
  static constexpr int kSmallHeight = 150;
  TklPlatformForm Main{nullptr};
  TklPlatformMDIArea* Area = new TklPlatformMDIArea(&Main);
  // The area is handed bare pointers while this vector keeps ownership. Declared last, it is
  // destroyed first, so the children go while Area and Main still exist.
  std::vector<std::unique_ptr<TklPlatformForm>> Children;

  ArrangedArea() {
    Area->SetParent(&Main);
    Area->SetAlign(TklAlign::Client);
    Main.SetClientSize(900, 600);
    Main.Show();
    for (int i = 0; i < kChildren; ++i) {
      Children.push_back(std::make_unique<TklPlatformForm>(nullptr));
      Children.back()->SetClientSize(300, 200);
      if (i == 2) Children.back()->SetMinimumClientSize(kSmallWidth, kSmallHeight);
      Area->AddChild(Children.back().get());
      Children.back()->Show();
    }
  }
  TklPlatformForm& Small() const { return *Children[2]; }
};

}  // namespace

TEST(PlatformMDIArea, CascadeStepsEveryChildDownItsTitleBarAndKeepsThemLarge) {
  ArrangedArea arranged;
  arranged.Children[4]->SetWindowState(TklWindowState::Minimized);
  arranged.Area->Cascade();
  // Back to front, each a step further down and right than the one behind.
  std::vector<TklScreenRect> frames;
  for (int i = arranged.Area->ChildCount() - 1; i >= 0; --i) {
    TklPlatformForm* child = arranged.Area->Child(i);
    if (child->WindowState() == TklWindowState::Minimized) continue;
    frames.push_back(child->FrameRect());
    // Not the sliver of a size hint: more than half the area each way.
    EXPECT_GT(child->FrameRect().Width(), 450);
    EXPECT_GT(child->FrameRect().Height(), 300);
  }
  // Six children less the minimized one. The test stops here on a wrong count, since the loop
  // below checks nothing on fewer than two frames.
  ASSERT_EQ(frames.size(), 5u);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    // A frame back at the top has a smaller Top than the last of the round before, so the
    // comparison would fail there. Within a round, left and top grow by the same amount.
    if (frames[i].Top == 0) continue;  // a new round of steps
    EXPECT_GT(frames[i].Top, frames[i - 1].Top);
    EXPECT_EQ(frames[i].Left - frames[i - 1].Left, frames[i].Top - frames[i - 1].Top);
  }
  // A minimized child stays as it was.
  EXPECT_EQ(arranged.Children[4]->WindowState(), TklWindowState::Minimized);
}

class PlatformMDITile : public ::testing::TestWithParam<bool> {};

TEST_P(PlatformMDITile, ShareTheAreaButNoChildGetsBelowItsSmallestClientSize) {
  ArrangedArea arranged;
  const bool horizontal = GetParam();
  arranged.Area->Tile(horizontal);
  // 600 / 6 and 900 / 6 are below the small child's own least size.
  EXPECT_GE(arranged.Small().ClientHeight(), ArrangedArea::kSmallHeight);
  EXPECT_GE(arranged.Small().ClientWidth(), ArrangedArea::kSmallWidth);
  const TklScreenRect other = arranged.Children[0]->FrameRect();
  // The first child has no minimum set, so it shows the plain share. In an area of 900 x 600, true
  // gives full-width rows of 600 / 6 = 100 high, false full-height columns of 900 / 6 = 150 wide.
  if (horizontal) {
    EXPECT_EQ(other.Height(), arranged.Area->ClientHeight() / ArrangedArea::kChildren);
    EXPECT_EQ(other.Width(), arranged.Area->ClientWidth());
  } else {
    EXPECT_EQ(other.Width(), arranged.Area->ClientWidth() / ArrangedArea::kChildren);
    EXPECT_EQ(other.Height(), arranged.Area->ClientHeight());
  }
  // One after another, without overlap.
  int next = 0;
  // The expected edge is summed from real sizes because the third child may exceed its share. With
  // rows of 100 the first three start at 0, 100 and 200; the third needs at least 150 for its
  // client, so the fourth starts at 350 or later.
  for (const auto& child : arranged.Children) {
    const TklScreenRect frame = child->FrameRect();
    EXPECT_EQ(horizontal ? frame.Top : frame.Left, next);
    next += horizontal ? frame.Height() : frame.Width();
  }
}

INSTANTIATE_TEST_SUITE_P(Area, PlatformMDITile, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Horizontally" : "Vertically"); });

TEST(PlatformForm, AChildWindowsFrameGoesWhereItIsPutAndKeepsTheClientsLeastSize) {
  ArrangedArea arranged;
  TklPlatformForm& child = *arranged.Children[0];
  // The rectangle gives left, top, right and bottom, not a size: 310 - 10 = 300 wide and 220 - 20
  // = 200 high.
  child.SetFrameRect({10, 20, 310, 220});
  const TklScreenRect frame = child.FrameRect();
  EXPECT_EQ(frame.Left, 10);
  EXPECT_EQ(frame.Top, 20);
  EXPECT_EQ(frame.Width(), 300);
  EXPECT_EQ(frame.Height(), 200);
  // The client sits inside the frame, below its title bar.
  EXPECT_LT(child.ClientHeight(), 200);
  // 20 x 20 is far below this child's least client size of 200 x 150, so the frame must come out
  // larger than asked.
  arranged.Small().SetFrameRect({0, 0, 20, 20});
  EXPECT_GE(arranged.Small().ClientHeight(), ArrangedArea::kSmallHeight);
}

TEST(PlatformMemo, ShowsAGivenNumberOfLinesInItsFont) {
  TklPlatformMemo memo(nullptr);
  const int lineSpacing = memo.Widget()->fontMetrics().lineSpacing();
  EXPECT_GE(memo.HeightForLines(3), 3 * lineSpacing);
  // Subtracting the two heights cancels whatever is added around the lines: with a spacing of 15,
  // going from 3 to 4 lines adds exactly 15.
  EXPECT_EQ(memo.HeightForLines(4) - memo.HeightForLines(3), lineSpacing);
  // Three lines fit the viewport of a memo that high.
  memo.SetBounds(0, 0, 200, memo.HeightForLines(3));
  memo.Widget()->show();
  // Qt gives this name to the inner widget of a scroll area. Its height leaves out the border, so
  // this measures the room the lines really get.
  EXPECT_GE(static_cast<QWidget*>(memo.Widget()->findChild<QWidget*>("qt_scrollarea_viewport"))->height(),
            3 * lineSpacing);
}
