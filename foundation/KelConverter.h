#pragma once
// The text forms of numbers, yes/no values, vectors and choices, shown and
// accepted in one consistent form by the settings files, reports, property
// editors and dimension texts.
//
// Each converter applies its own settings (decimals, texts, option list) to
// class-level conversions, which most of the program calls directly.

#include "foundation/KelObject.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <string>
#include <string_view>

class TklText;

class TklConverter : public TklEventObject {};

class TklIntegerConverter : public TklConverter {
 public:
  std::string ValueToText(std::int32_t value) const { return IntegerToText(value); }
  bool TextToValue(std::string_view text, std::int32_t& value) const { return TextToInteger(text, value); }

  // Decimal digits, "-" before negatives, no grouping, no plus sign.
  static std::string IntegerToText(std::int32_t value);
  // True, with the value, when the whole text is one signed 32-bit integer:
  // optional leading blanks, an optional sign, then decimal digits or a
  // hexadecimal number introduced by "$", "x", "X" or "0x"; nothing may
  // follow. On failure the value is left untouched.
  static bool TextToInteger(std::string_view text, std::int32_t& value);
};

class TklFloatConverter : public TklConverter {
 public:
  explicit TklFloatConverter(int decimals) : decimals_(decimals) {}
  std::string ValueToText(double value) const { return FloatToFixedText(decimals_, value); }
  bool TextToValue(std::string_view text, double& value) const { return TextToFloat(text, value); }
  int Decimals() const { return decimals_; }

  // Fixed-point text with exactly `decimals` decimals (0 to 18), "." as the
  // decimal point whatever the locale, the value first rounded to 18
  // significant digits and halfway cases rounded away from zero. An integer
  // part of more than 18 digits is written in scientific notation.
  static std::string FloatToFixedText(int decimals, double value);
  // True, with the value, when the whole text is a decimal number: optional
  // leading blanks, an optional sign that must be followed by something,
  // digits with at most one "." (either side may be empty; a lone "." is 0),
  // then optionally "E"/"e", an optional sign and at least one digit. "," is
  // never a decimal point. On failure the value is left untouched.
  static bool TextToFloat(std::string_view text, double& value);

 private:
  static std::string FixedZero(int decimals);
  int decimals_;
};

class TklBooleanConverter : public TklConverter {
 public:
  // The two keyed texts are read each time, so they follow the language.
  TklBooleanConverter(TklText* falseText, TklText* trueText) : falseText_(falseText), trueText_(trueText) {}
  std::string ValueToText(bool value) const { return ChooseBooleanText(value, FalseText(), TrueText()); }
  bool TextToValue(std::string_view text, bool& value) const {
    return MatchBooleanText(text, FalseText(), TrueText(), value);
  }
  std::string FalseText() const;
  std::string TrueText() const;

  static std::string ChooseBooleanText(bool value, std::string_view falseText, std::string_view trueText);
  // The false text is tested first: equal gives false, else equal to the
  // true text gives true, and either answers true. Any other text answers
  // false and leaves the value untouched. Exact, case-sensitive.
  static bool MatchBooleanText(std::string_view text, std::string_view falseText, std::string_view trueText,
                               bool& value);

 private:
  TklText* falseText_;
  TklText* trueText_;
};

// Choices shown by name and stored by index.
class TklOptionConverter : public TklConverter {
 public:
  // The list is not owned.
  explicit TklOptionConverter(TklOptionStrings* options) : options_(options) {}
  std::string ValueToText(int index) const { return options_ ? IndexToOptionName(*options_, index) : std::string(); }
  // Reads the index as an integer, not as a name.
  bool TextToValue(std::string_view text, std::int32_t& index) const {
    return TklIntegerConverter::TextToInteger(text, index);
  }

  static std::string IndexToOptionName(TklOptionStrings& options, int index);
  // False for an empty list; else compares the text with every name,
  // exactly, setting the index at every equal one (the last wins), and
  // answers whether any matched. The index is untouched when none does.
  static bool OptionNameToIndex(std::string_view text, TklOptionStrings& options, int& index);

 private:
  TklOptionStrings* options_;
};

// Vectors as text: "1.00, 2.00, 3.00" with the default separator ",". The
// separator is a keyed text read each time, so it follows the language; the
// settings file passes "," explicitly, so that a language change never stops
// its vectors from reading back.
class TklVectorConverter : public TklConverter {
 public:
  explicit TklVectorConverter(int decimals) : decimals_(decimals) {}
  std::string ValueToText(const TqmVectorRec& vector) const { return VectorToText(vector, decimals_, is2D_); }
  bool TextToValue(std::string_view text, TqmVectorRec& vector) const {
    return TextToVector(text, allowMissingZ_, is2D_, vector);
  }
  void SetIs2D(bool value) { is2D_ = value; }
  void SetAllowMissingZ(bool value) { allowMissingZ_ = value; }

  // The current wording of the vector separator ("," before any is set).
  static std::string Separator();
  // X, the separator and a blank, Y, and unless Is2D the separator, a blank
  // and Z, each with the given decimals.
  static std::string VectorToText(const TqmVectorRec& vector, int decimals, bool is2D);
  static std::string VectorToText(const TqmVectorRec& vector, int decimals, bool is2D, std::string_view separator);
  // The first "<X>", "<Y>" and "<Z>" of the template replaced by the
  // coordinates; a placeholder that does not occur is skipped.
  static std::string FillVectorTemplate(const TqmVectorRec& vector, std::string_view templateText, int decimals);
  // Three numbers (two when Is2D; Z then 0) separated by the separator; with
  // AllowMissingZ a missing Z keeps the vector's own. On success the vector
  // becomes (X, Y, Z) with W = 0; on failure it is left untouched.
  static bool TextToVector(std::string_view text, bool allowMissingZ, bool is2D, TqmVectorRec& vector);
  static bool TextToVector(std::string_view text, bool allowMissingZ, bool is2D, std::string_view separator,
                           TqmVectorRec& vector);

  // Module start-up: the early separator text, replaced by the translatable
  // one when the text layer starts.
  static void Initialize();

 private:
  static TklText*& SeparatorText();
  int decimals_;
  bool is2D_ = false;
  bool allowMissingZ_ = false;
};
