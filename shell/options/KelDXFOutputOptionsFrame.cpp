/*
 * Builds the options page for DXF output and moves its values to and from the settings. Controls
 * created with a setting's name are left to the base class. The line type buttons and the net
 * angle are carried here by hand, because two buttons share one boolean and the angle changes its
 * unit on the way. The net angle's edit follows its check box after loading and after each click.
 */
#include "shell/options/KelOptionPages.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "ui/KelPropertyEdits.h"

TklDXFOutputOptionsFrame::TklDXFOutputOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("DXFOutputOptionsFrame");
  DXFBlocksCheckBox = AddCheck(this, "DXFBlocksCheckBox", "DXF Blocks", "DXF_BLOCKS", 16, 16);
  DXFFaceEdgesCheckBox = AddCheck(this, "DXFFaceEdgesCheckBox", "Face Edges Visible", "FACE_EDGES", 16, 44);
  LineTypesGroup = AddGroup("LineTypesGroupBox", "DXF Line Types", 16, 76, 220, 80);
  // Each button is owned by the page but placed in the group, where checking one clears the other.
  // The group must therefore exist before this is called.
  const auto radio = [this](const char* name, const char* caption, int top) {
    auto* button = new TklPlatformRadioButton(this);
    button->SetName(name);
    button->SetParent(LineTypesGroup);
    button->SetBounds(12, top, 180, 21);
    button->SetCaption(caption);
    return button;
  };
  DXFPolylineRadioButton = radio("DXFPolylineRadioButton", "DXF Polylines", 22);
  DXFLinesRadioButton = radio("DXFLinesRadioButton", "DXF Lines", 48);
  SolidAccuracyComboBox = AddList(this, "SolidAccuracyComboBox", "Solid Accuracy", {"Draft", "Output"},
                                  "Output Solid Accuracy", 16, 170);
  PatternOutputGroup = AddGroup("PatternOutputGroupBox", "Pattern Output", 16, 206, 320, 90);
  UseGlobalNetAngleCheckBox = AddCheck(PatternOutputGroup, "UseGlobalNetAngleCheckBox", "Use Global Net Angle",
                                       "Use Global Net Angle", 12, 22);
  UseGlobalNetAngleCheckBox->SetOnClick(
      TklPlatformEvent(this, TKL_OPERATION(TklDXFOutputOptionsFrame, UseGlobalNetAngleCheckBoxClick)));
  // Given no setting name: the setting holds radians and the edit shows degrees, so
  // LoadFromSettings and SaveToSettings convert. A stored pi / 2 shows as 90.
  GlobalNetAngleEdit = AddFloat(PatternOutputGroup, "GlobalNetAngleEdit", "Global Net Angle (deg)", "", 12, 52);
}

std::string TklDXFOutputOptionsFrame::GetPageCaption() const {
  return TklOptionPages::Text("DXF_OUTPUT_STR", "DXF Output");
}

void TklDXFOutputOptionsFrame::LoadFromSettings() {
  // Goes first, as UpdateNetAngleControls at the end reads the check box.
  TklOptionsFrame::LoadFromSettings();
  // When the setting is not found, neither button is touched.
  if (auto* polylines = FindSetting<TklBooleanGlobalVariable>("DXF_POLYLINES")) {
    if (polylines->Value()) DXFPolylineRadioButton->SetChecked(true);
    else DXFLinesRadioButton->SetChecked(true);
  }
  if (auto* angle = FindSetting<TklFloatGlobalVariable>("Global Net Angle"))
    GlobalNetAngleEdit->SetValue(RadiansToDegrees(angle->Value()));
  UpdateNetAngleControls();
}

void TklDXFOutputOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  if (auto* polylines = FindSetting<TklBooleanGlobalVariable>("DXF_POLYLINES"))
    polylines->SetValue(DXFPolylineRadioButton->Checked());
  // The angle is stored whether or not the check box is on, so switching it off does not lose the
  // number.
  if (auto* angle = FindSetting<TklFloatGlobalVariable>("Global Net Angle"))
    angle->SetValue(DegreesToRadians(GlobalNetAngleEdit->GetValue()));
}

void TklDXFOutputOptionsFrame::UseGlobalNetAngleCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateNetAngleControls();
}

// Changes only whether the edit and its label are enabled; the value stays as it was.
void TklDXFOutputOptionsFrame::UpdateNetAngleControls() {
  const bool on = UseGlobalNetAngleCheckBox->Checked();
  GlobalNetAngleEdit->SetEnabled(on);
  if (TklPlatformLabel* label = LabelOf(GlobalNetAngleEdit)) label->SetEnabled(on);
}
