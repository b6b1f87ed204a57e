/*
 * Keeps the full part list of a design, the entities generated from it, and four roles that each
 * pair a part list with entities. A new part list enters through SetAllParts, which regenerates
 * the entities and then has the roles refill theirs. Within a role, EntitiesFromParts and
 * PartsFromEntities derive one side from the other. Both filter by the manager's full part list,
 * so that list must be current before a role is derived.
 */
#include "commands/KelPartsManager.h"

#include "commands/KelDesignManager.h"
#include "commands/KelPartListRefresh.h"
#include "model/KestAssembly.h"

#include <vector>

namespace {

std::vector<Partyp*> PartsOf(const TklParts& parts) {
  std::vector<Partyp*> list;
  list.reserve(static_cast<std::size_t>(parts.Count()));
  for (int i = 0; i < parts.Count(); ++i) list.push_back(parts.GetPart(i));
  return list;
}

}  // namespace

TklPartsAssociator::TklPartsAssociator(TklPartsManager& manager)
    : manager_(manager),
      parts_(std::make_unique<TklParts>()),
      own_(std::make_unique<TklEntities>()) {
  // A part freed by an edit leaves the lists by itself.
  parts_->SetWatchesItems(true);
}

TklPartsAssociator::~TklPartsAssociator() { own_->Clear(); }

TklDesignManager& TklPartsAssociator::DesignManagerOfRole() const { return manager_.DesignManager(); }

TklEntities* TklPartsAssociator::GetRoleEntities() const { return entities_ ? entities_ : own_.get(); }

void TklPartsAssociator::SetRoleEntities(TklEntities* entities) {
  entities_ = entities;
  if (!entities) own_->Clear();
}

void TklPartsAssociator::SetRoleEntitiesAndParts(TklEntities* entities) {
  SetRoleEntities(entities);
  PartsFromEntities();
}

void TklPartsAssociator::SetRoleParts(const TklParts* parts) {
  if (parts == parts_.get()) return;
  SetRoleParts(parts ? PartsOf(*parts) : std::vector<Partyp*>());
}

void TklPartsAssociator::SetRoleParts(std::span<Partyp* const> parts) { RefillPartList(*parts_, parts); }

void TklPartsAssociator::SetRolePartsAndEntities(const TklParts* parts) {
  SetRoleParts(parts);
  EntitiesFromParts();
}

void TklPartsAssociator::SetRolePartsAndEntities(std::span<Partyp* const> parts) {
  SetRoleParts(parts);
  EntitiesFromParts();
}

void TklPartsAssociator::PruneParts() {
  const TklObjectSet all = ObjectSetOf(manager_.GetAllParts());
  // Runs backwards, so an extraction does not shift the entries still to be checked.
  for (int i = parts_->Count() - 1; i >= 0; --i) {
    if (!all.Contains(parts_->Item(i))) parts_->ExtractAt(i);
  }
}

void TklPartsAssociator::PartsFromEntities() {
  // The given list may be the own one: read it before emptying that.
  std::vector<TklEntity*> given;
  if (entities_) {
    for (int i = 0; i < entities_->Count(); ++i) given.push_back(entities_->Items(i));
  }
  own_->Clear();
  // Entities owned by design parts, their owners once each.
  const TklObjectSet all = ObjectSetOf(manager_.GetAllParts());
  TklObjectSet seen;
  std::vector<Partyp*> owners;
  for (TklEntity* entity : given) {
    // Membership in the design's part list also proves that the owner is a part, which the cast
    // below relies on. With entities e1 and e2 of part A and e3 of a part outside the design, the
    // own list gets e1 and e2 and the role gets A once.
    if (!entity || !entity->Owner() || !all.Contains(entity->Owner())) continue;
    own_->Add(entity);
    if (seen.Insert(entity->Owner())) owners.push_back(static_cast<Partyp*>(entity->Owner()));
  }
  SetRoleParts(owners);
}

void TklPartsAssociator::EntitiesFromParts() {
  // Parts outside the design go first, so no entities are collected for them.
  PruneParts();
  std::vector<TklEntity*> entities;
  DesignManagerOfRole().CollectPartEntities(*parts_, entities);
  RefillEntityList(*own_, entities);
  SetRoleEntities(own_.get());
}

