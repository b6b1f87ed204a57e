#pragma once
// The two angle steppers of one segment of a radial part's section: coarse
// steps (whose lines are radials) and the fine steps inside each. Both
// divide their span into equal steps no larger than their increment, so a
// span of n increments gives n + 1 values from start to end.

#include <memory>

class TklSweeper;

class TklSweepManager {
 public:
  // Both sweepers run from Start to End.
  TklSweepManager(int segment, double start, double end, double coarseIncrement, double fineIncrement);
  ~TklSweepManager();
  TklSweepManager(const TklSweepManager&) = delete;
  TklSweepManager& operator=(const TklSweepManager&) = delete;

  int Segment() const { return segment_; }
  TklSweeper& Coarse() { return *coarse_; }
  TklSweeper& Fine() { return *fine_; }

 private:
  int segment_;
  std::unique_ptr<TklSweeper> coarse_;
  std::unique_ptr<TklSweeper> fine_;
};
