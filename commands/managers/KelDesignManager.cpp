/*
 * Keeps a design, the entity tree recorded from it, the roles that show or select parts of that
 * tree, the CAD system and the undo ring in step. RegenerateDisplay records a new tree, sets the
 * roles on it and pushes them to the CAD system; trees given to DiscardEntities are freed at the
 * end of a push, once the CAD system has let go of them. Picks are announced to listeners first
 * and then toggle the selection. Command calls are passed to a command manager made on demand. An
 * undo step replaces the design's parts, so the roles are cleared before it and rebuilt after it.
 */
#include "commands/managers/KelDesignManager.h"

#include "commands/KelAction.h"
#include "commands/managers/KelPartListRefresh.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelProgress.h"
#include "drawing/KelView.h"
#include "foundation/KelGlobalVariables.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelProcessor.h"
#include "foundation/KelStream.h"
#include "foundation/KelTranscript.h"
#include "model/KestAssembly.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Depth first; an owned group is taken whole, not searched below.
void CollectOwnedEntities(TklEntity* entity, const TklObjectSet& owners, TklObjectSet& added,
                          std::vector<TklEntity*>& out) {
  if (!entity) return;
  if (entity->Owner()) {
    // An entity with an owner ends the search here whether or not that owner is wanted. With
    // owners {A}, a plain group holding A's group and B's group yields A's group alone. Insert
    // guards against taking an entity twice.
    if (owners.Contains(entity->Owner()) && added.Insert(entity)) out.push_back(entity);
    return;
  }
  if (auto* group = dynamic_cast<TklEntities*>(entity)) {
    for (int i = 0; i < group->Count(); ++i) CollectOwnedEntities(group->Items(i), owners, added, out);
  }
}

// Unlike CollectOwnedEntities this also searches below entities that have another owner. An entity
// is tested before its children, so the outermost match on the first matching branch is the
// answer.
TklEntity* FindOwned(TklEntity* entity, const TklEventObject* owner) {
  if (!entity) return nullptr;
  if (entity->Owner() == owner) return entity;
  if (auto* group = dynamic_cast<TklEntities*>(entity)) {
    for (int i = 0; i < group->Count(); ++i) {
      if (TklEntity* found = FindOwned(group->Items(i), owner)) return found;
    }
  }
  return nullptr;
}

void FreeTree(TklEntities* tree) { TklEntityFree()(tree); }

// Both the first value of the registered setting and the answer of UpdateTimeLimit while no
// setting is registered.
constexpr std::int32_t kDefaultUpdateTimeLimit = 3000;

// Pointers to settings owned elsewhere. They are null before RegisterSettings and again after
// ForgetSettings, so UpdateTimeLimit, UpdatesOnChange and ZoomsOnChange test them and fall back to
// a default.
struct EditorSettings {
  TklIntegerGlobalVariable* TimeLimit = nullptr;
  TklBooleanGlobalVariable* Update = nullptr;
  TklBooleanGlobalVariable* ZoomExtents = nullptr;
};

EditorSettings& DesignManagerSettings() {
  static EditorSettings settings;
  return settings;
}

