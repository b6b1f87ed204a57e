/*
 * Shows a tree of properties as two columns of labels, names and values, and lets the user edit
 * the current row in place. A row object stands for each property; a group's row builds its
 * members' rows, so the rows mirror the tree, under a root row that is itself not shown. Selecting
 * goes through SetCurrentRow, which ends the old edit, places an edit box, option box or button
 * over the new row and tells the listeners. Expansion is kept in the properties, not in the rows,
 * so rows can be thrown away and rebuilt at will. The editor owns both trees and must let go of
 * its current row before it frees the rows.
 */
#include "ui/KelPropertyEditor.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "drawing/KelValueProperties.h"
#include "foundation/KelArguments.h"
#include "foundation/KelCollection.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformScrollBox.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformSystemColors.h"
#include "platform/KelPlatformTextControls.h"

#include <QMetaObject>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace {

// The colour of a group's name.
constexpr TklColor kGroupNameColor = ColorBlue;

std::unique_ptr<TklCollection> WatchingCollection() {
  auto collection = std::make_unique<TklCollection>();
  collection->SetWatchesItems(true);
  return collection;
}

}  // namespace

// Rows ------------------------------------------------------------------------------

TklValueLabel::TklValueLabel(TklPropertyEditor* editor, int level, TklProperty* property)
    : editor_(editor),
      level_(level),
      nameLabel_(std::make_unique<TklPropertyLabel>(nullptr)),
      valueLabel_(std::make_unique<TklPropertyLabel>(nullptr)) {
  // Both labels get the same set-up and differ only in their panel. They start hidden, and
  // PositionRow shows them once the row has a place. Automatic sizing is off so that a label keeps
  // the column's width, which the in-place controls and the highlight rely on.
  const struct {
    TklPropertyLabel* Label;
    TklPlatformPanel* Panel;
  } places[] = {{nameLabel_.get(), editor->NamesPanel()}, {valueLabel_.get(), editor->ValuesPanel()}};
  for (const auto& place : places) {
    place.Label->SetRow(this);
    place.Label->SetAutoSize(false);
    place.Label->SetVisible(false);
    place.Label->SetParent(place.Panel);
    place.Label->SetBounds(0, 0, place.Panel->ClientWidth(), kRowHeight);
  }
  // The captions are made from the property, so it has to be set first.
  SetProperty(property);
  nameLabel_->SetCaption(NameText());
  valueLabel_->SetCaption(ValueText());
  // During construction this runs the plain version even for a group row; the group's constructor
  // calls ShowNormal again to get its own name colour.
  ShowNormal();
}

// Disconnects from a property that outlives the row, which would otherwise signal a dead object.
TklValueLabel::~TklValueLabel() { SetProperty(nullptr); }

// Moves the destroyed connection from the old property to the new one; null on either side is
// fine. The row does not own the property.
void TklValueLabel::SetProperty(TklProperty* property) {
  if (property_) property_->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklValueLabel, PropertyGone)));
  property_ = property;
  if (property_) property_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklValueLabel, PropertyGone)));
}

std::string TklValueLabel::ValueText() const {
  if (!property_ || property_->IsGroup()) return {};
  return property_->GetText();
}

// A leaf is indented one step more than a group of the same level, so it lines up below group
// names. Rows directly under the root have level 1: a group there gets one step, two spaces, and a
// leaf two steps, four spaces.
std::string TklValueLabel::NameText() const {
  if (!property_) return Indent(level_ + 1);
  return Indent(property_->IsGroup() ? level_ : level_ + 1) + property_->GetCaption();
}

// Called after construction, by AddChildRow and BuildRows, so that the group version is reached
// for group rows.
void TklValueLabel::HookMouse() {
  const TklPlatformEvent handler(editor_, TKL_OPERATION(TklPropertyEditor, LabelMouseDown));
  nameLabel_->SetEvent("OnMouseDown", handler);
  valueLabel_->SetEvent("OnMouseDown", handler);
}

// One step of a depth-first count. A row that is not the one sought adds one to the count; when
// the row is found the count is left at its index. RowAtIndex counts the same way, so the two are
// inverses and have to change together.
bool TklValueLabel::IndexOfRow(const TklValueLabel* row, int& count) const {
  if (row == this) return true;
  ++count;
  return false;
}

TklValueLabel* TklValueLabel::RowAtIndex(int index, int& count) {
  if (count == index) return this;
  ++count;
  return nullptr;
}

TklValueLabel* TklValueLabel::FindRowOfProperty(const TklProperty* property) {
  return property && property == property_ ? this : nullptr;
}

void TklValueLabel::Position() { editor_->PositionRow(this); }

// Called after an edit has stored a value. The caption is measured with the label's own font, and
// a wider column is asked for through the queued relayout, not laid out from within the edit.
void TklValueLabel::RefreshValue() {
  valueLabel_->SetCaption(ValueText());
  // A value grown past its column widens the column.
  if (TklPlatformFontMetrics(valueLabel_->Font()).TextWidth(valueLabel_->Caption()) + TklPropertyEditor::kNameMargin >
      valueLabel_->Width())
    editor_->RequestRelayout();
}

std::string TklValueLabel::Indent(int level) {
  std::string text;
  for (int i = 0; i < level; ++i) text += "  ";
  return text;
}

// Counts the rows above this one: 0 for the root, 1 for a row directly below it.
int TklValueLabel::Depth() const {
  int depth = 0;
  for (const TklValueLabels* row = parent_; row; row = row->ParentRow()) ++depth;
  return depth;
}

// The root has no parent and counts as not visible, which keeps it from taking a line in Relayout.
// For other rows one collapsed group anywhere above is enough to hide them.
bool TklValueLabel::IsVisible() const {
  if (!parent_) return false;
  for (const TklValueLabels* row = parent_; row; row = row->ParentRow())
    if (!row->IsExpanded()) return false;
  return true;
}

void TklValueLabel::ShowNormal() {
  const TklColor face = TklPlatformSystemColors::ButtonFace();
  SetNameColors(ColorBlack, face);
  SetValueColors(ColorBlack, face);
}

void TklValueLabel::ShowHighlighted() {
  const TklColor text = TklPlatformSystemColors::HighlightText();
  const TklColor back = TklPlatformSystemColors::Highlight();
  SetNameColors(text, back);
  SetValueColors(text, back);
}

void TklValueLabel::SetNameColors(TklColor font, TklColor background) {
  nameLabel_->SetFontColor(font);
  nameLabel_->SetColor(background);
}

void TklValueLabel::SetValueColors(TklColor font, TklColor background) {
  valueLabel_->SetFontColor(font);
  valueLabel_->SetColor(background);
}

// The pointer is cleared first, so that the row's destructor does not try to disconnect from a
// property that is already going. The row itself goes by deferred freeing, as this runs inside the
// property's own signal.
void TklValueLabel::PropertyGone(TklEventObject*, TklSIGArgs*) {
  property_ = nullptr;
  DeferredFree();
}

