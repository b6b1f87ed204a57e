#include "commands/managers/KelPartsManager.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/managers/KelPartListRefresh.h"
#include "model/KestAssembly.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::vector<Partyp*> PartsOf(const TklParts& parts) {
  std::vector<Partyp*> list;
  list.reserve(static_cast<std::size_t>(parts.Count()));
  for (int i = 0; i < parts.Count(); ++i) list.push_back(parts.GetPart(i));
  return list;
}

// Role lists from this long are remembered once pruned.
constexpr int kRememberedFrom = 64;

// Finds parts' places in the all-parts list. A part asked for after the one
// before it in list order, as the tree of the design's parts and most role
// lists hold them, is found by a look at the place after the last one found;
// others, and every part while the list repeats one, in the table.
class PlaceFinder {
 public:
  PlaceFinder(const TklAddressMap<int>& places, const std::vector<TklObject*>& all)
      : places_(places), all_(all), guessing_(places.Size() == all.size()) {}

  // -1 for a part outside the list.
  int Find(const void* part) {
    if (guessing_ && next_ < all_.size() && static_cast<const void*>(all_[next_]) == part) {
      return static_cast<int>(next_++);
    }
    const int* place = places_.Find(part);
    if (!place) return -1;
    next_ = static_cast<std::size_t>(*place) + 1;
    return *place;
  }

 private:
  const TklAddressMap<int>& places_;
  const std::vector<TklObject*>& all_;
  const bool guessing_;
  std::size_t next_ = 0;
};

// Up to eight roles at once, one bit each.
constexpr std::size_t kRolesAWalk = 8;

// Depth first; an owned entity is taken whole, not searched below, for each
// role listing its owner, the first time it is met. The roles' parts are
// marked by their place in the all-parts list; a role part outside it (a
// role given parts that were never pruned) is kept in a table of its own.
class RolesEntitiesWalk {
 public:
  RolesEntitiesWalk(std::span<TklPartsAssociator* const> roles, const TklAddressMap<int>& places,
                    const std::vector<TklObject*>& all, std::vector<std::vector<TklEntity*>>& found)
      : owners_(places, all), roles_(all.size(), 0), firsts_(all.size(), nullptr), found_(found) {
    PlaceFinder rolePlaces(places, all);
    for (std::size_t r = 0; r < roles.size(); ++r) {
      const auto bit = static_cast<std::uint8_t>(1U << r);
      const std::vector<TklObject*>& parts = roles[r]->GetRoleParts().Items();
      found_[r].reserve(parts.size());
      // A role listing the same parts as one before it takes its marks.
      const auto same = std::find_if(roles.begin(), roles.begin() + static_cast<std::ptrdiff_t>(r),
                                     [&parts](const TklPartsAssociator* role) { return role->GetRoleParts().Items() == parts; });
      if (same != roles.begin() + static_cast<std::ptrdiff_t>(r)) {
        const auto earlier = static_cast<std::uint8_t>(1U << (same - roles.begin()));
        for (std::uint8_t& marks : roles_) {
          if (marks & earlier) marks |= bit;
        }
        for (const TklObject* part : outsideParts_) {
          Outside& outside = outside_[part];
          if (outside.Roles & earlier) outside.Roles |= bit;
        }
        continue;
      }
      for (const TklObject* part : parts) {
        if (const int place = rolePlaces.Find(part); place >= 0) {
          roles_[static_cast<std::size_t>(place)] |= bit;
        } else {
          if (!outside_.Contains(part)) outsideParts_.push_back(part);
          outside_[part].Roles |= bit;
        }
      }
    }
  }

  void Visit(TklEntity* entity) {
    if (!entity) return;
    if (TklEventObject* owner = entity->Owner()) {
      std::uint8_t roles = 0;
      TklEntity** first = nullptr;
      if (const int place = owners_.Find(owner); place >= 0) {
        roles = roles_[static_cast<std::size_t>(place)];
        first = &firsts_[static_cast<std::size_t>(place)];
      } else if (Outside* outside = outside_.Find(owner)) {
        roles = outside->Roles;
        first = &outside->First;
      }
      if (roles == 0 || !FirstMeeting(*first, entity)) return;
      for (std::size_t r = 0; r < found_.size(); ++r) {
        if (roles & (1U << r)) found_[r].push_back(entity);
      }
      return;
    }
    if (auto* group = dynamic_cast<TklEntities*>(entity)) {
      // The children ahead are asked for while the walk is at this one.
      const std::vector<TklObject*>& ahead = group->ChildEntries();
      for (int i = 0; i < group->Count(); ++i) {
        if (static_cast<std::size_t>(i) + kAhead < ahead.size()) {
          // Its class is read at its start and its owner among the base's
          // last fields, a line further on: both are asked for.
          const char* coming = reinterpret_cast<const char*>(ahead[i + kAhead]);
          __builtin_prefetch(coming);
          __builtin_prefetch(coming + sizeof(TklEntity) - 1);
        }
        Visit(group->Items(i));
      }
    }
  }

 private:
  static constexpr std::size_t kAhead = 8;

  struct Outside {
    std::uint8_t Roles = 0;
    TklEntity* First = nullptr;
  };

  // The owner's first entity met is kept; an owner met with another entity
  // has those met kept in a set.
  bool FirstMeeting(TklEntity*& first, TklEntity* entity) {
    if (!first) {
      first = entity;
      return true;
    }
    if (first == entity) return false;
    (void)more_.Insert(first);
    return more_.Insert(entity);
  }