// Shared by the connecting and the disconnecting branch of WatchDesign, which must name the same
// signal.
TklSignalKey DesignChangedKey(TklEventObject* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

void TklDesignManager::RegisterSettings() {
  auto& settings = DesignManagerSettings();
  settings.TimeLimit = TklIntegerGlobalVariable::Create(kDefaultUpdateTimeLimit, "Editor Update Time Limit");
  settings.Update = TklBooleanGlobalVariable::Create(false, "Editor Update");
  settings.ZoomExtents = TklBooleanGlobalVariable::Create(false, "Editor Zoom Extents");
}

// The settings manager frees the settings when the foundation stops.
void TklDesignManager::ForgetSettings() { DesignManagerSettings() = {}; }

TklIntegerGlobalVariable* TklDesignManager::UpdateTimeLimitSetting() { return DesignManagerSettings().TimeLimit; }

std::int32_t TklDesignManager::UpdateTimeLimit() {
  auto* setting = DesignManagerSettings().TimeLimit;
  return setting ? setting->Value() : kDefaultUpdateTimeLimit;
}

bool TklDesignManager::UpdatesOnChange() {
  auto* setting = DesignManagerSettings().Update;
  return setting && setting->Value();
}

bool TklDesignManager::ZoomsOnChange() {
  auto* setting = DesignManagerSettings().ZoomExtents;
  return setting && setting->Value();
}

// Without kUndoOption undo_ stays null, which is why the undo methods ask IsUndoEnabled before
// using it. The stopwatch is given the clock before clock_ moves it away; members are initialised
// in the order the class declares them, so clock_ has to be declared after stopwatch_.
TklDesignManager::TklDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : options_(options),
      undo_((options & kUndoOption) != 0 ? std::make_unique<TklUndoManager>() : nullptr),
      parts_(*this),
      finisher_(std::make_unique<TklFinisher>(
          this, TklFinisher::Completion(this, TKL_OPERATION(TklDesignManager, FinishDesignAttached)))),
      stopwatch_(std::make_unique<TklTime>(UpdateTimeLimit(), clock)),
      clock_(std::move(clock)) {
  cursorPlaneAttribute_ =
      AddAttribute(this, typeid(TklCursorPlane), TklAttributeGetter(this, TKL_OPERATION(TklDesignManager, CursorPlaneValue)),
                   TklAttributeSetter(this, TKL_OPERATION(TklDesignManager, SetCursorPlaneValue)));
  SetDesignChangedHandler(TklHandler(this, TKL_OPERATION(TklDesignManager, HandleDesignChanged)));
  SetCommandManager(std::make_unique<TklCommandManager>(this));
}

TklDesignManager::~TklDesignManager() {
  // The commands may free what they show here; a manager being freed hears
  // no destroyed signals any more, so it lets go of them first.
  SetCommandAction(nullptr);
  SetSecondObject(nullptr);
  SetDialogForm(nullptr);
  SetPopupMenu(nullptr);
  SetCommandManager(nullptr);
  // Whatever was set again while the commands were going is let go of here. The fields are cleared
  // before Rewatch runs, because Rewatch keeps the watch on an object that one of them still
  // holds.
  const TklEventObject* heldObjects[] = {commandAction_, secondObject_, dialogForm_, popupMenu_};
  commandAction_ = nullptr;
  secondObject_ = dialogForm_ = popupMenu_ = nullptr;
  for (const TklEventObject* held : heldObjects) Rewatch(const_cast<TklEventObject*>(held), nullptr);
  ClearDesignChangedHandler();
  WatchDesign(watched_, false);
  ClearAllRoles();
  for (TklEntities* tree : discarded_) FreeTree(tree);
}

std::unique_ptr<TklDesignManager> TklDesignManager::CreateFor(Assemblytyp* design, std::uint32_t options,
                                                              TklMillisecondClock clock) {
  auto manager = TklOperationsObject::Create<TklDesignManager>(options, std::move(clock));
  manager->AttachDesign(design);
  return manager;
}

// Connects or disconnects the same two handlers and records the design in watched_. Only one
// design can be recorded, so the old one must be unwatched before a new one is watched, as
// AttachDesign does; otherwise its connections would stay with nothing left to find them by.
void TklDesignManager::WatchDesign(Assemblytyp* design, bool watch) {
  if (!design) return;
  const TklHandler changed(this, TKL_OPERATION(TklDesignManager, QueueDesignAttached));
  const TklHandler destroyed(this, TKL_OPERATION(TklDesignManager, HandleDesignDestroyed));
  if (watch) {
    design->ConnectHandler(this, DesignChangedKey(design), changed);
    design->ConnectDestroyed(this, destroyed);
    watched_ = design;
  } else {
    design->DisconnectHandler(this, DesignChangedKey(design), changed);
    design->DisconnectDestroyed(this, destroyed);
    watched_ = nullptr;
  }
}

// A null design is allowed: nothing is watched then and the undo ring stays empty. The parts are
// set before SignalDesignAttached, so listeners already find the new design.
void TklDesignManager::AttachDesign(Assemblytyp* design) {
  WatchDesign(watched_, false);
  parts_.SetDesign(design);
  WatchDesign(design, true);
  SignalDesignAttached();
  PushEntitiesAndRedraw();
  // Empties the ring and records the new design as its first state, so that Undo cannot lead back
  // into the design shown before.
  ResetUndo();
  // What the parts were marked with while being made or read is no edit.
  SetModified(false);
  busy_ = false;
  NotifyOperationsChanged();
}

// Links the two both ways: picks go from here to the command manager, and changes of the current
// command come back. Does nothing without a command manager, so SetCommandManager can call it on
// either side of the exchange.
void TklDesignManager::ConnectCommandManager(bool connect) {
  TklCommandManager* manager = commandManager_.get();
  if (!manager) return;
  const TklSignalKey picked(this, TKL_OPERATION(TklDesignManager, SignalEntityPicked));
  const TklHandler pass(manager, TKL_OPERATION(TklCommandManager, HandleEntityPickSignal));
  const TklSignalKey changed(manager, TKL_OPERATION(TklCommandManager, SignalCurrentChanged));
  const TklHandler heard(this, TKL_OPERATION(TklDesignManager, HandleCurrentCommandChanged));
  if (connect) {
    ConnectHandler(manager, picked, pass);
    manager->ConnectHandler(this, changed, heard);
  } else {
    DisconnectHandler(manager, picked, pass);
    manager->DisconnectHandler(this, changed, heard);
  }
}

// Makes a missing command manager on demand, so the calls passed on through here need no null
// test. The const methods cannot do that and test commandManager_ themselves.
TklCommandManager* TklDesignManager::GetCommandManager() {
  if (!commandManager_) SetCommandManager(std::make_unique<TklCommandManager>(this));
  return commandManager_.get();
}

void TklDesignManager::SetCommandManager(std::unique_ptr<TklCommandManager> manager) {
  // The old manager must be disconnected while it still exists. reset() then clears the pointer
  // before it deletes, so code that runs during the deletion finds commandManager_ null.
  ConnectCommandManager(false);
  commandManager_.reset();
  commandManager_ = std::move(manager);
  if (commandManager_) commandManager_->SetDesignManager(this);
  ConnectCommandManager(true);
}

TklCommand* TklDesignManager::GetCurrentCommand() { return GetCommandManager()->GetCurrentCommand(); }

TklCommand* TklDesignManager::AddCommand(std::unique_ptr<TklCommand> command) {
  return GetCommandManager()->AddCommand(std::move(command));
}

std::unique_ptr<TklCommand> TklDesignManager::PopLastCommand() { return GetCommandManager()->PopLastCommand(); }

void TklDesignManager::ClearCommandsNote() { GetCommandManager()->ClearCommandsNote(); }

TklCommand* TklDesignManager::RunCommand(std::unique_ptr<TklCommand> command) {
  return GetCommandManager()->RunCommand(std::move(command));
}

bool TklDesignManager::IsCurrentCommand(const TklCommand* command) const {
  return commandManager_ && commandManager_->IsCurrent(command);
}

void TklDesignManager::CompleteCommand(TklCommand* command) { GetCommandManager()->CompleteCommand(command); }

bool TklDesignManager::Escape() { return GetCommandManager()->Escape(); }

void TklDesignManager::DumpCommands() { GetCommandManager()->DumpCommands(); }

bool TklDesignManager::GetPathText(const TklCommand* command, std::string& text) {
  return GetCommandManager()->GetPathText(command, text);
}

bool TklDesignManager::QueryOperationEnabled(const std::string& key, bool& enabled) {
  return GetCommandManager()->QueryOperationEnabled(key, enabled);
}

bool TklDesignManager::QueryOperationChecked(const std::string& key, bool& checked) {
  return GetCommandManager()->QueryOperationChecked(key, checked);
}

bool TklDesignManager::UpdateCommands() { return GetCommandManager()->Update(); }

void TklDesignManager::FreeCommandGarbage() { GetCommandManager()->FreeGarbage(); }

void TklDesignManager::HandleCurrentCommandChanged(TklEventObject*, TklSIGArgs*) { SignalCurrentCommandChanged(); }

// Reads commandManager_ directly and not through GetCommandManager, so that firing the signal
// never makes a command manager; without one the signal carries null.
void TklDesignManager::SignalCurrentCommandChanged(TklSIGArgs* callerArgs) {
  TklCommand* current = commandManager_ ? commandManager_->GetCurrentCommand() : nullptr;
  FireOneArg(current, callerArgs, TklSignalKey(this, TKL_OPERATION(TklDesignManager, SignalCurrentCommandChanged)));
}

// The command manager's hint comes first; the window's own caption is used when that hint is empty
// or there is no command manager.
std::string TklDesignManager::FindCaption() const {
  std::string hint = commandManager_ ? commandManager_->GetHint() : std::string();
  return hint.empty() ? GetCaption() : hint;
}

bool TklDesignManager::FindCommandPath(const TklCommand* command, std::string& text) const {
  return commandManager_ && commandManager_->GetPathText(command, text);
}

void TklDesignManager::EscapeIfRequested() { GetCommandManager()->EscapeIfRequested(); }

void TklDesignManager::RefreshStatusText() { GetCommandManager()->RefreshStatusText(); }

// Sets the flag to true but never to false, so an answer that an earlier caller put there is kept.
void TklDesignManager::TryEscape(bool& escaped) {
  if (Escape()) escaped = true;
}

void TklDesignManager::UpdateCursor() { GetCommandManager()->UpdateCursor(); }

void TklDesignManager::RefreshCurrentCommand() { GetCommandManager()->RefreshCurrentParent(); }

// While a command is current the display is its business, since it may show something other than
// the plain design. Only without one is the design's own tree recorded anew.
void TklDesignManager::Regenerate() {
  if (TklCommand* current = commandManager_ ? commandManager_->GetCurrentCommand() : nullptr) {
    current->Redisplay();
  } else {
    RegenerateDisplay();
  }
}

// Must be called after the field has been changed, since held looks at the fields as they are now.
// One object may sit in two of them: if it is both second object and popup menu,
// SetPopupMenu(nullptr) leaves it watched, because secondObject_ still needs to hear of its end.
void TklDesignManager::Rewatch(TklEventObject* old, TklEventObject* object) {
  const TklHandler handler(this, TKL_OPERATION(TklDesignManager, HandleReferenceDestroyed));
  const auto held = [this](const TklEventObject* candidate) {
    return candidate == commandAction_ || candidate == secondObject_ || candidate == dialogForm_ ||
           candidate == popupMenu_;
  };
  if (old != object) TklMoveWatch(this, handler, old && !held(old) ? old : nullptr, object);
}

void TklMoveWatch(TklObject* watcher, const TklHandler& handler, TklEventObject* old, TklEventObject* object) {
  if (old) old->DisconnectDestroyed(watcher, handler);
  if (object) {
    // Disconnecting first keeps an object that is already watched from being connected twice.
    object->DisconnectDestroyed(watcher, handler);
    object->ConnectDestroyed(watcher, handler);
  }
}

// Tests all four fields, as one object may be held in more than one. The fields are cleared
// directly, so none of the change signals of the setters is fired.
void TklDesignManager::HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (commandAction_ == sender) commandAction_ = nullptr;
  if (secondObject_ == sender) secondObject_ = nullptr;
  if (dialogForm_ == sender) dialogForm_ = nullptr;
  if (popupMenu_ == sender) popupMenu_ = nullptr;
}