void TklValueLabel::DeleteProperty() {
  // The row goes with its property: only once this call is done.
  CallProtected([this] {
    // The local copy lets the check after the signal tell whether the property is still there:
    // PropertyGone sets the member to null, and the comparison then fails without touching the
    // freed object.
    TklProperty* property = property_;
    if (!property) return;
    property->SignalChanged();
    // The changed signal may have freed it (a dimension frees its own).
    if (property_ == property) TklEventObject::FreeIfAssigned(property);
  });
}

// Adding a member that is itself a group runs this constructor for it, so one call builds the rows
// of the whole subtree, collapsed parts included. Collapsed rows exist but stay hidden.
TklValueLabels::TklValueLabels(TklPropertyEditor* editor, int level, TklProperties* group)
    : TklValueLabel(editor, level, group), children_(WatchingCollection()) {
  // The base constructor could only apply the plain colours; this call adds the group name's
  // colour.
  ShowNormal();
  if (!group) return;
  for (int i = 0; i < group->Count(); ++i) editor->AddChildRow(this, group->Items(i), level);
}

TklValueLabels::~TklValueLabels() {
  // Children going with their group row announce nothing. They go last
  // first, as their labels were made, which the panels drop fastest.
  const std::vector<TklObject*> children = children_->Items();
  children_->Clear();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* row = dynamic_cast<TklEventObject*>(*it);
    if (!row) continue;
    row->DisconnectTarget(this);
    TklEventObject::FreeIfAssigned(row);
  }
}

TklProperties* TklValueLabels::Group() const { return Property() ? Property()->AsGroup() : nullptr; }

void TklValueLabels::SetGroup(TklProperties* group) { SetProperty(group); }

// Read from the property group, so a new row for the same group comes up as open or closed as the
// old one was. Without a group the row counts as collapsed.
bool TklValueLabels::IsExpanded() const { return Group() && Group()->IsExpanded(); }

void TklValueLabels::SetExpanded(bool expanded) {
  if (Group()) Group()->SetExpanded(expanded);
}

int TklValueLabels::ChildCount() const { return children_->Count(); }

TklValueLabel* TklValueLabels::Child(int index) const { return children_->ItemAs<TklValueLabel>(index); }

void TklValueLabels::PositionChildren() {
  for (int i = 0; i < ChildCount(); ++i) Child(i)->Position();
}

// The group frees its children in its destructor; until then it listens for a child that goes on
// its own, which changes the number of rows shown.
void TklValueLabels::AddChild(TklValueLabel* row) {
  if (!row) return;
  children_->Add(row);
  row->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklValueLabels, ChildGone)));
}

void TklValueLabels::ChildGone(TklEventObject*, TklSIGArgs*) {
  // The rows above change with this one; the editor hears the root's.
  for (TklValueLabels* row = this; row; row = row->ParentRow()) row->SignalRowsChanged();
}

void TklValueLabels::SignalRowsChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklValueLabels, SignalRowsChanged)));
}

// A click on a group's name opens or closes it. The value label of a group has nothing to edit, so
// it takes no clicks.
void TklValueLabels::HookMouse() {
  NameLabel()->SetEvent("OnMouseDown", TklPlatformEvent(Editor(), TKL_OPERATION(TklPropertyEditor, GroupLabelMouseDown)));
  ValueLabel()->ClearEvent("OnMouseDown");
}

// Counts itself, then its members in order, and skips the members when collapsed. A row inside a
// closed group is therefore not found and has no index. For an open group at index 2 with members
// A and B, A has index 3 and B index 4.
bool TklValueLabels::IndexOfRow(const TklValueLabel* row, int& count) const {
  if (TklValueLabel::IndexOfRow(row, count)) return true;
  if (!IsExpanded()) return false;
  for (int i = 0; i < ChildCount(); ++i)
    if (Child(i)->IndexOfRow(row, count)) return true;
  return false;
}

TklValueLabel* TklValueLabels::RowAtIndex(int index, int& count) {
  if (TklValueLabel* row = TklValueLabel::RowAtIndex(index, count)) return row;
  if (!IsExpanded()) return nullptr;
  for (int i = 0; i < ChildCount(); ++i)
    if (TklValueLabel* row = Child(i)->RowAtIndex(index, count)) return row;
  return nullptr;
}

// Searches closed groups too, unlike the index searches, because a property has to be found before
// SetCurrentRow can reveal it.
TklValueLabel* TklValueLabels::FindRowOfProperty(const TklProperty* property) {
  if (TklValueLabel* row = TklValueLabel::FindRowOfProperty(property)) return row;
  for (int i = 0; i < ChildCount(); ++i)
    if (TklValueLabel* row = Child(i)->FindRowOfProperty(property)) return row;
  return nullptr;
}

// The group takes its line before its members take theirs, since PositionRow may be handing out
// lines in call order. Members are visited even when the group is closed, as that is how their
// labels get hidden.
void TklValueLabels::Position() {
  TklValueLabel::Position();
  PositionChildren();
  NameLabel()->SetCaption(NameText());
}

// Counts the row itself and what is shown below it. An open group with three leaves and one closed
// subgroup gives 1 + 3 + 1 = 5, however many members the subgroup has.
int TklValueLabels::RowCount() const {
  int count = 1;
  if (IsExpanded())
    for (int i = 0; i < ChildCount(); ++i) count += Child(i)->RowCount();
  return count;
}

void TklValueLabels::ShowNormal() {
  TklValueLabel::ShowNormal();
  NameLabel()->SetFontColor(kGroupNameColor);
}

// Members go before the group that holds them, last first. Deleting one may take others along
// through its changed signal, so the index is checked again before it is used. The protection
// keeps this row alive until its own property has been dealt with.
void TklValueLabels::DeleteProperty() {
  CallProtected([this] {
    for (int i = ChildCount() - 1; i >= 0; --i)
      if (i < ChildCount()) Child(i)->DeleteProperty();
    TklValueLabel::DeleteProperty();
  });
}

// Editor ----------------------------------------------------------------------------

