/*
 * Translates between a value object and its text through a dialog handler, keeping borrowed
 * pointers to both.
 */
#include "drawing/KelDialogProperty.h"

TklDialogProperty::TklDialogProperty(std::string name, TklDialogHandler* handler, TklObject* value)
    : TklProperty(std::move(name)), handler_(handler), value_(value) {}

std::string TklDialogProperty::ValueToText(TqmPrimitive*) const { return GetText(); }

std::string TklDialogProperty::GetText() const { return handler_ ? handler_->ValueObjectToText(value_) : std::string(); }

bool TklDialogProperty::SetText(const std::string& text) {
  // The handler works on a local copy of the pointer, so a failed conversion leaves value_ as it
  // was.
  TklObject* value = value_;
  if (!handler_ || !handler_->TextToValueObject(text, value)) return false;
  value_ = value;
  return true;
}

void TklDialogProperty::SetValue(TklObject* value) {
  value_ = value;
  ValueAttribute()->PropagateValue();
}
