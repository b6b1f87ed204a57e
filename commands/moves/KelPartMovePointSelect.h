#pragma once
// Moving parts by two picks: a from-point on the parts (free, or snapped to
// one of their nodes, centre lines or points), then the to-point, while a
// preview follows the cursor. Three kinds build on it: unlink and move (the
// moved parts leave the rest of the design), duplicate (copies are placed,
// the sources stay) and the layout move, which also turns the parts about
// the vertical through the to-point in angle steps.
//
// Non-visual: the docked dialogs and the layout controls are reached only
// from the windowed KelPartMovePointDialogs.cpp.

#include "commands/KelManagedCommands.h"
#include "foundation/KelMatrix.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <memory>
#include <string>

class Assemblytyp;
class LinkNodetyp;
class Partyp;
class TklDialogForm;
class TklFloatPropertyEdit;
class TklModifiedSelect3DPointCommand;
class TklPartMoveCommand;
class TklParts;
class TklPlatformButton;
class TklPlatformComboBox;
class TklVectorPropertyEdit;

class TklPartMovePointSelectCommand : public TklManagedCommands {
 public:
  // How the from-picker starts: free, or in point, node or centre-line snap.
  enum Mode : int { kFreeMode = 0, kPointMode = 1, kNodeMode = 2, kCentreLineMode = 3 };

  TklPartMovePointSelectCommand(int mode, Assemblytyp* design, const TklParts& parts, std::uint8_t flags);
  ~TklPartMovePointSelectCommand() override;

  // Module start-up: "MOVE_PARTS_STR" (shared with the move), "SELECT_FROM_POINT_STR",
  // "UNLINK_AND_MOVE_PARTS_STR" and "DUPLICATE_PARTS_STR".
  static void RegisterTexts();
  static void ForgetTexts();
  // The duplicate commands' name, "Duplicate Parts".
  static std::string DuplicatePartsText();

  Assemblytyp* GetDesign() const { return design_; }
  TklModifiedSelect3DPointCommand* FromPicker() const { return fromPicker_; }
  TklPartMoveCommand* MoveCommand() const { return move_; }
  TqmPointRec GetFromPoint() const;
  LinkNodetyp* GetFromNode() const;
  Partyp* GetFromPart() const;
  TqmPointRec GetToPoint() const;
  TqmMatrixRec GetMoveMatrix() const;
  const TklParts& GetMoveParts() const;
  void SetMoveParts(const TklParts& parts);
  TklParts& GetSnapParts() const;
  void SetSnapParts(const TklParts& parts);

  // The from-picker's dialog and controls.
  TklDialogForm* GetSelectDialogForm() const;
  void SetSelectDialogForm(TklDialogForm* form);
  TklVectorPropertyEdit* GetPointEdit() const;
  void SetPointEdit(TklVectorPropertyEdit* edit);
  TklPlatformComboBox* GetActivePlaneCombo() const;
  void SetActivePlaneCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetPlaneEdit() const;
  void SetPlaneEdit(TklFloatPropertyEdit* edit);
  // The move command's dialog and controls.
  TklDialogForm* GetMoveDialogForm() const;
  void SetMoveDialogForm(TklDialogForm* form);
  TklVectorPropertyEdit* GetMovePointEdit() const;
  void SetMovePointEdit(TklVectorPropertyEdit* edit);
  TklPlatformComboBox* GetMoveActivePlaneCombo() const;
  void SetMoveActivePlaneCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetMovePlaneEdit() const;
  void SetMovePlaneEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetMoveDatumCombo() const;
  void SetMoveDatumCombo(TklPlatformComboBox* combo);

