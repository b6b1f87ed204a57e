/*
 * Passes plain text to and from the system clipboard through Qt, which needs its application
 * object to exist before these calls.
 */
#include "platform/KelPlatformClipboard.h"

#include "platform/KelPlatformQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TklPlatformClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQt(text)); }

std::string TklPlatformClipboard::Text() { return ToStd(QGuiApplication::clipboard()->text()); }

bool TklPlatformClipboard::HasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // No data at all counts as no text.
  return data && data->hasText();
}
