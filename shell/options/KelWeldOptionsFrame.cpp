/*
 * Edits the settings for welding, propagation and unfolding. Controls whose setting equals a tick,
 * a number or a list position are bound and left to the base class. Three lists hold values that
 * differ from their positions, so they are created unbound and translated in load and save, which
 * must stay mirror images of each other.
 */
#include "shell/options/KelOptionPages.h"

#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformTextControls.h"

TklWeldOptionsFrame::TklWeldOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("WeldOptionsFrame");
  FindTriplePointsCheckBox =
      AddCheck(this, "FindTriplePointsCheckBox", "Find Triple Points", "TRIPLE-POINTS", 16, 16);
  NonRelativeIntersectionsCheckBox = AddCheck(this, "NonRelativeIntersectionsCheckBox",
                                              "Non-Relative Intersections", "NON-RELATIVES", 16, 44);
  ConservePointsCheckBox = AddCheck(this, "ConservePointsCheckBox", "Conserve Points", "CONSERVE", 16, 72);
  // Unbound because the setting counts from one: position 0 stands for 1 pass and position 1 for
  // 2.
  WeldCalculationPassesComboBox = AddList(this, "WeldCalculationPassesComboBox", "Weld Calculation Passes",
                                          {"Single Pass", "Two Pass"}, "", 16, 106);
  // With IndexOrNone a stored value outside 0 to 2 clears the selection, where the default kind
  // would keep the previous one.
  PropagationComboBox = AddList(this, "PropagationComboBox", "Propagation", {"None", "Limited", "Unlimited"},
                                "Duct_Propagation", 16, 136, TklBindingKind::IndexOrNone);
  PropagationLimitEdit =
      AddInteger(this, "PropagationLimitEdit", "Propagation Limit", "Duct_Propagation_Limit", 16, 166);
  DefaultRadialsEdit = AddInteger(this, "DefaultRadialsEdit", "Default Radials", "RADIALS", 16, 196);
  // The setting is the list position itself, so the order of the items is part of its meaning:
  // "2nd" is stored as 2.
  TerminationLevelComboBox = AddList(this, "TerminationLevelComboBox", "Termination Level",
                                     {"None", "1st", "2nd", "3rd"}, "TERMINATION", 16, 226);
  ParallelsComboBox = AddList(this, "ParallelsComboBox", "Parallels", {"Equal", "Order"}, "", 16, 256);
  InsideOutsideComboBox = AddList(this, "InsideOutsideComboBox", "Unfold Side", {"Outside", "Inside"}, "", 16, 286);
  AdapterDivisionsComboBox = AddList(this, "AdapterDivisionsComboBox", "Adapter Divisions",
                                     {"Whole", "Halves", "Quarters"}, "ADAPTER-DIVISIONS", 16, 316);
}

std::string TklWeldOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("WELD_STR", "Weld"); }

void TklWeldOptionsFrame::LoadFromSettings() {
  TklOptionsFrame::LoadFromSettings();
  // Any pass count but one runs two passes.
  if (auto* passes = FindSetting<TklIntegerGlobalVariable>("Duct_Passes"))
    WeldCalculationPassesComboBox->SetItemIndex(passes->Value() == 1 ? 0 : 1);
  // The order is reversed against the boolean: true shows "Equal" at position 0, false shows
  // "Order" at position 1.
  if (auto* equality = FindSetting<TklBooleanGlobalVariable>("EQUALITY"))
    ParallelsComboBox->SetItemIndex(equality->Value() ? 0 : 1);
  // Any side but 1 (outside) unfolds inside.
  if (auto* side = FindSetting<TklIntegerGlobalVariable>("IN/OUT-SIDE"))
    InsideOutsideComboBox->SetItemIndex(side->Value() == 1 ? 0 : 1);
}

void TklWeldOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  // Everything but position 0 is written as 2, so a stored count of 3 is shown as "Two Pass" and
  // saved as 2.
  if (auto* passes = FindSetting<TklIntegerGlobalVariable>("Duct_Passes"))
    passes->SetValue(WeldCalculationPassesComboBox->ItemIndex() == 0 ? 1 : 2);
  if (auto* equality = FindSetting<TklBooleanGlobalVariable>("EQUALITY"))
    equality->SetValue(ParallelsComboBox->ItemIndex() == 0);
  // Outside is stored as 1 and inside as -1, not as the list positions 0 and 1.
  if (auto* side = FindSetting<TklIntegerGlobalVariable>("IN/OUT-SIDE"))
    side->SetValue(InsideOutsideComboBox->ItemIndex() == 0 ? 1 : -1);
}
