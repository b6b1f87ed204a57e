#pragma once
// Exceptions of the file streams and line readers.

#include "foundation/KelException.h"

// A file stream could not create its file, or a write failed. The message is
// the wording of the keyed text of the failing step.
class EkxFileStreamException : public EklException {
 public:
  using EklException::EklException;
};

// A block read of the binary reader failed.
class EkxFileReadException : public EklException {
 public:
  EkxFileReadException() : EklException("") {}
  using EklException::EklException;
};

// A reader could not open its file.
class EkxFileOpenFailedException : public EkxFileReadException {
 public:
  EkxFileOpenFailedException() = default;
};

// The text reader was asked for a line past the end, or a line read failed.
class EkxFileReadFailedException : public EkxFileReadException {
 public:
  EkxFileReadFailedException() : EkxFileReadException("File read failed") {}
};
