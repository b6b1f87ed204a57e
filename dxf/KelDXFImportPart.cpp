/*
 * Looks up the duct part and the centre line through the entity at each draw, so the preview
 * follows the entity's present state.
 */
#include "dxf/KelDXFImportPart.h"

#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"

TklCTLImporter* TklDXFImportPart::CTLImporter() const { return importer_ ? importer_->CTLImporter() : nullptr; }

Partyp* TklDXFImportLinePart::DuctPart() const { return entity_ ? entity_->DuctPart() : nullptr; }

TklCTLDuctLine* TklDXFImportLinePart::CentreLine() const { return entity_ ? entity_->DuctCentreLine() : nullptr; }

void TklDXFImportLinePart::DrawRepresentation(TklCADStream& stream) {
  Partyp* part = DuctPart();
  TklCTLDuctLine* line = CentreLine();
  // Without an entity both lookups gave null, and nothing at all is drawn.
  if (!part && line) {
    line->Draw(stream);
  } else if (entity_) {
    entity_->Draw(stream);
  }
  if (part) part->DrawRepresentation(stream);
}
