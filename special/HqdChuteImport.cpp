#include "special/HqdChuteImport.h"

#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "shapes/HqdChute.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelSpecialWindowModules.h"

void TklQWBSpiralChuteCreator::Execute(TklPlatformComponent*) { ImportSpiralChute(); }

TMDICADChild* TklQWBSpiralChuteCreator::ImportSpiralChute() {
  std::unique_ptr<Ductsetyp> design;
  {
    TklQWBSpiralChute chute;
    design = chute.BuildWithImporter();
  }
  return TDXFDuctImportForm::OpenImportedDesign(std::move(design));
}

void StartSpiralChuteImportModule() {
  TklText* caption = CurrentTextClass::CreateText("CREATE_SPIRAL_CHUTE_STR", "Import Spiral Chute");
  // Kept for the creator's description; the command has no start entry.
  CurrentTextClass::CreateText("SPIRAL_CHUTE_DESCRIPTION_STR",
                               "Create a special parametric spiral chute, via the import dialog, with any angle of "
                               "turn, number of segments and drop distance.");
  new TklQWBSpiralChuteCreator(&TklCommandGroup::Registry(), caption);
}
