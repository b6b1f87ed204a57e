/*
 * These edit lines turn typed text into a value and back. The base edit ties its enter, exit, Home
 * and Return handling to two virtual calls, ParseText to take a text and GetDisplayText to show
 * one, so descendants supply just the conversion. The property edit passes both to a bound
 * property, strips a listed prefix first, and redraws whenever the property signals a change. The
 * typed edits each bind a property they own while constructing and unbind it before it is
 * destroyed. Signals go out through a messenger, which may be absent.
 */
#include "ui/KelPropertyEdits.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelValueProperties.h"
#include "drawing/KelVectorProperty.h"
#include "foundation/KelArguments.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeys.h"
#include "ui/KelMessengerForm.h"

#include <algorithm>

// Convert edit ------------------------------------------------------------------------

TklConvertEdit::TklConvertEdit(TklPlatformComponent* owner)
    : TklPlatformEdit(owner), messenger_(std::make_unique<TklMessenger>(this)) {
  // The event has to be declared on the edit itself, since KeyPress fires it and SetOnAccept fills
  // it by this name.
  DeclareEvent("OnAccept");
  SetEvent("OnEnter", TklPlatformEvent(this, TKL_OPERATION(TklConvertEdit, EnterHandler)));
  SetEvent("OnExit", TklPlatformEvent(this, TKL_OPERATION(TklConvertEdit, ExitHandler)));
}

// reset() empties the pointer before it deletes the messenger, so a signal fired during that
// teardown finds no messenger and FireReleasing just returns the lists.
TklConvertEdit::~TklConvertEdit() { messenger_.reset(); }

// Null is allowed: from then on FireReleasing releases its lists without firing.
void TklConvertEdit::SetMessenger(std::unique_ptr<TklMessenger> messenger) { messenger_ = std::move(messenger); }

bool TklConvertEdit::IsOnForm() const { return TklComponent::IsOnForm(const_cast<TklConvertEdit*>(this)); }

// With this default KeyPress takes its refusing branch on every Return, so a descendant must
// override it before anything can be accepted.
bool TklConvertEdit::ParseText(const std::string&) { return false; }

// Takes over both argument lists, so the caller must not release or reuse them afterwards. They
// have to go back even when nobody can be told, or they would leak.
void TklConvertEdit::FireReleasing(TklSIGArgs* args, TklSIGArgs* callerArgs, const TklSignalKey& signal) {
  if (!messenger_) {
    ReleaseSignalArgs(args);
    ReleaseSignalArgs(callerArgs);
    return;
  }
  messenger_->FireAndRelease(args, callerArgs, signal);
}

void TklConvertEdit::Fire(TklSIGArgs* args, const TklSignalKey& signal) { FireReleasing(args, nullptr, signal); }

void TklConvertEdit::SetOnAccept(TklPlatformEvent handler) {
  // An empty handler converts to false, so clearing OnAccept also gives Return back to the form.
  // Setting the event by name alone would skip this step.
  TklPlatformForm::SetTakesReturn(this, static_cast<bool>(handler));
  SetEvent("OnAccept", handler);
}

void TklConvertEdit::RefreshText() { SetText(GetDisplayText()); }

// The signal key names this very method, so receivers connect with the same key. The list taken
// here is handed on to FireReleasing, which leaves nothing to release.
void TklConvertEdit::SignalAccepted(TklSIGArgs* callerArgs) {
  FireReleasing(TklSIGArgs::TakeOne(this), callerArgs, TklSignalKey(this, TKL_OPERATION(TklConvertEdit, SignalAccepted)));
}

void TklConvertEdit::EnterHandler(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The text is replaced before selecting, so the selection covers the new text.
  RefreshText();
  SelectAll();
}

void TklConvertEdit::ExitHandler(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The result can be ignored: after a good text the refresh shows the new value, after a bad one
  // the value still held.
  ParseText(Text());
  RefreshText();
}

void TklConvertEdit::KeyDown(TklPlatformEventArgs& args) {
  TklPlatformEdit::KeyDown(args);
  if (args.Key != KeyHome) return;
  // The base ResetValue does nothing, so where no class overrides it Home just replaces half-typed
  // text with the current value's text.
  ResetValue();
  RefreshText();
  SelectAll();
  // The line would move the caret and drop the selection.
  args.Key = 0;
}

