#include "shell/options/KelOptionPages.h"


// The page has no settings of its own yet.
TklPrintingOptionsFrame::TklPrintingOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("PrintingOptionsFrame");
}

std::string TklPrintingOptionsFrame::GetPageCaption() const {
  return TklOptionPages::Text("PRINTING_STR", "Printing");
}
