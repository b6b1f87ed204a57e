/*
 * Tests the message dialog by opening it for real and working it from inside. DriveNextForm is
 * given a function that runs on the next form shown; it has to be set before ShowMessageDialog,
 * which returns only when the dialog is closed. The function looks at the form's components and
 * sends a key or a click, and the test compares the modal result. Texts, application title and
 * clipboard are shared, so tests that change the texts or the title put them back.
 */
#include "UiEnvironment.h"

#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformClipboard.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ButtonCase {
  const char* Name;
  TklMessageButtons Buttons;
  const char* Default;  // empty: none
  const char* Cancel;
  // The modal result expected both from Escape and from closing the window by its title bar.
  int Escape;
};

// Gives an empty name for no button, so a missing default or cancel button can be compared like
// any other.
std::string NameOf(const TklPlatformButton* button) { return button ? button->Name() : std::string(); }

}  // namespace

class MessageDialogButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MessageDialogButtons, DefaultCancelAndEscape) {
  const ButtonCase& c = GetParam();
  // Starts as a name no button has: if the function never ran, even the cases that expect no
  // button would fail.
  std::string defaultName = "unset";
  std::string cancelName = "unset";
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    defaultName = NameOf(form.DefaultButton());
    cancelName = NameOf(form.CancelButton());
    form.SendKey(KeyEscape);
  });
  // Blocks until the function set above has sent Escape; without it the dialog would wait for a
  // user.
  EXPECT_EQ(ShowMessageDialog("Overwrite the file?", TklMessageType::Confirmation, c.Buttons), c.Escape);
  EXPECT_EQ(defaultName, c.Default);
  EXPECT_EQ(cancelName, c.Cancel);
  // The title bar's close presses the cancel button too.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) { form.Widget()->close(); });
  EXPECT_EQ(ShowMessageDialog("Overwrite the file?", TklMessageType::Confirmation, c.Buttons), c.Escape);
}

// Yes, OK or Retry is the default where present. Cancel is the cancel button, else No, else OK. A
// lone No therefore has no default but answers Escape, while Abort, Retry and Ignore have no
// cancel button and Escape still gives the cancel result.
INSTANTIATE_TEST_SUITE_P(
    Sets, MessageDialogButtons,
    ::testing::Values(ButtonCase{"OnlyNo", MessageButtonNo, "", "No", ModalResultNo},
                      ButtonCase{"YesNoCancel", MessageButtonYes | MessageButtonNo | MessageButtonCancel, "Yes",
                                 "Cancel", ModalResultCancel},
                      ButtonCase{"OkAlone", MessageButtonOK, "OK", "OK", ModalResultOk},
                      ButtonCase{"OkCancel", MessageButtonOK | MessageButtonCancel, "OK", "Cancel", ModalResultCancel},
                      ButtonCase{"AbortRetryIgnore", MessageButtonAbort | MessageButtonRetry | MessageButtonIgnore,
                                 "Retry", "", ModalResultCancel}),
    [](const auto& info) { return std::string(info.param.Name); });

// Clicks No from inside the dialog, so the result must come from the button and not from Escape.
// Before that it compares the margins left and right of the button row; they may differ by one
// pixel, as an odd remainder cannot be halved.
TEST(MessageDialog, PressedButtonGivesItsResultAndLayoutIsCentred) {
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto* yes = dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"));
    auto* no = dynamic_cast<TklPlatformButton*>(form.FindComponent("No"));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->Caption(), "&Yes");
    EXPECT_EQ(yes->Width(), no->Width());
    EXPECT_EQ(yes->Top(), no->Top());
    EXPECT_LT(yes->Left(), no->Left());
    // The row is centred in the client area.
    EXPECT_LE(std::abs(yes->Left() - (form.ClientWidth() - (no->Left() + no->Width()))), 1);
    EXPECT_EQ(form.Caption(), "Confirm");
    EXPECT_NE(form.FindComponent("Image"), nullptr);
    EXPECT_EQ(form.FindComponent("Message")->Caption(), "Save changes?");
    no->Click();
  });
  EXPECT_EQ(ShowMessageDialog("Save changes?", TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo),
            ModalResultNo);
}

