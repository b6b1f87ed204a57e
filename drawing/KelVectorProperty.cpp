/*
 * Turns a vector into property text and back, with TklVectorConverter doing the formatting and
 * parsing and every store going through SetValue.
 */
#include "drawing/KelVectorProperty.h"

#include "foundation/KelConverter.h"

TklVectorProperty::TklVectorProperty(std::string name, const TqmVectorRec& vector)
    : TklProperty(std::move(name)), value_(vector), decimals_(DisplayDecimals()) {}

void TklVectorProperty::SetValueFrom(TqmPrimitive* holder) {
  // A null holder or one of another kind fails the cast and leaves the value alone.
  if (auto* vector = dynamic_cast<TqmVector*>(holder)) SetValue(vector->GetValue());
}

std::string TklVectorProperty::ValueToText(TqmPrimitive* holder) const {
  auto* vector = dynamic_cast<TqmVector*>(holder);
  return vector ? TklVectorConverter::VectorToText(vector->GetValue(), decimals_, is2D_) : std::string();
}

std::string TklVectorProperty::GetText() const { return TklVectorConverter::VectorToText(Value(), decimals_, is2D_); }

bool TklVectorProperty::SetText(const std::string& text) {
  TqmVectorRec vector = Value();
  // The current value is passed in as the starting point; unreadable text returns before anything
  // is stored.
  if (!TklVectorConverter::TextToVector(text, allowMissingZ_, is2D_, vector)) return false;
  if (!vector.SameAs(Value())) SetValue(vector);
  return true;
}

void TklVectorProperty::SetValue(const TqmVectorRec& value) {
  value_.SetValue(value);
  ValueStored();
}
