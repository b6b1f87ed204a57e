#pragma once
// The root of the program's exceptions: every Ekl/Ekx exception derives from
// it, so a caller can catch the program's own failures apart from others.

#include <stdexcept>
#include <string>

class EklException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
