// Builds the printed manual from the help pages: the chapters are the pages
// the contents page links to, in its order, each starting on a new sheet,
// behind a title sheet made of the contents page itself.
//
//   ArclumeManual PAGES_FOLDER OUTPUT.pdf

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>

namespace {

bool Read(const QString& path, QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  text = QString::fromUtf8(file.readAll());
  return true;
}

// What lies between <body> and </body>; the whole text without them.
QString Body(const QString& html) {
  const qsizetype open = html.indexOf("<body");
  const qsizetype start = open < 0 ? -1 : html.indexOf('>', open);
  const qsizetype end = html.lastIndexOf("</body>");
  if (start < 0 || end < start) return html;
  return html.mid(start + 1, end - start - 1);
}

// The pages the contents page links to, each once, in the order of the
// links; links to anchors of a page already taken add nothing.
QStringList Chapters(const QString& contents) {
  QStringList pages;
  static const QRegularExpression link(R"(href="([^"#:]+\.html)(#[^"]*)?")");
  for (auto match = link.globalMatch(contents); match.hasNext();) {
    const QString page = match.next().captured(1);
    if (!pages.contains(page)) pages.append(page);
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ArclumeManual PAGES_FOLDER OUTPUT.pdf\n");
    return 2;
  }
  // No window is shown: the document needs fonts only.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QString contents;
  if (!Read(folder + "/contents.html", contents)) {
    std::fprintf(stderr, "ArclumeManual: no contents page in %s\n", argv[1]);
    return 1;
  }
  QString html = "<html><body>" + Body(contents);
  for (const QString& page : Chapters(contents)) {
    QString text;
    if (!Read(folder + "/" + page, text)) {
      std::fprintf(stderr, "ArclumeManual: the contents page links to %s, which is missing\n", qPrintable(page));
      return 1;
    }
    html += "<div style=\"page-break-before: always\">" + Body(text) + "</div>";
  }
  html += "</body></html>";

  QTextDocument document;
  document.setHtml(html);
  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setTitle("Arclume Pro Manual");
  writer.setCreator("Arclume Pro");
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
  document.print(&writer);
  return 0;
}
