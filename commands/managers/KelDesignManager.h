#pragma once
// The controller of a design window: holds the design, sorts its entities
// into display roles and pushes them to the CAD system of the view, keeps the
// undo ring, refreshes representations under a time limit, holds what the
// current command shows and announces every change by signals. It owns a
// command manager: the current command answers for the display and the
// caption, every pick of a display entity goes to the executable command
// first, and the operations are refreshed whenever the command chain changes.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelCADSystemInterface.h"
#include "commands/KelCommandManager.h"
#include "commands/KelOperationsObject.h"
#include "commands/managers/KelPartsManager.h"
#include "commands/managers/KelUndoManager.h"
#include "drawing/KelEntity.h"
#include "drawing/KelLineEntity.h"
#include "engine/KelDesignEntitySource.h"
#include "model/KestPart.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Assemblytyp;
class TklCommand;
class TklObjectSet;
class TklFinisher;
class TklProgress;
class TklIntegerGlobalVariable;
class TklSelectEntityPacket;
class TklStream;
class TklView;
struct TqmExtentsBoxRec;
struct TqmMatrixRec;

class TklDesignManager : public TklOperationsObject, public TklDesignEntitySource {
 public:
  // Option bit 0: the manager keeps an undo ring.
  static constexpr std::uint32_t kUndoOption = 1u;

  // Without a clock the update stopwatch runs on the steady clock.
  explicit TklDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  // The command manager goes first, while the design manager is whole; then
  // the entity tree and every discarded one are freed.
  ~TklDesignManager() override;
  // Declares the tables, then attaches the design (which may be none).
  static std::unique_ptr<TklDesignManager> CreateFor(Assemblytyp* design, std::uint32_t options = 0,
                                                     TklMillisecondClock clock = {});

  // Module start-up: "Editor Update Time Limit", "Editor Update" and
  // "Editor Zoom Extents".
  static void RegisterSettings();
  static void ForgetSettings();
  static std::int32_t UpdateTimeLimit();
  static TklIntegerGlobalVariable* UpdateTimeLimitSetting();
  static bool UpdatesOnChange();
  static bool ZoomsOnChange();

  Assemblytyp* GetDesign() const { return parts_.GetDesign(); }
  // The class of design the manager edits; managers of design types answer
  // theirs.
  virtual const std::type_info& DesignClass() const;
  // Generates the entities of the design's parts, shows all of them, takes
  // the first undo snapshot and pushes the roles. The attached design counts
  // as unchanged. The operations are refreshed.
  virtual void AttachDesign(Assemblytyp* design);

  // Commands. The command manager is made anew when it has been removed.
  TklCommandManager* GetCommandManager();
  // Frees the previous manager; none removes it.
  void SetCommandManager(std::unique_ptr<TklCommandManager> manager);
  TklCommand* GetCurrentCommand();
  TklCommand* AddCommand(std::unique_ptr<TklCommand> command);
  std::unique_ptr<TklCommand> PopLastCommand();
  // Runs the clean-up hook of the command manager.
  virtual void ClearCommandsNote();
  // Adds the command on top; it starts when it is the newest executable one.
  TklCommand* RunCommand(std::unique_ptr<TklCommand> command);
  bool IsCurrentCommand(const TklCommand* command) const;
  void CompleteCommand(TklCommand* command);
  // True when a command was cancelled.
  bool Escape();
  void DumpCommands();
  bool GetPathText(const TklCommand* command, std::string& text);
  template <class T>
  bool ChainHasClass() {
    return GetCommandManager()->ChainHasClass<T>();
  }
  bool QueryOperationEnabled(const std::string& key, bool& enabled);
  bool QueryOperationChecked(const std::string& key, bool& checked);
  bool UpdateCommands();
  void FreeCommandGarbage();
  // The command manager's current command changed: SignalCurrentCommandChanged.
  virtual void HandleCurrentCommandChanged(TklEventObject* sender, TklSIGArgs* args);
  // Fired with the new current command.
  virtual void SignalCurrentCommandChanged(TklSIGArgs* callerArgs = nullptr);

