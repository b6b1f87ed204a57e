#pragma once
// Offsetting a part: the part and everything linked beyond it slide along
// the line from a linked neighbour (the datum part, picked first) to the
// part, so that the distance between the two linked nodes becomes the
// offset dragged or typed. A fixed offset holds however the mouse moves.
//
// Non-visual: the docked dialog and its controls are reached only from the
// windowed KelPartOffsetDialogs.cpp.

#include "commands/KelManagedCommands.h"
#include "foundation/KelLine.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <memory>
#include <string>

class LinkNodetyp;
class Partyp;
class Tkl3DDistanceNodeModifier;
class TklFloatPropertyEdit;
class TklLineDimensionAction;
class TklPartOffsetMoveCommand;
class TklPlatformCheckBox;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklSnapPartCommand;
class TklVectorPropertyEdit;
class TOffsetDialogForm;
class TqmContainedPoint;

class TklPartOffsetPointSelectCommand : public TklManagedCommands {
 public:
  TklPartOffsetPointSelectCommand(Partyp* dragPart, std::uint8_t flags);
  ~TklPartOffsetPointSelectCommand() override;

  // Module start-up: "OFFSET_PART_STR" and the dialog as a translatable frame.
  static void StartModule();
  static void StopModule();
  static std::string OffsetPartText();

  Partyp* GetDragPart() const { return dragPart_; }
  virtual void SetDragPart(Partyp* part);
  Partyp* GetDatumPart() const { return datumPart_; }
  virtual void SetDatumPart(Partyp* part);
  LinkNodetyp* GetDragNode() const { return dragNode_; }
  virtual void SetDragNode(LinkNodetyp* node);
  LinkNodetyp* GetDatumNode() const { return datumNode_; }
  virtual void SetDatumNode(LinkNodetyp* node);
  TklSnapPartCommand* PartPicker() const { return partPicker_; }
  TklPartOffsetMoveCommand* OffsetMove() const { return offsetMove_; }
  TOffsetDialogForm* Dialog() const { return dialog_; }
  TklLineDimensionAction* DimensionAction() const { return dimension_; }
  Tkl3DDistanceNodeModifier* DistanceModifier() const { return distance_; }

  // The dialog's controls (none owned).
  TklFloatPropertyEdit* GetOffsetEdit() const { return offsetEdit_; }
  virtual void SetOffsetEdit(TklFloatPropertyEdit* edit);
  virtual void SetDragNodeCombo(TklPlatformComboBox* combo);
  virtual void SetDatumNodeCombo(TklPlatformComboBox* combo);
  TklVectorPropertyEdit* GetPointEdit() const;
  virtual void SetPointEdit(TklVectorPropertyEdit* edit);
  virtual void SetDragObjectEdit(TklPlatformEdit* edit);
  virtual void SetDatumObjectEdit(TklPlatformEdit* edit);
  virtual void SetFixedCheckBox(TklPlatformCheckBox* box);

  // Empty without part.
  virtual std::string DragPartName() const;
  virtual std::string DatumPartName() const;
  // Along the axis line: how far the move's to-point lies beyond its from-point.
  virtual double DragDelta() const;
  // The distance from the datum node to where the drag node would go.
  virtual double CurrentOffset() const;
  // The axis line as long as the current offset.
  virtual TqmLineRec OffsetLine() const;
  // From the datum node's point to the drag node's point; the default line
  // unless both parts and both nodes are known.
  virtual TqmLineRec AxisLine() const;
  virtual double BaseLength() const;

  virtual void RefreshDragNodeCombo();
  virtual void RefreshDatumNodeCombo();
  virtual void RefreshOffsetHandler();
  virtual void ChooseNodes();
  virtual void RefreshControls();
  virtual void RefreshObjectEdits();
  virtual void DragNodeComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void DatumNodeComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandleOffsetAccepted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFixedClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandleDatumPartPicked(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleOffsetHovered(TklEventObject* sender, TklSIGArgs* args);

  // The snap requests are all refused while the offset runs.
  bool QueryOperationEnabled(const std::string& key, bool& enabled) override;
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  // The docked dialog and its controls (windowed).
  void BuildDialog();
  void ReleaseControls();
  void ShowOffset(double offset);
  // The distance modifier holds the offset, and the drag node's point at
  // that offset is handed to the move as if picked.
  void ApplyOffset(double offset);
  // Checked: the current offset is held; unchecked: it follows the mouse.
  void FixOffset(bool fixed);

  Partyp* dragPart_ = nullptr;
  LinkNodetyp* dragNode_ = nullptr;
  Partyp* datumPart_ = nullptr;
  LinkNodetyp* datumNode_ = nullptr;
  TklSnapPartCommand* partPicker_ = nullptr;
  TklPartOffsetMoveCommand* offsetMove_ = nullptr;
  TklLineDimensionAction* dimension_ = nullptr;
  TqmLineRec axisLine_;
  Tkl3DDistanceNodeModifier* distance_ = nullptr;
  TOffsetDialogForm* dialog_ = nullptr;
  TklFloatPropertyEdit* offsetEdit_ = nullptr;
  TklPlatformComboBox* dragNodeCombo_ = nullptr;
  TklPlatformComboBox* datumNodeCombo_ = nullptr;
  TklPlatformEdit* dragObjectEdit_ = nullptr;
  TklPlatformEdit* datumObjectEdit_ = nullptr;
  TklPlatformCheckBox* fixedCheckBox_ = nullptr;
  bool updating_ = false;
  std::unique_ptr<TqmContainedPoint> offsetPoint_;
};
