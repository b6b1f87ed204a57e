/*
 * Checks the edits that turn typed text into property values, and the numeric dialog that uses
 * one. On Enter a readable text is taken, shown formatted and accepted, while an unreadable one
 * brings the last good value back without accepting; leaving an edit does the same but raises no
 * accept event. Further tests cover prefixes, vectors, bound properties and data objects. The
 * dialog tests pass their actions to RunNumericDialog, which registers them before the modal run
 * starts.
 */
#include "MessengerSignalCounter.h"
#include "UiEnvironment.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelValueProperties.h"
#include "drawing/KelVectorProperty.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the OnAccept calls of an edit.
struct AcceptCounter {
  void Accepted(TklPlatformComponent*, TklPlatformEventArgs&) { ++Count; }
  // The event keeps a pointer to this counter, so the counter must stay in place while an edit can
  // still raise it.
  TklPlatformEvent Handler() { return TklPlatformEvent(this, TKL_OPERATION(AcceptCounter, Accepted)); }
  int Count = 0;
};

// A float edit on a form, with its accept event and accepted signal counted.
struct FloatEditOnForm {
  // Form has to stay declared before Edit, whose initializer takes its address. The event and the
  // signal are separate notifications, each with its own counter.
  FloatEditOnForm() : Form(nullptr), Edit(new TklFloatPropertyEdit(&Form)) {
    Edit->SetParent(&Form);
    Edit->SetOnAccept(Accepts.Handler());
    Signals.Listen(Edit->GetMessenger(), TklSignalKey(Edit, TKL_OPERATION(TklConvertEdit, SignalAccepted)));
  }
  // Types the text and presses Enter.
  void Enter(const std::string& text) {
    Edit->SetText(text);
    TklPlatformInput::SendKey(Edit, KeyReturn);
  }
  // The check for an empty text matters: an empty edit would otherwise pass as fully selected.
  bool AllSelected() const { return Edit->SelStart() == 0 && Edit->SelText() == Edit->Text() && !Edit->Text().empty(); }

  TklPlatformForm Form;
  TklFloatPropertyEdit* Edit;
  AcceptCounter Accepts;
  MessengerSignalCounter Signals;
};

TEST(PropertyEditTest, EnterWithANonNumberBringsThePreviousNumberBackWithoutAccepting) {
  FloatEditOnForm f;
  f.Edit->SetValue(3.5);
  EXPECT_EQ(f.Edit->Text(), "3.50");
  f.Enter("three");
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 3.5);
  EXPECT_EQ(f.Edit->Text(), "3.50");
  EXPECT_TRUE(f.AllSelected());
  EXPECT_EQ(f.Accepts.Count, 0);
  EXPECT_EQ(f.Signals.Count, 0);
}

TEST(PropertyEditTest, EnterWithANumberTakesItShowsItFormattedAndAccepts) {
  FloatEditOnForm f;
  f.Enter("7.125");
  // The value keeps all its digits and only the shown text is rounded, 7.125 to "7.13", so the
  // number is not read back from the display.
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 7.125);
  EXPECT_EQ(f.Edit->Text(), "7.13");
  EXPECT_TRUE(f.AllSelected());
  EXPECT_EQ(f.Accepts.Count, 1);
  EXPECT_EQ(f.Signals.Count, 1);
}

TEST(PropertyEditTest, LeavingKeepsAGoodValueAndRevertsABadOneWithoutAccepting) {
  FloatEditOnForm f;
  f.Edit->SetText("4");
  // Focus loss stands for leaving the edit, with no Enter involved.
  TklPlatformInput::SendFocus(f.Edit, false);
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 4.0);
  EXPECT_EQ(f.Edit->Text(), "4.00");
  f.Edit->SetText("x4");
  TklPlatformInput::SendFocus(f.Edit, false);
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 4.0);
  EXPECT_EQ(f.Edit->Text(), "4.00");
  TklPlatformInput::SendFocus(f.Edit, true);
  // Entering the edit selects everything, ready to be typed over.
  EXPECT_TRUE(f.AllSelected());
  EXPECT_EQ(f.Accepts.Count, 0);
}