TklPropertyEditor::TklPropertyEditor(TklPlatformComponent* owner)
    : TklMessengerPanel(owner),
      selectedRows_(WatchingCollection()),
      selectedProperties_(std::make_unique<TklCollection>()),
      allGroups_(std::make_unique<TklProperties>(std::string())) {
  SetColor(TklPlatformSystemColors::ButtonFace());
  SetBevelOuter(TklPanelBevel::None);
  SetEvent("OnResize", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, Resized)));
  // The panels nest: outer, inner, scroll box, then the rows panel, which holds the names, the
  // splitter and the values side by side. The two column panels share one height, so a name and
  // its value stay on the same line while scrolling.
  outerPanel_ = new TklPlatformPanel(this);
  outerPanel_->SetParent(this);
  outerPanel_->SetAlign(TklAlign::Client);
  outerPanel_->SetBevelOuter(TklPanelBevel::None);
  outerPanel_->SetBorderWidth(4);
  innerPanel_ = new TklPlatformPanel(this);
  innerPanel_->SetParent(outerPanel_);
  innerPanel_->SetAlign(TklAlign::Client);
  innerPanel_->SetBevelOuter(TklPanelBevel::Lowered);
  scrollBox_ = new TklPlatformScrollBox(this);
  scrollBox_->SetParent(innerPanel_);
  scrollBox_->SetAlign(TklAlign::Client);
  scrollBox_->SetBordered(false);
  scrollBox_->SetVertTracking(true);
  rowsPanel_ = new TklPlatformPanel(this);
  rowsPanel_->SetParent(scrollBox_);
  rowsPanel_->SetAlign(TklAlign::Top);
  rowsPanel_->SetBevelOuter(TklPanelBevel::Lowered);
  // Empty until Relayout gives it the height of the rows.
  rowsPanel_->SetHeight(0);
  namesPanel_ = new TklPlatformPanel(this);
  namesPanel_->SetParent(rowsPanel_);
  namesPanel_->SetAlign(TklAlign::Left);
  namesPanel_->SetBevelOuter(TklPanelBevel::None);
  // A first guess; FitNameColumn works out the real width from the captions.
  namesPanel_->SetWidth(Width() / 2);
  splitter_ = new TklPlatformSplitBar(this);
  splitter_->SetParent(rowsPanel_);
  splitter_->SetAlign(TklAlign::Left);
  splitter_->SetCursor(-14);
  splitter_->SetWidth(2);
  splitter_->SetMinSize(1);
  splitter_->SetResizeLive(true);
  splitter_->SetEvent("OnMoved", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, SplitterMoved)));
  valuesPanel_ = new TklPlatformPanel(this);
  valuesPanel_->SetParent(rowsPanel_);
  valuesPanel_->SetAlign(TklAlign::Client);
  valuesPanel_->SetBevelOuter(TklPanelBevel::None);

  // The in-place controls share the values panel with the value labels, so a label's position can
  // be used for them unchanged. They are made once, stay hidden, and are moved to whichever row is
  // being edited.
  valueEdit_ = new TklPlatformEdit(this);
  valueEdit_->SetParent(valuesPanel_);
  valueEdit_->SetVisible(false);
  valueEdit_->SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, EditKeyDown)));
  valueEdit_->SetEvent("OnKeyPress", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, EditKeyPress)));
  // Return accepts the value typed and leaves the dialog around open.
  TklPlatformForm::SetTakesReturn(valueEdit_, true);
  optionBox_ = new TklPlatformComboBox(this);
  optionBox_->SetParent(valuesPanel_);
  optionBox_->SetStyle(TklComboBoxStyle::DropDownList);
  optionBox_->SetVisible(false);
  optionBox_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, OptionChange)));
  optionBox_->SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, OptionKeyDown)));
  dialogButton_ = new TklPlatformButton(this);
  dialogButton_->SetName("DialogButton");
  dialogButton_->SetParent(valuesPanel_);
  dialogButton_->SetCaption("...");
  dialogButton_->SetVisible(false);
  dialogButton_->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, DialogButtonClick)));

  // The current property and current leaf can be read and set from outside through these
  // attributes; the current group can only be read, so its setter is empty. SetCurrentRow pushes
  // the new values out.
  TklMessenger* messenger = GetMessenger();
  currentPropertySpec_ = messenger->AddAttribute(
      this, typeid(TklProperty), TklAttributeGetter(this, TKL_OPERATION(TklPropertyEditor, CurrentPropertyValue)),
      TklAttributeSetter(this, TKL_OPERATION(TklPropertyEditor, SetCurrentPropertyValue)));
  currentGroupSpec_ = messenger->AddAttribute(this, typeid(TklProperties),
                                              TklAttributeGetter(this, TKL_OPERATION(TklPropertyEditor, CurrentGroupValue)),
                                              TklAttributeSetter());
  currentLeafSpec_ = messenger->AddAttribute(
      this, typeid(TklProperty), TklAttributeGetter(this, TKL_OPERATION(TklPropertyEditor, CurrentLeafValue)),
      TklAttributeSetter(this, TKL_OPERATION(TklPropertyEditor, SetCurrentLeafValue)));
}

TklPropertyEditor::~TklPropertyEditor() {
  // The current row is let go before the rows are freed, or its destroyed signal would call
  // RowGone and lay out an editor that is being taken down. The rows go before the properties, so
  // they can still disconnect from them.
  UnobserveRow(currentRow_);
  currentRow_ = nullptr;
  FreeRoot();
  ReleaseTree();
  allGroups_->Clear();
  selectedRows_->Clear();
  selectedProperties_->Clear();
  // The bindings of the attributes end with the messenger.
  ReleaseMessenger();
}

// The editor owns the tree. The member is cleared and the connection cut before freeing, so
// ObjectGone is not called for a tree the editor frees itself.
void TklPropertyEditor::ReleaseTree() {
  if (!properties_) return;
  TklProperties* tree = properties_;
  properties_ = nullptr;
  tree->DisconnectTarget(this);
  TklEventObject::FreeIfAssigned(tree);
}

// Takes over the new tree and frees the old one; passing the tree already shown only rebuilds its
// rows. Null leaves the editor empty.
void TklPropertyEditor::SetProperties(TklProperties* properties) {
  HideInPlaceControls();
  if (properties != properties_) {
    // The current property is kept only when the new tree holds it; the
    // old tree goes with every property it still owns.
    TklProperty* current = CurrentProperty();
    // Decided while the old tree still exists. After ReleaseTree the pointer may be used only if
    // this is true, because the new tree then holds the property.
    const bool keep = current && properties && properties->Contains(current);
    UnobserveRow(currentRow_);
    currentRow_ = nullptr;
    FreeRoot();
    ReleaseTree();
    properties_ = properties;
    if (properties_) properties_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEditor, ObjectGone)));
    Rebuild();
    if (keep) SelectProperty(current);
    else SelectRememberedTag();
  } else {
    RebuildRows();
  }
  if (externalEdit_) externalEdit_->SetTextQuietly(std::string());
  if (groupCombo_) FillItems(groupCombo_, GroupNames());
  if (propertyCombo_) FillItems(propertyCombo_, LeafNames());
}

// The current property is not stored: it follows from the current row, so clearing the row clears
// the property, the group and the leaf together.
TklProperty* TklPropertyEditor::CurrentProperty() const { return currentRow_ ? currentRow_->Property() : nullptr; }

// A null property, or one without a row, gives a null row and so ends the current selection.
void TklPropertyEditor::SelectProperty(TklProperty* property) { SetCurrentRow(RowOfProperty(property)); }

void TklPropertyEditor::SetCurrentPropertyValue(TklObject* value) { SelectProperty(dynamic_cast<TklProperty*>(value)); }

void TklPropertyEditor::SetCurrentLeafValue(TklObject* value) { SetCurrentLeaf(dynamic_cast<TklProperty*>(value)); }

TklObject* TklPropertyEditor::CurrentGroupValue() { return CurrentGroup(); }

TklObject* TklPropertyEditor::CurrentPropertyValue() { return CurrentProperty(); }

TklObject* TklPropertyEditor::CurrentLeafValue() { return CurrentLeaf(); }

