#pragma once
// Divides a range into equal steps near a target size, optionally each step
// into finer steps (down to three levels), and reports every value with its
// level and kind to a callback: kind 1 the first value of a run of steps,
// 0 a value inside it, 2 the end of a coarse step or of the whole range. A
// coarse step's end is reported at its level and again as the first value
// of the next finer run.

#include <cstdint>
#include <functional>

class TklIncrement {
 public:
  using Callback = std::function<void(void* user, int level, double value, std::uint8_t kind)>;

  static constexpr std::uint8_t kInside = 0;
  static constexpr std::uint8_t kFirst = 1;
  static constexpr std::uint8_t kEnd = 2;

  // An empty callback hears nothing.
  explicit TklIncrement(Callback callback) : callback_(std::move(callback)) {}
  virtual ~TklIncrement() = default;

  // Steps from Start toward End; nothing for a negative target or a falling
  // range. Finer steps subdivide a step when they are above 0 and below its
  // target.
  virtual void Step(void* user, int level, double start, double end, double target, double finer1, double finer2,
                    double finer3);
  virtual void Report(void* user, int level, double value, std::uint8_t kind);
  // Count = span / target rounded; a count of 0 becomes 1 for a rising span
  // and -1 otherwise; Increment = span / count. A target of 0 (or so small
  // that the count is no number) divides nothing: the whole span is one
  // step.
  virtual void Divide(double span, double target, double& increment, std::int64_t& count) const;
  // The steps, then the end of the range (kind 2, level 0).
  virtual void Run(void* user, double start, double end, double target, double finer1, double finer2, double finer3);

 private:
  Callback callback_;
};
