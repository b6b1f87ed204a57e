/*
 * Shows the dimensions of one source as a tree of properties in an embedded editor, and keeps that
 * editor, the current property and the current dimension in step. A new source makes
 * RebuildProperties build a fresh tree, carry over open groups and the current row, and hand it to
 * the editor. Property objects are replaced on each rebuild, so old and new are matched by the
 * owner of the dimension in their tag. The current dimension is read from the current property's
 * tag. Editor signals come back through handlers that raise this panel's own signals.
 */
#include "ui/KelDimensionEditor.h"

#include "drawing/KelDimensionEntities.h"
#include "drawing/KelEntities.h"
#include "drawing/KelProperties.h"
#include "foundation/KelArguments.h"
#include "foundation/KelCollection.h"
#include "ui/KelPropertyEditor.h"

#include <unordered_map>

namespace {

// The object that produced the dimension a property carries; none when the
// property carries none.
const TklEventObject* TagOwner(const TklProperty* property) {
  const auto* entity = property ? dynamic_cast<const TklEntity*>(property->Tag()) : nullptr;
  return entity ? entity->Owner() : nullptr;
}

using TklPropertiesByOwner = std::unordered_map<const TklEventObject*, TklProperty*>;

// The first property of each owner, depth first, as FindPropertyOfOwner
// finds it.
void IndexPropertiesByOwner(TklProperties* tree, TklPropertiesByOwner& index) {
  for (int i = 0; i < tree->Count(); ++i) {
    TklProperty* member = tree->Items(i);
    // try_emplace keeps an earlier entry, and a member is entered before its group is searched, so
    // an outer property wins over one nested in it with the same owner.
    if (const TklEventObject* owner = member->Tag() ? TagOwner(member) : nullptr) index.try_emplace(owner, member);
    if (TklProperties* group = member->AsGroup()) IndexPropertiesByOwner(group, index);
  }
}

}  // namespace

TklDimensionEditor::TklDimensionEditor(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), selectedDimensions_(std::make_unique<TklCollection>()) {
  SetBevelOuter(TklPanelBevel::None);
  editor_ = new TklPropertyEditor(this);
  editor_->SetParent(this);
  editor_->SetAlign(TklAlign::Client);
  // These connections are made through the editor's messenger but call this panel, which is why
  // the destructor has to disconnect them there.
  TklMessenger* relay = editor_->GetMessenger();
  relay->ConnectHandler(this, TklSignalKey(editor_, TKL_OPERATION(TklPropertyEditor, SignalRowsDeleted)),
                        TklHandler(this, TKL_OPERATION(TklDimensionEditor, RowsDeleted)));
  relay->ConnectHandler(this, TklSignalKey(editor_, TKL_OPERATION(TklPropertyEditor, SignalSelectionChanged)),
                        TklHandler(this, TKL_OPERATION(TklDimensionEditor, EditorEventRelay)));
  relay->ConnectHandler(this, TklSignalKey(editor_, TKL_OPERATION(TklPropertyEditor, SignalPropertyEdited)),
                        TklHandler(this, TKL_OPERATION(TklDimensionEditor, PropertyEdited)));
  TklMessenger* messenger = GetMessenger();
  currentDimensionSpec_ = messenger->AddAttribute(
      this, typeid(TklDimensionEntity), TklAttributeGetter(this, TKL_OPERATION(TklDimensionEditor, CurrentDimensionValue)),
      TklAttributeSetter(this, TKL_OPERATION(TklDimensionEditor, SetCurrentDimensionValue)));
  currentPropertySpec_ = messenger->AddAttribute(
      this, typeid(TklProperty), TklAttributeGetter(this, TKL_OPERATION(TklDimensionEditor, CurrentPropertyValue)),
      TklAttributeSetter(this, TKL_OPERATION(TklDimensionEditor, SetCurrentPropertyValue)));
  // Choosing a leaf row sets the current property here, and the reverse.
  currentPropertySpec_->Bind(editor_->CurrentLeafSpec(), TklAttributeToAttributeConnection::kTwoWay);
}

