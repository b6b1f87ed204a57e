#pragma once
// What each kind of element field reads from a duct part and writes into
// it, and which kinds apply to a part (are not hidden) or are fixed by its
// match links (locked). Lengths are in the design's unit, angles in radians.
// Ends are 1 (start) and 2 (finish).

#include "shapes/KelDialogValue.h"

class CritereonSetTyp;
class CritereonTyp;

class TklElementValues {
 public:
  static TqmDialogValueRec Read(const CritereonTyp& part, int kind);
  // Writes the value into the part's conduit only: the parts linked to it
  // are carried along by the caller. A value of another kind than the one
  // the kind reads is ignored.
  static void Write(CritereonTyp& part, int kind, const TqmDialogValueRec& value);
  // The kind does not apply to the part.
  static bool IsHidden(const CritereonTyp& part, int kind);
  // The part's match links fix the value (booleans always).
  static bool IsLocked(const CritereonTyp& part, const CritereonSetTyp* design, int kind);
};