void TklConvertEdit::KeyPress(TklPlatformEventArgs& args) {
  TklPlatformEdit::KeyPress(args);
  if (args.Key != KeyReturn) return;
  // ParseText has already stored the value when it returns true, so the OnAccept handler, and
  // after it the receivers of the signal, find the new value and its formatted text. Selecting
  // after the handler also covers a text the handler changed.
  if (ParseText(Text())) {
    RefreshText();
    TklPlatformEventArgs accept;
    FireEvent("OnAccept", accept);
    SelectAll();
    SignalAccepted();
    args.Key = 0;
  } else {
    RefreshText();
    SelectAll();
  }
}

// Property edit -----------------------------------------------------------------------

TklPropertyEdit::TklPropertyEdit(TklPlatformComponent* owner) : TklConvertEdit(owner) {
  // Publishes the bound property as a messenger attribute, read and set through the two private
  // accessors. Without a messenger the spec stays null, which is why its users test it.
  if (TklMessenger* messenger = GetMessenger())
    dataPropertySpec_ = messenger->AddAttribute(this, typeid(TklProperty),
                                                TklAttributeGetter(this, TKL_OPERATION(TklPropertyEdit, DataPropertyValue)),
                                                TklAttributeSetter(this, TKL_OPERATION(TklPropertyEdit, SetDataPropertyValue)));
}

// Takes this edit off the property's handler list, since the property may outlive it.
TklPropertyEdit::~TklPropertyEdit() { Unbind(); }

TqmPrimitive* TklPropertyEdit::GetPrimitive() const { return property_ ? property_->ValuePrimitive() : nullptr; }

void TklPropertyEdit::SetPrimitive(TqmPrimitive* holder) {
  if (property_) property_->SetValueFrom(holder);
}

std::vector<std::string>& TklPropertyEdit::GetlegalPrefixes() {
  if (!legalPrefixes_) legalPrefixes_ = std::make_unique<std::vector<std::string>>();
  return *legalPrefixes_;
}

void TklPropertyEdit::Unbind() {
  if (!property_) return;
  // Disconnecting needs the pointer, so it comes before clearing it.
  property_->DisconnectTarget(this);
  property_ = nullptr;
}

void TklPropertyEdit::SetdataProperty(TklProperty* property) {
  // Binding the same property again must not connect the handlers twice.
  if (property == property_) return;
  Unbind();
  property_ = property;
  if (property_) {
    property_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(TklPropertyEdit, PropertyDestroyed)));
    property_->ConnectHandler(this, TklSignalKey(property_, TKL_OPERATION(TklProperty, SignalValueChanged)),
                              TklHandler(this, TKL_OPERATION(TklPropertyEdit, PropertyChanged)));
  }
  // With null bound, GetDisplayText falls back on the line's own text, so the last text stays
  // visible. The attribute is propagated last, when the new binding is complete.
  RefreshText();
  if (dataPropertySpec_) dataPropertySpec_->PropagateValue();
}

TklObject* TklPropertyEdit::DataPropertyValue() const { return property_; }

// An object that is not a property casts to null and so unbinds the current one.
void TklPropertyEdit::SetDataPropertyValue(TklObject* value) { SetdataProperty(dynamic_cast<TklProperty*>(value)); }

void TklPropertyEdit::RefreshText() { TklConvertEdit::RefreshText(); }

void TklPropertyEdit::SplitLegalPrefix(const std::string& text, std::string& prefix, std::string& rest) const {
  // The first match in list order wins, not the longest. With "@" listed before "@@", the text
  // "@@5" splits into "@" and "@5", so longer prefixes must be added first.
  prefix.clear();
  rest = text;
  if (!legalPrefixes_) return;
  for (const std::string& legal : *legalPrefixes_) {
    // Every text starts with an empty string, so an empty entry would end the search before the
    // later prefixes were tried.
    if (!legal.empty() && text.starts_with(legal)) {
      prefix = legal;
      rest = text.substr(legal.size());
      return;
    }
  }
}

void TklPropertyEdit::PropertyChanged(TklEventObject*, TklSIGArgs*) { RefreshText(); }

// The property is already going away, so it is only forgotten, not disconnected as in Unbind. The
// line keeps showing its last text.
void TklPropertyEdit::PropertyDestroyed(TklEventObject*, TklSIGArgs*) {
  property_ = nullptr;
  if (dataPropertySpec_) dataPropertySpec_->PropagateValue();
}

void TklPropertyEdit::AddLegalPrefix(const std::string& prefix) {
  std::vector<std::string>& prefixes = GetlegalPrefixes();
  if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(prefix);
}

void TklPropertyEdit::ClearLegalPrefixes() {
  // Emptied in place, so references from GetlegalPrefixes stay valid.
  if (legalPrefixes_) legalPrefixes_->clear();
}

std::string TklPropertyEdit::GetDisplayText() const { return property_ ? property_->GetText() : Text(); }

