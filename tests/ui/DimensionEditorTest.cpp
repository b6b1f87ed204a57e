/*
 * Checks the editor that shows a design's dimensions as property rows while its source is
 * replaced, values are typed and rows are selected. DimensionState builds new entities around
 * owner objects that the fixture keeps, and the editor carries its current dimension and open
 * groups from one state to the next by those owners. Typed text is stored in the dimension on
 * Return, and the dimension's value signal can bring in a whole new source through RedrawOnEdit
 * while that is still going on.
 */
#include "MessengerSignalCounter.h"
#include "UiEnvironment.h"

#include "drawing/KelDimensionEntities.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelProperties.h"
#include "foundation/KelCollection.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelPropertyEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dimensions of one design state: the group "Duct" (made by the duct)
// holding "Length" and "Width" (made by the duct's two ends), and "Angle"
// (made by an elbow) on its own. Each new state has new entities with the
// same owners.
struct DimensionState {
  DimensionState(TklEventObject& duct, TklEventObject& start, TklEventObject& end, TklEventObject& elbow,
                 double length = 100)
      : Source(TklEntities::Create()) {
    auto* group = new TklDimensionEntities("Duct");
    // The owner is the object that made the dimension, not the holder of its memory. It is what
    // stays the same when a new state replaces this one.
    group->SetOwner(&duct);
    Length = new TklFloatDimensionEntity("Length", length);
    Length->SetOwner(&start);
    Width = new TklFloatDimensionEntity("Width", 50);
    Width->SetOwner(&end);
    group->Add(Length);
    group->Add(Width);
    Angle = new TklFloatDimensionEntity("Angle", 30);
    Angle->SetOwner(&elbow);
    Source->Add(group);
    Source->Add(Angle);
  }
  TklOwnedEntity<TklEntities> Source;
  // Plain pointers to entities that are also reached through Source; nothing here deletes them
  // separately.
  TklFloatDimensionEntity* Length;
  TklFloatDimensionEntity* Width;
  TklFloatDimensionEntity* Angle;
};

// Shows the editor the design redrawn each time the dimension it watches
// takes a value: a new state of dimensions with that length, as a view
// redraws the design a dimension of it edited.
class RedrawOnEdit : public TklEventObject {
 public:
  RedrawOnEdit(TklDimensionEditor& editor, std::function<DimensionState(double)> redraw)
      : editor_(editor), redraw_(std::move(redraw)) {}
  // A connection belongs to one entity, so it has to be made again for the Length of each new
  // state.
  void Watch(TklFloatDimensionEntity* dimension) {
    dimension->ConnectHandler(this, TklSignalKey(dimension, TKL_OPERATION(TklDimensionEntity, SignalValueChanged)),
                              TklHandler(this, TKL_OPERATION(RedrawOnEdit, Redraw)));
  }
  // Runs inside the sender's own signal, while the editor is still storing the typed value. The
  // new state is kept in states_ before the editor sees it, and its Length is watched so that the
  // next edit redraws too.
  void Redraw(TklEventObject* sender, TklSIGArgs*) {
    const double value = static_cast<TklFloatDimensionEntity*>(sender)->Value();
    states_.push_back(std::make_unique<DimensionState>(redraw_(value)));
    editor_.SetDimensionSource(states_.back()->Source.get());
    Watch(states_.back()->Length);
  }
  // Needs at least one redraw; before that states_ is empty and has no last element.
  const DimensionState& Shown() const { return *states_.back(); }

 private:
  TklDimensionEditor& editor_;
  std::function<DimensionState(double)> redraw_;
  // Old states are kept until the view goes, so a sender from an earlier state survives its own
  // signal. Holding them by pointer keeps their addresses fixed when the vector grows.
  std::vector<std::unique_ptr<DimensionState>> states_;
};

class DimensionEditorTest : public ::testing::Test {
 protected:
  DimensionEditorTest() : form_(nullptr), dimensions_(new TklDimensionEditor(&form_)) {
    form_.SetClientSize(300, 300);
    dimensions_->SetParent(&form_);
    dimensions_->SetBounds(0, 0, 300, 300);
    edited_.Listen(dimensions_->GetMessenger(),
                   TklSignalKey(dimensions_, TKL_OPERATION(TklDimensionEditor, SignalPropertyEdited)));
    appeared_.Listen(dimensions_->GetMessenger(),
                     TklSignalKey(dimensions_, TKL_OPERATION(TklDimensionEditor, SignalDimensionsAppeared)));
  }
  DimensionState NewState(double length = 100) { return DimensionState(duct_, start_, end_, elbow_, length); }
  TklPropertyEditor* Editor() const { return dimensions_->Editor(); }
  // Goes from entity to property to row, so it has to be called again after a new source, when the
  // rows have been rebuilt.
  TklValueLabel* RowOf(TklDimensionEntity* dimension) const {
    return Editor()->RowOfProperty(dimensions_->PropertyOfEntity(dimension));
  }

