#pragma once
// "Open New Design": the length unit, the design space and the default
// diameter of a new duct design. The units can be chosen only while no
// design window is open; a chosen unit is in force at once, and Cancel puts
// the previous one back. The design space starts from the last confirmed
// one (at first the view's home corner) and OK remembers it.
//
// Windowed: a modal form. Main thread only.

#include "foundation/KelVector.h"
#include "ui/KelMessengerForm.h"

#include <string>
#include <vector>

class TklFloatPropertyEdit;
class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformGroupBox;
class TklPlatformLabel;
class TklUnit;

class TOpenNewDesignForm : public TklMessengerForm {
 public:
  explicit TOpenNewDesignForm(TklPlatformComponent* owner);
  static void StartModule();
  static void StopModule();

  TqmPointRec DesignSpace() const;
  double DefaultDiameter() const;
  void SetDefaultDiameter(double value);
  bool UnitsEnabled() const;
  void SetUnitsEnabled(bool enabled);
  // True after OK.
  bool Execute();
  const std::string& HelpKeyword() const { return helpKeyword_; }
  std::string GetHelpKeywordCurrent() const override { return helpKeyword_; }

  // The design space OK last confirmed; at first the view's home corner.
  static TqmPointRec RememberedDesignSpace();

  void DesignUnitsComboBoxChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformLabel* DesignUnitsLabel;
  TklPlatformComboBox* DesignUnitsComboBox;
  TklPlatformGroupBox* DesignSpaceGroup;
  TklPlatformLabel* XLabel;
  TklPlatformLabel* YLabel;
  TklPlatformLabel* ZLabel;
  TklFloatPropertyEdit* XEdit;
  TklFloatPropertyEdit* YEdit;
  TklFloatPropertyEdit* ZEdit;
  TklPlatformLabel* DiameterLabel;
  TklFloatPropertyEdit* DiameterEdit;
  TklPlatformButton* OKButton;
  TklPlatformButton* CancelButton;

 private:
  void FillUnits();

  bool result_ = false;
  std::string helpKeyword_;
  std::vector<TklUnit*> units_;        // not owned
  TklUnit* unitAtStart_ = nullptr;     // not owned
};