TklDimensionEditor::~TklDimensionEditor() {
  ClearAll();
  // The destroyed handlers must come off while both pointers are still set; otherwise either
  // object could later call a panel that is gone.
  Unobserve(source_);
  Unobserve(currentProperty_);
  source_ = nullptr;
  currentProperty_ = nullptr;
  // The editor goes with the panel's components; it must not call back.
  if (TklMessenger* relay = editor_->GetMessenger()) relay->DisconnectTarget(this);
}

void TklDimensionEditor::Observe(TklEventObject* object) {
  if (object) object->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklDimensionEditor, ObjectGone)));
}

void TklDimensionEditor::Unobserve(TklEventObject* object) {
  if (object) object->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklDimensionEditor, ObjectGone)));
}

void TklDimensionEditor::SetDimensionSource(TklEntities* source) {
  if (!GetMessenger()) return;
  // Looked up before the rebuild, because a change of the current property overwrites
  // rememberedOwner_.
  TklEntity* found = source && rememberedOwner_ ? source->FindByOwner(rememberedOwner_) : nullptr;
  Unobserve(source_);
  source_ = source;
  Observe(source_);
  RebuildProperties();
  if (auto* dimension = dynamic_cast<TklDimensionEntity*>(found)) SelectDimension(dimension);
  const int rows = VisibleRowCount();
  // Signals only a change between no rows and some rows, in either direction: from 0 to 3 it
  // fires, from 3 to 5 it does not and lastRowCount_ stays 3, and a later 0 fires again. Without a
  // source nothing is signalled and the count is kept.
  if (source_ && (rows == 0) != (lastRowCount_ == 0)) {
    lastRowCount_ = rows;
    SignalDimensionsAppeared(TklSIGArgs::TakeOne(editor_));
  }
}

TklDimensionEntity* TklDimensionEditor::CurrentDimension() const {
  return currentProperty_ ? dynamic_cast<TklDimensionEntity*>(currentProperty_->Tag()) : nullptr;
}

void TklDimensionEditor::SelectDimension(TklDimensionEntity* entity) {
  editor_->SelectProperty(PropertyOfEntity(entity));
  // Sent even when the row did not change; SetCurrentProperty sends the dimension only when its
  // owner differs.
  currentDimensionSpec_->PropagateValue();
}

TklEventObject* TklDimensionEditor::CurrentOwner() const {
  TklDimensionEntity* dimension = CurrentDimension();
  return dimension ? dimension->Owner() : nullptr;
}

TklPlatformComboBox* TklDimensionEditor::GetGroupComboBox() const { return editor_->GetGroupCombo(); }
void TklDimensionEditor::SetGroupComboBox(TklPlatformComboBox* combo) { editor_->SetGroupCombo(combo); }
TklPlatformComboBox* TklDimensionEditor::GetDimensionComboBox() const { return editor_->GetPropertyCombo(); }
void TklDimensionEditor::SetDimensionComboBox(TklPlatformComboBox* combo) { editor_->SetPropertyCombo(combo); }
TklPlatformEdit* TklDimensionEditor::GetObjectEdit() const { return editor_->GetValueEdit(); }
void TklDimensionEditor::SetObjectEdit(TklPlatformEdit* edit) { editor_->SetValueEdit(edit); }

void TklDimensionEditor::SetCurrentProperty(TklProperty* property) {
  TklEventObject* ownerBefore = CurrentOwner();
  // The old property is dropped before the new one is watched, so setting the same property again
  // still ends with it watched.
  Unobserve(currentProperty_);
  currentProperty_ = property;
  Observe(currentProperty_);
  rememberedOwner_ = CurrentOwner();
  currentPropertySpec_->PropagateValue();
  // Two properties that carry dimensions of one owner count as the same dimension here.
  if (rememberedOwner_ != ownerBefore) currentDimensionSpec_->PropagateValue();
}

