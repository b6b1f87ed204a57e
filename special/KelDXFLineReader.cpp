/*
 * Hands out a file's lines one at a time, counting them and noting the first that was cut at the
 * length limit.
 */
#include "special/KelDXFLineReader.h"

TklDXFLineReader::TklDXFLineReader(const std::string& fileName, std::size_t bankSize)
    : TklBankedBinaryFileReader(fileName, bankSize) {}

std::string TklDXFLineReader::ReadLine() {
  // A pushed-back line returns before the count and the progress, so neither moves for it.
  if (HasPushedBack()) return TakePushedBack();
  std::string line;
  bool cut = false;
  const std::int64_t consumed = ReadLineUpToAnyEnd(line, kLineLimit, cut);
  ++linesRead_;
  if (cut && firstCutLine_ == 0) firstCutLine_ = linesRead_;
  AdvanceProgress(consumed);
  return line;
}

bool TklDXFLineReader::AtEnd() { return !HasPushedBack() && TklBankedBinaryFileReader::AtEnd(); }
