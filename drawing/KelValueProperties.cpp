/*
 * Turns property values into text and back for editing. SetText parses the text and returns false,
 * leaving the value alone, when it does not fit; otherwise it returns true and calls SetValue if
 * the value differs. SetValue stores first and then calls ValueStored, so that call finds the new
 * value in place. ValueToText formats the value of a holder passed in, whereas GetText formats the
 * property's own.
 */
#include "drawing/KelValueProperties.h"

#include "foundation/KelConverter.h"

// String --------------------------------------------------------------------------------

TklStringProperty::TklStringProperty(std::string name, std::string text)
    : TklProperty(std::move(name)), value_(std::move(text)) {}

// Unlike SetText, this does not compare first: a matching holder runs ValueStored even when the
// text is the same.
void TklStringProperty::SetValueFrom(TqmPrimitive* holder) {
  if (auto* string = dynamic_cast<TqmString*>(holder)) SetValue(string->Value());
}

// A null holder or one of another kind gives an empty text, the same as a holder with an empty
// string.
std::string TklStringProperty::ValueToText(TqmPrimitive* holder) const {
  auto* string = dynamic_cast<TqmString*>(holder);
  return string ? string->Value() : std::string();
}

// Every text is acceptable here, so the result is true even when nothing changes.
bool TklStringProperty::SetText(const std::string& text) {
  if (text != Value()) SetValue(text);
  return true;
}

void TklStringProperty::SetValue(const std::string& value) {
  value_.SetValue(value);
  ValueStored();
}

// Integer -------------------------------------------------------------------------------

TklIntegerProperty::TklIntegerProperty(std::string name, std::int32_t value)
    : TklProperty(std::move(name)), value_(value) {}

void TklIntegerProperty::SetValueFrom(TqmPrimitive* holder) {
  if (auto* integer = dynamic_cast<TqmInteger*>(holder)) SetValue(integer->Value());
}

std::string TklIntegerProperty::ValueToText(TqmPrimitive* holder) const {
  auto* integer = dynamic_cast<TqmInteger*>(holder);
  return integer ? TklIntegerConverter::IntegerToText(integer->Value()) : std::string();
}

std::string TklIntegerProperty::GetText() const { return TklIntegerConverter::IntegerToText(Value()); }

bool TklIntegerProperty::SetText(const std::string& text) {
  // Parsed into a local, so a refused text cannot touch the stored value. With 12 stored, "12"
  // returns true without a store and "13" stores 13.
  std::int32_t value = 0;
  if (!TklIntegerConverter::TextToInteger(text, value)) return false;
  if (value != Value()) SetValue(value);
  return true;
}

void TklIntegerProperty::SetValue(std::int32_t value) {
  value_.SetValue(value);
  ValueStored();
}

// Option --------------------------------------------------------------------------------

TklOptionProperty::TklOptionProperty(std::string name, TklOptionStrings* options, std::int32_t index)
    : TklIntegerProperty(std::move(name), index), options_(options) {}

// Without a list there is no name to give, so the text is empty.
std::string TklOptionProperty::OptionName(int index) const {
  return options_ ? TklOptionConverter::IndexToOptionName(*options_, index) : std::string();
}

// Names go out in list order, so the returned index is also the position of the current choice:
// value 2 of three options is the last. Without a list the vector is empty but the index still
// comes back, so check the size before using it.
int TklOptionProperty::GetOptions(std::vector<std::string>& options) const {
  options.clear();
  if (options_)
    for (int i = 0; i < options_->Count(); ++i) options.push_back(options_->Name(i));
  return Value();
}

std::string TklOptionProperty::ValueToText(TqmPrimitive* holder) const {
  if (auto* integer = dynamic_cast<TqmInteger*>(holder)) return OptionName(integer->Value());
  // A string holder gives the name of the property's current option, not the string it holds.
  if (dynamic_cast<TqmString*>(holder)) return GetText();
  return {};
}

std::string TklOptionProperty::GetText() const { return OptionName(Value()); }

bool TklOptionProperty::SetText(const std::string& text) {
  int index = 0;
  // The list is tested first because the converter needs a reference to it.
  if (!options_ || !TklOptionConverter::OptionNameToIndex(text, *options_, index)) return false;
  if (index != Value()) SetValue(index);
  return true;
}

// Boolean -------------------------------------------------------------------------------

TklBooleanProperty::TklBooleanProperty(std::string name, bool value) : TklProperty(std::move(name)), value_(value) {}

void TklBooleanProperty::SetValueFrom(TqmPrimitive* holder) {
  if (auto* boolean = dynamic_cast<TqmBoolean*>(holder)) SetValue(boolean->Value());
}

// True is at position 0 and false at 1, so a position must not be read as the boolean's own
// number.
int TklBooleanProperty::GetOptions(std::vector<std::string>& options) const {
  options.clear();
  options.push_back(TrueText());
  options.push_back(FalseText());
  return OptionIndex();
}

std::string TklBooleanProperty::ValueToText(TqmPrimitive* holder) const {
  auto* boolean = dynamic_cast<TqmBoolean*>(holder);
  return boolean ? TklBooleanConverter::ChooseBooleanText(boolean->Value(), FalseText(), TrueText()) : std::string();
}

std::string TklBooleanProperty::GetText() const {
  // The converter takes the false text first, the reverse of the order in GetOptions; swapping the
  // two would invert the display.
  return TklBooleanConverter::ChooseBooleanText(Value(), FalseText(), TrueText());
}

// With true stored, a text matched as false passes the comparison and is stored; one matched as
// true returns true and stores nothing.
bool TklBooleanProperty::SetText(const std::string& text) {
  bool value = false;
  if (!TklBooleanConverter::MatchBooleanText(text, FalseText(), TrueText(), value)) return false;
  if (value != Value()) SetValue(value);
  return true;
}

void TklBooleanProperty::SetValue(bool value) {
  value_.SetValue(value);
  ValueStored();
}
