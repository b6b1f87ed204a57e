/*
 * Keeps a number as the text of an edit line; the text is the only store, and each read parses it
 * anew. The setters turn numbers into text, rounding first when decimals are off, and both limit
 * setters move the value through SeteValue. A typed decimal separator is swallowed and put in by
 * InsertAtCaret instead.
 */
#include "ui/KelNumEdit.h"

#include "foundation/KelConverter.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformKeys.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// to_chars writes the shortest text that reads back as the same double, with "." in every locale,
// so 0.1 gives "0.1".
std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

TNumEdit::TNumEdit(TklPlatformComponent* owner) : TklPlatformEdit(owner) { SetTextQuietly("0"); }

bool TNumEdit::CurrentValue(double& value) const { return TklFloatConverter::TextToFloat(Text(), value); }

double TNumEdit::eValue() const {
  double value = 0;
  if (!CurrentValue(value)) throw EklException("'" + Text() + "' is not a valid floating point value");
  return value;
}

void TNumEdit::SeteValue(double value) {
  if (allowDec_) {
    SetText(ShortestText(value));
    return;
  }
  const double rounded = std::round(value);
  // Casting a double beyond the 32-bit range is undefined, so 3e9 is written as a double instead,
  // as is a NaN, which fails both comparisons.
  if (rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())
    SetText(TklIntegerConverter::IntegerToText(static_cast<std::int32_t>(rounded)));
  else
    SetText(ShortestText(rounded));
}

std::int32_t TNumEdit::iValue() const {
  std::int32_t value = 0;
  return TklIntegerConverter::TextToInteger(Text(), value) ? value : 0;
}

void TNumEdit::SetiValue(std::int32_t value) {
  if (!allowDec_) SetText(TklIntegerConverter::IntegerToText(value));
}

// With the maximum already at 10, a new minimum of 5 turns "0" into "5"; while the maximum is
// still 0, the minimum is only stored.
void TNumEdit::SetMinValue(double value) {
  minValue_ = value;
  double current = 0;
  if (CurrentValue(current) && current < minValue_ && minValue_ < maxValue_) SeteValue(minValue_);
}

void TNumEdit::SetMaxValue(double value) {
  maxValue_ = value;
  double current = 0;
  if (CurrentValue(current) && current > maxValue_ && maxValue_ > minValue_) SeteValue(maxValue_);
}

void TNumEdit::InsertAtCaret(const std::string& text) {
  const std::string whole = Text();
  const auto start = static_cast<std::size_t>(SelStart());
  const auto length = static_cast<std::size_t>(SelLength());
  // Replaces the selection, if any: "." at caret 2 of "125" gives "12.5" with the caret at 3.
  SetText(whole.substr(0, start) + text + whole.substr(start + length));
  SetSelection(static_cast<int>(start + text.size()), 0);
}

void TNumEdit::TurnSignOver() {
  const std::string text = Text();
  const int caret = SelStart();
  const bool negative = !text.empty() && text.front() == '-';
  SetText(negative ? text.substr(1) : "-" + text);
  // The caret stays on its digit: one place left when the sign went, one
  // right when it came.
  SetSelection(negative ? std::max(caret - 1, 0) : caret + 1, 0);
}

void TNumEdit::KeyPress(TklPlatformEventArgs& args) {
  const int key = args.Key;
  if (key == KeyBack || (key >= '0' && key <= '9')) {
    TklPlatformEdit::KeyPress(args);
    return;
  }
  if (key == '-' && !allowNeg_) {
    TklPlatformEdit::KeyPress(args);
    return;
  }
  args.Key = 0;
  if (key == '-') TurnSignOver();
  else if ((key == ',' || key == '.') && allowDec_ && Text().find('.') == std::string::npos) InsertAtCaret(".");
}