// Links a box outside the panel, which then follows and drives the current group. Null unlinks it;
// the code that uses the box tests the pointer first.
void TklPropertyEditor::SetGroupCombo(TklPlatformComboBox* combo) {
  groupCombo_ = combo;
  if (combo) combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, GroupComboChange)));
}

void TklPropertyEditor::SetPropertyCombo(TklPlatformComboBox* combo) {
  propertyCombo_ = combo;
  if (combo) combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, PropertyComboChange)));
}

void TklPropertyEditor::SetValueEdit(TklPlatformEdit* edit) {
  externalEdit_ = edit;
  if (!edit) return;
  edit->SetEvent("OnKeyPress", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, ValueEditKeyPress)));
  edit->SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TklPropertyEditor, ValueEditKeyDown)));
}

// Depth-first search for the group that holds the property directly, not just somewhere below it.
// It gives null for a property outside the group, and for the starting group itself.
TklProperties* TklPropertyEditor::GroupHolding(TklProperties* group, const TklProperty* property) const {
  if (!group) return nullptr;
  for (int i = 0; i < group->Count(); ++i) {
    TklProperty* member = group->Items(i);
    if (member == property) return group;
    if (TklProperties* inner = member->AsGroup())
      if (TklProperties* found = GroupHolding(inner, property)) return found;
  }
  return nullptr;
}

// A current group is its own answer; for a leaf it is the group around it. The leaf names and leaf
// searches build on this.
TklProperties* TklPropertyEditor::CurrentGroup() const {
  TklProperty* current = CurrentProperty();
  if (!current) return nullptr;
  if (TklProperties* group = current->AsGroup()) return group;
  return GroupHolding(properties_, current);
}

// Lists a group before the groups inside it. The starting group is left out, so the nameless root
// does not turn up among the names.
void TklPropertyEditor::CollectGroups(TklProperties* group) {
  if (!group) return;
  for (int i = 0; i < group->Count(); ++i) {
    if (TklProperties* inner = group->Items(i)->AsGroup()) {
      allGroups_->Add(inner);
      CollectGroups(inner);
    }
  }
}

// Refilled on each call and shared by the callers, so a result should be used up before the next
// call.
TklProperties* TklPropertyEditor::AllGroups() {
  allGroups_->Clear();
  CollectGroups(properties_);
  return allGroups_.get();
}

std::vector<std::string> TklPropertyEditor::GroupNames() {
  groupNames_.clear();
  TklProperties* groups = AllGroups();
  for (int i = 0; i < groups->Count(); ++i) groupNames_.push_back(groups->Items(i)->GetName());
  return groupNames_;
}

// Lists the leaves directly in the current group, in the order LeafIndex counts them;
// RefreshPropertyCombo relies on the two agreeing.
std::vector<std::string> TklPropertyEditor::LeafNames() const {
  std::vector<std::string> names;
  if (TklProperties* group = CurrentGroup())
    for (int i = 0; i < group->Count(); ++i)
      if (!group->Items(i)->IsGroup()) names.push_back(group->Items(i)->GetName());
  return names;
}

TklProperty* TklPropertyEditor::CurrentLeaf() const {
  TklProperty* current = CurrentProperty();
  return current && !current->IsGroup() ? current : nullptr;
}

// The one way to change the current row; null means none. The multiple selection is dropped, the
// row made visible, the old edit ended and the new one begun, and only then are the listeners
// told. They may call back into the editor and will find it in its new state.
void TklPropertyEditor::SetCurrentRow(TklValueLabel* row) {
  ClearSelectedRows();
  if (row && row->Property() && ContainsProperty(row->Property())) {
    bool expanded = false;
    // Opens the closed groups above the property. The layout has to follow at once, because
    // BeginEdit below copies the position of the row's label.
    properties_->Reveal(row->Property(), expanded);
    if (expanded) Relayout();
  }
  EndEdit(currentRow_);
  // Null rows are accepted by these helpers, so neither the first selection nor a deselection
  // needs a test here. Watching the row lets RowGone clear the pointer when the row dies.
  UnobserveRow(currentRow_);
  currentRow_ = row;
  ObserveRow(row);
  BeginEdit(row);
  // Lets the selection be found again when the properties themselves have been replaced. It is not
  // cleared on deselection, so a later rebuild can still return to it.
  if (row && row->Property()) rememberedTag_ = row->Property()->Tag();
  currentPropertySpec_->PropagateValue();
  currentGroupSpec_->PropagateValue();
  currentLeafSpec_->PropagateValue();
  SignalCurrentPropertyChanged(TklSIGArgs::TakeOne(CurrentProperty()));
  SignalCurrentGroupChanged(TklSIGArgs::TakeOne(CurrentGroup()));
  SignalSelectionChanged(TklSIGArgs::TakeOne(this));
  SignalCurrentLeafChanged(TklSIGArgs::TakeOne(CurrentLeaf()));
  // This order matters: the group's refresh also refills the list of leaves, and the next call
  // picks the current one in it.
  RefreshGroupCombo();
  RefreshPropertyCombo();
}

void TklPropertyEditor::ObserveRow(TklValueLabel* row) {
  if (row) row->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEditor, RowGone)));
}

void TklPropertyEditor::UnobserveRow(TklValueLabel* row) {
  if (row) row->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEditor, RowGone)));
}

// The current property comes first, then those of the selected rows, with a property that is in
// both listed once. The collection belongs to the editor and is refilled by the next call.
TklCollection* TklPropertyEditor::SelectedProperties() {
  selectedProperties_->Clear();
  if (TklProperty* current = CurrentProperty()) selectedProperties_->Add(current);
  for (TklObject* item : selectedRows_->Items())
    if (auto* row = dynamic_cast<TklValueLabel*>(item); row && row->Property())
      selectedProperties_->AddUnique(row->Property());
  return selectedProperties_.get();
}

// Only the root's rows-changed signal is connected; changes deeper down reach it because ChildGone
// signals for each row on the way up.
void TklPropertyEditor::SetRootRow(TklValueLabels* row) {
  FreeRoot();
  rootRow_ = row;
  if (!row) return;
  row->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEditor, ObjectGone)));
  row->ConnectHandler(this, TklSignalKey(row, TKL_OPERATION(TklValueLabels, SignalRowsChanged)),
                      TklHandler(this, TKL_OPERATION(TklPropertyEditor, RowsChanged)));
}

TklValueLabel* TklPropertyEditor::RowOfProperty(const TklProperty* property) const {
  return rootRow_ && property ? rootRow_->FindRowOfProperty(property) : nullptr;
}

// Names need not be unique: the first match wins, in the depth-first order of AllGroups.
TklProperties* TklPropertyEditor::FindSubgroup(const std::string& name) {
  TklProperties* groups = AllGroups();
  for (int i = 0; i < groups->Count(); ++i)
    if (groups->Items(i)->GetName() == name) return groups->Items(i)->AsGroup();
  return nullptr;
}

