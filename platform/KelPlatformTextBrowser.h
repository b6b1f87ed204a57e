#pragma once
// A read-only rich-text view of one page of simple HTML. It never follows a
// link itself: a click on a link is handed to its link handler, which
// decides where to go and loads the next page.
// The view keeps Return, a click on the link that has the keyboard focus:
// the default button of its dialog stays unpressed.

#include "platform/KelPlatformControl.h"

#include <functional>
#include <string>

class QTextBrowser;
class TklPlatformPrinter;

class TklPlatformTextBrowser : public TklPlatformControl {
 public:
  using LinkHandler = std::function<void(const std::string& address)>;

  explicit TklPlatformTextBrowser(TklPlatformComponent* owner);
  ~TklPlatformTextBrowser() override;

  void SetHtml(const std::string& html);
  void SetPlainText(const std::string& text);
  // What the page shows, as text.
  std::string PlainText() const;
  // Scrolls the page so that the named anchor is at the top; nothing when
  // the page has no such anchor.
  void ScrollToAnchor(const std::string& name);
  // How far the page is scrolled down, in pixels (0 at its top).
  int ScrollPosition() const;

  void SetLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
  // A click on a link to the address: what a person's click does.
  void ClickLink(const std::string& address);
  // The page laid out over the sheets of the printer's open document: the
  // first on the page open now, each further one on a new page. Nothing
  // without an open document.
  void PrintOn(TklPlatformPrinter& printer) const;

 private:
  QTextBrowser* Browser() const;
  LinkHandler linkHandler_;
};
