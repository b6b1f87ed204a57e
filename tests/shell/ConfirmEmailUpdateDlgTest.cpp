/*
 * Checks the dialog that asks for an e-mail address before a product update: its fixed layout, the
 * rule that enables Yes, and the answer given by each way of leaving it. The first two tests
 * create the dialog directly and read its controls without running it. The last goes through
 * ExecuteDriven, where a queued hook plays the user while Execute blocks, so results have to be
 * carried out of the hook in captured variables.
 */
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/web/KelConfirmEmailUpdateDlg.h"
#include "ui/KelDesignedControl.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs Execute with the message while the hook works the dialog.
bool ExecuteDriven(const std::string& message, std::function<void(TklConfirmEmailUpdateDlg&)> hook) {
  // Queued before Execute, which does not return until the dialog is closed. The cast to a
  // reference throws std::bad_cast if some other form comes up first.
  TklPlatformModalDriver::DriveNextForm(
      [hook](TklPlatformForm& form) { hook(dynamic_cast<TklConfirmEmailUpdateDlg&>(form)); });
  const bool result = TklConfirmEmailUpdateDlg::Execute(message);
  TklPlatformModalDriver::Clear();
  return result;
}

}  // namespace

TEST(ConfirmEmailUpdateDialog, IsAFixedDialogCentredOnTheMainWindowWithYesClosed) {
  TklPlatformApplication* application = TklPlatformApplication::Instance();
  ASSERT_NE(application, nullptr);
  TklPlatformForm* kept = application->MainForm();
  auto main = std::make_unique<TklPlatformForm>(nullptr);
  main->SetBounds(100, 60, 1000, 800);
  // The dialog takes its place from the application's main form while it is created, so the real
  // main form can be put back right after Create.
  application->SetMainForm(main.get());
  auto* dialog = TklMessengerForm::Create<TklConfirmEmailUpdateDlg>(nullptr);
  application->SetMainForm(kept);
  TklReleaseFormGuard release(dialog);
  EXPECT_EQ(dialog->Caption(), "Product Version Update");
  EXPECT_EQ(dialog->Width(), 524);
  EXPECT_EQ(dialog->Height(), 191);
  // The middle of the main window: (100 + 500 - 262, 60 + 400 - 95).
  EXPECT_EQ(dialog->Left(), 338);
  // Half of the height 191 is cut to 95, which gives 365.
  EXPECT_EQ(dialog->Top(), 365);
  // Equal smallest and largest sizes leave the user no room to resize.
  EXPECT_EQ(dialog->Widget()->minimumSize(), dialog->Widget()->maximumSize());
  EXPECT_FALSE(dialog->Widget()->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(dialog->TextLabel->WordWrap());
  EXPECT_EQ(dialog->EmailLabel->Caption(), "Email");
  EXPECT_EQ(dialog->YesButton->Caption(), "Yes");
  EXPECT_EQ(dialog->NoButton->Caption(), "No");
  EXPECT_EQ(dialog->InfoButton->Caption(), "Information");
  EXPECT_FALSE(dialog->YesButton->Enabled());
  dialog->SetMessageText("A newer version");
  EXPECT_EQ(dialog->MessageText(), "A newer version");
}

TEST(ConfirmEmailUpdateDialog, EachChangeOfTheAddressEnablesYesOnlyWhileItIsValid) {
  struct Case {
    const char* Address;
    bool Enabled;
  };
  // In this order, so that each row toggles or keeps the state of the last.
  const Case cases[] = {
      {"ann", false}, {"ann@", false}, {"ann@example.com", true}, {" ann @ example.com ", true},
      {"@example.com", false}, {"a@b", true}, {"", false},
  };
  auto* dialog = TklMessengerForm::Create<TklConfirmEmailUpdateDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  // One dialog serves the whole table: Yes goes on at the third row, stays on at the fourth, then
  // goes off, on and off again.
  for (const Case& c : cases) {
    dialog->EmailEdit->SetText(c.Address);
    EXPECT_EQ(dialog->YesButton->Enabled(), c.Enabled) << c.Address;
    // The text is kept as typed, the blanks of " ann @ example.com " included.
    EXPECT_EQ(dialog->EmailText(), c.Address);
  }
}

TEST(ConfirmEmailUpdateDialog, YesAnswersTrueNoAndClosingFalseAndInformationKeepsItOpen) {
  int informed = 0;
  std::string shown;
  EXPECT_TRUE(ExecuteDriven("Get it?", [&](TklConfirmEmailUpdateDlg& d) {
    shown = d.MessageText();
    d.EmailEdit->SetText("ann@example.com");
    d.YesButton->Click();
  }));
  EXPECT_EQ(shown, "Get it?");
  EXPECT_FALSE(ExecuteDriven("Get it?", [](TklConfirmEmailUpdateDlg& d) {
    // A valid address, so that the false result comes from No and not from a missing address.
    d.EmailEdit->SetText("ann@example.com");
    d.NoButton->Click();
  }));
  EXPECT_FALSE(ExecuteDriven("Get it?", [](TklConfirmEmailUpdateDlg& d) { d.Close(); }));
  // Without a method Information does nothing; with one it calls it with the
  // dialog, which stays open until Yes.
  bool openAfterInformation = false;
  EXPECT_TRUE(ExecuteDriven("Get it?", [&](TklConfirmEmailUpdateDlg& d) {
    // Clicked before a method is set, so three clicks in all leave the count at 2.
    d.InfoButton->Click();
    d.SetInformationMethod([&](TklConfirmEmailUpdateDlg& sender) {
      ++informed;
      EXPECT_EQ(&sender, &d);
    });
    d.InfoButton->Click();
    d.InfoButton->Click();
    // Read inside the hook, because the dialog is no longer running once Execute has returned.
    openAfterInformation = d.IsModal() && d.ModalResult() == ModalResultNone;
    d.EmailEdit->SetText("a@b");
    d.YesButton->Click();
  }));
  EXPECT_EQ(informed, 2);
  EXPECT_TRUE(openAfterInformation);
}
