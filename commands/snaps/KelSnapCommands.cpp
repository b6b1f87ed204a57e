/*
 * Implements commands that let the user choose a centre line, node, point or face on existing
 * parts. When redisplayed, a concrete snap command records pickable entities for its snap parts,
 * makes them the owner's selectable entities and shows the second parts beside them. A pick
 * arrives in HandleEntityPicked, which stores the entity, finds the part behind it and finishes
 * the command; the centre-line, node and point snaps then build a point modifier from that state
 * in CreateModifier. Entities, parts and nodes are held as bare pointers, and several of them are
 * dropped through ObjectDestroyed. The last class wraps a point pick and adds a part axis to it.
 */
#include "commands/snaps/KelSnapCommands.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/actions/KelMarkerActions.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelVectorHolders.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

namespace {

// Records only the points a part draws: a point entity at every point,
// marker and point box, and at both ends of every line.
class TklPointsRecordingStream : public TklDesignCADStream {
 public:
  using TklDesignCADStream::TklDesignCADStream;
  void DrawPoint(const TqmPointRec& point) override { AddPoint(point); }
  void DrawMarker(const TqmPointRec& point, double) override { AddPoint(point); }
  void DrawPointBox(const TqmPointRec& point, int, int, int, int) override { AddPoint(point); }
  // Both ends are added without looking for points already there, so a rectangle drawn as 4 lines
  // creates 8 point entities on its 4 corners.
  void DrawLine(const TqmPointRec& start, const TqmPointRec& end) override {
    AddPoint(start);
    AddPoint(end);
  }
  // The empty overrides from here on keep pen moves, text, faces, polygons and curves out of the
  // recording, so an outline drawn only with MoveTo and LineTo offers no snap points.
  void MoveTo(const TqmPointRec&) override {}
  void LineTo(const TqmPointRec&) override {}
  void DrawText(const std::string&, const TqmPointRec&, int, int, double, TklAlignment, TklAlignment) override {}
  void DrawFrameText(const TqmLineRec&, const std::string&, double, TklAlignment, TklAlignment) override {}
  void DrawFace(const TqmPointListRec&) override {}
  void DrawPolyline(TklPolygon*, bool) override {}
  void DrawPolygon(TklPolygon*, bool) override {}
  void DrawCircleThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) override {}
  void DrawCircle(const TqmPointRec&, const TqmVectorRec&, double) override {}
  void DrawArcThrough3Points(const TqmPointRec&, const TqmPointRec&, const TqmPointRec&) override {}
  void DrawArc(const TqmPointRec&, const TqmVectorRec&, const TqmPointRec&, const TqmPointRec&, double) override {}

 private:
  // The new entity is handed to the stream's current group; nothing in this class deletes it.
  void AddPoint(const TqmPointRec& point) { AddToCurrentGroup(new TklPointEntity(point)); }
};

// Recorded entities get this handler, so a pick on one of them is reported to the design manager
// and not directly to the snap command.
TklHandler OwnerPickHandler(TklDesignManager* owner) {
  return TklHandler(owner, TKL_OPERATION(TklDesignManager, HandleEntityPicked));
}

}  // namespace

void Tkl3DNodeModifier::ModifyPoint(TklView*, TqmPointRec& point) { point = point_; }

// ---- TklModifierCommand

void TklModifierCommand::SetPart(Partyp* part) {
  // The part is stored before the signal, so a listener that calls GetPart already sees the new
  // one. Equal values are not filtered out: setting the same part again signals again.
  part_ = part;
  SignalPartChanged();
}

void TklModifierCommand::SignalPartChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(part_, this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklModifierCommand, SignalPartChanged)));
}

void TklModifierCommand::Reset() {
  TklManagedCommand::Reset();
  // Cleared directly and not through SetPart, so listeners get no SignalPartChanged on a reset.
  part_ = nullptr;
}

// ---- TklSnapCommand

TklSnapCommand::TklSnapCommand(NoAction) : TklModifierCommand(0), emptyParts_(std::make_unique<TklParts>()) {}

TklSnapCommand::TklSnapCommand(std::uint8_t flags)
    : TklModifierCommand(flags), emptyParts_(std::make_unique<TklParts>()) {
  SetOwnAction(std::make_unique<TklSnapCrossAction>());
}

TklSnapCommand::~TklSnapCommand() {
  // The entity can outlive the command, and without this it would later notify an observer that no
  // longer exists.
  if (picked_) picked_->RemoveDestroyObserver(this);
  SetPartCombo(nullptr);
}

TklParts& TklSnapCommand::GetSnapParts() {
  // Once filled, the list is a snapshot: parts that join the design later appear only after
  // SetSnapParts replaces the contents.
  if (snapParts_) return *snapParts_;
  // Nothing is cached here, so a later call with an owner still collects the design's parts. The
  // shared empty list exists because a reference has to be returned even now.
  if (!GetOwner()) return *emptyParts_;
  snapParts_ = std::make_unique<TklParts>();
  if (GetOwner()->GetDesign()) GetOwner()->GetDesign()->AddAllPartsTo(*snapParts_);
  return *snapParts_;
}

