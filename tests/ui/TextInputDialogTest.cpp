/*
 * Tests the one-line text prompt, both through the static InputText call and as a form created
 * directly. InputText shows the dialog, lets the queued hook type and close it, and writes to the
 * caller's string only when the text is accepted. The remaining tests cover Enter on an empty text
 * and a validator that controls the OK button.
 */
#include "UiEnvironment.h"

#include "foundation/KelUtility.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelTextInputDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The beep hook is a plain function, so the count lives outside it and a test has to set it to
// zero first.
int textInputBeeps = 0;
void CountTextInputBeep() { ++textInputBeeps; }

}  // namespace

// Typed is what the hook enters and Result is what the caller's string holds afterwards. That
// string starts as "Deutsch", so a refused case expects "Deutsch" back.
struct InputCase {
  const char* Name;
  const char* Typed;
  std::function<void(TTextInputDlg&)> Close;
  bool Accepted;
  const char* Result;
};

class TextInputDialogRuns : public ::testing::TestWithParam<InputCase> {};

TEST_P(TextInputDialogRuns, AcceptsOrKeepsTheText) {
  const InputCase& c = GetParam();
  // Copied out inside the hook, since the test has no hold on the dialog once InputText has
  // returned.
  std::string caption;
  std::string prompt;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TTextInputDlg&>(form);
    caption = dialog.Caption();
    prompt = dialog.GetPrompt();
    dialog.SetInputText(c.Typed);
    c.Close(dialog);
  });
  std::string text = "Deutsch";
  EXPECT_EQ(TTextInputDlg::InputText("Rename Language", "Language", text), c.Accepted);
  EXPECT_EQ(caption, "Rename Language");
  EXPECT_EQ(prompt, "Language");
  EXPECT_EQ(text, c.Result);
  RunEventLoopOnce();
}

// An empty text is accepted through the OK button, while Enter on an empty text is not, as the
// next test shows. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Closes, TextInputDialogRuns,
    ::testing::Values(
        InputCase{"OkAccepts", "Dansk", [](TTextInputDlg& d) { d.OKButton->Click(); }, true, "Dansk"},
        InputCase{"OkAcceptsAnEmptyText", "", [](TTextInputDlg& d) { d.OKButton->Click(); }, true, ""},
        InputCase{"EnterAccepts", "Dansk", [](TTextInputDlg& d) { d.SendKey(KeyReturn); }, true, "Dansk"},
        InputCase{"CancelKeepsTheText", "Dansk", [](TTextInputDlg& d) { d.CancelBtn->Click(); }, false, "Deutsch"},
        InputCase{"EscapeKeepsTheText", "Dansk", [](TTextInputDlg& d) { d.SendKey(KeyEscape); }, false, "Deutsch"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextInputDialog, EnterOnAnEmptyTextBeepsAndStays) {
  textInputBeeps = 0;
  TklUtility::SetBeepHook(&CountTextInputBeep);
  bool stillOpen = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TTextInputDlg&>(form);
    dialog.SetInputText("");
    dialog.SendKey(KeyReturn);
    // Taken between the two Enter keys: the first one must leave the dialog running with no result
    // set.
    stillOpen = dialog.IsModal() && dialog.ModalResult() == ModalResultNone;
    // A real text lets the second Enter close the dialog, so that InputText can return.
    dialog.SetInputText("Norsk");
    dialog.SendKey(KeyReturn);
  });
  std::string text = "Deutsch";
  const bool accepted = TTextInputDlg::InputText("Rename Language", "Language", text);
  TklUtility::SetBeepHook(nullptr);
  EXPECT_TRUE(stillOpen);
  // Exactly one beep: the empty Enter gave it, and the accepted one stayed silent.
  EXPECT_EQ(textInputBeeps, 1);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(text, "Norsk");
  RunEventLoopOnce();
}

TEST(TextInputDialog, TheValidatorEnablesOk) {
  auto* dialog = TklMessengerForm::Create<TTextInputDlg>(nullptr);
  EXPECT_EQ(dialog->Caption(), "Dialog");
  EXPECT_EQ(dialog->GetPrompt(), "PreText");
  // The limit is more than 3 characters, so "abc" is refused with a message and "abcd" passes and
  // clears it.
  dialog->SetValidator([](TTextInputDlg*, const std::string& text, std::string& message) {
    if (text.size() > 3) return true;
    message = "Too short";
    return false;
  });
  dialog->SetInputText("abc");
  EXPECT_FALSE(dialog->OKButton->Enabled());
  EXPECT_EQ(dialog->Message(), "Too short");
  dialog->SetInputText("abcd");
  EXPECT_TRUE(dialog->OKButton->Enabled());
  EXPECT_EQ(dialog->Message(), "");
  // A disabled OK accepts nothing.
  dialog->SetInputText("ab");
  dialog->OKButton->Click();
  // The click came while "ab" had OK disabled, so the result stays false.
  EXPECT_FALSE(dialog->Result());
  TklMessengerForm::ReleaseForm(dialog);
  RunEventLoopOnce();
}
