/*
 * Runs point picks in two phases: a snap command first chooses a part, node, point or face, then a
 * select command picks the 3D point. The base composite owns both as children, listens to their
 * signals and passes changes on as its own. One action serves both phases, and the modifier made
 * by the snap moves between that action and the composite, which tracks it through modifier_. The
 * subclasses choose the pair of commands and the moment the modifier is replaced. Their
 * constructors connect the handlers first and call Assemble last.
 */
#include "commands/snaps/KelSnapSelectCommands.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelVectorHolders.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

// Binds the operation to the current object, so it can be used only inside member functions.
#define KEL_COMPOSITE_HANDLER(Class, Name) TklHandler(this, TKL_OPERATION(Class, Name))

namespace {

TklSignalKey CompletionSignal(TklCommand* command) {
  return TklSignalKey(command, TKL_OPERATION(TklCommand, SignalCompletionChanged));
}

}  // namespace

// ---- TklSnapSelectCommand

TklSnapSelectCommand::TklSnapSelectCommand(std::uint8_t flags, std::unique_ptr<TklSnapCommand> snap,
                                           std::unique_ptr<TklCommand> select)
    : TklManagedCommands(flags),
      snap_(snap.get()),
      select_(select.get()),
      point_(TqmPointRec().Make(0, 0, 0)),
      pointHolder_(std::make_unique<TqmContainedPoint>(TqmPointRec().Make(0, 0, 0))) {
  // Only the snap is connected here. The select command is left to the subclass constructors,
  // because the centre-line one is a wrapper whose inner command has to be hooked instead. The raw
  // snap_ and select_ pointers were taken before their owners are moved into AddChild.
  ListenToSnap(CompletionSignal(snap_), KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSnapCompletedSignal));
  ListenToSnap(TklSignalKey(snap_, TKL_OPERATION(TklCommand, SignalPointHovered)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSnapHovered));
  ListenToSnap(TklSignalKey(snap_, TKL_OPERATION(TklModifierCommand, SignalPartChanged)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSnapPartChanged));
  ListenToSnap(TklSignalKey(snap_, TKL_OPERATION(TklSnapCommand, SignalPartCleared)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSnapPartCleared));
  ListenToSnap(TklSignalKey(snap_, TKL_OPERATION(TklSnapCommand, SignalPartRechosen)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSnapPartRechosen));
  // The executable command is searched from the last child: the snap first.
  AddChild(std::move(select));
  AddChild(std::move(snap));
}

// Besides freeing the modifier, this removes the composite as its destroy observer, so no notice
// arrives at a dead object.
TklSnapSelectCommand::~TklSnapSelectCommand() { FreeModifier(); }

void TklSnapSelectCommand::ListenToSnap(const TklSignalKey& signal, const TklHandler& handler) {
  snap_->ConnectHandler(this, signal, handler);
}

// For select commands that handle their own start, suspension and redisplay. The centre-line
// composite does this wiring itself, on the inner command.
void TklSnapSelectCommand::HookSelect() {
  select_->SetStartedHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectStarted));
  select_->SetSuspendedHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectSuspended));
  select_->SetRedisplayHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectRedisplay));
  select_->ConnectHandler(this, CompletionSignal(select_),
                          KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectCompletedSignal));
  select_->ConnectHandler(this, TklSignalKey(select_, TKL_OPERATION(TklCommand, SignalPointHovered)),
                          KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectHoveredSignal));
}

void TklSnapSelectCommand::Assemble(TklCommand* actionMaker, TklDialogForm* dialog) {
  // One action is shared down the chain.
  SetOwnAction(actionMaker->TakeOwnAction());
  // Cleared after the action has moved to the composite, because in the node and point composites
  // actionMaker is the select command itself.
  select_->SetAction(nullptr);
  if (dialog) SetDialogForm(dialog);
}

// Changes only which modifier is tracked, not who owns it. The observer registration moves along
// with the pointer, and setting the same modifier again returns early so it is not registered
// twice.
void TklSnapSelectCommand::SetModifier(TklModify* modifier) {
  if (modifier_ == modifier) return;
  if (modifier_) modifier_->RemoveDestroyObserver(this);
  modifier_ = modifier;
  if (modifier_) modifier_->AddDestroyObserver(this);
}

void TklSnapSelectCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommands::ObjectDestroyed(object);
  if (object != modifier_) return;
  modifier_ = nullptr;
  // The object is already being destroyed, so the owner must let go of it without deleting; a
  // reset here would destroy it twice.
  if (ownedModifier_.get() == object) (void)ownedModifier_.release();
}

// The modifier is owned either by ownedModifier_ or by the action, and is freed from whichever has
// it. If neither does, only the pointer is dropped.
void TklSnapSelectCommand::FreeModifier() {
  TklModify* modifier = modifier_;
  if (!modifier) return;
  // Tracking stops before the deletion, so ObjectDestroyed is not called back for a modifier this
  // method is freeing. The local pointer keeps its identity for the comparisons below.
  SetModifier(nullptr);
  if (ownedModifier_.get() == modifier) {
    ownedModifier_.reset();
  } else if (GetAction() && GetAction()->GetModifier() == modifier) {
    // Handed back by the action, and freed here.
    (void)GetAction()->SetModifier(nullptr);
  }
}

// The old modifier goes before the snap makes the next one. The snap may return none, and then the
// action is left without a modifier.
void TklSnapSelectCommand::ReplaceModifier() {
  FreeModifier();
  std::unique_ptr<TklModify> made = snap_->CreateModifier();
  // The address must be read before made is moved away, since get() gives null afterwards.
  SetModifier(made.get());
  if (GetAction()) {
    (void)GetAction()->SetModifier(std::move(made));
  } else {
    // Without an action the composite keeps the new modifier itself, so it still has an owner.
    ownedModifier_ = std::move(made);
  }
}

// Only the ownership changes: modifier_ keeps pointing at the same object, which the composite now
// holds. A modifier the action got from elsewhere is left where it is.
void TklSnapSelectCommand::TakeModifierFromAction() {
  if (modifier_ && GetAction() && GetAction()->GetModifier() == modifier_) ownedModifier_ = GetAction()->SetModifier(nullptr);
}

void TklSnapSelectCommand::SignalPartCleared(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapSelectCommand, SignalPartCleared)));
}

void TklSnapSelectCommand::SignalPartChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(GetPart(), this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapSelectCommand, SignalPartChanged)));
}

void TklSnapSelectCommand::HandleSnapCompletedSignal(TklEventObject*, TklSIGArgs*) {
  // The signal tells of a change, so the state is checked and a change to not complete is ignored.
  if (snap_->IsComplete()) HandleSnapCompleted();
}

void TklSnapSelectCommand::HandleSnapHovered(TklEventObject* sender, TklSIGArgs* args) {
  // Hovers of the snap phase take the same path as those of the select phase, so the point follows
  // the mouse in both. Arguments without a pick packet are ignored.
  if (TklSelectEntityPacket* packet = UnpackPickPacket(sender, args)) HandleSelectHovered(packet);
}

// Sent again with the composite as sender, so listeners need to know only the composite and not
// its snap.
void TklSnapSelectCommand::HandleSnapPartChanged(TklEventObject*, TklSIGArgs*) { SignalPartChanged(); }

void TklSnapSelectCommand::HandleSnapPartCleared(TklEventObject*, TklSIGArgs*) { SignalPartCleared(); }

// The modifier belongs to the earlier choice. Nothing replaces it here; a new one comes with the
// next ReplaceModifier.
void TklSnapSelectCommand::HandleSnapPartRechosen(TklEventObject*, TklSIGArgs*) { FreeModifier(); }

void TklSnapSelectCommand::HandleSelectHoveredSignal(TklEventObject* sender, TklSIGArgs* args) {
  if (TklSelectEntityPacket* packet = UnpackPickPacket(sender, args)) HandleSelectHovered(packet);
}

