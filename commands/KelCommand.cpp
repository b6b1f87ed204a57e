/*
 * Runs the shared machinery of interactive commands: the references a command holds, its signals,
 * and the tree in which commands nest. A command holds its action, owner, overlay and popup menu
 * as raw pointers, and one handler clears them when the object behind them is destroyed. State
 * changes go out as signals, five of which have a replaceable hook handler. A composite owns its
 * children and listens to them, so starts, hand-overs and additions climb from the leaf towards
 * the root, while owner, enabling and reset go down. Questions such as which command can run next
 * are answered by recursion through the children.
 */
#include "commands/KelCommand.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "model/KestAssembly.h"
#include "foundation/KelTranscript.h"

#include <utility>

#define KEL_COMMAND_KEY(Object, Name) TklSignalKey(Object, TKL_OPERATION(TklCommand, Name))

// The defaults go through the same hook setters that later callers use, so a replacement finds the
// default recorded and disconnects it.
TklCommand::TklCommand() {
  SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklCommand, HandleStarted)));
  SetSuspendedHandler(this, TklHandler(this, TKL_OPERATION(TklCommand, HandleSuspended)));
  SetRedisplayHandler(this, TklHandler(this, TKL_OPERATION(TklCommand, HandleRedisplay)));
  SetCompletionHandler(this, TklHandler(this, TKL_OPERATION(TklCommand, HandleCompletionChanged)));
  // Virtual, but during construction this runs TklCommand's own version, so no child list is
  // touched.
  SetFocusHandler(this, TklHandler(this, TKL_OPERATION(TklCommand, HandleFocusRequested)));
}

TklCommand::~TklCommand() {
  // Lets go of the objects it watches; the action it made goes with it, and
  // the overlay it frees first leaves the owner's roles.
  if (owner_ && overlay_) owner_->ReleaseRolesIn(overlay_);
  // The pointers are copied before the fields are cleared, because Watch keeps watching an object
  // that a field still holds.
  TklEventObject* watched[] = {action_, owner_, overlay_, popupMenu_};
  action_ = nullptr;
  owner_ = nullptr;
  popupMenu_ = nullptr;
  for (TklEventObject* object : watched) {
    if (object && object != overlay_) Watch(object, nullptr);
  }
  if (overlay_) {
    Watch(overlay_, nullptr);
    TklEntityFree()(overlay_);
    overlay_ = nullptr;
  }
  FreeOwnDialogForm();
  // Freed after the loop has ended its watch, so its destruction does not call back into this
  // command.
  ownedAction_.reset();
}

// Callers change the field first and then call this. One handler serves the five watched fields,
// so the old object is let go only when none of them holds it any longer. If the same object were
// both popup menu and form messenger, replacing the menu would leave the watch in place for the
// messenger.
void TklCommand::Watch(TklEventObject* old, TklEventObject* object) {
  const TklHandler handler(this, TKL_OPERATION(TklCommand, HandleReferenceDestroyed));
  const auto held = [this](const TklEventObject* candidate) {
    return candidate == action_ || candidate == owner_ || candidate == overlay_ || candidate == popupMenu_ ||
           candidate == formMessenger_;
  };
  if (old != object) TklMoveWatch(this, handler, old && !held(old) ? old : nullptr, object);
}

// The sender is only compared by address. The tests are not exclusive, since one object may sit in
// several fields. DetachAction is not run for an action that goes this way.
void TklCommand::HandleReferenceDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (action_ == sender) action_ = nullptr;
  // Somebody else is already destroying the action, so the unique_ptr must give it up or it would
  // be deleted twice.
  if (ownedAction_.get() == sender) (void)ownedAction_.release();
  if (owner_ == sender) owner_ = nullptr;
  if (overlay_ == sender) overlay_ = nullptr;
  if (popupMenu_ == sender) popupMenu_ = nullptr;
  // The form is known to be gone through its messenger, so both pointers are cleared together.
  if (formMessenger_ && formMessenger_ == sender) {
    formMessenger_ = nullptr;
    form_ = nullptr;
  }
}

