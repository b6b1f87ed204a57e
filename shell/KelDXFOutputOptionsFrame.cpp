/*
 * Builds the DXF output options page and moves its values between controls and global settings.
 * The base class's load and save run first; this page then adds two settings itself, the choice of
 * polylines or lines and the net angle. The angle is kept in radians in the setting and in degrees
 * in the edit. The net angle's edit and label follow their check box, both after a load and on a
 * click.
 */
#include "shell/KelOptionPages.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelMath.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "ui/KelPropertyEdits.h"

TklDXFOutputOptionsFrame::TklDXFOutputOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("DXFOutputOptionsFrame");
  DXFBlocksCheckBox = AddCheck(this, "DXFBlocksCheckBox", "DXF Blocks", "DXF_BLOCKS", 16, 16);
  DXFFaceEdgesCheckBox = AddCheck(this, "DXFFaceEdgesCheckBox", "Face Edges Visible", "FACE_EDGES", 16, 44);
  LineTypesGroup = new TklPlatformGroupBox(this);
  LineTypesGroup->SetName("LineTypesGroupBox");
  LineTypesGroup->SetParent(this);
  LineTypesGroup->SetBounds(16, 76, 220, 80);
  LineTypesGroup->SetCaption("DXF Line Types");
  // The two radio buttons stand for one boolean setting, DXF_POLYLINES: true is this button, false
  // the next one. Load and save below translate between them.
  DXFPolylineRadioButton = new TklPlatformRadioButton(this);
  DXFPolylineRadioButton->SetName("DXFPolylineRadioButton");
  DXFPolylineRadioButton->SetParent(LineTypesGroup);
  DXFPolylineRadioButton->SetBounds(12, 22, 180, 21);
  DXFPolylineRadioButton->SetCaption("DXF Polylines");
  DXFLinesRadioButton = new TklPlatformRadioButton(this);
  DXFLinesRadioButton->SetName("DXFLinesRadioButton");
  DXFLinesRadioButton->SetParent(LineTypesGroup);
  DXFLinesRadioButton->SetBounds(12, 48, 180, 21);
  DXFLinesRadioButton->SetCaption("DXF Lines");
  SolidAccuracyComboBox = AddList(this, "SolidAccuracyComboBox", "Solid Accuracy", {"Draft", "Output"},
                                  "Output Solid Accuracy", 16, 170);
  PatternOutputGroup = new TklPlatformGroupBox(this);
  PatternOutputGroup->SetName("PatternOutputGroupBox");
  PatternOutputGroup->SetParent(this);
  PatternOutputGroup->SetBounds(16, 206, 320, 90);
  PatternOutputGroup->SetCaption("Pattern Output");
  UseGlobalNetAngleCheckBox = AddCheck(PatternOutputGroup, "UseGlobalNetAngleCheckBox", "Use Global Net Angle",
                                       "Use Global Net Angle", 12, 22);
  UseGlobalNetAngleCheckBox->SetOnClick(
      TklPlatformEvent(this, TKL_OPERATION(TklDXFOutputOptionsFrame, UseGlobalNetAngleCheckBoxClick)));
  GlobalNetAngleEdit = AddFloat(PatternOutputGroup, "GlobalNetAngleEdit", "Global Net Angle (deg)", "", 12, 52);
}

std::string TklDXFOutputOptionsFrame::GetPageCaption() const {
  return TklOptionPages::Text("DXF_OUTPUT_STR", "DXF Output");
}

// The base load comes first because UpdateNetAngleControls reads the check box at the end. A
// setting that is not found leaves its control as it was.
void TklDXFOutputOptionsFrame::LoadFromSettings() {
  TklOptionsFrame::LoadFromSettings();
  if (auto* polylines = FindSetting<TklBooleanGlobalVariable>("DXF_POLYLINES")) {
    if (polylines->Value()) DXFPolylineRadioButton->SetChecked(true);
    else DXFLinesRadioButton->SetChecked(true);
  }
  // A stored 0.7854 radians shows as 45 degrees.
  if (auto* angle = FindSetting<TklFloatGlobalVariable>("Global Net Angle"))
    GlobalNetAngleEdit->SetValue(RadiansToDegrees(angle->Value()));
  UpdateNetAngleControls();
}

void TklDXFOutputOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  // Reading one button is enough: when it is not checked, false is saved.
  if (auto* polylines = FindSetting<TklBooleanGlobalVariable>("DXF_POLYLINES"))
    polylines->SetValue(DXFPolylineRadioButton->Checked());
  // Saved even while the edit is disabled, so switching the global angle off does not lose its
  // value.
  if (auto* angle = FindSetting<TklFloatGlobalVariable>("Global Net Angle"))
    angle->SetValue(DegreesToRadians(GlobalNetAngleEdit->GetValue()));
}

void TklDXFOutputOptionsFrame::UseGlobalNetAngleCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateNetAngleControls();
}

void TklDXFOutputOptionsFrame::UpdateNetAngleControls() {
  const bool on = UseGlobalNetAngleCheckBox->Checked();
  GlobalNetAngleEdit->SetEnabled(on);
  if (TklPlatformLabel* label = LabelOf(GlobalNetAngleEdit)) label->SetEnabled(on);
}
