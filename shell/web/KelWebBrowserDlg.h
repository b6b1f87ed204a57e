#pragma once
// A modal web page: one single-mode web frame above OK and Cancel. Its URL
// hook decides every navigation; without one, navigations go on.

#include "shell/web/KelWebBrowserFrame.h"
#include "ui/KelMessengerForm.h"

#include <functional>
#include <string>

class TklPlatformButton;
class TklPlatformPanel;

class TklWebBrowserDlg : public TklMessengerForm {
 public:
  using URLHookMethod = std::function<void(const std::string& address, bool& cancel)>;

  explicit TklWebBrowserDlg(TklPlatformComponent* owner);

  std::string LocationURL() const { return frame_->LocationURL(); }
  void Navigate(const std::string& address) { frame_->Navigate(address); }
  // Asks the dialog's URL hook when one is set; otherwise lets it go on.
  void URLHook(const std::string& address, bool& cancel);
  void SetURLHook(URLHookMethod hook) { urlHook_ = std::move(hook); }
  TklWebBrowserFrame* Frame() const { return frame_; }
  bool Result() const { return result_; }

  // Made without owner, captioned, navigated and shown modally; true when
  // closed with OK.
  static bool Execute(const std::string& address, const std::string& caption);
  static void StartModule();

  TklPlatformPanel* BrowserPanel;
  TklPlatformPanel* BottomPanel;
  TklPlatformButton* OkButton;
  TklPlatformButton* CancelButton;

 private:
  void OkClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  bool result_ = false;
  TklWebBrowserFrame* frame_;
  URLHookMethod urlHook_;
};
