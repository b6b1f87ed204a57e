/*
 * Links design manager commands to the pick signals of a view action and lets one command act
 * through another. A point signal reaches its signal handler, which unpacks the packet and passes
 * it to the matching handling method; that method fires the command's own signal for its listeners
 * and, for a selection but not for a hover, finishes the command. The wrapper hears the same kinds
 * of signal from its inner command and fires them again as inner signals, with itself as second
 * argument. Its pointer to the inner command goes null once that command is destroyed, so the code
 * that uses it tests it first.
 */
#include "commands/KelManagedCommands.h"

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelHiddenLines.h"
#include "foundation/KelBaseObject.h"

#include <utility>

// The key holds the sending action as well as the signal, so a stop must be given the same action
// as the listen it undoes.
#define KEL_ACTION_SIGNAL(action, Name) TklSignalKey(action, TKL_OPERATION(TklAction, Name))

TklManagedCommand::TklManagedCommand(std::uint8_t connectFlags) { SetConnectFlags(connectFlags); }

// The manager has no field of its own here: it is the command's owner, so a change of owner also
// changes the design manager that new packets are bound to.
TklDesignManager* TklManagedCommand::GetCommandDesignManager() const { return GetOwner(); }

void TklManagedCommand::SetCommandDesignManager(TklDesignManager* manager) { SetOwner(manager); }

// The flags are bits tested one by one at the time of the call: kEntityPick | kPointHover connects
// two handlers and leaves point selects unheard, and 0 connects none.
void TklManagedCommand::AttachAction(TklAction* action) {
  if (ConnectFlags() & kEntityPick) ListenEntityPick(action);
  if (ConnectFlags() & kPointSelect) ListenPointSelect(action);
  if (ConnectFlags() & kPointHover) ListenPointHover(action);
}

// Stops all three signals without looking at the flags, so flags changed since the attach cannot
// leave a handler connected to the action.
void TklManagedCommand::DetachAction(TklAction* action) {
  StopEntityPick(action);
  StopPointSelect(action);
  StopPointHover(action);
}

void TklManagedCommand::ListenPointSelect(TklAction* action) {
  action->ConnectHandler(this, KEL_ACTION_SIGNAL(action, SignalPointSelected),
                         TklHandler(this, TKL_OPERATION(TklManagedCommand, HandlePointSelectSignal)));
}

// Must name the same signal and handler as ListenPointSelect; a subclass that overrides one of the
// pair has to override the other to match.
void TklManagedCommand::StopPointSelect(TklAction* action) {
  action->DisconnectHandler(this, KEL_ACTION_SIGNAL(action, SignalPointSelected),
                            TklHandler(this, TKL_OPERATION(TklManagedCommand, HandlePointSelectSignal)));
}

void TklManagedCommand::ListenPointHover(TklAction* action) {
  action->ConnectHandler(this, KEL_ACTION_SIGNAL(action, SignalPointHovered),
                         TklHandler(this, TKL_OPERATION(TklManagedCommand, HandlePointHoverSignal)));
}

void TklManagedCommand::StopPointHover(TklAction* action) {
  action->DisconnectHandler(this, KEL_ACTION_SIGNAL(action, SignalPointHovered),
                            TklHandler(this, TKL_OPERATION(TklManagedCommand, HandlePointHoverSignal)));
}

// Unlike the two point signals, this one goes to the handler declared in TklCommand, so a subclass
// changes the reaction by overriding that method or HandleEntityPicked.
void TklManagedCommand::ListenEntityPick(TklAction* action) {
  action->ConnectHandler(this, KEL_ACTION_SIGNAL(action, SignalEntityPicked),
                         TklHandler(this, TKL_OPERATION(TklCommand, HandleEntityPickSignal)));
}

void TklManagedCommand::StopEntityPick(TklAction* action) {
  action->DisconnectHandler(this, KEL_ACTION_SIGNAL(action, SignalEntityPicked),
                            TklHandler(this, TKL_OPERATION(TklCommand, HandleEntityPickSignal)));
}

// Finish comes last, so nothing in this method uses the command or the packet after finishing has
// had its effects.
void TklManagedCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  FirePickSignal(&TklCommand::SignalActionPicked, packet);
  packet->SetSecondFlag(1);
  Finish();
}

// The packet is written to after Finish, so it must stay alive through whatever finishing sets
// off. Listeners of the signal see it before this method has marked it.
void TklManagedCommand::HandlePointSelected(TklSelectEntityPacket* packet) {
  FirePickSignal(&TklCommand::SignalPointSelected, packet);
  Finish();
  packet->SetSecondFlag(1);
}

