#pragma once
// Value holders: small objects that stand for one boolean, number, integer
// or string so that it can be handed around, bound to an editor and read
// later without knowing where it lives. They are plain objects that fire no
// signals.
//
// A contained holder keeps its own value and may follow a source holder of
// the same kind, which it owns. A function holder asks a getter each time.

#include "foundation/KelRootObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class TqmPrimitive : public TklObject {
 public:
  TqmPrimitive() = default;
  TqmPrimitive(const TqmPrimitive&) = delete;
  TqmPrimitive& operator=(const TqmPrimitive&) = delete;
  ~TqmPrimitive() override = default;
  // Copies the holder state of Other; the base has none to copy.
  virtual void Assign(const TqmPrimitive& /*other*/) {}
};

// The kind bases. Clone gives an independent holder answering the same
// value, so that a copied source still has exactly one owner.
class TqmBoolean : public TqmPrimitive {
 public:
  virtual bool Value() const = 0;
  virtual std::unique_ptr<TqmBoolean> Clone() const = 0;
};

class TqmFloat : public TqmPrimitive {
 public:
  virtual double Value() const = 0;
  virtual std::unique_ptr<TqmFloat> Clone() const = 0;
};

class TqmInteger : public TqmPrimitive {
 public:
  virtual int Value() const = 0;
  virtual std::unique_ptr<TqmInteger> Clone() const = 0;
};

class TqmString : public TqmPrimitive {
 public:
  virtual std::string Value() const = 0;
  virtual std::unique_ptr<TqmString> Clone() const = 0;
};

// Keeps its own value and answers the source's value while a source is set.
// The holder owns its source and frees it with itself. SetSource hands the
// source it replaces back to the caller, who then owns it (discarding the
// result frees it). Assign copies the other's own value and gives this
// holder its own copy of the other's source, never a share of it.
template <class Kind, class T>
class TqmContainedHolder : public Kind {
 public:
  explicit TqmContainedHolder(T value) : value_(std::move(value)) {}

  T Value() const override { return source_ ? source_->Value() : value_; }
  // While a source is set the new own value is not visible.
  void SetValue(T value) { value_ = std::move(value); }
  std::unique_ptr<Kind> SetSource(std::unique_ptr<Kind> source) { return std::exchange(source_, std::move(source)); }

  // Other must be a contained holder of the same class; anything else is ignored.
  void Assign(const TqmPrimitive& other) override {
    const auto* same = dynamic_cast<const TqmContainedHolder*>(&other);
    if (!same || same == this) return;
    // Copied before anything is replaced: Other may be this holder's own source.
    std::unique_ptr<Kind> source = same->source_ ? same->source_->Clone() : nullptr;
    T value = same->value_;
    value_ = std::move(value);
    source_ = std::move(source);
  }

  std::unique_ptr<Kind> Clone() const override {
    auto copy = std::make_unique<TqmContainedHolder>(value_);
    copy->Assign(*this);
    return copy;
  }

 private:
  T value_;
  std::unique_ptr<Kind> source_;
};

using TqmContainedBoolean = TqmContainedHolder<TqmBoolean, bool>;
using TqmContainedFloat = TqmContainedHolder<TqmFloat, double>;
using TqmContainedInteger = TqmContainedHolder<TqmInteger, int>;
using TqmContainedString = TqmContainedHolder<TqmString, std::string>;

// Calls its getter each time it is asked; its value cannot be set. Without a
// getter it answers the kind's empty value. Assign keeps the base's empty
// behaviour.
template <class Kind, class T>
class TqmFunctionHolder : public Kind {
 public:
  using Getter = std::function<T()>;

  explicit TqmFunctionHolder(Getter getter) : getter_(std::move(getter)) {}
  // A getter method bound to its object; the object must outlive the holder.
  template <class Object>
  TqmFunctionHolder(const Object* object, T (Object::*getter)() const)
      : getter_([object, getter] { return (object->*getter)(); }) {}
  template <class Object>
  TqmFunctionHolder(Object* object, T (Object::*getter)())
      : getter_([object, getter] { return (object->*getter)(); }) {}

  T Value() const override { return getter_ ? getter_() : T{}; }
  std::unique_ptr<Kind> Clone() const override { return std::make_unique<TqmFunctionHolder>(getter_); }

 protected:
  Getter getter_;
};

using TqmFunctionBoolean = TqmFunctionHolder<TqmBoolean, bool>;
using TqmFunctionFloat = TqmFunctionHolder<TqmFloat, double>;

// The string function holder alone copies the other's getter on Assign.
class TqmFunctionString : public TqmFunctionHolder<TqmString, std::string> {
 public:
  using TqmFunctionHolder::TqmFunctionHolder;
  void Assign(const TqmPrimitive& other) override;
  std::unique_ptr<TqmString> Clone() const override;
};
