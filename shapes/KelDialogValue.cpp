/*
 * Builds, compares and parses values that carry a kind and one payload field per kind. The Make
 * functions start from a default record and fill only the field that belongs to the kind, leaving
 * the others at their defaults. Equals, IsDefault and ParseText then switch on Kind to pick the
 * field they work on, and ParseText never changes Kind itself.
 */
#include "shapes/KelDialogValue.h"

#include "foundation/KelString.h"

#include <cmath>

TqmDialogValueRec TqmDialogValueRec::MakeInteger(std::int32_t value) {
  TqmDialogValueRec v;
  // Kind is not set, because a new record already starts as Integer.
  v.Integer = value;
  return v;
}

TqmDialogValueRec TqmDialogValueRec::MakeFloat(double value) {
  TqmDialogValueRec v;
  v.Kind = TklDialogValueKind::Float;
  v.Float = value;
  return v;
}

const void* TqmDialogValueRec::EmptyReference() {
  // One static object gives one address for the whole run, so two empty references compare equal
  // by pointer.
  static const int empty = 0;
  return &empty;
}

TqmDialogValueRec TqmDialogValueRec::MakeEmptyReference() {
  TqmDialogValueRec v;
  v.Kind = TklDialogValueKind::Reference;
  v.Reference = EmptyReference();
  return v;
}

TqmDialogValueRec TqmDialogValueRec::MakeBoolean(bool value) {
  TqmDialogValueRec v;
  v.Kind = TklDialogValueKind::Boolean;
  v.Boolean = value;
  return v;
}

TqmDialogValueRec TqmDialogValueRec::MakeShortText(const std::string& text) {
  TqmDialogValueRec v;
  v.Kind = TklDialogValueKind::ShortText;
  // Shorter and empty texts pass unchanged; "abcdefghij" becomes "abcdefgh".
  v.ShortText = text.substr(0, kShortTextLimit);
  return v;
}

bool TqmDialogValueRec::Equals(const TqmDialogValueRec& other) const {
  if (Kind != other.Kind) return false;
  switch (Kind) {
    case TklDialogValueKind::Integer:
      return Integer == other.Integer;
    case TklDialogValueKind::Float:
      return std::abs(Float - other.Float) < 1e-9;
    case TklDialogValueKind::Reference:
      return Reference == other.Reference;
    case TklDialogValueKind::Boolean:
      return Boolean == other.Boolean;
    case TklDialogValueKind::ShortText:
      return ShortText == other.ShortText;
    case TklDialogValueKind::TextReference:
      // Addresses are compared, so two different strings with the same text are not equal.
      return TextReference == other.TextReference;
  }
  return false;
}

bool TqmDialogValueRec::IsDefault() const {
  switch (Kind) {
    case TklDialogValueKind::Integer:
      return Equals(MakeInteger(0));
    case TklDialogValueKind::Float:
      return Equals(MakeFloat(0.0));
    case TklDialogValueKind::Reference:
      // The default is the shared empty address, not null: a null Reference is not default.
      return Equals(MakeEmptyReference());
    case TklDialogValueKind::Boolean:
      return Equals(MakeBoolean(false));
    case TklDialogValueKind::ShortText:
      return ShortText.empty();
    case TklDialogValueKind::TextReference:
      return TextReference == nullptr;
  }
  return false;
}

bool TqmDialogValueRec::ParseText(const std::string& text) {
  switch (Kind) {
    case TklDialogValueKind::Integer: {
      std::int32_t parsed = 0;
      // The helper also reports failure as true, and the local keeps Integer unchanged then.
      if (ParseIntegerText(text, parsed)) return true;
      Integer = parsed;
      return false;
    }
    case TklDialogValueKind::Float: {
      double parsed = 0.0;
      // A value that reads as infinity or NaN would poison the geometry it
      // is written into: it counts as text that does not parse.
      if (ParseFloatText(text, parsed) || !std::isfinite(parsed)) return true;
      Float = parsed;
      return false;
    }
    case TklDialogValueKind::ShortText:
      ShortText = text.substr(0, kShortTextLimit);
      return false;
    case TklDialogValueKind::TextReference:
      // The text goes into the string pointed at, so without a target parsing fails.
      if (!TextReference) return true;
      *TextReference = text;
      return false;
    case TklDialogValueKind::Reference:
    case TklDialogValueKind::Boolean:
      return true;
  }
  return true;
}