void TklSnapCommand::SetSnapParts(const TklParts& parts) {
  if (!snapParts_) snapParts_ = std::make_unique<TklParts>();
  // The list object is reused, so references to it stay valid and see the new contents. Because it
  // is emptied before copying, the argument has to be a different list from the one GetSnapParts
  // returns.
  snapParts_->Clear();
  snapParts_->AddAll(parts);
  RefreshPartCombo();
}

TklParts& TklSnapCommand::GetSecondParts() {
  if (!secondParts_) secondParts_ = std::make_unique<TklParts>();
  return *secondParts_;
}

void TklSnapCommand::SetSecondParts(const TklParts& parts) {
  TklParts& second = GetSecondParts();
  second.Clear();
  second.AddAll(parts);
}

void TklSnapCommand::SetPickedEntity(TklEntity* entity) {
  // Setting the same entity again must not register this command as its observer a second time, as
  // each registration is undone by one removal.
  if (picked_ == entity) return;
  if (picked_) picked_->RemoveDestroyObserver(this);
  picked_ = entity;
  if (picked_) picked_->AddDestroyObserver(this);
}

// With 3 snap parts the indexes 0 to 2 give a part, while -1 and 3 give null, so a list index can
// be passed in unchecked.
Partyp* TklSnapCommand::SnapPartAt(int index) {
  TklParts& parts = GetSnapParts();
  return index >= 0 && index < parts.Count() ? parts.GetPart(index) : nullptr;
}

void TklSnapCommand::SignalPartCleared(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapCommand, SignalPartCleared)));
}

void TklSnapCommand::SignalPartRechosen(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapCommand, SignalPartRechosen)));
}

// The pointer is only dropped, without RemoveDestroyObserver, because the object is already going
// away. Overrides have to call this version, or picked_ would be left dangling.
void TklSnapCommand::ObjectDestroyed(TklEventObject* object) {
  TklModifierCommand::ObjectDestroyed(object);
  if (object == picked_) picked_ = nullptr;
  partCombo_.Forget(object);
}

void TklSnapCommand::AttachAction(TklAction* action) {
  TklModifierCommand::AttachAction(action);
  // The base command is told about a null action too, but there is nothing to listen to in that
  // case.
  if (!action) return;
  ListenEntityPick(action);
  ListenPointHover(action);
}

// Counterpart of AttachAction: ends both the pick and the hover subscription made there.
void TklSnapCommand::DetachAction(TklAction* action) {
  TklModifierCommand::DetachAction(action);
  StopEntityPick(action);
  StopPointHover(action);
}

void TklSnapCommand::SetPart(Partyp* part) {
  // Reset has to come before the new part is stored because it clears the part. The call is
  // virtual, so for a node snap it clears the chosen node as well, which
  // TklSnapNodeCommand::SetPart allows for.
  if (restart_ && IsFinished()) Reset();
  TklModifierCommand::SetPart(part);
  // In restart mode the owner updates its commands before SignalPartRechosen goes out, and both
  // happen after the part is stored, so listeners find the new part in place.
  if (restart_) {
    if (TklDesignManager* manager = GetOwner()) manager->UpdateCommands();
    SignalPartRechosen();
  }
  RefreshPartCombo();
}

// The concrete snaps run this through their HandleStarted and then refresh the owner's display
// themselves.
void TklSnapCommand::StartSnapDisplay() {
  if (TklDesignManager* owner = GetOwner()) {
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(true);
  }
  // The dialog was made before the owner was known.
  RefreshPartCombo();
  Redisplay();
}

void TklSnapCommand::HandleStarted(TklEventObject*, TklSIGArgs*) { StartSnapDisplay(); }

// The base has no targets of its own to show. Overrides record their entities and install the
// overlay before they refresh.
void TklSnapCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) { RefreshOwnerSelection(); }

// Stores the hit, which may be null, and finishes without setting a part. The concrete snaps
// replace this method in order to work out the part as well.
void TklSnapCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  SetPickedEntity(packet->BestHit());
  packet->SetSecondFlag(1);
  Finish();
}

void TklSnapCommand::SetPacketCrossSnapped(TklSelectEntityPacket* packet, bool snapped) {
  // Only a packet that carries an action leads to a snap cross; other packets are ignored. The
  // cross is searched for by class because the action may be a set, as in the face snap.
  auto* actionPacket = dynamic_cast<TklSelectActionEntityPacket*>(packet);
  TklAction* action = actionPacket ? actionPacket->GetAction() : nullptr;
  if (!action) return;
  if (auto* cross = action->FindByClass<TklSnapCrossAction>()) cross->SetSnapped(snapped);
}

void TklSnapCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // In mode 1 the cross follows the hit: snapped over an entity, plain again over empty space. In
  // other modes this method leaves the cross alone.
  if (crossMode_ == 1) SetPacketCrossSnapped(packet, packet->BestHit() != nullptr);
  TklModifierCommand::HandlePointHovered(packet);
}

TklOwnedEntity<TklEntities> TklSnapCommand::OwnerSnapEntities(const TklParts& parts,
                                                              const TklPartDrawCallback& drawer) const {
  TklDesignManager* owner = GetOwner();
  if (!owner) return nullptr;
  return TklDesignManager::GeneratePartsEntitiesFor(parts, drawer, owner, OwnerPickHandler(owner));
}

Partyp* TklSnapCommand::OwnerPartOf(TklEntity* entity) const {
  if (!entity) return nullptr;
  // An entity owned directly by a part is settled here, without needing the owner's entities.
  if (auto* part = dynamic_cast<Partyp*>(entity->Owner())) return part;
  TklDesignManager* owner = GetOwner();
  TklEntities* targets = owner ? owner->GetSelectableEntities() : nullptr;
  // The search runs through the owner's current selectable entities, so it has to be done while
  // the targets that were picked from are still installed. If the ancestor found is owned by
  // something other than a part, the result is null.
  TklEntity* ancestor = targets ? targets->FindOwnedAncestor(entity) : nullptr;
  return ancestor ? dynamic_cast<Partyp*>(ancestor->Owner()) : nullptr;
}

void TklShowSnapOverlay(TklCommand& command, TklEntity* shown, TklEntity* targets) {
  auto* overlay = new TklEntities;
  command.SetOverlayEntities(overlay);
  if (shown) overlay->Add(shown);
  if (targets) overlay->Add(targets);
  TklDesignManager* owner = command.GetOwner();
  // The command's overlay already holds both entities at this point, so without an owner only the
  // display step is left out.
  if (!owner) return;
  owner->SetDisplayedEntities(overlay);
  // The cast is unchecked: targets must be a TklEntities group or null. Null is a normal value and
  // leaves the owner without selectable entities from this command.
  owner->SetSelectableEntities(static_cast<TklEntities*>(targets));
  owner->SetExtraEntities(static_cast<TklEntities*>(targets));
}

void TklSnapCommand::ShowSnapTargets(TklEntity* targets, TklEntity* shown) {
  TklShowSnapOverlay(*this, shown, targets);
  // The old selection refers to what was shown before, so it is dropped once the new overlay is in
  // place.
  if (GetOwner()) GetOwner()->SetSelectedEntities(nullptr);
}

// ---- TklSnapCentreLineCommand

TklSnapCentreLineCommand::TklSnapCentreLineCommand(std::uint8_t flags)
    : TklSnapCommand(flags), scratch_(new TklEntities) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectCenterLine));
}

// The scratch group only lists lines taken from a picked entity, so it is emptied before it goes
// away itself.
TklSnapCentreLineCommand::~TklSnapCentreLineCommand() { scratch_->Clear(); }

TklLineEntity* TklSnapCentreLineCommand::GetCentreLineEntity() const {
  return dynamic_cast<TklLineEntity*>(GetPickedEntity());
}

void TklSnapCentreLineCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  TklSnapCommand::HandleStarted(sender, args);
  RefreshOwnerDisplay();
}

void TklSnapCentreLineCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  // release() gives up the owning handles because the overlay takes plain pointers; from
  // ShowSnapTargets on, the overlay holds these entities.
  TklEntity* shown = OwnerPickablePartsEntities(GetSecondParts()).release();
  TklEntity* lines = OwnerSnapEntities(GetSnapParts(), &Partyp::DrawCentreLineCallback).release();
  ShowSnapTargets(lines, shown);
  RefreshOwnerSelection();
}

// The hit may be a single line or a group. For a group only its direct children are checked, and
// the first line wins: a group of text, line A and line B stores A, while a group without lines
// stores null.
void TklSnapCentreLineCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  TklEntity* hit = packet->BestHit();
  scratch_->Clear();
  if (auto* group = dynamic_cast<TklEntities*>(hit)) {
    for (int i = 0; i < group->Count(); ++i)
      if (auto* line = dynamic_cast<TklLineEntity*>(group->Items(i))) scratch_->Add(line);
  } else if (auto* line = dynamic_cast<TklLineEntity*>(hit)) {
    scratch_->Add(line);
  }
  SetCentreLineEntity(scratch_->IsEmpty() ? nullptr : scratch_->First());
  scratch_->Clear();
  // The part is looked up from the hit and not from the line, so it can be found even when no line
  // was stored. CreateModifier depends on the part alone.
  SetPart(OwnerPartOf(hit));
  packet->SetSecondFlag(1);
  Finish();
}

