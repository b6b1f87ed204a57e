#pragma once
// The command at the bottom of every design window's command tree: clicks
// on parts make the selection, a combo box of the design's parts in its
// docked dialog follows the selection, and the design manager's selection
// requests are answered here. It never completes by itself; its selection
// lives in the design manager's selected role, so it survives suspension.
//
// Non-visual: the combo box and the docked dialogs are only declared here;
// what reaches into them lives in the windowed KelSelectObjectsForm.cpp.

#include "commands/KelManagedCommands.h"
#include "drawing/KelObjectFilter.h"

#include <cstdint>
#include <memory>

class Partyp;
class TklParts;
class TklDialogForm;
class TklPlatformComboBox;
class TklPlatformComponent;
struct TklPlatformEventArgs;
class TklSelectMultipleObjectsCommand;
class TSelectDimensionForm;
class TSelectObjectsForm;

// Passes only the groups of parts whose selection changed since the last
// redraw; every other object passes.
class TklSelectCommandObjectFilter : public TklObjectFilter {
 public:
  TklSelectCommandObjectFilter(std::string name, TklSelectMultipleObjectsCommand* command)
      : TklObjectFilter(std::move(name)), command_(command) {}
  bool Test(TklObject* object) override;

 private:
  TklSelectMultipleObjectsCommand* command_;
};

class TklSelectMultipleObjectsCommand : public TklManagedCommand {
 public:
  // Each pick toggles the picked part, or replaces the selection by it.
  enum SelectionMode : std::uint8_t { kToggle = 0, kReplace = 1 };
  // How a pick is shown.
  enum RedrawMode : std::uint8_t { kRefreshSelection = 0, kFullRedraw = 1, kChangedOnly = 2 };

  // Named "Select Objects", redraw mode 1, with its own plain view action.
  explicit TklSelectMultipleObjectsCommand(std::uint8_t selectionMode = kToggle, std::uint8_t connectFlags = 0);
  ~TklSelectMultipleObjectsCommand() override;
  // With the form's combo box and the form as dialog form (none: neither).
  static std::unique_ptr<TklSelectMultipleObjectsCommand> CreateForDimensionForm(std::uint8_t selectionMode,
                                                                                 TSelectDimensionForm* form,
                                                                                 std::uint8_t connectFlags);
  static std::unique_ptr<TklSelectMultipleObjectsCommand> CreateForObjectsForm(std::uint8_t selectionMode,
                                                                               TSelectObjectsForm* form,
                                                                               std::uint8_t connectFlags);

  // Module start-up: the keyed texts, and the two docked dialogs as
  // translatable frames.
  static void RegisterTexts();
  static void ForgetTexts();
  // Nothing while the translation manager has not started.
  static void RegisterForms();
  // "Select Objects", "Select Object", "Changed object <%s1> name to <%s2>.".
  static std::string SelectObjectsText();
  static std::string SelectObjectText();
  static std::string ChangedObjectText();

  std::uint8_t GetSelectionMode() const { return selectionMode_; }
  void SetSelectionMode(std::uint8_t mode) { selectionMode_ = mode; }
  std::uint8_t GetRedrawMode() const { return redrawMode_; }
  void SetRedrawMode(std::uint8_t mode) { redrawMode_ = mode; }
  bool IsRedisplayPending() const { return (pending_ & 1u) != 0; }
  Partyp* CurrentObject() const { return currentObject_; }
  TklObjectFilter& AlteredFilter() const { return *filter_; }

  TklEntities* OwnerSelectedEntities() const;
  const TklParts* OwnerSelectedParts() const;
  int SelectedCount() const;
  // Sets the owner's selection and fires the signal of its count.
  virtual void ApplySelection(const TklParts& parts);
  // None once the dialog form that held it is gone.
  TklPlatformComboBox* GetComboBox() const { return comboFromForm_ && !GetDialogForm() ? nullptr : comboBox_; }
  virtual void SetComboBox(TklPlatformComboBox* comboBox);
  // The form becomes the dialog form and its combo box the command's, used
  // only while the form lives.
  void UseDialogForm(TklDialogForm* form, TklPlatformComboBox* comboBox);
  virtual void AddToSelection(Partyp* part);
  virtual void RemoveFromSelection(Partyp* part);
  virtual void PickPart(Partyp* part);
  bool IsAlteredPart(const Partyp* part) const;
  virtual void PickEntity(TklEntity* entity);
  virtual void FillComboBox();
  virtual void ShowInComboBox(Partyp* part);

  virtual void HandleSelectAllRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectLinkedRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleUnselectAllRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectionRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleDesignAttached(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Enter renames the part shown to the combo box's text once confirmed.
  virtual void HandleComboKeyDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void ClearCurrentObject(TklEventObject* sender, TklSIGArgs* args);

  // Each fired with the command.
  virtual void SignalCurrentObject(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalNoneSelected(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalOneSelected(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSeveralSelected(TklSIGArgs* callerArgs = nullptr);

  void ObjectDestroyed(TklEventObject* object) override;
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  void SetOwner(TklDesignManager* owner) override;
  void ParentRefresh() override;
  // Full redraw, refresh, or a redraw of the changed parts only.
  void RedrawOwner() override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  // Focuses the combo box when there is one.
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;

 private:
  void ConnectOwner(TklDesignManager* owner, bool connect);
  // Watched, so that a part freed elsewhere is forgotten.
  void SetCurrentObject(Partyp* part);
  // Runs the change with the combo box's change event switched off.
  template <class Change>
  void QuietCombo(Change&& change);

  TklPlatformComboBox* comboBox_ = nullptr;
  bool comboFromForm_ = false;
  Partyp* currentObject_ = nullptr;
  std::uint8_t redrawMode_ = kFullRedraw;
  std::uint8_t selectionMode_;
  std::uint8_t pending_ = 0;
  bool firstRedraw_ = false;
  std::unique_ptr<TklSelectCommandObjectFilter> filter_;
  std::unique_ptr<TklParts> scratch_;
  std::unique_ptr<TklParts> changed_;
};
