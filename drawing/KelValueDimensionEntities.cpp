/*
 * Holds the values of dimensions that draw nothing and offers each one to an editor as a property.
 * A setter stores the value, propagates the attribute and signals the change, in that order, so
 * whoever is told reads the new value. SetValueFrom takes a value out of a primitive holder and
 * goes through the same setter. Assign writes the member directly instead, so copying a value does
 * not run the setter's propagation and signal.
 */
#include "drawing/KelValueDimensionEntities.h"

#include "drawing/KelDialogProperty.h"
#include "drawing/KelValueProperties.h"
#include "foundation/KelOptionStrings.h"

// Label ---------------------------------------------------------------------------------

TklLabelDimensionEntity::TklLabelDimensionEntity(std::string name, std::string text)
    : TklDimensionEntity(std::move(name)), value_(std::move(text)) {}

// A null holder or one of another kind fails the cast and leaves the text, with no signal.
void TklLabelDimensionEntity::SetValueFrom(TqmPrimitive* holder) {
  if (auto* string = dynamic_cast<TqmString*>(holder)) SetText(string->Value());
}

TklProperty* TklLabelDimensionEntity::CreateProperty() {
  // The property starts with its own copy of the current name and text; LinkProperty then connects
  // it to this dimension.
  auto* property = new TklStringProperty(GetName(), GetText());
  LinkProperty(property);
  return property;
}

void TklLabelDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklLabelDimensionEntity>(source);
  TklDimensionEntity::Assign(source);
  value_.SetValue(other.GetText());
}

// There is no test for an unchanged text: setting the same one again propagates and signals again.
void TklLabelDimensionEntity::SetText(const std::string& text) {
  value_.SetValue(text);
  ValueAttribute()->PropagateValue();
  SignalValueChanged();
}

// Boolean -------------------------------------------------------------------------------

TklBooleanDimensionEntity::TklBooleanDimensionEntity(std::string name, bool value)
    : TklDimensionEntity(std::move(name)), value_(value) {}

void TklBooleanDimensionEntity::SetValueFrom(TqmPrimitive* holder) {
  if (auto* boolean = dynamic_cast<TqmBoolean*>(holder)) SetValue(boolean->Value());
}

TklProperty* TklBooleanDimensionEntity::CreateProperty() {
  auto* property = new TklBooleanProperty(GetName(), Value());
  LinkProperty(property);
  return property;
}

void TklBooleanDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklBooleanDimensionEntity>(source);
  TklDimensionEntity::Assign(source);
  // Bypasses SetValue, so listeners hear nothing of the new value from this step.
  value_.SetValue(other.Value());
}

void TklBooleanDimensionEntity::SetValue(bool value) {
  value_.SetValue(value);
  ValueAttribute()->PropagateValue();
  SignalValueChanged();
}

// Integer -------------------------------------------------------------------------------

TklIntegerDimensionEntity::TklIntegerDimensionEntity(std::string name, std::int32_t value)
    : TklDimensionEntity(std::move(name)), value_(value) {}

// The option dimension inherits this, so an integer holder sets its index too.
void TklIntegerDimensionEntity::SetValueFrom(TqmPrimitive* holder) {
  if (auto* integer = dynamic_cast<TqmInteger*>(holder)) SetValue(integer->Value());
}

TklProperty* TklIntegerDimensionEntity::CreateProperty() {
  auto* property = new TklIntegerProperty(GetName(), Value());
  LinkProperty(property);
  return property;
}

void TklIntegerDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklIntegerDimensionEntity>(source);
  TklDimensionEntity::Assign(source);
  value_.SetValue(other.Value());
}

// Any value is stored as given. For an option dimension that means the index is not checked
// against the list.
void TklIntegerDimensionEntity::SetValue(std::int32_t value) {
  value_.SetValue(value);
  ValueAttribute()->PropagateValue();
  SignalValueChanged();
}

// Option --------------------------------------------------------------------------------

TklOptionDimensionEntity::TklOptionDimensionEntity(std::string name, std::int32_t index, TklOptionStrings* options)
    : TklIntegerDimensionEntity(std::move(name), index), options_(options) {}

TklProperty* TklOptionDimensionEntity::CreateProperty() {
  // The property gets the same list pointer, not a copy of the names, so the list has to stay
  // alive while the property uses it.
  auto* property = new TklOptionProperty(GetName(), options_, Value());
  LinkProperty(property);
  return property;
}

void TklOptionDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklOptionDimensionEntity>(source);
  TklIntegerDimensionEntity::Assign(source);
  // An index has meaning just within its list, so the two are copied together; afterwards both
  // dimensions share one list.
  options_ = other.options_;
}

// Handles a missing list here; the index is passed on to NameObject unchecked.
TklObject* TklOptionDimensionEntity::OptionObject(int index) const {
  return options_ ? options_->NameObject(index) : nullptr;
}

// Dialog --------------------------------------------------------------------------------

TklDialogDimensionEntity::TklDialogDimensionEntity() : TklDialogDimensionEntity(std::string(), nullptr, nullptr) {}

// The default constructor delegates here, so dialogAttribute_, which has no initialiser in the
// class, is set whichever constructor runs.
TklDialogDimensionEntity::TklDialogDimensionEntity(std::string name, TklObject* value,
                                                   std::unique_ptr<TklEventObject> handler)
    : TklDimensionEntity(std::move(name)), value_(value), handler_(std::move(handler)) {
  // Writing through this attribute ends in SetValue and so in SetValueObject, with the same
  // propagation and signal as a direct call.
  dialogAttribute_ =
      AddAttribute(this, typeid(TklObject), TklAttributeGetter(this, TKL_OPERATION(TklDialogDimensionEntity, AttributeValue)),
                   TklAttributeSetter(this, TKL_OPERATION(TklDialogDimensionEntity, AttributeSetValue)));
}

// Frees the handler; the value object belongs to someone else and is left alone.
TklDialogDimensionEntity::~TklDialogDimensionEntity() = default;

TklProperty* TklDialogDimensionEntity::CreateProperty() {
  auto* property = new TklDialogProperty(GetName(), dynamic_cast<TklDialogHandler*>(handler_.get()), value_);
  LinkProperty(property);
  return property;
}

void TklDialogDimensionEntity::Assign(const TklEntity& source) {
  const auto& other = SourceAs<TklDialogDimensionEntity>(source);
  TklDimensionEntity::Assign(source);
  // Copies the pointer, so both dimensions then refer to one object.
  value_ = other.value_;
}

// Propagates dialogAttribute_ rather than ValueAttribute(), because the value is an object and
// this class supplies no primitive for it. Null is stored like any other value.
void TklDialogDimensionEntity::SetValueObject(TklObject* value) {
  value_ = value;
  dialogAttribute_->PropagateValue();
  SignalValueChanged();
}