// DetachAction runs while the old action is still the current one, AttachAction once the new one
// is stored and watched. Setting the same action again runs neither.
void TklCommand::SetAction(TklAction* action) {
  TklAction* old = action_;
  if (old == action) return;
  if (old) DetachAction(old);
  action_ = action;
  Watch(old, action);
  if (action) AttachAction(action);
}

// The reference moves first: the assignment then frees the action owned before, which by that time
// is detached and unwatched. In the reverse order SetAction would detach an action already freed.
void TklCommand::SetOwnAction(std::unique_ptr<TklAction> action) {
  SetAction(action.get());
  ownedAction_ = std::move(action);
}

// The reference is dropped only if it still points to the owned action; another action set in the
// meantime stays. Returns null if the command owns none.
std::unique_ptr<TklAction> TklCommand::TakeOwnAction() {
  if (ownedAction_ && action_ == ownedAction_.get()) SetAction(nullptr);
  return std::move(ownedAction_);
}

// The command takes the group over. Setting the same group must return early, or the overlay just
// kept would be discarded. The field changes before Watch, which would otherwise still count the
// old group as held.
void TklCommand::SetOverlayEntities(TklEntities* group) {
  TklEntities* old = overlay_;
  if (old == group) return;
  overlay_ = group;
  Watch(old, group);
  if (!old) return;
  if (owner_) {
    // The roles the overlay was shown in let go of it before it can be freed.
    owner_->ReleaseRolesIn(old);
    owner_->DiscardEntities(old);
  } else {
    TklEntityFree()(old);
  }
}

void TklCommand::SetOwner(TklDesignManager* owner) {
  TklEventObject* old = owner_;
  owner_ = owner;
  Watch(old, owner);
}

// Signals on every call, even if the value stays the same or becomes false.
void TklCommand::SetComplete(bool value) {
  complete_ = value;
  SignalCompletionChanged();
}

bool TklCommand::IsActive() const {
  return owner_ && owner_->IsCurrentCommand(this);
}

void TklCommand::Finish() {
  // The current command is completed by its command manager, which switches
  // to the next; any other only records that its work is done.
  if (owner_ && IsActive()) {
    owner_->CompleteCommand(this);
  } else {
    SetComplete(true);
  }
}

void TklCommand::SetName(const std::string& name) {
  name_ = name;
  SignalNameChanged();
}

// One flag anywhere on the way to the root is enough: set on a composite, it holds for the
// commands nested below it.
bool TklCommand::IsEscapeOnRequest() const {
  for (const TklCommand* command = this; command; command = command->parent_) {
    if (command->escapeOnRequest_) return true;
  }
  return false;
}

// Clears the completion directly, so no completion signal is fired. With the count back at 0 the
// next Start runs FirstStart again. The action, owner and popup menu stay.
void TklCommand::Reset() {
  complete_ = false;
  SetOverlayEntities(nullptr);
  startCount_ = 0;
  cancelled_ = false;
  enabled_ = true;
}

TklEventObject* TklCommand::GetPopupMenu() const {
  if (popupMenu_) return popupMenu_;
  return parent_ ? static_cast<const TklCommand*>(parent_)->GetPopupMenu() : nullptr;
}

// A null menu removes only the command's own, so the owner is then given the nearest ancestor's
// menu, if there is one.
void TklCommand::SetPopupMenu(TklEventObject* menu) {
  TklEventObject* old = popupMenu_;
  popupMenu_ = menu;
  Watch(old, menu);
  ApplyPopupMenu();
}

// Compares the menu found up the chain, not just the own one; if the chain has none, a menu the
// owner shows is taken away.
void TklCommand::ApplyPopupMenu() {
  if (owner_ && owner_->GetPopupMenu() != GetPopupMenu()) owner_->SetPopupMenu(GetPopupMenu());
}

// Leaves popupMenu_ untouched, so a later ApplyPopupMenu can bring the menu back.
void TklCommand::ClearPopupMenu() {
  if (GetPopupMenu() && owner_) owner_->SetPopupMenu(nullptr);
}