// The part builds the modifier, so a command without a part returns none. The release moves
// ownership from the part's handle into the one returned to the caller.
std::unique_ptr<TklModify> TklSnapCentreLineCommand::CreateModifier() {
  if (!GetPart()) return nullptr;
  return std::unique_ptr<TklModify>(GetPart()->CreateNodeLineModifier().release());
}

// ---- TklSnapNodeCommand

TklSnapNodeCommand::TklSnapNodeCommand(std::uint8_t flags) : TklSnapCommand(flags) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectNode));
}

TklSnapNodeCommand::~TklSnapNodeCommand() { SetNodeCombo(nullptr); }

TklNodeEntity* TklSnapNodeCommand::GetNodeEntity() const { return dynamic_cast<TklNodeEntity*>(GetPickedEntity()); }

// Stores the node and refreshes the combo before signalling, so listeners find both up to date. A
// null or unchanged node is signalled too.
void TklSnapNodeCommand::SetLinkNode(LinkNodetyp* node) {
  node_ = node;
  RefreshNodeCombo();
  SignalNodeChanged();
}

void TklSnapNodeCommand::SignalNodeChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(node_, this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapNodeCommand, SignalNodeChanged)));
}

// Also reached from inside SetPart when a finished command restarts. The node is cleared without
// SignalNodeChanged.
void TklSnapNodeCommand::Reset() {
  TklModifierCommand::Reset();
  node_ = nullptr;
}

void TklSnapNodeCommand::SetPart(Partyp* part) {
  // The node is saved because the base SetPart may reset the command and clear node_. If node N
  // belongs to part P, SetPart(P) ends with N restored and signalled. SetPart(Q) drops N before
  // the part signal goes out, so listeners never see Q together with N, and no node signal
  // follows.
  LinkNodetyp* kept = node_;
  const bool keep = kept && part && part->OwnsNode(kept);
  // A node of another part is no choice for this one.
  if (!keep) node_ = nullptr;
  TklSnapCommand::SetPart(part);
  RefreshNodeCombo();
  if (keep) SetLinkNode(kept);
}

void TklSnapNodeCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  TklSnapCommand::HandleStarted(sender, args);
  RefreshOwnerDisplay();
}

void TklSnapNodeCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  // Stays null without an owner or design. The second parts are then still passed on, and the
  // owner, if there is one, gets no selectable nodes.
  TklEntity* nodes = nullptr;
  if (owner && owner->GetDesign()) {
    const TklParts& parts = GetSnapParts();
    Assemblytyp* design = owner->GetDesign();
    nodes = TklDesignCADStream::RecordEntitiesFor(owner, OwnerPickHandler(owner), [design, &parts](TklCADStream& stream) {
              design->DrawNodeSetsOfParts(parts, stream);
            }).release();
  }
  TklEntity* shown = OwnerPickablePartsEntities(GetSecondParts()).release();
  ShowSnapTargets(nodes, shown);
  RefreshOwnerSelection();
}

void TklSnapNodeCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  SetNodeEntity(packet->BestHit());
  // A node entity is owned by its link node and not by a part, so the part is asked from the
  // design instead of through OwnerPartOf.
  auto* node = packet->BestHit() ? dynamic_cast<LinkNodetyp*>(packet->BestHit()->Owner()) : nullptr;
  Partyp* part = nullptr;
  if (node && GetOwner() && GetOwner()->GetDesign()) part = GetOwner()->GetDesign()->PartOwningNode(node);
  // The part has to be set before the node: if no part is found, SetPart(nullptr) drops the stored
  // node, so the reverse order would lose the pick. When the pick moves from N1 to N2 within one
  // part, listeners first hear N1 again from SetPart and then N2.
  SetPart(part);
  SetLinkNode(node);
  packet->SetSecondFlag(1);
  Finish();
}

// Returns a modifier in every case, unlike the centre-line snap. Until both a part and a node are
// set, it holds the point at the origin (0, 0, 0).
std::unique_ptr<TklModify> TklSnapNodeCommand::CreateModifier() {
  TqmPointRec point = TqmPointRec().Make(0, 0, 0);
  if (GetPart() && node_) (void)GetPart()->GetNodePoint(*node_, point);
  return std::make_unique<Tkl3DNodeModifier>(point);
}

// ---- TklSnapPointCommand

TklSnapPointCommand::TklSnapPointCommand(std::uint8_t flags) : TklSnapCommand(flags) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectNode));
}

TklPointEntity* TklSnapPointCommand::GetPointEntity() const { return dynamic_cast<TklPointEntity*>(GetPickedEntity()); }

TqmPointRec TklSnapPointCommand::GetEntityPoint() const {
  TklPointEntity* entity = GetPointEntity();
  return entity ? entity->GetPoint() : TqmPointRec().Make(0, 0, 0);
}

void TklSnapPointCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  TklSnapCommand::HandleStarted(sender, args);
  RefreshOwnerDisplay();
}

void TklSnapPointCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  TklEntity* points = nullptr;
  if (owner) {
    const TklParts& parts = GetSnapParts();
    TklPointsRecordingStream stream(owner, OwnerPickHandler(owner));
    // Each part is drawn as its own entity group. AddPoint gives the point entities no owner, so
    // after a pick OwnerPartOf climbs from the point to an owned group to find the part.
    for (int i = 0; i < parts.Count(); ++i)
      if (Partyp* part = parts.GetPart(i)) part->DrawAsEntityGroup(stream, &TklDesignManager::DrawPart, nullptr);
    points = stream.Result().release();
  }
  TklEntity* shown = OwnerPickablePartsEntities(GetSecondParts()).release();
  ShowSnapTargets(points, shown);
  RefreshOwnerSelection();
}

void TklSnapPointCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  SetPointEntity(packet->BestHit());
  // Evaluated before SetPart changes anything, so the lookup still sees the entities the pick was
  // made on.
  SetPart(OwnerPartOf(packet->BestHit()));
  packet->SetSecondFlag(1);
  Finish();
}

// The point is copied into the modifier, so a later pick, or the loss of the picked entity, does
// not move a modifier already made.
std::unique_ptr<TklModify> TklSnapPointCommand::CreateModifier() {
  return std::make_unique<Tkl3DNodeModifier>(GetEntityPoint());
}

// ---- TklSnapFaceCoordsCommand

TklSnapFaceCoordsCommand::TklSnapFaceCoordsCommand()
    : TklSnapCommand(NoAction{}),
      options_(std::make_unique<TklFacePositionOptions>(0, 0.0, 0, 0.0)),
      faceGroup_(new TklEntities),
      scratch_(new TklEntities),
      pointHolder_(std::make_unique<TqmContainedPoint>(TqmPointRec().Make(0, 0, 0))) {
  SetName(TklPointSelectionTexts::Text(TklPointText::SelectFaceCoords));
  // The face action and the snap cross share one set as the command's action; ShowFace and the
  // hover handling find their member by class. The face action starts disabled because it has no
  // face until ShowFace gives it one.
  auto set = std::make_unique<TklActionSet>();
  auto* faceAction = new TklFaceCoordSystemAction;
  faceAction->SetEnabled(false);
  set->AddAction(faceAction);
  set->AddAction(new TklSnapCrossAction);
  SetOwnAction(std::move(set));
}

TklSnapFaceCoordsCommand::~TklSnapFaceCoordsCommand() {
  // Ends the observation of the shown face, and the next call does the same for the surface part
  // and its change signal, so neither can call back into a destroyed command.
  WatchEntity(current_, nullptr);
  SetSurfacePart(nullptr);
  SetFaceCombo(nullptr);
  SetFirstDirectionCombo(nullptr);
  SetSecondDirectionCombo(nullptr);
  SetFirstValueEdit(nullptr);
  SetSecondValueEdit(nullptr);
  if (faceList_) faceList_->SetFaceChosenHandler(nullptr);
  faceList_ = nullptr;
  faceGroup_->Clear();
  scratch_->Clear();
}

// Moves the observation from one entity to another, either of which may be null. The same entity
// on both sides changes nothing, which avoids a double registration.
void TklSnapFaceCoordsCommand::WatchEntity(TklFacePolygonEntity* old, TklFacePolygonEntity* entity) {
  if (old == entity) return;
  if (old) old->RemoveDestroyObserver(this);
  if (entity) entity->AddDestroyObserver(this);
}

void TklSnapFaceCoordsCommand::ObjectDestroyed(TklEventObject* object) {
  TklSnapCommand::ObjectDestroyed(object);
  if (object == current_) current_ = nullptr;
  // The pointer is simply cleared: SetSurfacePart would try to disconnect from an object that is
  // already being destroyed.
  if (object == surfacePart_) surfacePart_ = nullptr;
  if (object == faceList_) faceList_ = nullptr;
  for (TklControlRef<TklPlatformComboBox>* combo : {&faceCombo_, &firstCombo_, &secondCombo_}) combo->Forget(object);
  firstEdit_.Forget(object);
  secondEdit_.Forget(object);
}

void TklSnapFaceCoordsCommand::SetSurfacePart(Partyp* part) {
  // The key is built from the old part, before the member changes, because disconnecting needs the
  // same key and handler that were used to connect. With no old part the key goes unused.
  const TklSignalKey changed(surfacePart_, TKL_OPERATION(TklEventObject, SignalChanged));
  const TklHandler refresh(this, TKL_OPERATION(TklSnapFaceCoordsCommand, RefreshSurfaceHandler));
  if (surfacePart_) {
    surfacePart_->DisconnectHandler(this, changed, refresh);
    surfacePart_->RemoveDestroyObserver(this);
  }
  surfacePart_ = part;
  if (!part) return;
  part->ConnectHandler(this, TklSignalKey(part, TKL_OPERATION(TklEventObject, SignalChanged)), refresh);
  part->AddDestroyObserver(this);
  // The list changes only when the new part has a surface model; otherwise it goes on showing the
  // previous one. Setting the same part again loads its model afresh, which RefreshSurface uses
  // after a model change.
  if (faceList_ && part->GetSurfaceModel()) faceList_->ShowModel(part->GetSurfaceModel());
}

