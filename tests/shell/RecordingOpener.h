#pragma once
// Records what the desktop is asked to open, in place of the desktop, which
// comes back afterwards.

#include "platform/KelPlatformDesktop.h"

#include <string>
#include <vector>

struct RecordingOpener {
  RecordingOpener() {
    TklPlatformDesktop::SetOpener([this](const std::string& target) {
      Opened.push_back(target);
      return true;
    });
  }
  ~RecordingOpener() { TklPlatformDesktop::SetOpener(nullptr); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;
  std::vector<std::string> Opened;
};
