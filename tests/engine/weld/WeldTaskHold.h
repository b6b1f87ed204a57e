#pragma once
// Holds the weld task's worker at one point of its work, so a test edits
// the design at that moment and no other: the worker waits there until the
// test lets it go or the task is cancelled (a cancel may wait for the
// worker, so it lets the worker go too).

#include "engine/KelDuctWeldTaskSeam.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class WeldTaskHold final : public TklWeldTaskSeam {
 public:
  // The point, with the number of books run when it is reached: 0 before
  // the work, k after the k-th book, every book's count once the hand-over
  // is posted.
  WeldTaskHold(TklWeldTaskPoint point, int books) : point_(point), books_(books) {}

  void Reached(TklWeldTaskPoint point, int books) override {
    std::unique_lock lock(mutex_);
    if (point != point_ || books != books_ || cancelled_) return;
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ || cancelled_; });
  }

  void Cancelled() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

  // Main thread: waits until the worker is held; false when the task was
  // cancelled first. The limit only keeps a broken test from hanging.
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::minutes(2), [this] { return held_ || cancelled_; });
    return held_;
  }

  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  const TklWeldTaskPoint point_;
  const int books_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
  bool cancelled_ = false;
};
