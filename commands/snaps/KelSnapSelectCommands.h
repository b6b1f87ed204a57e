#pragma once
// Snap-select composites: a snap command that chooses the target, then a
// select command whose tracked cursor a point modifier holds on it. Both
// share the composite's view action; the snap runs first because the
// executable command is searched from the last child.
//
// The composite owns the modifier it makes. While the view action holds it
// the action owns it (and may free it); the composite keeps a watched
// reference and takes it back when the select command is suspended.
//
// Non-visual: the dialogs and their controls are reached only from the
// windowed KelSnapSelectControls.cpp.

#include "commands/snaps/KelSnapCommands.h"

#include <cstdint>
#include <memory>

class TklDialogForm;

class TklSnapSelectCommand : public TklManagedCommands {
 public:
  ~TklSnapSelectCommand() override;

  TklSnapCommand* GetSnapCommand() const { return snap_; }
  TklCommand* GetSelectCommand() const { return select_; }
  TklParts& GetSnapParts() const { return snap_->GetSnapParts(); }
  void SetSnapParts(const TklParts& parts) { snap_->SetSnapParts(parts); }
  TklParts& GetSecondParts() const { return snap_->GetSecondParts(); }
  void SetSecondParts(const TklParts& parts) { snap_->SetSecondParts(parts); }
  TklModify* GetModifier() const { return modifier_; }
  // Watches the new modifier; the old one is only let go.
  void SetModifier(TklModify* modifier);
  TqmPointRec GetPoint() const { return point_; }
  void SetPoint(const TqmPointRec& point) { point_ = point; }
  Partyp* GetPart() const { return snap_->GetPart(); }
  bool GetRestartFlag() const { return snap_->GetRestartFlag(); }
  void SetRestartFlag(bool restart) { snap_->SetRestartFlag(restart); }
  TklPlatformComboBox* GetPartCombo() const { return snap_->GetPartCombo(); }
  virtual void SetPartCombo(TklPlatformComboBox* combo) { snap_->SetPartCombo(combo); }
  TqmContainedPoint& PointHolder() const { return *pointHolder_; }

  // Frees the modifier, wherever it is held.
  void FreeModifier();
  // The snap command's new modifier, here and on the view action.
  void ReplaceModifier();

