/*
 * Hands out lines as copies or as views, with one line count and one record of the first cut line
 * for both. Pushed-back lines go out first and are not counted again.
 */
#include "dxf/KelDXFLineReader.h"

TklDXFLineReader::TklDXFLineReader(const std::string& fileName, std::size_t bankSize)
    : TklBankedBinaryFileReader(fileName, bankSize) {}

std::string TklDXFLineReader::ReadLine() {
  if (HasPushedBack()) return TakePushedBack();
  std::string line;
  bool cut = false;
  const std::int64_t consumed = ReadLineUpToAnyEnd(line, kLineLimit, cut);
  ++linesRead_;
  if (cut && firstCutLine_ == 0) firstCutLine_ = linesRead_;
  AdvanceProgress(consumed);
  return line;
}

std::string_view TklDXFLineReader::ReadLineView(std::string& scratch) {
  std::string_view line;
  std::int64_t consumed = 0;
  if (!HasPushedBack() && TryViewLineInBank(line, consumed)) {
    ++linesRead_;
    // A line of exactly 65536 bytes stays whole; one of 65537 loses its last byte.
    if (line.size() > kLineLimit) {
      line = line.substr(0, kLineLimit);
      if (firstCutLine_ == 0) firstCutLine_ = linesRead_;
    }
    AdvanceProgress(consumed);
    return line;
  }
  // ReadLine does the counting and cutting itself, so neither is repeated here.
  scratch = ReadLine();
  return scratch;
}

bool TklDXFLineReader::AtEnd() { return !HasPushedBack() && TklBankedBinaryFileReader::AtEnd(); }
