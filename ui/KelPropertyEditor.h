#pragma once
// The property editor: a panel that shows a tree of properties as a grid of
// 16-pixel rows, names on the left and values on the right, with groups
// that open and close, and one in-place control over the value of the
// current row: an edit line, a drop-down list for a property with options,
// or a "..." button for a property edited through a dialog. Shift and Ctrl
// clicks select several rows. It can drive a group combo box, a property
// combo box and a value edit that live outside it, and it offers the
// current property, group and leaf as attributes of its messenger.
//
// The editor owns the tree it is given and frees it when another replaces
// it. Rows are rebuilt whenever the tree is replaced or a property added; a
// row whose property is destroyed releases itself and the rows are laid out
// again.

#include "drawing/KelColor.h"
#include "drawing/KelProperties.h"
#include "foundation/KelObject.h"
#include "platform/KelPlatformContainers.h"
#include "ui/KelMessengerForm.h"

#include <memory>
#include <string>
#include <vector>

class TklCollection;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklPlatformScrollBox;
class TklPlatformSplitBar;
class TklPropertyEditor;
class TklValueLabel;
class TklValueLabels;

// A label of a row; it knows its row.
class TklPropertyLabel : public TklPlatformLabel {
 public:
  explicit TklPropertyLabel(TklPlatformComponent* owner) : TklPlatformLabel(owner) {}
  TklValueLabel* Row() const { return row_; }
  void SetRow(TklValueLabel* row) { row_ = row; }

 private:
  TklValueLabel* row_ = nullptr;
};

// One row: a name label in the editor's names panel and a value label in
// its values panel, both owned by the row.
class TklValueLabel : public TklEventObject {
 public:
  static constexpr int kRowHeight = 16;

  TklValueLabel(TklPropertyEditor* editor, int level, TklProperty* property);
  ~TklValueLabel() override;

  TklPropertyEditor* Editor() const { return editor_; }
  TklValueLabels* ParentRow() const { return parent_; }
  virtual void SetParentRow(TklValueLabels* parent) { parent_ = parent; }
  TklProperty* Property() const { return property_; }
  // Stops watching the old property's destruction and watches the new one's.
  virtual void SetProperty(TklProperty* property);
  // The property's text; empty for a group.
  virtual std::string ValueText() const;
  // Mouse downs of both labels reach the editor.
  virtual void HookMouse();
  // True when the row is this one or lies below it among the rows shown;
  // count grows by every row passed on the way.
  virtual bool IndexOfRow(const TklValueLabel* row, int& count) const;
  virtual TklValueLabel* RowAtIndex(int index, int& count);
  virtual TklValueLabel* FindRowOfProperty(const TklProperty* property);
  virtual void Position();
  virtual void RefreshValue();
  // "  " repeated level times.
  static std::string Indent(int level);
  int Level() const { return level_; }
  // The number of rows above it.
  int Depth() const;
  // The rows it takes when shown: 1, plus its children's while open.
  virtual int RowCount() const { return 1; }
  // Every row above it is open.
  bool IsVisible() const;
  virtual void ShowNormal();
  virtual void ShowHighlighted();
  void SetNameColors(TklColor font, TklColor background);
  void SetValueColors(TklColor font, TklColor background);
  // Handler: the property is going; the row forgets it and releases itself.
  void PropertyGone(TklEventObject* sender, TklSIGArgs* args);
  // Announces the end of the edit (the property's changed signal), then
  // releases the property.
  virtual void DeleteProperty();

  TklPropertyLabel* NameLabel() const { return nameLabel_.get(); }
  TklPropertyLabel* ValueLabel() const { return valueLabel_.get(); }
  // The name label's text: the indentation and the caption.
  std::string NameText() const;

 private:
  TklPropertyEditor* editor_;
  int level_;
  std::unique_ptr<TklPropertyLabel> nameLabel_;
  std::unique_ptr<TklPropertyLabel> valueLabel_;
  TklProperty* property_ = nullptr;
  TklValueLabels* parent_ = nullptr;
};

// The row of a group: it holds and owns the rows of the group's members.
class TklValueLabels : public TklValueLabel {
 public:
  TklValueLabels(TklPropertyEditor* editor, int level, TklProperties* group);
  ~TklValueLabels() override;

