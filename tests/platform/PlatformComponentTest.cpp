/*
 * Checks the rules that the platform's components share, and then the habits of single kinds.
 * Kinds is a table of factories and expected event names, which two tests walk so that each kind
 * meets the same demands on names, ownership, properties, events and hints. The other tests build
 * small forms and look at ownership and freeing, parents and alignment, pages, items, resizing and
 * focus. Components are made with new and belong to the owner passed in, so a form on the stack
 * frees them at the end of its test. Placement of aligned children can be pending until the event
 * loop runs, which is why some tests call RunEventLoopOnce before reading widget geometry.
 */
#include "EventRecorder.h"
#include "PlatformEnvironment.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformScrollBox.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformSplitter.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformToolButton.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row of the table: a label for failure messages, a factory, and the event names the kind must
// report, in that order. An empty list means that the kind has no named events.
struct ControlKind {
  const char* Name;
  // The result belongs to the owner passed in; callers must not delete it as well.
  std::function<TklPlatformComponent*(TklPlatformComponent* owner)> Make;
  std::vector<std::string> Events;
};

// Turns a component class into a factory. T needs a constructor that takes the owner, and must
// derive from TklPlatformComponent for the returned pointer to convert.
template <class T>
std::function<TklPlatformComponent*(TklPlatformComponent*)> Maker() {
  return [](TklPlatformComponent* owner) { return new T(owner); };
}

const std::vector<ControlKind>& Kinds() {
  // Built on the first call and kept for the whole run, so references to its rows stay valid. A
  // new kind added here is picked up by both tests that walk the table.
  static const std::vector<ControlKind> kinds{
      {"form", Maker<TklPlatformForm>(),
       {"OnShow", "OnHide", "OnClose", "OnCloseQuery", "OnActivate", "OnDeactivate", "OnResize", "OnKeyDown"}},
      {"frame", Maker<TklPlatformFrame>(), {}},
      {"panel", Maker<TklPlatformPanel>(), {"OnResize"}},
      {"menu item", Maker<TklPlatformMenuItem>(), {"OnClick"}},
      {"tool button", Maker<TklPlatformToolButton>(), {"OnClick"}},
      {"speed button", Maker<TklPlatformSpeedButton>(), {"OnClick"}},
      {"button", Maker<TklPlatformButton>(), {"OnClick"}},
      {"check box", Maker<TklPlatformCheckBox>(), {"OnClick"}},
      {"radio button", Maker<TklPlatformRadioButton>(), {"OnClick"}},
      {"label", Maker<TklPlatformLabel>(), {"OnMouseDown"}},
      {"group box", Maker<TklPlatformGroupBox>(), {}},
      {"page control", Maker<TklPlatformPageControl>(), {"OnChange"}},
      {"tab sheet", Maker<TklPlatformTabSheet>(), {}},
      {"combo box", Maker<TklPlatformComboBox>(), {"OnChange", "OnKeyDown"}},
      {"edit", Maker<TklPlatformEdit>(), {"OnChange", "OnKeyDown", "OnKeyPress", "OnEnter", "OnExit"}},
      {"list box", Maker<TklPlatformListBox>(), {"OnClick", "OnDblClick"}},
      {"splitter", Maker<TklPlatformSplitter>(), {"OnMoved"}},
      {"split bar", Maker<TklPlatformSplitBar>(), {"OnMoved", "OnCanResize"}},
      {"scroll box", Maker<TklPlatformScrollBox>(), {}},
      {"memo", Maker<TklPlatformMemo>(), {}},
      {"image", Maker<TklPlatformImage>(), {"OnClick"}},
      {"status bar", Maker<TklPlatformStatusBar>(), {}},
      {"progress bar", Maker<TklPlatformProgressBar>(), {"OnMouseDown"}},
      {"document area", Maker<TklPlatformMDIArea>(), {}},
  };
  return kinds;
}

// Notes the order in which components are freed.
class TracedComponent : public TklPlatformComponent {
 public:
  // The list is held by reference and written to in the destructor, so it has to outlive the
  // component.
  TracedComponent(TklPlatformComponent* owner, std::string tag, std::vector<std::string>& freed)
      : TklPlatformComponent(owner), tag_(std::move(tag)), freed_(freed) {}
  // This body runs before the base class destructor, so a component notes its own tag ahead of
  // those it owns.
  ~TracedComponent() override { freed_.push_back(tag_); }

