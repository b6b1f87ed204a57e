#pragma once
// A transcript that keeps the lines written to it and is the current one
// while it lives, so a test reads what a failure wrote there.

#include "foundation/KelTranscript.h"

#include <algorithm>
#include <string>
#include <vector>

class RecordingTranscript : public TqnTranscript {
 public:
  RecordingTranscript() { TqnTranscript::SetCurrent(this); }
  ~RecordingTranscript() override { TqnTranscript::SetCurrent(nullptr); }
  RecordingTranscript(const RecordingTranscript&) = delete;
  RecordingTranscript& operator=(const RecordingTranscript&) = delete;

  void WriteLine(const std::string& text) override { Lines.push_back(text); }
  // The lines, each followed by a line break.
  std::string Text() const {
    std::string text;
    for (const std::string& line : Lines) text += line + "\n";
    return text;
  }
  bool Holds(const std::string& line) const { return std::find(Lines.begin(), Lines.end(), line) != Lines.end(); }

  std::vector<std::string> Lines;
};
