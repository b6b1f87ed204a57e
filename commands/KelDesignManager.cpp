/*
 * Keeps the entity tree of a design, its display roles and its undo ring in step. Generation
 * records the parts as owned groups in one tree; the parts manager holds that tree and the
 * displayed, selectable, extra and selected roles taken from it, and PushEntities hands the result
 * to the CAD system, if one is set. Changing a role does not show anything until a push follows.
 * Replaced trees wait in discarded_ and are released at the end of a push, once the CAD system has
 * the new one.
 */
#include "commands/KelDesignManager.h"

#include "drawing/KelDesignCADStream.h"
#include "model/KestAssembly.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Depth first; an owned group is taken whole, not searched below.
void CollectOwnedEntities(TklEntity* entity, const std::unordered_set<const TklObject*>& owners,
                          std::unordered_set<const TklEntity*>& added, TklEntities& out) {
  if (!entity) return;
  // An entity with an owner ends the descent even when that owner is not wanted. The insert
  // succeeds once per entity, which keeps duplicates out of the result.
  if (entity->Owner()) {
    if (owners.contains(entity->Owner()) && added.insert(entity).second) out.Add(entity);
    return;
  }
  if (auto* group = dynamic_cast<TklEntities*>(entity)) {
    for (int i = 0; i < group->Count(); ++i) CollectOwnedEntities(group->Items(i), owners, added, out);
  }
}

// Unlike CollectOwnedEntities, this also searches below groups that belong to another owner. The
// owner must not be null, since that would match the first entity without one.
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

}  // namespace

// Only bit 0 decides about the ring: options 3 creates one, options 2 leaves undo_ null. Members
// declared after parts_, such as discarded_, are not yet constructed when parts_ receives the
// reference to the manager.
TklDesignManager::TklDesignManager(std::uint32_t options)
    : options_(options),
      undo_((options & kUndoOption) != 0 ? std::make_unique<TklUndoManager>() : nullptr),
      parts_(*this) {}

// The roles are cleared first so that trees discarded by doing so are still met by the loop. The
// loop frees directly, because FlushDiscardedEntities would keep the tree the CAD system holds.
TklDesignManager::~TklDesignManager() {
  ClearAllRoles();
  for (TklEntities* tree : discarded_) FreeTree(tree);
}

// The design has to be set before ResetUndo, whose snapshot is taken of GetUndoTarget, by default
// this design. With a null design the ring is emptied and no snapshot is taken.
void TklDesignManager::AttachDesign(Assemblytyp* design) {
  parts_.SetDesign(design);
  ResetUndo();
  PushEntitiesAndRedraw();
}

bool TklDesignManager::IsModified() const {
  const Assemblytyp* target = GetUndoTarget();
  return target && target->IsModified();
}

void TklDesignManager::SetModified(bool value) {
  if (Assemblytyp* target = GetUndoTarget()) target->SetModified(value ? 1 : 0);
}

bool TklDesignManager::CanUndo() const { return IsUndoEnabled() && GetUndoTarget() && undo_->CanUndo(); }

bool TklDesignManager::CanRedo() const { return IsUndoEnabled() && GetUndoTarget() && undo_->CanRedo(); }

void TklDesignManager::TakeSnapshot() {
  if (IsUndoEnabled() && GetUndoTarget()) (void)undo_->SaveSnapshot("", *GetUndoTarget());
}

// Clearing the flag makes a second call without a change in between do nothing. The flag is
// cleared even when undo is disabled and no snapshot was taken.
void TklDesignManager::SnapshotIfModified() {
  if (!IsModified()) return;
  TakeSnapshot();
  SetModified(false);
}

// The snapshot taken after emptying the ring is the base state that later undo steps can return
// to.
void TklDesignManager::ResetUndo() {
  if (!IsUndoEnabled()) return;
  undo_->ResetRing();
  if (!GetUndoTarget()) return;
  TakeSnapshot();
  SetModified(false);
}

