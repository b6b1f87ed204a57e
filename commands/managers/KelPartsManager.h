#pragma once
// Display roles of a design: the parts and entities that the CAD view shows
// (displayed), lets pick (selectable), shows besides (extra) and highlights
// (selected). Each role holds parts and entities; either is derived from the
// other.

#include "drawing/KelEntities.h"
#include "foundation/KelAddressMap.h"
#include "model/KestParts.h"

#include <memory>
#include <span>
#include <vector>

class Assemblytyp;
class Partyp;
class TklDesignManager;
class TklPartsManager;

class TklPartsAssociator {
 public:
  explicit TklPartsAssociator(TklPartsManager& manager);
  ~TklPartsAssociator();
  TklPartsAssociator(const TklPartsAssociator&) = delete;
  TklPartsAssociator& operator=(const TklPartsAssociator&) = delete;

  TklDesignManager& DesignManagerOfRole() const;
  // The list given, or the role's own list while none is set.
  TklEntities* GetRoleEntities() const;
  // Not owned; none empties the own list.
  void SetRoleEntities(TklEntities* entities);
  void SetRoleEntitiesAndParts(TklEntities* entities);
  const TklParts& GetRoleParts() const { return *parts_; }
  void SetRoleParts(const TklParts* parts);
  void SetRoleParts(std::span<Partyp* const> parts);
  void SetRolePartsAndEntities(const TklParts* parts);
  void SetRolePartsAndEntities(std::span<Partyp* const> parts);
  // Drops the parts no longer in the design.
  void PruneParts();
  void PartsFromEntities();
  // The entities of the tree owned by the role's parts; while the manager
  // holds a batch open, they are found when it closes.
  void EntitiesFromParts();
  // The role's own list made to hold the entities, in order.
  void TakeEntities(std::span<TklEntity* const> entities);

 private:
  TklPartsManager& manager_;
  TklEntities* entities_ = nullptr;
  std::unique_ptr<TklParts> parts_;
  // Destroyed plainly: the entities it lists belong to the entity tree.
  std::unique_ptr<TklEntities> own_;
};

class TklPartsManager {
 public:
  explicit TklPartsManager(TklDesignManager& designManager);
  ~TklPartsManager();
  TklPartsManager(const TklPartsManager&) = delete;
  TklPartsManager& operator=(const TklPartsManager&) = delete;

  TklDesignManager& DesignManager() const { return designManager_; }
  Assemblytyp* GetDesign() const { return design_; }
  void SetDesign(Assemblytyp* design);
  TklEntities* GetAllEntities() const { return allEntities_; }
  // A replaced tree goes to the design manager's discard list.
  void SetAllEntities(TklEntities* entities);

  TklPartsAssociator& Displayed() { return displayed_; }
  TklPartsAssociator& Selectable() { return selectable_; }
  TklPartsAssociator& Extra() { return extra_; }
  TklPartsAssociator& Selected() { return selected_; }

  const TklParts& GetAllParts() const { return *allParts_; }
  void SetAllParts(const TklParts& parts);
  // Less the selected and extra parts.
  void SetDisplayedParts(const TklParts& parts);
  void SetSelectableParts(const TklParts& parts) { selectable_.SetRolePartsAndEntities(&parts); }
  void SetExtraParts(const TklParts& parts) { extra_.SetRolePartsAndEntities(&parts); }
  // Moves parts between the displayed and the selected role.
  void SetSelectedParts(const TklParts& parts);
  void SelectAllShown();
  void RefreshParts();
  void GenerateAllEntities();
  void RebuildRoles();
  bool IsDesignPart(const Partyp* part) const;
  // Each part of the all-parts list and its first place there (from 0),
  // made again only when the list changed.
  const TklAddressMap<int>& AllPartsPlaces();
  // Whether the list is the last one a pruning found wholly among the
  // places, which still stand; and that list, once pruned.
  bool IsKeptWhole(const std::vector<TklObject*>& parts) const { return parts == keptWhole_; }
  void KeptWhole(const std::vector<TklObject*>& parts) { keptWhole_ = parts; }

  // While a batch is open, the roles whose parts change wait for their
  // entities; closing the last batch finds them all in one walk of the tree,
  // the same entities in the same order as a walk for each role would.
  void OpenEntitiesBatch() { ++batches_; }
  void CloseEntitiesBatch();
  // Called by a role whose parts are set.
  void FindEntitiesOf(TklPartsAssociator& role);
  // A role given its entities waits no longer.
  void StopWaiting(const TklPartsAssociator& role);

 private:
  // Fills each role's list in one walk of the tree.
  void FindRolesEntities(std::span<TklPartsAssociator* const> roles);

  TklDesignManager& designManager_;
  Assemblytyp* design_ = nullptr;
  TklEntities* allEntities_ = nullptr;
  std::unique_ptr<TklParts> allParts_;
  TklPartsAssociator displayed_;
  TklPartsAssociator selectable_;
  TklPartsAssociator extra_;
  TklPartsAssociator selected_;
  int batches_ = 0;
  std::vector<TklPartsAssociator*> waiting_;
  // The all-parts list changes only by SetAllParts, which forgets the
  // places, and by a part's destruction, which shortens it.
  TklAddressMap<int> places_;
  int placesCount_ = -1;
  std::vector<TklObject*> keptWhole_;
};

// A batch of the roles' entities for the span of a scope.
class TklRoleEntitiesBatch {
 public:
  explicit TklRoleEntitiesBatch(TklPartsManager& manager) : manager_(manager) { manager_.OpenEntitiesBatch(); }
  ~TklRoleEntitiesBatch() { manager_.CloseEntitiesBatch(); }
  TklRoleEntitiesBatch(const TklRoleEntitiesBatch&) = delete;
  TklRoleEntitiesBatch& operator=(const TklRoleEntitiesBatch&) = delete;

 private:
  TklPartsManager& manager_;
};