// The design is already on its way out, so the pointers are dropped without going through
// WatchDesign to disconnect from it.
void TklDesignManager::HandleDesignDestroyed(TklEventObject*, TklSIGArgs*) {
  watched_ = nullptr;
  parts_.SetDesign(nullptr);
}

// The design's change signal is not answered on the spot: the finisher is queued on the current
// processor, and SignalDesignAttached follows from FinishDesignAttached when it runs. Without a
// processor manager only busy_ is set.
void TklDesignManager::QueueDesignAttached(TklEventObject*, TklSIGArgs*) {
  busy_ = true;
  if (TklProcessorManager* processors = TklProcessorManager::Instance()) processors->EnqueueOnCurrent(finisher_.get());
}

void TklDesignManager::FinishDesignAttached(TklEventObject*) { SignalDesignAttached(); }

// The order is the same in the other reference setters: store, move the watch, then signal, so
// that a listener reading the field sees the new object and Rewatch sees the fields as they now
// stand.
void TklDesignManager::SetCommandAction(TklAction* action) {
  TklEventObject* old = commandAction_;
  commandAction_ = action;
  Rewatch(old, action);
  SignalCommandActionChanged();
}

void TklDesignManager::SetSecondObject(TklEventObject* object) {
  TklEventObject* old = secondObject_;
  secondObject_ = object;
  Rewatch(old, object);
  SignalSecondCADObjectChanged();
}

void TklDesignManager::SetFirstDisplayFlag(int flag) {
  firstDisplayFlag_ = flag;
  SignalFirstDisplayFlagChanged();
}

void TklDesignManager::SetSecondDisplayFlag(int flag) {
  secondDisplayFlag_ = flag;
  SignalSecondDisplayFlagChanged();
}

void TklDesignManager::SetDialogForm(TklEventObject* form) {
  TklEventObject* old = dialogForm_;
  dialogForm_ = form;
  Rewatch(old, form);
  SignalDialogFormChanged();
}

void TklDesignManager::SetPopupMenu(TklEventObject* menu) {
  TklEventObject* old = popupMenu_;
  popupMenu_ = menu;
  Rewatch(old, menu);
  SignalPopupMenuChanged();
}