 private:
  std::string tag_;
  std::vector<std::string>& freed_;
};

}  // namespace

TEST(PlatformControls, EveryKindHasNameOwnerPropertiesAndNamedEvents) {
  for (const ControlKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    TklPlatformForm owner(nullptr);
    // The first one stays unnamed and takes index 0, so the index and the lookup by name are
    // tested on a component that is not at the front.
    TklPlatformComponent* first = kind.Make(&owner);
    TklPlatformComponent* control = kind.Make(&owner);
    control->SetName("Control1");
    EXPECT_EQ(control->Name(), "Control1");
    EXPECT_EQ(control->Owner(), &owner);
    EXPECT_EQ(control->ComponentIndex(), 1);
    EXPECT_EQ(owner.Component(0), first);
    EXPECT_EQ(owner.FindComponent("Control1"), control);

    // The ampersand has to come back too: Caption returns the text as it was set, not as it is
    // displayed.
    control->SetCaption("&Weld all");
    EXPECT_EQ(control->Caption(), "&Weld all");
    control->SetHint("Welds every part");
    EXPECT_EQ(control->Hint(), "Welds every part");
    control->SetHelpContext(120);
    EXPECT_EQ(control->HelpContext(), 120);
    EXPECT_TRUE(control->Enabled());
    control->SetEnabled(false);
    EXPECT_FALSE(control->Enabled());
    control->SetVisible(false);
    EXPECT_FALSE(control->Visible());
    control->SetVisible(true);
    EXPECT_TRUE(control->Visible());
    control->SetVisible(false);

    // The whole list is compared, so an extra event, a missing one or a changed order fails.
    std::vector<std::string> names;
    for (const char* name : control->Events().Names()) names.push_back(name);
    EXPECT_EQ(names, kind.Events);
    EventRecorder recorder;
    for (const std::string& name : kind.Events) {
      EXPECT_FALSE(control->Event(name).IsAssigned());
      EXPECT_TRUE(control->SetEvent(name, recorder.Handler()));
      EXPECT_TRUE(control->Event(name).SameOperation(recorder.Handler()));
      // Setting a second handler replaces the first, with no ClearEvent needed in between.
      EXPECT_TRUE(control->SetEvent(name, recorder.OtherHandler()));
      EXPECT_TRUE(control->Event(name).SameOperation(recorder.OtherHandler()));
      EXPECT_TRUE(control->ClearEvent(name));
      EXPECT_FALSE(control->Event(name).IsAssigned());
    }
    // An unknown name is refused by the return value, not by an exception.
    EXPECT_FALSE(control->SetEvent("OnNothing", recorder.Handler()));
  }
}

// What a tool tip shows: Qt renders one that looks like markup as rich text.
std::string ShownToolTip(const QString& tip) {
  // Repeats Qt's own choice between rich and plain text. A raw "<b>Weld</b> all" would be taken as
  // rich and come out as "Weld all", which no longer equals the hint.
  QTextDocument shown;
  if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
  else shown.setPlainText(tip);
  return shown.toPlainText().toStdString();
}

// Captions and hints may come from a file or a server's reply: markup in
// them is shown as written, never rendered.
TEST(PlatformControls, CaptionsAndHintsFromOutsideStayPlainText) {
  const std::string markup = "<img src=x width=2000>";
  TklPlatformForm form(nullptr);
  auto* label = new TklPlatformLabel(&form);
  label->SetParent(&form);
  label->SetCaption(markup);
  EXPECT_EQ(label->Caption(), markup);
  // Relies on the label's widget being a QLabel; the cast itself does not check it.
  auto* qlabel = static_cast<QLabel*>(label->Widget());
  EXPECT_EQ(qlabel->textFormat(), Qt::PlainText);
  // As an image the caption would be 2,000 pixels wide.
  EXPECT_LT(label->Width(), 1000);
  EXPECT_GT(label->Width(), 0);

  // Two hints hold markup, and the third is ordinary text, which must not pick up visible escapes
  // on its way to the tool tip.
  for (const std::string& hint : {markup, std::string("<b>Weld</b> all"), std::string("Welds every part")}) {
    for (const ControlKind& kind : Kinds()) {
      // The brackets make a std::string first; adding the two character pointers directly would
      // not compile.
      SCOPED_TRACE(kind.Name + (" " + hint));
      TklPlatformComponent* component = kind.Make(&form);
      component->SetHint(hint);
      EXPECT_EQ(component->Hint(), hint);
      // A control shows its hint on its widget, a menu item on its QAction. For any other
      // component only the stored hint is compared.
      if (auto* control = dynamic_cast<TklPlatformControl*>(component)) {
        EXPECT_EQ(ShownToolTip(control->Widget()->toolTip()), hint);
      } else if (auto* item = dynamic_cast<TklPlatformMenuItem*>(component)) {
        EXPECT_EQ(ShownToolTip(item->Action()->toolTip()), hint);
      }
    }
  }
}

