#pragma once
// The "Rotate Objects" dialog: which parts, about which axis and origin, and
// by how many degrees. Each combo box lists only the options it is given,
// and preselects the choice confirmed last, when it is offered.

#include "commands/moves/KelPartsRotateCommand.h"
#include "ui/KelMessengerForm.h"

#include <string>

class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformLabel;

class TRotateDesignForm : public TklMessengerForm {
 public:
  explicit TRotateDesignForm(TklPlatformComponent* owner);

  const std::string& HelpKeyword() const { return helpKeyword_; }
  TklRotateOptionSet AxisOptions() const { return axisOptions_; }
  TklRotateOptionSet ObjectOptions() const { return objectOptions_; }
  TklRotateOptionSet OriginOptions() const { return originOptions_; }
  void SetAxisOptions(TklRotateOptionSet options);
  void SetObjectOptions(TklRotateOptionSet options);
  void SetOriginOptions(TklRotateOptionSet options);
  double GetAngle() const;
  void SetAngle(double degrees);
  int GetAxisOption() const;
  void SelectAxisOption(int option);
  int GetObjectOption() const;
  void SelectObjectOption(int option);
  int GetOriginOption() const;
  void SelectOriginOption(int option);
  // The origin choice is off while the reference part's axis is chosen: that
  // axis carries its own position.
  void UpdateOriginEnabled();
  // Shows the form modally; true when confirmed with OK.
  bool Execute();
  // Fired with the form on every change of a combo box.
  virtual void SignalChanged(TklSIGArgs* callerArgs = nullptr);

  void ComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // The choices confirmed last in this run of the program; 1 at start-up.
  static int RememberedObjectOption();
  static int RememberedAxisOption();
  static int RememberedOriginOption();
  static void ForgetChoices();
  static void StartModule();

  TklPlatformLabel* ObjectsLabel;
  TklPlatformComboBox* ObjectComboBox;
  TklPlatformLabel* AxisLabel;
  TklPlatformComboBox* AxisComboBox;
  TklPlatformLabel* OriginLabel;
  TklPlatformComboBox* OriginComboBox;
  TklPlatformLabel* AngleLabel;
  TklFloatPropertyEdit* AngleEdit;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;

 private:
  bool confirmed_ = false;
  TklRotateOptionSet axisOptions_ = 0;
  TklRotateOptionSet objectOptions_ = 0;
  TklRotateOptionSet originOptions_ = 0;
  std::string helpKeyword_;
};
