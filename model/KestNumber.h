#pragma once
// Field adapters: each binds one variable of the caller for one write or read
// and knows the payload of its record. An adapter keeps the payload bytes
// itself and stores them into the variable only after a complete read, so a
// failed read leaves the variable as it was.
//
// Adapters live for one field and nothing observes them, so they are plain
// objects: an event object's destroyed signal for every field would cost more
// than the field itself.

#include "foundation/KelRootObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Kind codes of the adapters.
enum class NumberKind : std::uint8_t { Base = 0, Integer = 1, Float = 2, Boolean = 4, String = 6, Byte = 8, Structure = 10 };

class NumberTyp : public TklObject {
 public:
  ~NumberTyp() override = default;
  // A copy bound to the same variable.
  virtual std::unique_ptr<NumberTyp> Clone() const = 0;
  virtual std::string GetText() const { return {}; }
  // Sets the variable from its text form; true when the text does not parse.
  virtual bool SetText(const std::string& text);
  virtual NumberKind Kind() const { return NumberKind::Base; }
  virtual double GetFloat() const { return 0.0; }
  virtual void SetFloat(double /*value*/) {}

  // The payload: its size, where its bytes lie, and how many bytes fit there.
  virtual std::size_t DataSize() const = 0;
  virtual std::uint8_t* DataPointer() = 0;
  virtual std::size_t DataCapacity() const { return DataSize(); }
  // Whether a record of another size than DataSize is accepted on reading.
  virtual bool IsVariableSize() const { return false; }
  bool IsFixedSize() const { return !IsVariableSize(); }
  // Fills the payload from the variable.
  virtual void BeforeWrite() {}
  // Stores the payload into the variable once count payload bytes were read.
  virtual void AfterRead(std::size_t /*count*/) {}
};

// An integer kind of 1 or 4 bytes.
template <typename T, NumberKind K>
class NumberIntegerBaseTyp : public NumberTyp {
 public:
  explicit NumberIntegerBaseTyp(T& variable) : variable_(&variable) {}
  std::string GetText() const override;
  bool SetText(const std::string& text) override;
  NumberKind Kind() const override { return K; }
  double GetFloat() const override { return static_cast<double>(*variable_); }
  // Rounds to the nearest integer; values outside the range are clamped.
  void SetFloat(double value) override;
  std::size_t DataSize() const override { return sizeof(T); }
  std::uint8_t* DataPointer() override { return bytes_.data(); }
  void BeforeWrite() override;
  void AfterRead(std::size_t count) override;
  T GetValue() const { return *variable_; }

 protected:
  T* variable_;
  std::array<std::uint8_t, sizeof(T)> bytes_{};
};

class NumberByteTyp final : public NumberIntegerBaseTyp<std::uint8_t, NumberKind::Byte> {
 public:
  using NumberIntegerBaseTyp::NumberIntegerBaseTyp;
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberByteTyp>(*variable_); }
};

class NumberIntTyp final : public NumberIntegerBaseTyp<std::int32_t, NumberKind::Integer> {
 public:
  using NumberIntegerBaseTyp::NumberIntegerBaseTyp;
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberIntTyp>(*variable_); }
  void SetValue(std::int32_t value) { *variable_ = value; }
};

class NumberLongintTyp final : public NumberIntegerBaseTyp<std::int32_t, NumberKind::Integer> {
 public:
  using NumberIntegerBaseTyp::NumberIntegerBaseTyp;
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberLongintTyp>(*variable_); }
};

// A double with a number of decimals for its text form.
class NumberFloatTyp final : public NumberTyp {
 public:
  NumberFloatTyp(double& variable, int decimals) : variable_(&variable), decimals_(decimals) {}
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberFloatTyp>(*variable_, decimals_); }
  // Fixed-point with the adapter's decimals.
  std::string GetText() const override;
  bool SetText(const std::string& text) override;
  // The fixed-point text without trailing zeros, keeping one digit after the
  // point: with 16 decimals 1.5 gives "1.5" and 2 gives "2.0".
  std::string GetCompactText() const;
  NumberKind Kind() const override { return NumberKind::Float; }
  double GetFloat() const override { return *variable_; }
  void SetFloat(double value) override { *variable_ = value; }
  std::size_t DataSize() const override { return 8; }
  std::uint8_t* DataPointer() override { return bytes_.data(); }
  void BeforeWrite() override;
  void AfterRead(std::size_t count) override;

 private:
  double* variable_;
  int decimals_;
  std::array<std::uint8_t, 8> bytes_{};
};

// n bytes at an address, written and read as they lie.
class NumberStructureTyp final : public NumberTyp {
 public:
  NumberStructureTyp(void* address, std::size_t size) : address_(static_cast<std::uint8_t*>(address)), size_(size) {}
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberStructureTyp>(address_, size_); }
  NumberKind Kind() const override { return NumberKind::Structure; }
  std::size_t DataSize() const override { return size_; }
  std::uint8_t* DataPointer() override { return address_; }

 private:
  std::uint8_t* address_;
  std::size_t size_;
};

// A string kept in a short string: a length byte and the characters. A record
// of any size is accepted; a length byte that claims more characters than the
// record holds gives the characters that are there.
class NumberStringTyp : public NumberTyp {
 public:
  explicit NumberStringTyp(std::string& variable) : variable_(&variable) {}
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberStringTyp>(*variable_); }
  std::string GetText() const override { return *variable_; }
  bool SetText(const std::string& text) override;
  NumberKind Kind() const override { return NumberKind::String; }
  std::size_t DataSize() const override { return std::size_t{short_[0]} + 1; }
  std::uint8_t* DataPointer() override { return short_.data(); }
  std::size_t DataCapacity() const override { return short_.size(); }
  bool IsVariableSize() const override { return true; }
  // Copies the variable into the short string, cut to MaxLength characters.
  void BeforeWrite() override;
  void AfterRead(std::size_t count) override;

 protected:
  // At most 254 characters, so that the payload fits the record's size byte.
  virtual std::size_t MaxLength() const;

  std::string* variable_;

 private:
  std::array<std::uint8_t, 256> short_{};
};

// A string written with at most a given number of characters.
class NumberFixedStringTyp final : public NumberStringTyp {
 public:
  NumberFixedStringTyp(std::string& variable, std::size_t maxLength) : NumberStringTyp(variable), max_(maxLength) {}
  std::unique_ptr<NumberTyp> Clone() const override;

 protected:
  std::size_t MaxLength() const override;

 private:
  std::size_t max_;
};

// A boolean stored as one byte, 0 or 1; any other byte reads as true.
class NumberBooleanTyp final : public NumberTyp {
 public:
  explicit NumberBooleanTyp(bool& variable) : variable_(&variable) {}
  std::unique_ptr<NumberTyp> Clone() const override { return std::make_unique<NumberBooleanTyp>(*variable_); }
  // The keyed texts "TRUE_STR" and "FALSE_STR".
  std::string GetText() const override;
  // Setting from text does nothing and succeeds.
  bool SetText(const std::string& /*text*/) override { return false; }
  NumberKind Kind() const override { return NumberKind::Boolean; }
  std::size_t DataSize() const override { return 1; }
  std::uint8_t* DataPointer() override { return &byte_; }
  void BeforeWrite() override { byte_ = *variable_ ? 1 : 0; }
  void AfterRead(std::size_t count) override;
  bool GetValue() const { return *variable_; }
  void SetValue(bool value) { *variable_ = value; }

 private:
  bool* variable_;
  std::uint8_t byte_ = 0;
};
