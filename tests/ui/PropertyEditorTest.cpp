/*
 * Drives a property editor with clicks, keys and direct handler calls, and checks that its rows,
 * current row, multiple selection, in-place controls and outside combos stay in step with the
 * property tree behind them. The fixture puts an editor on a form and counts its edited and
 * selection signals from the start. Most tests then call ShowSizeTree, which has to come before
 * the row helpers are used on its properties, since they look up the rows the editor made for that
 * tree.
 */
#include "MessengerSignalCounter.h"
#include "UiEnvironment.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "drawing/KelValueProperties.h"
#include "foundation/KelCollection.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformSystemColors.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An editor on a form, with a tree of one group "Size" holding the leaves
// "Width" (1), "Height" (2) and "Depth" (3).
class PropertyEditorTest : public ::testing::Test {
 protected:
  // The editor takes the address of form_, so form_ must stay declared before editor_. Setting a
  // tree adds nothing to either counter, which lets the tests compare absolute counts after
  // ShowSizeTree.
  PropertyEditorTest() : form_(nullptr), editor_(new TklPropertyEditor(&form_)) {
    form_.SetClientSize(300, 300);
    editor_->SetParent(&form_);
    editor_->SetBounds(0, 0, 300, 300);
    edited_.Listen(editor_->GetMessenger(), Key(TKL_OPERATION(TklPropertyEditor, SignalPropertyEdited)));
    selection_.Listen(editor_->GetMessenger(), Key(TKL_OPERATION(TklPropertyEditor, SignalSelectionChanged)));
  }
  template <class Operation>
  TklSignalKey Key(Operation operation) {
    // Signals are identified by sender and operation together, so editor_ must already be set when
    // this is called.
    return TklSignalKey(editor_, operation);
  }
  // Gives the editor the tree; answers the group.
  TklProperties* ShowSizeTree(bool expanded) {
    // The unnamed root gets no row of its own: with the group closed the editor shows one row, not
    // two.
    auto* tree = new TklProperties("");
    size_ = new TklProperties("Size");
    size_->SetExpanded(expanded);
    width_ = new TklFloatProperty("Width", 1);
    height_ = new TklFloatProperty("Height", 2);
    depth_ = new TklFloatProperty("Depth", 3);
    for (TklProperty* leaf : {width_, height_, depth_}) size_->Add(leaf);
    tree->Add(size_);
    // The tree is handed over complete. The fixture keeps plain pointers into it and frees
    // nothing, so a pointer is no longer usable once its property has been deleted.
    editor_->SetProperties(tree);
    return size_;
  }
  TklValueLabel* Row(TklProperty* property) const { return editor_->RowOfProperty(property); }
  void Click(TklProperty* property, TklShiftState shift = 0) {
    TklPlatformInput::SendClick(Row(property)->NameLabel(), TklMouseButton::Left, shift, 2, 2);
  }
  bool Highlighted(TklProperty* property) const {
    // Reads the colour of the name label, so it answers true for the current row as well as for
    // rows of a multiple selection.
    return Row(property)->NameLabel()->Color() == TklPlatformSystemColors::Highlight();
  }
  bool AnyInPlaceControlShown() const {
    return editor_->InPlaceEdit()->Visible() || editor_->OptionBox()->Visible() || editor_->DialogButton()->Visible();
  }

  TklPlatformForm form_;
  TklPropertyEditor* editor_;
  MessengerSignalCounter edited_;
  MessengerSignalCounter selection_;
  TklProperties* size_ = nullptr;
  TklProperty* width_ = nullptr;
  TklProperty* height_ = nullptr;
  TklProperty* depth_ = nullptr;
};

TEST_F(PropertyEditorTest, AnEmptyTreeShowsNoRowsAndNoInPlaceControl) {
  EXPECT_EQ(editor_->RowsPanel()->Height(), 0);
  editor_->SetProperties(new TklProperties(""));
  // No rows means no height at all, although a filled panel is 5 higher than its rows.
  EXPECT_EQ(editor_->RowsPanel()->Height(), 0);
  EXPECT_EQ(editor_->VisibleRowCount(), 0);
  EXPECT_FALSE(editor_->HasVisibleRows());
  EXPECT_FALSE(AnyInPlaceControlShown());
  EXPECT_FALSE(editor_->HasSelection());
}