void TklSnapFaceCoordsCommand::RefreshSurfaceHandler(TklEventObject*, TklSIGArgs*) { RefreshSurface(); }

void TklSnapFaceCoordsCommand::ShowFace(TklFacePolygonEntity* entity) {
  // The observer moves before current_ is overwritten, since the old entity is needed to
  // unregister from.
  WatchEntity(current_, entity);
  current_ = entity;
  TklAction* action = GetAction();
  if (action) {
    auto* faceAction = action->FindByClass<TklFaceCoordSystemAction>();
    if (entity) {
      if (faceAction) {
        // Frame, face and options are all in place before the action is enabled, so it never runs
        // with half its data. The branch without a face goes the other way and disables first.
        faceAction->SetMatrix(entity->PositionFrame(*options_));
        faceAction->SetFace(entity);
        faceAction->AssignOptions(*options_);
        faceAction->SetEnabled(true);
      }
      if (faceList_) faceList_->SelectEntity(entity);
    } else {
      if (faceAction) {
        faceAction->SetEnabled(false);
        faceAction->SetFace(nullptr);
        faceAction->AssignOptions(TklFacePositionOptions());
      }
      if (faceList_) faceList_->SelectEntity(nullptr);
    }
  }
  // Clearing the face ends here and leaves the surface part as it was, so the face list keeps its
  // model.
  if (!current_) return;
  // Only entities recorded by the last redisplay are below faceGroup_. When an owning part is
  // found there, it becomes the surface part and the face list switches to its model.
  TklEntity* ancestor = faceGroup_->FindOwnedAncestor(current_);
  if (auto* part = ancestor ? dynamic_cast<Partyp*>(ancestor->Owner()) : nullptr) SetSurfacePart(part);
}

TklFacePolygonEntity* TklSnapFaceCoordsCommand::GetPickedFaceEntity() const {
  return dynamic_cast<TklFacePolygonEntity*>(GetPickedEntity());
}

void TklSnapFaceCoordsCommand::SetPickedFaceEntity(TklFacePolygonEntity* entity) {
  SetPickedEntity(entity);
  // The face is kept beside the entity: if the entity is destroyed, picked_ becomes null but face_
  // keeps its value. SignalFaceChanged passes this stored face.
  face_ = entity ? entity->Face() : nullptr;
  if (faceList_) faceList_->SelectEntity(entity);
}

void TklSnapFaceCoordsCommand::SetFaceListControl(TklFaceListControl* control) {
  if (faceList_) {
    faceList_->SetFaceChosenHandler(nullptr);
    faceList_->RemoveDestroyObserver(this);
  }
  faceList_ = control;
  if (faceList_) {
    faceList_->AddDestroyObserver(this);
    // The handler captures this command by bare pointer, so it has to be removed whenever the
    // control is replaced.
    faceList_->SetFaceChosenHandler([this](TklFacePolygon* face) { HandleFaceListChoice(face); });
  }
  // A new control that does not yet show the surface part's model fails the test in
  // RefreshSurface; with exactly one snap part, that part is then set again and its model loaded
  // into the list.
  RefreshSurface();
}

void TklSnapFaceCoordsCommand::RefreshSurface() {
  TklParts& parts = GetSnapParts();
  // Nothing needs doing while the surface part is still a snap part and the list, if any, shows
  // its current model.
  if (surfacePart_ && parts.HasPart(surfacePart_) &&
      (!faceList_ || faceList_->ShownModel() == surfacePart_->GetSurfaceModel()))
    return;
  // Only a single snap part is an unambiguous choice. With none or with 3 parts the surface part
  // stays as it is until ShowFace finds one from a face.
  if (parts.Count() == 1) SetSurfacePart(parts.GetPart(0));
}

// Searches the surface models and not the displayed entities, so it works without a redisplay. The
// first part whose model has the face wins; a null face gives null.
Partyp* TklSnapFaceCoordsCommand::FindPartOfFace(const TklFacePolygon* face) {
  TklParts& parts = GetSnapParts();
  for (int i = 0; i < parts.Count(); ++i) {
    Partyp* part = parts.GetPart(i);
    TklSurfaceModel* model = part ? part->GetSurfaceModel() : nullptr;
    if (face && model && model->HasFace(face)) return part;
  }
  return nullptr;
}

