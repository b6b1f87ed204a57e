/*
 * Builds the dialog in code and carries its choices to the global length unit and a remembered
 * design space. The constructor lays out the controls, fills the edits from the remembered space
 * and lists the units. While the dialog is open, a change in the combo box writes straight to the
 * global setting; the two button handlers only record the outcome and end the modal loop. Execute
 * then reads that outcome and undoes the unit change unless OK was pressed. The remembered space
 * is shared by all instances and lasts until StopModule.
 */
#include "shell/KelOpenNewDesignForm.h"

#include "drawing/KelViewSettings.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <optional>

namespace {

// Empty means nothing is remembered yet, which a zero point could not express, since zero is a
// possible design space.
std::optional<TqmPointRec>& RememberedSpace() {
  static std::optional<TqmPointRec> space;
  return space;
}

}  // namespace

TOpenNewDesignForm::TOpenNewDesignForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("OpenNewDesignForm");
  SetCaption("Open New Design");
  SetClientSize(315, 267);
  helpKeyword_ = "DialogOpenNewDesignDialog";
  DesignUnitsLabel = AddDesignedControl<TklPlatformLabel>(this, this, "DesignUnitsLabel", 16, 12, 120, 15);
  DesignUnitsLabel->SetCaption("Design Units");
  DesignUnitsComboBox = AddDesignedControl<TklPlatformComboBox>(this, this, "DesignUnitsComboBox", 144, 8, 155, 23);
  DesignUnitsComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  DesignUnitsComboBox->SetEvent("OnChange",
                                TklPlatformEvent(this, TKL_OPERATION(TOpenNewDesignForm, DesignUnitsComboBoxChange)));
  DesignSpaceGroup = AddDesignedControl<TklPlatformGroupBox>(this, this, "DesignSpaceGroup", 8, 40, 299, 120);
  DesignSpaceGroup->SetCaption("Design Space");
  XLabel = AddDesignedControl<TklPlatformLabel>(this, DesignSpaceGroup, "XLabel", 12, 24, 100, 15);
  XLabel->SetCaption("Length (X)");
  XEdit = AddDesignedControl<TklFloatPropertyEdit>(this, DesignSpaceGroup, "XEdit", 136, 20, 150, 23);
  YLabel = AddDesignedControl<TklPlatformLabel>(this, DesignSpaceGroup, "YLabel", 12, 56, 100, 15);
  YLabel->SetCaption("Width (Y)");
  YEdit = AddDesignedControl<TklFloatPropertyEdit>(this, DesignSpaceGroup, "YEdit", 136, 52, 150, 23);
  ZLabel = AddDesignedControl<TklPlatformLabel>(this, DesignSpaceGroup, "ZLabel", 12, 88, 100, 15);
  ZLabel->SetCaption("Height (Z)");
  ZEdit = AddDesignedControl<TklFloatPropertyEdit>(this, DesignSpaceGroup, "ZEdit", 136, 84, 150, 23);
  DiameterLabel = AddDesignedControl<TklPlatformLabel>(this, this, "DiameterLabel", 16, 180, 120, 15);
  DiameterLabel->SetCaption("Default Diameter");
  DiameterEdit = AddDesignedControl<TklFloatPropertyEdit>(this, this, "DiameterEdit", 144, 176, 155, 23);
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 144, 228, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TOpenNewDesignForm, OKButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, this, "CancelButton", 228, 228, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TOpenNewDesignForm, CancelButtonClick)));
  // Only the design space gets starting values here; the diameter is left to SetDefaultDiameter.
  const TqmPointRec space = RememberedDesignSpace();
  XEdit->SetValue(space.X);
  YEdit->SetValue(space.Y);
  ZEdit->SetValue(space.Z);
  FillUnits();
  CenterOnScreen();
}

void TOpenNewDesignForm::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TOpenNewDesignForm>(); }

// After this the next call of RememberedDesignSpace takes the view's home corner afresh.
void TOpenNewDesignForm::StopModule() { RememberedSpace().reset(); }

TqmPointRec TOpenNewDesignForm::RememberedDesignSpace() {
  // The home corner is read on first need, not at program start, and then kept: a later change of
  // the home corner no longer alters the remembered space.
  if (!RememberedSpace()) RememberedSpace() = TklViewSettings::HomeCorner();
  return *RememberedSpace();
}

void TOpenNewDesignForm::FillUnits() {
  // The combo box and units_ are cleared and filled together, because an item's index is also the
  // index of its unit in units_.
  DesignUnitsComboBox->Clear();
  units_.clear();
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  TklMeasurement* measurement = setting ? setting->Measurement() : nullptr;
  // Without a setting or a measurement the list stays empty and unitAtStart_ is not set here, so
  // Execute has no unit to put back.
  if (!measurement) return;
  // Taken when the form is built, before the user can change the unit; this is the unit Execute
  // restores.
  unitAtStart_ = setting->Value();
  for (int i = 0; i < measurement->UnitCount(); ++i) {
    TklUnit* unit = measurement->Unit(i);
    DesignUnitsComboBox->Add(unit->Name());
    units_.push_back(unit);
    if (unit == unitAtStart_) DesignUnitsComboBox->SetItemIndex(i);
  }
}

TqmPointRec TOpenNewDesignForm::DesignSpace() const {
  return TqmPointRec().Make(XEdit->GetValue(), YEdit->GetValue(), ZEdit->GetValue());
}

double TOpenNewDesignForm::DefaultDiameter() const { return DiameterEdit->GetValue(); }

void TOpenNewDesignForm::SetDefaultDiameter(double value) { DiameterEdit->SetValue(value); }

bool TOpenNewDesignForm::UnitsEnabled() const { return DesignUnitsComboBox->Enabled(); }

void TOpenNewDesignForm::SetUnitsEnabled(bool enabled) {
  DesignUnitsComboBox->SetEnabled(enabled);
  DesignUnitsLabel->SetEnabled(enabled);
}

bool TOpenNewDesignForm::Execute() {
  // Cleared first, so a form closed without either button, which runs neither handler, counts as
  // cancelled.
  result_ = false;
  ShowModal();
  // Closed without OK: the unit chosen meanwhile goes back.
  if (!result_) {
    if (TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit(); setting && unitAtStart_)
      setting->SetValue(unitAtStart_);
  }
  return result_;
}

void TOpenNewDesignForm::DesignUnitsComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  const int index = DesignUnitsComboBox->ItemIndex();
  // With three units the indexes 0 to 2 are accepted; -1, for no selection, or 3 leaves the
  // setting alone.
  if (index < 0 || index >= static_cast<int>(units_.size())) return;
  if (TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit())
    setting->SetValue(units_[static_cast<std::size_t>(index)]);
}

void TOpenNewDesignForm::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The only place where edited values are remembered: after Cancel the next dialog starts from
  // the old space again.
  RememberedSpace() = DesignSpace();
  result_ = true;
  SetModalResult(ModalResultOk);
}

void TOpenNewDesignForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = false;
  SetModalResult(ModalResultCancel);
}