TEST(PropertyEditTest, LegalPrefixesAreTriedInOrderAndTheAcceptedOneIsKept) {
  struct Case {
    const char* Text;
    double Value;
    const char* Prefix;
  };
  // Each case starts from 1 with the prefix "#" remembered.
  const Case cases[] = {
      {"@12", 12.0, "@"},
      {"12", 12.0, ""},
      {"@@3", 3.0, "@@"},
      {"#5", 5.0, "#"},
      {"$12", 1.0, "#"},  // no listed prefix: the property cannot read it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    FloatEditOnForm f;
    // "@@" is listed ahead of "@", so "@@3" meets the longer prefix first and leaves "3" to be
    // read.
    f.Edit->AddLegalPrefix("@@");
    f.Edit->AddLegalPrefix("@");
    f.Edit->AddLegalPrefix("#");
    // A prefix already listed is not added again, so three remain.
    f.Edit->AddLegalPrefix("@");
    EXPECT_EQ(f.Edit->GetlegalPrefixes().size(), 3u);
    // Gives a known state, value 1 with prefix "#". A refused text such as "$12" must leave both
    // as they are, while a plain "12" must clear the prefix.
    f.Enter("#1");
    f.Enter(c.Text);
    EXPECT_DOUBLE_EQ(f.Edit->GetValue(), c.Value);
    EXPECT_EQ(f.Edit->Prefix(), c.Prefix);
  }
}

TEST(PropertyEditTest, TwoPrefixesAtFirstAsTheIssueListsThem) {
  FloatEditOnForm f;
  f.Edit->AddLegalPrefix("@");
  f.Edit->AddLegalPrefix("#");
  f.Enter("@12");
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 12.0);
  EXPECT_EQ(f.Edit->Prefix(), "@");
  f.Enter("12");
  // The number is 12 both times, so only the prefix tells the second entry from the first.
  EXPECT_DOUBLE_EQ(f.Edit->GetValue(), 12.0);
  EXPECT_EQ(f.Edit->Prefix(), "");
}

TEST(PropertyEditTest, HomeInAVectorEditResetsToZeroAndSelectsAll) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklVectorPropertyEdit(&form);
  edit->SetParent(&form);
  edit->SetVector(TqmVector::MakeVector(1, 2, 3));
  // Copied before the key is sent, to prove that the text really changed.
  const std::string shown = edit->Text();
  TklPlatformInput::SendKey(edit, KeyHome);
  EXPECT_TRUE(edit->GetVector().SameAs(TqmVector::ZeroVector()));
  EXPECT_NE(edit->Text(), shown);
  EXPECT_EQ(edit->Text(), edit->OwnProperty()->GetText());
  EXPECT_EQ(edit->SelText(), edit->Text());
  // The edit's point holder has to follow the reset as well.
  EXPECT_TRUE(edit->PointHolder()->GetValue().SameAs(TqmPoint::ZeroPoint()));
}

TEST(PropertyEditTest, VectorEditSetsPointsAndTwoDimensions) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklVectorPropertyEdit(&form);
  TqmContainedPoint source(TqmPoint::MakePoint(4, 5, 6));
  edit->SetPointFrom(&source);
  EXPECT_TRUE(edit->GetVector().SameAs(TqmVector::MakeVector(4, 5, 6)));
  // The same coordinates are answered both ways: W is 0 for a vector and 1 for a point.
  EXPECT_EQ(edit->GetVector().W, 0.0);
  EXPECT_EQ(edit->GetPoint().W, 1.0);
  edit->SetdimensionsOption(TklVectorDimensionOption::pp2D);
  EXPECT_EQ(edit->GetdimensionsOption(), TklVectorDimensionOption::pp2D);
  // With two dimensions the third coordinate, 6, is left out of the text.
  EXPECT_EQ(edit->Text(), "4.00, 5.00");
}

TEST(PropertyEditTest, ABoundPropertyChangedElsewhereShowsAtOnceAndIsForgottenWhenDestroyed) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklPropertyEdit(&form);
  // Owned by the test and not by the edit, so that it can be destroyed while still bound.
  auto property = std::make_unique<TklFloatProperty>("Length", 2.0);
  edit->SetdataProperty(property.get());
  EXPECT_EQ(edit->DataPropertySpec()->GetValue(), property.get());
  EXPECT_EQ(edit->Text(), "2.00");
  // Changed on the property itself; the edit has to pick up the new text without being told.
  property->SetValue(9.0);
  EXPECT_EQ(edit->Text(), "9.00");
  edit->SetText("abc");
  TklPlatformInput::SendKey(edit, KeyReturn);
  EXPECT_EQ(edit->Text(), "9.00");
  property.reset();
  // Both ways of asking for the property must answer null, or the edit would go on using a
  // destroyed object.
  EXPECT_EQ(edit->GetdataProperty(), nullptr);
  EXPECT_EQ(edit->DataPropertySpec()->GetValue(), nullptr);
  // Without a property any text is taken as it is.
  edit->SetText("abc");
  TklPlatformInput::SendKey(edit, KeyReturn);
  EXPECT_EQ(edit->Text(), "abc");
}

