#pragma once
// Properties: named, editable values that a property editor shows as text and
// changes from text. Each keeps its value in a value holder, exposes that
// holder as its value attribute so editors and dimensions can bind to it, and
// fires the value-changed signal after every change. Groups of properties
// form the tree an editor shows.

#include "foundation/KelAttribute.h"
#include "foundation/KelPrimitive.h"

#include <string>
#include <vector>

class TklIntegerGlobalVariable;
class TklProperties;
class TklText;

class TklProperty : public TklAttributeObject {
 public:
  explicit TklProperty(std::string name);
  ~TklProperty() override = default;

  virtual std::string GetName() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual std::string GetCaption() const { return GetName(); }
  // The value holder; none in the base.
  virtual TqmPrimitive* ValuePrimitive() { return nullptr; }
  // Typed properties copy the value of a holder of their own kind, then
  // propagate and signal as their SetValue does; nothing for none.
  virtual void SetValueFrom(TqmPrimitive* holder) { (void)holder; }
  // A caller-supplied reference, not owned; cleared when this property is
  // told that the object is destroyed.
  virtual TklObject* Tag() const { return tag_; }
  virtual void SetTag(TklObject* tag) { tag_ = tag; }
  virtual bool HasOptions() const { return false; }
  virtual int OptionIndex() const { return -1; }
  virtual void SetOptionIndex(int index) { (void)index; }
  virtual bool HasDialog() const { return false; }
  virtual TklObject* ReferencedObject() const { return nullptr; }
  // The text of the holder's value in this property's text form.
  virtual std::string ValueToText(TqmPrimitive* holder) const = 0;
  virtual std::string GetText() const = 0;
  // False, the value unchanged, when the text cannot be read.
  virtual bool SetText(const std::string& text) = 0;
  virtual bool IsGroup() const { return false; }
  virtual TklProperties* AsGroup() { return nullptr; }
  // Replaces the list by the choices and answers the chosen index; the base
  // has no choices: -1, the list untouched.
  virtual int GetOptions(std::vector<std::string>& options) const {
    (void)options;
    return -1;
  }
  virtual void ExpandAll() {}
  virtual void CollapseAll() {}
  // Whether the property is this one or lies below it; expanded tells whether
  // a group on the way had to be opened.
  virtual bool Reveal(const TklProperty* property, bool& expanded);
  virtual bool Contains(const TklProperty* property) const { return property == this; }
  virtual TklProperty* Find(const TklProperty* property);
  // Writes the prefix and the class name as a line to the debug transcript.
  using TklAttributeObject::Dump;
  virtual void Dump(const std::string& prefix) const;
  // Signal [property]: the value changed.
  virtual void SignalValueChanged(TklSIGArgs* callerArgs = nullptr);
  // Signal [property]: an editor finished editing the property.
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;

  TklAttributeSpec* ValueAttribute() const { return valueAttribute_; }
  // Handler that releases the property, for a signal of the object it
  // belongs to (a dimension's destroyed signal).
  void ReleaseHandler(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

  // The setting "Display Decimals" (0 to kMaxDisplayDecimals, beyond which
  // a double has no digits left) and the wordings of true and false.
  static constexpr int kMaxDisplayDecimals = 18;
  static int DisplayDecimals();
  static std::string TrueText();
  static std::string FalseText();
  // Module start-up: the keyed texts and the setting above.
  static void Initialize();
  static void Finalize();

 protected:
  // Stores nothing itself: tells the bound attributes, then the dependents.
  void ValueStored();

 private:
  // The attribute is made in the constructor, where the virtual operations
  // are not yet this object's own, so it calls them through these.
  TklObject* AttributeValue() { return ValuePrimitive(); }
  void AttributeSetValue(TklObject* value) { SetValueFrom(dynamic_cast<TqmPrimitive*>(value)); }

  std::string name_;
  TklObject* tag_ = nullptr;
  TklAttributeSpec* valueAttribute_;
};