// The loop does not stop at the first match, so the outermost escapable command wins, and the
// search includes this command. With an escapable leaf, a middle that is not and an escapable
// root, the root is returned; with none, null.
TklCommand* TklCommand::FindEscapableAncestor() {
  TklCommand* found = nullptr;
  for (TklCommand* command = this; command; command = command->parent_) {
    if (command->IsEscapable()) found = command;
  }
  return found;
}

// Climbs until some ancestor overrides it; at the root the default does nothing.
void TklCommand::ParentRefresh() {
  if (parent_) parent_->ParentRefresh();
}

bool TklCommand::ParentQuery() { return parent_ && parent_->ParentQuery(); }

// The objects live until the members are destroyed, which is after the destructor's body has dealt
// with the overlay and the owned action.
void TklCommand::OwnObject(std::unique_ptr<TklEventObject> object) { ownedObjects_.push_back(std::move(object)); }

void TklCommand::RedrawOwner() {
  if (owner_) owner_->PushEntitiesAndRedraw();
}

void TklCommand::RefreshOwnerDisplay() {
  if (owner_) owner_->RefreshDisplay();
}

void TklCommand::RefreshOwnerSelection() {
  if (owner_) owner_->PushEntitiesAndRefresh();
}

// The owner supplies the design, but the tree is made by a class function without it, unlike
// OwnerPickablePartsEntities. An owner without design gives a tree made from an empty part list.
TklOwnedEntity<TklEntities> TklCommand::OwnerDesignEntities() const {
  if (!owner_) return nullptr;
  TklParts parts;
  if (owner_->GetDesign()) owner_->GetDesign()->AddAllPartsTo(parts);
  return TklDesignManager::GeneratePartsEntitiesFor(parts, &TklDesignManager::DrawPart, nullptr, {});
}

TklOwnedEntity<TklEntities> TklCommand::OwnerPartsEntities(const TklParts& parts) const {
  if (!owner_) return nullptr;
  return TklDesignManager::GeneratePartsEntitiesFor(parts, &TklDesignManager::DrawPart, nullptr, {});
}

TklOwnedEntity<TklEntities> TklCommand::OwnerPickablePartsEntities(const TklParts& parts) const {
  return owner_ ? owner_->GeneratePartsEntities(parts, &TklDesignManager::DrawPart) : nullptr;
}

TklProgress* TklCommand::OwnerProgress() const { return owner_ ? owner_->GetProgress() : nullptr; }
TklProgress* TklCommand::OwnerSecondProgress() const { return owner_ ? owner_->GetSecondProgress() : nullptr; }

TklDialogForm* TklCommand::GetDialogForm() const {
  if (form_) return form_;
  return parent_ ? static_cast<const TklCommand*>(parent_)->GetDialogForm() : nullptr;
}

// GetDialogForm also finds inherited forms, so the walk passes commands without a form of their
// own. If only the middle of three commands has one, the leaf and the middle both see it and the
// root does not: the middle is returned. Without any form the result is this command, never null.
TklCommand* TklCommand::OutermostWithDialogForm() {
  TklCommand* found = this;
  for (TklCommand* command = this; command; command = command->parent_) {
    if (command->GetDialogForm()) found = command;
  }
  return found;
}

// Tests the own form, so one inherited from a parent is left alone.
void TklCommand::ReleaseDialogForm() {
  if (form_) SetDialogForm(nullptr);
}

void TklCommand::HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args) {
  if (TklSelectEntityPacket* packet = UnpackPickPacket(sender, args)) HandleEntityPicked(packet);
}

bool TklCommand::GetStatusText(std::string& text) const { return owner_ && owner_->FindCommandPath(this, text); }

// Clearing first keeps one connection for each hook. Target and handler are stored because
// disconnecting needs the same pair again.
void TklCommand::SetHook(Hook& hook, const TklSignalKey& signal, TklObject* target, const TklHandler& handler) {
  ClearHook(hook, signal);
  hook.Target = target;
  hook.Handler = handler;
  ConnectHandler(target, signal, handler);
}