// The command is left running so that further hovers, and the selection that may follow them, can
// still be handled.
void TklManagedCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  packet->SetSecondFlag(1);
}

// Arguments that yield no packet are dropped here, which is why HandlePointSelected can use its
// packet without a null test.
void TklManagedCommand::HandlePointSelectSignal(TklEventObject* sender, TklSIGArgs* args) {
  if (TklSelectEntityPacket* packet = UnpackPickPacket(sender, args)) HandlePointSelected(packet);
}

void TklManagedCommand::HandlePointHoverSignal(TklEventObject* sender, TklSIGArgs* args) {
  if (TklSelectEntityPacket* packet = UnpackPickPacket(sender, args)) HandlePointHovered(packet);
}

// Null or empty arguments, or a first argument that is not an object holder, leave everything
// untouched and create no packet. Otherwise the packet takes the owner of this moment, null
// included, and release hands it to the holder.
void TklManagedCommand::ProvidePacket(TklSIGArgs* args) {
  auto* holder = args && args->Count() > 0 ? args->Item(0).As<TklObjectHolder>() : nullptr;
  if (!holder) return;
  auto packet = std::make_unique<TklSelectDesignManagerEntityPacket>();
  packet->SetDesignManager(GetOwner());
  holder->SetHeldObject(packet.release());
}

void TklManagedCommand::ProvidePointSelectPacket(TklEventObject*, TklSIGArgs* args) { ProvidePacket(args); }
void TklManagedCommand::ProvidePointHoverPacket(TklEventObject*, TklSIGArgs* args) { ProvidePacket(args); }
void TklManagedCommand::ProvideEntityPickPacket(TklEventObject*, TklSIGArgs* args) { ProvidePacket(args); }

// Gives null without touching the overlay when an argument is null or the object owns no entity in
// the group. Calling twice for the same object adds two wrappers, since no earlier highlight is
// looked for.
TklEntity* TklManagedCommand::AddHighlightEntity(TklEventObject* object, TklEntities* group, TklColor color) {
  if (!object || !group) return nullptr;
  TklEntity* entity = group->FindByOwner(object);
  if (!entity) return nullptr;
  // The overlay group is made on the first highlight that succeeds and reused by later ones.
  if (!GetOverlayEntities()) SetOverlayEntities(TklEntities::Create().release());
  // The wrapper only refers to the entity; the group keeps it.
  auto* wrapper = new TklColorWrapperEntity(entity, color, false, true);
  GetOverlayEntities()->Add(wrapper);
  return wrapper;
}

TklManagedCommands::TklManagedCommands(std::uint8_t connectFlags) { SetConnectFlags(connectFlags); }

TklDesignManager* TklManagedCommands::GetCommandDesignManager() const { return GetOwner(); }

void TklManagedCommands::SetCommandDesignManager(TklDesignManager* manager) { SetOwner(manager); }

// The method's own identity, together with this object, forms the signal key, so listeners connect
// by naming this same method.
void TklManagedCommands::SignalInnerPointSelected(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklManagedCommands, SignalInnerPointSelected)));
}

void TklManagedCommands::SignalInnerPointHovered(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)));
}

void TklManagedCommands::SignalInnerEntityPicked(TklSIGArgs* args) {
  Fire(args, TklSignalKey(this, TKL_OPERATION(TklManagedCommands, SignalInnerEntityPicked)));
}

// A null inner command is accepted and gives a wrapper without a child. The raw pointer is taken
// first because the parameter is emptied by the move into AddChild, which happens only after the
// handlers are in place. Called from a constructor, ConnectInner runs this class's version even if
// a subclass overrides it.
TklWrapperCommand::TklWrapperCommand(std::unique_ptr<TklCommand> inner, std::uint8_t connectFlags)
    : TklManagedCommands(connectFlags), inner_(inner.get()) {
  if (inner_) {
    inner_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, HandleInnerDestroyed)));
  }
  ConnectInner();
  if (inner) AddChild(std::move(inner));
}