void TklSnapSelectCommand::HandleSelectHovered(TklSelectEntityPacket* packet) {
  // Stored before the signal, so a listener that asks the composite gets the same point as the
  // packet.
  SetPoint(packet->GetPickPoint());
  SignalInnerPointHovered(TklSIGArgs::TakeTwo(packet, this));
}

void TklSnapSelectCommand::HandleSelectStarted(TklEventObject* sender, TklSIGArgs* args) {
  select_->HandleStarted(sender, args);
}

void TklSnapSelectCommand::HandleSelectSuspended(TklEventObject* sender, TklSIGArgs* args) {
  // The modifier is taken back before the select command handles its suspension, so from then on
  // it is owned by the composite and no longer by the action.
  TakeModifierFromAction();
  select_->HandleSuspended(sender, args);
}

// The overlay is stored first and filled afterwards, and it stays empty if no second part gives an
// entity. Without an owner it is kept but not displayed.
void TklSnapSelectCommand::ShowSecondParts() {
  auto* overlay = new TklEntities;
  SetOverlayEntities(overlay);
  if (TklEntity* shown = OwnerPickablePartsEntities(GetSecondParts()).release()) overlay->Add(shown);
  TklDesignManager* owner = GetOwner();
  if (!owner) return;
  owner->SetDisplayedEntities(overlay);
  // Selectable and extra entities are set to null so that those of the snap phase do not stay
  // active beside the new overlay.
  owner->SetSelectableEntities(nullptr);
  owner->SetExtraEntities(nullptr);
  owner->PushEntitiesAndRedraw();
}

void TklSnapSelectCommand::HandleSelectRedisplay(TklEventObject*, TklSIGArgs*) { ShowSecondParts(); }

void TklSnapSelectCommand::HandleSelectCompletedSignal(TklEventObject*, TklSIGArgs*) {
  // As with the snap, only a change to complete is passed on to the subclass.
  if (select_->IsComplete()) HandleSelectCompleted();
}

void TklSnapSelectCommand::Reset() {
  TklManagedCommands::Reset();
  FreeModifier();
}

// ---- TklSnapSelectCentreLine3DPointCommand

TklSnapSelectCentreLine3DPointCommand::TklSnapSelectCentreLine3DPointCommand(bool relative, std::uint8_t flags)
    : TklSnapSelectCommand(flags, std::make_unique<TklSnapCentreLineCommand>(flags),
                           std::make_unique<TklSelectCentreLine3DPointCommand>(relative, flags)) {
  // The snap's start and suspension are routed through the composite, which disables the select
  // controls before the snap starts.
  Snap()->SetStartedHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCentreLine3DPointCommand, HandleSnapStarted));
  Snap()->SetSuspendedHandler(this,
                              KEL_COMPOSITE_HANDLER(TklSnapSelectCentreLine3DPointCommand, HandleSnapSuspended));
  TklSelectCentreLine3DPointCommand* select = Select();
  // The select command is a wrapper, so start, suspension and redisplay are hooked on its inner
  // command, while completion is taken from the wrapper itself.
  select->SetInnerStartedHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectStarted));
  select->SetInnerSuspendedHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectSuspended));
  select->SetInnerRedisplayHandler(this, KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectRedisplay));
  select->ConnectHandler(this, CompletionSignal(select),
                         KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectCompletedSignal));
  // The wrapper reports hovers as inner hovers, so this key differs from the one HookSelect uses.
  select->ConnectHandler(this, TklSignalKey(select, TKL_OPERATION(TklManagedCommands, SignalInnerPointHovered)),
                         KEL_COMPOSITE_HANDLER(TklSnapSelectCommand, HandleSelectHoveredSignal));
  // The inner select command supplies the shared action.
  Assemble(select->InnerSelect(), BuildDialog());
}

TklSnapSelectCentreLine3DPointCommand::~TklSnapSelectCentreLine3DPointCommand() {
  // The combos belong to the dialog side and may live longer than this command, so they are
  // released first.
  SetNodeCombo(nullptr);
  SetPartCombo(nullptr);
}