namespace {

// Adds the entities below the group that pass the filter, depth first.
void CollectFiltered(TklEntities& group, TklObjectFilter* filter, TklEntities& out) {
  for (int i = 0; i < group.Count(); ++i) {
    TklEntity* entity = group.Items(i);
    if (!entity) continue;
    if (!filter || filter->Accepts(entity)) out.Add(entity);
    // A group is searched even if it passed the filter itself, so nested matches are found as
    // well. A null filter lets every entity through.
    if (auto* inner = dynamic_cast<TklEntities*>(entity)) CollectFiltered(*inner, filter, out);
  }
}

}  // namespace

// Matches by face address among the entities of the last redisplay; with faceGroup_ empty the
// result is null. The scratch group is emptied again at the end because it only lists entities
// that belong to the display.
TklFacePolygonEntity* TklSnapFaceCoordsCommand::FindFaceEntity(const TklFacePolygon* face) {
  scratch_->Clear();
  CollectFiltered(*faceGroup_, TklFacePolygonEntity::FaceEntityFilter(), *scratch_);
  TklFacePolygonEntity* found = nullptr;
  for (int i = 0; i < scratch_->Count() && !found; ++i) {
    auto* entity = dynamic_cast<TklFacePolygonEntity*>(scratch_->Items(i));
    if (entity && entity->Face() == face) found = entity;
  }
  scratch_->Clear();
  return found;
}

void TklSnapFaceCoordsCommand::SetFirstMode(int mode) {
  // The range is checked before the cast to 8 bits; otherwise 256 would wrap round to mode 0. So 4
  // is stored, while 5 and -1 are ignored. The second mode works the same way up to 8.
  if (mode >= 0 && mode <= 4) options_->FirstMode = static_cast<std::uint8_t>(mode);
}

void TklSnapFaceCoordsCommand::SetSecondMode(int mode) {
  if (mode >= 0 && mode <= 8) options_->SecondMode = static_cast<std::uint8_t>(mode);
}

void TklSnapFaceCoordsCommand::SetFirstValue(double value) { options_->FirstValue = value; }

void TklSnapFaceCoordsCommand::SetSecondValue(double value) { options_->SecondValue = value; }

void TklSnapFaceCoordsCommand::ReofferCurrentPoint() {
  TklAction* action = GetAction();
  if (!action) return;
  // The action's own current point is fed back to it as an accepted vector, so the point is
  // evaluated again without a mouse move. The holder is a member and therefore remains alive after
  // the call.
  pointHolder_->SetValue(action->GetCurrentPoint());
  action->AcceptVector(pointHolder_->GetValue().AsVector(), pointHolder_.get());
}

void TklSnapFaceCoordsCommand::HandleFaceListChoice(TklFacePolygon* face) {
  // While this flag is set, hovering over empty space no longer clears the face, so a list choice
  // survives moving the mouse across the view.
  chosenFromList_ = true;
  ShowFace(FindFaceEntity(face));
}

void TklSnapFaceCoordsCommand::SignalFaceChanged(TklSIGArgs* callerArgs) {
  FireTwoArgs(face_, this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklSnapFaceCoordsCommand, SignalFaceChanged)));
}

void TklSnapFaceCoordsCommand::SetSnapParts(const TklParts& parts) {
  TklSnapCommand::SetSnapParts(parts);
  // The new list may no longer contain the surface part, so this check has to follow the
  // replacement.
  RefreshSurface();
}

void TklSnapFaceCoordsCommand::SetPart(Partyp* part) {
  TklSnapCommand::SetPart(part);
  RefreshFaceCombo();
}

void TklSnapFaceCoordsCommand::HandleStarted(TklEventObject* sender, TklSIGArgs* args) {
  TklSnapCommand::HandleStarted(sender, args);
  RefreshSurface();
  RefreshOwnerDisplay();
}

void TklSnapFaceCoordsCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  // Entities of the previous recording are dropped even without an owner, so FindFaceEntity cannot
  // return a face that is no longer on offer.
  faceGroup_->Clear();
  if (!owner) return;
  TklEntity* faces = nullptr;
  if (Assemblytyp* design = owner->GetDesign()) {
    const TklParts& parts = GetSnapParts();
    faces = TklDesignCADStream::RecordEntitiesFor(owner, OwnerPickHandler(owner), [design, &parts](TklCADStream& stream) {
              design->RecordPartsExtraOfList(stream, parts);
            }).release();
  }
  TklEntity* shown = OwnerPickablePartsEntities(GetSecondParts()).release();
  // The faces go into faceGroup_ as well as the overlay: faceGroup_ is what FindFaceEntity and
  // ShowFace search.
  if (faces) faceGroup_->Add(faces);
  auto* overlay = new TklEntities;
  SetOverlayEntities(overlay);
  if (shown) overlay->Add(shown);
  if (faces) overlay->Add(faces);
  // Only the second parts become displayed entities; the faces are just selectable and extra.
  // ShowSnapTargets would display both, which is why the steps are written out here.
  owner->SetDisplayedEntities(static_cast<TklEntities*>(shown));
  owner->SetSelectedEntities(nullptr);
  owner->SetSelectableEntities(static_cast<TklEntities*>(faces));
  owner->SetExtraEntities(static_cast<TklEntities*>(faces));
  RedrawOwner();
}

void TklSnapFaceCoordsCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  auto* entity = dynamic_cast<TklFacePolygonEntity*>(packet->BestHit());
  SetPickedFaceEntity(entity);
  // The part comes from the surface model containing the face. A hit that is not a face clears the
  // entity, the face and the part, and the command still finishes.
  SetPart(FindPartOfFace(entity ? entity->Face() : nullptr));
  packet->SetSecondFlag(1);
  // Sent after the part is set, so a listener can read a matching face and part.
  SignalFaceChanged();
  Finish();
}

void TklSnapFaceCoordsCommand::HandlePointHovered(TklSelectEntityPacket* packet) {
  // In mode 0 hovering changes neither the shown face nor the cross; the signal below is still
  // sent.
  if (GetCrossMode() != 0) {
    TklEntity* hovered = packet->BestHit();
    if (hovered) {
      auto* entity = dynamic_cast<TklFacePolygonEntity*>(hovered);
      // An entity with 0 or 1 vertices, or one that is not a face, leaves the previously shown
      // face in place. In mode 1 the cross still snaps to it.
      if (entity && entity->VertexCount() > 1) ShowFace(entity);
      if (GetCrossMode() == 1) SetPacketCrossSnapped(packet, true);
    } else {
      if (!chosenFromList_) ShowFace(nullptr);
      SetPacketCrossSnapped(packet, false);
    }
  }
  // The signal is fired directly because the inherited handler would also set the cross, which has
  // been dealt with above.
  FirePickSignal(&TklCommand::SignalPointHovered, packet);
  packet->SetSecondFlag(1);
}

// ---- TklSelectCentreLine3DPointCommand (the parts without controls)

namespace {

// A free function, because the inner command is needed as an argument of the base constructor,
// before any member of the wrapper exists.
std::unique_ptr<TklCommand> MakeInnerSelect(bool relative, std::uint8_t flags) {
  if (relative) return std::make_unique<TklSelectRelative3DPointCommand>(flags);
  return std::make_unique<TklSelect3DPointCommand>(flags);
}

}  // namespace

TklSelectCentreLine3DPointCommand::TklSelectCentreLine3DPointCommand(bool relative, std::uint8_t flags)
    : TklWrapperCommand(MakeInnerSelect(relative, flags), flags), relative_(relative) {}

// The result can be null when the inner command has another type, so callers test it: GetPoint
// then returns the origin and SetPoint does nothing.
TklSelect3DPointCommand* TklSelectCentreLine3DPointCommand::InnerSelect() const {
  return dynamic_cast<TklSelect3DPointCommand*>(GetInner());
}

// Only stores the pointer: unlike SetPart of the snap commands, it sends no signal and does not
// refresh the distances.
void TklSelectCentreLine3DPointCommand::SetPart(Partyp* part) { part_ = part; }

TqmPointRec TklSelectCentreLine3DPointCommand::GetPoint() const {
  return InnerSelect() ? InnerSelect()->GetPointAsVector() : TqmPointRec().Make(0, 0, 0);
}

void TklSelectCentreLine3DPointCommand::SetPoint(const TqmPointRec& point) {
  if (InnerSelect()) InnerSelect()->SetPointCopy(point);
}

TqmPointRec TklSelectCentreLine3DPointCommand::GetDatumPoint() const {
  // Only the relative pick has a datum. For a free pick the origin is returned here, and
  // SetDatumPoint has no effect.
  auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner());
  return relative ? relative->GetDatumPoint() : TqmPointRec().Make(0, 0, 0);
}

void TklSelectCentreLine3DPointCommand::SetDatumPoint(const TqmPointRec& point) {
  if (auto* relative = dynamic_cast<TklSelectRelative3DPointCommand*>(GetInner())) relative->SetDatumPoint(point);
}

bool TklSelectCentreLine3DPointCommand::GetAxis(TqmLineRec& axis) const {
  // Without a part the call is skipped, so axis keeps the caller's values and must not be read
  // when the result is false.
  return part_ && part_->GetAxisFrame(axis);
}

void TklSelectCentreLine3DPointCommand::Reset() {
  TklWrapperCommand::Reset();
  part_ = nullptr;
}

void TklSelectCentreLine3DPointCommand::HandleInnerPointHovered(TklEventObject* sender, TklSIGArgs* args) {
  TklSelectEntityPacket* packet = UnpackPickPacket(sender, args);
  if (!packet) return;
  // The distances are brought up to date before the signal, so listeners find them matching the
  // hovered point. The packet is flagged last, and arguments that hold no packet leave everything
  // untouched.
  ShowDistances();
  SignalInnerPointHovered(TklSIGArgs::TakeTwo(packet, this));
  packet->SetSecondFlag(1);
}
