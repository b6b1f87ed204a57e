#pragma once
// The abstract text output that diagnostic listings write to; every report
// stream implements it.

#include "foundation/KelObject.h"

#include <string>

class TklBaseStream : public TklEventObject {
 public:
  // Writes the text and ends the line.
  virtual void WriteLine(const std::string& text) { (void)text; }
  // Writes the text without ending the line.
  virtual void Write(const std::string& text) { (void)text; }
  virtual void NewLine() {}
};