void TklSnapSelectCentreLine3DPointCommand::HandleSnapCompleted() {
  // Relies on the snap having released the part combo before it finished, as its PartComboChange
  // does.
  TakeOverPartCombo();
  ReplaceModifier();
}

void TklSnapSelectCentreLine3DPointCommand::HandleSnapPartChanged(TklEventObject*, TklSIGArgs*) {
  // The node belonged to the previous part; it is cleared before the node combo is refilled for
  // the new one.
  node_ = nullptr;
  Select()->SetPart(GetPart());
  RefreshNodeCombo();
  if (!GetAction()) return;
  // The action's current point is offered again, so the position is worked out for the new part
  // without waiting for a mouse move.
  PointHolder().SetValue(GetAction()->GetCurrentPoint());
  GetAction()->AcceptVector(PointHolder().GetValue().AsVector(), &PointHolder());
}

void TklSnapSelectCentreLine3DPointCommand::HandleSelectHovered(TklSelectEntityPacket* packet) {
  SetPoint(packet->GetPickPoint());
  TqmLineRec axis;
  // The node is looked up by distance from the axis start: a point 4 away from it asks for the
  // node at 4. Without a part or an axis the node display is left as it is.
  if (GetPart() && Select()->GetAxis(axis)) ShowNodeAtDistance(axis.Point.DistanceTo(GetPoint()));
  SignalInnerPointHovered(TklSIGArgs::TakeTwo(packet, this));
}

void TklSnapSelectCentreLine3DPointCommand::HandleSnapStarted(TklEventObject* sender, TklSIGArgs* args) {
  EnableSelectControls(false);
  Snap()->HandleStarted(sender, args);
}

void TklSnapSelectCentreLine3DPointCommand::HandleSnapSuspended(TklEventObject* sender, TklSIGArgs* args) {
  Snap()->HandleSuspended(sender, args);
}

void TklSnapSelectCentreLine3DPointCommand::HandleSelectStarted(TklEventObject* sender, TklSIGArgs* args) {
  // The counterpart of HandleSnapStarted: a part has been dealt with, so the select controls may
  // be used from now on.
  EnableSelectControls(true);
  Select()->ForwardStarted(sender, args);
}

void TklSnapSelectCentreLine3DPointCommand::HandleSelectSuspended(TklEventObject* sender, TklSIGArgs* args) {
  // The base operation is not called here, so the modifier has to be taken back explicitly before
  // the suspension is forwarded.
  TakeModifierFromAction();
  Select()->ForwardSuspended(sender, args);
}

void TklSnapSelectCentreLine3DPointCommand::HandleSelectRedisplay(TklEventObject*, TklSIGArgs*) {
  TklParts parts;
  parts.AddAll(GetSecondParts());
  // The second parts go in first and the snap parts are added to them, so a part in both lists is
  // meant to appear once: A, B and then B, C give A, B, C.
  parts.AddAllMissing(GetSnapParts());
  TklEntity* shown = OwnerPickablePartsEntities(parts).release();
  // The centre lines stay in the display during the select phase too, drawn for the snap parts
  // only.
  TklEntity* lines = Snap()->OwnerSnapEntities(GetSnapParts(), &Partyp::DrawCentreLineCallback).release();
  TklShowSnapOverlay(*this, shown, lines);
  if (GetOwner()) GetOwner()->PushEntitiesAndRedraw();
}

void TklSnapSelectCentreLine3DPointCommand::HandleSelectCompleted() {
  // The point picked by the select command's click.
  SetPoint(Select()->GetPoint());
  // Without node creation or without a part, the result is just the point.
  if (!createNode_ || !GetPart()) return;
  LinkNodetyp* node = nullptr;
  // The node is set only when the lookup succeeds; otherwise the one held before stays.
  if (GetPart()->NodeAtPoint(GetPoint(), node)) SetNode(node);
}

void TklSnapSelectCentreLine3DPointCommand::Reset() {
  TklSnapSelectCommand::Reset();
  // The base reset frees the modifier but knows nothing of the node, which would otherwise carry
  // over into the next pick.
  node_ = nullptr;
}

