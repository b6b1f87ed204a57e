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
// really run, however the caller spelled the class. The resolution reads the
// member pointer as the Itanium C++ ABI lays it out, which both GCC and Clang
// follow on x86 and x86-64.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__arm__) || defined(__aarch64__) || defined(_MSC_VER)
#error "TklBoundOperation reads member pointers in the x86 Itanium C++ ABI form"
#endif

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
    if (C* self = object) function_ = Resolve(self, operation, object_);
  }

  template <class T, class C>
  TklBoundOperation(const T* object, R (C::*operation)(A...) const) noexcept {
    if (const C* self = object) function_ = Resolve(self, operation, object_);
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

  // A member pointer under the Itanium C++ ABI (GCC and Clang on x86 and
  // x86-64): the function's address, or 1 + its offset in the vtable for a
  // virtual one, and the adjustment that turns the object into the `this`
  // the function expects.
  struct MemberPointer {
    std::ptrdiff_t Pointer;
    std::ptrdiff_t Adjustment;
  };

  template <class C, class Operation>
  static Function Resolve(const C* object, Operation operation, void*& self) noexcept {
    static_assert(sizeof(Operation) == sizeof(MemberPointer), "member pointers are not of the Itanium form");
    MemberPointer raw;
    std::memcpy(&raw, &operation, sizeof raw);
    char* adjusted = static_cast<char*>(const_cast<void*>(static_cast<const void*>(object))) + raw.Adjustment;
    self = adjusted;
    if constexpr (std::is_polymorphic_v<C>) {
      if (raw.Pointer & 1) {
        const char* vtable = *reinterpret_cast<const char* const*>(adjusted);
        return *reinterpret_cast<const Function*>(vtable + raw.Pointer - 1);
      }
    }
    return reinterpret_cast<Function>(raw.Pointer);
  }

  void* object_ = nullptr;
  Function function_ = nullptr;
};