void TklDesignManager::StepUndo(bool undo) {
  if (undo ? !CanUndo() : !CanRedo()) return;
  // Fetched before the design is detached below, because GetUndoTarget returns GetDesign by
  // default and would then give null. The object itself stays; its contents are what the ring
  // replaces.
  Assemblytyp& target = *GetUndoTarget();
  // The parts are replaced by those read: the roles let go of the old ones
  // first and are rebuilt from the design afterwards.
  ClearAllRoles();
  Assemblytyp* design = GetDesign();
  parts_.SetDesign(nullptr);
  // Both calls return true on failure. The modified flag then keeps its value, but the design is
  // attached again and the display rebuilt in either case, since the roles were already cleared.
  const bool failed = undo ? undo_->UndoDesign(target) : undo_->RedoDesign(target);
  parts_.SetDesign(design);
  if (!failed) SetModified(false);
  Regenerate();
  // The default Regenerate has already pushed and redrawn; this call also shows the result of an
  // override that only rebuilds.
  RefreshDisplay();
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

// A null part leaves the list empty and so clears the selection.
void TklDesignManager::SelectPart(Partyp* part) {
  TklParts list;
  if (part) list.AddPart(part);
  SetSelectedParts(list);
}

void TklDesignManager::DiscardEntities(TklEntities* group) {
  // A tree must stand in the list once only, or flushing would free it twice.
  if (group && std::find(discarded_.begin(), discarded_.end(), group) == discarded_.end()) {
    discarded_.push_back(group);
  }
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
  return owner ? FindOwned(GetEntities(), owner) : nullptr;
}

void TklDesignManager::CollectPartEntities(const TklParts& parts, TklEntities& out) const {
  std::unordered_set<const TklObject*> owners;
  for (int i = 0; i < parts.Count(); ++i) owners.insert(parts.GetPart(i));
  std::unordered_set<const TklEntity*> added;
  // Entities already in the caller's list count as added, so repeated calls with the same list do
  // not double them.
  for (int i = 0; i < out.Count(); ++i) added.insert(out.Items(i));
  if (!owners.empty()) CollectOwnedEntities(GetEntities(), owners, added, out);
}

TklOwnedEntity<TklEntities> TklDesignManager::GeneratePartsEntities(const TklParts& parts,
                                                                    const TklPartDrawCallback& drawer) const {
  return TklDesignCADStream::RecordEntities([&parts, &drawer](TklCADStream& stream) {
    for (int i = 0; i < parts.Count(); ++i) {
      if (Partyp* part = parts.GetPart(i)) part->DrawAsEntityGroup(stream, drawer, nullptr);
    }
  });
}

TklOwnedEntity<TklEntities> TklDesignManager::GenerateDefaultEntities(const TklPartDrawCallback& drawer) const {
  TklParts parts;
  if (GetDesign()) GetDesign()->AddAllPartsTo(parts);
  return GeneratePartsEntities(parts, drawer);
}

void TklDesignManager::RegenerateAll() {
  RegenerateKeepSelection(&DrawPart);
  SetSelectedEntities(nullptr);
}

void TklDesignManager::RegenerateKeepSelection(const TklPartDrawCallback& drawer) {
  // The new tree must be in place before the roles are set, since they read it back through
  // GetEntities. Ownership passes on with release. The selection is left alone here: RegenerateAll
  // clears it afterwards, and RegenerateDisplay calls RebuildRoles.
  SetEntities(GenerateDefaultEntities(drawer).release());
  SetDisplayedEntities(GetEntities());
  SetSelectableEntities(GetEntities());
  SetExtraEntities(nullptr);
}

void TklDesignManager::ClearAllRoles() {
  SetEntities(nullptr);
  SetDisplayedEntities(nullptr);
  SetSelectableEntities(nullptr);
  SetExtraEntities(nullptr);
  SetSelectedEntities(nullptr);
}

void TklDesignManager::RegenerateDisplay() {
  RegenerateKeepSelection(&DrawPart);
  parts_.RebuildRoles();
  PushEntitiesAndRedraw();
}

void TklDesignManager::PushEntities() {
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
  // Has to come after SetEntities above: until then the CAD system still reports the old tree as
  // held, and that tree would be kept for another round.
  FlushDiscardedEntities();
}

void TklDesignManager::PushEntitiesAndRedraw() {
  PushEntities();
  if (cadSystem_) cadSystem_->Redraw();
}

void TklDesignManager::PushEntitiesAndRefresh() {
  PushEntities();
  if (cadSystem_) cadSystem_->PaintAll();
}