  virtual bool IsExpanded() const;
  virtual void SetExpanded(bool expanded);
  virtual TklProperties* Group() const;
  virtual void SetGroup(TklProperties* group);
  int ChildCount() const;
  virtual TklValueLabel* Child(int index) const;
  virtual void PositionChildren();
  // Appends the row, which the group row then owns, and watches its end.
  virtual void AddChild(TklValueLabel* row);
  void ChildGone(TklEventObject* sender, TklSIGArgs* args);
  // Signal [row]: a row below this one went.
  virtual void SignalRowsChanged(TklSIGArgs* callerArgs = nullptr);

  void HookMouse() override;
  bool IndexOfRow(const TklValueLabel* row, int& count) const override;
  TklValueLabel* RowAtIndex(int index, int& count) override;
  TklValueLabel* FindRowOfProperty(const TklProperty* property) override;
  void Position() override;
  int RowCount() const override;
  void ShowNormal() override;
  // The members' properties, last first, then the group's own.
  void DeleteProperty() override;

 private:
  std::unique_ptr<TklCollection> children_;
};

class TklPropertyEditor : public TklMessengerPanel {
 public:
  explicit TklPropertyEditor(TklPlatformComponent* owner);
  ~TklPropertyEditor() override;

  virtual TklProperties* GetProperties() const { return properties_; }
  // The editor takes the tree over and frees the one it replaces.
  virtual void SetProperties(TklProperties* properties);
  virtual TklProperty* CurrentProperty() const;
  virtual void SelectProperty(TklProperty* property);
  virtual TklPlatformComboBox* GetGroupCombo() const { return groupCombo_; }
  virtual void SetGroupCombo(TklPlatformComboBox* combo);
  virtual TklPlatformComboBox* GetPropertyCombo() const { return propertyCombo_; }
  virtual void SetPropertyCombo(TklPlatformComboBox* combo);
  virtual TklPlatformEdit* GetValueEdit() const { return externalEdit_; }
  virtual void SetValueEdit(TklPlatformEdit* edit);
  // None without a current property; the current property when it is a
  // group; else the group of the shown tree that holds it.
  virtual TklProperties* CurrentGroup() const;
  virtual void CollectGroups(TklProperties* group);
  // Every group of the shown tree, depth first.
  virtual TklProperties* AllGroups();
  virtual std::vector<std::string> GroupNames();
  virtual std::vector<std::string> LeafNames() const;
  virtual TklProperty* CurrentLeaf() const;
  virtual void SetCurrentLeaf(TklProperty* property) { SelectProperty(property); }
  TklValueLabel* CurrentRow() const { return currentRow_; }
  virtual void SetCurrentRow(TklValueLabel* row);
  virtual void ObserveRow(TklValueLabel* row);
  virtual void UnobserveRow(TklValueLabel* row);
  bool MultipleSelection() const { return multipleSelection_; }
  virtual void SetMultipleSelection(bool value) { multipleSelection_ = value; }
  // The current row's property, then those of the selected rows, once each.
  virtual TklCollection* SelectedProperties();
  TklValueLabels* RootRow() const { return rootRow_; }
  virtual void SetRootRow(TklValueLabels* row);
  virtual TklValueLabel* RowOfProperty(const TklProperty* property) const;
  virtual TklProperties* FindSubgroup(const std::string& name);
  virtual TklProperty* FindLeaf(const std::string& name) const;
  virtual void RefreshGroupCombo();
  virtual void RefreshPropertyCombo();
  virtual void FillItems(TklPlatformComboBox* control, const std::vector<std::string>& strings);
  // The position among the group's members that are not groups; -1 when
  // absent.
  static int LeafIndex(const TklProperty* property, const TklProperties* group);
  virtual void Relayout();
  // Relayout once the event loop is reached, once however often asked.
  void RequestRelayout();
  // The names column as wide as the widest name shown (at the names' font,
  // with a margin), and at least half the editor where the values leave
  // room; a column the user sized with the splitter keeps its width until
  // the editor is resized. The values column as wide as the widest value
  // shown, at least kMinValueWidth: where names and values do not fit
  // side by side, the rows scroll sideways, both columns whole.
  static constexpr int kMinValueWidth = 48;
  static constexpr int kNameMargin = 6;
  virtual int NameColumnWidth() const;
  int ValueColumnWidth() const;
  virtual void FitNameColumn();
  virtual void EndEdit(TklValueLabel* row);
  virtual void BeginEdit(TklValueLabel* row);
  // The row's position among the rows shown, 0 at the top; false when it
  // is not shown.
  virtual bool RowIndex(const TklValueLabel* row, int& index) const;
  virtual TklValueLabel* RowAt(int index) const;
  virtual bool ContainsProperty(const TklProperty* property) const;
  virtual TklProperty* FindProperty(const TklProperty* property) const;
  virtual void ShowEditText(const std::string& text);
  virtual void SetButtonCaption(const std::string& text);
  virtual TklProperty* PropertyAt(int index) const;
  virtual void FreeRoot();
  virtual void RebuildRows();
  virtual void Rebuild();
  virtual void BuildRows();
  virtual void ReleaseRoot() { FreeRoot(); }
  virtual void MoveUp();
  virtual void MoveDown();
  virtual bool SelectedRange(int& first, int& last) const;
  virtual void SelectRange(TklValueLabel* row);
  virtual void ToggleRow(TklValueLabel* row);
  virtual void UnhighlightSelected();
  virtual void HighlightSelected();
  virtual void ClearSelectedRows();
  // Places the row's labels at its position among the rows shown, or
  // hides them.
  virtual void PositionRow(TklValueLabel* row);
  virtual bool IsRowVisible(const TklValueLabel* row) const;
  virtual TklValueLabel* AddChildRow(TklValueLabels* parent, TklProperty* property, int level);
  // Appends to the shown tree, made empty when there is none.
  virtual void AddProperty(TklProperty* property);
  virtual TklProperty* AddStringProperty(const std::string& name, const std::string& text);
  virtual TklProperty* AddFloatProperty(const std::string& name, double value);
  // Depth first below the group: the first property the test accepts.
  template <class Test>
  static TklProperty* FindBelow(TklProperties* group, const Test& test);