void TklCommand::ClearHook(Hook& hook, const TklSignalKey& signal) {
  if (!hook.Target) return;
  DisconnectHandler(hook.Target, signal, hook.Handler);
  hook = {};
}

void TklCommand::SetStartedHandler(TklObject* target, const TklHandler& handler) {
  SetHook(started_, KEL_COMMAND_KEY(this, SignalStarted), target, handler);
}
void TklCommand::ClearStartedHandler() { ClearHook(started_, KEL_COMMAND_KEY(this, SignalStarted)); }
void TklCommand::SetSuspendedHandler(TklObject* target, const TklHandler& handler) {
  SetHook(suspended_, KEL_COMMAND_KEY(this, SignalSuspended), target, handler);
}
void TklCommand::ClearSuspendedHandler() { ClearHook(suspended_, KEL_COMMAND_KEY(this, SignalSuspended)); }
void TklCommand::SetRedisplayHandler(TklObject* target, const TklHandler& handler) {
  SetHook(redisplay_, KEL_COMMAND_KEY(this, SignalRedisplay), target, handler);
}
void TklCommand::ClearRedisplayHandler() { ClearHook(redisplay_, KEL_COMMAND_KEY(this, SignalRedisplay)); }
void TklCommand::SetCompletionHandler(TklObject* target, const TklHandler& handler) {
  SetHook(completion_, KEL_COMMAND_KEY(this, SignalCompletionChanged), target, handler);
}
void TklCommand::ClearCompletionHandler() { ClearHook(completion_, KEL_COMMAND_KEY(this, SignalCompletionChanged)); }
void TklCommand::SetFocusHandler(TklObject* target, const TklHandler& handler) {
  SetHook(focus_, KEL_COMMAND_KEY(this, SignalFocusRequested), target, handler);
}
void TklCommand::ClearFocusHandler() { ClearHook(focus_, KEL_COMMAND_KEY(this, SignalFocusRequested)); }

// The base answer for a single command; a composite asks its children instead.
TklCommand* TklCommand::FindExecutableCommand() {
  return !IsFinished() && !IsCancelled() && IsEnabled() ? this : nullptr;
}

bool TklCommand::GetPathTo(const TklCommand* command, std::string& text) const {
  if (command != this) return false;
  text = name_;
  return true;
}

// The target is set only while the signal runs, so listeners must read HandedOverTo from inside
// their handler.
void TklCommand::HandOver(TklCommand* command) {
  handedOverTo_ = command;
  SignalHandedOver();
  handedOverTo_ = nullptr;
}

void TklCommand::DumpTree(const std::string& indent) const {
  TqnTranscript* debug = DebugTranscript();
  if (!debug) return;
  debug->WriteLine(indent + ClassName() + (IsFinished() ? " [Complete]" : "") + (IsActive() ? " [Active]" : ""));
}

bool TklCommand::IsOperationAvailable(const std::string&) { return false; }
bool TklCommand::QueryOperationEnabled(const std::string&, bool&) { return false; }
bool TklCommand::QueryOperationChecked(const std::string&, bool&) { return false; }

// The count rises after the call: FirstStart still sees StartCount() 0, and the first Restart sees
// 1. A start that throws is not counted.
void TklCommand::Start() {
  if (startCount_ < 1) {
    FirstStart();
  } else {
    Restart();
  }
  ++startCount_;
}

// The argument is evaluated when the signal fires, so listeners get the owner or command of that
// moment.
#define KEL_COMMAND_SIGNAL(Name, Argument)                                                         \
  void TklCommand::Name(TklSIGArgs* callerArgs) {                                                  \
    FireTwoArgs(this, Argument, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCommand, Name))); \
  }