TEST_F(PropertyEditorTest, AnOpenGroupOfThreeTakesFourRowsAndAClosedOneOne) {
  ShowSizeTree(true);
  EXPECT_EQ(editor_->VisibleRowCount(), 4);
  // Rows are 16 apart and the panel adds 5: 4 * 16 + 5 = 69 for the open group, and 16 + 5 = 21
  // for the closed one.
  EXPECT_EQ(editor_->RowsPanel()->Height(), 69);
  // Not a valid index, so the 3 below must have been written by RowIndex.
  int index = -1;
  EXPECT_TRUE(editor_->RowIndex(Row(depth_), index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Row(depth_)->NameLabel()->Top(), 48);
  // A leaf in a group is indented by six spaces; the group itself has two spaces and its sign.
  EXPECT_EQ(Row(depth_)->NameLabel()->Caption(), "      Depth");
  EXPECT_EQ(Row(depth_)->ValueLabel()->Caption(), "3.00");
  EXPECT_EQ(Row(depth_)->NameLabel()->Width(), editor_->NamesPanel()->ClientWidth());
  editor_->CollapseAll();
  EXPECT_EQ(editor_->VisibleRowCount(), 1);
  EXPECT_EQ(editor_->RowsPanel()->Height(), 21);
  // Collapsing hides a row but keeps it: Row(depth_) still answers its labels.
  EXPECT_FALSE(editor_->IsRowVisible(Row(depth_)));
  EXPECT_FALSE(Row(depth_)->NameLabel()->Visible());
  editor_->ExpandAll();
  EXPECT_EQ(editor_->RowsPanel()->Height(), 69);
}

TEST_F(PropertyEditorTest, ClickingAGroupsNameTogglesItsSignAndMakesItCurrentWithAnEmptyValue) {
  ShowSizeTree(false);
  EXPECT_EQ(Row(size_)->NameLabel()->Caption(), "  +Size");
  Click(size_);
  EXPECT_EQ(Row(size_)->NameLabel()->Caption(), "  -Size");
  EXPECT_EQ(editor_->CurrentProperty(), size_);
  EXPECT_EQ(editor_->CurrentGroup(), size_);
  // With a group current there is no current leaf, and the group counts as its own current group.
  // With a leaf current, CurrentGroup is the group around it.
  EXPECT_EQ(editor_->CurrentLeaf(), nullptr);
  EXPECT_EQ(editor_->CurrentGroupSpec()->GetValue(), size_);
  EXPECT_EQ(Row(size_)->ValueLabel()->Caption(), "");
  // The edit is shown for a group too, but stays empty as a group has no value text.
  EXPECT_TRUE(editor_->InPlaceEdit()->Visible());
  EXPECT_EQ(editor_->InPlaceEdit()->Text(), "");
  EXPECT_EQ(editor_->RowsPanel()->Height(), 69);
  Click(size_);
  EXPECT_EQ(Row(size_)->NameLabel()->Caption(), "  +Size");
  EXPECT_EQ(editor_->RowsPanel()->Height(), 21);
}

TEST_F(PropertyEditorTest, ClickingALeafMakesItCurrentAndPlacesTheEditOverItsValue) {
  ShowSizeTree(true);
  MessengerSignalCounter leaf;
  // Connected after the tree is set, so the count of 1 belongs to the click alone.
  leaf.Listen(editor_->GetMessenger(), Key(TKL_OPERATION(TklPropertyEditor, SignalCurrentLeafChanged)));
  Click(height_);
  EXPECT_EQ(editor_->CurrentProperty(), height_);
  EXPECT_EQ(editor_->CurrentLeafSpec()->GetValue(), height_);
  EXPECT_EQ(editor_->CurrentGroup(), size_);
  EXPECT_EQ(leaf.Count, 1);
  EXPECT_TRUE(Highlighted(height_));
  EXPECT_EQ(editor_->InPlaceEdit()->Top(), Row(height_)->ValueLabel()->Top());
  EXPECT_EQ(editor_->InPlaceEdit()->Text(), "2.00");
  // The whole text is selected on arrival, so typing replaces the old value.
  EXPECT_EQ(editor_->InPlaceEdit()->SelText(), "2.00");
  // The arrows move the current row.
  TklPlatformInput::SendKey(editor_->InPlaceEdit(), KeyDown);
  EXPECT_EQ(editor_->CurrentProperty(), depth_);
  TklPlatformInput::SendKey(editor_->InPlaceEdit(), KeyDown);
  // Depth is the last row, so a further Down stays on it.
  EXPECT_EQ(editor_->CurrentProperty(), depth_);
  TklPlatformInput::SendKey(editor_->InPlaceEdit(), KeyUp);
  EXPECT_EQ(editor_->CurrentProperty(), height_);
  EXPECT_FALSE(Highlighted(depth_));
}

TEST_F(PropertyEditorTest, ShiftSelectsARangeAndCtrlDropsASelectedRow) {
  ShowSizeTree(true);
  // The current row is the anchor of the range: a Shift click on Depth, at index 3, takes rows 0
  // to 3, the group included.
  editor_->SelectProperty(size_);
  Click(depth_, ShiftShift);
  // A range has no current row; making the selection clears it.
  EXPECT_EQ(editor_->CurrentRow(), nullptr);
  EXPECT_EQ(editor_->SelectedRows()->Count(), 4);
  EXPECT_EQ(editor_->SelectedProperties()->Count(), 4);
  EXPECT_TRUE(Highlighted(height_));
  // Ctrl on a selected row takes out just that row, 4 down to 3, and the others stay highlighted.
  Click(height_, ShiftCtrl);
  EXPECT_EQ(editor_->SelectedRows()->Count(), 3);
  EXPECT_FALSE(editor_->SelectedProperties()->Contains(height_));
  EXPECT_FALSE(Highlighted(height_));
  EXPECT_TRUE(Highlighted(depth_));
  EXPECT_EQ(selection_.Count, 2 + 1 + 1);  // the current row twice (made and cleared), each click
  // Without multiple selection a Shift click is a plain click.
  editor_->SetMultipleSelection(false);
  Click(width_, ShiftShift);
  EXPECT_EQ(editor_->CurrentProperty(), width_);
  // The three rows still selected from before are dropped by the plain click.
  EXPECT_EQ(editor_->SelectedRows()->Count(), 0);
}

TEST_F(PropertyEditorTest, EnterTakesAGoodTextAndKeepsTheValueForABadOneWithTheTextSelected) {
  ShowSizeTree(true);
  editor_->SelectProperty(width_);
  TklPlatformEdit* edit = editor_->InPlaceEdit();
  edit->SetText("abc");
  TklPlatformInput::SendKey(edit, KeyReturn);
  // The fixture holds the leaves as TklProperty; the cast is valid because ShowSizeTree makes each
  // one a TklFloatProperty.
  EXPECT_DOUBLE_EQ(static_cast<TklFloatProperty*>(width_)->Value(), 1.0);
  EXPECT_EQ(edit->Text(), "1.00");
  EXPECT_EQ(edit->SelText(), "1.00");
  // The signal goes out for the refused text as well, with the value unchanged, so the good text
  // below brings the count to 2. A listener cannot take it as proof of a new value.
  EXPECT_EQ(edited_.Count, 1);
  edit->SetText("2.5");
  TklPlatformInput::SendKey(edit, KeyReturn);
  EXPECT_DOUBLE_EQ(static_cast<TklFloatProperty*>(width_)->Value(), 2.5);
  EXPECT_EQ(Row(width_)->ValueLabel()->Caption(), "2.50");
  EXPECT_EQ(edit->SelText(), "2.50");
  EXPECT_EQ(edited_.Count, 2);
}

TEST_F(PropertyEditorTest, ANewTreeKeepsTheCurrentPropertyWhenItStillHoldsItOrItsTag) {
  ShowSizeTree(true);
  TklEventObject dimension;
  // The tag is what ties a property to its counterpart in another tree, where the object itself is
  // a different one.
  height_->SetTag(&dimension);
  editor_->SelectProperty(height_);
  // The same tree again, and a property added to it.
  editor_->SetProperties(editor_->GetProperties());
  EXPECT_EQ(editor_->CurrentProperty(), height_);
  TklProperty* added = editor_->AddFloatProperty("Added", 5);
  EXPECT_EQ(editor_->CurrentProperty(), height_);
  EXPECT_EQ(editor_->VisibleRowCount(), 5);
  // The new property takes the row right below the group, which moves Height from index 2 to 3.
  // The current property has to follow the object, not the index.
  EXPECT_EQ(editor_->PropertyAt(1), added);
  // A new tree whose property carries the same tag.
  auto* tree = new TklProperties("");
  auto* group = new TklProperties("Size");
  auto* again = new TklFloatProperty("Height", 7);
  again->SetTag(&dimension);
  group->Add(again);
  tree->Add(group);
  editor_->SetProperties(tree);
  // Matched by the tag alone, as height_ is not in this tree. The text "7.00" shows that the edit
  // was refilled from the new property and did not keep "2.00".
  EXPECT_EQ(editor_->CurrentProperty(), again);
  // The group has to be open, because the row made current lies inside it.
  EXPECT_TRUE(group->IsExpanded());
  EXPECT_EQ(editor_->InPlaceEdit()->Text(), "7.00");
}

TEST_F(PropertyEditorTest, OptionsAreChosenFromTheDropDownList) {
  auto* tree = new TklProperties("");
  auto* flag = new TklBooleanProperty("Closed", true);
  tree->Add(flag);
  editor_->SetProperties(tree);
  editor_->SelectProperty(flag);
  ASSERT_TRUE(editor_->OptionBox()->Visible());
  EXPECT_FALSE(editor_->InPlaceEdit()->Visible());
  EXPECT_EQ(editor_->OptionBox()->Count(), 2);
  // The true text comes first and the false text second, so index 0 stands for true and index 1
  // chosen below for false.
  EXPECT_EQ(editor_->OptionBox()->ItemIndex(), 0);
  // The box sits 2 higher than the value label it covers, unlike the edit, which shares the
  // label's top.
  EXPECT_EQ(editor_->OptionBox()->Top(), Row(flag)->ValueLabel()->Top() - 2);
  editor_->OptionBox()->SetItemIndex(1);
  TklPlatformEventArgs args;
  // The handler is called directly, as a choice made in the list would do it. The count of 1 below
  // shows that the choice is taken once.
  editor_->OptionChange(editor_->OptionBox(), args);
  EXPECT_FALSE(flag->Value());
  EXPECT_EQ(Row(flag)->ValueLabel()->Caption(), TklProperty::FalseText());
  EXPECT_EQ(edited_.Count, 1);
}

TEST_F(PropertyEditorTest, DeletingTheCurrentRowDeletesItsPropertyAndAPropertyFreedElsewhereLeavesItsRow) {
  ShowSizeTree(true);
  MessengerSignalCounter deleted;
  deleted.Listen(editor_->GetMessenger(), Key(TKL_OPERATION(TklPropertyEditor, SignalRowsDeleted)));
  editor_->SelectProperty(height_);
  EXPECT_TRUE(editor_->CanDeleteSelection());
  // Deletes the property along with its row and lays out the rest at once: 3 * 16 + 5 = 53. From
  // here height_ must not be used.
  editor_->DeleteSelected();
  EXPECT_EQ(size_->Count(), 2);
  EXPECT_EQ(editor_->VisibleRowCount(), 3);
  EXPECT_EQ(editor_->RowsPanel()->Height(), 53);
  EXPECT_EQ(editor_->CurrentRow(), nullptr);
  EXPECT_EQ(deleted.Count, 1);
  // Freed behind the editor's back: the row count drops right away, but the positions are only
  // checked after the event loop has run.
  TklEventObject::FreeIfAssigned(width_);
  EXPECT_EQ(size_->Count(), 1);
  EXPECT_EQ(editor_->VisibleRowCount(), 2);
  // The rows left are laid out once, when the event loop next runs.
  RunEventLoopOnce();
  // Depth began at index 3, top 48, and is now at index 1, so its top is 16. Two rows give 2 * 16
  // + 5 = 37.
  EXPECT_EQ(Row(depth_)->NameLabel()->Top(), 16);
  EXPECT_EQ(editor_->RowsPanel()->Height(), 37);
}

TEST_F(PropertyEditorTest, TheOutsideCombosAndValueEditFollowAndDriveTheCurrentProperty) {
  auto* groups = new TklPlatformComboBox(&form_);
  auto* leaves = new TklPlatformComboBox(&form_);
  auto* value = new TklPlatformEdit(&form_);
  // The outside controls are connected before there is a tree, so the lists must be filled when
  // the tree arrives.
  editor_->SetGroupCombo(groups);
  editor_->SetPropertyCombo(leaves);
  editor_->SetValueEdit(value);
  ShowSizeTree(false);
  ASSERT_EQ(groups->Count(), 1);
  groups->SetText("Size");
  TklPlatformEventArgs args;
  // The group is found by the combo's text, while the property combo below goes by its item index.
  editor_->GroupComboChange(groups, args);
  EXPECT_EQ(editor_->CurrentProperty(), size_);
  ASSERT_EQ(leaves->Count(), 3);
  EXPECT_EQ(leaves->Item(2), "Depth");
  leaves->SetItemIndex(2);
  editor_->PropertyComboChange(leaves, args);
  // The group was given closed, and choosing one of its leaves from outside must still make that
  // leaf current.
  EXPECT_EQ(editor_->CurrentProperty(), depth_);
  EXPECT_EQ(groups->Text(), "Size");
  EXPECT_EQ(leaves->ItemIndex(), 2);
  EXPECT_EQ(value->Text(), "3.00");
  value->SetText("4");
  TklPlatformInput::SendKey(value, KeyReturn);
  EXPECT_DOUBLE_EQ(static_cast<TklFloatProperty*>(depth_)->Value(), 4.0);
  // One Enter in the outside edit reaches the property, the in-place edit and the row's label, yet
  // counts as a single edit.
  EXPECT_EQ(editor_->InPlaceEdit()->Text(), "4.00");
  EXPECT_EQ(Row(depth_)->ValueLabel()->Caption(), "4.00");
  EXPECT_EQ(edited_.Count, 1);
}

}  // namespace
