/*
 * Builds a spiral chute, passes it through the importer and opens the design that comes back; the
 * start function registers the command and the texts this needs.
 */
#include "special/HqdChuteImport.h"

#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "shapes/HqdChute.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelSpecialWindowModules.h"
#include "ui/KelMessageDialog.h"

namespace {

constexpr const char* kNoChuteImported = "No spiral chute was imported:";

TklText*& NoChuteImportedText() {
  static TklText* text = nullptr;
  return text;
}

}  // namespace

void TklQWBSpiralChuteCreator::Execute(TklPlatformComponent*) { ImportSpiralChute(); }

TMDICADChild* TklQWBSpiralChuteCreator::ImportSpiralChute() {
  // The chute lives only inside the lambda: it is gone before the failure message or the design
  // window appears, and only the result is carried on.
  TklResult<TklDXFImported> imported = [] {
    TklQWBSpiralChute chute;
    return chute.BuildWithImporter();
  }();
  if (!imported) {
    // Said in the box and kept on the transcript: the heading, then why.
    const TklText* heading = NoChuteImportedText();
    // The constant heading stands in when the module start has not stored the text.
    ShowFailureMessage((heading ? heading->GetText() : std::string(kNoChuteImported)) + "\n" +
                       imported.Reason().Text());
    return nullptr;
  }
  // Cancelling counts as a success, not a failure, so it ends here without a message.
  if (imported.Value().Cancelled) return nullptr;
  return TDXFDuctImportForm::OpenImportedDesign(std::move(imported.Value().Design));
}

void StartSpiralChuteImportModule() {
  TklText* caption = CurrentTextClass::CreateText("CREATE_SPIRAL_CHUTE_STR", "Import Spiral Chute");
  // Kept for the creator's description; the command has no start entry.
  CurrentTextClass::CreateText("SPIRAL_CHUTE_DESCRIPTION_STR",
                               "Create a special parametric spiral chute, via the import dialog, with any angle of "
                               "turn, number of segments and drop distance.");
  NoChuteImportedText() = CurrentTextClass::CreateText("SPIRAL_CHUTE_NOTHING_IMPORTED_STR", kNoChuteImported);
  new TklQWBSpiralChuteCreator(&TklCommandGroup::Registry(), caption);
}
