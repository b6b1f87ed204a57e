#pragma once
// Waiting for worker threads in tests: the main thread's calls are served
// until a condition holds, for a bounded number of rounds, never a clock.

#include "foundation/KelMainThreadQueue.h"

#include <thread>

template <class Condition>
bool ServeUntil(Condition done) {
  for (long round = 0; round < 50'000'000 && !done(); ++round) {
    TklMainThreadQueue::Serve();
    std::this_thread::yield();
  }
  return done();
}