  // The from-point anchors the move (at the picked node's point for a node).
  virtual void HandleFromPointPicked(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleMovePreviewChanged(TklEventObject* sender, TklSIGArgs* args);
  // Fired with (preview action).
  virtual void SignalMovePreviewChanged(TklSIGArgs* callerArgs = nullptr);

  void SetOwner(TklDesignManager* owner) override;
  void OnComplete() override;

 private:
  // The "Select Point" dialogs of the two picks (windowed).
  void BuildFromDialog();
  void BuildToDialog();

  Assemblytyp* design_;
  TklModifiedSelect3DPointCommand* fromPicker_ = nullptr;
  TklPartMoveCommand* move_ = nullptr;
};

class TklPartUnlinkPointSelectCommand : public TklPartMovePointSelectCommand {
 public:
  // From a node.
  TklPartUnlinkPointSelectCommand(Assemblytyp* design, const TklParts& parts, std::uint8_t flags);
  // After the move the moved parts keep only their links among themselves.
  void OnComplete() override;
};

// The copies a duplicating move places: once the from-point is picked, the
// moving parts are cloned with their mutual links (and the picked node's
// counterpart found), and the copies move instead of the parts.
class TklPartDuplicates {
 public:
  explicit TklPartDuplicates(Assemblytyp* source);
  // The duplicate design is empty once the move took its parts over.
  ~TklPartDuplicates();
  Assemblytyp* Design() const { return duplicate_.get(); }
  void MoveCopiesInstead(TklPartMovePointSelectCommand& command);

 private:
  Assemblytyp* source_;
  std::unique_ptr<Assemblytyp> duplicate_;
  std::unique_ptr<TklParts> parts_;
  LinkNodetyp* fromNode_ = nullptr;
};

class TklPartDuplicatePointSelectCommand : public TklPartMovePointSelectCommand {
 public:
  TklPartDuplicatePointSelectCommand(int mode, Assemblytyp* design, const TklParts& parts, std::uint8_t flags);
  ~TklPartDuplicatePointSelectCommand() override;

  Assemblytyp* DuplicateDesign() const { return duplicates_.Design(); }
  // The copies of the parts, with their links, move instead of the parts.
  void HandleFromPointPicked(TklEventObject* sender, TklSIGArgs* args) override;
  void OnComplete() override;

 private:
  TklPartDuplicates duplicates_;
};

class TklLayoutPartMovePointSelectCommand : public TklPartMovePointSelectCommand {
 public:
  TklLayoutPartMovePointSelectCommand(Assemblytyp* design, std::uint8_t flags, const TklParts& parts);
  ~TklLayoutPartMovePointSelectCommand() override;

  // In radians.
  double Angle() const { return angle_; }
  double Increment() const { return increment_; }
  TklDialogForm* LayoutDialog() const { return layoutDialog_; }
  TklFloatPropertyEdit* GetIncrementEdit() const { return incrementEdit_; }
  void SetIncrementEdit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetAngleEdit() const { return angleEdit_; }
  void SetAngleEdit(TklFloatPropertyEdit* edit);
  TklPlatformButton* GetClockwiseButton() const { return clockwise_; }
  void SetClockwiseButton(TklPlatformButton* button);
  TklPlatformButton* GetAnticlockwiseButton() const { return anticlockwise_; }
  void SetAnticlockwiseButton(TklPlatformButton* button);

  // The edits take degrees.
  void StoreAngle(TklEventObject* sender, TklSIGArgs* args);
  void StoreIncrement(TklEventObject* sender, TklSIGArgs* args);
  void TurnClockwise(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void TurnAnticlockwise(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The preview's matrix followed by the turn about the vertical through the
  // to-point.
  void ApplyLayoutAngle(TklEventObject* sender, TklSIGArgs* args);

 private:
  void BuildLayoutDialog();
  void ShowAngle();

  double increment_;
  double angle_ = 0.0;
  TklFloatPropertyEdit* angleEdit_ = nullptr;
  TklFloatPropertyEdit* incrementEdit_ = nullptr;
  TklPlatformButton* clockwise_ = nullptr;
  TklPlatformButton* anticlockwise_ = nullptr;
  TklDialogForm* layoutDialog_ = nullptr;
};

// The layout move placing copies of the parts, which join the layout with
// new IDs; the parts stay where they are.
class TklLayoutPartDuplicatePointSelectCommand : public TklLayoutPartMovePointSelectCommand {
 public:
  TklLayoutPartDuplicatePointSelectCommand(Assemblytyp* design, std::uint8_t flags, const TklParts& parts);
  ~TklLayoutPartDuplicatePointSelectCommand() override;

  Assemblytyp* DuplicateDesign() const { return duplicates_.Design(); }
  void HandleFromPointPicked(TklEventObject* sender, TklSIGArgs* args) override;

 private:
  TklPartDuplicates duplicates_;
};
