#pragma once
// A bound operation: one object together with one of its member functions,
// small enough to copy freely (two pointers) and cheap to call (one indirect
// call, no allocation).
//
// Connections are found and removed by identity, so two bound operations can
// be asked whether they name the same operation; the objects they are bound
// to are not compared (the connection keeps its target separately).
//
// The operation is resolved for the object's actual class when the bound
// operation is made, as a virtual call would resolve it: binding
// &TklEventObject::SignalChanged to an object whose class replaces that
// operation names the replacing one. Identity therefore follows what would
// really run, however the caller spelled the class. The resolution uses the
// compiler's documented extraction of the function behind a bound member
// pointer (GCC "bound member functions").

#include <cstddef>
#include <utility>

template <class Signature>
class TklBoundOperation;

template <class R, class... A>
class TklBoundOperation<R(A...)> {
 public:
  constexpr TklBoundOperation() noexcept = default;

  // Binds a member function to an object; an empty object gives an empty
  // (unassigned) operation.
  template <class T, class C>
  TklBoundOperation(T* object, R (C::*operation)(A...)) noexcept {
    if (C* self = object) {
      object_ = self;
      function_ = Resolve(self, operation);
    }
  }

  template <class T, class C>
  TklBoundOperation(const T* object, R (C::*operation)(A...) const) noexcept {
    if (const C* self = object) {
      object_ = const_cast<C*>(self);
      function_ = Resolve(self, operation);
    }
  }

  R operator()(A... args) const { return function_(object_, std::forward<A>(args)...); }

  bool IsAssigned() const noexcept { return function_ != nullptr; }
  explicit operator bool() const noexcept { return IsAssigned(); }

  // Same operation, whatever objects the two are bound to.
  bool SameOperation(const TklBoundOperation& other) const noexcept { return function_ == other.function_; }

  // The object the operation is bound to (adjusted to the class declaring it).
  void* Object() const noexcept { return object_; }

 private:
  using Function = R (*)(void*, A...);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  template <class C>
  static Function Resolve(C* object, R (C::*operation)(A...)) noexcept {
    using Exact = R (*)(C*, A...);
    return reinterpret_cast<Function>((Exact)(object->*operation));
  }
  template <class C>
  static Function Resolve(const C* object, R (C::*operation)(A...) const) noexcept {
    using Exact = R (*)(const C*, A...);
    return reinterpret_cast<Function>((Exact)(object->*operation));
  }
#pragma GCC diagnostic pop

  void* object_ = nullptr;
  Function function_ = nullptr;
};
