/*
 * Reads DXF text as pairs of lines, a group code and then its value, and turns the values into
 * strings, integers and doubles. The seek methods move the reader forward to a marker, after which
 * ReadUntilCode appends pairs to the list until the stop code. Pairs gather over several calls
 * until Clear, and lastStop_ keeps the reason the last read ended. The seeks also end when the
 * importer is cancelled.
 */
#include "special/KelDXFCode.h"

#include "foundation/KelException.h"
#include "foundation/KelUtility.h"
#include "special/KelDXFImport.h"
#include "special/KelDXFLineReader.h"

#include <charconv>
#include <cmath>

namespace {

// The result is a view into the caller's text and is valid only as long as that text. Only spaces
// and tabs go; any other character stays.
std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool TklDXFCode::AsString(std::string& s) const {
  // An empty value leaves s as it was.
  if (Value.empty()) return false;
  s = Value;
  return true;
}

bool TklDXFCode::AsInteger(std::int32_t& i) const { return ParseGroupCode(Value, i); }

bool TklDXFCode::AsFloat(double& x) const { return ParseNumber(Value, x) == TklDXFNumber::Valid; }

// Blanks around the number are allowed, so "  10" gives 10. On failure code keeps its old value.
bool TklDXFCode::ParseGroupCode(std::string_view line, std::int32_t& code) {
  int value = 0;
  if (!TklUtility::TryStrToInt(TrimBlanks(line), value)) return false;
  code = value;
  return true;
}

// Writes x only when the result is Valid.
TklDXFNumber TklDXFCode::ParseNumber(std::string_view text, double& x) {
  text = TrimBlanks(text);
  double value = 0;
  if (TklUtility::TryStrToFloat(text, value)) {
    // A value beyond the range of a double is no coordinate.
    if (!std::isfinite(value)) return TklDXFNumber::OutOfRange;
    x = value;
    return TklDXFNumber::Valid;
  }
  // std::from_chars accepts no leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Parsed again only to learn why it failed: "1e999" is a whole number out of range, while
  // "1e999x" leaves a rest and is no number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) return TklDXFNumber::OutOfRange;
  return TklDXFNumber::NotANumber;
}

// Pair list ---------------------------------------------------------------------

void TklDXFData::Clear() { pairs_.clear(); }

void TklDXFData::Add(TklDXFPair pair) { pairs_.push_back(std::move(pair)); }

int TklDXFData::Count() const { return static_cast<int>(pairs_.size()); }

// With three pairs the valid indexes are 0 to 2; others throw.
const TklDXFPair& TklDXFData::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return pairs_[static_cast<std::size_t>(index)];
}

// The first pair in reading order wins. The pointer goes stale once pairs are added or cleared.
const TklDXFPair* TklDXFData::FindByCode(std::int32_t code) const {
  for (const TklDXFPair& pair : pairs_) {
    if (pair.Code() == code) return &pair;
  }
  return nullptr;
}

bool TklDXFData::FindCode(std::int32_t code, const TklDXFPair*& pair) const {
  pair = FindByCode(code);
  return pair != nullptr;
}

// If the line isn't found nothing is read, and the pairs and lastStop_ stay as they were.
bool TklDXFData::SeekLineThenRead(TklDXFLineReader& reader, const std::string& value, std::int32_t stopCode) {
  return SeekLine(reader, value) && ReadUntilCode(reader, stopCode);
}

bool TklDXFData::SeekPairThenRead(TklDXFLineReader& reader, std::int32_t code, const std::string& value,
                                  std::int32_t stopCode) {
  return SeekPair(reader, code, value) && ReadUntilCode(reader, stopCode);
}

bool TklDXFData::IsCancelled() const { return importer_ && importer_->IsCancelled(); }

// Compares single lines, codes and values alike. The matching line is consumed, so reading goes on
// after it.
bool TklDXFData::SeekLine(TklDXFLineReader& reader, const std::string& value) {
  while (!reader.AtEnd() && !IsCancelled()) {
    if (TrimBlanks(reader.ReadLine()) == value) return true;
  }
  return false;
}

bool TklDXFData::SeekPair(TklDXFLineReader& reader, std::int32_t code, const std::string& value) {
  while (!reader.AtEnd() && !IsCancelled()) {
    std::int32_t next = 0;
    // Only peeked at, so a line that is no code stays in the reader.
    if (!TklDXFCode::ParseGroupCode(reader.PeekLine(), next)) return false;
    reader.ReadLine();
    if (reader.AtEnd()) return false;
    const std::string line = reader.ReadLine();
    // The pair is already consumed here, whether it matches or not.
    if (next == code && TrimBlanks(line) == value) return true;
  }
  return false;
}

bool TklDXFData::ReadUntilCode(TklDXFLineReader& reader, std::int32_t stopCode) {
  // Set first, so both ways of running out of lines below report the end of the file.
  lastStop_ = TklDXFStop::EndOfFile;
  while (!reader.AtEnd()) {
    std::int32_t code = 0;
    // Read, and pushed back where the pairs stop: the same as a peek, without
    // a push and a take for every pair.
    std::string codeLine = reader.ReadLine();
    if (!TklDXFCode::ParseGroupCode(codeLine, code)) {
      lastStop_ = TklDXFStop::NotACode;
      reader.PushBackLine(codeLine);
      return false;
    }
    if (code == stopCode) {
      lastStop_ = TklDXFStop::StopCode;
      // The stop line goes back, so the next read begins with that code.
      reader.PushBackLine(codeLine);
      return true;
    }
    if (reader.AtEnd()) return false;
    // The value is kept untrimmed.
    pairs_.emplace_back(TklDXFCode{code, reader.ReadLine()});
  }
  return false;
}
