/*
 * Edits the number and point-format settings of reports. The base class moves the bound controls
 * to and from their settings; this page adds a rule that a point format can be edited only while
 * the box above it is ticked. Load, save and a click on either box all end in
 * UpdateFormatControls, which derives the enabled state afresh from the boxes.
 */
#include "shell/options/KelOptionPages.h"

#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"

#include <utility>

TklReportOptionsFrame::TklReportOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("ReportOptionsFrame");
  ReportDecimalsEdit = AddInteger(this, "ReportDecimalsEdit", "Report Decimals", "Report Decimals", 16, 16);
  ReportIndentEdit = AddInteger(this, "ReportIndentEdit", "Report Indent", "Report Indent", 16, 46);
  // One event serves both boxes, since the handler ignores its sender and refreshes both pairs.
  const TklPlatformEvent click(this, TKL_OPERATION(TklReportOptionsFrame, CustomizeCheckBoxClick));
  Customize2DPointCheckBox = AddCheck(this, "Customize2DPointCheckBox", "Customize 2D Point Format",
                                      "Customize 2D Point", 16, 80);
  Customize2DPointCheckBox->SetOnClick(click);
  Customize2DPointFormatEdit =
      AddText(this, "Customize2DPointFormatEdit", "Point Format 2D", "Point2D Format", 32, 106);
  Customize3DPointCheckBox = AddCheck(this, "Customize3DPointCheckBox", "Customize 3D Point Format",
                                      "Customize 3D Point", 16, 140);
  Customize3DPointCheckBox->SetOnClick(click);
  Customize3DPointFormatEdit =
      AddText(this, "Customize3DPointFormatEdit", "Point Format 3D", "Point3D Format", 32, 166);
}

std::string TklReportOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("REPORT_STR", "Report"); }

void TklReportOptionsFrame::LoadFromSettings() {
  // The base load must come first, because the boxes have to show their settings before the
  // enabled state is taken from them.
  TklOptionsFrame::LoadFromSettings();
  UpdateFormatControls();
}

void TklReportOptionsFrame::SaveToSettings() {
  TklOptionsFrame::SaveToSettings();
  UpdateFormatControls();
}

void TklReportOptionsFrame::CustomizeCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  UpdateFormatControls();
}

void TklReportOptionsFrame::UpdateFormatControls() {
  for (auto [check, edit] : {std::pair{Customize2DPointCheckBox, Customize2DPointFormatEdit},
                             std::pair{Customize3DPointCheckBox, Customize3DPointFormatEdit}}) {
    edit->SetEnabled(check->Checked());
    // LabelOf is used without a null test, so each edit in this list must come from an adder that
    // makes a label, as AddText does.
    LabelOf(edit)->SetEnabled(check->Checked());
  }
}
