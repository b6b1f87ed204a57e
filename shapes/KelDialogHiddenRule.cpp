/*
 * Tests the rule's first four sets through the caller's read function and stops at the first kind
 * that hides.
 */
#include "shapes/KelDialogHiddenRule.h"

#include <algorithm>

bool TqmDialogHiddenRule::HiddenFirstStage(const TqmDialogValueRec& own,
                                           const std::function<TqmDialogValueRec(int)>& read) const {
  // A default own value settles the answer before any other kind is read.
  if (own.IsDefault()) return true;
  auto any = [&read](const std::vector<int>& kinds, auto&& test) {
    return std::any_of(kinds.begin(), kinds.end(), [&](int kind) { return test(read(kind)); });
  };
  const auto isBoolean = [](const TqmDialogValueRec& v) { return v.Kind == TklDialogValueKind::Boolean; };
  // With an own value of 200, another 200 in S1 hides.
  return any(S1, [&](const TqmDialogValueRec& v) { return isBoolean(v) ? v.Boolean : v.Equals(own); }) ||
         any(S2, [&](const TqmDialogValueRec& v) { return isBoolean(v) ? !v.Boolean : !v.Equals(own); }) ||
         any(S3, [](const TqmDialogValueRec& v) { return v.IsDefault(); }) ||
         any(S4, [](const TqmDialogValueRec& v) { return !v.IsDefault(); });
}
