#pragma once
// Carrying the parts linked beyond a part that a field has just moved or
// reshaped, so that the links stay closed. Each part reached is moved as the
// part it was reached from moved at the link between them: by translation,
// or rigidly when the definition says a group constrains that pair.

#include "foundation/KelAxis.h"

class DialogType;
class Ductsetyp;

class TklDialogPropagation {
 public:
  // Part Moved (an index from 1) had the axis Before and has its present
  // axis now. With AwayFrom 0 every part linked to it, directly or through
  // others, follows; else the walk leaves out the side of part AwayFrom.
  // The definition may be nil: nothing is constrained then.
  static void CarryLinkedParts(const DialogType* definition, Ductsetyp& design, int moved, int awayFrom,
                               const TqmAxisRec& before);
};
