/*
 * Keeps a node snap running over a design and turns a finished snap into the panel's current node.
 * A pick arrives in HandleSnapCompleted, which watches the node, starts the next command, selects
 * the node's entities and only then tells the change handler and the listeners. The node and the
 * command are raw pointers to objects owned elsewhere, so both are paired with a destroyed
 * connection that sets them to null. No snap runs until SetSnapPart or StartSnapCommand is called;
 * after that, attaching a design or setting a node restarts a running one.
 */
#include "views/KelPartsNodeSnapPanel.h"

#include "commands/KelCommandManager.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/snaps/KelSnapCommands.h"
#include "drawing/KelEntities.h"
#include "foundation/KelCollection.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

namespace {

constexpr int kSnapPanelZoomFlags = 0;

#define KEL_NODE_SNAP_HANDLER(Name) TklHandler(this, TKL_OPERATION(TklPartsNodeSnapPanel, Name))

}  // namespace

TklPartsNodeSnapPanel::TklPartsNodeSnapPanel(TklPlatformComponent* owner)
    : TklCADMessengerPanel(owner), snapParts_(std::make_unique<TklParts>()), pickEntities_(TklEntities::Create()) {
  panel_ = TklDesignCADPanel::Create<TklDesignISOCADPanel>(this);
  SetDesignPanel(panel_);
  panel_->SetDesignManager(TklPartDesignManager::CreateFor(nullptr));
  panel_->SetOwnsDesign(false);
  TklPartDesignManager* manager = GetManager();
  manager->StartDimensionSelectCommand(nullptr);
  manager->ConnectHandler(this, TklSignalKey(manager, TKL_OPERATION(TklDesignManager, SignalDesignAttached)),
                          KEL_NODE_SNAP_HANDLER(HandleDesignAttached));
}

TklPartsNodeSnapPanel::~TklPartsNodeSnapPanel() {
  // Both connections are cut first, so that commands dying with the manager below call no handler
  // on a panel that is itself half destroyed.
  if (node_) node_->DisconnectDestroyed(this, KEL_NODE_SNAP_HANDLER(HandleWatchedDestroyed));
  node_ = nullptr;
  ConnectSnap(false);
  snap_ = nullptr;
  // The manager, with the commands and the roles that show the pick
  // entities, goes before them.
  SetDesignPanel(nullptr);
  delete panel_;
  panel_ = nullptr;
}

TklPartDesignManager* TklPartsNodeSnapPanel::GetManager() const {
  return panel_ ? dynamic_cast<TklPartDesignManager*>(panel_->GetDesignManager()) : nullptr;
}

Assemblytyp* TklPartsNodeSnapPanel::GetDesign() const { return GetManager() ? GetManager()->GetDesign() : nullptr; }

void TklPartsNodeSnapPanel::SetDesign(Assemblytyp* design) {
  // Cleared before attaching: the attach signal can restart the snap, which refills an empty list
  // from the current design. Cleared afterwards, the new command would get the old design's parts.
  snapParts_->Clear();
  GetManager()->AttachDesign(design);
}

// Unlike a pick, this calls the change handler but does not fire SignalNodeChanged. The handler
// comes last, so it sees the new node already selected.
void TklPartsNodeSnapPanel::SetNode(LinkNodetyp* node) {
  WatchNode(node);
  ResetSnapCommand();
  RefreshPickEntities();
  if (changeHandler_) changeHandler_(this);
}

void TklPartsNodeSnapPanel::WatchNode(LinkNodetyp* node) {
  // Setting the same node again must not connect to it a second time.
  if (node_ == node) return;
  if (node_) node_->DisconnectDestroyed(this, KEL_NODE_SNAP_HANDLER(HandleWatchedDestroyed));
  node_ = node;
  if (node_) node_->ConnectDestroyed(this, KEL_NODE_SNAP_HANDLER(HandleWatchedDestroyed));
}

TklParts& TklPartsNodeSnapPanel::GetSnapParts() {
  // An empty list stands for no choice made, so it is filled here on demand and then kept until
  // SetDesign or SetSnapPart clears it. Without a design it stays empty.
  if (snapParts_->Count() == 0 && GetDesign()) GetDesign()->AddAllPartsTo(*snapParts_);
  return *snapParts_;
}

void TklPartsNodeSnapPanel::SetSnapPart(Partyp* part) {
  snapParts_->Clear();
  if (part) snapParts_->AddPart(part);
  // Starts a command even when none was running, which ResetSnapCommand does not do.
  StartSnapCommand();
}

void TklPartsNodeSnapPanel::ZoomExtents() {
  panel_->ZoomExtents(kSnapPanelZoomFlags);
  panel_->Redraw();
}

void TklPartsNodeSnapPanel::ShowISOView() { panel_->ShowISOView(true); }
void TklPartsNodeSnapPanel::ShowXYView() { panel_->ShowXYView(true); }
void TklPartsNodeSnapPanel::ShowXZView() { panel_->ShowXZView(true); }
void TklPartsNodeSnapPanel::ShowYZView() { panel_->ShowYZView(true); }