void TklDesignManager::SetCursorPlane(const TklCursorPlane& plane) {
  cursorPlane_.PlaneKind = plane.PlaneKind;
  cursorPlane_.Value = plane.Value;
  cursorPlaneAttribute_->PropagateValue();
}

// Changes the kind alone and leaves the plane's value as it was. The kind is kept in eight bits,
// so 256 would become 0.
void TklDesignManager::SetCursorPlaneIndex(int kind) {
  cursorPlane_.PlaneKind = static_cast<std::uint8_t>(kind);
  cursorPlaneAttribute_->PropagateValue();
}

// A null value or an object of another class is ignored and leaves the plane unchanged.
void TklDesignManager::SetCursorPlaneValue(TklObject* value) {
  // A binding carries the value here; it travels on to the other bindings.
  if (const auto* plane = dynamic_cast<const TklCursorPlane*>(value)) SetCursorPlane(*plane);
}

// Adds one to the base class's answer for each field that holds the object, so one held as both
// second object and dialog form adds two. Null returns early, because the empty fields would
// otherwise all match it.
int TklDesignManager::CompareTo(const TklEventObject* other) const {
  int answer = TklOperationsObject::CompareTo(other);
  if (!other) return answer;
  const TklEventObject* held[] = {commandAction_, secondObject_, dialogForm_, popupMenu_};
  for (const TklEventObject* reference : held) {
    if (reference == other) ++answer;
  }
  return answer;
}

const std::type_info& TklDesignManager::DesignClass() const { return typeid(Assemblytyp); }

TklView* TklDesignManager::GetCADView() const { return cadSystem_ ? cadSystem_->GetView() : nullptr; }

// The matrix is set in any case: without a view it is the identity, and the null answer tells the
// caller so.
TklView* TklDesignManager::GetViewTransform(TqmMatrixRec& matrix) const {
  matrix.SetIdentity();
  TklView* view = GetCADView();
  if (view) view->GetViewMatrix(matrix);
  return view;
}

void TklDesignManager::SetName(const std::string& name) {
  name_ = name;
  SignalNameChanged();
}

void TklDesignManager::TimedUpdate() {
  // Looks at how long the last measured update took. With a limit of 3000, an update measured at
  // 3500 makes later timed updates return here, until a direct UpdateNow or StartUpdateStopwatch
  // puts a new stopwatch in place.
  if (stopwatch_->IsOverLimit()) return;
  UpdateNow();
}

TklTime& TklDesignManager::StartUpdateStopwatch() {
  // Made anew so that a changed limit takes effect.
  stopwatch_ = std::make_unique<TklTime>(UpdateTimeLimit(), clock_);
  stopwatch_->Start();
  return *stopwatch_;
}

void TklDesignManager::UpdateNow() {
  TklTime& stopwatch = StartUpdateStopwatch();
  RefreshRepresentations();
  stopwatch.Stop();
}

void TklDesignManager::RefreshRepresentations() {
  if (Assemblytyp* design = GetDesign()) design->ShowAllRequestedRepresentations();
}

void TklDesignManager::ShowAllSelectedRepresentations() {
  if (Assemblytyp* design = GetDesign()) design->ShowAllSelectedRepresentations();
}

void TklDesignManager::ShowRequestedOfSelected() {
  if (!GetDesign()) return;
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) selected.GetPart(i)->ShowRequestedRepresentation();
}

void TklDesignManager::ShowSelectedOfSelected() {
  if (!GetDesign()) return;
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) selected.GetPart(i)->ShowSelectedRepresentation();
}

// Compares addresses only and never looks into the object, so an owner that is not a part of this
// design simply gives null.
Partyp* TklDesignManager::FindDesignPart(const TklEventObject* object) const {
  Assemblytyp* design = GetDesign();
  if (!object || !design) return nullptr;
  // The design numbers its parts from 1, while the TklParts lists in this class count from 0.
  for (int i = 1; i <= design->PartCount(); ++i) {
    if (design->GetPart(i) == object) return design->GetPart(i);
  }
  return nullptr;
}

void TklDesignManager::DeleteSelectedParts() {
  Assemblytyp* design = GetDesign();
  if (!design) return;
  // The parts are copied out first, because each freed part leaves the selected list and would
  // shift the indices of a loop running over it.
  std::vector<Partyp*> doomed;
  const TklParts& selected = GetSelectedParts();
  for (int i = 0; i < selected.Count(); ++i) doomed.push_back(selected.GetPart(i));
  // A part leaving this way fires no change of the design and marks no part
  // changed: the edit is marked here, for the save question and for the
  // undo step. A freed part unlinks itself and leaves its design and every
  // role list; the neighbours it lets go of are marked changed, and no
  // snapshot may catch the design half cut while the parts go.
  if (!doomed.empty()) busy_ = true;
  // While this is set SnapshotIfModified returns at once, even though the neighbours of the freed
  // parts are marked changed.
  freeingParts_ = true;
  try {
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) TklEventObject::FreeIfAssigned(*it);
  } catch (...) {
    // Cleared on the way out of an exception too; left set, it would keep every later edit from
    // being recorded for undo.
    freeingParts_ = false;
    throw;
  }
  freeingParts_ = false;
  if (!doomed.empty()) partsRemoved_ = true;
  design->ShowAllSelectedRepresentations();
  Regenerate();
  RefreshDisplay();
}

// Finds the parts through the owners of the selected entities. The set starts with what the list
// already holds, so a part with three selected entities, or one the caller had added before,
// appears once. Owners that are not parts of this design are passed over.
void TklDesignManager::CollectSelectedParts(TklParts& out) {
  if (!GetDesign()) return;
  std::unordered_set<const TklObject*> seen;
  for (int i = 0; i < out.Count(); ++i) seen.insert(out.GetPart(i));
  TklEntities* selected = GetSelectedEntities();
  for (int i = 0; i < selected->Count(); ++i) {
    TklEventObject* owner = selected->Items(i)->Owner();
    if (owner && parts_.IsDesignPart(static_cast<Partyp*>(owner)) && seen.insert(owner).second) {
      out.AddPart(static_cast<Partyp*>(owner));
    }
  }
}

