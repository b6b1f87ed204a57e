#pragma once
// Moving a set of parts from a from-point to a to-point picked in the view,
// while a preview of the parts follows the cursor. The to-point is taken by
// the combined point picker, so it can be free (measured from the from-point)
// or snapped to a node, centre line, point or face of another part; a node
// pick from a from-node links the two nodes. The parts may belong to another
// design (a pasted one): the target design takes them over at the pick.
//
// Non-visual.

#include "commands/KelManagedCommands.h"
#include "drawing/KelEntity.h"
#include "foundation/KelMatrix.h"

#include <cstdint>
#include <memory>

class Assemblytyp;
class LinkNodetyp;
class Partyp;
class TklActionSet;
class TklDialogForm;
class TklEntities;
class TklFaceListControl;
class TklFacePolygonEntity;
class TklFloatPropertyEdit;
class TklModifiedSelect3DPointCommand;
class TklParts;
class TklPlatformComboBox;
class TklTransformEntityAction;
class TklVectorPropertyEdit;

class TklPartMoveCommand : public TklWrapperCommand {
 public:
  // Option 0: link the from-node to a picked node (set at creation). Option
  // 1: take the parts over without moving them.
  enum Option : int { kLinkFromNode = 0, kDoNotMove = 1 };

  TklPartMoveCommand(Assemblytyp* target, std::uint8_t flags);
  ~TklPartMoveCommand() override;
  static std::unique_ptr<TklPartMoveCommand> Create(Assemblytyp* target, const TklParts& parts,
                                                    LinkNodetyp* fromNode, std::uint8_t flags);
  static std::unique_ptr<TklPartMoveCommand> CreateFromPoint(Assemblytyp* target, const TklParts& parts,
                                                             const TqmPointRec& fromPoint, std::uint8_t flags);

  // Module start-up: "MOVE_PARTS_STR" and "SELECT_TO_POINT_STR".
  static void RegisterTexts();
  static void ForgetTexts();
  static std::string MovePartsText();

  TklModifiedSelect3DPointCommand* Picker() const;
  Assemblytyp* GetTargetDesign() const { return target_; }
  bool HasOption(int i) const { return i >= 0 && i <= 7 && (options_ & (1u << i)) != 0; }
  void SetOption(int i, bool on);
  // The design of the first move part; none without parts.
  Assemblytyp* MovePartsDesign() const;
  const TklParts& GetMoveParts() const { return *moveParts_; }
  // The parts once each; every other part of the target design may be
  // snapped to and picked.
  virtual void SetMoveParts(const TklParts& parts);
  TklParts& GetSnapParts() const;
  void SetSnapParts(const TklParts& parts);
  TklParts& GetPickableParts() const;
  void SetPickableParts(const TklParts& parts);
  TqmPointRec GetFromPoint() const;
  // The picker's datum and the preview's anchor.
  virtual void SetFromPoint(const TqmPointRec& point);
  LinkNodetyp* GetFromNode() const { return fromNode_; }
  // A node moves the from-point to the node's point.
  virtual void SetFromNode(LinkNodetyp* node);
  // The move parts' design's part that owns the from-node.
  Partyp* FromNodePart() const;
  TqmMatrixRec GetPreviewBaseMatrix() const;
  void SetPreviewBaseMatrix(const TqmMatrixRec& matrix);
  // The preview's matrix: the base followed by the move from the anchor to
  // the cursor, or the matrix last set on it until the cursor moves.
  TqmMatrixRec GetMoveMatrix() const;
  TqmPointRec GetToPoint() const { return toPoint_; }
  Partyp* GetPickedPart() const { return pickedPart_; }
  LinkNodetyp* GetPickedNode() const { return pickedNode_; }
  TklFacePolygonEntity* GetSnappedFace() const { return snappedFace_; }
  TklTransformEntityAction* PreviewAction() const { return preview_; }
  TklEntities* PreviewEntities() const { return previewEntities_.get(); }

  // The picker's dialog controls.
  TklDialogForm* GetSelectDialogForm() const;
  void SetSelectDialogForm(TklDialogForm* form);
  TklVectorPropertyEdit* GetPointEdit() const;
  void SetPointEdit(TklVectorPropertyEdit* edit);
  TklPlatformComboBox* GetActivePlaneCombo() const;
  void SetActivePlaneCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetPlaneEdit() const;
  void SetPlaneEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetDatumCombo() const;
  void SetDatumCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetFirstDirectionCombo() const;
  void SetFirstDirectionCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetSecondDirectionCombo() const;
  void SetSecondDirectionCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetFirstValueEdit() const;
  void SetFirstValueEdit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetSecondValueEdit() const;
  void SetSecondValueEdit(TklFloatPropertyEdit* edit);
  TklFaceListControl* GetFaceListControl() const;
  void SetFaceListControl(TklFaceListControl* control);

  void ActivateCentreLineMode();
  void ActivateNodeMode();
  void ActivatePointMode();
  void ActivateFaceMode();

  // One group of the move parts as the owner draws them.
  virtual void RebuildPreview();
  virtual void TakeOverMoveParts();
  virtual void ApplyMove();

  virtual void HandleFreePointChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapPointChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFacePointChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePreviewChanged(TklEventObject* sender, TklSIGArgs* args);
  // Fired with the caller's arguments: (packet) and (preview action).
  virtual void SignalMovePointHovered(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalMovePreviewChanged(TklSIGArgs* callerArgs = nullptr);

  void SetOwner(TklDesignManager* owner) override;
  void OnComplete() override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void InitMoveCommand();
  void Watch(TklEventObject* old, TklEventObject* object);
  // The picker's part, point and node.
  void TakePick();

  Assemblytyp* target_;
  std::unique_ptr<TklParts> moveParts_;
  LinkNodetyp* fromNode_ = nullptr;
  TklOwnedEntity<TklEntities> previewEntities_;
  // A member of the command's action set.
  TklTransformEntityAction* preview_ = nullptr;
  Partyp* pickedPart_ = nullptr;
  LinkNodetyp* pickedNode_ = nullptr;
  TqmPointRec toPoint_{0, 0, 0, 1};
  TklFacePolygonEntity* snappedFace_ = nullptr;
  std::uint8_t options_ = 0;
};

// The offset command's move: the same, told apart by its class.
class TklPartOffsetMoveCommand : public TklPartMoveCommand {
 public:
  using TklPartMoveCommand::TklPartMoveCommand;
};
