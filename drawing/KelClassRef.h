#pragma once
// A class as a value, for filters and class counts: its identity, and a test
// for instances of it or of a class derived from it.

#include "foundation/KelRootObject.h"

#include <typeinfo>
#include <vector>

class TklClassRef {
 public:
  // The nil class.
  TklClassRef() = default;

  template <class T>
  static TklClassRef Of() {
    return TklClassRef(&typeid(T), [](const TklObject* object) { return dynamic_cast<const T*>(object) != nullptr; });
  }

  // The class of an object. Its instance test accepts objects of exactly that
  // class only, since the derived classes of a dynamic class are not known.
  static TklClassRef OfDynamic(const TklObject& object) { return TklClassRef(&typeid(object), nullptr); }

  bool IsAssigned() const { return type_ != nullptr; }
  const std::type_info* Type() const { return type_; }
  // The object is of this class or of a class derived from it.
  bool IsInstance(const TklObject* object) const { return object && (test_ ? test_(object) : IsExactClassOf(object)); }
  // The object's own class is this one; derived classes do not count.
  bool IsExactClassOf(const TklObject* object) const { return object && type_ && typeid(*object) == *type_; }

  friend bool operator==(const TklClassRef& a, const TklClassRef& b) {
    return a.type_ == b.type_ || (a.type_ && b.type_ && *a.type_ == *b.type_);
  }

 private:
  using Test = bool (*)(const TklObject*);
  TklClassRef(const std::type_info* type, Test test) : type_(type), test_(test) {}

  const std::type_info* type_ = nullptr;
  Test test_ = nullptr;
};

using TklClassList = std::vector<TklClassRef>;