KEL_COMMAND_SIGNAL(SignalStarted, owner_)
KEL_COMMAND_SIGNAL(SignalRedisplay, owner_)
KEL_COMMAND_SIGNAL(SignalSuspended, owner_)
KEL_COMMAND_SIGNAL(SignalHandedOver, handedOverTo_)
KEL_COMMAND_SIGNAL(SignalChildAdded, AsComposite() ? AsComposite()->AddedChild() : nullptr)
KEL_COMMAND_SIGNAL(SignalCompletionChanged, owner_)
KEL_COMMAND_SIGNAL(SignalNameChanged, owner_)
KEL_COMMAND_SIGNAL(SignalStateChanged, owner_)
KEL_COMMAND_SIGNAL(SignalFocusRequested, owner_)

#undef KEL_COMMAND_SIGNAL

#define KEL_COMMAND_PICK_SIGNAL(Name)                                                                \
  void TklCommand::Name(TklSIGArgs* callerArgs) {                                                    \
    FireTwoArgs(firedPacket_, this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCommand, Name))); \
  }

KEL_COMMAND_PICK_SIGNAL(SignalPointSelected)
KEL_COMMAND_PICK_SIGNAL(SignalPointHovered)
KEL_COMMAND_PICK_SIGNAL(SignalActionPicked)

#undef KEL_COMMAND_PICK_SIGNAL

void TklCommand::FirePickSignal(void (TklCommand::*signal)(TklSIGArgs*), TklSelectEntityPacket* packet) {
  // A handler may fire another pick signal on the same command. The outer packet is put back
  // afterwards, on an exception too, so the remaining outer handlers do not work with the inner
  // packet.
  TklSelectEntityPacket* outer = firedPacket_;
  firedPacket_ = packet;
  try {
    (this->*signal)(nullptr);
  } catch (...) {
    firedPacket_ = outer;
    throw;
  }
  firedPacket_ = outer;
}

// Composite.

TklCommands::TklCommands() = default;

// Children go last first, each taken out of the list and disconnected before it is freed, while
// this object is still a whole composite.
TklCommands::~TklCommands() {
  while (!children_.empty()) (void)PopLastChild();
}

// Sets neither owner nor a listener for SignalChildAdded; AddChild adds both. The child must not
// be null.
void TklCommands::AttachChild(std::unique_ptr<TklCommand> child) {
  TklCommand* added = child.get();
  children_.push_back(std::move(child));
  added->SetParent(this);
  added->ConnectHandler(this, KEL_COMMAND_KEY(added, SignalStarted),
                        TklHandler(this, TKL_OPERATION(TklCommands, HandleChildStartedSignal)));
  added->ConnectHandler(this, KEL_COMMAND_KEY(added, SignalHandedOver),
                        TklHandler(this, TKL_OPERATION(TklCommands, HandleChildHandedOverSignal)));
}

// The owner is set before the announcement, so listeners meet a child that already has one. The
// returned pointer stays owned by this composite.
TklCommand* TklCommands::AddChild(std::unique_ptr<TklCommand> child) {
  TklCommand* added = child.get();
  added->SetOwner(GetOwner());
  AttachChild(std::move(child));
  added->ConnectHandler(this, KEL_COMMAND_KEY(added, SignalChildAdded),
                        TklHandler(this, TKL_OPERATION(TklCommands, HandleChildAddedSignal)));
  addedChild_ = added;
  SignalChildAdded();
  addedChild_ = nullptr;
  return added;
}

TklCommand* TklCommands::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TklCommands::DisconnectChild(TklCommand* child) {
  child->DisconnectHandler(this, KEL_COMMAND_KEY(child, SignalStarted),
                           TklHandler(this, TKL_OPERATION(TklCommands, HandleChildStartedSignal)));
  child->DisconnectHandler(this, KEL_COMMAND_KEY(child, SignalHandedOver),
                           TklHandler(this, TKL_OPERATION(TklCommands, HandleChildHandedOverSignal)));
  child->DisconnectHandler(this, KEL_COMMAND_KEY(child, SignalChildAdded),
                           TklHandler(this, TKL_OPERATION(TklCommands, HandleChildAddedSignal)));
  // The child keeps its owner and action; only the ties to this composite are cut.
  child->SetParent(nullptr);
  // Otherwise startingChild_ would point to a command that may soon be freed, and starts of the
  // other children would go on being ignored.
  if (startingChild_ == child) startingChild_ = nullptr;
}