  // Undo: snapshots are taken of the target.
  virtual Assemblytyp* GetUndoTarget() const { return GetDesign(); }
  TklUndoManager* UndoManager() const { return undo_.get(); }
  std::uint32_t Options() const { return options_; }
  bool IsModified() const;
  void SetModified(bool value);
  bool IsUndoEnabled() const { return (options_ & kUndoOption) != 0 && undo_; }
  bool CanUndo() const;
  bool CanRedo() const;
  void TakeSnapshot();
  virtual void SnapshotIfModified();
  void ResetUndo();
  // Each does nothing when there is nothing to undo or redo, and leaves the
  // design as it was when the snapshot cannot be read, telling why
  // (ReportUndoFailed). A snapshot holds no weld: the design read back is
  // shown as its state was (ShowWelded).
  void Undo();
  void Redo();
  // How the design shows its weld now; nothing welded here. Each undo state
  // keeps the answer it had when last left.
  virtual TklWeldedStateRec ShowsWelded() const { return {}; }
  // Shows the design an undo or a redo read back (every part in outline)
  // as its state kept it: the window welded or not, and each part welded or
  // in outline; nothing here.
  virtual void ShowWelded(const TklWeldedStateRec& /*welded*/) {}
  // Keeps with the current undo state how the design shows its weld: for a
  // weld or an outline of an unchanged design, which takes no snapshot. A
  // changed design keeps it with its next snapshot instead.
  void KeepWeldWithState();
  // The design's parts show a weld just made, here or by a task: the window
  // is marked welded as its weld marks it and the current undo state keeps
  // it. Here only the undo state.
  virtual void MarkWelded() { KeepWeldWithState(); }
  // Tells the user why the step was not taken; the ring has written it on
  // the transcript. Nothing more here.
  virtual void ReportUndoFailed(bool /*undo*/, const TklLoadError& /*reason*/) {}

