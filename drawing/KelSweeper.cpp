/*
 * Turns a start angle, an end angle and a nominal step into a row of angles. StepAngle settles the
 * signed step, from which PointCount derives how many angles there are and AngleAt gives one by
 * index. Nothing is cached, so a setter takes effect at the next call. The branches of PointCount
 * and AngleAt must stay matched, or the last index would miss the end angle.
 */
#include "drawing/KelSweeper.h"

#include "foundation/KelMath.h"
#include "foundation/KelUtility.h"

#include <cmath>

TklSweeper::TklSweeper(std::uint8_t divisionMode, double startAngle, double endAngle, double nominalStep,
                       std::uint8_t remainderMode)
    : start_(startAngle), end_(endAngle), step_(nominalStep), division_(divisionMode), remainder_(remainderMode) {}

double TklSweeper::AbsSweep() const { return std::fabs(Sweep()); }

double TklSweeper::UsableStep() const {
  const double step = std::fabs(step_);
  return TklUtility::IsZero(step) ? AbsSweep() : step;
}

double TklSweeper::StepAngle() const {
  const double s = Sweep();
  if (TklUtility::IsZero(s)) return step_;
  const double step = UsableStep();
  if (division_ == EqualDivision) {
    const double q = std::fabs(s / step);
    std::int64_t n = TruncSnapped(q);
    // The leftover is tested as an angle, not as a ratio. A sweep of 100 with nominal step 30
    // gives q = 3.33, so n becomes 4 and the step 25.
    if (!TklUtility::IsZero(FracSnapped(q) * step)) ++n;
    return s / static_cast<double>(n);
  }
  return step * FloatSign(s);
}

int TklSweeper::PointCount() const {
  const double s = Sweep();
  if (TklUtility::IsZero(s)) return 0;
  const double t = StepAngle();
  const double q = std::fabs(s / t);
  if (q <= 1.0 + FineTolerance) return 2;
  const auto whole = static_cast<int>(TruncSnapped(q));
  if (TklUtility::IsZero(FracSnapped(q) * t)) return whole + 1;
  // A sweep from 0 to 100 in fixed steps of 30 has whole = 3: split gives 0, 5, 35, 65, 95, 100,
  // the other modes five points.
  return remainder_ == RemainderSplit ? whole + 3 : whole + 2;
}

double TklSweeper::AngleAt(int index) const {
  const double s = Sweep();
  if (TklUtility::IsZero(s)) return start_;
  const double t = StepAngle();
  const double r = s / t;
  const double q = std::fabs(r);
  // The remainder, signed like the sweep because the step is.
  const double g = FracSnapped(r) * t;
  if (q <= 1.0 + FineTolerance) return index == 0 ? start_ : end_;
  if (TklUtility::IsZero(g)) return start_ + index * t;
  const auto whole = static_cast<int>(TruncSnapped(q));
  if (remainder_ == RemainderSplit) {
    if (index == whole + 2) return end_;
    if (index <= 0) return start_;
    return start_ + g / 2 + (index - 1) * t;
  }
  if (remainder_ == RemainderFirst) {
    if (index <= 0) return start_;
    return start_ + g + (index - 1) * t;
  }
  if (index == whole + 1) return end_;
  return start_ + index * t;
}

void TklSweeper::Assign(const TklSweeper& other) {
  start_ = other.start_;
  end_ = other.end_;
  step_ = other.step_;
  division_ = other.division_;
  remainder_ = other.remainder_;
}