std::unique_ptr<TklCommand> TklCommands::RemoveChild(TklCommand* child) { return RemoveChildAt(IndexOfChild(child)); }

// The caller receives the ownership, so dropping the result frees the child. A bad index gives
// null, which also covers RemoveChild with a stranger (index -1) and PopLastChild on an empty
// list.
std::unique_ptr<TklCommand> TklCommands::RemoveChildAt(int index) {
  if (index < 0 || index >= ChildCount()) return nullptr;
  std::unique_ptr<TklCommand> child = std::move(children_[static_cast<std::size_t>(index)]);
  children_.erase(children_.begin() + index);
  DisconnectChild(child.get());
  return child;
}

std::unique_ptr<TklCommand> TklCommands::PopLastChild() { return RemoveChildAt(ChildCount() - 1); }

int TklCommands::IndexOfChild(const TklCommand* child) const {
  for (int i = 0; i < ChildCount(); ++i) {
    if (children_[static_cast<std::size_t>(i)].get() == child) return i;
  }
  return -1;
}

// Climbs from the command's parent, where noted is the outermost holder so far. With root, middle
// and leaf all holding one action, middle is noted first, lets go when root is found, and the leaf
// lets go last. Ancestors with another action are passed over. Only references are cleared; an
// owned action stays with its owner.
void TklCommands::ReleaseSharedAction(TklCommand* command) {
  if (!command) return;
  TklAction* action = command->GetAction();
  if (!action) return;
  TklCommand* noted = nullptr;
  for (TklCommands* ancestor = command->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (ancestor->GetAction() != action) continue;
    if (noted) noted->SetAction(nullptr);
    noted = ancestor;
  }
  if (noted) command->SetAction(nullptr);
}

// Starts with this composite's own action. If it has none, the first action met on the way down is
// carried on: with none here, A in the middle and B at the leaf, the leaf ends up with A. Nothing
// happens if the command is not below this composite.
void TklCommands::HandDownAction(TklCommand* command) {
  TklAction* carried = GetAction();
  for (TklCommand* step = FindChildLeadingTo(command); step;) {
    if (carried) {
      step->SetAction(carried);
    } else {
      carried = step->GetAction();
    }
    TklCommands* composite = step->AsComposite();
    step = composite && step != command ? composite->FindChildLeadingTo(command) : nullptr;
  }
}

TklCommand* TklCommands::FindChildLeadingTo(const TklCommand* command) const {
  for (const auto& child : children_) {
    if (child.get() == command || child->Contains(command)) return child.get();
  }
  return nullptr;
}

void TklCommands::ReleaseDialogForm() {
  TklCommand::ReleaseDialogForm();
  for (auto& child : children_) child->ReleaseDialogForm();
}

// Unlike the base, this ignores the composite's own completion, cancelling and enabling; an empty
// composite is done.
bool TklCommands::IsDone() const {
  for (const auto& child : children_) {
    if (!child->IsDone()) return false;
  }
  return true;
}

void TklCommands::SetOwner(TklDesignManager* owner) {
  TklCommand::SetOwner(owner);
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->SetOwner(owner);
}

void TklCommands::SetEnabled(bool value) {
  TklCommand::SetEnabled(value);
  for (auto& child : children_) child->SetEnabled(value);
}

void TklCommands::Reset() {
  TklCommand::Reset();
  for (auto& child : children_) child->Reset();
}

// Prefers the hint of the command that would run next, then the help keyword of its form, then the
// composite's own hint. The cast is needed because FindExecutableCommand is not const.
std::string TklCommands::FindHint() const {
  TklCommand* executable = const_cast<TklCommands*>(this)->FindExecutableCommand();
  std::string hint = executable ? executable->FindHint() : std::string();
  if (hint.empty() && executable) hint = executable->DialogFormHelpKeyword();
  return hint.empty() ? GetHint() : hint;
}