TklPartsManager::TklPartsManager(TklDesignManager& designManager)
    : designManager_(designManager),
      allParts_(std::make_unique<TklParts>()),
      displayed_(*this),
      selectable_(*this),
      extra_(*this),
      selected_(*this) {
  allParts_->SetWatchesItems(true);
}

TklPartsManager::~TklPartsManager() = default;

void TklPartsManager::SetDesign(Assemblytyp* design) {
  design_ = design;
  TklParts parts;
  if (design_) design_->AddAllPartsTo(parts);
  // SetAllParts prunes the roles against the new list, so the selected and extra parts that
  // SetDisplayedParts leaves out are those still in the design. Without a design, all roles end up
  // empty.
  SetAllParts(parts);
  SetDisplayedParts(*allParts_);
}

void TklPartsManager::SetAllEntities(TklEntities* entities) {
  if (allEntities_ && allEntities_ != entities) designManager_.DiscardEntities(allEntities_);
  allEntities_ = entities;
}

void TklPartsManager::SetAllParts(const TklParts& parts) {
  // Clearing the list when it is its own source would lose the parts.
  if (&parts != allParts_.get()) {
    allParts_->Clear();
    for (int i = 0; i < parts.Count(); ++i) allParts_->AddPart(parts.GetPart(i));
  }
  // This hands the previous tree to the discard list, so the roles must gather their entities
  // again afterwards.
  GenerateAllEntities();
  RebuildRoles();
}

void TklPartsManager::SetDisplayedParts(const TklParts& parts) {
  TklObjectSet excluded = ObjectSetOf(selected_.GetRoleParts());
  for (const TklObject* part : extra_.GetRoleParts().Items()) excluded.Insert(part);
  std::vector<Partyp*> shown;
  for (int i = 0; i < parts.Count(); ++i) {
    if (!excluded.Contains(parts.Item(i))) shown.push_back(parts.GetPart(i));
  }
  displayed_.SetRolePartsAndEntities(shown);
}

// Parts of both roles that are not chosen become displayed, and the chosen ones become selected.
// With A and B displayed and C selected, choosing B leaves A and C displayed and B selected.
void TklPartsManager::SetSelectedParts(const TklParts& parts) {
  const TklObjectSet chosen = ObjectSetOf(parts);
  TklObjectSet seen(static_cast<std::size_t>(displayed_.GetRoleParts().Count() + selected_.GetRoleParts().Count()));
  std::vector<Partyp*> shown;
  for (const TklParts* list : {&displayed_.GetRoleParts(), &selected_.GetRoleParts()}) {
    for (int i = 0; i < list->Count(); ++i) {
      Partyp* part = list->GetPart(i);
      if (!chosen.Contains(part) && seen.Insert(part)) shown.push_back(part);
    }
  }
  // Copied before either role changes, since the argument may be one of their own lists.
  const std::vector<Partyp*> picked = PartsOf(parts);
  displayed_.SetRoleParts(shown);
  selected_.SetRoleParts(picked);
  displayed_.EntitiesFromParts();
  selected_.EntitiesFromParts();
}

// Passes the already selected parts along too, or SetSelectedParts would move them back to
// displayed.
void TklPartsManager::SelectAllShown() {
  TklParts all;
  for (const TklParts* list : {&displayed_.GetRoleParts(), &selected_.GetRoleParts()}) {
    for (int i = 0; i < list->Count(); ++i) all.AddPart(list->GetPart(i));
  }
  SetSelectedParts(all);
}

// Reads the same design again: added parts become displayed, removed ones leave every role, and
// remaining selected parts stay selected.
void TklPartsManager::RefreshParts() {
  TklParts parts;
  if (design_) design_->AddAllPartsTo(parts);
  SetAllParts(parts);
  SetDisplayedParts(*allParts_);
  GenerateAllEntities();
  RebuildRoles();
}

void TklPartsManager::GenerateAllEntities() {
  SetAllEntities(
      designManager_.GeneratePartsEntities(*allParts_, &TklDesignManager::DrawPart, designManager_.GetSecondProgress())
          .release());
}

void TklPartsManager::RebuildRoles() {
  displayed_.EntitiesFromParts();
  selectable_.EntitiesFromParts();
  extra_.EntitiesFromParts();
  selected_.EntitiesFromParts();
}

bool TklPartsManager::IsDesignPart(const Partyp* part) const { return part && allParts_->HasPart(part); }
