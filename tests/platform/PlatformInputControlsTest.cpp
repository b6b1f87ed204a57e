/*
 * Drives edit lines, labels, split bars, scroll boxes and scroll bars through synthetic input and
 * direct calls, then checks the events they raise and the state they end in. Key, focus and mouse
 * events append to one string in a KeyLog, so a single comparison proves both which handlers ran
 * and their order. Moves of the split bar and scroll bar are only counted, by an EventRecorder.
 */
#include "EventRecorder.h"
#include "PlatformEnvironment.h"

#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformScrollBar.h"
#include "platform/KelPlatformScrollBox.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformTextControls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Notes the events of an edit line in order, taking the keys it is told to.
struct KeyLog {
  void Down(TklPlatformComponent*, TklPlatformEventArgs& args) {
    // Logged before the key is taken, so a taken key still shows in the text. Setting args.Key to
    // 0 is how a handler takes it.
    Text += "down" + std::to_string(args.Key) + " ";
    if (args.Key == TakeDown) args.Key = 0;
  }
  void Press(TklPlatformComponent*, TklPlatformEventArgs& args) {
    Text += "press" + std::to_string(args.Key) + " ";
    if (args.Key == TakePress) args.Key = 0;
  }
  void Mouse(TklPlatformComponent*, TklPlatformEventArgs& args) {
    // Written as button@x,y/shift, with the button and the shift state as plain numbers.
    Text += "mouse" + std::to_string(static_cast<int>(args.Button)) + "@" + std::to_string(args.X) + "," +
            std::to_string(args.Y) + "/" + std::to_string(args.Shift) + " ";
  }
  void Enter(TklPlatformComponent*, TklPlatformEventArgs&) { Text += "enter "; }
  void Exit(TklPlatformComponent*, TklPlatformEventArgs&) { Text += "exit "; }
  std::string Text;
  // -1 matches no key sent here, so nothing is taken until a test sets these.
  int TakeDown = -1;
  int TakePress = -1;
};

}  // namespace

TEST(PlatformInputControls, KeysRunKeyDownThenKeyPressAndATakenKeyNeverReachesTheLine) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklPlatformEdit(&form);
  edit->SetParent(&form);
  KeyLog log;
  edit->SetEvent("OnKeyDown", TklPlatformEvent(&log, TKL_OPERATION(KeyLog, Down)));
  edit->SetEvent("OnKeyPress", TklPlatformEvent(&log, TKL_OPERATION(KeyLog, Press)));
  // Key down carries the key code, 65, while key press carries the character typed without Shift,
  // 97. Home types no character, so it logs only down36.
  TklPlatformInput::SendKey(edit, 'A');
  TklPlatformInput::SendKey(edit, KeyHome);
  EXPECT_EQ(log.Text, "down65 press97 down36 ");
  EXPECT_EQ(edit->Text(), "a");
  log.Text.clear();
  // A key press is matched by its character, hence the lower case 'b'; the key down below is
  // matched by its code, 'C'. Taken at key down, C never gets as far as a press.
  log.TakePress = 'b';
  TklPlatformInput::SendKey(edit, 'B');
  log.TakeDown = 'C';
  TklPlatformInput::SendKey(edit, 'C');
  EXPECT_EQ(log.Text, "down66 press98 down67 ");
  EXPECT_EQ(edit->Text(), "a");
  edit->SetText("abc");
  // The arguments are start and length: two characters from index 1 of "abc" give "bc".
  edit->SetSelection(1, 2);
  EXPECT_EQ(edit->SelText(), "bc");
  EXPECT_EQ(edit->SelStart(), 1);
  edit->SelectAll();
  EXPECT_EQ(edit->SelLength(), 3);
}

TEST(PlatformInputControls, FocusRunsEnterAndExitAndLabelsReportMouseDowns) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklPlatformEdit(&form);
  auto* label = new TklPlatformLabel(&form);
  KeyLog log;
  edit->SetEvent("OnEnter", TklPlatformEvent(&log, TKL_OPERATION(KeyLog, Enter)));
  edit->SetEvent("OnExit", TklPlatformEvent(&log, TKL_OPERATION(KeyLog, Exit)));
  label->SetEvent("OnMouseDown", TklPlatformEvent(&log, TKL_OPERATION(KeyLog, Mouse)));
  TklPlatformInput::SendFocus(edit, true);
  TklPlatformInput::SendFocus(edit, false);
  // Right logs as 1 and ShiftCtrl as 4, which gives "mouse1@3,4/4".
  TklPlatformInput::SendClick(label, TklMouseButton::Right, ShiftCtrl, 3, 4);
  EXPECT_EQ(log.Text, "enter exit mouse1@3,4/4 ");
}

TEST(PlatformInputControls, ASplitBarResizesTheLeftControlAndAScrollBoxGrowsToItsChildren) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(200, 100);
  auto* box = new TklPlatformScrollBox(&form);
  box->SetParent(&form);
  box->SetAlign(TklAlign::Client);
  auto* rows = new TklPlatformPanel(&form);
  rows->SetParent(box);
  rows->SetAlign(TklAlign::Top);
  rows->SetHeight(300);
  auto* left = new TklPlatformPanel(&form);
  left->SetParent(rows);
  left->SetAlign(TklAlign::Left);
  left->SetWidth(50);
  auto* bar = new TklPlatformSplitBar(&form);
  bar->SetParent(rows);
  bar->SetAlign(TklAlign::Left);
  bar->SetMinSize(10);
  auto* rest = new TklPlatformPanel(&form);
  rest->SetParent(rows);
  rest->SetAlign(TklAlign::Client);
  EventRecorder moved;
  bar->SetEvent("OnMoved", moved.Handler());
  form.Show();
  EXPECT_EQ(bar->ResizedControl(), left);
  // MoveBy returns the distance really moved: 50 + 20 makes the left panel 70 wide.
  EXPECT_EQ(bar->MoveBy(20), 20);
  EXPECT_EQ(left->Width(), 70);
  EXPECT_EQ(bar->Left(), left->Left() + 70);
  // Moving by -100 would leave 70 - 100 = -30, so the bar stops at the minimum size of 10 and
  // reports -60. A shortened move still raises OnMoved.
  EXPECT_EQ(bar->MoveBy(-100), -60);
  EXPECT_EQ(left->Width(), 10);
  EXPECT_EQ(moved.Calls, 2);
  // The rows panel is taller than the box: the box scrolls over it.
  EXPECT_EQ(rows->Height(), 300);
  EXPECT_GE(box->ClientWidget()->height(), 300);
  box->SetVertPosition(50);
  EXPECT_EQ(box->VertPosition(), 50);
  form.Hide();
}

TEST(PlatformInputControls, AScrollBarKeepsItsPositionInsideItsRangeAndReportsEachMove) {
  TklPlatformScrollBar bar(nullptr);
  EventRecorder changed;
  bar.SetEvent("OnChange", changed.Handler());
  bar.SetKind(TklScrollBarKind::Horizontal);
  EXPECT_EQ(bar.Kind(), TklScrollBarKind::Horizontal);
  bar.SetMin(0);
  bar.SetMax(250);
  // Setting the kind and the range leaves OnChange silent; only a position that really changes
  // raises it, so the second SetPosition(100) adds no call.
  EXPECT_EQ(changed.Calls, 0);
  bar.SetPosition(100);
  EXPECT_EQ(bar.Position(), 100);
  EXPECT_EQ(changed.Calls, 1);
  bar.SetPosition(100);
  EXPECT_EQ(changed.Calls, 1);
  // Beyond the maximum: held at it.
  bar.SetPosition(400);
  EXPECT_EQ(bar.Position(), 250);
  bar.SetSmallChange(10);
  bar.SetLargeChange(50);
  EXPECT_EQ(bar.SmallChange(), 10);
  EXPECT_EQ(bar.LargeChange(), 50);
}
