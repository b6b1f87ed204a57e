/*
 * Lets the user pick one link node of the owner's design and keeps three results: the picked
 * entity, the node and the part that owns it. Starting the command installs its action on the
 * owner and asks for a redisplay, which collects the node sets, draws them over the parts and
 * offers them for picking. A pick comes back through HandleEntityPicked, which fills the results
 * and then finishes the command. The results are observed, not owned: the setters move the destroy
 * observer along with the pointer, and ObjectDestroyed clears a pointer whose object goes away.
 */
#include "commands/selection/KelNodeSelectCommand.h"

#include "commands/KelAction.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelSelectEntityPacket.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"
#include "model/KestParts.h"

namespace {

// Returned by reference so that RegisterTexts and ForgetTexts can replace the pointer itself; it
// is null before the first and after the second.
TklText*& SelectNodeKeyedText() {
  static TklText* text = nullptr;
  return text;
}

}  // namespace

void TklNodeSelectCommand::RegisterTexts() {
  SelectNodeKeyedText() = CurrentTextClass::CreateText("SELECT_NODE_STR", "Select Node");
}

void TklNodeSelectCommand::ForgetTexts() { SelectNodeKeyedText() = nullptr; }

TklNodeSelectCommand::TklNodeSelectCommand(std::uint8_t flags) : TklManagedCommand(flags) {
  // The literal covers a command built while no text is registered, when the pointer is null.
  SetName(SelectNodeKeyedText() ? SelectNodeKeyedText()->GetText() : "Select Node");
  SetOwnAction(std::make_unique<TklAction>());
}

TklNodeSelectCommand::~TklNodeSelectCommand() {
  // Swapping in null withdraws this command as observer, so an entity, part or node that outlives
  // it does not notify a destroyed object.
  TklReplaceDestroyObserver(this, nodeEntity_, nullptr);
  TklReplaceDestroyObserver(this, part_, nullptr);
  TklReplaceDestroyObserver(this, node_, nullptr);
}

void TklNodeSelectCommand::ObjectDestroyed(TklEventObject* object) {
  TklManagedCommand::ObjectDestroyed(object);
  // The object is compared by address with each field in turn, and a match is just cleared: there
  // is no observer left to withdraw from an object that is going away.
  if (object == nodeEntity_) nodeEntity_ = nullptr;
  if (object == part_) part_ = nullptr;
  if (object == node_) node_ = nullptr;
}

void TklNodeSelectCommand::SetNodeEntity(TklEntity* entity) {
  // The observer has to move before the field is overwritten, because this call needs the old
  // pointer to withdraw from. The two setters below keep the same order.
  TklReplaceDestroyObserver(this, nodeEntity_, entity);
  nodeEntity_ = entity;
}

void TklNodeSelectCommand::SetPart(Partyp* part) {
  TklReplaceDestroyObserver(this, part_, part);
  part_ = part;
}

void TklNodeSelectCommand::SetNode(LinkNodetyp* node) {
  TklReplaceDestroyObserver(this, node_, node);
  node_ = node;
}

void TklNodeSelectCommand::CollectNodeSets(TklLinkNodesSet& sets, TklParts& parts) const {
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  if (!design) return;
  // Parts are numbered from 1, so a design with 3 parts is read at 1, 2 and 3. The list must be
  // filled before the next call, which looks up node sets for the parts in it.
  for (int i = 1; i <= design->PartCount(); ++i) parts.AddPart(design->GetPart(i));
  design->CollectNodeSetsOfParts(parts, sets);
}

void TklNodeSelectCommand::AttachAction(TklAction* action) {
  TklManagedCommand::AttachAction(action);
  ListenEntityPick(action);
}

void TklNodeSelectCommand::DetachAction(TklAction* action) {
  TklManagedCommand::DetachAction(action);
  StopEntityPick(action);
}

void TklNodeSelectCommand::HandleStarted(TklEventObject*, TklSIGArgs*) {
  if (TklDesignManager* owner = GetOwner()) {
    owner->SetCommandAction(GetAction());
    owner->SetFirstDisplayFlag(1);
  }
  Redisplay();
  RefreshOwnerDisplay();
}

void TklNodeSelectCommand::HandleRedisplay(TklEventObject*, TklSIGArgs*) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  if (!design) return;
  // Only the nodes the command offers are drawn, so only they can be picked.
  TklParts parts;
  TklLinkNodesSet sets;
  CollectNodeSets(sets, parts);
  TklEntity* nodes =
      TklDesignCADStream::RecordEntitiesFor(owner, TklHandler(owner, TKL_OPERATION(TklDesignManager, HandleEntityPicked)),
                                            [design, &sets](TklCADStream& stream) {
                                              design->DrawNodeSetList(stream, sets);
                                            })
          .release();
  auto* overlay = new TklEntities;
  SetOverlayEntities(overlay);
  // The parts go into the overlay for display but not into the selectable entities set below, so
  // they give context without becoming targets.
  if (TklEntity* shown = OwnerPickablePartsEntities(parts).release()) overlay->Add(shown);
  if (nodes) overlay->Add(nodes);
  owner->SetDisplayedEntities(overlay);
  // The same recorded entities serve as the drawn, selectable and extra ones. The cast is
  // unchecked and relies on the recording being a TklEntities; a null recording stays null.
  owner->SetSelectableEntities(static_cast<TklEntities*>(nodes));
  owner->SetExtraEntities(static_cast<TklEntities*>(nodes));
  RefreshOwnerSelection();
}

void TklNodeSelectCommand::HandleEntityPicked(TklSelectEntityPacket* packet) {
  TklEntity* hit = packet->BestHit();
  auto* node = hit ? dynamic_cast<LinkNodetyp*>(hit->Owner()) : nullptr;
  Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr;
  // Only node markers are targets; anything else picked is passed over.
  if (!node || !design) return;
  // The results are stored before Finish, so whoever reacts to the end of the command can already
  // read them.
  SetNodeEntity(hit);
  SetNode(node);
  SetPart(design->PartOwningNode(node));
  packet->SetSecondFlag(1);
  Finish();
}