void TklDesignManager::CollectDesignEntities(TklEntities& out) const {
  if (!GetDesign()) return;
  TklParts parts;
  GetDesign()->AddAllPartsTo(parts);
  CollectPartEntities(parts, out);
}

// Adds to the list and then selects all of it, so entities the caller had already put in are
// selected as well.
void TklDesignManager::SelectPartEntities(const TklParts& parts, TklEntities& list) {
  CollectPartEntities(parts, list);
  SetSelectedEntities(&list);
}

void TklDesignManager::CollectEntityParts(TklEntities& group, int depth, TklParts& out, int depthLimit) const {
  for (int i = 0; i < group.Count(); ++i) {
    TklEntity* entity = group.Items(i);
    if (!entity) continue;
    if (entity->Owner()) out.Add(entity->Owner());
    auto* inner = dynamic_cast<TklEntities*>(entity);
    // The top call goes one level down whatever the limit is, so limits 0 and 1 give the same
    // result: the group's own items and those one group below. A limit of 2 reaches one level
    // further.
    if (inner && (depth == 0 || depth < depthLimit)) CollectEntityParts(*inner, depth + 1, out, depthLimit);
  }
}

void TklDesignManager::GetDesignExtents(TqmExtentsBoxRec& box) const {
  if (Assemblytyp* design = GetDesign()) design->GetExtentsRect(box);
}

// Listeners hear of the entity first, then of the part if the hit belongs to one of this design.
// The picked fields are set only while these signals run, so a listener has to take what it needs
// there and then.
void TklDesignManager::HandleEntityPicked(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  if (!packet) return;
  TklEntity* hit = packet->BestHit();
  Partyp* part = hit ? FindDesignPart(hit->Owner()) : nullptr;
  pickedPacket_ = packet;
  SignalEntityPicked();
  if (part) {
    pickedPart_ = part;
    SignalPartPicked();
  }
  pickedPacket_ = nullptr;
  pickedPart_ = nullptr;
  // A listener that sets the packet's second flag to something other than 0 keeps the selection
  // from being toggled. TogglePickedEntity sets the flag itself, so a packet that arrives again
  // does not undo its own pick.
  if (packet->SecondFlag() == 0) TogglePickedEntity(*packet);
}

// The previous part is put back afterwards, so a call made while HandleEntityPicked is still
// signalling does not take away the part its remaining listeners read.
void TklDesignManager::FirePickedPart(Partyp* part) {
  Partyp* outer = pickedPart_;
  pickedPart_ = part;
  SignalPartPicked();
  pickedPart_ = outer;
}

void TklDesignManager::TogglePickedEntity(TklSelectEntityPacket& packet) {
  if (TklEntity* hit = packet.BestHit()) {
    // The selected role works on its own list, never on a list it was given.
    auto toggled = std::make_unique<TklEntities>();
    // Copies the selection without the hit, and adds the hit if it was not there: with A and B
    // selected, picking B leaves A, and picking C gives A, B and C.
    TklEntities* selected = GetSelectedEntities();
    bool removed = false;
    for (int i = 0; i < selected->Count(); ++i) {
      if (selected->Items(i) == hit) {
        removed = true;
      } else {
        toggled->Add(selected->Items(i));
      }
    }
    if (!removed) toggled->Add(hit);
    SetSelectedEntities(toggled.get());
    // Emptied before the temporary list is destroyed, since its entities belong to the recorded
    // tree and not to this list.
    toggled->Clear();
    parts_.Selected().EntitiesFromParts();
    PushEntitiesAndRefresh();
  }
  // Set even when nothing was hit, so that an empty pick counts as handled too.
  packet.SetSecondFlag(1);
}

void TklDesignManager::DumpDesign(TklStream& stream) const {
  Assemblytyp* design = GetDesign();
  if (!design) return;
  stream.NewLine();
  stream.Indent();
  stream.WriteLine("Manager:" + ClassName());
  design->DumpPartsWithIDs(stream);
  stream.Outdent();
  stream.NewLine();
}

void TklDesignManager::DumpDesignNodeSets(TklStream& stream) const {
  Assemblytyp* design = GetDesign();
  if (!design) return;
  stream.NewLine();
  stream.WriteLine("Manager:" + ClassName());
  design->DumpNodeSets(stream);
  stream.NewLine();
}

// The headings go to the debug transcript and the entities to the stream given, which need not be
// the same place.
void TklDesignManager::DumpEntities(TklStream& stream) const {
  TqnTranscript* debug = DebugTranscript();
  if (debug) {
    debug->NewLine();
    debug->WriteLine("Manager:" + ClassName());
  }
  // The extra role is not dumped.
  const std::pair<const char*, TklEntities*> roles[] = {{"Entities", GetEntities()},
                                                        {"Displayed Entities", GetDisplayedEntities()},
                                                        {"Selectable Entities", GetSelectableEntities()},
                                                        {"Selected Entities", GetSelectedEntities()}};
  for (const auto& [heading, list] : roles) {
    // Written before the list is tested, so a role without a list still shows as a bare heading.
    if (debug) debug->WriteLine(heading);
    if (!list) continue;
    stream.Indent();
    list->Dump(stream);
    stream.Outdent();
  }
}

void TklDesignManager::ReportDesign() const {
  TqnTranscript* transcript = CurrentTranscript();
  Assemblytyp* design = GetDesign();
  if (!transcript || !design) return;
  transcript->Flush();
  transcript->NewLine();
  design->WriteReport("", *transcript);
  transcript->Flush();
}

void TklDesignManager::ReportSelected() {
  TqnTranscript* transcript = CurrentTranscript();
  Assemblytyp* design = GetDesign();
  if (!transcript || !design) return;
  transcript->Flush();
  transcript->NewLine();
  design->WriteReportOfParts(GetSelectedParts(), "", *transcript);
  transcript->Flush();
}

