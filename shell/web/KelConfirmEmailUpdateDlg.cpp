/*
 * Builds a fixed-size modal question with a message, an e-mail line and three buttons, and turns
 * the button pressed into a bool. Run clears the stored answer and shows the form, the Yes and No
 * handlers store the answer and set the modal result, and Run then returns what was stored. Typing
 * in the e-mail line switches Yes on and off through TklEmailUtility, while the information button
 * runs a callback that the caller may have supplied.
 */
#include "shell/web/KelConfirmEmailUpdateDlg.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/web/KelEmailUtility.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelTranslationManager.h"

#include <QWidget>

namespace {
// The designed positions below leave a margin of 16 inside this size: No ends at 433 + 75 = 508
// and 524 - 508 = 16, and the buttons end at 150 + 25 = 175 and 191 - 175 = 16. A change here
// means moving the controls too.
constexpr int kClientWidth = 524;
constexpr int kClientHeight = 191;
}  // namespace

TklConfirmEmailUpdateDlg::TklConfirmEmailUpdateDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("ConfirmEmailUpdateDlg");
  SetCaption("Product Version Update");
  // A fixed dialog border without title-bar buttons.
  Widget()->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetClientSize(kClientWidth, kClientHeight);
  Widget()->setFixedSize(kClientWidth, kClientHeight);
  TextLabel = AddDesignedControl<TklPlatformLabel>(this, this, "TextLabel", 16, 12, 492, 84);
  TextLabel->SetAutoSize(false);
  TextLabel->SetWordWrap(true);
  EmailLabel = AddDesignedControl<TklPlatformLabel>(this, this, "EmailLabel", 16, 112, 56, 15);
  EmailLabel->SetCaption("Email");
  EmailEdit = AddDesignedControl<TklPlatformEdit>(this, this, "EmailEdit", 80, 108, 428, 23);
  EmailEdit->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklConfirmEmailUpdateDlg, EmailEditChange)));
  InfoButton = AddDesignedControl<TklPlatformButton>(this, this, "InfoButton", 16, 150, 95, 25);
  InfoButton->SetCaption("Information");
  InfoButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklConfirmEmailUpdateDlg, InfoButtonClick)));
  YesButton = AddDesignedControl<TklPlatformButton>(this, this, "YesButton", 353, 150, 75, 25);
  YesButton->SetCaption("Yes");
  // Matches the empty e-mail line at the start; EmailEditChange enables the button once the text
  // is a valid address.
  YesButton->SetEnabled(false);
  YesButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklConfirmEmailUpdateDlg, YesButtonClick)));
  NoButton = AddDesignedControl<TklPlatformButton>(this, this, "NoButton", 433, 150, 75, 25);
  NoButton->SetCaption("No");
  NoButton->SetCancel(true);
  NoButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklConfirmEmailUpdateDlg, NoButtonClick)));
  CenterOnMainForm();
}

void TklConfirmEmailUpdateDlg::StartModule() {
  TklTranslationManager::Instance()->RegisterFormClass<TklConfirmEmailUpdateDlg>();
}

std::string TklConfirmEmailUpdateDlg::MessageText() const { return TextLabel->Caption(); }
void TklConfirmEmailUpdateDlg::SetMessageText(const std::string& text) { TextLabel->SetCaption(text); }
std::string TklConfirmEmailUpdateDlg::EmailText() const { return EmailEdit->Text(); }

bool TklConfirmEmailUpdateDlg::Run() {
  // Cleared on each run, so a Yes from an earlier showing of the same dialog cannot answer for
  // this one.
  result_ = false;
  ShowModal();
  return result_;
}

// The e-mail line stays visible here, so Yes needs a valid address first. The result is read
// before the guard releases the dialog at the end of the scope.
bool TklConfirmEmailUpdateDlg::Execute(const std::string& message) {
  auto* dialog = TklMessengerForm::Create<TklConfirmEmailUpdateDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetMessageText(message);
  return dialog->Run();
}

void TklConfirmEmailUpdateDlg::YesButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = true;
  SetModalResult(ModalResultYes);
}

void TklConfirmEmailUpdateDlg::NoButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = false;
  SetModalResult(ModalResultNo);
}

void TklConfirmEmailUpdateDlg::InfoButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The callback is optional, and calling an empty std::function would throw. No modal result is
  // set, so the dialog stays open.
  if (information_) information_(*this);
}

void TklConfirmEmailUpdateDlg::EmailEditChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  YesButton->SetEnabled(TklEmailUtility::IsValidAddress(EmailEdit->Text()));
}
