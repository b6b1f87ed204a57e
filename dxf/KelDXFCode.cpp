#include "dxf/KelDXFCode.h"

#include "dxf/KelDXFImport.h"
#include "dxf/KelDXFLineReader.h"
#include "foundation/KelException.h"
#include "foundation/KelUtility.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "-ddd.ddd" of at most 15 digits in all, with digits on both sides of a
// point, as nearly every coordinate is written. Its digits make an integer
// below 2^53 and the point a power of ten of at most 10^15, both exact in a
// double, so their one division rounds correctly: the same double as the
// general reading below. False, X untouched, for any other text.
bool ReadShortDecimal(std::string_view text, double& x) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::int64_t digits = 0;
  int count = 0, point = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + (c - '0');
    } else if (c == '.' && point < 0 && i > 0 && i + 1 < text.size()) {
      point = static_cast<int>(i);
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  const int decimals = point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
  const double value = static_cast<double>(digits) / kPowers[decimals];
  x = negative ? -value : value;
  return true;
}

}  // namespace

bool TklDXFCode::AsString(std::string& s) const {
  if (Value.empty()) return false;
  s = Value;
  return true;
}

bool TklDXFCode::AsInteger(std::int32_t& i) const { return ParseGroupCode(Value, i); }

bool TklDXFCode::AsFloat(double& x) const { return ParseNumber(Value, x) == TklDXFNumber::Valid; }

bool TklDXFCode::ParseGroupCode(std::string_view line, std::int32_t& code) {
  // Nearly every code line is a few bare digits: read them here.
  if (!line.empty() && line.size() <= 4) {
    std::int32_t digits = 0;
    std::size_t at = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) digits = digits * 10 + (line[at] - '0');
    if (at == line.size()) {
      code = digits;
      return true;
    }
  }
  int value = 0;
  if (!TklUtility::TryStrToInt(TrimBlanks(line), value)) return false;
  code = value;
  return true;
}

TklDXFNumber TklDXFCode::ParseNumber(std::string_view text, double& x) {
  text = TrimBlanks(text);
  if (ReadShortDecimal(text, x)) return TklDXFNumber::Valid;
  double value = 0;
  if (TklUtility::TryStrToFloat(text, value)) {
    // A value beyond the range of a double is no coordinate.
    if (!std::isfinite(value)) return TklDXFNumber::OutOfRange;
    x = value;
    return TklDXFNumber::Valid;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) return TklDXFNumber::OutOfRange;
  return TklDXFNumber::NotANumber;
}

// Pair list ---------------------------------------------------------------------

void TklDXFData::Clear() { count_ = 0; }

void TklDXFData::Add(TklDXFPair pair) {
  if (count_ < pairs_.size()) pairs_[count_] = std::move(pair);
  else pairs_.push_back(std::move(pair));
  ++count_;
}

void TklDXFData::AddValue(std::int32_t code, std::string_view value) {
  if (count_ < pairs_.size()) pairs_[count_].Assign(code, value);
  else pairs_.emplace_back(code, std::string(value));
  ++count_;
}

int TklDXFData::Count() const { return static_cast<int>(count_); }

const TklDXFPair& TklDXFData::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return pairs_[static_cast<std::size_t>(index)];
}

const TklDXFPair* TklDXFData::FindByCode(std::int32_t code) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (pairs_[i].Code() == code) return &pairs_[i];
  }
  return nullptr;
}

bool TklDXFData::FindCode(std::int32_t code, const TklDXFPair*& pair) const {
  pair = FindByCode(code);
  return pair != nullptr;
}

bool TklDXFData::SeekLineThenRead(TklDXFLineReader& reader, const std::string& value, std::int32_t stopCode) {
  return SeekLine(reader, value) && ReadUntilCode(reader, stopCode);
}

bool TklDXFData::SeekPairThenRead(TklDXFLineReader& reader, std::int32_t code, const std::string& value,
                                  std::int32_t stopCode) {
  return SeekPair(reader, code, value) && ReadUntilCode(reader, stopCode);
}

bool TklDXFData::IsCancelled() const { return importer_ && importer_->IsCancelled(); }

bool TklDXFData::SeekLine(TklDXFLineReader& reader, const std::string& value) {
  while (!reader.AtEnd() && !IsCancelled()) {
    if (TrimBlanks(reader.ReadLine()) == value) return true;
  }
  return false;
}

bool TklDXFData::SeekPair(TklDXFLineReader& reader, std::int32_t code, const std::string& value) {
  while (!reader.AtEnd() && !IsCancelled()) {
    std::int32_t next = 0;
    if (!TklDXFCode::ParseGroupCode(reader.PeekLine(), next)) return false;
    reader.ReadLine();
    if (reader.AtEnd()) return false;
    const std::string line = reader.ReadLine();
    if (next == code && TrimBlanks(line) == value) return true;
  }
  return false;
}

bool TklDXFData::ReadUntilCode(TklDXFLineReader& reader, std::int32_t stopCode) {
  lastStop_ = TklDXFStop::EndOfFile;
  while (!reader.AtEnd()) {
    std::int32_t code = 0;
    // Read, and pushed back where the pairs stop: the same as a peek, without
    // a push and a take for every pair. Both lines are seen in the reader's
    // bank where they lie whole, and the value is copied into a kept record.
    const std::string_view codeLine = reader.ReadLineView(codeScratch_);
    if (!TklDXFCode::ParseGroupCode(codeLine, code)) {
      lastStop_ = TklDXFStop::NotACode;
      reader.PushBackLine(std::string(codeLine));
      return false;
    }
    if (code == stopCode) {
      lastStop_ = TklDXFStop::StopCode;
      reader.PushBackLine(std::string(codeLine));
      return true;
    }
    if (reader.AtEnd()) return false;
    AddValue(code, reader.ReadLineView(valueScratch_));
  }
  return false;
}
