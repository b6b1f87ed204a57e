#pragma once
// The dimension editor: the parameter editor panel of a design window. It
// fills a property editor with one property per editable dimension of a
// dimension source (an entity group the design manager hands it), keeps its
// current dimension and current property in step with the editor's current
// leaf, keeps the open groups and the current dimension across new sources
// by matching the objects that produced the dimensions, and relays the
// editor's signals to its own listeners.
//
// Every property of the editor's tree carries the dimension it edits as its
// tag; a group carries the dimension group it stands for.

#include "ui/KelMessengerForm.h"

#include <memory>

class TklCollection;
class TklDimensionEntity;
class TklEntities;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklProperties;
class TklProperty;
class TklPropertyEditor;

class TklDimensionEditor : public TklMessengerPanel {
 public:
  explicit TklDimensionEditor(TklPlatformComponent* owner);
  ~TklDimensionEditor() override;

  TklPropertyEditor* Editor() const { return editor_; }
  virtual TklEntities* GetDimensionSource() const { return source_; }
  // Not owned; watched for its destruction.
  virtual void SetDimensionSource(TklEntities* source);
  // The tag of the current property; none without.
  virtual TklDimensionEntity* CurrentDimension() const;
  virtual void SelectDimension(TklDimensionEntity* entity);
  // The object that produced the current dimension; none without.
  virtual TklEventObject* CurrentOwner() const;
  virtual TklPlatformComboBox* GetGroupComboBox() const;
  virtual void SetGroupComboBox(TklPlatformComboBox* combo);
  virtual TklPlatformComboBox* GetDimensionComboBox() const;
  virtual void SetDimensionComboBox(TklPlatformComboBox* combo);
  virtual TklPlatformEdit* GetObjectEdit() const;
  virtual void SetObjectEdit(TklPlatformEdit* edit);
  virtual TklProperty* GetCurrentProperty() const { return currentProperty_; }
  virtual void SetCurrentProperty(TklProperty* property);
  virtual bool MultipleSelection() const;
  virtual void SetMultipleSelection(bool value);
  // The dimensions of the editor's selected properties, the current one
  // first; the list is made again on every call.
  virtual TklCollection* SelectedDimensionEntities();
  virtual int VisibleRowCount() const;
  virtual bool HasVisibleRows() const;
  // The property of the tree that stands for the same owner as the
  // property's dimension; none when the property or its tag is missing.
  static TklProperty* MatchProperty(const TklProperty* property, TklProperties* tree);
  // Depth first: the first property whose tag's owner is the owner; none
  // for none.
  static TklProperty* FindPropertyOfOwner(TklProperties* tree, const TklEventObject* owner);
  static TklProperty* FindPropertyOfEntity(TklProperties* tree, const TklObject* entity);
  virtual TklProperty* PropertyOfEntity(const TklObject* entity) const;
  // The open state of every old group goes to the new group that stands for
  // the same owner, all the way down.
  static void CopyExpansion(TklProperties* newTree, TklProperties* oldTree);
  virtual void ClearAll();
  virtual void Reset();
  virtual void BuildProperties(TklEntities* source, TklProperties* tree);
  virtual void RebuildProperties();
  virtual void DeleteSelected();
  virtual void ExpandAll();
  virtual void CollapseAll();
  virtual bool HasSelection() const;
  virtual bool CanDeleteSelection() const;

  // Signals, through the messenger; each fires the list it is given.
  // [property]: a property that carries a dimension was edited.
  virtual void SignalPropertyEdited(TklSIGArgs* args);
  // [selected dimensions (a collection)]
  virtual void SignalSelectionChanged(TklSIGArgs* args);
  // [editor]: the rows went from none to some or back.
  virtual void SignalDimensionsAppeared(TklSIGArgs* args);
  // [editor]
  virtual void SignalEditorEvent(TklSIGArgs* args);

  // Handlers.
  void PropertyEdited(TklEventObject* sender, TklSIGArgs* args);
  void ObjectGone(TklEventObject* sender, TklSIGArgs* args);
  // A source changed: its first argument becomes the source.
  void SourceChanged(TklEventObject* sender, TklSIGArgs* args);
  void RowsDeleted(TklEventObject* sender, TklSIGArgs* args);
  void EditorEventRelay(TklEventObject* sender, TklSIGArgs* args);

  TklAttributeSpec* CurrentDimensionSpec() const { return currentDimensionSpec_; }
  TklAttributeSpec* CurrentPropertySpec() const { return currentPropertySpec_; }
  TklEventObject* RememberedOwner() const { return rememberedOwner_; }

 private:
  TklObject* CurrentDimensionValue();
  void SetCurrentDimensionValue(TklObject* value);
  TklObject* CurrentPropertyValue();
  void SetCurrentPropertyValue(TklObject* value);
  void Unobserve(TklEventObject* object);
  void Observe(TklEventObject* object);

  TklPropertyEditor* editor_;
  TklEntities* source_ = nullptr;
  TklProperty* currentProperty_ = nullptr;
  TklEventObject* rememberedOwner_ = nullptr;
  std::unique_ptr<TklCollection> selectedDimensions_;
  int lastRowCount_ = 0;
  TklAttributeSpec* currentDimensionSpec_ = nullptr;
  TklAttributeSpec* currentPropertySpec_ = nullptr;
};