void TklPartsNodeSnapPanel::StartSnapCommand() {
  TklPartDesignManager* manager = GetManager();
  if (snap_) {
    TklSnapNodeCommand* old = snap_;
    // Disconnected and forgotten before the cancel, so that signals from the old command's end do
    // not come back here as a completion. A command that is already done, as after a pick, is not
    // cancelled.
    ConnectSnap(false);
    snap_ = nullptr;
    if (!old->IsDone()) manager->GetCommandManager()->CancelCommand(old);
  }
  auto snap = std::make_unique<TklSnapNodeCommand>();
  snap->SetSnapParts(GetSnapParts());
  // The raw pointer is taken before ownership moves to the manager, and the handlers are connected
  // before the run, so that a start signal raised inside RunCommand is heard.
  snap_ = snap.get();
  ConnectSnap(true);
  manager->RunCommand(std::move(snap));
  SignalSnapRestarted();
}

void TklPartsNodeSnapPanel::RefreshPickEntities() {
  TklPartDesignManager* manager = GetManager();
  pickEntities_->Clear();
  if (node_) {
    // From the whole tree: the pick list keeps what it copies, and a running
    // command's overlay goes at that command's next redisplay.
    if (TklEntities* shown = manager->GetEntities()) {
      TklCollection owners;
      owners.Add(node_);
      shown->CollectByOwners(owners, pickEntities_.get());
    }
  }
  // True only when the node has entities in the manager's tree. With no node the empty list is
  // still handed over, which clears the earlier selection.
  hasPickEntities_ = !pickEntities_->IsEmpty();
  manager->SetSelectedEntities(pickEntities_.get());
  manager->RefreshDisplay();
}

void TklPartsNodeSnapPanel::ResetSnapCommand() {
  // A fresh command rather than a reset one: a reset command keeps the snap
  // parts it was given, which after another design are the old design's,
  // and its listeners would hear no restart.
  if (snap_ && !snap_->IsDone()) StartSnapCommand();
}

// One list serves both directions, so what is connected is also what gets disconnected. Call it
// while snap_ still points to the command concerned; with null it does nothing.
void TklPartsNodeSnapPanel::ConnectSnap(bool connect) {
  if (!snap_) return;
  const auto link = [&](const TklSignalKey& signal, const TklHandler& handler) {
    if (connect)
      snap_->ConnectHandler(this, signal, handler);
    else
      snap_->DisconnectHandler(this, signal, handler);
  };
  link(TklSignalKey(snap_, TKL_OPERATION(TklCommand, SignalStarted)), KEL_NODE_SNAP_HANDLER(HandleSnapShown));
  link(TklSignalKey(snap_, TKL_OPERATION(TklCommand, SignalSuspended)), KEL_NODE_SNAP_HANDLER(HandleSnapShown));
  link(TklSignalKey(snap_, TKL_OPERATION(TklCommand, SignalCompletionChanged)),
       KEL_NODE_SNAP_HANDLER(HandleSnapCompleted));
  link(TklSignalKey(snap_, TKL_OPERATION(TklCommand, SignalPointHovered)), KEL_NODE_SNAP_HANDLER(HandleSnapHovered));
  if (connect)
    snap_->ConnectDestroyed(this, KEL_NODE_SNAP_HANDLER(HandleWatchedDestroyed));
  else
    snap_->DisconnectDestroyed(this, KEL_NODE_SNAP_HANDLER(HandleWatchedDestroyed));
}

void TklPartsNodeSnapPanel::HandleSnapShown(TklEventObject*, TklSIGArgs*) { RefreshPickEntities(); }

void TklPartsNodeSnapPanel::HandleSnapCompleted(TklEventObject* sender, TklSIGArgs*) {
  // Completion also changes when a command ends without finishing, and a replaced command may
  // still report; neither counts as a pick.
  if (sender != snap_ || !snap_->IsFinished()) return;
  // The node is read before StartSnapCommand, which replaces snap_.
  WatchNode(snap_->GetLinkNode());
  StartSnapCommand();
  RefreshPickEntities();
  if (changeHandler_) changeHandler_(this);
  SignalNodeChanged();
}

void TklPartsNodeSnapPanel::HandleSnapHovered(TklEventObject*, TklSIGArgs* args) {
  // A hover without arguments is passed on with a null packet.
  TklObject* packet = args && args->Count() > 0 ? args->Item(0).Object() : nullptr;
  FireSignal(TklSIGArgs::TakeTwo(packet, this),
             TklSignalKey(this, TKL_OPERATION(TklPartsNodeSnapPanel, SignalPointHovered)));
}

void TklPartsNodeSnapPanel::HandleDesignAttached(TklEventObject*, TklSIGArgs*) {
  // Before the first snap there is nothing to restart and no one is told.
  if (!snap_) return;
  ResetSnapCommand();
  SignalNodeChanged();
}

void TklPartsNodeSnapPanel::HandleWatchedDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (sender == node_) node_ = nullptr;
  if (sender == snap_) snap_ = nullptr;
}

void TklPartsNodeSnapPanel::SignalNodeChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  // After a pick, snap_ is already the fresh command, not the one that found the node.
  FireSignal(TklSIGArgs::TakeTwo(this, snap_), TklSignalKey(this, TKL_OPERATION(TklPartsNodeSnapPanel, SignalNodeChanged)));
}

void TklPartsNodeSnapPanel::SignalSnapRestarted(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeTwo(this, snap_),
             TklSignalKey(this, TKL_OPERATION(TklPartsNodeSnapPanel, SignalSnapRestarted)));
}

// Gives the hover signal its key; the firing is done in HandleSnapHovered, which has the packet.
void TklPartsNodeSnapPanel::SignalPointHovered(TklSIGArgs* callerArgs) { ReleaseSignalArgs(callerArgs); }

#undef KEL_NODE_SNAP_HANDLER
