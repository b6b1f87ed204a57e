#pragma once
// A bound operation: one object together with one of its member functions,
// small enough to copy freely (three pointers) and cheap to call (one
// indirect call, then the member call, virtual where the function is).
//
//   TklHandler(this, TKL_OPERATION(Observer, SourceChanged))
//
// Connections are found and removed by identity, so two bound operations can
// be asked whether they name the same operation; the objects they are bound
// to are not compared (the connection keeps its target separately).
//
// Identity is the operation's name with its signature (the bound operation's
// type). A call through a member pointer runs what a virtual call would, and
// a replacing function keeps the name of the one it replaces, so a key names
// the operation that really fires however the caller spelled the class:
// binding TklEventObject::SignalChanged to an object whose class replaces it
// is the same operation as binding the replacing one. Standard C++ cannot
// compare pointers to virtual member functions (the result is unspecified),
// hence the name. Two functions of one name where one hides the other
// without replacing it are not told apart: give them different names.

#include <cstddef>
#include <type_traits>
#include <utility>

// A member function's name as a template argument.
template <std::size_t N>
struct TklOperationName {
  constexpr TklOperationName(const char (&text)[N]) noexcept {
    for (std::size_t i = 0; i < N; ++i) Text[i] = text[i];
  }
  char Text[N] = {};
};

// One object per name in the program: its address is the identity.
template <TklOperationName Name>
struct TklOperationIdentity {
  static constexpr char Value = 0;
};

// A member function together with its name: made by TKL_OPERATION. (The
// name TklOperation belongs to the commands' named operations.)
template <auto Member, TklOperationName Name>
struct TklNamedMember {};

// Names a member function of a class for a bound operation.
#define TKL_OPERATION(Class, Name) (TklNamedMember<&Class::Name, TklOperationName(#Name)>{})

template <class Signature>
class TklBoundOperation;

template <class R, class... A>
class TklBoundOperation<R(A...)> {
 public:
  constexpr TklBoundOperation() noexcept = default;

  // Binds a member function to an object; an empty object gives an empty
  // (unassigned) operation.
  template <class T, auto Member, TklOperationName Name>
  TklBoundOperation(T* object, TklNamedMember<Member, Name>) noexcept {
    using Traits = MemberTraits<decltype(Member)>;
    using C = typename Traits::Class;
    static_assert(std::is_same_v<typename Traits::Signature, R(A...)>,
                  "the member function does not have the bound operation's signature");
    if (object) {
      if constexpr (Traits::IsConst) {
        const C* self = object;
        object_ = const_cast<void*>(static_cast<const void*>(self));
      } else {
        C* self = object;
        object_ = static_cast<void*>(self);
      }
      function_ = &Call<C, Member, Traits::IsConst>;
      identity_ = &TklOperationIdentity<Name>::Value;
    }
  }

  R operator()(A... args) const { return function_(object_, std::forward<A>(args)...); }

  bool IsAssigned() const noexcept { return function_ != nullptr; }
  explicit operator bool() const noexcept { return IsAssigned(); }

  // Same operation, whatever objects the two are bound to.
  bool SameOperation(const TklBoundOperation& other) const noexcept { return identity_ == other.identity_; }

  // What SameOperation compares: a record that only ever compares keeps this
  // alone.
  const char* Identity() const noexcept { return identity_; }

  // The object the operation is bound to (adjusted to the class declaring it).
  void* Object() const noexcept { return object_; }

 private:
  using Function = R (*)(void*, A...);

  template <class M>
  struct MemberTraits;
  template <class C, class MR, class... MA>
  struct MemberTraits<MR (C::*)(MA...)> {
    using Class = C;
    using Signature = MR(MA...);
    static constexpr bool IsConst = false;
  };
  template <class C, class MR, class... MA>
  struct MemberTraits<MR (C::*)(MA...) const> {
    using Class = C;
    using Signature = MR(MA...);
    static constexpr bool IsConst = true;
  };

  template <class C, auto Member, bool IsConst>
  static R Call(void* object, A... args) {
    if constexpr (IsConst) {
      return (static_cast<const C*>(object)->*Member)(std::forward<A>(args)...);
    } else {
      return (static_cast<C*>(object)->*Member)(std::forward<A>(args)...);
    }
  }

  void* object_ = nullptr;
  Function function_ = nullptr;
  const char* identity_ = nullptr;
};

// A member function with its name, bound later to objects given as Base*
// (each really of the function's class): a collection subscribes every item
// to one signal this way.
template <class Base, class Signature>
class TklUnboundOperation {
 public:
  using Bound = TklBoundOperation<Signature>;

  constexpr TklUnboundOperation() noexcept = default;
  template <auto Member, TklOperationName Name>
  TklUnboundOperation(TklNamedMember<Member, Name>) noexcept
      : bind_(&BindTo<Member, Name>), identity_(&TklOperationIdentity<Name>::Value) {}

  Bound Bind(Base* object) const { return bind_ ? bind_(object) : Bound(); }
  bool SameOperation(const TklUnboundOperation& other) const noexcept { return identity_ == other.identity_; }

 private:
  template <class M>
  struct ClassOf;
  template <class C, class R, class... A>
  struct ClassOf<R (C::*)(A...)> {
    using Type = C;
  };

  template <auto Member, TklOperationName Name>
  static Bound BindTo(Base* object) {
    using C = typename ClassOf<decltype(Member)>::Type;
    return Bound(static_cast<C*>(object), TklNamedMember<Member, Name>{});
  }

  Bound (*bind_)(Base*) = nullptr;
  const char* identity_ = nullptr;
};