TEST(PlatformControls, OwnersFreeTheirComponentsLastMadeFirst) {
  // Declared before the owner, so it is still there when the owner goes, even if an ASSERT ends
  // the test early.
  std::vector<std::string> freed;
  auto owner = std::make_unique<TklPlatformForm>(nullptr);
  new TracedComponent(owner.get(), "a", freed);
  auto* b = new TracedComponent(owner.get(), "b", freed);
  new TracedComponent(b, "b1", freed);
  new TracedComponent(owner.get(), "c", freed);
  // Only direct components count: b1 belongs to b and is not among the three.
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(b->ComponentIndex(), 1);

  delete b;  // freed early: it leaves its owner's list and takes its own along
  EXPECT_EQ(freed, (std::vector<std::string>{"b", "b1"}));
  ASSERT_EQ(owner->ComponentCount(), 2);

  owner.reset();
  // Freeing b early left a and c, and the owner then frees c before a. No tag appears twice, so b
  // was not freed again.
  EXPECT_EQ(freed, (std::vector<std::string>{"b", "b1", "c", "a"}));
}

TEST(PlatformControls, ComponentsChangeOwnersButNeverOwnTheirOwners) {
  TklPlatformForm first(nullptr);
  TklPlatformForm second(nullptr);
  auto* panel = new TklPlatformPanel(&first);
  panel->SetOwner(&second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.Component(0), panel);
  // The second form now owns the panel, so taking the panel as its owner would close a circle.
  EXPECT_THROW(second.SetOwner(panel), EklException);
  // This form lost its only component to the other, so even index 0 is out of range.
  EXPECT_THROW(first.Component(0), EklListIndexError);
}

TEST(PlatformControls, ParentsPlaceWidgetsAndAlignTheirChildren) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(300, 200);
  auto* top = new TklPlatformPanel(&form);
  // Top alignment keeps the height of 40 and replaces the width of 50; the left panel below keeps
  // its width of 60 and gets a new height.
  top->SetBounds(0, 0, 50, 40);
  top->SetParent(&form);
  top->SetAlign(TklAlign::Top);
  auto* left = new TklPlatformPanel(&form);
  left->SetBounds(0, 0, 60, 10);
  left->SetParent(&form);
  left->SetAlign(TklAlign::Left);
  auto* client = new TklPlatformPanel(&form);
  client->SetParent(&form);
  client->SetAlign(TklAlign::Client);
  // Children go into the form's client widget, not directly into its outer one.
  EXPECT_EQ(top->Widget()->parentWidget(), form.ClientWidget());
  EXPECT_EQ(form.ControlCount(), 3);
  EXPECT_EQ(client->ParentForm(), &form);

  // The top panel takes 40 of the 200 rows across the full width. The left one gets the remaining
  // 160 rows, and the client panel what is left: 300 - 60 = 240 by 160.
  EXPECT_EQ((std::vector<int>{top->Left(), top->Top(), top->Width(), top->Height()}),
            (std::vector<int>{0, 0, 300, 40}));
  EXPECT_EQ((std::vector<int>{left->Left(), left->Top(), left->Width(), left->Height()}),
            (std::vector<int>{0, 40, 60, 160}));
  EXPECT_EQ((std::vector<int>{client->Left(), client->Top(), client->Width(), client->Height()}),
            (std::vector<int>{60, 40, 240, 160}));

  form.SetClientSize(400, 300);  // a resize places them again
  // The new rest is 400 - 60 = 340 wide and 300 - 40 = 260 high.
  EXPECT_EQ(client->Width(), 340);
  EXPECT_EQ(client->Height(), 260);
  // The top panel already sits inside the form, so this would make the form its own ancestor.
  EXPECT_THROW(form.SetParent(top), EklException);

  // Without a parent the panel leaves the layout, but the form still owns it and frees it.
  client->SetParent(nullptr);
  EXPECT_EQ(form.ControlCount(), 2);
  EXPECT_EQ(client->Widget()->parentWidget(), nullptr);
}

