#pragma once
// Properties of a string, an integer, a choice from a list and a yes/no
// value. Each owns its value holder. SetValue stores the value, carries it
// along the value attribute's bindings and fires the value-changed signal;
// SetText does so only when the text reads as a different value.

#include "drawing/KelProperty.h"

#include <cstdint>
#include <string>

class TklOptionStrings;

class TklStringProperty : public TklProperty {
 public:
  TklStringProperty(std::string name, std::string text);

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override { return Value(); }
  // Any text is a string: always true.
  bool SetText(const std::string& text) override;

  virtual std::string Value() const { return value_.Value(); }
  virtual void SetValue(const std::string& value);

 private:
  TqmContainedString value_;
};

class TklIntegerProperty : public TklProperty {
 public:
  TklIntegerProperty(std::string name, std::int32_t value);

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  int OptionIndex() const override { return Value(); }
  void SetOptionIndex(int index) override { SetValue(index); }
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override;
  bool SetText(const std::string& text) override;

  virtual std::int32_t Value() const { return value_.Value(); }
  virtual void SetValue(std::int32_t value);

 private:
  TqmContainedInteger value_;
};

// The value is the index of the chosen option, shown by its name.
class TklOptionProperty : public TklIntegerProperty {
 public:
  // The option list is not owned.
  TklOptionProperty(std::string name, TklOptionStrings* options, std::int32_t index);

  bool HasOptions() const override { return true; }
  int GetOptions(std::vector<std::string>& options) const override;
  // An integer holder's option; a string holder gives this property's own.
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override;
  // The exact option name; of equal names the last one wins.
  bool SetText(const std::string& text) override;

  TklOptionStrings* Options() const { return options_; }

 private:
  std::string OptionName(int index) const;

  TklOptionStrings* options_;
};

// Shown as the wordings of "TRUE_STR" and "FALSE_STR"; as options, true is
// index 0 and false index 1.
class TklBooleanProperty : public TklProperty {
 public:
  TklBooleanProperty(std::string name, bool value);

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  bool HasOptions() const override { return true; }
  int GetOptions(std::vector<std::string>& options) const override;
  int OptionIndex() const override { return Value() ? 0 : 1; }
  void SetOptionIndex(int index) override { SetValue(index == 0); }
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override;
  // Exactly one of the two wordings, the false one tried first.
  bool SetText(const std::string& text) override;

  virtual bool Value() const { return value_.Value(); }
  virtual void SetValue(bool value);

 private:
  TqmContainedBoolean value_;
};