// Reaches the children present now; one added later keeps its own focus handler.
void TklCommands::SetFocusHandler(TklObject* target, const TklHandler& handler) {
  TklCommand::SetFocusHandler(target, handler);
  for (auto& child : children_) child->SetFocusHandler(target, handler);
}

bool TklCommands::IsActiveOrHasActiveChild() const { return ActiveChild() != nullptr; }

// Returns the direct child on the way to the current command, not that command itself. The
// composite's own IsActive is not asked.
TklCommand* TklCommands::ActiveChild() const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->IsActiveOrHasActiveChild()) return it->get();
  }
  return nullptr;
}

// A composite does not contain itself, so callers that mean it as well must compare separately.
bool TklCommands::Contains(const TklCommand* command) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (it->get() == command || (*it)->Contains(command)) return true;
  }
  return false;
}

// Searches from the last child back, so a command added later runs before earlier ones still open.
// With a open, b complete and c open, c is found first, and a once c is complete.
TklCommand* TklCommands::FindExecutableCommand() {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (TklCommand* found = (*it)->FindExecutableCommand()) return found;
  }
  return nullptr;
}

// The text is built on the way back up, and unnamed levels leave no mark: "Draw", an unnamed
// composite and "Line" give "Draw > Line". Asking for the composite itself gives false, since only
// children are asked.
bool TklCommands::GetPathTo(const TklCommand* command, std::string& text) const {
  for (const auto& child : children_) {
    if (!child->GetPathTo(command, text)) continue;
    if (!GetName().empty()) text = GetName() + " > " + text;
    return true;
  }
  return false;
}

void TklCommands::DumpTree(const std::string& indent) const {
  TklCommand::DumpTree(indent);
  for (const auto& child : children_) child->DumpTree(indent + "  ");
}

// This and the two queries below pass down through the active child at each level, so the current
// command answers; without one the result is false and the output argument is not written.
bool TklCommands::IsOperationAvailable(const std::string& key) {
  TklCommand* active = ActiveChild();
  return active && active->IsOperationAvailable(key);
}

bool TklCommands::QueryOperationEnabled(const std::string& key, bool& enabled) {
  TklCommand* active = ActiveChild();
  return active && active->QueryOperationEnabled(key, enabled);
}

bool TklCommands::QueryOperationChecked(const std::string& key, bool& checked) {
  TklCommand* active = ActiveChild();
  return active && active->QueryOperationChecked(key, checked);
}

void TklCommands::HandleChildStartedSignal(TklEventObject* sender, TklSIGArgs*) {
  HandleChildStarted(dynamic_cast<TklCommand*>(sender));
}

// The first child to start becomes the starting child and starts the composite, whose own signal
// does the same one level up. Starts of other children are then ignored, while a second start of
// the starting child makes the composite Restart.
void TklCommands::HandleChildStarted(TklCommand* child) {
  if (IsEmpty() || !child) return;
  if (GetStartingChild() && GetStartingChild() != child) return;
  SetStartingChild(child);
  Start();
  SignalStarted();
}

void TklCommands::HandleChildHandedOverSignal(TklEventObject* sender, TklSIGArgs*) {
  auto* command = dynamic_cast<TklCommand*>(sender);
  if (command) HandleChildHandedOver(command, command->HandedOverTo());
}

// A target inside this composite ends the climb. Otherwise the hand-over is fired again as this
// composite's own, so that its parent can test it; a null target climbs all the way to the root.
void TklCommands::HandleChildHandedOver(TklCommand*, TklCommand* newCommand) {
  if (newCommand && (newCommand == this || Contains(newCommand))) return;
  HandOver(newCommand);
}

// The sender still has its addedChild_ while its signal runs. It is copied here because
// SignalChildAdded reports the firing composite's own field, so each level announces the same new
// command.
void TklCommands::HandleChildAddedSignal(TklEventObject* sender, TklSIGArgs*) {
  auto* composite = dynamic_cast<TklCommands*>(sender);
  addedChild_ = composite ? composite->AddedChild() : nullptr;
  SignalChildAdded();
  addedChild_ = nullptr;
}