// Points five hooks of the inner command at the forwarding methods and connects its three pick
// signals. With a TklManagedCommand inside, a point select goes from its HandlePointSelected to
// HandleInnerPointSelected and on to the listeners of SignalInnerPointSelected.
void TklWrapperCommand::ConnectInner() {
  if (!inner_) return;
  inner_->SetStartedHandler(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, ForwardStarted)));
  inner_->SetSuspendedHandler(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, ForwardSuspended)));
  inner_->SetRedisplayHandler(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, ForwardRedisplay)));
  inner_->SetCompletionHandler(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, ForwardCompletionChanged)));
  inner_->SetFocusHandler(this, TklHandler(this, TKL_OPERATION(TklWrapperCommand, ForwardFocusRequested)));
  inner_->ConnectHandler(this, TklSignalKey(inner_, TKL_OPERATION(TklCommand, SignalPointSelected)),
                         TklHandler(this, TKL_OPERATION(TklWrapperCommand, HandleInnerPointSelected)));
  inner_->ConnectHandler(this, TklSignalKey(inner_, TKL_OPERATION(TklCommand, SignalPointHovered)),
                         TklHandler(this, TKL_OPERATION(TklWrapperCommand, HandleInnerPointHovered)));
  // Connected under the name of the TklCommand virtual, which the wrapper overrides below.
  inner_->ConnectHandler(this, TklSignalKey(inner_, TKL_OPERATION(TklCommand, SignalActionPicked)),
                         TklHandler(this, TKL_OPERATION(TklCommand, HandleEntityPickSignal)));
}

void TklWrapperCommand::HandleInnerDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (sender == inner_) inner_ = nullptr;
}

// This and the four setters after it use the same hooks that ConnectInner filled with the
// forwarding methods. Without an inner command the handler is dropped, not kept for later.
void TklWrapperCommand::SetInnerStartedHandler(TklObject* target, const TklHandler& handler) {
  if (inner_) inner_->SetStartedHandler(target, handler);
}
void TklWrapperCommand::SetInnerSuspendedHandler(TklObject* target, const TklHandler& handler) {
  if (inner_) inner_->SetSuspendedHandler(target, handler);
}
void TklWrapperCommand::SetInnerRedisplayHandler(TklObject* target, const TklHandler& handler) {
  if (inner_) inner_->SetRedisplayHandler(target, handler);
}
void TklWrapperCommand::SetInnerCompletionHandler(TklObject* target, const TklHandler& handler) {
  if (inner_) inner_->SetCompletionHandler(target, handler);
}
void TklWrapperCommand::SetInnerFocusHandler(TklObject* target, const TklHandler& handler) {
  if (inner_) inner_->SetFocusHandler(target, handler);
}

// Passing the wrapper along lets a listener that serves several wrappers tell them apart. The
// wrapper does not finish itself here.
void TklWrapperCommand::HandleInnerPointSelected(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  if (!packet) return;
  SignalInnerPointSelected(TklSIGArgs::TakeTwo(packet, this));
  packet->SetSecondFlag(1);
}

void TklWrapperCommand::HandleInnerPointHovered(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  if (!packet) return;
  SignalInnerPointHovered(TklSIGArgs::TakeTwo(packet, this));
  packet->SetSecondFlag(1);
}

// HandleEntityPicked runs first, so listeners of the inner signal hear of the pick after the
// wrapper has dealt with it. Both wrapper and packet are used again afterwards and must outlive
// that call.
void TklWrapperCommand::HandleEntityPickSignal(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  if (!packet) return;
  HandleEntityPicked(packet);
  SignalInnerEntityPicked(TklSIGArgs::TakeTwo(packet, this));
}

// Since the wrapper occupies the hook, the inner command's own reaction would be lost unless it
// were called from here; the four methods below do the same for their hooks. Sender and arguments
// pass through unchanged.
void TklWrapperCommand::ForwardStarted(TklEventObject* sender, TklSIGArgs* args) {
  if (inner_) inner_->HandleStarted(sender, args);
}
void TklWrapperCommand::ForwardSuspended(TklEventObject* sender, TklSIGArgs* args) {
  if (inner_) inner_->HandleSuspended(sender, args);
}
void TklWrapperCommand::ForwardRedisplay(TklEventObject* sender, TklSIGArgs* args) {
  if (inner_) inner_->HandleRedisplay(sender, args);
}
void TklWrapperCommand::ForwardCompletionChanged(TklEventObject* sender, TklSIGArgs* args) {
  if (inner_) inner_->HandleCompletionChanged(sender, args);
}
void TklWrapperCommand::ForwardFocusRequested(TklEventObject* sender, TklSIGArgs* args) {
  if (inner_) inner_->HandleFocusRequested(sender, args);
}

#undef KEL_ACTION_SIGNAL