  // The same four owners serve each state a test makes, which is what lets the editor recognise a
  // dimension whose entity is new.
  TklEventObject duct_;
  TklEventObject start_;
  TklEventObject end_;
  TklEventObject elbow_;
  // Declared before the editor, whose constructor takes the form's address.
  TklPlatformForm form_;
  TklDimensionEditor* dimensions_;
  MessengerSignalCounter edited_;
  MessengerSignalCounter appeared_;
};

TEST_F(DimensionEditorTest, ANewSourceWithTheSameOwnersKeepsTheCurrentDimensionAndTheOpenGroups) {
  DimensionState first = NewState();
  dimensions_->SetDimensionSource(first.Source.get());
  // With "Duct" closed the rows are "Duct" and "Angle"; opening it adds "Length" and "Width",
  // making four.
  EXPECT_EQ(dimensions_->VisibleRowCount(), 2);
  dimensions_->SelectDimension(first.Width);
  EXPECT_EQ(dimensions_->CurrentDimension(), first.Width);
  EXPECT_EQ(dimensions_->CurrentOwner(), &end_);
  EXPECT_EQ(dimensions_->CurrentDimensionSpec()->GetValue(), first.Width);
  EXPECT_EQ(dimensions_->VisibleRowCount(), 4);  // selecting opened "Duct"
  EXPECT_EQ(RowOf(first.Width)->ValueLabel()->Caption(), "50.00");

  DimensionState second = NewState(120);
  dimensions_->SetDimensionSource(second.Source.get());
  // Freed only once the editor has the second state. The checks that follow would touch dead
  // entities if the editor still held on to the first.
  first.Source.reset();
  // Both Width entities are owned by end_, so the current dimension moves from the old one to the
  // new one.
  EXPECT_EQ(dimensions_->CurrentDimension(), second.Width);
  EXPECT_EQ(Editor()->CurrentProperty(), dimensions_->PropertyOfEntity(second.Width));
  EXPECT_EQ(dimensions_->VisibleRowCount(), 4);
  EXPECT_EQ(RowOf(second.Length)->ValueLabel()->Caption(), "120.00");

  // Closed groups stay closed too.
  dimensions_->CollapseAll();
  // Closing the group hides the row of the current dimension, so none is current any more, and the
  // next source does not bring it back.
  EXPECT_EQ(dimensions_->CurrentDimension(), nullptr);
  DimensionState third = NewState();
  dimensions_->SetDimensionSource(third.Source.get());
  EXPECT_EQ(dimensions_->VisibleRowCount(), 2);
  EXPECT_EQ(dimensions_->CurrentDimension(), nullptr);
}

TEST_F(DimensionEditorTest, DimensionsAppearedFiresOnceEachWayBetweenNoRowsAndSome) {
  // An empty collection shows no rows, just like an editor without a source, so setting it is no
  // change and fires nothing.
  TklOwnedEntity<TklEntities> none = TklEntities::Create();
  dimensions_->SetDimensionSource(none.get());
  EXPECT_EQ(appeared_.Count, 0);
  DimensionState first = NewState();
  dimensions_->SetDimensionSource(first.Source.get());
  EXPECT_EQ(appeared_.Count, 1);
  DimensionState second = NewState();
  dimensions_->SetDimensionSource(second.Source.get());
  // Going from some rows to some other rows is no crossing, so the count stays at 1 until the
  // empty source removes them.
  EXPECT_EQ(appeared_.Count, 1);
  dimensions_->SetDimensionSource(none.get());
  EXPECT_EQ(appeared_.Count, 2);
  EXPECT_FALSE(dimensions_->HasVisibleRows());
  // Reset drops the source, but there were no rows before it either, so the count stays at 2.
  dimensions_->Reset();
  EXPECT_EQ(dimensions_->GetDimensionSource(), nullptr);
  EXPECT_EQ(appeared_.Count, 2);
}

