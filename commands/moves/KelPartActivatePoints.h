#pragma once
// Placing the second point of an "active" part whose first point is fixed:
// the part is previewed as the cursor moves, and the second point is free,
// snapped to a node, centre line or point of another part, held on the
// cartesian axis through the first point nearest the cursor, or held at an
// angle to a linked neighbour (any angle, a right angle or aligned). A
// fixed length can be imposed. The part design manager's axis, angle,
// perpendicular and align-linked snap requests switch the modes; the
// design types derive their activate commands from this one.
//
// Non-visual: the dialogs, the length controls and the numeric input are
// reached only from the windowed KelActivePointsDialogs.cpp.

#include "commands/KelManagedCommands.h"
#include "drawing/KelEntity.h"
#include "foundation/KelVector.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <memory>
#include <string>

class LinkNodetyp;
class Partyp;
class Tkl3DNearestAxisModifier;
class TklActionSet;
class TklAngleDimensionAction;
class TklDialogForm;
class TklEntities;
class TklEntityAction;
class TklFloatPropertyEdit;
class TklModifiedSelect3DPointCommand;
class TklPartDesignManager;
class TklParts;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklRelativeAngle3DPointCommand;
class TklVectorPropertyEdit;
class TqmContainedPoint;

class TklPartActivatePointsSelectCommand : public TklManagedCommands {
 public:
  // The snap states.
  enum SnapState : std::uint8_t { kNoSnap = 0, kAxisSnap = 1, kAngleSnap = 2, kPerpendicularSnap = 3, kAlignSnap = 4 };

  TklPartActivatePointsSelectCommand(Partyp* activePart, const TqmPointRec& firstPoint, const TqmPointRec& secondPoint,
                                     bool fixedLength, std::uint8_t flags);
  ~TklPartActivatePointsSelectCommand() override;
  // The points from the nodes; the second node is kept.
  static std::unique_ptr<TklPartActivatePointsSelectCommand> CreateFromNodes(Partyp* activePart,
                                                                             LinkNodetyp* firstNode,
                                                                             LinkNodetyp* secondNode,
                                                                             bool fixedLength, std::uint8_t flags);

  // Module start-up: the keyed texts and the dialogs as translatable frames.
  static void StartModule();
  static void StopModule();
  static std::string TextOf(const std::string& key);

  TklModifiedSelect3DPointCommand* GetPointPicker() const { return picker_; }
  TklRelativeAngle3DPointCommand* GetRelativePicker() const { return relative_; }
  Partyp* GetActivePart() const { return activePart_; }
  virtual void SetActivePart(Partyp* part);
  // 1-based in the owner's design; 0 without design or part.
  virtual int ActivePartIndex() const;
  TklParts& GetParts() const { return *parts_; }
  Partyp* GetPickedPart() const { return pickedPart_; }
  LinkNodetyp* GetPickedNode() const { return pickedNode_; }
  LinkNodetyp* GetSecondNode() const { return secondNode_; }
  TqmPointRec GetFirstPoint() const { return first_; }
  TqmPointRec GetSecondPoint() const { return second_; }
  std::uint8_t GetSnapState() const { return state_; }
  Tkl3DNearestAxisModifier* AxisModifier() const { return axisModifier_; }
  TklActionSet* ActionSet() const { return set_; }
  TklAngleDimensionAction* AngleDimensionAction() const { return angleDimension_; }
  TklEntities* PreviewEntities() const { return preview_.get(); }
  TklDialogForm* ActivePartDialog() const { return activeDialog_; }
  TklDialogForm* RelativeAngleDialog() const { return relativeDialog_; }

  // The point picker's controls.
  TklVectorPropertyEdit* GetPointEdit() const;
  void SetPointEdit(TklVectorPropertyEdit* edit);
  TklFloatPropertyEdit* GetPlaneEdit() const;
  void SetPlaneEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetActivePlaneCombo() const;
  void SetActivePlaneCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetDatumCombo() const;
  void SetDatumCombo(TklPlatformComboBox* combo);
  // The relative-angle picker's controls.
  TklFloatPropertyEdit* GetAngleEdit() const;
  void SetAngleEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetRelativeObjectCombo() const;
  void SetRelativeObjectCombo(TklPlatformComboBox* combo);
  // This command's own.
  TklPlatformCheckBox* GetFixedLengthCheckBox() const { return fixedBox_; }
  virtual void SetFixedLengthCheckBox(TklPlatformCheckBox* box);
  TklFloatPropertyEdit* GetLengthEdit() const { return lengthEdit_; }
  virtual void SetLengthEdit(TklFloatPropertyEdit* edit);
  bool IsFixedLength() const { return fixed_; }
  virtual void SetFixedLength(bool fixed);
  // The point picker's rubber band; false without one.
  virtual bool IsLineActionEnabled() const;
  virtual void SetLineActionEnabled(bool enabled);

