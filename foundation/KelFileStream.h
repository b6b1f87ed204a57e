#pragma once
// The report stream written to a text file, with the stream's indentation
// and CR LF line ends. It raises EkxFileStreamException on the first failure
// instead of answering codes; once a write has failed every later one raises
// again. The file is written beside its target and put in place when the
// stream is destroyed, so a failed report never replaces a good file.

#include "foundation/KelStream.h"
#include "foundation/KelTextFile.h"

#include <string>

class TklFileStream : public TklStream {
 public:
  // Creates (or truncates) the file; raises with the wording of "FILE_OPEN_STR".
  explicit TklFileStream(std::string fileName);
  ~TklFileStream() override;

  // Failure: the wording of "WRITE_LINE_STR".
  void WriteLine(const std::string& text) override;
  // Writes without a line break and flushes. Failure: "WRITE_STR".
  void Write(const std::string& text) override;
  // A line break only. Failure: "EOL_STR".
  void NewLine() override;

  const std::string& FileName() const { return fileName_; }
  bool IsOpen() const { return open_; }

  // Module start-up: the texts of the failing steps.
  static void Initialize();

 private:
  TklTextFile file_;
  std::string fileName_;
  int error_ = 0;
  bool open_ = false;
};
