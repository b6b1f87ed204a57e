#pragma once
// The exception families of the program all derive from EklException, so a
// caller that only wants to report a failure catches that one class.

#include <stdexcept>
#include <string>

class EklException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside a list, or a list that is full.
class EklListIndexError : public EklException {
 public:
  explicit EklListIndexError(int index)
      : EklException("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}
  int Index() const { return index_; }

 private:
  int index_;
};

// An object that is not of the class an operation needs.
class EklInvalidTypeError : public EklException {
 public:
  explicit EklInvalidTypeError(const std::string& className)
      : EklException("Invalid type: " + className) {}
};