  // Handlers.
  void ObjectGone(TklEventObject* sender, TklSIGArgs* args);
  void RowGone(TklEventObject* sender, TklSIGArgs* args);
  // Rows that go lay the rest out once, when the event loop next runs, so
  // that many rows going together cost one layout.
  void RowsChanged(TklEventObject* sender, TklSIGArgs* args);
  void Resized(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SplitterMoved(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void GroupClicked(TklPropertyLabel* label);
  void GroupLabelMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LabelMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LabelClicked(TklPropertyLabel* label);
  // A Shift or Ctrl click while several rows may be selected; true when
  // taken.
  bool SelectionClick(TklPlatformComponent* sender, TklShiftState shift);
  void EditKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void EditKeyPress(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void AcceptEdit();
  void OptionKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ValueEditKeyPress(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ValueEditKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OptionChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DialogButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void GroupComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PropertyComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // Signals, through the messenger; each fires the list it is given.
  // [property]
  virtual void SignalPropertyEdited(TklSIGArgs* args);
  // [current property]
  virtual void SignalCurrentPropertyChanged(TklSIGArgs* args);
  // [current group]
  virtual void SignalCurrentGroupChanged(TklSIGArgs* args);
  // [editor]
  virtual void SignalSelectionChanged(TklSIGArgs* args);
  // [current leaf]
  virtual void SignalCurrentLeafChanged(TklSIGArgs* args);
  // [selected properties (a collection)]
  virtual void SignalRowsDeleted(TklSIGArgs* args);

  virtual void DeleteSelected();
  virtual void ExpandAll();
  virtual void CollapseAll();
  virtual bool HasSelection() const;
  virtual bool CanDeleteSelection() const { return HasSelection(); }
  virtual int VisibleRowCount() const;
  virtual bool HasVisibleRows() const { return VisibleRowCount() > 0; }

  TklAttributeSpec* CurrentPropertySpec() const { return currentPropertySpec_; }
  TklAttributeSpec* CurrentGroupSpec() const { return currentGroupSpec_; }
  TklAttributeSpec* CurrentLeafSpec() const { return currentLeafSpec_; }
  TklCollection* SelectedRows() const { return selectedRows_.get(); }
  // The layout, for the rows and for tests.
  TklPlatformPanel* RowsPanel() const { return rowsPanel_; }
  TklPlatformPanel* NamesPanel() const { return namesPanel_; }
  TklPlatformPanel* ValuesPanel() const { return valuesPanel_; }
  TklPlatformSplitBar* Splitter() const { return splitter_; }
  TklPlatformEdit* InPlaceEdit() const { return valueEdit_; }
  TklPlatformComboBox* OptionBox() const { return optionBox_; }
  TklPlatformButton* DialogButton() const { return dialogButton_; }

 private:
  TklObject* CurrentPropertyValue();
  void SetCurrentPropertyValue(TklObject* value);
  TklObject* CurrentGroupValue();
  TklObject* CurrentLeafValue();
  void SetCurrentLeafValue(TklObject* value);
  // Places an in-place control over the row's value label.
  void PlaceOver(TklPlatformControl* control, TklValueLabel* row, int raise);
  void HideInPlaceControls();
  // Whether the row is still the current one and shows the property, which
  // the caller keeps from being freed meanwhile.
  bool StillEditing(const TklValueLabel* row, const TklProperty* property) const;
  void FireOwn(TklSIGArgs* args, const TklSignalKey& signal) { FireSignal(args, signal); }
  // The group of the tree whose members include the property.
  TklProperties* GroupHolding(TklProperties* group, const TklProperty* property) const;
  void ReleaseTree();
  // The property carrying the tag of the last current property, if any.
  void SelectRememberedTag();
  // The rows shown, top first.
  std::vector<TklValueLabel*> ShownRows() const;
  void CollectShownRows(TklValueLabel* row, std::vector<TklValueLabel*>& rows) const;
  static TklPropertyLabel* LabelOf(TklPlatformComponent* sender) { return dynamic_cast<TklPropertyLabel*>(sender); }

  TklPlatformPanel* outerPanel_;
  TklPlatformPanel* innerPanel_;
  TklPlatformScrollBox* scrollBox_;
  TklPlatformPanel* rowsPanel_;
  TklPlatformPanel* namesPanel_;
  TklPlatformSplitBar* splitter_;
  TklPlatformPanel* valuesPanel_;
  TklValueLabels* rootRow_ = nullptr;
  TklValueLabel* currentRow_ = nullptr;
  TklObject* rememberedTag_ = nullptr;
  std::unique_ptr<TklCollection> selectedRows_;
  bool multipleSelection_ = true;
  std::unique_ptr<TklCollection> selectedProperties_;
  TklAttributeSpec* currentPropertySpec_ = nullptr;
  TklAttributeSpec* currentGroupSpec_ = nullptr;
  TklAttributeSpec* currentLeafSpec_ = nullptr;
  TklPlatformEdit* valueEdit_;
  TklPlatformComboBox* optionBox_;
  TklPlatformButton* dialogButton_;
  TklProperties* properties_ = nullptr;
  TklPlatformComboBox* groupCombo_ = nullptr;
  TklPlatformComboBox* propertyCombo_ = nullptr;
  TklPlatformEdit* externalEdit_ = nullptr;
  std::unique_ptr<TklProperties> allGroups_;
  std::vector<std::string> groupNames_;
  std::vector<std::string> leafNames_;
  // While Relayout walks the rows: the position of the next row shown.
  int nextShownIndex_ = -1;
  bool relayoutPending_ = false;
  bool nameColumnSized_ = false;
};

template <class Test>
TklProperty* TklPropertyEditor::FindBelow(TklProperties* group, const Test& test) {
  if (!group) return nullptr;
  for (int i = 0; i < group->Count(); ++i) {
    TklProperty* member = group->Items(i);
    if (test(member)) return member;
    if (TklProperties* inner = member->AsGroup())
      if (TklProperty* found = FindBelow(inner, test)) return found;
  }
  return nullptr;
}
