#include "platform/KelPlatformDesktop.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <atomic>

namespace {
std::atomic<int> beeps{0};
}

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
