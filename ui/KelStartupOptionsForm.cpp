/*
 * Shows a start-up dialog for choosing the language and the length unit, with a check box that
 * suppresses it next time. StartModule creates the shared caption text and the suppress setting,
 * which the form reads while being constructed and ShowUnlessDisabled tests before showing it. The
 * two lists are filled alongside vectors of the same order, so a selected row leads straight back
 * to its language or unit. Those two choices take effect when the form closes, whereas the check
 * box is stored on each click.
 */
#include "ui/KelStartupOptionsForm.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelText.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelTranslationManager.h"

#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace {

// Both pointers are null before StartModule and again after StopModule, so readers must test them.
struct StartupOptionsState {
  TklText* Caption = nullptr;
  TklBooleanGlobalVariable* DontShow = nullptr;
};

StartupOptionsState& StartupOptions() {
  // Created on first use, so it does not depend on the initialization order of other static
  // objects.
  static StartupOptionsState state;
  return state;
}

std::string DefaultLanguageText() {
  const TklGlobalText* text = TklGlobalText::Find("DEFAULT_STR");
  return text ? text->GetText() : "English (Default)";
}

}  // namespace

TStartupOptionsForm::TStartupOptionsForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("StartupOptionsForm");
  SetCaption("Startup Options");
  // A dialog border without title-bar buttons.
  Widget()->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetClientSize(265, 170);
  LanguageLabel = AddDesignedControl<TklPlatformLabel>(this, this, "LanguageLabel", 16, 12, 120, 15);
  LanguageLabel->SetCaption("Language");
  LanguageComboBox = AddDesignedControl<TklPlatformComboBox>(this, this, "LanguageComboBox", 16, 30, 233, 23);
  LanguageComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  LanguageComboBox->SetEvent("OnChange",
                             TklPlatformEvent(this, TKL_OPERATION(TStartupOptionsForm, LanguageComboBoxChange)));
  DesignUnitsLabel = AddDesignedControl<TklPlatformLabel>(this, this, "DesignUnitsLabel", 16, 62, 120, 15);
  DesignUnitsLabel->SetCaption("Design Units");
  LengthUnitComboBox = AddDesignedControl<TklPlatformComboBox>(this, this, "LengthUnitComboBox", 16, 80, 233, 23);
  LengthUnitComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  DontShowCheckBox = AddDesignedControl<TklPlatformCheckBox>(this, this, "DontShowCheckBox", 16, 112, 240, 17);
  DontShowCheckBox->SetCaption("Do not show this dialog on start-up");
  DontShowCheckBox->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TStartupOptionsForm, DontShowCheckBoxClick)));
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 95, 138, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TStartupOptionsForm, OKButtonClick)));
}

// The order matters: the caption must be final before FitToTexts measures it, and the width must
// be final before the form is centred.
void TStartupOptionsForm::Constructed() {
  TklMessengerForm::Constructed();
  const StartupOptionsState& state = StartupOptions();
  SetCaption(TklVersion::ProductName() + " - " + (state.Caption ? state.Caption->GetText() : "Startup Options"));
  if (state.DontShow) {
    // Shown without storing it again.
    const TklPlatformEvent click = DontShowCheckBox->OnClick();
    DontShowCheckBox->SetOnClick({});
    DontShowCheckBox->SetChecked(state.DontShow->Value());
    // Putting the handler back lets later clicks by the user reach the setting.
    DontShowCheckBox->SetOnClick(click);
  }
  FitToTexts();
  CenterOnScreen();
  FillLists();
}

// Widens the form to its longest text, never below the designed 265. A check box text 240 wide
// needs 240 + 24 + 32 = 296, so the controls become 264 wide and the OK button moves to (296 - 75)
// / 2 = 110. Tops and heights stay as designed.
void TStartupOptionsForm::FitToTexts() {
  constexpr int margin = 16, designedWidth = 265, checkMark = 24;
  TklFont titleFont = Font();
  // Only this copy of the font turns bold, for measuring the title; the form's own font is
  // unchanged.
  titleFont.Bold = true;
  const int captionWidth = TklPlatformFontMetrics(titleFont).TextWidth(Caption()) + kTitleBarRoom;
  const int checkWidth = TklPlatformFontMetrics(DontShowCheckBox->Font()).TextWidth(DontShowCheckBox->Caption()) +
                         checkMark + 2 * margin;
  const int width = std::max({designedWidth, captionWidth, checkWidth});
  SetClientSize(width, ClientHeight());
  const int inner = width - 2 * margin;
  for (TklPlatformControl* control : std::initializer_list<TklPlatformControl*>{
           LanguageLabel, LanguageComboBox, DesignUnitsLabel, LengthUnitComboBox, DontShowCheckBox})
    control->SetBounds(margin, control->Top(), inner, control->Height());
  OKButton->SetBounds((width - OKButton->Width()) / 2, OKButton->Top(), OKButton->Width(), OKButton->Height());
}

void TStartupOptionsForm::FillLists() {
  FillLanguages();
  FillLengthUnits();
}

