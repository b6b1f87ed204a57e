#pragma once
// What each kind of relative field reads from an ordered pair of duct parts
// (element 1 stays, element 2 moves) and writes by moving element 2, and the
// kinds that apply to a pair or are fixed by its match links. The pair is
// given by design indexes from 1; angles are in radians.

#include "foundation/KelVector.h"
#include "shapes/KelDialogValue.h"

class CritereonSetTyp;

// The geometry the relative kinds and their dimensions share.
struct TqmDialogPairRec {
  TqmXYZArray A0{}, A1{}, A2{};  // element 1's axis points
  TqmXYZArray B0{}, B1{}, B2{};  // element 2's
  // The crossing points of the two axes, on element 1's and element 2's.
  TqmXYZArray CrossA{}, CrossB{};
  TqmXYZArray Normal{};

  // False when either index names no criterion part.
  bool Make(const CritereonSetTyp& design, int a, int b);
  // What a Beta kind (2 to 5, "Beta i-j") measures: element 1's end-i
  // point and the other point of its first leg, element 2's end-j point and
  // its other point, the nearest points P and Q of the two first-leg lines
  // and their common normal N.
  struct Beta {
    TqmXYZArray EndA{}, OtherA{}, EndB{}, OtherB{}, P{}, Q{}, N{};
    // The angles of EndA and EndB about the line from P along N, the second
    // near the first; false when either is undefined.
    bool Angles(double& first, double& second) const;
  };
  Beta BetaOf(int kind) const;
  // The clock angle of element 2 about the line through its crossing point
  // parallel to element 1's first leg, near pi; false when undefined.
  bool ClockAngle(double& angle) const;
};

class TklRelativeValues {
 public:
  static TqmDialogValueRec Read(const CritereonSetTyp& design, int a, int b, int kind);
  // Moves element 2 only; the caller carries the parts beyond it.
  static void Write(CritereonSetTyp& design, int a, int b, int kind, const TqmDialogValueRec& value);
  static bool IsHidden(const CritereonSetTyp& design, int a, int b, int kind);
  static bool IsLocked(const CritereonSetTyp& design, int a, int b, int kind);
  // The name of the pair's first non-zero relation code ("JUNC", "BEND",
  // "TEE", "TEEoN"), or of the last with Last; empty when all are 0 and
  // First is asked, "SQUARE" when Last is.
  static std::string RelationName(const CritereonSetTyp& design, int a, int b, bool last);
  // The kinds that make the parts beyond the pair follow rigidly.
  static bool IsPairSensitive(int kind) { return kind >= 2 && kind <= 5; }
};
