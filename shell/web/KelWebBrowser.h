#pragma once
// Our own small web view: a rich-text view that fetches https pages, keeps
// the location it was sent to and raises a before-navigate event that may
// cancel a navigation. Every page, and every link followed, is fetched
// through the program's HTTP client, so the view reaches nothing but https.
// A page that cannot be loaded shows why, naming the address.

#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformTextBrowser.h"

#include <functional>
#include <memory>
#include <string>

class TklWebBrowser : public TklPlatformTextBrowser {
 public:
  using BeforeNavigateHandler = std::function<void(const std::string& address, bool& cancel)>;

  explicit TklWebBrowser(TklPlatformComponent* owner);
  ~TklWebBrowser() override;

  // Raises before-navigate; unless cancelled, the address becomes the
  // location and its page is fetched (a running fetch is ended).
  void Navigate(const std::string& address);
  const std::string& LocationURL() const { return location_; }
  // Shows a page fetched elsewhere for the address, which becomes the
  // location; a running fetch ends.
  void ShowLoaded(const std::string& address, const std::string& html);
  // Ends a running fetch; the page stays as it is.
  void Stop();
  bool Loading() const { return client_->Busy(); }
  void SetBeforeNavigate(BeforeNavigateHandler handler) { beforeNavigate_ = std::move(handler); }
  TklPlatformHttpClient* Client() const { return client_.get(); }

  // Only status 200 with a body is a page; anything else fails with a reason.
  static bool IsPage(const TklHttpReply& reply, std::string& reason);

 private:
  void Loaded(const std::string& address, const TklHttpReply& reply);
  void FollowLink(const std::string& link);

  std::string location_;
  BeforeNavigateHandler beforeNavigate_;
  std::unique_ptr<TklPlatformHttpClient> client_;
};