// Every question is answered from the keyboard: the accelerators of Yes and
// No alone or with Alt, Escape for the cancel button.
TEST(MessageDialog, TheKeyboardAnswersThroughTheButtonsAccelerators) {
  struct Case {
    TklMessageButtons buttons;
    int key;
    TklShiftState shift;
    int result;
  };
  const TklMessageButtons yesNoCancel = MessageButtonYes | MessageButtonNo | MessageButtonCancel;
  const TklMessageButtons yesNo = MessageButtonYes | MessageButtonNo;
  // The last case expects the result of No, which comes from the Escape sent after Q has done
  // nothing.
  for (const Case& c : {Case{yesNoCancel, 'Y', 0, ModalResultYes}, Case{yesNoCancel, 'N', 0, ModalResultNo},
                        Case{yesNoCancel, KeyEscape, 0, ModalResultCancel}, Case{yesNo, 'N', ShiftAlt, ModalResultNo},
                        Case{yesNo, 'Y', 0, ModalResultYes}, Case{yesNo, KeyEscape, 0, ModalResultNo},
                        // A letter no button carries answers nothing; Escape then does.
                        Case{yesNo, 'Q', 0, ModalResultNo}}) {
    TklPlatformModalDriver::DriveNextForm([c](TklPlatformForm& form) {
      form.SendKey(c.key, c.shift);
      // Escape is sent only while the dialog is still unanswered, so it cannot cover up the result
      // of the first key.
      if (form.ModalResult() == ModalResultNone) form.SendKey(KeyEscape);
    });
    EXPECT_EQ(ShowMessageDialog("Save File<a.k6z>?", TklMessageType::Confirmation, c.buttons), c.result)
        << static_cast<char>(c.key) << " " << c.shift;
  }
}

// The ampersand stands before the accelerator. Y and N belong to Yes and No, so YesToAll takes its
// e and NoToAll its o, which keeps all six letters different.
TEST(MessageDialog, EachButtonButOkAndCancelCarriesItsOwnAccelerator) {
  std::vector<std::string> captions;
  TklPlatformModalDriver::DriveNextForm([&captions](TklPlatformForm& form) {
    for (const char* name : {"Yes", "No", "OK", "Cancel", "YesToAll", "NoToAll", "All", "Help"})
      captions.push_back(form.FindComponent(name)->Caption());
    form.SendKey(KeyEscape);
  });
  ShowMessageDialog("Replace?", TklMessageType::Confirmation,
                    MessageButtonYes | MessageButtonNo | MessageButtonOK | MessageButtonCancel | MessageButtonAll |
                        MessageButtonNoToAll | MessageButtonYesToAll | MessageButtonHelp);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "OK", "Cancel", "Y&esToAll", "N&oToAll", "&All",
                                                 "&Help"}));
}

// A message may carry a server's reason phrase: markup in it is shown as
// written, not as an image 2,000 pixels wide.
TEST(MessageDialog, AMessageThatLooksLikeMarkupIsShownAsPlainText) {
  // The image asks for 2000 pixels, so a dialog that took the markup seriously would break the
  // limit of 1000 checked at the end.
  const std::string message = "Online translation failed: <img src=x width=2000>";
  std::string shown;
  int width = 0;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto* label = dynamic_cast<TklPlatformLabel*>(form.FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    // The caption alone would not tell how it is drawn, so the label's text format is checked as
    // well; with another format the comparison below fails.
    shown = static_cast<QLabel*>(label->Widget())->textFormat() == Qt::PlainText ? label->Caption() : "rich text";
    width = form.ClientWidth();
    form.SendKey(KeyReturn);
  });
  EXPECT_EQ(ShowMessageDialog(message, TklMessageType::Error, MessageButtonOK), ModalResultOk);
  EXPECT_EQ(shown, message);
  EXPECT_LT(width, 1000);
}

