#pragma once
// Display roles of a design: the parts and entities that the CAD view shows
// (displayed), lets pick (selectable), shows besides (extra) and highlights
// (selected). Each role holds parts and entities; either is derived from the
// other.

#include "drawing/KelEntities.h"
#include "model/KestParts.h"

#include <memory>
#include <span>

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
  void EntitiesFromParts();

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

 private:
  TklDesignManager& designManager_;
  Assemblytyp* design_ = nullptr;
  TklEntities* allEntities_ = nullptr;
  std::unique_ptr<TklParts> allParts_;
  TklPartsAssociator displayed_;
  TklPartsAssociator selectable_;
  TklPartsAssociator extra_;
  TklPartsAssociator selected_;
};