TklProperty* TklPropertyEditor::FindLeaf(const std::string& name) const {
  if (TklProperties* group = CurrentGroup())
    for (int i = 0; i < group->Count(); ++i)
      if (!group->Items(i)->IsGroup() && group->Items(i)->GetName() == name) return group->Items(i);
  return nullptr;
}

void TklPropertyEditor::RefreshGroupCombo() {
  if (groupCombo_) {
    TklProperties* group = CurrentGroup();
    groupCombo_->SetText(group ? group->GetName() : std::string());
  }
  if (propertyCombo_) FillItems(propertyCombo_, LeafNames());
}

void TklPropertyEditor::RefreshPropertyCombo() {
  if (propertyCombo_) {
    // The index is -1 when the current property is a group or there is none. That passes the test
    // below and leaves no leaf chosen.
    const int index = LeafIndex(CurrentProperty(), CurrentGroup());
    if (index < propertyCombo_->Count()) propertyCombo_->SetItemIndex(index);
  }
  // A group has no value to show, so the outside edit box is emptied.
  if (externalEdit_ && CurrentProperty() && CurrentProperty()->IsGroup()) externalEdit_->SetTextQuietly(std::string());
}

void TklPropertyEditor::FillItems(TklPlatformComboBox* control, const std::vector<std::string>& strings) {
  if (!control) return;
  control->Clear();
  for (const std::string& item : strings) control->Add(item);
}

// Counts leaves only, because the box lists only those. With members A, a group G, then B, the
// index of B is 1 and that of G is -1.
int TklPropertyEditor::LeafIndex(const TklProperty* property, const TklProperties* group) {
  if (!property || !group) return -1;
  int index = 0;
  for (int i = 0; i < group->Count(); ++i) {
    const TklProperty* member = group->Items(i);
    if (member->IsGroup()) continue;
    if (member == property) return index;
    ++index;
  }
  return -1;
}

namespace {

// The label to measure is passed as a pointer to the getter, so one loop serves both columns.
// Without rows the result is 0.
int WidestCaption(const std::vector<TklValueLabel*>& rows, TklPropertyLabel* (TklValueLabel::*label)() const) {
  int widest = 0;
  for (const TklValueLabel* row : rows) {
    const TklPropertyLabel* shown = (row->*label)();
    widest = std::max(widest, TklPlatformFontMetrics(shown->Font()).TextWidth(shown->Caption()));
  }
  return widest;
}

}  // namespace

// The names always fit; beyond that the column takes half the editor, unless the values need the
// space. With a view of 300, chrome 4 and values 120, the room is 176; half of a client width of
// 308 is 154, so names of 90 get 154. If the values need 200, the room drops to 96 and the column
// gets 96.
int TklPropertyEditor::NameColumnWidth() const {
  const int names = WidestCaption(ShownRows(), &TklValueLabel::NameLabel) + kNameMargin;
  const int chrome = rowsPanel_->Width() - rowsPanel_->ClientWidth() + splitter_->Width();
  const int room = scrollBox_->ViewWidth() - chrome - ValueColumnWidth();
  return std::max(names, std::min(ClientWidth() / 2, room));
}

int TklPropertyEditor::ValueColumnWidth() const {
  return std::max(kMinValueWidth, WidestCaption(ShownRows(), &TklValueLabel::ValueLabel) + kNameMargin);
}

void TklPropertyEditor::FitNameColumn() {
  // Once the user has dragged the splitter, the chosen width stays until the editor is resized.
  if (!nameColumnSized_) {
    const int width = NameColumnWidth();
    if (width != namesPanel_->Width()) namesPanel_->SetWidth(width);
  }
  // Rows wider than the box scroll sideways rather than cut a value.
  const int chrome = rowsPanel_->Width() - rowsPanel_->ClientWidth() + splitter_->Width();
  // Names 154, chrome 4 and values 120 make 278, which fits a view of 300, and the minimum is 0.
  // With values of 200 they make 358, and the area is kept that wide.
  const int rows = namesPanel_->Width() + chrome + ValueColumnWidth();
  scrollBox_->SetAreaMinWidth(rows > scrollBox_->ViewWidth() ? rows : 0);
}

// Brings the heights, columns, labels and in-place controls in line with the rows. It is to be run
// after a change in what is expanded or in the set of rows.
void TklPropertyEditor::Relayout() {
  // Cleared first: a call still queued finds nothing to do, and a request made during the layout
  // can queue a new one.
  relayoutPending_ = false;
  // The rows' height first: it says whether a vertical scroll bar takes
  // some of the width the columns share.
  const int rows = VisibleRowCount();
  rowsPanel_->SetHeight(rows > 0 ? TklValueLabel::kRowHeight * rows + 5 : 0);
  FitNameColumn();
  // The rows are positioned in the order they are shown: one walk.
  nextShownIndex_ = 0;
  if (rootRow_) rootRow_->Position();
  nextShownIndex_ = -1;
  // An in-place control moves along with its row. If the row is gone or lies in a closed group,
  // the controls are hidden, or they would cover some other row.
  if (!currentRow_) HideInPlaceControls();
  else if (!IsRowVisible(currentRow_)) HideInPlaceControls();
  else
    for (TklPlatformControl* control : {static_cast<TklPlatformControl*>(valueEdit_),
                                        static_cast<TklPlatformControl*>(optionBox_),
                                        static_cast<TklPlatformControl*>(dialogButton_)})
      if (control->Visible()) PlaceOver(control, currentRow_, control == optionBox_ ? 2 : 0);
}

void TklPropertyEditor::HideInPlaceControls() {
  valueEdit_->SetVisible(false);
  optionBox_->SetVisible(false);
  dialogButton_->SetVisible(false);
}

void TklPropertyEditor::EndEdit(TklValueLabel* row) {
  HideInPlaceControls();
  if (row) row->ShowNormal();
}

// Takes the label's place but the full width of the values panel. The option box is raised by 2
// pixels, here and in Relayout alike.
void TklPropertyEditor::PlaceOver(TklPlatformControl* control, TklValueLabel* row, int raise) {
  TklPropertyLabel* label = row->ValueLabel();
  control->SetBounds(label->Left(), label->Top() - raise, valuesPanel_->ClientWidth(), label->Height());
}

// Picks the control by what the property offers: options first, then a dialog, otherwise plain
// text. A row without a property also gets the edit box, with empty text. The row's label has to
// be in position already.
void TklPropertyEditor::BeginEdit(TklValueLabel* row) {
  if (!row) return;
  row->NameLabel()->SetHeight(TklValueLabel::kRowHeight);
  TklProperty* property = row->Property();
  if (property && property->HasOptions()) {
    PlaceOver(optionBox_, row, 2);
    std::vector<std::string> options;
    // The call both fills the list and returns the index of the present value. The index is
    // checked against the filled box, and one out of range becomes -1, no choice.
    const int index = property->GetOptions(options);
    FillItems(optionBox_, options);
    optionBox_->SetItemIndex(index >= -1 && index < optionBox_->Count() ? index : -1);
    row->ShowHighlighted();
    optionBox_->SetVisible(true);
    if (optionBox_->CanFocus()) optionBox_->SetFocus();
  } else if (property && property->HasDialog()) {
    PlaceOver(dialogButton_, row, 0);
    // The caption is more than decoration: DialogButtonClick passes it to the property as the text
    // to set.
    SetButtonCaption(row->ValueText());
    row->ShowHighlighted();
    dialogButton_->SetVisible(true);
  } else {
    PlaceOver(valueEdit_, row, 0);
    ShowEditText(row->ValueText());
    row->ShowHighlighted();
    valueEdit_->SetVisible(true);
    if (valueEdit_->CanFocus()) valueEdit_->SetFocus();
    // Everything is selected so that typing replaces the old value.
    valueEdit_->SelectAll();
  }
}