TEST_F(DimensionEditorTest, PropertyEditedIsRelayedOnlyForPropertiesThatCarryADimension) {
  DimensionState state = NewState();
  dimensions_->SetDimensionSource(state.Source.get());
  dimensions_->SelectDimension(state.Angle);
  TklPlatformEdit* edit = Editor()->InPlaceEdit();
  edit->SetText("45");
  // Setting the text only fills the edit; Return is what stores the value and fires the signal.
  TklPlatformInput::SendKey(edit, KeyReturn);
  EXPECT_DOUBLE_EQ(state.Angle->Value(), 45.0);
  EXPECT_EQ(edited_.Count, 1);
  // Added straight to the property editor, with no dimension behind it. It can become the current
  // property, but the current dimension is then null and its edit is not relayed, leaving the
  // count at 1.
  TklProperty* loose = Editor()->AddFloatProperty("Loose", 1);
  Editor()->SelectProperty(loose);
  EXPECT_EQ(dimensions_->GetCurrentProperty(), loose);
  EXPECT_EQ(dimensions_->CurrentDimension(), nullptr);
  edit->SetText("2");
  TklPlatformInput::SendKey(edit, KeyReturn);
  EXPECT_EQ(edited_.Count, 1);
}

// The rows, and the edited row's property with them, are rebuilt while the
// typed value is stored: the edit ends on the new row, twice over.
TEST_F(DimensionEditorTest, AValueThatRedrawsTheDimensionsEndsOnTheNewRowOfTheDimension) {
  DimensionState first = NewState();
  dimensions_->SetDimensionSource(first.Source.get());
  RedrawOnEdit view(*dimensions_, [this](double length) { return NewState(length); });
  view.Watch(first.Length);
  dimensions_->SelectDimension(first.Length);
  TklPlatformEdit* edit = Editor()->InPlaceEdit();
  // The first round edits a dimension watched by the test, the second one watched by Redraw, so
  // the second fails if the connection was not renewed. Both rounds use the same edit, which has
  // to outlast the rebuilding of the rows.
  for (const char* typed : {"140", "160"}) {
    SCOPED_TRACE(typed);
    edit->SetText(typed);
    TklPlatformInput::SendKey(edit, KeyReturn);
    EXPECT_DOUBLE_EQ(view.Shown().Length->Value(), std::stod(typed));
    EXPECT_EQ(dimensions_->CurrentDimension(), view.Shown().Length);
    EXPECT_EQ(RowOf(view.Shown().Length)->ValueLabel()->Caption(), std::string(typed) + ".00");
  }
}

TEST_F(DimensionEditorTest, SelectedDimensionEntitiesListTheCurrentOneFirst) {
  DimensionState state = NewState();
  dimensions_->SetDimensionSource(state.Source.get());
  // Width and Length sit in a closed group, which is opened so that their rows can be toggled.
  dimensions_->ExpandAll();
  dimensions_->SelectDimension(state.Angle);
  Editor()->ToggleRow(RowOf(state.Width));
  Editor()->ToggleRow(RowOf(state.Length));
  TklCollection* selected = dimensions_->SelectedDimensionEntities();
  ASSERT_EQ(selected->Count(), 3);
  // Angle leads because it is current. The others follow in the order they were toggled, so Width
  // comes before Length although the group holds them the other way round.
  EXPECT_EQ(selected->Item(0), state.Angle);
  EXPECT_EQ(selected->Item(1), state.Width);
  EXPECT_EQ(selected->Item(2), state.Length);
  // A Ctrl click keeps the row that was current first.
  dimensions_->SelectDimension(state.Length);
  TklPlatformInput::SendClick(RowOf(state.Angle)->NameLabel(), TklMouseButton::Left, ShiftCtrl, 1, 1);
  selected = dimensions_->SelectedDimensionEntities();
  ASSERT_EQ(selected->Count(), 2);
  EXPECT_EQ(selected->Item(0), state.Length);
  EXPECT_EQ(selected->Item(1), state.Angle);
}

TEST_F(DimensionEditorTest, TheCurrentPropertyFollowsTheEditorsLeafBothWays) {
  DimensionState state = NewState();
  dimensions_->SetDimensionSource(state.Source.get());
  TklProperty* length = dimensions_->PropertyOfEntity(state.Length);
  // Set on the dimension editor first, which passes it on to the property editor; the later
  // SelectProperty calls go the other way.
  dimensions_->SetCurrentProperty(length);
  EXPECT_EQ(Editor()->CurrentProperty(), length);
  EXPECT_EQ(dimensions_->CurrentDimension(), state.Length);
  // Length was made by start_, so that is the owner remembered for finding it again in a new
  // source.
  EXPECT_EQ(dimensions_->RememberedOwner(), &start_);
  Editor()->SelectProperty(dimensions_->PropertyOfEntity(state.Angle));
  EXPECT_EQ(dimensions_->CurrentDimension(), state.Angle);
  EXPECT_EQ(dimensions_->CurrentPropertySpec()->GetValue(), dimensions_->PropertyOfEntity(state.Angle));
  // A group is no leaf: choosing one leaves no current property.
  Editor()->SelectProperty(dimensions_->PropertyOfEntity(state.Source->Items(0)));
  EXPECT_EQ(dimensions_->GetCurrentProperty(), nullptr);
}

}  // namespace
