#pragma once
// A report stream that keeps every finished line with its indentation.

#include "foundation/KelStream.h"

#include <string>
#include <vector>

class ReportLines : public TklStream {
 public:
  ReportLines() { SetIndentWidthOverride(2); }
  void Write(const std::string& text) override {
    current_ += LineStart() + text;
    TklStream::Write(text);
  }
  void WriteLine(const std::string& text) override {
    Lines.push_back(current_ + LineStart() + text);
    current_.clear();
    TklStream::WriteLine(text);
  }
  std::vector<std::string> Lines;

 private:
  std::string current_;
};
