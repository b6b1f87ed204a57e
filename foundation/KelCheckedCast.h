#pragma once
// The checked cast of the program: an object that must be of a class is
// taken as that class, or the call fails with the class it really has.

#include "foundation/KelException.h"

// The object as T (const T for a const object); none stays none. Another
// class raises EklInvalidTypeError with its name.
template <class T, class U>
T* CheckedCast(U* object) {
  if (!object) return nullptr;
  auto* typed = dynamic_cast<T*>(object);
  if (!typed) throw EklInvalidTypeError(object->ClassName());
  return typed;
}
