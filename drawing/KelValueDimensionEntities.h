#pragma once
// Dimensions of a text, a yes/no value, an integer, a choice from a list and
// an object edited through a dialog. None of them draws anything; they live
// in the display list so the dimension editor finds them with the others.

#include "drawing/KelDimensionEntity.h"

#include <cstdint>
#include <memory>

class TklOptionStrings;

class TklLabelDimensionEntity : public TklDimensionEntity {
 public:
  TklLabelDimensionEntity() = default;
  TklLabelDimensionEntity(std::string name, std::string text);
  ARCLUME_ENTITY_CLASS(TklLabelDimensionEntity)

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  TklProperty* CreateProperty() override;
  void Assign(const TklEntity& source) override;

  // Stores the text, propagates the value attribute and signals the change.
  virtual void SetText(const std::string& text);
  virtual std::string GetText() const { return value_.Value(); }

 private:
  TqmContainedString value_{std::string()};
};

class TklBooleanDimensionEntity : public TklDimensionEntity {
 public:
  TklBooleanDimensionEntity() = default;
  TklBooleanDimensionEntity(std::string name, bool value);
  ARCLUME_ENTITY_CLASS(TklBooleanDimensionEntity)

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  TklProperty* CreateProperty() override;
  void Assign(const TklEntity& source) override;

  virtual void SetValue(bool value);
  virtual bool Value() const { return value_.Value(); }

 private:
  TqmContainedBoolean value_{false};
};

class TklIntegerDimensionEntity : public TklDimensionEntity {
 public:
  TklIntegerDimensionEntity() = default;
  TklIntegerDimensionEntity(std::string name, std::int32_t value);
  ARCLUME_ENTITY_CLASS(TklIntegerDimensionEntity)

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  TklProperty* CreateProperty() override;
  void Assign(const TklEntity& source) override;

  virtual void SetValue(std::int32_t value);
  virtual std::int32_t Value() const { return value_.Value(); }

 private:
  TqmContainedInteger value_{0};
};

// The value is the index of the chosen option.
class TklOptionDimensionEntity : public TklIntegerDimensionEntity {
 public:
  TklOptionDimensionEntity() = default;
  // The option list is not owned.
  TklOptionDimensionEntity(std::string name, std::int32_t index, TklOptionStrings* options);
  ARCLUME_ENTITY_CLASS(TklOptionDimensionEntity)

  TklProperty* CreateProperty() override;
  void Assign(const TklEntity& source) override;

  // The object attached to the option; none without options.
  virtual TklObject* OptionObject(int index) const;
  TklOptionStrings* Options() const { return options_; }

 private:
  TklOptionStrings* options_ = nullptr;
};

// The value is an object (not owned) that a dialog handler (owned) shows as
// text and reads from text. Its own attribute carries the object.
class TklDialogDimensionEntity : public TklDimensionEntity {
 public:
  TklDialogDimensionEntity();
  TklDialogDimensionEntity(std::string name, TklObject* value, std::unique_ptr<TklEventObject> handler);
  ~TklDialogDimensionEntity() override;
  ARCLUME_ENTITY_CLASS(TklDialogDimensionEntity)

  // A dialog property over the handler; a handler that is no dialog handler
  // gives a property that shows nothing and reads nothing.
  TklProperty* CreateProperty() override;
  // The value object only; the handler stays with its dimension.
  void Assign(const TklEntity& source) override;

  // Both store the object, propagate the dialog attribute and signal.
  virtual void SetValueObject(TklObject* value);
  virtual void SetValue(TklObject* value) { SetValueObject(value); }
  virtual TklObject* Value() const { return value_; }
  TklAttributeSpec* DialogAttribute() const { return dialogAttribute_; }
  TklEventObject* Handler() const { return handler_.get(); }

 private:
  TklObject* AttributeValue() { return Value(); }
  void AttributeSetValue(TklObject* value) { SetValue(value); }

  TklObject* value_ = nullptr;
  std::unique_ptr<TklEventObject> handler_;
  TklAttributeSpec* dialogAttribute_;
};
