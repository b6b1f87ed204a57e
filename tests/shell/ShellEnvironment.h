#pragma once
// Makes the one offscreen Qt application the shell tests share, then starts
// the shell modules, as the program does.

#include "common/OffscreenEnvironment.h"

class TklShellEnvironment : public TklOffscreenEnvironment {
 public:
  TklShellEnvironment();
};