// Gives the line a row is shown on. The count starts at -1 because the root is counted but not
// shown: the root uses up -1 and its first child gets 0. The result is false, with index -1, for
// the root, for null and for rows in closed groups.
bool TklPropertyEditor::RowIndex(const TklValueLabel* row, int& index) const {
  index = -1;
  if (!rootRow_ || !row || row == rootRow_) return false;
  int count = -1;
  if (!rootRow_->IndexOfRow(row, count)) return false;
  index = count;
  return true;
}

// The inverse of RowIndex, with the same start at -1. An index past the last row gives null, which
// MoveDown uses to stop at the end.
TklValueLabel* TklPropertyEditor::RowAt(int index) const {
  if (!rootRow_ || index < 0) return nullptr;
  int count = -1;
  return rootRow_->RowAtIndex(index, count);
}

bool TklPropertyEditor::ContainsProperty(const TklProperty* property) const {
  return properties_ && property && properties_->Contains(property);
}

TklProperty* TklPropertyEditor::FindProperty(const TklProperty* property) const {
  return properties_ ? properties_->Find(property) : nullptr;
}

// Looks for a property with the same tag object as the last current one. Tags are compared by
// address. Without a match there is simply no current row.
void TklPropertyEditor::SelectRememberedTag() {
  const TklObject* tag = rememberedTag_;
  if (!tag) return;
  if (TklProperty* tagged = FindBelow(properties_, [tag](const TklProperty* p) { return p->Tag() == tag; }))
    SelectProperty(tagged);
}

// Keeps the outside edit box in step with the one in place. The text is set quietly, as it comes
// from the property and is not an edit.
void TklPropertyEditor::ShowEditText(const std::string& text) {
  valueEdit_->SetTextQuietly(text);
  if (externalEdit_) externalEdit_->SetTextQuietly(text);
}

void TklPropertyEditor::SetButtonCaption(const std::string& text) { dialogButton_->SetCaption(text); }

// Reaches the top level of the tree only; an index out of range gives null.
TklProperty* TklPropertyEditor::PropertyAt(int index) const {
  if (!properties_ || index < 0 || index >= properties_->Count()) return nullptr;
  return properties_->Items(index);
}

// The member is cleared and the connections cut first, so the dying rows do not call ObjectGone or
// RowsChanged. Callers have to let go of the current row beforehand, since it dies with the root.
void TklPropertyEditor::FreeRoot() {
  if (!rootRow_) return;
  TklValueLabels* row = rootRow_;
  rootRow_ = nullptr;
  row->DisconnectTarget(this);
  TklEventObject::FreeIfAssigned(row);
}

// The properties outlive their rows here, so the current one is found again by its pointer; if it
// has left the tree, the remembered tag is tried.
void TklPropertyEditor::RebuildRows() {
  TklProperty* current = CurrentProperty();
  Rebuild();
  if (current && ContainsProperty(current)) SelectProperty(current);
  else SelectRememberedTag();
}

void TklPropertyEditor::Rebuild() {
  // Must come before FreeRoot, or the row's destroyed signal would call RowGone and start a layout
  // in the middle of the teardown.
  UnobserveRow(currentRow_);
  currentRow_ = nullptr;
  selectedRows_->Clear();
  FreeRoot();
  BuildRows();
}

void TklPropertyEditor::BuildRows() {
  if (properties_) {
    // The whole tree gets a root row so that the searches and counts can start from one place. It
    // must be expanded, or nothing below it would be shown. With no properties the layout just
    // shrinks the panel to nothing.
    auto* root = new TklValueLabels(this, 0, properties_);
    root->HookMouse();
    SetRootRow(root);
    root->SetExpanded(true);
  }
  Relayout();
}

void TklPropertyEditor::MoveUp() {
  int index = 0;
  if (RowIndex(currentRow_, index) && index > 0) SetCurrentRow(RowAt(index - 1));
}

void TklPropertyEditor::MoveDown() {
  int index = 0;
  if (!RowIndex(currentRow_, index)) return;
  if (TklValueLabel* below = RowAt(index + 1)) SetCurrentRow(below);
}

// Finds the first and last shown line that is selected. The rows between them need not be
// selected, and selected rows in closed groups do not count. When it returns false, first and last
// are unchanged.
bool TklPropertyEditor::SelectedRange(int& first, int& last) const {
  if (selectedRows_->IsEmpty()) return false;
  // A lookup table, so that one pass over the shown rows is enough.
  std::unordered_map<const TklObject*, bool> selected;
  for (TklObject* item : selectedRows_->Items()) selected[item] = true;
  const std::vector<TklValueLabel*> rows = ShownRows();
  bool any = false;
  for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
    if (!selected.contains(rows[static_cast<std::size_t>(index)])) continue;
    if (!any) first = index;
    last = index;
    any = true;
  }
  return any;
}

void TklPropertyEditor::SelectRange(TklValueLabel* row) {
  int first = 0;
  int last = 0;
  int index = 0;
  if (!RowIndex(row, index)) return;
  if (!SelectedRange(first, last)) first = last = index;
  first = std::min(first, index);
  last = std::max(last, index);
  // The range is already held in numbers, so the old selection can go before the new one is built.
  ClearSelectedRows();
  const std::vector<TklValueLabel*> rows = ShownRows();
  for (int i = first; i <= last && i < static_cast<int>(rows.size()); ++i) {
    TklValueLabel* shown = rows[static_cast<std::size_t>(i)];
    selectedRows_->Add(shown);
    shown->ShowHighlighted();
  }
}

void TklPropertyEditor::ToggleRow(TklValueLabel* row) {
  if (!row) return;
  if (selectedRows_->Contains(row)) {
    selectedRows_->Remove(row);
    row->ShowNormal();
  } else {
    selectedRows_->Add(row);
    row->ShowHighlighted();
  }
  HighlightSelected();
}

void TklPropertyEditor::UnhighlightSelected() {
  for (TklObject* item : selectedRows_->Items())
    if (auto* row = dynamic_cast<TklValueLabel*>(item)) row->ShowNormal();
}

void TklPropertyEditor::HighlightSelected() {
  for (TklObject* item : selectedRows_->Items())
    if (auto* row = dynamic_cast<TklValueLabel*>(item)) row->ShowHighlighted();
}

void TklPropertyEditor::ClearSelectedRows() {
  UnhighlightSelected();
  selectedRows_->Clear();
}

