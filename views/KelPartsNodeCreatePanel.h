#pragma once
// Adds and removes nodes of one part at an offset from a datum node: a node
// snap view of the part whose hover slides along the part's centre line and
// shows the offset there, with datum, direction and distance controls and
// create and delete buttons that the host hands in (none of them owned).
// Fires nodes changed (panel) through its messenger when the datum changes.
//
// Windowed: panels. Main thread only.

#include "ui/KelMessengerForm.h"

#include <memory>

class Assemblytyp;
class LinkNodetyp;
class Partyp;
class TklAxialPartUtility;
class TklFloatPropertyEdit;
class TklModify;
class TklParts;
class TklPartsNodeSnapPanel;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformPanel;

class TklPartsNodeCreatePanel : public TklMessengerPanel {
 public:
  explicit TklPartsNodeCreatePanel(TklPlatformComponent* owner);
  ~TklPartsNodeCreatePanel() override;

  Assemblytyp* GetDesign() const;
  void SetDesign(Assemblytyp* design);
  Partyp* GetPart() const;
  // Snapping is restricted to the part, and its node 1 is the datum.
  void SetPart(Partyp* part);
  LinkNodetyp* GetDatumNode() const;
  void SetDatumNode(LinkNodetyp* node);
  TklFloatPropertyEdit* GetDistanceEdit() const { return distanceEdit_; }
  void SetDistanceEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetNodeCombo() const { return nodeCombo_; }
  void SetNodeCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetDirectionCombo() const { return directionCombo_; }
  void SetDirectionCombo(TklPlatformComboBox* combo);
  TklPlatformButton* GetCreateButton() const { return createButton_; }
  void SetCreateButton(TklPlatformButton* button);
  TklPlatformButton* GetDeleteButton() const { return deleteButton_; }
  void SetDeleteButton(TklPlatformButton* button);
  bool GetPositive() const;
  void SetPositive(bool positive);
  double NodeAxialDistance() const;

  void ZoomExtents();
  void ShowISOView();
  void ShowXYView();
  void ShowXZView();
  void ShowYZView();
  void FillNodeCombo();
  // Create only where the part has no node; delete only a datum without
  // links.
  void RefreshButtons();
  // The datum's own offset (0); node 1 turns the direction positive, node 2
  // negative.
  void RefreshDistance();
  // "Create Node" over the panel's part and datum; true when it added one.
  bool ShowLinearNodeForm();

  TklPartsNodeSnapPanel* GetSnapPanel() const { return snapPanel_; }
  TklModify* GetLineModifier() const { return lineModifier_; }

  void SignalNodesChanged(TklSIGArgs* callerArgs = nullptr);
  void HandleSnapPanelChange(TklPartsNodeSnapPanel* panel);
  void HandleSnapRestarted(TklEventObject* sender, TklSIGArgs* args);
  void HandleSnapHover(TklEventObject* sender, TklSIGArgs* args);
  void HandleModifierDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void NodeComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DirectionComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DistanceAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CreateNode(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DeleteNode(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  void WatchModifier(TklModify* modifier);
  void ShowDistance(double offset);

  TklPlatformPanel* inner_ = nullptr;            // a child control
  TklPartsNodeSnapPanel* snapPanel_ = nullptr;   // a child of the inner panel
  std::unique_ptr<TklAxialPartUtility> utility_;
  std::unique_ptr<TklParts> parts_;
  TklModify* lineModifier_ = nullptr;  // the snap command's action owns it
  TklFloatPropertyEdit* distanceEdit_ = nullptr;
  TklPlatformComboBox* nodeCombo_ = nullptr;
  TklPlatformComboBox* directionCombo_ = nullptr;
  TklPlatformButton* createButton_ = nullptr;
  TklPlatformButton* deleteButton_ = nullptr;
};