TklObject* TklDimensionEditor::CurrentDimensionValue() { return CurrentDimension(); }

void TklDimensionEditor::SetCurrentDimensionValue(TklObject* value) {
  SelectDimension(dynamic_cast<TklDimensionEntity*>(value));
}

TklObject* TklDimensionEditor::CurrentPropertyValue() { return currentProperty_; }

void TklDimensionEditor::SetCurrentPropertyValue(TklObject* value) { SetCurrentProperty(dynamic_cast<TklProperty*>(value)); }

bool TklDimensionEditor::MultipleSelection() const { return editor_->MultipleSelection(); }

void TklDimensionEditor::SetMultipleSelection(bool value) { editor_->SetMultipleSelection(value); }

TklCollection* TklDimensionEditor::SelectedDimensionEntities() {
  // The one collection is refilled on each call, so a result from an earlier call changes with it;
  // a caller that needs to keep it must copy the items.
  selectedDimensions_->Clear();
  for (TklObject* item : editor_->SelectedProperties()->Items())
    if (auto* property = dynamic_cast<TklProperty*>(item))
      if (auto* dimension = dynamic_cast<TklDimensionEntity*>(property->Tag())) selectedDimensions_->Add(dimension);
  return selectedDimensions_.get();
}

int TklDimensionEditor::VisibleRowCount() const { return editor_->VisibleRowCount(); }

bool TklDimensionEditor::HasVisibleRows() const { return editor_->HasVisibleRows(); }

TklProperty* TklDimensionEditor::MatchProperty(const TklProperty* property, TklProperties* tree) {
  if (!property || !property->Tag()) return nullptr;
  return FindPropertyOfOwner(tree, TagOwner(property));
}

TklProperty* TklDimensionEditor::FindPropertyOfOwner(TklProperties* tree, const TklEventObject* owner) {
  // TagOwner answers null for a tag that is no entity, so a null owner would otherwise match such
  // properties.
  if (!owner) return nullptr;
  return TklPropertyEditor::FindBelow(tree, [owner](const TklProperty* p) { return p->Tag() && TagOwner(p) == owner; });
}

TklProperty* TklDimensionEditor::FindPropertyOfEntity(TklProperties* tree, const TklObject* entity) {
  if (!entity) return nullptr;
  return TklPropertyEditor::FindBelow(tree, [entity](const TklProperty* p) { return p->Tag() == entity; });
}

TklProperty* TklDimensionEditor::PropertyOfEntity(const TklObject* entity) const {
  return entity ? FindPropertyOfEntity(editor_->GetProperties(), entity) : nullptr;
}

void TklDimensionEditor::CopyExpansion(TklProperties* newTree, TklProperties* oldTree) {
  if (!newTree || !oldTree) return;
  // One index of the new tree instead of a search per old group.
  TklPropertiesByOwner byOwner;
  // Each recursion indexes only the matched group, so a subgroup is looked for inside its own
  // parent's counterpart.
  IndexPropertiesByOwner(newTree, byOwner);
  for (int i = 0; i < oldTree->Count(); ++i) {
    TklProperties* oldGroup = oldTree->Items(i)->AsGroup();
    const TklEventObject* owner = oldGroup && oldGroup->Tag() ? TagOwner(oldGroup) : nullptr;
    if (!owner) continue;
    const auto match = byOwner.find(owner);
    TklProperties* newGroup = match != byOwner.end() ? match->second->AsGroup() : nullptr;
    // An old group without a match, or whose match is a leaf, is passed over with everything below
    // it, and the new groups keep the state they were built with.
    if (!newGroup) continue;
    newGroup->SetExpanded(oldGroup->IsExpanded());
    CopyExpansion(newGroup, oldGroup);
  }
}

void TklDimensionEditor::ClearAll() {
  selectedDimensions_->Clear();
  ReleaseMessenger();
}

void TklDimensionEditor::Reset() {
  SelectDimension(nullptr);
  SetDimensionSource(nullptr);
}