TEST(PlatformControls, TabSheetsArePagesOfTheirPageControl) {
  TklPlatformForm form(nullptr);
  auto* pages = new TklPlatformPageControl(&form);
  auto* first = new TklPlatformTabSheet(&form);
  auto* second = new TklPlatformTabSheet(&form);
  first->SetCaption("General");
  first->SetPageControl(pages);
  second->SetPageControl(pages);
  second->SetCaption("Units");
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Page(1), second);
  EXPECT_EQ(second->PageIndex(), 1);
  EventRecorder changes;
  pages->SetEvent("OnChange", changes.Handler());
  pages->SetActivePage(second);
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_EQ(changes.Calls, 0);  // changed by code
  // The deleted sheet is the active one, so the page control has to drop it and make a remaining
  // page active.
  delete second;
  EXPECT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(pages->ActivePage(), first);
}

TEST(PlatformControls, TextControlsHoldTextAndItems) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklPlatformEdit(&form);
  EventRecorder changes;
  edit->SetEvent("OnChange", changes.Handler());
  edit->SetText("12.5 mm");
  // The same text again is no change, so the count stays at 1. Unlike the choices on pages and in
  // lists, a new text set by code does run OnChange.
  edit->SetText("12.5 mm");
  EXPECT_EQ(edit->Text(), "12.5 mm");
  EXPECT_EQ(changes.Calls, 1);

  auto* combo = new TklPlatformComboBox(&form);
  combo->SetStyle(TklComboBoxStyle::DropDownList);
  combo->Add("mm");
  combo->Add("inch");
  // Adding items selects none of them; -1 stands for no selection.
  EXPECT_EQ(combo->ItemIndex(), -1);
  // In this style the text picks the item that matches it.
  combo->SetText("inch");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Item(0), "mm");
  // With two items the highest valid index is 1.
  EXPECT_THROW(combo->SetItemIndex(2), EklListIndexError);

  auto* list = new TklPlatformListBox(&form);
  list->Add("Duct");
  list->Add("Pattern");
  EventRecorder clicks;
  list->SetOnClick(clicks.Handler());
  list->SetItemIndex(1);
  EXPECT_EQ(list->Item(list->ItemIndex()), "Pattern");
  EXPECT_EQ(clicks.Calls, 0);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
}

TEST(PlatformControls, SplitterLaysOutItsPanesInOrder) {
  TklPlatformForm form(nullptr);
  auto* splitter = new TklPlatformSplitter(&form);
  auto* first = new TklPlatformPanel(&form);
  auto* second = new TklPlatformPanel(&form);
  first->SetParent(splitter);
  second->SetParent(splitter);
  splitter->SetBounds(0, 0, 305, 100);
  splitter->SetSizes({100, 200});
  const std::vector<int> sizes = splitter->Sizes();
  ASSERT_EQ(sizes.size(), 2u);
  // Only the proportion of 1 to 2 is checked, within 2 pixels, since the panes need not come out
  // at exactly 100 and 200.
  EXPECT_NEAR(sizes[1], 2 * sizes[0], 2);
  EXPECT_LT(first->Left(), second->Left());
}

TEST(PlatformControls, ResizingAShownFormOrPanelRunsOnResizeOnce) {
  TklPlatformForm form(nullptr);
  auto* panel = new TklPlatformPanel(&form);
  panel->SetParent(&form);
  auto* inner = new TklPlatformPanel(&form);
  inner->SetParent(panel);
  inner->SetAlign(TklAlign::Client);
  EventRecorder formResized, panelResized;
  form.SetEvent("OnResize", formResized.Handler());
  panel->SetEvent("OnResize", panelResized.Handler());
  // Qt delivers resize events at once only to visible widgets, so the form has to be shown before
  // they are counted.
  form.Show();
  // Showing may itself resize, so the calls are counted from here and not from zero.
  const int formBefore = formResized.Calls;
  form.SetClientSize(310, 210);
  EXPECT_EQ(formResized.Calls, formBefore + 1);
  const int panelBefore = panelResized.Calls;
  panel->SetBounds(5, 5, 120, 80);
  EXPECT_EQ(panelResized.Calls, panelBefore + 1);
  EXPECT_EQ(inner->Width(), panel->ClientWidth());
  EXPECT_EQ(inner->Height(), panel->ClientHeight());
  form.Hide();
}

