/*
 * Builds the options page for reports: two integer fields and, for 2D and 3D points alike, a check
 * box with a text field for the point format. The base class loads and saves first; the page then
 * carries the two format strings itself, since their edits are made here and not by an Add helper.
 * Loading, saving and clicking a box end in the same update, which enables each format row only
 * while its box is checked.
 */
#include "shell/KelOptionPages.h"

#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"

TklReportOptionsFrame::TklReportOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("ReportOptionsFrame");
  ReportDecimalsEdit = AddInteger(this, "ReportDecimalsEdit", "Report Decimals", "Report Decimals", 16, 16);
  ReportIndentEdit = AddInteger(this, "ReportIndentEdit", "Report Indent", "Report Indent", 16, 46);
  // Both boxes share this one event, because the handler ignores its sender and updates both
  // format rows.
  const TklPlatformEvent click(this, TKL_OPERATION(TklReportOptionsFrame, CustomizeCheckBoxClick));
  Customize2DPointCheckBox = AddCheck(this, "Customize2DPointCheckBox", "Customize 2D Point Format",
                                      "Customize 2D Point", 16, 80);
  Customize2DPointCheckBox->SetOnClick(click);
  AddLabel(this, "Customize2DPointFormatLabel", "Point Format 2D", 32, 106);
  Customize2DPointFormatEdit = new TklPlatformEdit(this);
  Customize2DPointFormatEdit->SetName("Customize2DPointFormatEdit");
  Customize2DPointFormatEdit->SetParent(this);
  Customize2DPointFormatEdit->SetBounds(186, 106, 200, 23);
  Customize3DPointCheckBox = AddCheck(this, "Customize3DPointCheckBox", "Customize 3D Point Format",
                                      "Customize 3D Point", 16, 140);
  Customize3DPointCheckBox->SetOnClick(click);
  AddLabel(this, "Customize3DPointFormatLabel", "Point Format 3D", 32, 166);
  Customize3DPointFormatEdit = new TklPlatformEdit(this);
  Customize3DPointFormatEdit->SetName("Customize3DPointFormatEdit");
  Customize3DPointFormatEdit->SetParent(this);
  Customize3DPointFormatEdit->SetBounds(186, 166, 200, 23);
}

std::string TklReportOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("REPORT_STR", "Report"); }

void TklReportOptionsFrame::LoadFromSettings() {
  TklOptionsFrame::LoadFromSettings();
  // Without a setting of this name and type the edit keeps the text it has.
  if (auto* format = FindSetting<TklStringGlobalVariable>("Point2D Format"))
    Customize2DPointFormatEdit->SetText(format->Value());
  if (auto* format = FindSetting<TklStringGlobalVariable>("Point3D Format"))
    Customize3DPointFormatEdit->SetText(format->Value());
  // Comes last, so that the rows follow the boxes as they stand after loading.
  UpdateFormatControls();
}

void TklReportOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  // The text is stored whether or not its box is checked, so switching a box off does not lose the
  // format.
  if (auto* format = FindSetting<TklStringGlobalVariable>("Point2D Format"))
    format->SetValue(Customize2DPointFormatEdit->Text());
  if (auto* format = FindSetting<TklStringGlobalVariable>("Point3D Format"))
    format->SetValue(Customize3DPointFormatEdit->Text());
  UpdateFormatControls();
}

void TklReportOptionsFrame::CustomizeCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateFormatControls();
}

void TklReportOptionsFrame::UpdateFormatControls() {
  const bool custom2D = Customize2DPointCheckBox->Checked();
  const bool custom3D = Customize3DPointCheckBox->Checked();
  Customize2DPointFormatEdit->SetEnabled(custom2D);
  // The labels have no field and are found by the names given in the constructor; a name changed
  // in one place must change in the other.
  dynamic_cast<TklPlatformControl*>(FindComponent("Customize2DPointFormatLabel"))->SetEnabled(custom2D);
  Customize3DPointFormatEdit->SetEnabled(custom3D);
  dynamic_cast<TklPlatformControl*>(FindComponent("Customize3DPointFormatLabel"))->SetEnabled(custom3D);
}
