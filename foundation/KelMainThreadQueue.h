#pragma once
// Calls that any thread posts to run later on the main thread. The event loop
// serves the queue (a wake hook lets it know that calls are waiting); tests
// serve it explicitly.

#include <functional>

class TklMainThreadQueue {
 public:
  using Call = std::function<void()>;

  // Any thread: appends a call and runs the wake hook, when one is set.
  static void Post(Call call);
  // Main thread: runs the calls posted so far, in order, and answers how many
  // ran. A call that raises does not stop the others; the first error is
  // passed on after all of them ran.
  static int Serve();
  static int PendingCount();
  // Drops the calls not yet served (at shut-down).
  static void Discard();
  // Called after each post, from the posting thread; none by default.
  static void SetWakeHook(void (*hook)());
};
