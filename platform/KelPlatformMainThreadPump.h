#pragma once
// Ties the foundation's main-thread queue to the Qt event loop: a post from
// any thread wakes the loop, which serves the queue on the main thread.

class TklPlatformMainThreadPump {
 public:
  // Main thread, with the Qt application made. Calls posted before are
  // served at the loop's next turn.
  static void Install();
  // Main thread; later posts wait for an explicit serve.
  static void Uninstall();
};
