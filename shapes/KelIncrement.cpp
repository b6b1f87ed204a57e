/*
 * Turns a range and a chain of target sizes into a stream of callback values. Run starts Step at
 * level 0; Step asks Divide for a whole count, then either reports each value or calls itself one
 * level deeper with the finer targets moved one place forward.
 */
#include "shapes/KelIncrement.h"

#include <cmath>

void TklIncrement::Divide(double span, double target, double& increment, std::int64_t& count) const {
  const double steps = target != 0 ? span / target : 0;
  // Beyond 2^62 the count has no integer; such a target divides nothing.
  count = std::isfinite(steps) && std::fabs(steps) < 0x1p62 ? std::llround(steps) : 0;
  // Only a rising span gets 1; a zero span gets -1, which makes Step return before it loops.
  if (count == 0) count = span > 0 ? 1 : -1;
  // Span 10 with target 4 gives 2.5, rounded to 3 steps of 3.33.
  increment = span / static_cast<double>(count);
}

void TklIncrement::Step(void* user, int level, double start, double end, double target, double finer1, double finer2,
                        double finer3) {
  if (target < 0) return;
  double increment = 0;
  std::int64_t count = 0;
  Divide(end - start, target, increment, count);
  if (count < 0) return;
  const bool subdivided = finer1 > 0 && finer1 < target;
  for (std::int64_t i = 0; i < count; ++i) {
    const double at = start + static_cast<double>(i) * increment;
    if (subdivided) {
      const double next = start + static_cast<double>(i + 1) * increment;
      // The -1 fills the freed last place, so the recursion ends once the targets run out.
      Step(user, level + 1, at, next, finer1, finer2, finer3, -1);
      Report(user, level, next, kEnd);
    } else {
      Report(user, level, at, i == 0 ? kFirst : kInside);
    }
  }
}

void TklIncrement::Report(void* user, int level, double value, std::uint8_t kind) {
  if (callback_) callback_(user, level, value, kind);
}

void TklIncrement::Run(void* user, double start, double end, double target, double finer1, double finer2,
                       double finer3) {
  Step(user, 0, start, end, target, finer1, finer2, finer3);
  Report(user, 0, end, kEnd);
}