// A custom message has no title of its own, so the caption comes from the application. The title
// is program-wide and is emptied again at the end.
TEST(MessageDialog, CustomTypeShowsTheApplicationTitleAndNoIcon) {
  TklPlatformApplication::Instance()->SetTitle("Arclume Pro");
  std::string title;
  // Starts as true, so the test fails if the function never looks for the image.
  bool hasImage = true;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    title = form.Caption();
    hasImage = form.FindComponent("Image") != nullptr;
    form.SendKey(KeyReturn);
  });
  EXPECT_EQ(ShowMessageDialog("Done.", TklMessageType::Custom, MessageButtonOK), ModalResultOk);
  EXPECT_EQ(title, "Arclume Pro");
  EXPECT_FALSE(hasImage);
  TklPlatformApplication::Instance()->SetTitle("");
}

// The copy has title, message and button captions, set apart by rules of 27 hyphens, with CR LF
// after each line.
TEST(MessageDialog, CtrlCCopiesTitleMessageAndCaptions) {
  TklGlobalText* ok = TklGlobalText::Find("OK_DLG_TXT");
  ASSERT_NE(ok, nullptr);
  // With an ampersand in the translation the test shows that the copy leaves it out: &Ok arrives
  // as Ok.
  ok->SetTranslatedText("&Ok");
  TklPlatformClipboard::SetText("");
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    form.SendKey('C', ShiftCtrl);
    // Copying does not close the dialog, so Escape has to.
    form.SendKey(KeyEscape);
  });
  EXPECT_EQ(ShowMessageDialog("The file is gone.", TklMessageType::Error, MessageButtonOK | MessageButtonCancel),
            ModalResultCancel);
  ok->SetTranslatedText("");
  const std::string rule(27, '-');
  // Three blanks follow each caption, the last one included.
  EXPECT_EQ(TklPlatformClipboard::Text(), rule + "\r\nError\r\n" + rule + "\r\nThe file is gone.\r\n" + rule +
                                              "\r\nOk   Cancel   \r\n" + rule + "\r\n");
}

TEST(MessageDialog, AllSixteenTextsAreDialogTexts) {
  const char* keys[] = {"YES_DLG_TXT",      "NO_DLG_TXT",       "OK_DLG_TXT",      "CANCEL_DLG_TXT",
                        "ABORT_DLG_TXT",    "RETRY_DLG_TXT",    "IGNORE_DLG_TXT",  "ALL_DLG_TXT",
                        "NOTOALL_DLG_TXT",  "YESTOALL_DLG_TXT", "HELP_DLG_TXT",    "WARNING_DLG_TXT",
                        "ERROR_DLG_TXT",    "INFORMATION_DLG_TXT", "CONFIRM_DLG_TXT", "CUSTOM_DLG_TXT"};
  for (const char* key : keys) {
    bool found = false;
    // Goes through the dialog texts one by one, because being found by key would not show that a
    // text belongs to this group.
    for (std::size_t i = 0; i < TklDialogText::DialogTextCount(); ++i)
      found = found || TklDialogText::DialogTextAt(i)->GetKey() == key;
    EXPECT_TRUE(found) << key;
  }
}

// The button width is worked out once and kept for later dialogs, so a longer translation set
// afterwards does not widen the button.
TEST(MessageDialog, ButtonWidthKeepsItsFirstMeasurement) {
  auto widthOfOk = [] {
    int width = 0;
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
      // A missing button gives -1, which the check for a width above 0 turns into a failure.
      width = form.FindComponent("OK") ? static_cast<TklPlatformControl*>(form.FindComponent("OK"))->Width() : -1;
      form.SendKey(KeyEscape);
    });
    ShowMessageDialog("Saved.", TklMessageType::Information, MessageButtonOK);
    return width;
  };
  const int first = widthOfOk();
  EXPECT_GT(first, 0);
  TklGlobalText* ok = TklGlobalText::Find("OK_DLG_TXT");
  // Far longer than OK, so a fresh measurement would have to give another width.
  ok->SetTranslatedText("A much, much longer caption for the OK button than before");
  EXPECT_EQ(widthOfOk(), first);
  // Back to the English caption, as the text is shared with the other tests.
  ok->SetTranslatedText("");
}
