#include "platform/KelPlatformDesktop.h"

#include "platform/KelPlatformQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QPixmap>
#include <QStyle>
#include <atomic>

namespace {
std::atomic<int> beeps{0};

TklPlatformDesktop::Opener& InstalledOpener() {
  static TklPlatformDesktop::Opener opener;
  return opener;
}
}  // namespace

void TklPlatformDesktop::Beep() {
  ++beeps;
  QApplication::beep();
}

int TklPlatformDesktop::BeepCount() { return beeps.load(); }

QPixmap TklPlatformDesktop::MessageIcon(TklMessageIcon icon) {
  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxWarning;
  switch (icon) {
    case TklMessageIcon::Warning: pixmap = QStyle::SP_MessageBoxWarning; break;
    case TklMessageIcon::Error: pixmap = QStyle::SP_MessageBoxCritical; break;
    case TklMessageIcon::Information: pixmap = QStyle::SP_MessageBoxInformation; break;
    case TklMessageIcon::Question: pixmap = QStyle::SP_MessageBoxQuestion; break;
  }
  return QApplication::style()->standardIcon(pixmap).pixmap(32, 32);
}

bool TklPlatformDesktop::OpenAddress(const std::string& address) {
  if (const Opener& opener = InstalledOpener()) return opener(address);
  return QDesktopServices::openUrl(QUrl(ToQt(address), QUrl::StrictMode));
}

bool TklPlatformDesktop::OpenFile(const std::string& path) {
  const QString full = QFileInfo(ToQt(path)).absoluteFilePath();
  if (const Opener& opener = InstalledOpener()) return opener(ToStd(full));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(full));
}

void TklPlatformDesktop::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }
