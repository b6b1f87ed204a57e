/*
 * Builds small trees of check boxes, radio, tool and speed buttons, menus and panels on a form,
 * changes them through the platform wrappers, and checks state, click counts and layout.
 * Constructors take the owner, while SetParent or Add decides where a thing appears, and exclusion
 * and grouping go by that place. Where a person's act is meant, the test drives the Qt widget,
 * action or signal underneath instead. An EventRecorder attached as handler counts the calls and
 * keeps the last sender. The tool bar length tests run ProcessMessages after a change before they
 * read positions, because the layout is settled by queued events.
 */
#include "EventRecorder.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(PlatformButtonState, SettingCheckedRunsTheClickHandlerOnlyWhileOneIsAssigned) {
  TklPlatformForm form(nullptr);
  auto* box = new TklPlatformCheckBox(&form);
  box->SetParent(&form);
  EventRecorder clicks;
  box->SetOnClick(clicks.Handler());
  box->SetChecked(true);
  box->SetChecked(true);  // no change, no click
  EXPECT_EQ(clicks.Calls, 1);
  EXPECT_EQ(clicks.Sender, box);

  // How a bound control is refreshed: clear, set the state, restore.
  const TklPlatformEvent saved = box->OnClick();
  // The handler was copied first because SetOnClick needs that copy to put it back. With none
  // assigned the box goes from checked to unchecked and the count stays at 1.
  box->ClearEvent("OnClick");
  box->SetChecked(false);
  box->SetOnClick(saved);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks.Calls, 1);

  // A person's click changes the state and runs the handler once.
  static_cast<QAbstractButton*>(box->Widget())->click();
  // The silent refresh left the box unchecked, so this click checks it. The count going from 1 to
  // 2 also shows that the restored handler is live.
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks.Calls, 2);
}

TEST(PlatformButtonState, RadioButtonsOfOneParentExcludeEachOther) {
  TklPlatformForm form(nullptr);
  auto* group = new TklPlatformGroupBox(&form);
  group->SetParent(&form);
  TklPlatformRadioButton* radios[3];
  EventRecorder clicks;
  // The loop variable is a reference to the pointer, so the assignment fills the array itself. The
  // group box is the shared parent that makes the three exclude each other; the form is merely
  // their owner.
  for (auto*& radio : radios) {
    radio = new TklPlatformRadioButton(&form);
    radio->SetParent(group);
  }
  // Sets the starting state before any handler is attached, so it adds nothing to the count.
  radios[0]->SetChecked(true);
  radios[2]->SetOnClick(clicks.Handler());
  // Turning radio 2 on turns radio 0 off as a side effect. The recorder is attached to radio 2
  // alone, so the count of 1 is for the button that was switched on.
  radios[2]->Toggle();
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_EQ(clicks.Calls, 1);
  radios[2]->SetChecked(false);  // clearing runs nothing
  EXPECT_FALSE(radios[2]->Checked());
  EXPECT_EQ(clicks.Calls, 1);
}

TEST(PlatformButtonState, DownAndMenuCheckedNeverRunTheClickHandler) {
  TklPlatformForm form(nullptr);
  auto* bar = new TklPlatformToolBar(&form);
  bar->SetParent(&form);
  auto* tool = new TklPlatformToolButton(&form);
  tool->SetParent(bar);
  tool->SetStyle(TklToolButtonStyle::Check);
  auto* speed = new TklPlatformSpeedButton(&form);
  speed->SetParent(&form);
  // A non-zero index makes this a button that can stay down; one with index 0 springs back after a
  // click.
  speed->SetGroupIndex(1);
  auto* item = new TklPlatformMenuItem(&form);
  // One recorder serves the three controls, so a single zero at the end covers them together.
  EventRecorder clicks;
  tool->SetOnClick(clicks.Handler());
  speed->SetOnClick(clicks.Handler());
  item->SetOnClick(clicks.Handler());
  tool->SetDown(true);
  speed->SetDown(true);
  item->SetChecked(true);
  EXPECT_TRUE(tool->Down());
  // Looks at the Qt button as well, since the wrapper could report Down without having passed the
  // state on to the widget.
  EXPECT_TRUE(static_cast<QAbstractButton*>(tool->Widget())->isChecked());
  EXPECT_TRUE(speed->Down());
  EXPECT_TRUE(item->Checked());
  EXPECT_EQ(clicks.Calls, 0);
}

TEST(PlatformButtonState, GroupedCheckToolButtonsNextToEachOtherKeepOneDown) {
  TklPlatformForm form(nullptr);
  auto* bar = new TklPlatformToolBar(&form);
  bar->SetParent(&form);
  // Buttons join the bar in the order of these calls, and that order matters because a group is a
  // run of grouped neighbours. Style and grouping are set before the button gets its parent.
  auto add = [&](TklToolButtonStyle style, bool grouped) {
    auto* button = new TklPlatformToolButton(&form);
    button->SetStyle(style);
    button->SetGrouped(grouped);
    button->SetParent(bar);
    return button;
  };
  auto* wire = add(TklToolButtonStyle::Check, true);
  auto* solid = add(TklToolButtonStyle::Check, true);
  auto* separator = add(TklToolButtonStyle::Separator, false);
  auto* apart = add(TklToolButtonStyle::Check, true);
  EventRecorder clicks;
  // The separator gets the handler too; otherwise its ignored click could not be told from one
  // with nobody listening.
  for (auto* button : {wire, solid, separator, apart}) button->SetOnClick(clicks.Handler());

  // Pressed first, so that the later clicks on wire and solid would release it if the separator
  // failed to divide the groups.
  apart->Click();
  wire->Click();
  EXPECT_TRUE(wire->Down());
  solid->Click();
  EXPECT_FALSE(wire->Down());
  EXPECT_TRUE(solid->Down());
  EXPECT_TRUE(apart->Down());  // beyond the separator: a group of its own
  solid->Click();              // the one down button stays down
  EXPECT_TRUE(solid->Down());
  separator->Click();          // separators take no clicks
  // Four clicks count: apart, wire, and solid twice. The second click on solid runs the handler
  // although the button stays down, and the separator's click adds nothing.
  EXPECT_EQ(clicks.Calls, 4);

  // With this set, a click on the down button may leave its group with none down, which the
  // earlier second click could not do.
  solid->SetAllowAllUp(true);
  solid->Click();
  EXPECT_FALSE(solid->Down());
  apart->Click();  // alone in its group: it toggles
  EXPECT_FALSE(apart->Down());
  // The separator is a control of the bar like the three buttons, hence 4.
  EXPECT_EQ(bar->ControlCount(), 4);
}

TEST(PlatformButtonState, SpeedButtonsOfOneGroupIndexKeepOneDown) {
  TklPlatformForm form(nullptr);
  auto* panel = new TklPlatformPanel(&form);
  panel->SetParent(&form);
  TklPlatformSpeedButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new TklPlatformSpeedButton(&form);
    buttons[i]->SetParent(panel);
    // Buttons 0 and 1 share group 5, and button 2 gets index 0, which means no group.
    buttons[i]->SetGroupIndex(i < 2 ? 5 : 0);
  }
  buttons[0]->Click();
  buttons[1]->Click();
  EXPECT_FALSE(buttons[0]->Down());
  EXPECT_TRUE(buttons[1]->Down());
  // Checks both directions: button 2 does not stay down itself, and its click does not release
  // button 1 on the same panel.
  buttons[2]->Click();  // group 0: a plain button
  EXPECT_FALSE(buttons[2]->Down());
  EXPECT_TRUE(buttons[1]->Down());
}

TEST(PlatformMenus, ItemsFormATreeAndADashIsASeparator) {
  TklPlatformForm form(nullptr);
  auto* menu = new TklPlatformMainMenu(&form);
  auto* file = new TklPlatformMenuItem(&form);
  file->SetCaption("&File");
  auto* open = new TklPlatformMenuItem(&form);
  open->SetCaption("&Open...");
  open->SetShortCut("Ctrl+O");
  auto* line = new TklPlatformMenuItem(&form);
  line->SetCaption("-");
  auto* exit = new TklPlatformMenuItem(&form);
  exit->SetCaption("E&xit");
  menu->Items()->Add(file);
  file->Add(open);
  file->Add(exit);
  // At this point open is at 0 and exit at 1, so inserting at 1 puts the dash between them and
  // moves exit to 2.
  file->Insert(1, line);
  ASSERT_EQ(file->Count(), 3);
  EXPECT_EQ(file->Item(1), line);
  EXPECT_EQ(line->Parent(), file);
  EXPECT_TRUE(line->IsSeparator());
  EXPECT_TRUE(line->Action()->isSeparator());
  EXPECT_EQ(open->ShortCut(), "Ctrl+O");
  // An assertion that stops the test, because the next line dereferences this submenu.
  ASSERT_NE(file->Action()->menu(), nullptr);
  EXPECT_EQ(file->Action()->menu()->actions().size(), 3);
  EXPECT_EQ(menu->Bar()->actions().size(), 1);

  EventRecorder clicks;
  line->SetOnClick(clicks.Handler());
  open->SetOnClick(clicks.Handler());
  line->Click();
  open->Action()->trigger();  // a person's choice
  // Of the two clicks only the one on open counts. The recorded sender is the menu item, although
  // the click came in through its QAction.
  EXPECT_EQ(clicks.Calls, 1);
  EXPECT_EQ(clicks.Sender, open);

  // Deleting an item has to take it out of both the parent's list and the Qt menu, so both counts
  // drop from 3 to 2.
  delete line;  // leaves the menu
  EXPECT_EQ(file->Count(), 2);
  EXPECT_EQ(file->Action()->menu()->actions().size(), 2);
  // The item file is already the parent of open, so adding it below open would close a loop in the
  // tree; the call throws instead.
  EXPECT_THROW(open->Add(file), EklException);
}

TEST(PlatformMenus, AFrameCarriesAMainMenuThatAFormShows) {
  TklPlatformForm form(nullptr);
  // The frame has no owner, so the test deletes it itself further down.
  auto* frame = new TklPlatformFrame(nullptr);
  auto* menu = new TklPlatformMainMenu(frame);
  frame->SetMenu(menu);
  auto* item = new TklPlatformMenuItem(frame);
  item->SetCaption("&Duct");
  menu->Items()->Add(item);
  // Passing the frame to the menu's constructor made the menu a component of the frame, which is
  // why it later goes when the frame is deleted.
  EXPECT_EQ(frame->Component(0), menu);

  frame->SetParent(&form);
  frame->SetAlign(TklAlign::Client);
  form.SetMenu(frame->Menu());
  EXPECT_EQ(form.Menu(), menu);
  EXPECT_EQ(menu->Form(), &form);
  // Showing the menu moves its Qt bar under the form's widget, and taking the menu off again
  // leaves the bar without a parent.
  EXPECT_EQ(menu->Bar()->parentWidget(), form.Widget());

  form.SetMenu(nullptr);
  EXPECT_EQ(menu->Bar()->parentWidget(), nullptr);
  // Put back so that the frame is deleted while its menu is showing; the form must then drop its
  // pointer to the menu.
  form.SetMenu(menu);
  delete frame;  // the menu goes with its frame; the form shows none
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(form.ControlCount(), 0);
}

TEST(PlatformMenus, APopupMenuShowsItsItemsAtAScreenPoint) {
  TklPlatformForm form(nullptr);
  // Declared after the form, so it is destroyed before its owner.
  TklPlatformPopupMenu popup(&form);
  auto* copy = new TklPlatformMenuItem(&form);
  copy->SetCaption("&Copy");
  auto* paste = new TklPlatformMenuItem(&form);
  paste->SetCaption("&Paste");
  popup.Items()->Add(copy);
  popup.Items()->Add(paste);
  EventRecorder opened;
  // Runs inside the OnPopup handler, so items can still be enabled or disabled as the menu opens.
  opened.Then = [&](TklPlatformEventArgs&) { paste->SetEnabled(false); };
  popup.SetEvent("OnPopup", opened.Handler());
  // Returns while the menu is still open, which lets the following checks look at it before
  // CloseMenu.
  popup.Popup(40, 30);
  EXPECT_TRUE(popup.IsShowing());
  EXPECT_EQ(opened.Calls, 1);
  EXPECT_FALSE(paste->Enabled());
  EXPECT_EQ(popup.Menu()->actions().size(), 2);
  EXPECT_EQ(popup.Menu()->pos(), QPoint(40, 30));
  popup.CloseMenu();
  EXPECT_FALSE(popup.IsShowing());
}

TEST(PlatformMenus, APanelsContextMenuShowsAtTheRightClickUntilTheMenuGoes) {
  TklPlatformForm form(nullptr);
  auto* panel = new TklPlatformPanel(&form);
  panel->SetParent(&form);
  form.Show();
  auto* popup = new TklPlatformPopupMenu(&form);
  auto* item = new TklPlatformMenuItem(&form);
  item->SetCaption("&Delete");
  popup->Items()->Add(item);
  // Without a menu a right click shows none.
  EXPECT_EQ(panel->ContextMenu(), nullptr);
  EXPECT_EQ(panel->Widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
  panel->SetContextMenu(popup);
  EXPECT_EQ(panel->ContextMenu(), popup);
  // Emitting the Qt signal by hand stands for a right click. Its point is in the panel's own
  // coordinates, so the menu is expected at that point mapped to the screen.
  emit panel->Widget()->customContextMenuRequested(QPoint(5, 6));
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(popup->Menu()->pos(), panel->Widget()->mapToGlobal(QPoint(5, 6)));
  popup->CloseMenu();
  delete popup;
  EXPECT_EQ(panel->ContextMenu(), nullptr);
  // The menu is gone by now, so this request must find nothing to show; a panel that kept its old
  // pointer would reach a deleted object here.
  emit panel->Widget()->customContextMenuRequested(QPoint(5, 6));
  panel->SetContextMenu(nullptr);
  EXPECT_EQ(panel->Widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(PlatformControls, PointsMapBetweenTheScreenAndAClientArea) {
  TklPlatformForm form(nullptr);
  form.SetBounds(100, 50, 300, 200);
  auto* panel = new TklPlatformPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(20, 30, 100, 100);
  form.Show();
  int x = 7;
  int y = 9;
  // The mapping overwrites its arguments, so later steps work on copies of the screen point.
  panel->ClientToScreen(x, y);
  int backX = x;
  int backY = y;
  panel->ScreenToClient(backX, backY);
  EXPECT_EQ(backX, 7);
  EXPECT_EQ(backY, 9);
  int formX = x;
  int formY = y;
  form.ScreenToClient(formX, formY);
  // The panel lies at 20, 30 in the form, so its point 7, 9 is 27, 39 there. The form's own
  // position on the screen cancels out.
  EXPECT_EQ(formX, 27);
  EXPECT_EQ(formY, 39);
  form.Hide();
}

TEST(PlatformToolBarLength, ABarAlignedToASideIsAsLongAsTheButtonsItShows) {
  TklPlatformForm form(nullptr);
  form.SetBounds(0, 0, 600, 200);
  auto* bar = new TklPlatformToolBar(&form);
  bar->SetParent(&form);
  bar->SetAlign(TklAlign::Left);
  auto* after = new TklPlatformPanel(&form);
  after->SetParent(&form);
  // Aligned to the same side as the bar and created after it, so its left edge shows where the
  // layout thinks the bar ends.
  after->SetAlign(TklAlign::Left);
  std::vector<TklPlatformToolButton*> buttons;
  for (const char* caption : {"One", "Two", "Three"}) {
    auto* button = new TklPlatformToolButton(&form);
    button->SetCaption(caption);
    button->SetParent(bar);
    buttons.push_back(button);
  }
  form.Show();
  TklPlatformApplication::ProcessMessages();
  auto rightOf = [](TklPlatformControl* control) { return control->Left() + control->Width(); };
  // Each button whole, side by side; the next control starts where the bar ends.
  for (std::size_t i = 1; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->Left(), rightOf(buttons[i - 1]));
  EXPECT_GT(buttons[0]->Width(), 0);
  EXPECT_LE(rightOf(buttons.back()), bar->Width());
  // The width with three short captions, kept as the measure for the two changes below.
  const int whole = bar->Width();
  EXPECT_EQ(after->Left(), whole);

  buttons[1]->SetVisible(false);
  TklPlatformApplication::ProcessMessages();
  // The hidden button leaves no gap: the third moves up against the first.
  EXPECT_EQ(buttons[2]->Left(), rightOf(buttons[0]));
  EXPECT_LT(bar->Width(), whole);
  EXPECT_EQ(after->Left(), bar->Width());

  buttons[1]->SetVisible(true);
  buttons[2]->SetCaption("Three and a longer caption");
  TklPlatformApplication::ProcessMessages();
  // The three buttons are showing again and one is wider, so the bar has to outgrow its first
  // width, not just return to it.
  EXPECT_GT(bar->Width(), whole);
  EXPECT_LE(rightOf(buttons[2]), bar->Width());
  EXPECT_EQ(after->Left(), bar->Width());
}

// Two bars of three buttons 30 wide, each bar 2 from its buttons at either
// end: 94 wide. The row they share is made narrower step by step.
TEST(PlatformToolBarLength, BarsCutOffAtTheRowsEdgeMoveTheirButtonsIntoAChevron) {
  TklPlatformForm form(nullptr);
  form.SetBounds(0, 0, 600, 200);
  auto* row = new TklPlatformPanel(&form);
  row->SetParent(&form);
  row->SetBevelOuter(TklPanelBevel::None);
  std::vector<TklPlatformToolBar*> bars;
  std::vector<TklPlatformToolButton*> buttons;
  for (int b = 0; b < 2; ++b) {
    auto* bar = new TklPlatformToolBar(&form);
    bar->SetParent(row);
    bar->SetAlign(TklAlign::Left);
    bars.push_back(bar);
    for (int i = 0; i < 3; ++i) {
      auto* button = new TklPlatformToolButton(&form);
      button->SetCaption("B" + std::to_string(b) + std::to_string(i));
      // A fixed size keeps the sums independent of font and style: 3 x 30 + 2 x 2 = 94.
      button->Widget()->setFixedSize(30, 24);
      button->SetParent(bar);
      buttons.push_back(button);
    }
  }
  form.Show();
  row->SetBounds(0, 0, 400, 30);
  TklPlatformApplication::ProcessMessages();
  ASSERT_EQ(bars[0]->Width(), 94);
  // What the panel takes for its own edges; added to each case's width so that the client width
  // comes out exactly as listed.
  const int frame = row->Width() - row->ClientWidth();
  struct Case {
    int Client;
    int Host;  // the bar with the chevron; -1 for none
    // Indexes into buttons, in the order the chevron lists them: 0 to 2 are the first bar's, 3 to
    // 5 the second's.
    std::vector<int> Offered;
  };
  // The second bar starts at 94 and its buttons end at 126, 156 and 186. At 187 the limit is 187 -
  // 16 = 171, so button 5 goes. At 110 exactly 16 remain after the first bar; at 109 only 15 do.
  // The first bar's buttons end at 32, 62 and 92: at 109 the limit 93 keeps them, at 100 the limit
  // 84 drops button 2, and at 40 the limit 24 drops all three.
  const Case cases[] = {
      {188, -1, {}},
      // The second bar keeps what ends 16 before the edge.
      {187, 1, {5}},
      // Room for the chevron alone: the second bar's buttons all go in it.
      {110, 1, {3, 4, 5}},
      // Too little room for it: the first bar holds it, and what of its
      // own ends within 16 of the edge.
      {109, 0, {3, 4, 5}},
      {100, 0, {2, 3, 4, 5}},
      {40, 0, {0, 1, 2, 3, 4, 5}},
  };
  // The cases run on one row without a reset, so each starts from the state the wider one before
  // it left.
  for (const Case& c : cases) {
    row->SetBounds(0, 0, c.Client + frame, 30);
    TklPlatformApplication::ProcessMessages();
    ASSERT_EQ(row->ClientWidth(), c.Client);
    std::vector<int> offered;
    for (int b = 0; b < 2; ++b) {
      // A host of -1 equals neither bar number, so then both bars must be without a chevron.
      EXPECT_EQ(bars[b]->HasChevron(), b == c.Host) << c.Client << " bar " << b;
      // Turns each offered control into its index. When the first bar is host, its list also
      // carries the second bar's buttons.
      for (TklPlatformControl* button : bars[b]->ChevronButtons())
        offered.push_back(static_cast<int>(std::find(buttons.begin(), buttons.end(), button) - buttons.begin()));
    }
    EXPECT_EQ(offered, c.Offered) << c.Client;
    // What the chevron does not offer shows whole inside the row.
    for (int i = 0; i < 6; ++i) {
      if (std::find(offered.begin(), offered.end(), i) != offered.end()) continue;
      QWidget* widget = buttons[i]->Widget();
      EXPECT_TRUE(widget->isVisible()) << c.Client << " button " << i;
      EXPECT_LE(widget->mapTo(row->Widget(), QPoint(widget->width(), 0)).x(), c.Client) << c.Client << " button " << i;
    }
  }
  // Wide again: every button back, no chevron, the bars as wide as before.
  row->SetBounds(0, 0, 400, 30);
  // Comes straight from the narrowest case, where all six buttons were in the chevron, so each of
  // them has to come back.
  TklPlatformApplication::ProcessMessages();
  for (TklPlatformToolBar* bar : bars) {
    EXPECT_FALSE(bar->HasChevron());
    EXPECT_EQ(bar->Width(), 94);
  }
  for (TklPlatformToolButton* button : buttons) EXPECT_TRUE(button->Widget()->isVisible());
}
