#pragma once
// The rule that decides whether a field kind applies to a part or pair,
// shared by element and relative fields. A kind is hidden when its own
// value is at its default, or when one of the kinds its rule names meets
// the test of its set:
//   S1: a true boolean, or a value equal to the kind's own;
//   S2: a false boolean, or a value other than the kind's own;
//   S3: a value at its default;  S4: a value not at its default.
// The kinds of S5 are left to the caller: the kind is also hidden when one
// of them passes this first stage.

#include "shapes/KelDialogValue.h"

#include <functional>
#include <vector>

struct TqmDialogHiddenRule {
  std::vector<int> S1, S2, S3, S4, S5;

  // Read gives the value of a kind on the same part or pair.
  bool HiddenFirstStage(const TqmDialogValueRec& own, const std::function<TqmDialogValueRec(int)>& read) const;
};
