#pragma once
// The ten option pages, in tab order. Each registers itself with the page
// list and the translation layer when the options module starts.
//
// Windowed: frames. Main thread only.

#include "shell/options/KelOptionsFrame.h"

#include <vector>

class TColorButton;
class TklLanguage;
class TklPlatformGroupBox;
class TklPlatformRadioButton;
class TklPlatformEdit;
class TklUnit;
class TklVectorPropertyEdit;

class TklGeneralOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklGeneralOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  // Also the language and the unit lists; choosing another language than
  // the current one applies it and says it takes effect at the next start.
  void LoadFromSettings() override;
  void SaveToSettings() override;
  void NodeMagnetsCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void UpdateMagnetControls();

  TklPlatformComboBox* LanguageComboBox;
  TklPlatformCheckBox* SaveConfigurationCheckBox;
  TklPlatformCheckBox* ShowStartUpdialogCheckBox;
  TklPlatformCheckBox* UpdatesCheckBox;
  TklPlatformCheckBox* WelcomeCheckBox;
  TklPlatformCheckBox* ParametricAutoZoomCheckBox;
  TklPlatformCheckBox* ParametricUpdateCheckBox;
  TklPlatformCheckBox* WeldOnNewWindowCheckBox;
  TklPlatformCheckBox* WeldOnBrowseCheckBox;
  TklIntegerPropertyEdit* DisplayDecimalsEdit;
  TklPlatformComboBox* LengthUnitComboBox;
  TklPlatformComboBox* ParametricPreselectComboBox;
  TklPlatformComboBox* ParameterEditorVisibilityComboBox;
  TklPlatformCheckBox* NodeMagnetsCheckBox;
  TklIntegerPropertyEdit* NodeMagnetProximityEdit;
  TklIntegerPropertyEdit* ReweldTimeLimitEdit;
  TklPlatformCheckBox* InsertCriticalAnglesCheckBox;

 private:
  void LoadLanguages();
  void SaveLanguage();
  void LoadUnits();
  void SaveUnit();

  std::vector<TklLanguage*> languages_;
  std::vector<TklUnit*> units_;
};

class TklLinesOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklLinesOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
};

// The settings persist the flags; a match starts from the global match
// options, which saving sets alike.
class TklMatchOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklMatchOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  void SaveToSettings() override;

  TklPlatformCheckBox* CCSCheckBox;
  TklPlatformCheckBox* FaceMatchCheckBox;
  TklPlatformCheckBox* AddMatchingCheckBox;
  TklPlatformCheckBox* AngConstCheckBox;
};

class TklViewOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklViewOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  void LoadFromSettings() override;
  void SaveToSettings() override;
  void MultiPageViewsCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Show Solids and Add Tabbed Pages only while Multi Page Views is on.
  void UpdateMultiPageControls();
  // The custom vector only for the custom axis.
  void UpdateSpinControls();

  TklPlatformCheckBox* ShowSolidsCheckBox;
  TklPlatformCheckBox* MultiPageViewsCheckBox;
  TklPlatformCheckBox* AddTabbedPagesCheckBox;
  TklPlatformComboBox* SolidAccuracyComboBox;
  TklFloatPropertyEdit* ZoomExtentsMarginEdit;
  TklFloatPropertyEdit* ZoomFactorEdit;
  TklFloatPropertyEdit* PanFactorEdit;
  // "Design View Default" and "Parametric View Default": ISO, XY, XZ or YZ
  // View; a stored view that is none of them shows no selection and stays
  // unless another is chosen.
  TklPlatformComboBox* DefaultDesignViewComboBox;
  TklPlatformComboBox* DefaultParametricViewComboBox;
  TklPlatformComboBox* SpinAxisComboBox;
  TklVectorPropertyEdit* SpinVectorEdit;

 private:
  static void ShowDefaultView(TklPlatformComboBox* list, const char* setting);
  static void SaveDefaultView(TklPlatformComboBox* list, const char* setting);

  TklPlatformLabel* spinVectorLabel_ = nullptr;
};

class TklWeldOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklWeldOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  void LoadFromSettings() override;
  void SaveToSettings() override;

  TklPlatformCheckBox* FindTriplePointsCheckBox;
  TklPlatformCheckBox* NonRelativeIntersectionsCheckBox;
  TklPlatformCheckBox* ConservePointsCheckBox;
  TklPlatformComboBox* WeldCalculationPassesComboBox;
  TklPlatformComboBox* PropagationComboBox;
  TklIntegerPropertyEdit* PropagationLimitEdit;
  TklIntegerPropertyEdit* DefaultRadialsEdit;
  TklPlatformComboBox* TerminationLevelComboBox;
  TklPlatformComboBox* ParallelsComboBox;
  TklPlatformComboBox* InsideOutsideComboBox;
  TklPlatformComboBox* AdapterDivisionsComboBox;
};

class TklReportOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklReportOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  void LoadFromSettings() override;
  void SaveToSettings() override;
  void CustomizeCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Each format edit and its label only while its box is checked.
  void UpdateFormatControls();

  TklIntegerPropertyEdit* ReportDecimalsEdit;
  TklIntegerPropertyEdit* ReportIndentEdit;
  TklPlatformCheckBox* Customize2DPointCheckBox;
  TklPlatformEdit* Customize2DPointFormatEdit;
  TklPlatformCheckBox* Customize3DPointCheckBox;
  TklPlatformEdit* Customize3DPointFormatEdit;
};

class TklDXFOutputOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklDXFOutputOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  // The net angle is stored in radians and shown in degrees.
  void LoadFromSettings() override;
  void SaveToSettings() override;
  void UseGlobalNetAngleCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void UpdateNetAngleControls();

  TklPlatformCheckBox* DXFBlocksCheckBox;
  TklPlatformCheckBox* DXFFaceEdgesCheckBox;
  TklPlatformGroupBox* LineTypesGroup;
  TklPlatformRadioButton* DXFPolylineRadioButton;
  TklPlatformRadioButton* DXFLinesRadioButton;
  TklPlatformComboBox* SolidAccuracyComboBox;
  TklPlatformGroupBox* PatternOutputGroup;
  TklPlatformCheckBox* UseGlobalNetAngleCheckBox;
  TklFloatPropertyEdit* GlobalNetAngleEdit;
};

class TklLayoutOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklLayoutOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
};

class TklPrintingOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklPrintingOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
};

// A click on a colour opens the colour dialog preset to the setting; the
// colour chosen is stored at once, whatever closes the Options dialog.
class TklSolidOptionsFrame : public TklOptionsFrame {
 public:
  explicit TklSolidOptionsFrame(TklPlatformComponent* owner);
  std::string GetPageCaption() const override;
  void LoadFromSettings() override;
  void SaveToSettings() override;
  void ColorButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TColorButton* SolidColorButton;
  TColorButton* BackgroundColorButton;
};

// The pages' keyed texts and their registration, in tab order.
class TklOptionPages {
 public:
  static void StartModule();
  static void StopModule();
  // The keyed text of the key; the default text before the module starts.
  static std::string Text(const char* key, const char* defaultText);
};
