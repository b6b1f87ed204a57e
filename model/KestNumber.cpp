/*
 * Converts the caller's variables to and from text and record payload bytes. For a write,
 * BeforeWrite fills the adapter's own buffer from the bound variable; for a read, the buffer is
 * filled first and AfterRead then stores it into the variable. Integers and doubles go through the
 * KestRecord byte helpers, strings carry a leading length byte. SetText returns true on failure
 * and then leaves the variable unchanged.
 */
#include "model/KestNumber.h"

#include "foundation/KelText.h"
#include "model/KestRecord.h"
#include "model/KestStorage.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

bool NumberTyp::SetText(const std::string& /*text*/) { return true; }

template <typename T, NumberKind K>
std::string NumberIntegerBaseTyp<T, K>::GetText() const {
  // The longest value, -2147483648, takes 11 characters.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, *variable_);
  return std::string(buffer, result.ptr);
}

template <typename T, NumberKind K>
bool NumberIntegerBaseTyp<T, K>::SetText(const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x", an empty text or 300 for a byte fails.
  if (error != std::errc() || end != text.data() + text.size()) return true;
  *variable_ = value;
  return false;
}

template <typename T, NumberKind K>
void NumberIntegerBaseTyp<T, K>::SetFloat(double value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(value)) value = 0.0;
  // Clamped before the cast, which is undefined out of range: for a byte 2.5 gives 3 and 300 gives
  // 255.
  value = std::clamp(std::round(value), static_cast<double>(std::numeric_limits<T>::min()),
                     static_cast<double>(std::numeric_limits<T>::max()));
  *variable_ = static_cast<T>(value);
}

template <typename T, NumberKind K>
void NumberIntegerBaseTyp<T, K>::BeforeWrite() {
  if constexpr (sizeof(T) == 1)
    bytes_[0] = *variable_;
  else
    KestRecord::PutInt32(bytes_.data(), *variable_);
}

template <typename T, NumberKind K>
void NumberIntegerBaseTyp<T, K>::AfterRead(std::size_t /*count*/) {
  if constexpr (sizeof(T) == 1)
    *variable_ = bytes_[0];
  else
    *variable_ = KestRecord::GetInt32(bytes_.data());
}

// The template bodies are in this file, so another integer kind needs its own instantiation here.
template class NumberIntegerBaseTyp<std::uint8_t, NumberKind::Byte>;
template class NumberIntegerBaseTyp<std::int32_t, NumberKind::Integer>;

std::string NumberFloatTyp::GetText() const {
  // A double has up to 309 digits before the point; with sign and point, 89 decimals still fit.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, *variable_, std::chars_format::fixed, decimals_);
  return std::string(buffer, result.ptr);
}

bool NumberFloatTyp::SetText(const std::string& text) {
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return true;
  *variable_ = value;
  return false;
}

std::string NumberFloatTyp::GetCompactText() const {
  std::string text = GetText();
  // Without a point, trimming would turn 100 into 1.
  if (decimals_ <= 0) return text;
  const std::size_t last = text.find_last_not_of('0');
  if (last == std::string::npos) return "0";
  text.resize(last + 1);
  if (text.back() == '.') text.push_back('0');
  return text;
}

void NumberFloatTyp::BeforeWrite() { KestRecord::PutUInt64(bytes_.data(), std::bit_cast<std::uint64_t>(*variable_)); }

void NumberFloatTyp::AfterRead(std::size_t /*count*/) {
  *variable_ = std::bit_cast<double>(KestRecord::GetUInt64(bytes_.data()));
}

bool NumberStringTyp::SetText(const std::string& text) {
  *variable_ = text;
  return false;
}

std::size_t NumberStringTyp::MaxLength() const { return KestRecord::kMaxStringLength; }

void NumberStringTyp::BeforeWrite() {
  const std::size_t length = std::min(variable_->size(), MaxLength());
  // DataSize reads this byte, so it is right only after this step.
  short_[0] = static_cast<std::uint8_t>(length);
  std::copy_n(variable_->data(), length, short_.begin() + 1);
}

void NumberStringTyp::AfterRead(std::size_t count) {
  // The count includes the length byte: 5 bytes read with a claimed length of 9 give 4 characters.
  const std::size_t length = count == 0 ? 0 : std::min<std::size_t>(short_[0], count - 1);
  variable_->assign(reinterpret_cast<const char*>(short_.data() + 1), length);
}

std::unique_ptr<NumberTyp> NumberFixedStringTyp::Clone() const {
  return std::make_unique<NumberFixedStringTyp>(*variable_, max_);
}

// Limits writing only; AfterRead takes longer stored strings whole.
std::size_t NumberFixedStringTyp::MaxLength() const { return std::min(max_, KestRecord::kMaxStringLength); }

std::string NumberBooleanTyp::GetText() const {
  return *variable_ ? KestStorage::TrueText().GetText() : KestStorage::FalseText().GetText();
}

void NumberBooleanTyp::AfterRead(std::size_t /*count*/) { *variable_ = byte_ != 0; }
