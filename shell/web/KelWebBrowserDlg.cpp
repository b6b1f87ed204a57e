/*
 * Builds the dialog around one single-mode frame and reports through a flag whether OK closed it.
 * Each navigation passes from the frame's hook to URLHook, which asks the caller's hook or lets it
 * go on.
 */
#include "shell/web/KelWebBrowserDlg.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelTranslationManager.h"

TklWebBrowserDlg::TklWebBrowserDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Web Browser Dialog");
  SetClientSize(693, 390);
  BottomPanel = new TklPlatformPanel(this);
  BottomPanel->SetName("BottomPanel");
  BottomPanel->SetParent(this);
  BottomPanel->SetHeight(70);
  BottomPanel->SetAlign(TklAlign::Bottom);
  BrowserPanel = new TklPlatformPanel(this);
  BrowserPanel->SetName("BrowserPanel");
  BrowserPanel->SetParent(this);
  BrowserPanel->SetAlign(TklAlign::Client);
  OkButton = new TklPlatformButton(this);
  OkButton->SetName("OkButton");
  OkButton->SetParent(BottomPanel);
  OkButton->SetBounds(520, 22, 75, 25);
  OkButton->SetCaption("OK");
  OkButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklWebBrowserDlg, OkClick)));
  CancelButton = new TklPlatformButton(this);
  CancelButton->SetName("CancelButton");
  CancelButton->SetParent(BottomPanel);
  CancelButton->SetBounds(604, 22, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklWebBrowserDlg, CancelClick)));
  frame_ = TklMessengerFrame::Create<TklWebBrowserFrame>(this);
  frame_->SetParent(BrowserPanel);
  frame_->SetAlign(TklAlign::Client);
  // Makes the frame's browser; a frame without one ignores Navigate.
  frame_->SetMode(TklWebBrowserFrame::kSingle);
  // Always set, so in this dialog the frame takes its hook branch and does not consult the
  // redirect rules.
  frame_->SetNavigationHook([this](const std::string& address, bool& cancel) { URLHook(address, cancel); });
}

// The frame hands cancel over as true, so the branch without a hook must clear it or no page would
// load. A caller's hook must likewise set it to false to allow a navigation.
void TklWebBrowserDlg::URLHook(const std::string& address, bool& cancel) {
  if (urlHook_) urlHook_(address, cancel);
  else cancel = false;
}

void TklWebBrowserDlg::OkClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = true;
  SetModalResult(ModalResultOk);
}

void TklWebBrowserDlg::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = false;
  SetModalResult(ModalResultCancel);
}

bool TklWebBrowserDlg::Execute(const std::string& address, const std::string& caption) {
  TklWebBrowserDlg* dialog = TklMessengerForm::Create<TklWebBrowserDlg>(nullptr);
  dialog->SetCaption(caption);
  dialog->Navigate(address);
  // Closing the dialog by other means than its buttons thus counts as not confirmed.
  dialog->result_ = false;
  dialog->ShowModal();
  // Read before the release, after which the dialog must not be touched.
  const bool result = dialog->result_;
  TklMessengerForm::ReleaseForm(dialog);
  return result;
}

void TklWebBrowserDlg::StartModule() {
  // Registers the class once, even if the module starts again.
  if (TklTranslationManager* manager = TklTranslationManager::Instance())
    if (!manager->FindDialogForClass(typeid(TklWebBrowserDlg))) manager->RegisterFormClass<TklWebBrowserDlg>();
}