  // Run before every preview; nothing here: the design types show the
  // active part as they need it while it is placed.
  virtual void HandleExtraStep() {}
  // Heard when the second point is chosen instead of LinkToPickedNode's own
  // linking: the handler decides whether the nodes are linked.
  // The handler is bound to its target, which outlives this command.
  void SetActivatedHandler(const TklHandler& handler) { activated_ = handler; }
  void ClearActivatedHandler() { activated_ = TklHandler(); }
  bool HasActivatedHandler() const { return static_cast<bool>(activated_); }
  // The imposed length stands for the relative-angle mode of the design
  // types; its edit holds the length typed.
  bool IsRelativeAngleMode() const { return IsFixedLength(); }
  double GetNumericEditValue() const { return LengthEditValue(); }

  virtual void ListenToManager(TklPartDesignManager* manager);
  virtual void StopListeningToManager(TklPartDesignManager* manager);
  virtual void RebuildPreview();
  // Hooks for the design types; nothing here.
  virtual void PointChangedHook() {}
  // (command); heard by LinkToPickedNode.
  virtual void SignalPointChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandlePickerStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void ShowActivePartContext(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFreePointChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeChosen(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFixedLengthClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandleLengthAccepted(TklEventObject* sender, TklSIGArgs* args);
  virtual void ClearSnapMode();
  // The angle in radians.
  virtual void StartRelativeAngle(double angle);
  virtual void ToggleAxisSnap(TklEventObject* sender, TklSIGArgs* args);
  virtual void ToggleAngleSnap(TklEventObject* sender, TklSIGArgs* args);
  virtual void TogglePerpendicularSnap(TklEventObject* sender, TklSIGArgs* args);
  virtual void ToggleAlignLinkedSnap(TklEventObject* sender, TklSIGArgs* args);
  virtual void LinkToPickedNode(TklEventObject* sender, TklSIGArgs* args);
  virtual void WireActivePartDialog();
  virtual void WireRelativeAngleDialog();
  // OnShow of the two dialogs.
  virtual void ActiveDialogShown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void RelativeDialogShown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandleRelativeCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleRelativeHovered(TklEventObject* sender, TklSIGArgs* args);
  // The length of the active part's axis.
  virtual double PartLength() const;
  virtual void ShowLength();
  virtual double LengthEditValue() const;
  virtual double MinimumLength() const { return 0.0; }

  void ObjectDestroyed(TklEventObject* object) override;
  void SetOwner(TklDesignManager* owner) override;
  void HandleCancel() override {}
  bool QueryOperationEnabled(const std::string& key, bool& enabled) override;
  bool QueryOperationChecked(const std::string& key, bool& checked) override;
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;

  // The numeric input dialogs (windowed): true with the value when confirmed.
  static bool AskSnapAngle(double& degrees);
  static bool AskPartLength(double& length);

 protected:
  // The node the second point moves; CreateFromNodes sets it.
  void SetMovingNode(LinkNodetyp* node);

 private:
  void Init(Partyp* activePart, const TqmPointRec& first, const TqmPointRec& second, bool fixed, std::uint8_t flags);
  // The four dialogs (windowed).
  void BuildDialogs();
  void ReleaseControls();
  // The second point handed to the action set as typed, so that the preview
  // follows the length constraint.
  void OfferSecondPoint();
  void FinishToggle();
  // The perpendicular and align-linked snaps: the angle without asking.
  void ToggleFixedAngleSnap(std::uint8_t state, double angle);
  // Checked or not without the click handler.
  void ShowFixedQuietly(bool checked);
  bool LengthAcceptable(double length) const;

  TklModifiedSelect3DPointCommand* picker_ = nullptr;
  TklRelativeAngle3DPointCommand* relative_ = nullptr;
  std::uint8_t state_ = kNoSnap;
  Tkl3DNearestAxisModifier* axisModifier_ = nullptr;
  TklDialogForm* activeDialog_ = nullptr;
  // The point picker's own snap dialogs (not owned).
  TklDialogForm* centreLineDialog_ = nullptr;
  TklDialogForm* nodeDialog_ = nullptr;
  TklDialogForm* relativeDialog_ = nullptr;
  TqmPointRec first_{0, 0, 0, 1};
  Partyp* pickedPart_ = nullptr;
  LinkNodetyp* pickedNode_ = nullptr;
  LinkNodetyp* secondNode_ = nullptr;
  TqmPointRec second_{0, 0, 0, 1};
  TklEntityAction* previewAction_ = nullptr;
  TklOwnedEntity<TklEntities> preview_;
  std::unique_ptr<TklParts> parts_;
  Partyp* activePart_ = nullptr;
  TklActionSet* set_ = nullptr;
  TklAngleDimensionAction* angleDimension_ = nullptr;
  TklPlatformCheckBox* fixedBox_ = nullptr;
  TklFloatPropertyEdit* lengthEdit_ = nullptr;
  bool fixed_ = false;
  std::unique_ptr<TqmContainedPoint> lengthPoint_;
  TklHandler activated_;
};
