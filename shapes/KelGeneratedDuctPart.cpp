/*
 * Sets up round sections and match options for generated duct parts, and passes a representation
 * switch on to the ducts a design draws.
 */
#include "shapes/KelGeneratedDuctPart.h"

#include "engine/KestDuct.h"

void GeneratedDuctPartyp::MakeRound(DuctPartyp& part, double startDiameter, double finishDiameter) {
  part.SetDiameter(0, startDiameter);
  part.SetDiameter(1, finishDiameter);
  part.SetRoundSection();
}

TqmMatchOptionsRec GeneratedDuctPartyp::TaperedMatch() {
  TqmMatchOptionsRec options;
  options.MatchDisplace = static_cast<std::uint8_t>(TklDisplacementCode::Oblique);
  options.MatchDiameter = static_cast<std::uint8_t>(TklSectionChange::Taper);
  options.AngleConstant = false;
  options.SphereMatch = true;
  options.FaceMatch = true;
  return options;
}

bool GeneratedDuctPartyp::ShowDucts(bool requested) {
  // The part's own representation switches first, callback or not; once a callback is set, the
  // answer is true whatever the base call returned.
  const bool shown = requested ? DimensionAssemblyPartyp::ShowRequestedRepresentation()
                               : DimensionAssemblyPartyp::ShowSelectedRepresentation();
  if (!shown_) return shown;
  shown_(requested);
  return true;
}
