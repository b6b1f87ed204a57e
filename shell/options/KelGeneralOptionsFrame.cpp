/*
 * Builds the general options page and moves its values to and from the settings. Most controls
 * name their setting at creation and are served by the base class; the language and the design
 * unit are handled here, because their lists are filled at run time and a chosen row has to be
 * turned back into an entry of languages_ or units_. Choosing a language also loads it and can
 * show a message. The node magnet proximity is enabled along with its check box.
 */
#include "shell/options/KelOptionPages.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelStartupOptionsForm.h"
#include "ui/KelTranslationManager.h"

TklGeneralOptionsFrame::TklGeneralOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("GeneralOptionsFrame");
  // The horizontal positions of the page's two columns.
  constexpr int left = 16, right = 340;
  // This list and the next start with no items and no setting name: LoadLanguages and LoadUnits
  // fill them, SaveLanguage and SaveUnit store the choice.
  LanguageComboBox = AddList(this, "LanguageComboBox", "Language", {}, "", left, 12);
  LengthUnitComboBox = AddList(this, "LengthUnitComboBox", "Design Units", {}, "", left, 42);
  DisplayDecimalsEdit = AddInteger(this, "DisplayDecimalsEdit", "Display Decimals", "Display Decimals", left, 72);
  ParametricPreselectComboBox = AddList(this, "ParametricPreselectComboBox", "Parametric Pre-Select",
                                        {"None", "First", "All"}, "Parametric Preselect", left, 102);
  ParameterEditorVisibilityComboBox =
      AddList(this, "ParameterEditorVisibilityComboBox", "Parameter Editor Visibility", {"As Required", "Manual"},
              "Parameter Editor Visibility", left, 132);
  NodeMagnetsCheckBox =
      AddCheck(this, "NodeMagnetsCheckBox", "Node Magnets Enabled", "Node Magnets Enabled", left, 166);
  NodeMagnetsCheckBox->SetOnClick(
      TklPlatformEvent(this, TKL_OPERATION(TklGeneralOptionsFrame, NodeMagnetsCheckBoxClick)));
  NodeMagnetProximityEdit = AddInteger(this, "NodeMagnetProximityEdit", "Node Magnet Proximity",
                                       "Node Magnet Sticking Proximity", left, 194);
  ReweldTimeLimitEdit =
      AddInteger(this, "ReweldTimeLimitEdit", "Reweld Time Limit ", "Editor Update Time Limit", left, 224);
  InsertCriticalAnglesCheckBox = AddCheck(this, "InsertCriticalAnglesCheckBox", "Insert Critical Angles",
                                          "IncludeCriticalsAngles", left, 258);
  SaveConfigurationCheckBox =
      AddCheck(this, "SaveConfigurationCheckBox", "Save Configuration", "Save Configuration", right, 12);
  // Bound in reverse, since the setting says not to show the dialog: a stored true leaves the box
  // unchecked, and checking the box stores false.
  ShowStartUpdialogCheckBox = AddCheck(this, "ShowStartUpdialogCheckBox", "Show Startup Dialog",
                                       "Dont Show Startup Dialog", right, 40, TklBindingKind::CheckNot);
  UpdatesCheckBox = AddCheck(this, "UpdatesCheckBox", "Check for Updates on Startup", "Update on Start", right, 68);
  WelcomeCheckBox = AddCheck(this, "WelcomeCheckBox", "Welcome on Startup", "Welcome On Start", right, 96);
  ParametricAutoZoomCheckBox =
      AddCheck(this, "ParametricAutoZoomCheckBox", "Parametric Auto Zoom", "Editor Zoom Extents", right, 124);
  ParametricUpdateCheckBox =
      AddCheck(this, "ParametricUpdateCheckBox", "Parametric Reweld", "Editor Update", right, 152);
  WeldOnNewWindowCheckBox =
      AddCheck(this, "WeldOnNewWindowCheckBox", "Weld On New Window", "ProcessDesignOnChildWindow", right, 180);
  WeldOnBrowseCheckBox =
      AddCheck(this, "WeldOnBrowseCheckBox", "Weld On Browse", "ProcessDesignOnBrowser", right, 208);
}

std::string TklGeneralOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("GENERAL_STR", "General"); }

// The base class loads the check boxes before UpdateMagnetControls reads one of them.
void TklGeneralOptionsFrame::LoadFromSettings() {
  TklOptionsFrame::LoadFromSettings();
  LoadLanguages();
  LoadUnits();
  UpdateMagnetControls();
}

// The language comes last because it can put up a message and can fail; by then the other values
// and the unit have been passed to their settings.
void TklGeneralOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  SaveUnit();
  UpdateMagnetControls();
  SaveLanguage();
}

// Fills the list and languages_ together, so that a row's index is also its index in languages_.
// Both must be refilled together for SaveLanguage to pick the right entry.
void TklGeneralOptionsFrame::LoadLanguages() { TStartupOptionsForm::FillLanguageList(LanguageComboBox, languages_); }

void TklGeneralOptionsFrame::SaveLanguage() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  const int index = LanguageComboBox->ItemIndex();
  // Nothing is done without a manager, without a valid row or when the language is unchanged. Rows
  // run one ahead of the manager's index: a current index of 2 is row 3, and -1 is row 0.
  if (!manager || index < 0 || index >= static_cast<int>(languages_.size()) ||
      index == manager->CurrentLanguageIndex() + 1)
    return;
  // The language's name is stored only once its file has loaded: a file
  // that is gone or damaged keeps the language, its setting and the texts,
  // and says why, rather than announcing a change that will not come.
  if (TklResult<> applied = manager->ApplyLanguage(languages_[static_cast<std::size_t>(index)]); !applied) {
    ShowFailureMessage(applied.Reason().Text());
    return;
  }
  // Reached only after the language was applied; saving the page with the same language shows no
  // message.
  ShowMessageDialog(TklOptionPages::Text("LANGUAGE_CHANGE_STR",
                                         "Language changes will take effect when you restart the application."),
                    TklMessageType::Information, MessageButtonOK);
}

// As with the languages, the rows of the list and the entries of units_ share their index.
void TklGeneralOptionsFrame::LoadUnits() { TStartupOptionsForm::FillLengthUnitList(LengthUnitComboBox, units_); }

void TklGeneralOptionsFrame::SaveUnit() {
  const int index = LengthUnitComboBox->ItemIndex();
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  // A list without a selection, or an index beyond units_, leaves the stored unit alone.
  if (setting && index >= 0 && index < static_cast<int>(units_.size()))
    setting->SetValue(units_[static_cast<std::size_t>(index)]);
}

void TklGeneralOptionsFrame::NodeMagnetsCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateMagnetControls();
}

// Runs after loading, after saving and on each click, so the edit and its label match the check
// box. The proximity itself is not changed.
void TklGeneralOptionsFrame::UpdateMagnetControls() {
  const bool on = NodeMagnetsCheckBox->Checked();
  NodeMagnetProximityEdit->SetEnabled(on);
  if (TklPlatformLabel* label = LabelOf(NodeMagnetProximityEdit)) label->SetEnabled(on);
}
