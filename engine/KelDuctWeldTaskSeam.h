#pragma once
// A test's hold on the weld task: the worker tells it when it reaches a
// fixed point of its work, and may wait there, so a test can edit the
// design at a moment it chooses rather than one the scheduler chooses.
// The program sets none; unset, each point costs one pointer test.

// The points of the work, in the order the worker reaches them.
enum class TklWeldTaskPoint {
  // The worker has started and read no part yet.
  BeforeWork,
  // A part's book has run (books counts them, the first being 1).
  AfterBook,
  // Every book has run and the hand-over is posted to the main thread,
  // which has not taken it yet.
  HandOverPosted,
};

class TklWeldTaskSeam {
 public:
  // Worker: the work is at the point, with that many books run so far. A
  // seam that waits here must stop waiting once Cancelled is called.
  virtual void Reached(TklWeldTaskPoint point, int books) = 0;
  // The thread that cancels the task, after its flag is set: the main
  // thread may go on to wait for the worker, so a held worker must go on.
  virtual void Cancelled() = 0;

 protected:
  ~TklWeldTaskSeam() = default;
};