bool TklPropertyEdit::ParseText(const std::string& text) {
  std::string prefix;
  std::string rest;
  SplitLegalPrefix(text, prefix, rest);
  // With "@" listed, "@12" hands "12" to the property and leaves "@" in Prefix(). A refused text
  // keeps the earlier prefix, while each good one overwrites it, with an empty string if it had
  // none; this includes the parse on leaving the line.
  const bool parsed = property_ ? property_->SetText(rest) : true;
  if (parsed) prefix_ = prefix;
  return parsed;
}

// Typed edits -------------------------------------------------------------------------

TklFloatPropertyEdit::TklFloatPropertyEdit(TklPlatformComponent* owner)
    : TklPropertyEdit(owner), own_(std::make_unique<TklFloatProperty>(std::string(), 0.0)) {
  SetdataProperty(own_.get());
}

// Members are destroyed before the base destructor runs, so the property must be unbound here
// while it still exists. The integer and vector edits do the same.
TklFloatPropertyEdit::~TklFloatPropertyEdit() { SetdataProperty(nullptr); }

double TklFloatPropertyEdit::GetValue() const { return own_->Value(); }

void TklFloatPropertyEdit::SetValue(double value) {
  own_->SetValue(value);
  // Shows the value's text again even if setting it caused no change signal, for example over
  // half-typed text.
  RefreshText();
}

TqmFloat* TklFloatPropertyEdit::GetdataObject() const { return dynamic_cast<TqmFloat*>(own_->Tag()); }

void TklFloatPropertyEdit::SetdataObject(TqmFloat* holder) { own_->SetTag(holder); }

TklIntegerPropertyEdit::TklIntegerPropertyEdit(TklPlatformComponent* owner)
    : TklPropertyEdit(owner), own_(std::make_unique<TklIntegerProperty>(std::string(), 0)) {
  SetdataProperty(own_.get());
}

TklIntegerPropertyEdit::~TklIntegerPropertyEdit() { SetdataProperty(nullptr); }

std::int32_t TklIntegerPropertyEdit::GetValue() const { return own_->Value(); }

void TklIntegerPropertyEdit::SetValue(std::int32_t value) {
  own_->SetValue(value);
  RefreshText();
}

TqmInteger* TklIntegerPropertyEdit::GetdataObject() const { return dynamic_cast<TqmInteger*>(GetPrimitive()); }

// Unlike the float edit's tag, this copies the holder's value into the bound property.
void TklIntegerPropertyEdit::SetdataObject(TqmInteger* holder) { SetPrimitive(holder); }

TklVectorPropertyEdit::TklVectorPropertyEdit(TklPlatformComponent* owner)
    : TklPropertyEdit(owner), own_(std::make_unique<TklVectorProperty>(std::string(), TqmVector::ZeroVector())) {
  SetdataProperty(own_.get());
}

TklVectorPropertyEdit::~TklVectorPropertyEdit() { SetdataProperty(nullptr); }

TqmVectorRec TklVectorPropertyEdit::GetVector() const { return own_->Value(); }

void TklVectorPropertyEdit::SetVector(const TqmVectorRec& vector) {
  own_->SetValue(vector);
  RefreshText();
}

TqmPointRec TklVectorPropertyEdit::GetPoint() const { return TqmPoint::PointFromVector(GetVector()); }

void TklVectorPropertyEdit::SetPoint(const TqmPointRec& point) { SetVector(TqmVector::VectorFromPoint(point)); }

TqmVector* TklVectorPropertyEdit::GetDataVector() const { return dynamic_cast<TqmVector*>(GetPrimitive()); }

void TklVectorPropertyEdit::SetDataVector(TqmVector* holder) { SetPrimitive(holder); }

TqmContainedPoint* TklVectorPropertyEdit::PointHolder() {
  // The holder is a snapshot, overwritten by the next call. Writing to it does not reach the
  // vector; SetPointFrom does that.
  point_.SetValue(GetPoint());
  return &point_;
}

void TklVectorPropertyEdit::SetPointFrom(const TqmPoint* source) {
  if (source) SetPoint(source->GetValue());
}

TklVectorDimensionOption TklVectorPropertyEdit::GetdimensionsOption() const {
  return own_->Is2D() ? TklVectorDimensionOption::pp2D : TklVectorDimensionOption::pp3D;
}

void TklVectorPropertyEdit::SetdimensionsOption(TklVectorDimensionOption option) {
  own_->SetIs2D(option == TklVectorDimensionOption::pp2D);
  RefreshText();
}

void TklVectorPropertyEdit::ResetValue() { SetVector(TqmVector::ZeroVector()); }
