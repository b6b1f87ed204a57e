/*
 * Builds the page of matching options and, on saving, sends its four flags two ways: through the
 * bindings into the settings, and straight from the check boxes into the global match options.
 */
#include "shell/options/KelOptionPages.h"

#include "engine/KestEndRecords.h"
#include "platform/KelPlatformCheckBox.h"

TklMatchOptionsFrame::TklMatchOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("MatchOptionsFrame");
  CCSCheckBox = AddCheck(this, "CCSCheckBox", "Common Central Sphere (CCS)", "CC_sphere_match", 16, 16);
  FaceMatchCheckBox = AddCheck(this, "FaceMatchCheckBox", "Face Matching", "Face_match", 16, 44);
  AddMatchingCheckBox = AddCheck(this, "AddMatchingCheckBox", "Inline Matching", "Add_match", 16, 72);
  AngConstCheckBox = AddCheck(this, "AngConstCheckBox", "Copy Angle", "Angle_constant", 16, 100);
}

// Both targets take the same check box states. The settings come first, so if saving them raises,
// the global match options stay as they were.
void TklMatchOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  TqmMatchOptionsRec& options = TqmMatchOptionsRec::EditGlobalDefault();
  options.SphereMatch = CCSCheckBox->Checked();
  options.FaceMatch = FaceMatchCheckBox->Checked();
  options.AddMatch = AddMatchingCheckBox->Checked();
  options.AngleConstant = AngConstCheckBox->Checked();
}

std::string TklMatchOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("MATCH_STR", "Match"); }
