/*
 * Edits how views open, zoom, pan and show solids. Most controls are bound and handled by the base
 * class. The two default-view lists are translated here between list position and the view
 * manager's index, and the spin vector passes through the spin command. Both load and save run the
 * base step first, because the later steps read controls or settings that it has just filled.
 */
#include "shell/options/KelOptionPages.h"

#include "commands/moves/KelSpinDesignCommand.h"
#include "drawing/KelViewManager.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"

#include <array>

namespace {
// The views of the default-view lists, in list order.
constexpr std::array kListedViews{TklStandardView::Isometric, TklStandardView::XY, TklStandardView::XZ,
                                  TklStandardView::YZ};
}  // namespace

TklViewOptionsFrame::TklViewOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("ViewOptionsFrame");
  MultiPageViewsCheckBox = AddCheck(this, "MultiPageViewsCheckBox", "Multi Page Views", "Multi Page Children", 16, 16);
  // The click keeps the two dependent boxes in step while the dialog is open; load and save
  // refresh them as well.
  MultiPageViewsCheckBox->SetOnClick(
      TklPlatformEvent(this, TKL_OPERATION(TklViewOptionsFrame, MultiPageViewsCheckBoxClick)));
  ShowSolidsCheckBox = AddCheck(this, "ShowSolidsCheckBox", "Show Solids", "Display Solids", 32, 44);
  AddTabbedPagesCheckBox =
      AddCheck(this, "AddTabbedPagesCheckBox", "Add Tabbed Pages", "Additional CAD Pages", 32, 72);
  SolidAccuracyComboBox = AddList(this, "SolidAccuracyComboBox", "Solid Accuracy", {"Draft", "Output"},
                                  "View Solid Accuracy", 16, 106);
  ZoomExtentsMarginEdit =
      AddFloat(this, "ZoomExtentsMarginEdit", "Zoom Extents Margin", "Zoom Margin Factor", 16, 140);
  ZoomFactorEdit = AddFloat(this, "ZoomFactorEdit", "Zoom In/Out Factor", "Zoom Default Factor", 16, 170);
  PanFactorEdit = AddFloat(this, "PanFactorEdit", "Pan Factor", "Pan Default Factor", 16, 200);
  // The empty setting name leaves this list and the next unbound, because their settings hold a
  // view manager index and not a list position. The items must keep the order of kListedViews:
  // position 2 is "XZ View" here and XZ there.
  DefaultDesignViewComboBox = AddList(this, "DefaultDesignViewComboBox", "Default Design View",
                                      {"ISO View", "XY View", "XZ View", "YZ View"}, "", 16, 230);
  DefaultParametricViewComboBox = AddList(this, "DefaultParametricViewComboBox", "Default Parametric View",
                                          {"ISO View", "XY View", "XZ View", "YZ View"}, "", 16, 260);
  SpinAxisComboBox = AddList(this, "SpinAxisComboBox", "Spin Axis", {"X-Axis", "Y-Axis", "Z-Axis", "Custom"},
                             "Global Spin Axis", 16, 290);
  spinVectorLabel_ = AddLabel(this, "SpinVectorLabel", "Spin Custom Vector", 16, 320);
  SpinVectorEdit = new TklVectorPropertyEdit(this);
  SpinVectorEdit->SetName("SpinVectorEdit");
  SpinVectorEdit->SetParent(this);
  SpinVectorEdit->SetBounds(186, 320, 220, 23);
}

std::string TklViewOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("VIEW_STR", "View"); }

void TklViewOptionsFrame::LoadFromSettings() {
  TklOptionsFrame::LoadFromSettings();
  // The spin axis is chosen by the spin command itself; the page keeps it
  // loaded but out of sight.
  SpinAxisComboBox->SetVisible(false);
  LabelOf(SpinAxisComboBox)->SetVisible(false);
  SpinVectorEdit->SetVisible(false);
  spinVectorLabel_->SetVisible(false);
  TqmVectorRec axis{};
  // When the spin command reports no axis, the edit keeps the vector it already shows.
  if (!TklSpinDesignCommand::GetSpinAxis(axis)) axis = SpinVectorEdit->GetVector();
  SpinVectorEdit->SetVector(axis);
  // This reads the spin axis list, so it has to follow the base load that selects the item.
  UpdateSpinControls();
  UpdateMultiPageControls();
  ShowDefaultView(DefaultDesignViewComboBox, "Design View Default");
  ShowDefaultView(DefaultParametricViewComboBox, "Parametric View Default");
}

void TklViewOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  // The axis the spin command takes from the list, through the edit, so the
  // custom vector keeps what the edit holds.
  if (TklVectorGlobalVariable* vector = TklSpinDesignCommand::SpinVectorSetting()) {
    // Starting from the stored vector gives axis a defined value before the spin command is asked,
    // as its result is not tested here.
    TqmVectorRec axis = vector->Value();
    TklSpinDesignCommand::GetSpinAxis(axis);
    vector->SetValue(axis);
    SpinVectorEdit->SetVector(axis);
    // Reading the vector back from the edit stores the value in the form in which the edit returns
    // it.
    vector->SetValue(SpinVectorEdit->GetVector());
  }
  SaveDefaultView(DefaultDesignViewComboBox, "Design View Default");
  SaveDefaultView(DefaultParametricViewComboBox, "Parametric View Default");
  UpdateMultiPageControls();
}

void TklViewOptionsFrame::ShowDefaultView(TklPlatformComboBox* list, const char* setting) {
  auto* view = FindSetting<TklIntegerGlobalVariable>(setting);
  if (!view) return;
  // The stored index is compared with the manager's index for each listed view. If XZ matches,
  // shown becomes 2; if none matches, it stays -1 and the list shows no selection, which
  // SaveDefaultView then takes as "leave the setting alone".
  int shown = -1;
  for (std::size_t i = 0; i < kListedViews.size(); ++i)
    if (TklViewManager::Global().StandardViewIndex(kListedViews[i]) == view->Value()) shown = static_cast<int>(i);
  list->SetItemIndex(shown);
}

void TklViewOptionsFrame::SaveDefaultView(TklPlatformComboBox* list, const char* setting) {
  auto* view = FindSetting<TklIntegerGlobalVariable>(setting);
  // The list position is only a key into kListedViews; the value stored is the manager's index for
  // that view. The range test below must come before the array access.
  const int chosen = list->ItemIndex();
  // Nothing chosen keeps a stored view that is not in the list.
  if (!view || chosen < 0 || chosen >= static_cast<int>(kListedViews.size())) return;
  view->SetValue(TklViewManager::Global().StandardViewIndex(kListedViews[static_cast<std::size_t>(chosen)]));
}

void TklViewOptionsFrame::UpdateSpinControls() {
  // The edit is enabled only for the list position that stands for a custom vector, so kAxisVector
  // has to agree with the place of "Custom" in the list.
  SpinVectorEdit->SetEnabled(SpinAxisComboBox->ItemIndex() == TklSpinDesignCommand::kAxisVector);
}

void TklViewOptionsFrame::MultiPageViewsCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateMultiPageControls();
}

void TklViewOptionsFrame::UpdateMultiPageControls() {
  const bool multiPage = MultiPageViewsCheckBox->Checked();
  // The boxes are only disabled, so their ticks survive while multi page views are switched off.
  ShowSolidsCheckBox->SetEnabled(multiPage);
  AddTabbedPagesCheckBox->SetEnabled(multiPage);
}