  TklCADSystemInterface* GetCADSystem() const { return cadSystem_; }
  void SetCADSystem(TklCADSystemInterface* system) { cadSystem_ = system; }
  // The CAD system's view; none without CAD system.
  TklView* GetCADView() const;
  // The identity, or the view's rotation when there is a view; answers the
  // view.
  TklView* GetViewTransform(TqmMatrixRec& matrix) const;
  // What the current command shows; each setter fires its signal and the
  // CAD system gets the new state with the next push.
  TklAction* GetCommandAction() const { return commandAction_; }
  virtual void SetCommandAction(TklAction* action);
  TklEventObject* GetSecondObject() const { return secondObject_; }
  virtual void SetSecondObject(TklEventObject* object);
  int GetFirstDisplayFlag() const { return firstDisplayFlag_; }
  virtual void SetFirstDisplayFlag(int flag);
  int GetSecondDisplayFlag() const { return secondDisplayFlag_; }
  virtual void SetSecondDisplayFlag(int flag);
  // The docked dialog and the popup menu of the current command; the design
  // window knows their classes.
  TklEventObject* GetDialogForm() const { return dialogForm_; }
  virtual void SetDialogForm(TklEventObject* form);
  TklEventObject* GetPopupMenu() const { return popupMenu_; }
  virtual void SetPopupMenu(TklEventObject* menu);
  // The cursor plane is also the attribute CursorPlaneAttribute (value class
  // TklCursorPlane); each setter announces the change to its bindings.
  const TklCursorPlane& GetCursorPlane() const { return cursorPlane_; }
  void SetCursorPlane(const TklCursorPlane& plane);
  int CursorPlaneIndex() const { return cursorPlane_.PlaneKind; }
  void SetCursorPlaneIndex(int kind);
  TklAttributeSpec* CursorPlaneAttribute() const { return cursorPlaneAttribute_; }
  TklObject* CursorPlaneValue() { return &cursorPlane_; }
  void SetCursorPlaneValue(TklObject* value);
  // The inherited answer, plus one for each reference of the manager (command
  // action, second object, dialog form, popup menu) that is the object.
  int CompareTo(const TklEventObject* other) const override;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name);
  bool HasName() const { return !name_.empty(); }
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // The command manager's hint, else the stored caption.
  virtual std::string FindCaption() const;
  // The path text of a command in the command tree; the command manager
  // answers it.
  virtual bool FindCommandPath(const TklCommand* command, std::string& text) const;
  // Progress indicators of long operations; not owned.
  TklProgress* GetProgress() const { return progress_; }
  void SetProgress(TklProgress* progress) { progress_ = progress; }
  TklProgress* GetSecondProgress() const { return secondProgress_; }
  void SetSecondProgress(TklProgress* progress) { secondProgress_ = progress; }
  // The design has changes not saved yet: an edit (a change of the design,
  // an undo step taken of it, parts deleted, an undo or a redo) sets it; attaching a design
  // (a new or opened one) and saving clear it. The close question asks to
  // save only while it is set.
  bool IsBusy() const { return busy_; }
  void SetBusy(bool value) { busy_ = value; }

  // Representations: an update is skipped while the last one took longer
  // than the limit.
  TklTime& UpdateStopwatch() { return *stopwatch_; }
  // A new stopwatch under the current limit, started: what a design window
  // times with it decides whether the timed updates after it run.
  TklTime& StartUpdateStopwatch();
  virtual void TimedUpdate();
  virtual void UpdateNow();
  virtual void RefreshRepresentations();
  void ShowAllSelectedRepresentations();
  void ShowRequestedOfSelected();
  void ShowSelectedOfSelected();
  virtual void BeforeEdit() {}
  // What a preview of the design (the design browser's) runs once loaded.
  virtual void CallBeforeEdit() { BeforeEdit(); }

  // The design part that is this very object.
  Partyp* FindDesignPart(const TklEventObject* object) const;
  bool AnySelected() { return !GetSelectedParts().IsEmpty(); }
  bool SingleSelected() { return GetSelectedParts().Count() == 1; }
  void SelectAllShownParts() { parts_.SelectAllShown(); }
  virtual void DeleteSelectedParts();

  // The owner parts of the selected entities that are design parts, once each.
  void CollectSelectedParts(TklParts& out);
  void CollectDesignEntities(TklEntities& out) const;
  void SelectPartEntities(const TklParts& parts, TklEntities& list);
  TklEntity* FindOwnerEntity(const TklEventObject* owner) const { return FindPartEntity(owner); }
  // Owners of the group's entities in order (repeats kept); descends into a
  // group at depth 0 or below the limit.
  void CollectEntityParts(TklEntities& group, int depth, TklParts& out, int depthLimit) const;
  void GetDesignExtents(TqmExtentsBoxRec& box) const;

  // Picks: the packet goes to the listeners first; unless one marks it
  // handled, the picked entity is toggled in the selected role.
  virtual void HandleEntityPicked(TklEventObject* sender, TklSIGArgs* args);
  void TogglePickedEntity(TklSelectEntityPacket& packet);
  TklSelectEntityPacket* PickedPacket() const { return pickedPacket_; }
  // SignalPartPicked with the part.
  void FirePickedPart(Partyp* part);
  Partyp* PickedPart() const { return pickedPart_; }

  // Dumps and reports.
  void DumpDesign(TklStream& stream) const;
  void DumpDesignNodeSets(TklStream& stream) const;
  void DumpEntities(TklStream& stream) const;
  void ReportDesign() const;
  void ReportSelected();

  // Design change notification: one handler at a time.
  virtual void NotifyDesignChanged();
  void SetDesignChangedHandler(const TklHandler& handler);
  void ClearDesignChangedHandler();
  virtual void HandleDesignChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void NotifyDesignModified() { SignalDesignModified(); }
  void CallNotifyDesignModified() { NotifyDesignModified(); }
  // A change of the design fires SignalDesignAttached once, after the
  // outermost firing in progress.
  virtual void QueueDesignAttached(TklEventObject* sender, TklSIGArgs* args);
  virtual void FinishDesignAttached(TklEventObject* sender);
  virtual void HandleDesignDestroyed(TklEventObject* sender, TklSIGArgs* args);
  // A command action, second object, dialog form or popup menu destroyed
  // elsewhere is forgotten.
  virtual void HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs* args);

  // Selection requests, answered by the selection command.
  void RequestSelectAll() { SignalSelectAllRequested(); }
  void RequestSelectLinked() { SignalSelectLinkedRequested(); }
  void RequestUnselectAll() { SignalUnselectAllRequested(); }
  void RequestSelection(std::int32_t n);

  // Command hooks, answered by the command manager.
  virtual void EscapeIfRequested();
  virtual void RefreshStatusText();
  virtual void TryEscape(bool& escaped);
  virtual void UpdateCursor();
  virtual void RefreshCurrentCommand();
  virtual void ZoomWindowRequest() {}

  // Signals; each fires with the manager or the new value.
  virtual void SignalEntityPicked(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPartPicked(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCommandActionChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSecondCADObjectChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDialogFormChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPopupMenuChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSelectionRefreshed(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDisplayRefreshed(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalFirstDisplayFlagChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSecondDisplayFlagChanged(TklSIGArgs* callerArgs = nullptr);
  // Fired with the caller's list: the viewport (TklViewport) to zoom to.
  virtual void SignalZoomWindow(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSelectAllRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSelectLinkedRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalUnselectAllRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSelectionRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDesignChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDesignModified(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalNameChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalDesignAttached(TklSIGArgs* callerArgs = nullptr);

  TklPartsManager& PartsManager() { return parts_; }

  TklEntities* GetEntities() const { return parts_.GetAllEntities(); }
  void SetEntities(TklEntities* entities) { parts_.SetAllEntities(entities); }
  TklEntities* GetDisplayedEntities() const;
  void SetDisplayedEntities(TklEntities* entities) { parts_.Displayed().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetSelectableEntities() const;
  void SetSelectableEntities(TklEntities* entities) { parts_.Selectable().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetExtraEntities() const;
  void SetExtraEntities(TklEntities* entities) { parts_.Extra().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetSelectedEntities() const;
  void SetSelectedEntities(TklEntities* entities) { parts_.Selected().SetRoleEntitiesAndParts(entities); }

  const TklParts& GetAllParts() const { return parts_.GetAllParts(); }
  const TklParts& GetDisplayedParts() { return parts_.Displayed().GetRoleParts(); }
  void SetDisplayedParts(const TklParts& list) { parts_.SetDisplayedParts(list); }
  const TklParts& GetSelectableParts() { return parts_.Selectable().GetRoleParts(); }
  void SetSelectableParts(const TklParts& list) { parts_.SetSelectableParts(list); }
  const TklParts& GetExtraParts() { return parts_.Extra().GetRoleParts(); }
  void SetExtraParts(const TklParts& list) { parts_.SetExtraParts(list); }
  const TklParts& GetSelectedParts() { return parts_.Selected().GetRoleParts(); }
  void SetSelectedParts(const TklParts& list) { parts_.SetSelectedParts(list); }
  // The selected part when exactly one is selected.
  Partyp* SingleSelectedPart();
  void SelectPart(Partyp* part);
  void RefreshParts() { parts_.RefreshParts(); }

  // A replaced tree waits here until the CAD system holds a newer one.
  void DiscardEntities(TklEntities* group);
  // Every role showing the tree or a group inside it shows nothing: for a
  // tree given up, which is freed while a role could still show it.
  void ReleaseRolesIn(const TklEntities* tree);
  void FlushDiscardedEntities();
  int DiscardedCount() const { return static_cast<int>(discarded_.size()); }
  // The first entity of the tree, depth first, owned by the object.
  TklEntity* FindPartEntity(const TklEventObject* owner) const;
  // Adds every entity of the tree owned by one of the parts.
  void CollectPartEntities(const TklParts& parts, TklEntities& out) const;
  // The same entities, each once, in the order they would be added.
  void CollectPartEntities(const TklParts& parts, std::vector<TklEntity*>& out) const;

  // One owned group per part; the caller owns the tree. With a progress
  // indicator, the generation runs between one Begin and one End, the part
  // count as maximum, and each part drawn advances it by one.
  TklOwnedEntity<TklEntities> GeneratePartsEntities(const TklParts& parts, const TklPartDrawCallback& drawer,
                                                    TklProgress* progress = nullptr) const;
  // The same for a listener and pick handler of the caller's choosing (none
  // for entities that hear no picks).
  static TklOwnedEntity<TklEntities> GeneratePartsEntitiesFor(const TklParts& parts, const TklPartDrawCallback& drawer,
                                                              TklObject* listener, const TklHandler& picked,
                                                              TklProgress* progress = nullptr);
  // All parts of the design, with the manager's progress indicator.
  TklOwnedEntity<TklEntities> GenerateDefaultEntities(const TklPartDrawCallback& drawer) const;
  // The first line the part draws as its centre line, depth first, taken out
  // of the recording; the caller owns it. None when the part draws no line,
  // and nothing else of the recording is left behind.
  static TklOwnedEntity<TklLineEntity> FindPartCentreLine(Partyp& part);
  static void DrawPart(TklCADStream& stream, Partyp& part) { part.DrawRepresentation(stream); }

  void RegenerateAll();
  void RegenerateKeepSelection(const TklPartDrawCallback& drawer);
  void ClearAllRoles();
  void RegenerateDisplay();
  // A current command only shows itself again; without one the whole
  // display is regenerated.
  virtual void Regenerate();

  // The source a background task draws from (the weld task, the DXF
  // import's preview): this manager's design, progress and drawing.
  Assemblytyp* SourceDesign() const override { return GetDesign(); }
  TklProgress* SourceProgress() const override { return GetProgress(); }
  void RegenerateSource() override { Regenerate(); }
  void SourceWelded() override { MarkWelded(); }
  TklEventObject* SourceObject() override { return this; }

  void PushEntities();
  void PushEntitiesAndRedraw();
  void PushEntitiesAndRefresh();
  void RefreshDisplay() { PushEntitiesAndRedraw(); }

 private:
  // Those not yet in the added set.
  void CollectPartEntities(const TklParts& parts, TklObjectSet& added, std::vector<TklEntity*>& out) const;
  // Restores one step through the ring and shows the design read.
  void StepUndo(bool undo);

  // Stops watching the old object unless another reference holds it, and
  // watches the new one.
  void Rewatch(TklEventObject* old, TklEventObject* object);
  // Connects to the design's change and destruction, or lets go of them.
  void WatchDesign(Assemblytyp* design, bool watch);
  void ConnectCommandManager(bool connect);

  std::string name_;
  std::uint32_t options_;
  bool busy_ = false;
  // Parts freed out of the design since the last snapshot: a part leaving
  // marks none of those left changed.
  bool partsRemoved_ = false;
  // While the selected parts are freed one by one.
  bool freeingParts_ = false;
  std::unique_ptr<TklUndoManager> undo_;
  TklPartsManager parts_;
  std::unique_ptr<TklFinisher> finisher_;
  std::unique_ptr<TklTime> stopwatch_;
  TklMillisecondClock clock_;
  TklHandler designChangedHandler_;
  Assemblytyp* watched_ = nullptr;
  TklCADSystemInterface* cadSystem_ = nullptr;
  TklAction* commandAction_ = nullptr;
  TklEventObject* secondObject_ = nullptr;
  TklEventObject* dialogForm_ = nullptr;
  TklEventObject* popupMenu_ = nullptr;
  std::string caption_;
  std::int32_t requestedSelection_ = 0;
  TklSelectEntityPacket* pickedPacket_ = nullptr;
  Partyp* pickedPart_ = nullptr;
  int firstDisplayFlag_ = 1;
  int secondDisplayFlag_ = 0;
  TklCursorPlane cursorPlane_;
  TklAttributeSpec* cursorPlaneAttribute_ = nullptr;
  std::vector<TklEntities*> discarded_;
  TklProgress* progress_ = nullptr;
  TklProgress* secondProgress_ = nullptr;
  std::unique_ptr<TklCommandManager> commandManager_;
};

// Stops watching the old object's destruction (none: keep watching it) and
// watches the new one's, once.
void TklMoveWatch(TklObject* watcher, const TklHandler& handler, TklEventObject* old, TklEventObject* object);

// The pick packet of a hit signal: the sender or one of its arguments.
TklSelectEntityPacket* UnpackPickPacket(TklEventObject* sender, TklSIGArgs* args);
