#pragma once
// Makes the one offscreen Qt application the window tests share, then starts
// the user-interface modules, as the program does.

#include "common/OffscreenEnvironment.h"

class TklUiEnvironment : public TklOffscreenEnvironment {
 public:
  TklUiEnvironment();
};

// Runs the event loop until the work posted so far (released forms) is done.
inline void RunEventLoopOnce() { RunOffscreenEventLoopOnce(); }
