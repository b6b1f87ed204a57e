#pragma once
// The typed settings. Each keeps its current value and its default, both set
// to the built-in default when it is made, and is made through Create, which
// hands it to its manager (the global one when none is given).
//
// Setting a value stores it, fires the value-changed signal (always), and,
// when the value counts as changed, marks the manager modified, which saves
// the configuration file outside a batch when autosave is allowed.
//
// Text a number, vector or unit setting cannot read, the empty text
// included, changes nothing; during a load the load also notes the text, as
// it notes a value out of range, which sets the default. A Boolean setting
// reads every text (only "True" is true) and a string setting takes every
// text, so neither refuses any.

#include "foundation/KelGlobals.h"
#include "foundation/KelVector.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

template <class T>
class TklTypedGlobalVariable : public TklGlobalVariable {
 public:
  // The current value; reading it is noted with the manager.
  T Value() {
    NoteAccessed();
    return value_;
  }
  void SetValue(const T& value) {
    const T old = Value();
    value_ = value;
    SignalValueChanged();
    if (Differs(old, value_)) Manager()->SetModified(true);
  }
  const T& DefaultValue() const { return default_; }
  void ResetToDefault() override { SetValue(default_); }
  void StoreAsDefault() override { default_ = value_; }
  void WriteNameTo(TklBaseStream& stream) override;

 protected:
  TklTypedGlobalVariable(const T& defaultValue, std::string name, TklGlobalVariableManager* manager)
      : TklGlobalVariable(std::move(name), manager), value_(defaultValue), default_(defaultValue) {}
  // Whether a new value counts as a change of the old one.
  // Exact inequality; a type without it replaces this.
  virtual bool Differs(const T& a, const T& b) const {
    if constexpr (std::equality_comparable<T>) return a != b;
    else return true;
  }

 private:
  T value_;
  T default_;
};

// Writes the name as one line when the stream is a report stream.
void WriteSettingNameTo(TklBaseStream& stream, const std::string& name);

template <class T>
void TklTypedGlobalVariable<T>::WriteNameTo(TklBaseStream& stream) {
  WriteSettingNameTo(stream, Name());
}

// Decimal integer; the low 8 bits of a parsed integer are stored.
class TklByteGlobalVariable : public TklTypedGlobalVariable<std::uint8_t> {
 public:
  static TklByteGlobalVariable* Create(std::uint8_t defaultValue, std::string name,
                                       TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  void SetValueText(const std::string& text) override;

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;
};

class TklIntegerGlobalVariable : public TklTypedGlobalVariable<std::int32_t> {
 public:
  static TklIntegerGlobalVariable* Create(std::int32_t defaultValue, std::string name,
                                          TklGlobalVariableManager* manager = nullptr);
  // A setting whose value sizes memory or loops: text outside lowest ..
  // highest sets the default instead, and the manager notes the refused value
  // as a load problem.
  static TklIntegerGlobalVariable* CreateBounded(std::int32_t defaultValue, std::string name, std::int32_t lowest,
                                                 std::int32_t highest, TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  void SetValueText(const std::string& text) override;
  std::int32_t Lowest() const { return lowest_; }
  std::int32_t Highest() const { return highest_; }

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;

  std::int32_t lowest_ = std::numeric_limits<std::int32_t>::min();
  std::int32_t highest_ = std::numeric_limits<std::int32_t>::max();
};

// Fixed-point with 10 decimals (150 is 150.0000000000); any difference of
// the doubles is a change.
class TklFloatGlobalVariable : public TklTypedGlobalVariable<double> {
 public:
  static TklFloatGlobalVariable* Create(std::string name, double defaultValue,
                                        TklGlobalVariableManager* manager = nullptr);
  // A setting whose value sizes memory or loops: text that is not a number
  // within lowest .. highest sets the default instead, and the manager notes
  // the refused value as a load problem. A bound written out with the file's
  // 10 decimals still reads as the bound.
  static TklFloatGlobalVariable* CreateBounded(std::string name, double defaultValue, double lowest, double highest,
                                               TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  void SetValueText(const std::string& text) override;
  double Lowest() const { return lowest_; }
  double Highest() const { return highest_; }

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;

  bool bounded_ = false;
  double lowest_ = -std::numeric_limits<double>::infinity();
  double highest_ = std::numeric_limits<double>::infinity();
};

// "True" or "False"; exactly "True" reads as true, any other text as false.
class TklBooleanGlobalVariable : public TklTypedGlobalVariable<bool> {
 public:
  static TklBooleanGlobalVariable* Create(bool defaultValue, std::string name,
                                          TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  void SetValueText(const std::string& text) override;

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;
};

// The text itself. A value that would not survive the line format (blanks
// at either end, a line break, or a leading double quote) is written in
// double quotes with "\\", "\"", "\r" and "\n" escaped, and read back exactly.
class TklStringGlobalVariable : public TklTypedGlobalVariable<std::string> {
 public:
  static TklStringGlobalVariable* Create(std::string defaultValue, std::string name,
                                         TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  void SetValueText(const std::string& text) override;

  static std::string EncodeValue(const std::string& value);
  static std::string DecodeValue(const std::string& text);

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;
};

// X, Y and Z with 10 decimals, always separated by ", " in the file whatever
// the language; a vector within 1e-9 of the old one is no change.
class TklVectorGlobalVariable : public TklTypedGlobalVariable<TqmVectorRec> {
 public:
  static TklVectorGlobalVariable* Create(const TqmVectorRec& defaultValue, std::string name,
                                         TklGlobalVariableManager* manager = nullptr);
  std::string ValueText() override;
  // Reads "," as the separator, and also the language's separator that
  // older files may hold.
  void SetValueText(const std::string& text) override;

 protected:
  bool Differs(const TqmVectorRec& a, const TqmVectorRec& b) const override { return !a.SameAs(b); }

 private:
  using TklTypedGlobalVariable::TklTypedGlobalVariable;
};

// The typed-settings module: the converters the settings use, the autosave
// test, "Save Configuration" and "Show As Native", and the save at exit.
class TklGBLUtility {
 public:
  // The value of "Save Configuration" (true before it exists).
  static bool SaveConfigurationOn();
  static TklBooleanGlobalVariable* SaveConfiguration();
  static TklBooleanGlobalVariable* ShowAsNative();

  static void Initialize();
  // Writes the configuration file when "Save Configuration" is on.
  static void Finalize();
};