TEST(PlatformControls, APersonsChoiceRunsOnChangeButCodeDoesNot) {
  TklPlatformForm form(nullptr);
  auto* pages = new TklPlatformPageControl(&form);
  for (const char* caption : {"General", "Units"}) {
    auto* sheet = new TklPlatformTabSheet(&form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  auto* combo = new TklPlatformComboBox(&form);
  combo->Add("mm");
  combo->Add("inch");
  EventRecorder pageChanges, comboChanges;
  pages->SetEvent("OnChange", pageChanges.Handler());
  combo->SetEvent("OnChange", comboChanges.Handler());
  // Moving to index 1 first matters: QTabWidget signals only a real change, so going to tab 0
  // below would otherwise say nothing.
  pages->SetActivePageIndex(1);
  combo->SetItemIndex(1);
  EXPECT_EQ(pageChanges.Calls + comboChanges.Calls, 0);
  static_cast<QTabWidget*>(pages->Widget())->setCurrentIndex(0);  // a click on the tab
  // Qt sends this signal for a person's choice and not for an index set by code, so the test sends
  // it itself.
  emit static_cast<QComboBox*>(combo->Widget())->activated(0);  // a choice from the list
  EXPECT_EQ(pageChanges.Calls, 1);
  EXPECT_EQ(comboChanges.Calls, 1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
}

TEST(PlatformControls, AlignedChildrenArePlacedOnceTheEventLoopRuns) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(200, 100);
  TklPlatformPanel* panels[3];
  // A reference to the array element, so that the assignment fills the array.
  for (auto*& panel : panels) {
    panel = new TklPlatformPanel(&form);
    panel->SetBounds(0, 0, 10, 20);
    panel->SetParent(&form);
    panel->SetAlign(TklAlign::Top);
  }
  // Read from the widgets themselves: nothing has placed them yet.
  EXPECT_EQ(panels[2]->Widget()->y(), 0);
  RunEventLoopOnce();
  // Each panel keeps its height of 20 and takes the full width, so the tops are at 0, 20 and 40.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panels[i]->Widget()->geometry(), QRect(0, 20 * i, 200, 20)) << i;
  }
}

// A freed control's widget leaves its window by being deleted: the window's
// focus chain and its other controls stay whole.
TEST(PlatformControls, AFreedControlLeavesItsWindowWhole) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(200, 100);
  TklPlatformPanel* panels[3];
  TklPlatformEdit* edits[3];
  for (int i = 0; i < 3; ++i) {
    panels[i] = new TklPlatformPanel(&form);
    panels[i]->SetBounds(0, 0, 10, 20);
    panels[i]->SetParent(&form);
    panels[i]->SetAlign(TklAlign::Top);
    // Owned by its panel, not by the form, so that deleting the panel deletes the edit too.
    edits[i] = new TklPlatformEdit(panels[i]);
    edits[i]->SetParent(panels[i]);
  }
  RunEventLoopOnce();
  const auto chain = [&form] {
    std::vector<QWidget*> widgets;
    // The focus chain is a ring, so the walk ends when it is back at the form.
    for (QWidget* w = form.Widget()->nextInFocusChain(); w != form.Widget(); w = w->nextInFocusChain()) {
      widgets.push_back(w);
      // Keeps a damaged chain that never returns to the form from looping for ever.
      if (widgets.size() > 100) break;
    }
    return widgets;
  };
  const auto before = chain();
  // A QPointer turns null when its widget is destroyed, so it can be asked after the deletion.
  const QPointer<QWidget> gone = panels[1]->Widget();
  const QPointer<QWidget> goneEdit = edits[1]->Widget();
  // The edit about to go is given the focus, the harder case for the window.
  edits[1]->Widget()->setFocus();
  delete panels[1];  // takes its edit along

  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(goneEdit.isNull());
  EXPECT_EQ(form.ControlCount(), 2);
  const auto after = chain();
  // Exactly the panel and its edit are missing. Adding on the left avoids subtracting from an
  // unsigned size.
  EXPECT_EQ(after.size() + 2, before.size());
  EXPECT_NE(std::find(after.begin(), after.end(), edits[0]->Widget()), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), edits[2]->Widget()), after.end());
  RunEventLoopOnce();
  // The third panel moves up from 40 to 20, into the freed place, once the event loop has run.
  EXPECT_EQ(panels[2]->Widget()->geometry(), QRect(0, 20, 200, 20));
}