void TklDesignManager::NotifyDesignChanged() { SignalDesignChanged(); }

// Holds one handler at a time: the former one is disconnected first, and the new one is remembered
// because disconnecting needs the same handler again. The constructor sets HandleDesignChanged,
// which a later call replaces.
void TklDesignManager::SetDesignChangedHandler(const TklHandler& handler) {
  ClearDesignChangedHandler();
  designChangedHandler_ = handler;
  ConnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklDesignManager, SignalDesignChanged)), handler);
}

void TklDesignManager::ClearDesignChangedHandler() {
  // Makes the call repeatable: after the first one there is no handler left to disconnect.
  if (!designChangedHandler_) return;
  DisconnectHandler(this, TklSignalKey(this, TKL_OPERATION(TklDesignManager, SignalDesignChanged)),
                    designChangedHandler_);
  designChangedHandler_ = {};
}

void TklDesignManager::HandleDesignChanged(TklEventObject*, TklSIGArgs*) { Regenerate(); }

void TklDesignManager::RequestSelection(std::int32_t n) {
  requestedSelection_ = n;
  SignalSelectionRequested();
}

// Each use defines one method that fires its own signal with a single argument. The argument is
// read when the signal fires, so a method that announces a field has to store it first, as the
// setters and HandleEntityPicked do.
#define KEL_DESIGN_MANAGER_SIGNAL(Name, Argument)                                                   \
  void TklDesignManager::Name(TklSIGArgs* callerArgs) {                                             \
    FireOneArg(Argument, callerArgs, TklSignalKey(this, TKL_OPERATION(TklDesignManager, Name))); \
  }

KEL_DESIGN_MANAGER_SIGNAL(SignalEntityPicked, pickedPacket_)
KEL_DESIGN_MANAGER_SIGNAL(SignalPartPicked, pickedPart_)
KEL_DESIGN_MANAGER_SIGNAL(SignalCommandActionChanged, reinterpret_cast<const TklObject*>(commandAction_))
KEL_DESIGN_MANAGER_SIGNAL(SignalSecondCADObjectChanged, secondObject_)
KEL_DESIGN_MANAGER_SIGNAL(SignalDialogFormChanged, dialogForm_)
KEL_DESIGN_MANAGER_SIGNAL(SignalPopupMenuChanged, popupMenu_)
KEL_DESIGN_MANAGER_SIGNAL(SignalSelectionRefreshed, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalDisplayRefreshed, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalFirstDisplayFlagChanged, firstDisplayFlag_)
KEL_DESIGN_MANAGER_SIGNAL(SignalSecondDisplayFlagChanged, secondDisplayFlag_)
KEL_DESIGN_MANAGER_SIGNAL(SignalSelectAllRequested, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalSelectLinkedRequested, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalUnselectAllRequested, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalSelectionRequested, requestedSelection_)
KEL_DESIGN_MANAGER_SIGNAL(SignalDesignChanged, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalDesignModified, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalNameChanged, this)
KEL_DESIGN_MANAGER_SIGNAL(SignalDesignAttached, this)

#undef KEL_DESIGN_MANAGER_SIGNAL

// Carries the caller's list (the viewport to zoom to); without one, the manager.
void TklDesignManager::SignalZoomWindow(TklSIGArgs* callerArgs) {
  const TklSignalKey signal(this, TKL_OPERATION(TklDesignManager, SignalZoomWindow));
  if (callerArgs) {
    Fire(callerArgs, signal);
  } else {
    FireOneArg(this, nullptr, signal);
  }
}

// Removed parts are counted separately, because their leaving puts no mark on the design itself.
// Without an undo target the answer is false.
bool TklDesignManager::IsModified() const {
  const Assemblytyp* target = GetUndoTarget();
  return target && (target->IsModified() || partsRemoved_);
}

// Clearing forgets removed parts as well, or IsModified would stay true after a snapshot. Setting
// the mark leaves partsRemoved_ alone.
void TklDesignManager::SetModified(bool value) {
  if (!value) partsRemoved_ = false;
  if (Assemblytyp* target = GetUndoTarget()) target->SetModified(value ? 1 : 0);
}

bool TklDesignManager::CanUndo() const { return IsUndoEnabled() && GetUndoTarget() && undo_->CanUndo(); }

bool TklDesignManager::CanRedo() const { return IsUndoEnabled() && GetUndoTarget() && undo_->CanRedo(); }

void TklDesignManager::TakeSnapshot() {
  if (!IsUndoEnabled() || !GetUndoTarget()) return;
  // The weld display is stored only when a snapshot was really saved; otherwise it would be
  // written onto a state that is already in the ring.
  if (undo_->SaveSnapshot("", *GetUndoTarget())) undo_->KeepWelded(ShowsWelded());
}

// Only an unmodified design matches the current state of the ring. With an unrecorded edit, what
// is shown now does not belong to that state.
void TklDesignManager::KeepWeldWithState() {
  if (IsUndoEnabled() && GetUndoTarget() && !IsModified()) undo_->KeepWelded(ShowsWelded());
}

void TklDesignManager::SnapshotIfModified() {
  if (freeingParts_ || !IsModified()) return;
  busy_ = true;
  TakeSnapshot();
  // The edit is now in the ring; clearing the mark keeps the next call from recording it a second
  // time.
  SetModified(false);
}

// Leaves the ring empty without an undo target, else with the present design as its only state.
void TklDesignManager::ResetUndo() {
  if (!IsUndoEnabled()) return;
  undo_->ResetRing();
  if (!GetUndoTarget()) return;
  TakeSnapshot();
  SetModified(false);
}

