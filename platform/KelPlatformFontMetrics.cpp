/*
 * Converts between the program's font description and Qt's, and measures text in pixels with
 * metrics built once from the converted font.
 */
#include "platform/KelPlatformFontMetrics.h"

#include "platform/KelPlatformQt.h"

#include <QFontDatabase>
#include <QFontMetrics>

TklPlatformFontMetrics::TklPlatformFontMetrics(const TklFont& font)
    : metrics_(std::make_unique<QFontMetrics>(ToQFont(font))) {}

// Defined here because the header only forward-declares QFontMetrics, which unique_ptr must see
// complete to delete.
TklPlatformFontMetrics::~TklPlatformFontMetrics() = default;

TklFont TklPlatformFontMetrics::MessageFont() { return FromQFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)); }

QFont TklPlatformFontMetrics::ToQFont(const TklFont& font) {
  QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // An empty name or a size of 0 or less keeps the desktop font's own value.
  if (!font.Name.empty()) result.setFamily(ToQt(font.Name));
  if (font.Size > 0) result.setPointSizeF(font.Size);
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  return result;
}

TklFont TklPlatformFontMetrics::FromQFont(const QFont& font) {
  TklFont result;
  result.Name = ToStd(font.family());
  // Qt gives -1 for a font sized in pixels; ToQFont then falls back to the desktop size.
  result.Size = font.pointSizeF();
  result.Bold = font.bold();
  result.Italic = font.italic();
  return result;
}

int TklPlatformFontMetrics::AverageCharWidth() const {
  static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Whole pixels, rounded down: 389 / 52 gives 7.
  return metrics_->horizontalAdvance(kLetters) / 52;
}

int TklPlatformFontMetrics::Height() const { return metrics_->height(); }

int TklPlatformFontMetrics::TextWidth(const std::string& text) const { return metrics_->horizontalAdvance(ToQt(text)); }

TklTextExtent TklPlatformFontMetrics::WrappedTextExtent(const std::string& text, int maxWidth) const {
  // The height of 1 << 20 leaves room for the wrapped lines; only the width constrains them.
  const QRect box = metrics_->boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs,
                                           ToQt(text));
  return {box.width(), box.height()};
}