void TStartupOptionsForm::FillLanguages() { FillLanguageList(LanguageComboBox, languages_); }

void TStartupOptionsForm::FillLengthUnits() { FillLengthUnitList(LengthUnitComboBox, units_); }

void TStartupOptionsForm::FillLanguageList(TklPlatformComboBox* list, std::vector<TklLanguage*>& languages) {
  list->Clear();
  languages.clear();
  list->Add(DefaultLanguageText());
  // Row 0 is the default language and has no language object, so a null keeps the vector in step
  // with the list. ApplyChoices relies on equal positions in both.
  languages.push_back(nullptr);
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (!manager) {
    list->SetItemIndex(0);
    return;
  }
  for (int i = 0; i < manager->LanguageCount(); ++i) {
    list->Add(manager->LanguageAt(i)->Name());
    languages.push_back(manager->LanguageAt(i));
  }
  // Languages start at row 1 because of the default entry: language index 2 is row 3, and an index
  // of -1 selects the default.
  list->SetItemIndex(manager->CurrentLanguageIndex() + 1);
}

void TStartupOptionsForm::FillLengthUnitList(TklPlatformComboBox* list, std::vector<TklUnit*>& units) {
  list->Clear();
  units.clear();
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  TklMeasurement* measurement = setting ? setting->Measurement() : nullptr;
  // Without a measurement the list and the vector both stay empty, and ApplyChoices then leaves
  // the unit alone.
  if (!measurement) return;
  TklUnit* current = setting->Value();
  for (int i = 0; i < measurement->UnitCount(); ++i) {
    TklUnit* unit = measurement->Unit(i);
    list->Add(unit->Name());
    units.push_back(unit);
    // No default row here, so the unit's index is also its row. If the current unit is not in the
    // measurement, no row is selected by this loop.
    if (unit == current) list->SetItemIndex(i);
  }
}

void TStartupOptionsForm::DontShowCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Stored at once rather than in ApplyChoices; before StartModule there is no setting and the
  // click has no effect.
  if (TklBooleanGlobalVariable* setting = StartupOptions().DontShow) setting->SetValue(DontShowCheckBox->Checked());
}

// Only closes; the choices are applied in DoClose, so any other way of closing that passes through
// it applies them too.
void TStartupOptionsForm::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { Close(); }

void TStartupOptionsForm::DoClose(TklCloseAction& action) {
  TklMessengerForm::DoClose(action);
  ApplyChoices();
}

void TStartupOptionsForm::ApplyChoices() {
  const int unitIndex = LengthUnitComboBox->ItemIndex();
  // A list without a selection gives a negative index, which must not reach units_. The unit is
  // handled first because the language part below has early returns.
  if (TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
      setting && unitIndex >= 0 && unitIndex < static_cast<int>(units_.size()))
    setting->SetValue(units_[static_cast<std::size_t>(unitIndex)]);
  TklTranslationManager* manager = TklTranslationManager::Instance();
  const int entry = LanguageComboBox->ItemIndex();
  if (!manager || entry < 0 || entry >= static_cast<int>(languages_.size())) return;
  // Same offset as in FillLanguageList; an unchanged choice is not applied again.
  if (entry == manager->CurrentLanguageIndex() + 1) return;
  // The default row holds null instead of a language, so the name setting is written here rather
  // than taken from a language object.
  if (entry == 0) {
    TklTranslationManager::LanguageNameSetting()->SetValue("");
    (void)manager->ApplyLanguage(nullptr);
    return;
  }
  // A language whose file fails to load leaves the texts, the current
  // language and its setting as they were, and says why.
  if (TklResult<> applied = manager->ApplyLanguage(languages_[static_cast<std::size_t>(entry)]); !applied)
    ShowFailureMessage(applied.Reason().Text());
}

// Without the setting, as before StartModule, the dialog is shown. The form is created just for
// this call and released after the modal run.
void TStartupOptionsForm::ShowUnlessDisabled() {
  TklBooleanGlobalVariable* setting = StartupOptions().DontShow;
  if (setting && setting->Value()) return;
  ShowModalAndRelease<TStartupOptionsForm>();
}

TklBooleanGlobalVariable* TStartupOptionsForm::DontShowSetting() { return StartupOptions().DontShow; }

void TStartupOptionsForm::StartModule() {
  StartupOptionsState& state = StartupOptions();
  state.Caption = CurrentTextClass::CreateText("STARTUP_OPTIONS_STR", "Startup Options");
  // Starts as false, so the dialog appears until the user ticks the box.
  state.DontShow = TklBooleanGlobalVariable::Create(false, "Dont Show Startup Dialog");
  // The translation manager must exist by now, as its instance is used here without a test.
  TklTranslationManager::Instance()->RegisterFormClass<TStartupOptionsForm>();
}

// Drops the pointers without deleting what they point to. A form constructed later falls back on
// the built-in caption.
void TStartupOptionsForm::StopModule() { StartupOptions() = {}; }
