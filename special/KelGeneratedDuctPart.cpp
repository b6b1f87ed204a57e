/*
 * Sizes both ends of a part, 0 the start and 1 the finish, and makes it round.
 */
#include "special/KelGeneratedDuctPart.h"

#include "engine/KestDuct.h"

void GeneratedDuctPartyp::MakeRound(DuctPartyp& part, double startDiameter, double finishDiameter) {
  part.SetDiameter(0, startDiameter);
  part.SetDiameter(1, finishDiameter);
  part.SetRoundSection();
}
