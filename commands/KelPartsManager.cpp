#include "commands/KelPartsManager.h"

#include "commands/KelDesignManager.h"
#include "model/KestAssembly.h"

#include <unordered_set>
#include <vector>

namespace {

std::unordered_set<const TklObject*> PartSetOf(const TklParts& parts) {
  std::unordered_set<const TklObject*> set;
  for (int i = 0; i < parts.Count(); ++i) set.insert(parts.GetPart(i));
  return set;
}

}  // namespace

TklPartsAssociator::TklPartsAssociator(TklPartsManager& manager)
    : manager_(manager),
      parts_(std::make_unique<TklParts>()),
      scratch_(std::make_unique<TklParts>()),
      own_(std::make_unique<TklEntities>()) {
  // A part freed by an edit leaves the lists by itself.
  parts_->SetWatchesItems(true);
  scratch_->SetWatchesItems(true);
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
  parts_->Clear();
  if (!parts) return;
  for (int i = 0; i < parts->Count(); ++i) parts_->AddPart(parts->GetPart(i));
}

void TklPartsAssociator::SetRolePartsAndEntities(const TklParts* parts) {
  SetRoleParts(parts);
  EntitiesFromParts();
}

void TklPartsAssociator::PruneParts() {
  const auto all = PartSetOf(manager_.GetAllParts());
  for (int i = parts_->Count() - 1; i >= 0; --i) {
    if (!all.contains(parts_->GetPart(i))) parts_->ExtractAt(i);
  }
}

void TklPartsAssociator::PartsFromEntities() {
  scratch_->Clear();
  // The given list may be the own one: read it before emptying that.
  std::vector<TklEntity*> given;
  if (entities_) {
    for (int i = 0; i < entities_->Count(); ++i) given.push_back(entities_->Items(i));
  }
  own_->Clear();
  // Entities owned by design parts, their owners once each.
  const auto all = PartSetOf(manager_.GetAllParts());
  std::unordered_set<const TklObject*> seen;
  for (TklEntity* entity : given) {
    if (!entity || !entity->Owner() || !all.contains(entity->Owner())) continue;
    own_->Add(entity);
    if (seen.insert(entity->Owner()).second) scratch_->AddPart(static_cast<Partyp*>(entity->Owner()));
  }
  SetRoleParts(scratch_.get());
}

void TklPartsAssociator::EntitiesFromParts() {
  PruneParts();
  own_->Clear();
  DesignManagerOfRole().CollectPartEntities(*parts_, *own_);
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
  SetAllParts(parts);
  SetDisplayedParts(*allParts_);
}

void TklPartsManager::SetAllEntities(TklEntities* entities) {
  if (allEntities_ && allEntities_ != entities) designManager_.DiscardEntities(allEntities_);
  allEntities_ = entities;
}

void TklPartsManager::SetAllParts(const TklParts& parts) {
  if (&parts != allParts_.get()) {
    allParts_->Clear();
    for (int i = 0; i < parts.Count(); ++i) allParts_->AddPart(parts.GetPart(i));
  }
  GenerateAllEntities();
  RebuildRoles();
}

void TklPartsManager::SetDisplayedParts(const TklParts& parts) {
  auto excluded = PartSetOf(selected_.GetRoleParts());
  const auto extra = PartSetOf(extra_.GetRoleParts());
  excluded.insert(extra.begin(), extra.end());
  TklParts shown;
  for (int i = 0; i < parts.Count(); ++i) {
    if (!excluded.contains(parts.GetPart(i))) shown.AddPart(parts.GetPart(i));
  }
  displayed_.SetRolePartsAndEntities(&shown);
}

void TklPartsManager::SetSelectedParts(const TklParts& parts) {
  const auto chosen = PartSetOf(parts);
  std::unordered_set<const TklObject*> seen;
  TklParts shown;
  for (const TklParts* list : {&displayed_.GetRoleParts(), &selected_.GetRoleParts()}) {
    for (int i = 0; i < list->Count(); ++i) {
      Partyp* part = list->GetPart(i);
      if (!chosen.contains(part) && seen.insert(part).second) shown.AddPart(part);
    }
  }
  TklParts picked;
  for (int i = 0; i < parts.Count(); ++i) picked.AddPart(parts.GetPart(i));
  displayed_.SetRoleParts(&shown);
  selected_.SetRoleParts(&picked);
  displayed_.EntitiesFromParts();
  selected_.EntitiesFromParts();
}

void TklPartsManager::SelectAllShown() {
  TklParts all;
  for (const TklParts* list : {&displayed_.GetRoleParts(), &selected_.GetRoleParts()}) {
    for (int i = 0; i < list->Count(); ++i) all.AddPart(list->GetPart(i));
  }
  SetSelectedParts(all);
}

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