void TklPropertyEditor::PositionRow(TklValueLabel* row) {
  int index = 0;
  bool shown = false;
  if (nextShownIndex_ >= 0) {
    shown = row->IsVisible();
    if (shown) index = nextShownIndex_++;
  } else {
    shown = RowIndex(row, index);
  }
  for (TklPropertyLabel* label : {row->NameLabel(), row->ValueLabel()}) {
    if (!shown) {
      label->SetVisible(false);
      continue;
    }
    TklPlatformPanel* panel = label == row->NameLabel() ? namesPanel_ : valuesPanel_;
    label->SetBounds(0, TklValueLabel::kRowHeight * index, panel->ClientWidth(), TklValueLabel::kRowHeight);
    label->SetVisible(true);
  }
}

bool TklPropertyEditor::IsRowVisible(const TklValueLabel* row) const {
  int index = 0;
  return RowIndex(row, index);
}

// Makes the fitting kind of row one level below its parent. The mouse is hooked here, not in the
// constructor, so that the group version applies. The parent is set after construction, so a row's
// own constructor cannot ask for its depth or visibility.
TklValueLabel* TklPropertyEditor::AddChildRow(TklValueLabels* parent, TklProperty* property, int level) {
  if (!property) return nullptr;
  TklValueLabel* row = nullptr;
  if (TklProperties* group = property->AsGroup()) row = new TklValueLabels(this, level + 1, group);
  else row = new TklValueLabel(this, level + 1, property);
  row->HookMouse();
  row->SetParentRow(parent);
  if (parent) parent->AddChild(row);
  return row;
}

// Makes the tree on first use and watches it like one passed to SetProperties. The rows are not
// touched: the callers below rebuild them afterwards.
void TklPropertyEditor::AddProperty(TklProperty* property) {
  if (!property) return;
  if (!properties_) {
    properties_ = new TklProperties(std::string());
    properties_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEditor, ObjectGone)));
  }
  properties_->Add(property);
}

TklProperty* TklPropertyEditor::AddStringProperty(const std::string& name, const std::string& text) {
  auto* property = new TklStringProperty(name, text);
  AddProperty(property);
  RebuildRows();
  return property;
}

TklProperty* TklPropertyEditor::AddFloatProperty(const std::string& name, double value) {
  auto* property = new TklFloatProperty(name, value);
  AddProperty(property);
  RebuildRows();
  return property;
}

// Runs when the root row or the tree is destroyed by someone else. The pointers are only cleared;
// the current row goes with the root, so it is dropped too.
void TklPropertyEditor::ObjectGone(TklEventObject* sender, TklSIGArgs*) {
  if (sender == rootRow_) {
    rootRow_ = nullptr;
    UnobserveRow(currentRow_);
    currentRow_ = nullptr;
  }
  if (sender == properties_) properties_ = nullptr;
}

// With no current row the layout also hides the in-place control that was over it.
void TklPropertyEditor::RowGone(TklEventObject*, TklSIGArgs*) {
  currentRow_ = nullptr;
  Relayout();
}

void TklPropertyEditor::RowsChanged(TklEventObject*, TklSIGArgs*) { RequestRelayout(); }

// Gathers many requests into one layout, run from the event loop. Ten rows that go at once lead to
// ten requests but one queued call, and a direct Relayout in between turns that call into nothing.
void TklPropertyEditor::RequestRelayout() {
  if (relayoutPending_) return;
  relayoutPending_ = true;
  // Dropped with the widget when the editor goes first.
  QMetaObject::invokeMethod(
      Widget(), [this] { if (relayoutPending_) Relayout(); }, Qt::QueuedConnection);
}

// The rows on screen from top to bottom, without the root. A row's place in the list equals its
// RowIndex, which SelectRange and SelectedRange depend on.
std::vector<TklValueLabel*> TklPropertyEditor::ShownRows() const {
  std::vector<TklValueLabel*> rows;
  if (rootRow_ && rootRow_->IsExpanded())
    for (int i = 0; i < rootRow_->ChildCount(); ++i) CollectShownRows(rootRow_->Child(i), rows);
  return rows;
}

void TklPropertyEditor::CollectShownRows(TklValueLabel* row, std::vector<TklValueLabel*>& rows) const {
  rows.push_back(row);
  auto* group = dynamic_cast<TklValueLabels*>(row);
  if (group && group->IsExpanded())
    for (int i = 0; i < group->ChildCount(); ++i) CollectShownRows(group->Child(i), rows);
}

void TklPropertyEditor::Resized(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A new size gives up the width the user chose, and the column is fitted again.
  nameColumnSized_ = false;
  Relayout();
}

void TklPropertyEditor::SplitterMoved(TklPlatformComponent*, TklPlatformEventArgs&) {
  nameColumnSized_ = true;
  Relayout();
}

// Toggles the group first, then makes it current. The layout comes last, so that the rows below
// move and the in-place control lands on the group's final position.
void TklPropertyEditor::GroupClicked(TklPropertyLabel* label) {
  auto* row = label ? dynamic_cast<TklValueLabels*>(label->Row()) : nullptr;
  if (!row) return;
  row->SetExpanded(!row->IsExpanded());
  SetCurrentRow(row);
  Relayout();
}

void TklPropertyEditor::GroupLabelMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  if (args.Button != TklMouseButton::Left || SelectionClick(sender, args.Shift)) return;
  GroupClicked(LabelOf(sender));
}

void TklPropertyEditor::LabelMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args) {
  if (args.Button != TklMouseButton::Left || SelectionClick(sender, args.Shift)) return;
  LabelClicked(LabelOf(sender));
}

void TklPropertyEditor::LabelClicked(TklPropertyLabel* label) {
  if (label && label->Row()) SetCurrentRow(label->Row());
}

// Handles Shift and Ctrl clicks when multiple selection is on. False means the click was a plain
// one and the caller should select the row as usual.
bool TklPropertyEditor::SelectionClick(TklPlatformComponent* sender, TklShiftState shift) {
  TklPropertyLabel* label = LabelOf(sender);
  if (!multipleSelection_ || !label || !label->Row()) return false;
  TklValueLabel* clicked = label->Row();
  if (shift & ShiftShift) {
    if (TklValueLabel* current = currentRow_) {
      SetCurrentRow(nullptr);
      ClearSelectedRows();
      selectedRows_->Add(current);
    }
    if (selectedRows_->IsNotEmpty()) SelectRange(clicked);
  } else if (shift & ShiftCtrl) {
    if (TklValueLabel* current = currentRow_) {
      SetCurrentRow(nullptr);
      ClearSelectedRows();
      // When the current row itself is clicked it is left out here, because ToggleRow then adds
      // it. Added twice over, it would be toggled straight off again.
      if (current != clicked) selectedRows_->Add(current);
    }
    ToggleRow(clicked);
  } else {
    return false;
  }
  SignalSelectionChanged(TklSIGArgs::TakeOne(this));
  return true;
}