void TklDesignManager::StepUndo(bool undo) {
  // An edit made since the operations were last updated is not in the ring
  // yet (a cut chosen from the menu on a real window system is one): it is
  // recorded first, so Undo takes back that edit and not the one before it.
  if (IsUndoEnabled() && GetUndoTarget()) TklDesignManager::SnapshotIfModified();
  // Asked only after the snapshot above, because an edit just recorded can change the answer for
  // Undo and for Redo.
  if (undo ? !CanUndo() : !CanRedo()) return;
  // The state left keeps how it shows its weld now, so that coming back to
  // it shows it so again.
  KeepWeldWithState();
  Assemblytyp& target = *GetUndoTarget();
  // The parts are replaced by those read: the roles let go of the old ones
  // first and are rebuilt from the design afterwards.
  ClearAllRoles();
  Assemblytyp* design = GetDesign();
  // The parts manager is taken off the design while its parts are exchanged, and put back on it
  // whether or not the step worked.
  parts_.SetDesign(nullptr);
  const TklResult<> stepped = undo ? undo_->UndoDesign(target) : undo_->RedoDesign(target);
  parts_.SetDesign(design);
  // A failed step leaves the modified mark and the weld display as they were. The display is
  // rebuilt in both cases, because the roles were cleared above, and the failure is reported last,
  // when the window is whole again.
  if (stepped) {
    SetModified(false);
    busy_ = true;
    ShowWelded(undo_->CurrentWelded());
  }
  Regenerate();
  RefreshDisplay();
  if (!stepped) ReportUndoFailed(undo, stepped.Reason());
}

void TklDesignManager::Undo() { StepUndo(true); }

void TklDesignManager::Redo() { StepUndo(false); }

TklEntities* TklDesignManager::GetDisplayedEntities() const {
  return const_cast<TklPartsManager&>(parts_).Displayed().GetRoleEntities();
}
TklEntities* TklDesignManager::GetSelectableEntities() const {
  return const_cast<TklPartsManager&>(parts_).Selectable().GetRoleEntities();
}
TklEntities* TklDesignManager::GetExtraEntities() const {
  return const_cast<TklPartsManager&>(parts_).Extra().GetRoleEntities();
}
TklEntities* TklDesignManager::GetSelectedEntities() const {
  return const_cast<TklPartsManager&>(parts_).Selected().GetRoleEntities();
}

Partyp* TklDesignManager::SingleSelectedPart() {
  const TklParts& selected = GetSelectedParts();
  return selected.Count() == 1 ? selected.GetPart(0) : nullptr;
}

// A null part gives an empty list, which clears the selection.
void TklDesignManager::SelectPart(Partyp* part) {
  TklParts list;
  if (part) list.AddPart(part);
  SetSelectedParts(list);
}

// Takes the tree over: FlushDiscardedEntities or the destructor frees it. A tree already waiting
// is not added again, since each entry is freed once and a second one would free it twice.
void TklDesignManager::DiscardEntities(TklEntities* group) {
  if (group && std::find(discarded_.begin(), discarded_.end(), group) == discarded_.end()) {
    discarded_.push_back(group);
  }
}

// For use before a tree goes: a role that shows the tree itself or a group inside it is emptied,
// so that it does not point at freed entities.
void TklDesignManager::ReleaseRolesIn(const TklEntities* tree) {
  if (!tree) return;
  const auto within = [tree](const TklEntities* shown) { return shown == tree || tree->Contains(shown); };
  if (within(GetDisplayedEntities())) SetDisplayedEntities(nullptr);
  if (within(GetSelectableEntities())) SetSelectableEntities(nullptr);
  if (within(GetExtraEntities())) SetExtraEntities(nullptr);
  if (within(GetSelectedEntities())) SetSelectedEntities(nullptr);
}

void TklDesignManager::FlushDiscardedEntities() {
  // A tree the CAD system still draws from stays until it holds a newer one.
  const TklEntities* held = cadSystem_ ? cadSystem_->GetEntities() : nullptr;
  std::vector<TklEntities*> kept;
  for (TklEntities* tree : discarded_) {
    if (tree == held) {
      kept.push_back(tree);
    } else {
      FreeTree(tree);
    }
  }
  discarded_ = std::move(kept);
}

TklEntity* TklDesignManager::FindPartEntity(const TklEventObject* owner) const {
  // A null owner has to be turned away here, as FindOwned would take it to mean the first entity
  // that has no owner.
  return owner ? FindOwned(GetEntities(), owner) : nullptr;
}

// Starts the set with the entities the group already holds, so none is added twice. The overload
// that fills a vector starts with an empty set and does not look at what the vector holds. Both
// end in the third one, which searches the present tree.
void TklDesignManager::CollectPartEntities(const TklParts& parts, TklEntities& out) const {
  TklObjectSet added(static_cast<std::size_t>(out.Count()));
  for (int i = 0; i < out.Count(); ++i) added.Insert(out.Items(i));
  std::vector<TklEntity*> found;
  CollectPartEntities(parts, added, found);
  for (TklEntity* entity : found) out.Add(entity);
}

void TklDesignManager::CollectPartEntities(const TklParts& parts, std::vector<TklEntity*>& out) const {
  // A part's entities are usually one group.
  TklObjectSet added(static_cast<std::size_t>(parts.Count()));
  CollectPartEntities(parts, added, out);
}

void TklDesignManager::CollectPartEntities(const TklParts& parts, TklObjectSet& added,
                                           std::vector<TklEntity*>& out) const {
  if (parts.IsEmpty()) return;
  const TklObjectSet owners = ObjectSetOf(parts);
  CollectOwnedEntities(GetEntities(), owners, added, out);
}

// The packet may be the sender itself or one of the arguments. The sender is preferred, then the
// first argument that is a packet; null means there was none, and HandleEntityPicked then does
// nothing.
TklSelectEntityPacket* UnpackPickPacket(TklEventObject* sender, TklSIGArgs* args) {
  auto* packet = dynamic_cast<TklSelectEntityPacket*>(sender);
  for (int i = 0; !packet && args && i < args->Count(); ++i) {
    packet = dynamic_cast<TklSelectEntityPacket*>(args->Item(i).Object());
  }
  return packet;
}

