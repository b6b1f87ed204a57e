/*
 * Shows a page in a QTextBrowser, hands clicked links to a handler and prints the page over the
 * sheets of an open document. Qt's own link following is switched off, so a click goes from
 * anchorClicked through ClickLink to the handler, the same path a call from code takes. Printing
 * works on a copy of the document and leaves the view alone.
 */
#include "platform/KelPlatformTextBrowser.h"

#include "platform/KelPlatformCanvas.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>
#include <QUrl>

TklPlatformTextBrowser::TklPlatformTextBrowser(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QTextBrowser>(this)) {
  QTextBrowser* browser = Browser();
  // Otherwise Qt would load the target itself; anchorClicked still comes with this off.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                   [this](const QUrl& url) { ClickLink(ToStd(url.toString())); });
  // Return follows the link that has the keyboard focus, and only that.
  TklPlatformForm::SetTakesReturn(this, true);
}

TklPlatformTextBrowser::~TklPlatformTextBrowser() { static_cast<TklHostedWidget<QTextBrowser>*>(Browser())->Unhost(); }

QTextBrowser* TklPlatformTextBrowser::Browser() const { return static_cast<QTextBrowser*>(Widget()); }

void TklPlatformTextBrowser::SetHtml(const std::string& html) { Browser()->setHtml(ToQt(html)); }

void TklPlatformTextBrowser::SetPlainText(const std::string& text) { Browser()->setPlainText(ToQt(text)); }

std::string TklPlatformTextBrowser::PlainText() const { return ToStd(Browser()->toPlainText()); }

void TklPlatformTextBrowser::ScrollToAnchor(const std::string& name) { Browser()->scrollToAnchor(ToQt(name)); }

int TklPlatformTextBrowser::ScrollPosition() const {
  const QScrollBar* bar = Browser()->verticalScrollBar();
  return bar ? bar->value() : 0;
}

void TklPlatformTextBrowser::ClickLink(const std::string& address) {
  // Without a handler a click does nothing.
  if (linkHandler_) linkHandler_(address);
}

void TklPlatformTextBrowser::PrintOn(TklPlatformPrinter& printer) const {
  TklPlatformCanvas* canvas = printer.Canvas();
  QPainter* painter = canvas ? canvas->Painter() : nullptr;
  // Needs a canvas with a painter as well as the printer, or nothing is drawn.
  if (!painter || !printer.Printer()) return;
  // A copy laid out at the printer's resolution, a sheet's printable area a
  // page; the window's own layout stays as it is.
  const std::unique_ptr<QTextDocument> document(Browser()->document()->clone());
  // The device goes in before the page size and the page count, because the layout measures its
  // fonts by it and the line and page breaks depend on that.
  document->documentLayout()->setPaintDevice(printer.Printer());
  const QRectF sheet = printer.Printer()->pageRect(QPrinter::DevicePixel);
  document->setPageSize(sheet.size());
  const int pages = document->pageCount();
  for (int page = 0; page < pages; ++page) {
    // The first page uses the sheet already open, so a new one is asked for only from the second
    // on; a failure ends the printing there.
    if (page > 0 && !printer.NewPage()) return;
    // Canvas and painter are fetched anew for each page rather than kept across NewPage.
    QPainter* on = printer.Canvas() ? printer.Canvas()->Painter() : nullptr;
    if (!on) return;
    // The document is one tall strip, and each page draws its slice moved up to the top of the
    // sheet: with sheets 1000 high, page 2 covers 2000 to 3000 and is shifted by -2000. Save and
    // restore keep the shifts from adding up.
    const QRectF shown(0, page * sheet.height(), sheet.width(), sheet.height());
    on->save();
    on->translate(0, -shown.top());
    document->drawContents(on, shown);
    on->restore();
  }
}