  // (composite) and (part, composite).
  virtual void SignalPartCleared(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPartChanged(TklSIGArgs* callerArgs = nullptr);

  virtual void HandleSnapCompletedSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapCompleted() {}
  virtual void HandleSnapHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapPartChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapPartCleared(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapPartRechosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectHoveredSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectHovered(TklSelectEntityPacket* packet);
  virtual void HandleSelectStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectSuspended(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectRedisplay(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectCompletedSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectCompleted() {}

  void Reset() override;
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // Creates the pair and wires the shared signals; the kind's constructor
  // then wires the rest and calls Assemble.
  TklSnapSelectCommand(std::uint8_t flags, std::unique_ptr<TklSnapCommand> snap, std::unique_ptr<TklCommand> select);
  // Listens to a signal of the snap command.
  void ListenToSnap(const TklSignalKey& signal, const TklHandler& handler);
  // The select command's hooks go to the composite (the plain select).
  void HookSelect();
  // Takes over the action of the command that made it, adds the children
  // and, when given, the dialog as the composite's own.
  void Assemble(TklCommand* actionMaker, TklDialogForm* dialog);
  // The modifier is taken back from the view action when it holds it.
  void TakeModifierFromAction();
  // A new overlay of the second parts' pickable entities as the displayed
  // entities; nothing selectable.
  void ShowSecondParts();

 private:
  TklSnapCommand* snap_ = nullptr;
  TklCommand* select_ = nullptr;
  TklModify* modifier_ = nullptr;
  // The modifier while no action holds it.
  std::unique_ptr<TklModify> ownedModifier_;
  TqmPointRec point_;
  std::unique_ptr<TqmContainedPoint> pointHolder_;
};

class TklSnapSelectCentreLine3DPointCommand : public TklSnapSelectCommand {
 public:
  TklSnapSelectCentreLine3DPointCommand(bool relative, std::uint8_t flags);
  ~TklSnapSelectCentreLine3DPointCommand() override;

  TklSnapCentreLineCommand* Snap() const { return static_cast<TklSnapCentreLineCommand*>(GetSnapCommand()); }
  TklSelectCentreLine3DPointCommand* Select() const {
    return static_cast<TklSelectCentreLine3DPointCommand*>(GetSelectCommand());
  }
  LinkNodetyp* GetNode() const { return node_; }
  void SetNode(LinkNodetyp* node) { node_ = node; }
  bool CreatesNode() const { return createNode_; }
  void SetPartCombo(TklPlatformComboBox* combo) override;
  TklPlatformComboBox* GetNodeCombo() const { return nodeCombo_.Get(); }
  void SetNodeCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetEnd1Edit() const { return Select()->GetEnd1Edit(); }
  void SetEnd1Edit(TklFloatPropertyEdit* edit) { Select()->SetEnd1Edit(edit); }
  TklFloatPropertyEdit* GetEnd2Edit() const { return Select()->GetEnd2Edit(); }
  void SetEnd2Edit(TklFloatPropertyEdit* edit) { Select()->SetEnd2Edit(edit); }
  TklVectorPropertyEdit* GetPointEdit() const { return Select()->GetPointEdit(); }
  void SetPointEdit(TklVectorPropertyEdit* edit) { Select()->SetPointEdit(edit); }
  TqmPointRec GetDatumPoint() const { return Select()->GetDatumPoint(); }
  void SetDatumPoint(const TqmPointRec& point) { Select()->SetDatumPoint(point); }
  TklPlatformComboBox* GetDatumCombo() const { return Select()->GetDatumCombo(); }
  void SetDatumCombo(TklPlatformComboBox* combo) { Select()->SetDatumCombo(combo); }
  void RefreshNodeCombo();
  void RefreshPartCombo();
  // Item index, shifted past the "None" item: 0 is "None".
  void ShowNodeAtDistance(double distance);

  void HandleSnapCompleted() override;
  void HandleSnapPartChanged(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleSelectHovered(TklSelectEntityPacket* packet) override;
  virtual void HandleSnapStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapSuspended(TklEventObject* sender, TklSIGArgs* args);
  void HandleSelectStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleSelectSuspended(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleSelectRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleSelectCompleted() override;
  virtual void HandleNodeComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandlePartComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void Reset() override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklDialogForm* BuildDialog();
  // The node combo, End1, End2 and point edits.
  void EnableSelectControls(bool enabled);
  // After the snap the part combo's choices go to the composite.
  void TakeOverPartCombo();

  bool createNode_ = true;
  LinkNodetyp* node_ = nullptr;
  TklControlRef<TklPlatformComboBox> nodeCombo_;
  TklControlRef<TklPlatformComboBox> partCombo_;
};

class TklSnapSelectNode3DPointCommand : public TklSnapSelectCommand {
 public:
  explicit TklSnapSelectNode3DPointCommand(std::uint8_t flags = 0);

  TklSnapNodeCommand* Snap() const { return static_cast<TklSnapNodeCommand*>(GetSnapCommand()); }
  TklSelectNode3DPointCommand* Select() const { return static_cast<TklSelectNode3DPointCommand*>(GetSelectCommand()); }
  LinkNodetyp* GetNode() const { return Snap()->GetLinkNode(); }
  void SetNode(LinkNodetyp* node) { Snap()->SetLinkNode(node); }
  TklPlatformComboBox* GetNodeCombo() const { return Snap()->GetNodeCombo(); }
  void SetNodeCombo(TklPlatformComboBox* combo) { Snap()->SetNodeCombo(combo); }
  // (node, composite).
  virtual void SignalNodeChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleSnapNodeChanged(TklEventObject* sender, TklSIGArgs* args);

  void HandleSnapCompleted() override;
  void HandleSelectCompleted() override;

 private:
  TklDialogForm* BuildDialog();
};

class TklSnapSelectPoint3DPointCommand : public TklSnapSelectCommand {
 public:
  explicit TklSnapSelectPoint3DPointCommand(std::uint8_t flags = 0);

  TklSnapPointCommand* Snap() const { return static_cast<TklSnapPointCommand*>(GetSnapCommand()); }
  TklSelectPoint3DPointCommand* Select() const {
    return static_cast<TklSelectPoint3DPointCommand*>(GetSelectCommand());
  }
  TklPointEntity* GetPointEntity() const { return Snap()->GetPointEntity(); }
  void SetPointEntity(TklEntity* entity) { Snap()->SetPointEntity(entity); }

  void HandleSnapCompleted() override;
  void HandleSelectCompleted() override;
};

class TklSnapSelectFace3DPointCommand : public TklSnapSelectCommand {
 public:
  explicit TklSnapSelectFace3DPointCommand(std::uint8_t flags = 0);

  TklSnapFaceCoordsCommand* Snap() const { return static_cast<TklSnapFaceCoordsCommand*>(GetSnapCommand()); }
  TklSelectFace3DPointCommand* Select() const { return static_cast<TklSelectFace3DPointCommand*>(GetSelectCommand()); }
  TklFacePolygon* GetFace() const { return Snap()->GetFace(); }
  void SetFace(TklFacePolygon* face) { Snap()->SetFace(face); }
  TklPlatformComboBox* GetFaceCombo() const { return Snap()->GetFaceCombo(); }
  void SetFaceCombo(TklPlatformComboBox* combo) { Snap()->SetFaceCombo(combo); }
  TklFacePolygonEntity* GetPickedFaceEntity() const { return Snap()->GetPickedFaceEntity(); }
  TklPlatformComboBox* GetFirstDirectionCombo() const { return Snap()->GetFirstDirectionCombo(); }
  void SetFirstDirectionCombo(TklPlatformComboBox* combo) { Snap()->SetFirstDirectionCombo(combo); }
  TklPlatformComboBox* GetSecondDirectionCombo() const { return Snap()->GetSecondDirectionCombo(); }
  void SetSecondDirectionCombo(TklPlatformComboBox* combo) { Snap()->SetSecondDirectionCombo(combo); }
  TklFloatPropertyEdit* GetFirstValueEdit() const { return Snap()->GetFirstValueEdit(); }
  void SetFirstValueEdit(TklFloatPropertyEdit* edit) { Snap()->SetFirstValueEdit(edit); }
  TklFloatPropertyEdit* GetSecondValueEdit() const { return Snap()->GetSecondValueEdit(); }
  void SetSecondValueEdit(TklFloatPropertyEdit* edit) { Snap()->SetSecondValueEdit(edit); }
  TklFaceListControl* GetFaceListControl() const { return Snap()->GetFaceListControl(); }
  void SetFaceListControl(TklFaceListControl* control) { Snap()->SetFaceListControl(control); }
  // (face, composite).
  virtual void SignalFaceChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleSnapFaceChanged(TklEventObject* sender, TklSIGArgs* args);

  void HandleSelectCompleted() override;

 private:
  TklDialogForm* BuildDialog();
};
