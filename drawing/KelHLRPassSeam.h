#pragma once
// A test's hold on a hidden-line pass: the worker tells it when the pass
// has its faces and has read none of them yet, and may wait there, so a
// test frees faces, models or groups at that moment rather than one the
// scheduler chooses. The program sets none.

class TklHLRPassSeam {
 public:
  // Worker: the pass is about to read its faces. A seam that waits here
  // must stop waiting once Stopped is called.
  virtual void Reached() = 0;
  // The thread that stops the pass, before it may wait for it.
  virtual void Stopped() = 0;

 protected:
  ~TklHLRPassSeam() = default;
};
