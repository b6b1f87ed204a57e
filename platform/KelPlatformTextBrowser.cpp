#include "platform/KelPlatformTextBrowser.h"

#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QTextBrowser>
#include <QUrl>

TklPlatformTextBrowser::TklPlatformTextBrowser(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QTextBrowser>(this)) {
  QTextBrowser* browser = Browser();
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                   [this](const QUrl& url) { ClickLink(ToStd(url.toString())); });
}

TklPlatformTextBrowser::~TklPlatformTextBrowser() { static_cast<TklHostedWidget<QTextBrowser>*>(Browser())->Unhost(); }

QTextBrowser* TklPlatformTextBrowser::Browser() const { return static_cast<QTextBrowser*>(Widget()); }

void TklPlatformTextBrowser::SetHtml(const std::string& html) { Browser()->setHtml(ToQt(html)); }

void TklPlatformTextBrowser::SetPlainText(const std::string& text) { Browser()->setPlainText(ToQt(text)); }

std::string TklPlatformTextBrowser::PlainText() const { return ToStd(Browser()->toPlainText()); }

void TklPlatformTextBrowser::ClickLink(const std::string& address) {
  if (linkHandler_) linkHandler_(address);
}
