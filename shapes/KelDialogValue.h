#pragma once
// The value a parametric field holds: a kind byte and the payload of that
// kind. Values are copied by value; two values are equal when their kinds
// are and their payloads agree (floats within 1e-9).

#include <cstdint>
#include <string>

enum class TklDialogValueKind : std::uint8_t {
  Integer = 0,
  Float = 1,
  Reference = 2,
  Boolean = 3,
  ShortText = 4,
  TextReference = 5,
};

struct TqmDialogValueRec {
  // Short texts keep at most this many characters.
  static constexpr std::size_t kShortTextLimit = 8;

  TklDialogValueKind Kind = TklDialogValueKind::Integer;
  std::int32_t Integer = 0;
  double Float = 0.0;
  const void* Reference = nullptr;
  bool Boolean = false;
  std::string ShortText;
  std::string* TextReference = nullptr;

  static TqmDialogValueRec MakeInteger(std::int32_t value);
  static TqmDialogValueRec MakeFloat(double value);
  // The shared empty reference, which every reference value starts as.
  static TqmDialogValueRec MakeEmptyReference();
  static TqmDialogValueRec MakeBoolean(bool value);
  // Cut to the first eight characters.
  static TqmDialogValueRec MakeShortText(const std::string& text);
  static const void* EmptyReference();

  bool Equals(const TqmDialogValueRec& other) const;
  // Equal to the default value of its kind.
  bool IsDefault() const;
  // Failed (true) when the text does not parse for the value's kind:
  // integers must convert completely, floats must be finite numbers;
  // booleans and references never parse. On failure the value is unchanged.
  bool ParseText(const std::string& text);
};
