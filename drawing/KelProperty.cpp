/*
 * Gives a single property its place in the tree, its bindable value attribute and its change
 * signals. A stored value is first propagated through the attribute and then announced by signal.
 * The display texts and the decimal count come from settings shared by all properties, filled by
 * Initialize and dropped by Finalize, with built-in defaults whenever they are not set.
 */
#include "drawing/KelProperty.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"

namespace {

struct PropertySettings {
  TklText* TrueText = nullptr;
  TklText* FalseText = nullptr;
  TklIntegerGlobalVariable* DisplayDecimals = nullptr;
};

PropertySettings& Settings() {
  static PropertySettings settings;
  return settings;
}

}  // namespace

TklProperty::TklProperty(std::string name) : name_(std::move(name)) {
  valueAttribute_ = AddAttribute(this, typeid(TqmPrimitive), TklAttributeGetter(this, TKL_OPERATION(TklProperty, AttributeValue)),
                                 TklAttributeSetter(this, TKL_OPERATION(TklProperty, AttributeSetValue)));
}

bool TklProperty::Reveal(const TklProperty* property, bool& expanded) {
  if (property != this) return false;
  expanded = false;
  return true;
}

// The caller's pointer is const, so the match is returned as this, which gives back a modifiable
// property.
TklProperty* TklProperty::Find(const TklProperty* property) { return property == this ? this : nullptr; }

void TklProperty::Dump(const std::string& prefix) const {
  if (TqnTranscript* transcript = TklDebug::Transcript()) transcript->WriteLine(prefix + ClassName());
}

void TklProperty::SignalValueChanged(TklSIGArgs* callerArgs) {
  // The key names this very method, so the signal is identified by the object and the operation
  // together; the two signals stay distinct only while each names its own method.
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklProperty, SignalValueChanged)));
}

void TklProperty::SignalChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklProperty, SignalChanged)));
}

void TklProperty::ReleaseHandler(TklEventObject*, TklSIGArgs*) { Release(); }

void TklProperty::ObjectDestroyed(TklEventObject* object) {
  // The tag is a plain pointer to an object that lives elsewhere, so it has to be cleared here or
  // it would dangle once that object is gone.
  if (object && tag_ == object) tag_ = nullptr;
  TklAttributeObject::ObjectDestroyed(object);
}

void TklProperty::ValueStored() {
  // What the value is bound to may release this property (an editor that
  // rebuilds its rows when the dimension it edits redraws): it is freed
  // only once the change has been passed on.
  CallProtected([this] {
    // The bound value is updated before the signal goes out, so listeners run after the
    // propagation.
    valueAttribute_->PropagateValue();
    SignalValueChanged();
  });
}

// Module -------------------------------------------------------------------------------

int TklProperty::DisplayDecimals() {
  TklIntegerGlobalVariable* setting = Settings().DisplayDecimals;
  // Before Initialize and after Finalize the pointer is null, and the fallback of 2 equals the
  // default registered there.
  return setting ? setting->Value() : 2;
}

std::string TklProperty::TrueText() {
  TklText* text = Settings().TrueText;
  return text ? text->GetText() : "True";
}

std::string TklProperty::FalseText() {
  TklText* text = Settings().FalseText;
  return text ? text->GetText() : "False";
}

void TklProperty::Initialize() {
  // Settings returns a reference to the one shared record, so these assignments reach the three
  // getters.
  PropertySettings& settings = Settings();
  settings.TrueText = CurrentTextClass::CreateText("TRUE_STR", "True");
  settings.FalseText = CurrentTextClass::CreateText("FALSE_STR", "False");
  settings.DisplayDecimals = TklIntegerGlobalVariable::CreateBounded(2, "Display Decimals", 0, kMaxDisplayDecimals);
}

// The text layer and the settings manager free what they registered.
void TklProperty::Finalize() { Settings() = {}; }
