#pragma once
// A stream that collects what is written into one string, each line end as
// one blank: an object's report becomes a single line of blank-separated
// items. No indentation is applied.

#include "foundation/KelStream.h"

#include <string>

class TklStringStream : public TklStream {
 public:
  void WriteLine(const std::string& text) override {
    text_ += text + " ";
    TklStream::WriteLine(text);
  }
  void Write(const std::string& text) override {
    text_ += text;
    TklStream::Write(text);
  }
  // One blank; the stream stays mid-line.
  void NewLine() override {
    text_ += " ";
    SetMidLine(true);
  }
  // Empties the collected text.
  void ResetLineState() override { text_.clear(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
