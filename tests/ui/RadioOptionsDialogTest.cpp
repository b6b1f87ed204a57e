/*
 * Drives the radio option dialog through layout, modal answer, translated creation and the empty
 * case. The tests build the dialog directly. Where an answer is wanted, they queue a hook with the
 * modal driver and call Execute, which runs that hook on the shown form. SelectedIndex is then
 * read from the dialog after Execute has returned.
 */
#include "UiEnvironment.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelOpenApplicationForm.h"
#include "ui/KelRadioOptionsDialog.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// The unique_ptr owns the form, so it is deleted at the end of a test, also when an ASSERT returns
// early.
std::unique_ptr<TRadioOptionsDialog> MakeRadioDialog() {
  return std::unique_ptr<TRadioOptionsDialog>(TklMessengerForm::Create<TRadioOptionsDialog>(nullptr));
}

}  // namespace

TEST(RadioOptionsDialog, OptionsStackDownAndTheFormGrowsBelowTheLast) {
  auto dialog = MakeRadioDialog();
  EXPECT_EQ(dialog->Caption(), "Title");
  EXPECT_EQ(dialog->Height(), 116);
  // Read before any option exists, so the option widths below are measured against the form's
  // starting width.
  const int width = dialog->Width();
  EXPECT_EQ(dialog->AddOption("Outline"), 0);
  EXPECT_EQ(dialog->AddOption("Solid"), 1);
  EXPECT_EQ(dialog->AddOption("Pattern"), 2);
  ASSERT_EQ(dialog->OptionCount(), 3);
  // The rows are 22 pixels apart: 20, 20 + 22 = 42, 42 + 22 = 64.
  const int tops[] = {20, 42, 64};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dialog->Option(i)->Top(), tops[i]);
    EXPECT_EQ(dialog->Option(i)->Left(), 68);
    EXPECT_EQ(dialog->Option(i)->Width(), width - 10);
    // The first option added is checked without being asked for; later ones leave that choice
    // alone.
    EXPECT_EQ(dialog->Option(i)->Checked(), i == 0);
  }
  EXPECT_EQ(dialog->Option(2)->Caption(), "Pattern");
  TklPlatformRadioButton* last = dialog->Option(2);
  EXPECT_EQ(dialog->Height() - (last->Top() + last->Height()), 90);
  // OK and Cancel stay below the options and inside the form.
  TklPlatformButton* ok = dialog->OKButton();
  EXPECT_GT(ok->Top(), last->Top() + last->Height());
  EXPECT_LE(ok->Top() + ok->Height(), dialog->ClientHeight());
  EXPECT_EQ(dialog->CancelButton()->Top(), ok->Top());
}

TEST(RadioOptionsDialog, OkAndCancelBothReportTheCheckedOption) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    auto dialog = MakeRadioDialog();
    dialog->AddOption("One");
    dialog->AddOption("Two");
    dialog->AddOption("Three");
    // Never closed through a button: no answer yet.
    EXPECT_EQ(dialog->SelectedIndex(), -1);
    // Queued first because Execute does not return until the form has closed.
    TklPlatformModalDriver::DriveNextForm([ok](TklPlatformForm& shown) {
      auto& form = dynamic_cast<TRadioOptionsDialog&>(shown);
      form.CheckOption(1);
      // Option 0 was checked by default, so this shows that checking 1 clears it.
      EXPECT_FALSE(form.Option(0)->Checked());
      if (ok) form.OKButton()->Click();
      else form.CancelButton()->Click();
    });
    EXPECT_EQ(dialog->Execute(), ok);
    EXPECT_EQ(dialog->ModalResult(), ok ? 6 : 2);
    // The index is 1 after Cancel too, so a caller must use Execute's return value to tell the two
    // apart.
    EXPECT_EQ(dialog->SelectedIndex(), 1);
  }
}

TEST(RadioOptionsDialog, BothDialogsAreMadeTranslated) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  ASSERT_NE(manager->FindDialogForClass(typeid(TRadioOptionsDialog)), nullptr);
  ASSERT_NE(manager->FindDialogForClass(typeid(TOpenApplicationForm)), nullptr);
  manager->GatherAllTexts();
  TklBaseText* ok = manager->FindText("TRadioOptionsDialog.OKButton.Caption");
  TklBaseText* label = manager->FindText("TOpenApplicationForm.Label1.Caption");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetNativeText(), "Application:");
  // Set before the forms are made, because the captions checked below come from their creation.
  ok->SetTranslatedText("Gut");
  label->SetTranslatedText("Anwendung:");
  auto radio = MakeRadioDialog();
  std::unique_ptr<TOpenApplicationForm> open(TklMessengerForm::Create<TOpenApplicationForm>(nullptr));
  // Emptied before the checks: the manager is one shared instance, and the finished forms must
  // keep the captions they already took.
  ok->SetTranslatedText("");
  label->SetTranslatedText("");
  EXPECT_EQ(radio->OKButton()->Caption(), "Gut");
  EXPECT_EQ(open->FindComponent("Label1")->Caption(), "Anwendung:");
}

TEST(RadioOptionsDialog, NoOptionsNoSelection) {
  auto dialog = MakeRadioDialog();
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) { shown.DefaultButton()->Click(); });
  EXPECT_TRUE(dialog->Execute());
  // Accepting with nothing to choose from still gives -1, so true from Execute does not promise a
  // valid index.
  EXPECT_EQ(dialog->SelectedIndex(), -1);
}
