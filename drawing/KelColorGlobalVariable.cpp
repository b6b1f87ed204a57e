/*
 * Keeps one colour setting and carries it to and from its decimal text. Loading text and resetting
 * to the default both end in SetValue, so hooks, signal and modified mark behave alike for each.
 */
#include "drawing/KelColorGlobalVariable.h"

#include "foundation/KelConverter.h"

#include <cstdint>

TklColorGlobalVariable* TklColorGlobalVariable::Create(TklColor defaultColor, std::string name,
                                                       TklGlobalVariableManager* manager) {
  return new TklColorGlobalVariable(defaultColor, std::move(name), manager);
}

TklColorGlobalVariable::TklColorGlobalVariable(TklColor defaultColor, std::string name,
                                               TklGlobalVariableManager* manager)
    : TklGlobalVariable(std::move(name), manager), value_(defaultColor), default_(defaultColor) {}

std::string TklColorGlobalVariable::ValueText() {
  return TklIntegerConverter::IntegerToText(static_cast<std::int32_t>(Value()));
}

void TklColorGlobalVariable::SetValueText(const std::string& text) {
  std::int32_t parsed = 0;
  // Refused text returns before SetValue, so neither the setter hook nor the value-changed signal
  // runs from here.
  if (!TklIntegerConverter::TextToInteger(text, parsed)) return RefuseLoadedText(WhyNotANumber(text, true), text);
  // The top byte of a colour is 0; a number outside that is no colour.
  if (parsed < 0 || parsed > static_cast<std::int32_t>(ColorWhite))
    return RefuseLoadedText(TklLoadFailure::ValueOutOfRange, text);
  SetValue(static_cast<TklColor>(parsed));
}

void TklColorGlobalVariable::ResetToDefault() { SetValue(default_); }

// Reads through Value(), so a getter hook's present colour becomes the default.
void TklColorGlobalVariable::StoreAsDefault() { default_ = Value(); }

TklColor TklColorGlobalVariable::Value() {
  if (getter_) value_ = getter_();
  return value_;
}

void TklColorGlobalVariable::SetValue(TklColor color) {
  // Must be read before value_ is overwritten: with a getter hook, the comparison below is then
  // against the hook's colour.
  const TklColor old = Value();
  value_ = color;
  if (setter_) setter_(color);
  SignalValueChanged();
  if (color != old) Manager()->SetModified(true);
}