TEST(PropertyEditTest, IntegerEditTakesItsDataObjectsValue) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklIntegerPropertyEdit(&form);
  TqmContainedInteger holder(7);
  edit->SetdataObject(&holder);
  EXPECT_EQ(edit->GetValue(), 7);
  EXPECT_EQ(edit->Text(), "7");
  EXPECT_EQ(edit->GetdataObject()->Value(), 7);
  edit->SetText("7.5");
  TklPlatformInput::SendKey(edit, KeyReturn);
  // The value must still be 7; rounding the text up to 8 would fail here.
  EXPECT_EQ(edit->GetValue(), 7);
}

TEST(PropertyEditTest, FloatEditKeepsItsDataObjectWithoutTakingItsValue) {
  TklPlatformForm form(nullptr);
  auto* edit = new TklFloatPropertyEdit(&form);
  TqmContainedFloat holder(5.0);
  edit->SetdataObject(&holder);
  EXPECT_EQ(edit->GetdataObject(), &holder);
  // Unlike the integer edit, this one stays at 0 and does not show the holder's 5.
  EXPECT_DOUBLE_EQ(edit->GetValue(), 0.0);
}

// The numeric input dialog, driven while it runs modally.
struct NumericRun {
  bool Confirmed = false;
  double Value = 0;
  bool OpenAfterBadEnter = false;
};

// Runs one dialog from creation to release. The callback is registered first, as Execute does not
// return while the dialog is open, and the value is read before the form is released. The event
// loop then runs once before the results are handed back.
NumericRun RunNumericDialog(const std::function<void(TNumericInputDlg&)>& drive) {
  auto* dialog = TklMessengerForm::Create<TNumericInputDlg>(nullptr);
  dialog->SetPrompt("Distance");
  dialog->SetValue(1.5);
  NumericRun run;
  // The cast relies on this dialog being the next form shown modally.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) { drive(static_cast<TNumericInputDlg&>(form)); });
  run.Confirmed = dialog->Execute();
  run.Value = dialog->GetValue();
  TklMessengerForm::ReleaseForm(dialog);
  RunEventLoopOnce();
  return run;
}

TEST(NumericInputDialogTest, EnterWithANumberConfirms) {
  const NumericRun run = RunNumericDialog([](TNumericInputDlg& dialog) {
    EXPECT_EQ(dialog.GetPrompt(), "Distance");
    // The preset 1.5 is shown formatted and fully selected, so typing would replace it.
    EXPECT_EQ(dialog.NumberEdit()->SelText(), "1.50");
    dialog.NumberEdit()->SetText("42");
    TklPlatformInput::SendKey(dialog.NumberEdit(), KeyReturn);
  });
  EXPECT_TRUE(run.Confirmed);
  EXPECT_DOUBLE_EQ(run.Value, 42.0);
}

TEST(NumericInputDialogTest, EscapeOrABadNumberDoesNotConfirm) {
  int escapeResult = ModalResultNone;
  const NumericRun escaped = RunNumericDialog([&](TNumericInputDlg& dialog) {
    dialog.NumberEdit()->SetText("42");
    TklPlatformInput::SendKey(dialog.NumberEdit(), KeyEscape);
    // Noted inside the callback, because the dialog has been released by the time the test
    // compares it.
    escapeResult = dialog.ModalResult();
  });
  EXPECT_EQ(escapeResult, ModalResultCancel);
  EXPECT_FALSE(escaped.Confirmed);
  bool stillOpen = false;
  const NumericRun bad = RunNumericDialog([&](TNumericInputDlg& dialog) {
    dialog.NumberEdit()->SetText("forty");
    TklPlatformInput::SendKey(dialog.NumberEdit(), KeyReturn);
    // Enter with a bad number must leave the dialog running with no result set, which can only be
    // seen from in here.
    stillOpen = dialog.IsModal() && dialog.ModalResult() == ModalResultNone;
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(bad.Confirmed);
  // The bad text never reaches the value, so the preset 1.5 is answered.
  EXPECT_DOUBLE_EQ(bad.Value, 1.5);
}

TEST(NumericInputDialogTest, OKConfirmsAndTheFormIsTranslatable) {
  const NumericRun run = RunNumericDialog([](TNumericInputDlg& dialog) {
    dialog.NumberEdit()->SetText("7.25");
    // Pressing OK with the mouse takes the focus from the number edit.
    TklPlatformInput::SendClick(dialog.OKButton(), TklMouseButton::Left, 0, 5, 5);
  });
  EXPECT_TRUE(run.Confirmed);
  // No Enter was sent: the number is taken when the edit loses the focus to the button.
  EXPECT_DOUBLE_EQ(run.Value, 7.25);
  // Looked up by class after the dialog itself has been released.
  EXPECT_NE(TklTranslationManager::Instance()->FindDialogForClass(typeid(TNumericInputDlg)), nullptr);
}

}  // namespace
