#pragma once
// Lines of a text file written by another program: a line ends at CR LF, at
// LF or at CR, whichever the writer used, also mixed in one file.
//
// A line longer than kLineLimit bytes keeps only its first kLineLimit bytes;
// the rest of it is skipped, and the reader remembers the first such line so
// that its user can report it.

#include "foundation/KelFileReader.h"

#include <cstdint>
#include <string>
#include <string_view>

class TklDXFLineReader : public TklBankedBinaryFileReader {
 public:
  static constexpr std::size_t kLineLimit = 1 << 16;

  static constexpr std::size_t kBankSize = 1 << 16;

  // Raises EkxFileOpenFailedException when the file cannot be opened. The
  // file is read a bank of bytes at a time.
  explicit TklDXFLineReader(const std::string& fileName, std::size_t bankSize = kBankSize);

  // The first pushed-back line, else the next line of the file without its
  // line end; empty at the end. Raises EkxFileReadException when a block
  // read fails.
  std::string ReadLine() override;
  // The line ReadLine would give, with the same count and cut, as a view
  // into the bank where it lies whole there (no allocation or copy), else
  // read into SCRATCH. The view holds until the next read.
  std::string_view ReadLineView(std::string& scratch);
  // No pushed-back line and no byte of the file left.
  bool AtEnd() override;

  // Lines handed out and not pushed back: the 1-based number of the line
  // that the last ReadLine returned.
  std::int64_t LineNumber() const { return linesRead_ - PushedBackCount(); }
  // The number of the first line that was cut at the limit; 0 when none.
  std::int64_t FirstCutLine() const { return firstCutLine_; }

 private:
  std::int64_t linesRead_ = 0;
  std::int64_t firstCutLine_ = 0;
};
