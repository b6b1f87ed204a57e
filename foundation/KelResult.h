#pragma once
// The outcome of an operation that can fail for a reason the user must be
// told: loading, inserting, saving or exporting a file. It holds either the
// value made (nothing for TklResult<>) or the reason it could not be made,
// whose Text a window shows as it is. True means success, so a caller
// writes `if (!result) Show(result.Reason());` and never has to remember
// which way a bool points; it cannot be dropped unread.

#include "foundation/KelLoadError.h"

#include <optional>
#include <utility>

template <class T = void>
class [[nodiscard]] TklResult {
 public:
  // Success with the value.
  TklResult(T value) : value_(std::move(value)) {}
  // Failure for the reason, which should name one (Failed()).
  TklResult(TklLoadError reason) : reason_(std::move(reason)) {}

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // The value of a success.
  T& Value() { return *value_; }
  const T& Value() const { return *value_; }
  // Hands the value of a success over to the caller.
  T Take() { return std::move(*value_); }
  // Why it failed; no failure on a success.
  const TklLoadError& Reason() const { return reason_; }

 private:
  std::optional<T> value_;
  TklLoadError reason_;
};

template <>
class [[nodiscard]] TklResult<void> {
 public:
  // Success.
  TklResult() = default;
  // Failure for the reason, which should name one (Failed()).
  TklResult(TklLoadError reason) : reason_(std::move(reason)), ok_(false) {}

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const TklLoadError& Reason() const { return reason_; }

 private:
  TklLoadError reason_;
  bool ok_ = true;
};
