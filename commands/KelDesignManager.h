#pragma once
// The controller of a design window: holds the design, sorts its entities
// into display roles and pushes them to the CAD system of the view.

#include "commands/KelCADSystem.h"
#include "commands/KelPartsManager.h"
#include "commands/KelUndoManager.h"
#include "drawing/KelEntity.h"
#include "model/KestPart.h"

#include <cstdint>
#include <memory>
#include <vector>

class Assemblytyp;

class TklDesignManager {
 public:
  // Option bit 0: the manager keeps an undo ring.
  static constexpr std::uint32_t kUndoOption = 1u;

  explicit TklDesignManager(std::uint32_t options = 0);
  // Frees the entity tree and every discarded one.
  virtual ~TklDesignManager();
  TklDesignManager(const TklDesignManager&) = delete;
  TklDesignManager& operator=(const TklDesignManager&) = delete;

  Assemblytyp* GetDesign() const { return parts_.GetDesign(); }
  // Generates the entities of the design's parts, shows all of them, takes
  // the first undo snapshot and pushes the roles.
  virtual void AttachDesign(Assemblytyp* design);

  // Undo: snapshots are taken of the target.
  virtual Assemblytyp* GetUndoTarget() const { return GetDesign(); }
  TklUndoManager* UndoManager() const { return undo_.get(); }
  std::uint32_t Options() const { return options_; }
  bool IsModified() const;
  void SetModified(bool value);
  bool IsUndoEnabled() const { return (options_ & kUndoOption) != 0 && undo_; }
  bool CanUndo() const;
  bool CanRedo() const;
  void TakeSnapshot();
  virtual void SnapshotIfModified();
  void ResetUndo();
  // Each does nothing when there is nothing to undo or redo, and leaves the
  // design as it was when the snapshot cannot be read.
  void Undo();
  void Redo();

  TklCADSystemInterface* GetCADSystem() const { return cadSystem_; }
  void SetCADSystem(TklCADSystemInterface* system) { cadSystem_ = system; }
  TklAction* GetCommandAction() const { return commandAction_; }
  void SetCommandAction(TklAction* action) { commandAction_ = action; }
  TklEventObject* GetSecondObject() const { return secondObject_; }
  void SetSecondObject(TklEventObject* object) { secondObject_ = object; }
  int GetFirstDisplayFlag() const { return firstDisplayFlag_; }
  void SetFirstDisplayFlag(int flag) { firstDisplayFlag_ = flag; }
  int GetSecondDisplayFlag() const { return secondDisplayFlag_; }
  void SetSecondDisplayFlag(int flag) { secondDisplayFlag_ = flag; }
  const TklCursorPlane& GetCursorPlane() const { return cursorPlane_; }
  void SetCursorPlane(const TklCursorPlane& plane) { cursorPlane_ = plane; }

  TklPartsManager& PartsManager() { return parts_; }

  TklEntities* GetEntities() const { return parts_.GetAllEntities(); }
  void SetEntities(TklEntities* entities) { parts_.SetAllEntities(entities); }
  TklEntities* GetDisplayedEntities() const;
  void SetDisplayedEntities(TklEntities* entities) { parts_.Displayed().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetSelectableEntities() const;
  void SetSelectableEntities(TklEntities* entities) { parts_.Selectable().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetExtraEntities() const;
  void SetExtraEntities(TklEntities* entities) { parts_.Extra().SetRoleEntitiesAndParts(entities); }
  TklEntities* GetSelectedEntities() const;
  void SetSelectedEntities(TklEntities* entities) { parts_.Selected().SetRoleEntitiesAndParts(entities); }

  const TklParts& GetAllParts() const { return parts_.GetAllParts(); }
  const TklParts& GetDisplayedParts() { return parts_.Displayed().GetRoleParts(); }
  void SetDisplayedParts(const TklParts& list) { parts_.SetDisplayedParts(list); }
  const TklParts& GetSelectableParts() { return parts_.Selectable().GetRoleParts(); }
  void SetSelectableParts(const TklParts& list) { parts_.SetSelectableParts(list); }
  const TklParts& GetExtraParts() { return parts_.Extra().GetRoleParts(); }
  void SetExtraParts(const TklParts& list) { parts_.SetExtraParts(list); }
  const TklParts& GetSelectedParts() { return parts_.Selected().GetRoleParts(); }
  void SetSelectedParts(const TklParts& list) { parts_.SetSelectedParts(list); }
  // The selected part when exactly one is selected.
  Partyp* SingleSelectedPart();
  void SelectPart(Partyp* part);
  void RefreshParts() { parts_.RefreshParts(); }

  // A replaced tree waits here until the CAD system holds a newer one.
  void DiscardEntities(TklEntities* group);
  void FlushDiscardedEntities();
  int DiscardedCount() const { return static_cast<int>(discarded_.size()); }
  // The first entity of the tree, depth first, owned by the object.
  TklEntity* FindPartEntity(const TklEventObject* owner) const;
  // Adds every entity of the tree owned by one of the parts.
  void CollectPartEntities(const TklParts& parts, TklEntities& out) const;

  // One owned group per part; the caller owns the tree.
  TklOwnedEntity<TklEntities> GeneratePartsEntities(const TklParts& parts, const TklPartDrawCallback& drawer) const;
  TklOwnedEntity<TklEntities> GenerateDefaultEntities(const TklPartDrawCallback& drawer) const;
  static void DrawPart(TklCADStream& stream, Partyp& part) { part.DrawRepresentation(stream); }

  void RegenerateAll();
  void RegenerateKeepSelection(const TklPartDrawCallback& drawer);
  void ClearAllRoles();
  void RegenerateDisplay();
  virtual void Regenerate() { RegenerateDisplay(); }

  void PushEntities();
  void PushEntitiesAndRedraw();
  void PushEntitiesAndRefresh();
  void RefreshDisplay() { PushEntitiesAndRedraw(); }

 private:
  // Restores one step through the ring and shows the design read.
  void StepUndo(bool undo);

  std::uint32_t options_;
  std::unique_ptr<TklUndoManager> undo_;
  TklPartsManager parts_;
  TklCADSystemInterface* cadSystem_ = nullptr;
  TklAction* commandAction_ = nullptr;
  TklEventObject* secondObject_ = nullptr;
  int firstDisplayFlag_ = 1;
  int secondDisplayFlag_ = 0;
  TklCursorPlane cursorPlane_;
  std::vector<TklEntities*> discarded_;
};