void TklDimensionEditor::BuildProperties(TklEntities* source, TklProperties* tree) {
  if (source && tree) TklDimensionEntities::AddMemberProperties(*source, *tree);
}

void TklDimensionEditor::RebuildProperties() {
  // The old tree and its current property are read here and used before SetProperties, because
  // expansion and match are taken from the old tree, which the editor then gives up. The matched
  // property belongs to the new tree, so it can be selected after the swap.
  TklProperties* oldTree = editor_->GetProperties();
  TklProperty* oldCurrent = editor_->CurrentProperty();
  auto* newTree = new TklProperties(std::string());
  BuildProperties(source_, newTree);
  CopyExpansion(newTree, oldTree);
  TklProperty* matched = MatchProperty(oldCurrent, newTree);
  editor_->SetProperties(newTree);
  if (matched) editor_->SelectProperty(matched);
}

void TklDimensionEditor::DeleteSelected() { editor_->DeleteSelected(); }

void TklDimensionEditor::ExpandAll() { editor_->ExpandAll(); }

void TklDimensionEditor::CollapseAll() {
  SelectDimension(nullptr);
  editor_->CollapseAll();
}

bool TklDimensionEditor::HasSelection() const { return editor_->HasSelection(); }

bool TklDimensionEditor::CanDeleteSelection() const { return editor_->CanDeleteSelection(); }

void TklDimensionEditor::SignalPropertyEdited(TklSIGArgs* args) {
  FireSignal(args, TklSignalKey(this, TKL_OPERATION(TklDimensionEditor, SignalPropertyEdited)));
}

void TklDimensionEditor::SignalSelectionChanged(TklSIGArgs* args) {
  FireSignal(args, TklSignalKey(this, TKL_OPERATION(TklDimensionEditor, SignalSelectionChanged)));
}

void TklDimensionEditor::SignalDimensionsAppeared(TklSIGArgs* args) {
  FireSignal(args, TklSignalKey(this, TKL_OPERATION(TklDimensionEditor, SignalDimensionsAppeared)));
}

void TklDimensionEditor::SignalEditorEvent(TklSIGArgs* args) {
  FireSignal(args, TklSignalKey(this, TKL_OPERATION(TklDimensionEditor, SignalEditorEvent)));
}

void TklDimensionEditor::PropertyEdited(TklEventObject*, TklSIGArgs* args) {
  auto* property = args && args->Count() > 0 ? args->Item(0).As<TklProperty>() : nullptr;
  // An edited property without a tag, or a signal without arguments, is not passed on.
  if (property && property->Tag()) SignalPropertyEdited(TklSIGArgs::TakeOne(property));
}

void TklDimensionEditor::ObjectGone(TklEventObject* sender, TklSIGArgs*) {
  // Only the pointers are cleared. rememberedOwner_ stays, so the next SetDimensionSource can
  // still pick the dimension of the same owner when the new source contains one.
  if (sender == source_) source_ = nullptr;
  if (sender == currentProperty_) currentProperty_ = nullptr;
}

void TklDimensionEditor::SourceChanged(TklEventObject*, TklSIGArgs* args) {
  // Missing arguments give a null source, and the tree is then rebuilt empty.
  SetDimensionSource(args && args->Count() > 0 ? args->Item(0).As<TklEntities>() : nullptr);
}

void TklDimensionEditor::RowsDeleted(TklEventObject*, TklSIGArgs*) {
  // Deleted rows are announced as a selection change, with the dimensions now selected as the
  // argument.
  SignalSelectionChanged(TklSIGArgs::TakeOne(SelectedDimensionEntities()));
}

// The editor's own selection change goes out as SignalEditorEvent carrying the editor, not as this
// panel's SignalSelectionChanged.
void TklDimensionEditor::EditorEventRelay(TklEventObject*, TklSIGArgs*) { SignalEditorEvent(TklSIGArgs::TakeOne(editor_)); }