// Records the entities with HandleEntityPicked as their pick handler, which is how a pick in the
// view finds its way back to this manager. The cast is needed because a listener is taken as a
// non-const object.
TklOwnedEntity<TklEntities> TklDesignManager::GeneratePartsEntities(const TklParts& parts,
                                                                    const TklPartDrawCallback& drawer,
                                                                    TklProgress* progress) const {
  auto* self = const_cast<TklDesignManager*>(this);
  return GeneratePartsEntitiesFor(parts, drawer, self,
                                  TklHandler(self, TKL_OPERATION(TklDesignManager, HandleEntityPicked)), progress);
}

TklOwnedEntity<TklEntities> TklDesignManager::GeneratePartsEntitiesFor(const TklParts& parts,
                                                                       const TklPartDrawCallback& drawer,
                                                                       TklObject* listener, const TklHandler& picked,
                                                                       TklProgress* progress) {
  const auto generate = [&](TklCADStream& stream) {
    for (int i = 0; i < parts.Count(); ++i) {
      if (Partyp* part = parts.GetPart(i)) part->DrawAsEntityGroup(stream, drawer, nullptr);
      // Stepped for an empty place in the list too, so that the progress reaches the maximum set
      // from the count.
      if (progress) progress->StepIt();
    }
  };
  if (!progress) return TklDesignCADStream::RecordEntitiesFor(listener, picked, generate);
  TklOwnedEntity<TklEntities> result;
  progress->SetMin(0);
  progress->SetMax(parts.Count());
  progress->SetStep(1);
  progress->Run([&] { result = TklDesignCADStream::RecordEntitiesFor(listener, picked, generate); });
  return result;
}

namespace {

TklLineEntity* FirstLineBelow(TklEntity* entity) {
  if (auto* line = dynamic_cast<TklLineEntity*>(entity)) return line;
  auto* group = entity ? entity->AsGroup() : nullptr;
  if (!group) return nullptr;
  for (int i = 0; i < group->Count(); ++i)
    if (TklLineEntity* line = FirstLineBelow(group->Items(i))) return line;
  return nullptr;
}

}  // namespace

// Draws the centre line alone, with no listener since the entities are not shown for picking, and
// takes the first line found in the recording. The caller owns the result, which is null when
// nothing was drawn as a line.
TklOwnedEntity<TklLineEntity> TklDesignManager::FindPartCentreLine(Partyp& part) {
  TklParts parts;
  parts.AddPart(&part);
  TklOwnedEntity<TklEntities> recorded = GeneratePartsEntitiesFor(parts, &Partyp::DrawCentreLineCallback, nullptr, {});
  TklLineEntity* line = FirstLineBelow(recorded.get());
  // Taken out of the recorded group, which is freed at the end of this method and would take the
  // line with it.
  if (line) recorded->RemoveEntity(line);
  return TklOwnedEntity<TklLineEntity>(line);
}

TklOwnedEntity<TklEntities> TklDesignManager::GenerateDefaultEntities(const TklPartDrawCallback& drawer) const {
  TklParts parts;
  if (GetDesign()) GetDesign()->AddAllPartsTo(parts);
  return GeneratePartsEntities(parts, drawer, progress_);
}

// Ends with nothing selected, where RegenerateKeepSelection carries the selection over to the new
// tree.
void TklDesignManager::RegenerateAll() {
  RegenerateKeepSelection(&DrawPart);
  SetSelectedEntities(nullptr);
}

void TklDesignManager::RegenerateKeepSelection(const TklPartDrawCallback& drawer) {
  // Has to come first: the displayed and selectable roles below are set from GetEntities, which
  // must already answer the new tree. release() gives the tree up to this manager.
  SetEntities(GenerateDefaultEntities(drawer).release());
  SetDisplayedEntities(GetEntities());
  SetSelectableEntities(GetEntities());
  SetExtraEntities(nullptr);
  // The selection is kept by its parts: its entities are taken from the new
  // tree, so none of them is freed with the old one.
  parts_.Selected().EntitiesFromParts();
}

void TklDesignManager::ClearAllRoles() {
  SetEntities(nullptr);
  SetDisplayedEntities(nullptr);
  SetSelectableEntities(nullptr);
  SetExtraEntities(nullptr);
  SetSelectedEntities(nullptr);
}

// The full path after a change of the design: new tree, roles rebuilt on it, then the push.
// Pushing earlier would hand the CAD system roles that still belong to the old tree.
void TklDesignManager::RegenerateDisplay() {
  RegenerateKeepSelection(&DrawPart);
  parts_.RebuildRoles();
  PushEntitiesAndRedraw();
}

void TklDesignManager::PushEntities() {
  // Nothing is flushed without a CAD system either; discarded trees then wait for a later push or
  // for the destructor.
  if (!cadSystem_) return;
  cadSystem_->SetEntities(GetEntities());
  cadSystem_->SetDisplayedEntities(GetDisplayedEntities());
  cadSystem_->SetSelectableEntities(GetSelectableEntities());
  cadSystem_->SetExtraEntities(GetExtraEntities());
  cadSystem_->SetSelectedEntities(GetSelectedEntities());
  cadSystem_->SetCommandAction(commandAction_);
  cadSystem_->SetSecondObject(secondObject_);
  cadSystem_->SetFirstDisplayFlag(firstDisplayFlag_);
  cadSystem_->SetSecondDisplayFlag(secondDisplayFlag_);
  // Comes last, because the CAD system must have been given the new tree before the one it drew
  // from can be freed.
  FlushDiscardedEntities();
}

// Redraws the view and announces a refreshed display, while PushEntitiesAndRefresh below only
// repaints it and announces a refreshed selection. Both signals are fired without a CAD system
// too.
void TklDesignManager::PushEntitiesAndRedraw() {
  PushEntities();
  if (cadSystem_) cadSystem_->Redraw();
  SignalDisplayRefreshed();
}

void TklDesignManager::PushEntitiesAndRefresh() {
  PushEntities();
  if (cadSystem_) cadSystem_->PaintAll();
  SignalSelectionRefreshed();
}
