#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "foundation/KelException.h"
#include "ui/KelNumEdit.h"

#include <gtest/gtest.h>

namespace {

// Offers a character to the edit's key filter as typing would; true when
// the filter lets it through to the line.
class TypedNumEdit : public TNumEdit {
 public:
  using TNumEdit::TNumEdit;
  bool Offer(int character) {
    TklPlatformEventArgs args;
    args.Key = character;
    KeyPress(args);
    return args.Key != 0;
  }
};

struct NumEditForm {
  NumEditForm() : edit(new TypedNumEdit(&form)) { edit->SetParent(&form); }
  TklPlatformForm form{nullptr};
  TypedNumEdit* edit;
};

}  // namespace

TEST(NumEdit, StartsAtZeroAndReadsItsTextAsAFloatOrAnInteger) {
  NumEditForm f;
  EXPECT_EQ(f.edit->Text(), "0");
  f.edit->SetText("12.5");
  EXPECT_DOUBLE_EQ(f.edit->eValue(), 12.5);
  f.edit->SetText("-7");
  EXPECT_EQ(f.edit->iValue(), -7);
  // Text that is no number: the float reading raises, the integer reading
  // answers 0.
  f.edit->SetText("1x");
  EXPECT_THROW((void)f.edit->eValue(), EklException);
  EXPECT_EQ(f.edit->iValue(), 0);
}

TEST(NumEdit, WithoutDecimalsValuesAreWrittenRoundedAndIntegersOnly) {
  NumEditForm f;
  f.edit->SeteValue(2.25);
  EXPECT_EQ(f.edit->Text(), "2.25");
  // With decimals an integer value is not written.
  f.edit->SetiValue(4);
  EXPECT_EQ(f.edit->Text(), "2.25");
  f.edit->SetAllowDec(false);
  f.edit->SeteValue(2.5);
  EXPECT_EQ(f.edit->Text(), "3");
  f.edit->SetiValue(-4);
  EXPECT_EQ(f.edit->Text(), "-4");
}

TEST(NumEdit, ALimitMovesAValueOutsideItOnlyWhileTheLimitsAreInOrder) {
  NumEditForm f;
  f.edit->SetAllowDec(false);
  f.edit->SetMaxValue(300);
  f.edit->SetMinValue(1);
  EXPECT_EQ(f.edit->Text(), "1");
  f.edit->SetText("500");
  f.edit->SetMaxValue(300);
  EXPECT_EQ(f.edit->Text(), "300");
  // A maximum below the minimum moves nothing.
  f.edit->SetMaxValue(0);
  EXPECT_EQ(f.edit->Text(), "300");
}

TEST(NumEdit, TypingPassesDigitsTakesOneDecimalPointAndTurnsTheSignWithMinus) {
  NumEditForm f;
  f.edit->SetText("");
  TklPlatformInput::SendKey(f.edit, '4');
  TklPlatformInput::SendKey(f.edit, '2');
  EXPECT_EQ(f.edit->Text(), "42");
  EXPECT_TRUE(f.edit->Offer(KeyBack));
  for (int swallowed : {'a', ' ', '+', 'e'}) EXPECT_FALSE(f.edit->Offer(swallowed)) << swallowed;
  // "," becomes the decimal point, once.
  f.edit->SetSelection(2, 0);
  EXPECT_FALSE(f.edit->Offer(','));
  EXPECT_EQ(f.edit->Text(), "42.");
  EXPECT_FALSE(f.edit->Offer('.'));
  EXPECT_EQ(f.edit->Text(), "42.");
  // "-" turns the sign over; the caret stays on its digit.
  f.edit->SetText("42");
  f.edit->SetSelection(1, 0);
  EXPECT_FALSE(f.edit->Offer('-'));
  EXPECT_EQ(f.edit->Text(), "-42");
  EXPECT_EQ(f.edit->SelStart(), 2);
  EXPECT_FALSE(f.edit->Offer('-'));
  EXPECT_EQ(f.edit->Text(), "42");
  EXPECT_EQ(f.edit->SelStart(), 1);
  // Without decimals the point is swallowed; without negatives "-" passes
  // to the line unchanged.
  f.edit->SetAllowDec(false);
  EXPECT_FALSE(f.edit->Offer('.'));
  EXPECT_EQ(f.edit->Text(), "42");
  f.edit->SetAllowNeg(false);
  EXPECT_TRUE(f.edit->Offer('-'));
  EXPECT_EQ(f.edit->Text(), "42");
}
