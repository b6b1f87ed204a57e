#pragma once
// An edit line for a number. Typing passes digits and Backspace; "," or "."
// becomes the decimal point when decimals are allowed and the text has
// none yet; "-" turns the sign of the number over (when negatives are
// allowed), keeping the caret on the same digit; every other key is
// swallowed. The range is not enforced while typing: a reader of the value
// brings it into range itself.
//
// Numbers read and write "." as the decimal point whatever the locale, as
// everywhere in the program.
//
// Windowed: a control. Main thread only.

#include "platform/KelPlatformTextControls.h"

#include <cstdint>
#include <string>

class TNumEdit : public TklPlatformEdit {
 public:
  explicit TNumEdit(TklPlatformComponent* owner);

  // The text as a number; EklException names the text when it is none.
  double eValue() const;
  // With decimals the value's shortest exact text, else the value rounded
  // to an integer.
  void SeteValue(double value);
  // The text as an integer; 0, without raising, when it is none.
  std::int32_t iValue() const;
  // Only without decimals; nothing otherwise.
  void SetiValue(std::int32_t value);

  bool AllowDec() const { return allowDec_; }
  void SetAllowDec(bool allow) { allowDec_ = allow; }
  bool AllowNeg() const { return allowNeg_; }
  void SetAllowNeg(bool allow) { allowNeg_ = allow; }
  double MinValue() const { return minValue_; }
  double MaxValue() const { return maxValue_; }
  // A current value outside the new limit is moved onto it, when the
  // limits are in order.
  void SetMinValue(double value);
  void SetMaxValue(double value);

 protected:
  void KeyPress(TklPlatformEventArgs& args) override;

 private:
  // The value, or none for text that is no number.
  bool CurrentValue(double& value) const;
  void InsertAtCaret(const std::string& text);
  void TurnSignOver();

  bool allowDec_ = true;
  bool allowNeg_ = true;
  double minValue_ = 0;
  double maxValue_ = 0;
};