// ---- TklSnapSelectNode3DPointCommand

TklSnapSelectNode3DPointCommand::TklSnapSelectNode3DPointCommand(std::uint8_t flags)
    : TklSnapSelectCommand(flags, std::make_unique<TklSnapNodeCommand>(flags),
                           std::make_unique<TklSelectNode3DPointCommand>(flags)) {
  // The modifier depends on the node, so it is replaced on each node change and not at completion;
  // this also covers a node changed in the combo after the snap has finished.
  ListenToSnap(TklSignalKey(Snap(), TKL_OPERATION(TklSnapNodeCommand, SignalNodeChanged)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectNode3DPointCommand, HandleSnapNodeChanged));
  HookSelect();
  Assemble(Select(), BuildDialog());
}

void TklSnapSelectNode3DPointCommand::SignalNodeChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(GetNode(), this, callerArgs,
              TklSignalKey(this, TKL_OPERATION(TklSnapSelectNode3DPointCommand, SignalNodeChanged)));
}

void TklSnapSelectNode3DPointCommand::HandleSnapNodeChanged(TklEventObject*, TklSIGArgs*) {
  // Replaced before the signal goes out, so listeners already find the modifier of the new node.
  ReplaceModifier();
  SignalNodeChanged();
}

// The snap's link node is already the composite's node: nothing to copy.
void TklSnapSelectNode3DPointCommand::HandleSnapCompleted() {}

// The clicked point replaces the last hovered one as the result.
void TklSnapSelectNode3DPointCommand::HandleSelectCompleted() { SetPoint(Select()->GetPointAsVector()); }

// ---- TklSnapSelectPoint3DPointCommand

TklSnapSelectPoint3DPointCommand::TklSnapSelectPoint3DPointCommand(std::uint8_t flags)
    : TklSnapSelectCommand(flags, std::make_unique<TklSnapPointCommand>(flags),
                           std::make_unique<TklSelectPoint3DPointCommand>(flags)) {
  HookSelect();
  // This pick has no docked dialog, so Assemble leaves the dialog form unset.
  Assemble(Select(), nullptr);
}

// Unlike the node and face composites, no change signal of its own is connected, so the modifier
// is made once the snap is complete.
void TklSnapSelectPoint3DPointCommand::HandleSnapCompleted() { ReplaceModifier(); }

void TklSnapSelectPoint3DPointCommand::HandleSelectCompleted() { SetPoint(Select()->GetPointAsVector()); }

// ---- TklSnapSelectFace3DPointCommand

TklSnapSelectFace3DPointCommand::TklSnapSelectFace3DPointCommand(std::uint8_t flags)
    : TklSnapSelectCommand(flags, std::make_unique<TklSnapFaceCoordsCommand>(),
                           std::make_unique<TklSelectFace3DPointCommand>(flags)) {
  // A face change can come before the snap completes, and the composite reacts at once instead of
  // waiting for completion.
  ListenToSnap(TklSignalKey(Snap(), TKL_OPERATION(TklSnapFaceCoordsCommand, SignalFaceChanged)),
               KEL_COMPOSITE_HANDLER(TklSnapSelectFace3DPointCommand, HandleSnapFaceChanged));
  HookSelect();
  // The face's coordinate system positions the point in both phases, so the
  // snap's action set (the face frame and the cross) is the shared one.
  Assemble(Snap(), BuildDialog());
}

void TklSnapSelectFace3DPointCommand::SignalFaceChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(GetFace(), this, callerArgs,
              TklSignalKey(this, TKL_OPERATION(TklSnapSelectFace3DPointCommand, SignalFaceChanged)));
}

void TklSnapSelectFace3DPointCommand::HandleSnapFaceChanged(TklEventObject*, TklSIGArgs*) {
  // The face coordinate-system action positions the point: no modifier.
  ReplaceModifier();
  // Sent after the replacement, so a listener does not meet the modifier of the previous face.
  SignalFaceChanged();
}

void TklSnapSelectFace3DPointCommand::HandleSelectCompleted() { SetPoint(Select()->GetPointAsVector()); }