void TklPropertyEditor::EditKeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key == KeyUp) {
    // Setting the key to 0 marks it as used, so the edit box does not also move its caret.
    args.Key = 0;
    MoveUp();
  } else if (args.Key == KeyDown) {
    args.Key = 0;
    MoveDown();
  }
}

void TklPropertyEditor::EditKeyPress(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key != KeyReturn) return;
  args.Key = 0;
  GetMessenger()->CallProtected([this] { AcceptEdit(); });
}

// Stores the typed text, then shows what the property made of it: the value is read back, so a
// text the property changed or refused is replaced by the real one.
void TklPropertyEditor::AcceptEdit() {
  TklValueLabel* row = currentRow_;
  TklProperty* property = CurrentProperty();
  if (!property) return;
  // Storing the value may rebuild the rows and release the property; it
  // stays until the edit is over, so it is still the one edited below.
  property->CallProtected([&] {
    property->SetText(valueEdit_->Text());
    SignalPropertyEdited(TklSIGArgs::TakeOne(property));
    if (!StillEditing(row, property)) return;
    ShowEditText(row->ValueText());
    row->RefreshValue();
    valueEdit_->SelectAll();
  });
}

bool TklPropertyEditor::StillEditing(const TklValueLabel* row, const TklProperty* property) const {
  // A listener may have replaced the rows; the property, kept while it is
  // edited, tells a new row at the old row's address apart.
  return row && currentRow_ == row && CurrentProperty() == property;
}

// The arrows move between rows as they do in the edit box; taking the key keeps the option box
// from changing its value instead.
void TklPropertyEditor::OptionKeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key == KeyUp) MoveUp();
  else if (args.Key == KeyDown) MoveDown();
  else return;
  args.Key = 0;
}

// The same path for the edit box outside the panel. Its text goes to the current property, and
// both boxes then show the value read back.
void TklPropertyEditor::ValueEditKeyPress(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key != KeyReturn || !externalEdit_) return;
  args.Key = 0;
  TklValueLabel* row = currentRow_;
  TklProperty* property = CurrentProperty();
  if (!property) return;
  property->CallProtected([&] {
    property->SetText(externalEdit_->Text());
    property->SignalValueChanged();
    SignalPropertyEdited(TklSIGArgs::TakeOne(property));
    if (!StillEditing(row, property)) return;
    ShowEditText(row->ValueText());
    row->RefreshValue();
  });
}

void TklPropertyEditor::ValueEditKeyDown(TklPlatformComponent*, TklPlatformEventArgs&) {}

void TklPropertyEditor::OptionChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklValueLabel* row = currentRow_;
  TklProperty* property = CurrentProperty();
  // The choice is read before anything is stored, because a listener may rebuild the rows and
  // refill the box.
  const int index = optionBox_->ItemIndex();
  if (!property || index < 0) return;
  const std::string item = optionBox_->Item(index);
  property->CallProtected([&] {
    property->SetText(item);
    property->SignalValueChanged();
    SignalPropertyEdited(TklSIGArgs::TakeOne(property));
    if (StillEditing(row, property)) row->RefreshValue();
  });
}

void TklPropertyEditor::DialogButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklValueLabel* row = currentRow_;
  TklProperty* property = CurrentProperty();
  if (!property) return;
  property->CallProtected([&] {
    // A refused text ends the edit here, with no signals and the caption unchanged.
    if (!property->SetText(dialogButton_->Caption())) return;
    property->SignalValueChanged();
    SignalPropertyEdited(TklSIGArgs::TakeOne(property));
    if (!StillEditing(row, property)) return;
    row->RefreshValue();
    SetButtonCaption(row->ValueText());
  });
}

void TklPropertyEditor::GroupComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!groupCombo_) return;
  // Looked up before the row is deselected, since that refreshes the box and empties the text
  // being read.
  TklProperties* group = FindSubgroup(groupCombo_->Text());
  if (!group) return;
  SetCurrentRow(nullptr);
  properties_->CollapseAll();
  // CollapseAll may close the root as well, and no row is shown below a closed root. Selecting the
  // group then opens the groups above it.
  properties_->SetExpanded(true);
  SelectProperty(group);
  Relayout();
}

void TklPropertyEditor::PropertyComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!propertyCombo_) return;
  TklProperties* group = CurrentGroup();
  // The leaf is found before the rebuild, which replaces the rows but not the properties, so the
  // pointer still finds the leaf's new row.
  TklProperty* leaf = FindLeaf(propertyCombo_->Text());
  if (!group || !leaf) return;
  group->SetExpanded(true);
  RebuildRows();
  SelectProperty(leaf);
}

// The key names this method; a listener connects with the same key, as SetRootRow does for the
// rows-changed signal. The other signals below work alike.
void TklPropertyEditor::SignalPropertyEdited(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalPropertyEdited)));
}

void TklPropertyEditor::SignalCurrentPropertyChanged(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalCurrentPropertyChanged)));
}

void TklPropertyEditor::SignalCurrentGroupChanged(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalCurrentGroupChanged)));
}

void TklPropertyEditor::SignalSelectionChanged(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalSelectionChanged)));
}

void TklPropertyEditor::SignalCurrentLeafChanged(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalCurrentLeafChanged)));
}

void TklPropertyEditor::SignalRowsDeleted(TklSIGArgs* args) {
  FireOwn(args, TklSignalKey(this, TKL_OPERATION(TklPropertyEditor, SignalRowsDeleted)));
}

void TklPropertyEditor::DeleteSelected() {
  valueEdit_->SetVisible(false);
  optionBox_->SetVisible(false);
  // The row being edited is deleted along with the selected ones, and added once even if it is
  // selected already.
  if (currentRow_) selectedRows_->AddUnique(currentRow_);
  UnhighlightSelected();
  // A row leaves the list before its property is deleted, so the loop moves on even if the
  // property stays. The list is asked afresh each time, as one deletion can take other rows with
  // it.
  while (selectedRows_->IsNotEmpty()) {
    auto* row = static_cast<TklValueLabel*>(selectedRows_->Last());
    selectedRows_->Remove(row);
    row->DeleteProperty();
  }
  Relayout();
  SignalRowsDeleted(TklSIGArgs::TakeOne(SelectedProperties()));
}

void TklPropertyEditor::ExpandAll() {
  if (!rootRow_ || !properties_) return;
  properties_->ExpandAll();
  properties_->SetExpanded(true);
  Relayout();
}

void TklPropertyEditor::CollapseAll() {
  // Deselected first, since the row being edited may be about to disappear into a closed group.
  // The root is opened again below, or the editor would be blank.
  SetCurrentRow(nullptr);
  if (!rootRow_ || !properties_) return;
  properties_->CollapseAll();
  properties_->SetExpanded(true);
  Relayout();
}

bool TklPropertyEditor::HasSelection() const { return currentRow_ || selectedRows_->IsNotEmpty(); }

// The root is part of the count but not shown, hence the 1 taken off: a root with three leaves
// counts 4 and shows 3.
int TklPropertyEditor::VisibleRowCount() const { return rootRow_ ? rootRow_->RowCount() - 1 : 0; }