  PlaceFinder owners_;
  std::vector<std::uint8_t> roles_;
  std::vector<TklEntity*> firsts_;
  TklAddressMap<Outside> outside_;
  std::vector<const TklObject*> outsideParts_;
  TklObjectSet more_;
  std::vector<std::vector<TklEntity*>>& found_;
};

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
  // Entities given now stand, whatever a batch would have found.
  manager_.StopWaiting(*this);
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
  const TklAddressMap<int>& all = manager_.AllPartsPlaces();
  // The same parts as a long list kept whole a moment ago need no look-ups;
  // a short one is looked up and leaves the long one remembered.
  const bool remembered = parts_->Count() >= kRememberedFrom;
  if (remembered && manager_.IsKeptWhole(parts_->Items())) return;
  for (int i = parts_->Count() - 1; i >= 0; --i) {
    if (!all.Contains(parts_->Item(i))) parts_->ExtractAt(i);
  }
  if (remembered) manager_.KeptWhole(parts_->Items());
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
    if (!entity || !entity->Owner() || !all.Contains(entity->Owner())) continue;
    own_->Add(entity);
    if (seen.Insert(entity->Owner())) owners.push_back(static_cast<Partyp*>(entity->Owner()));
  }
  SetRoleParts(owners);
}

void TklPartsAssociator::EntitiesFromParts() {
  PruneParts();
  manager_.FindEntitiesOf(*this);
}

void TklPartsAssociator::TakeEntities(std::span<TklEntity* const> entities) {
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
  SetAllParts(parts);
  SetDisplayedParts(*allParts_);
}

void TklPartsManager::SetAllEntities(TklEntities* entities) {
  if (allEntities_ && allEntities_ != entities) designManager_.DiscardEntities(allEntities_);
  allEntities_ = entities;
}

const TklAddressMap<int>& TklPartsManager::AllPartsPlaces() {
  if (placesCount_ != allParts_->Count()) {
    const std::vector<TklObject*>& parts = allParts_->Items();
    places_.Reset(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) (void)places_.Insert(parts[i], static_cast<int>(i));
    placesCount_ = allParts_->Count();
    keptWhole_.clear();
  }
  return places_;
}

void TklPartsManager::FindEntitiesOf(TklPartsAssociator& role) {
  if (batches_ == 0) {
    TklPartsAssociator* const roles[] = {&role};
    FindRolesEntities(roles);
  } else if (std::find(waiting_.begin(), waiting_.end(), &role) == waiting_.end()) {
    waiting_.push_back(&role);
  }
}

void TklPartsManager::StopWaiting(const TklPartsAssociator& role) {
  if (!waiting_.empty()) std::erase(waiting_, &role);
}

void TklPartsManager::CloseEntitiesBatch() {
  if (--batches_ > 0 || waiting_.empty()) return;
  const std::vector<TklPartsAssociator*> roles = std::move(waiting_);
  waiting_.clear();
  FindRolesEntities(roles);
}

void TklPartsManager::FindRolesEntities(std::span<TklPartsAssociator* const> roles) {
  for (std::size_t start = 0; start < roles.size(); start += kRolesAWalk) {
    const std::span<TklPartsAssociator* const> some = roles.subspan(start, std::min(kRolesAWalk, roles.size() - start));
    std::vector<std::vector<TklEntity*>> found(some.size());
    // A role without parts has no entities, and costs no walk.
    const bool any = std::any_of(some.begin(), some.end(),
                                 [](const TklPartsAssociator* role) { return !role->GetRoleParts().IsEmpty(); });
    if (any) {
      RolesEntitiesWalk(some, AllPartsPlaces(), allParts_->Items(), found).Visit(allEntities_);
    }
    for (std::size_t r = 0; r < some.size(); ++r) some[r]->TakeEntities(found[r]);
  }
}

void TklPartsManager::SetAllParts(const TklParts& parts) {
  placesCount_ = -1;
  if (&parts != allParts_.get()) {
    allParts_->Clear();
    for (int i = 0; i < parts.Count(); ++i) allParts_->AddPart(parts.GetPart(i));
  }
  GenerateAllEntities();
  RebuildRoles();
}

void TklPartsManager::SetDisplayedParts(const TklParts& parts) {
  const std::vector<TklObject*>& given = parts.Items();
  const std::vector<TklObject*>* excluded[] = {&selected_.GetRoleParts().Items(), &extra_.GetRoleParts().Items()};
  // The table is made of the shorter side: the parts given, marked where
  // either role holds them, or the parts of both roles.
  TklAddressMap<bool> held;
  if (given.size() <= excluded[0]->size() + excluded[1]->size()) {
    held.Reserve(given.size());
    for (const TklObject* part : given) (void)held.Insert(part, false);
    for (const std::vector<TklObject*>* list : excluded) {
      for (const TklObject* part : *list) {
        if (bool* mark = held.Find(part)) *mark = true;
      }
    }
  } else {
    held.Reserve(excluded[0]->size() + excluded[1]->size());
    for (const std::vector<TklObject*>* list : excluded) {
      for (const TklObject* part : *list) (void)held.Insert(part, true);
    }
  }
  std::vector<Partyp*> shown;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const bool* mark = held.Find(given[i]);
    if (!mark || !*mark) shown.push_back(parts.GetPart(static_cast<int>(i)));
  }
  displayed_.SetRolePartsAndEntities(shown);
}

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
  const std::vector<Partyp*> picked = PartsOf(parts);
  const TklRoleEntitiesBatch batch(*this);
  displayed_.SetRoleParts(shown);
  selected_.SetRoleParts(picked);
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
  const TklRoleEntitiesBatch batch(*this);
  displayed_.EntitiesFromParts();
  selectable_.EntitiesFromParts();
  extra_.EntitiesFromParts();
  selected_.EntitiesFromParts();
}

bool TklPartsManager::IsDesignPart(const Partyp* part) const { return part && allParts_->HasPart(part); }
