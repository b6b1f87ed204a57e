#pragma once
// The root of the program's classes: anything that collections hold, argument
// lists refer to and connections target.

#include <string>
#include <typeinfo>

class TklEventObject;

class TklObject {
 public:
  TklObject() = default;
  TklObject(const TklObject&) = default;
  TklObject& operator=(const TklObject&) = default;
  virtual ~TklObject() = default;

  // The object's class name as written in the source ("TklCollection").
  std::string ClassName() const { return ClassNameOf(typeid(*this)); }
  static std::string ClassNameOf(const std::type_info& type);

  // The object as an event object, or none; cheaper than a dynamic_cast on the
  // paths that ask it for every connection.
  virtual TklEventObject* AsEventObject() { return nullptr; }
};
