#pragma once
// The start-up options dialog: a new user picks the language of the user
// interface and the length unit of designs. The choices apply however the
// dialog closes; its box turns the dialog off for later starts.

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessengerForm.h"

#include <vector>

class TklBooleanGlobalVariable;
class TklLanguage;
class TklUnit;

class TStartupOptionsForm : public TklMessengerForm {
 public:
  explicit TStartupOptionsForm(TklPlatformComponent* owner);

  virtual void FillLists();
  virtual void FillLanguages();
  virtual void FillLengthUnits();
  // The language list: "DEFAULT_STR" for no language, then every language the
  // translation manager knows, the current one selected; the languages gets
  // each entry's language (none for the first).
  static void FillLanguageList(TklPlatformComboBox* list, std::vector<TklLanguage*>& languages);
  // The units of the length measurement by name, the design unit selected.
  static void FillLengthUnitList(TklPlatformComboBox* list, std::vector<TklUnit*>& units);
  // Shows the dialog modally unless "Dont Show Startup Dialog" is set, and
  // releases it however the showing ends.
  static void ShowUnlessDisabled();

  // The language of each entry of the list; none for the default entry.
  TklLanguage* LanguageOfEntry(int index) const { return languages_.at(static_cast<std::size_t>(index)); }
  TklUnit* UnitOfEntry(int index) const { return units_.at(static_cast<std::size_t>(index)); }

  // Module start-up: the keyed text, the setting and the form class.
  static void StartModule();
  static void StopModule();
  static TklBooleanGlobalVariable* DontShowSetting();

  TklPlatformLabel* LanguageLabel = nullptr;
  TklPlatformComboBox* LanguageComboBox = nullptr;
  TklPlatformLabel* DesignUnitsLabel = nullptr;
  TklPlatformComboBox* LengthUnitComboBox = nullptr;
  TklPlatformCheckBox* DontShowCheckBox = nullptr;
  TklPlatformButton* OKButton = nullptr;

  void DontShowCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LanguageComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {}

  // Room beside the caption's text in the title bar for the window's icon
  // and its buttons.
  static constexpr int kTitleBarRoom = 100;
  // Widens the dialog to its caption in the title bar's bold font and to its
  // check box's text, and stretches the controls across it.
  void FitToTexts();

 protected:
  void Constructed() override;
  void DoClose(TklCloseAction& action) override;

 private:
  void ApplyChoices();

  std::vector<TklLanguage*> languages_;
  std::vector<TklUnit*> units_;
};
