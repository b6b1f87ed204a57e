#pragma once
// The checked cast of the program: an object that must be of a class is
// taken as that class, or the call fails with the class it really has.

#include "foundation/KelException.h"

#include <typeinfo>

// The object as T (const T for a const object); none stays none. Another
// class raises EklInvalidTypeError with its name.
template <class T, class U>
T* CheckedCast(U* object) {
  if (!object) return nullptr;
  auto* typed = dynamic_cast<T*>(object);
  if (!typed) throw EklInvalidTypeError(object->ClassName());
  return typed;
}

// As CheckedCast, but an object of exactly class T is taken at once by its
// type, without the search of the class tree: the common case of a list
// whose items are all of one class.
template <class T, class U>
T* CheckedCastExact(U* object) {
  if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
  return CheckedCast<T>(object);
}
