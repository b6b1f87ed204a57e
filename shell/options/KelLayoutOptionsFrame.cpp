/*
 * Builds the page of print-layout options from two check boxes and one whole-number edit, each
 * bound to a named setting. The base class loads and saves the bound controls, so nothing is
 * overridden for that here.
 */
#include "shell/options/KelOptionPages.h"


TklLayoutOptionsFrame::TklLayoutOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("LayoutOptionsFrame");
  AddCheck(this, "ShowLayoutPageNumbersCheckBox", "Show Page Numbers", "Print Pages Show Numbers", 16, 16);
  AddCheck(this, "ShowPrintPagesCheckBox", "Show Print Pages", "Print Pages Show Pages", 16, 44);
  AddInteger(this, "MaxShowPrintPagesEdit", "Max Show Pages", "Print Pages Max Show Pages", 16, 76);
}

std::string TklLayoutOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("LAYOUT_STR", "Layout"); }
