#pragma once
// A window manager on the suite's display, as on a user's desktop: which
// top-level window is active, which lies above which and where a new one
// stands are the window manager's to give, so the roads are walked under
// one. A display that has none (a fresh virtual X server) gets openbox,
// waited for until it has taken the screen (it names its check window on
// the root window and lists what it supports) and stopped at the end; a
// display that has one keeps it.

#include <sys/types.h>

class TklRoadWindowManager {
 public:
  // Throws std::runtime_error when the display cannot be reached or openbox
  // cannot take it.
  TklRoadWindowManager();
  ~TklRoadWindowManager();
  TklRoadWindowManager(const TklRoadWindowManager&) = delete;
  TklRoadWindowManager& operator=(const TklRoadWindowManager&) = delete;

 private:
  void Stop();
  pid_t started_ = 0;  // the openbox started here, if any
};
