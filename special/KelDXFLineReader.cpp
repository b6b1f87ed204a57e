#include "special/KelDXFLineReader.h"

TklDXFLineReader::TklDXFLineReader(const std::string& fileName)
    : TklBankedBinaryFileReader(fileName, 1 << 16) {}

std::string TklDXFLineReader::ReadLine() {
  if (HasPushedBack()) return TakePushedBack();
  std::string line;
  const std::int64_t start = Position();
  bool cut = false;
  while (!TklBankedBinaryFileReader::AtEnd()) {
    // CR LF comes as one CR.
    const char c = static_cast<char>(ReadChar());
    if (c == '\r' || c == '\n') break;
    if (line.size() < kLineLimit) line += c;
    else cut = true;
  }
  ++linesRead_;
  if (cut && firstCutLine_ == 0) firstCutLine_ = linesRead_;
  AdvanceProgress(Position() - start);
  return line;
}

bool TklDXFLineReader::AtEnd() { return !HasPushedBack() && TklBankedBinaryFileReader::AtEnd(); }
