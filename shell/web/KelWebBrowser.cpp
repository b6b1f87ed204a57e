/*
 * Fetches a page through the view's own HTTP client and shows either its HTML or a plain text
 * saying why not. Links come back through Navigate, so they meet the same before-navigate event
 * and https test as a typed address.
 */
#include "shell/web/KelWebBrowser.h"

#include "platform/KelPlatformQt.h"
#include "shell/web/KelWebAddress.h"

#include <QUrl>

TklWebBrowser::TklWebBrowser(TklPlatformComponent* owner)
    : TklPlatformTextBrowser(owner), client_(std::make_unique<TklPlatformHttpClient>(nullptr)) {
  SetLinkHandler([this](const std::string& link) { FollowLink(link); });
}

// The reply callback holds this view, so the fetch ends before the members go.
TklWebBrowser::~TklWebBrowser() { client_->Cancel(); }

bool TklWebBrowser::IsPage(const TklHttpReply& reply, std::string& reason) {
  if (!reply.Ok()) {
    reason = reply.ErrorText.empty() ? "The request failed." : reply.ErrorText;
    return false;
  }
  if (reply.Status != 200) {
    reason = "The server answered with status " + std::to_string(reply.Status) + ".";
    return false;
  }
  if (reply.Body.empty()) {
    reason = "The server sent an empty page.";
    return false;
  }
  return true;
}

void TklWebBrowser::Navigate(const std::string& address) {
  bool cancel = false;
  if (beforeNavigate_) beforeNavigate_(address, cancel);
  // A veto leaves the running fetch and the location as they were.
  if (cancel) return;
  // Ends the older fetch, whose late reply could otherwise replace the newer page.
  client_->Cancel();
  location_ = address;
  if (!TklWeb::IsSecureAddress(address)) {
    SetPlainText("Only https addresses are opened: " + address);
    return;
  }
  client_->Get(address, [this, address](const TklHttpReply& reply) { Loaded(address, reply); });
}

void TklWebBrowser::Stop() { client_->Cancel(); }

void TklWebBrowser::ShowLoaded(const std::string& address, const std::string& html) {
  client_->Cancel();
  location_ = address;
  SetHtml(html);
}

void TklWebBrowser::Loaded(const std::string& address, const TklHttpReply& reply) {
  std::string reason;
  if (IsPage(reply, reason)) SetHtml(reply.Body);
  else SetPlainText("The page could not be loaded: " + address + "\n" + reason);
}

// Resolves a relative link against the location: "b.html" on a page at "/docs/a.html" leads to
// "/docs/b.html".
void TklWebBrowser::FollowLink(const std::string& link) {
  const QUrl base(ToQt(location_));
  Navigate(ToStd(base.resolved(QUrl(ToQt(link))).toString()));
}
