#pragma once
// "Create Node": adds a node to a part at a typed distance from a datum
// node, in the chosen direction. A node already there is refused with a
// message and the form stays open. The texts of the directions and of the
// refusal are the module's keyed texts, shared with the node create panel.
//
// Windowed: forms. Main thread only.

#include "ui/KelMessengerForm.h"

#include <string>

class LinkNodetyp;
class Partyp;
class TklAxialPartUtility;
class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformLabel;

class TPartLinearNodeCreationForm : public TklMessengerForm {
 public:
  explicit TPartLinearNodeCreationForm(TklPlatformComponent* owner);

  // The utility is not the form's; every accessor below needs one.
  TklAxialPartUtility* GetUtility() const { return utility_; }
  // Takes over the utility's part, datum and direction.
  void SetUtility(TklAxialPartUtility* utility);
  Partyp* GetPart() const;
  void SetPart(Partyp* part);
  LinkNodetyp* GetDatumNode() const;
  // The offset goes back to 0 and the node combo shows the node.
  void SetDatumNode(LinkNodetyp* node);
  double GetDistance() const;
  void SetDistance(double distance);
  bool GetPositive() const;
  void SetPositive(bool positive);
  void UpdateButtons() { UpdateAddButton(); }
  void UpdateAddButton();
  void FillNodeCombo();
  void FillDirectionCombo();
  // The axial distance the typed offset names.
  double NodeAxialDistance() const;
  // Modal; true when a node was added.
  bool Execute();
  bool Added() const { return added_; }

  void DistanceEditAccept(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void AddButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SelectedNodeComboBoxChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DirectionComboBoxChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // Module start-up: the keyed texts and the form as translatable.
  static void StartModule();
  static void StopModule();
  // The current wording of one of the module's texts.
  static std::string TextOf(const std::string& key);

  TklPlatformLabel* NodeLabel = nullptr;
  TklPlatformComboBox* SelectedNodeComboBox = nullptr;
  TklPlatformLabel* DistanceLabel = nullptr;
  TklFloatPropertyEdit* DistanceEdit = nullptr;
  TklPlatformLabel* DirectionLabel = nullptr;
  TklPlatformComboBox* DirectionComboBox = nullptr;
  TklPlatformButton* AddButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;

 private:
  void CloseWith(bool added);

  TklAxialPartUtility* utility_ = nullptr;
  bool added_ = false;
};
