#pragma once
// Conversions between our values and Qt's. Internal to the platform layer.

#include "drawing/KelColor.h"

#include <QColor>
#include <QString>
#include <QTextDocument>
#include <string>

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStd(const QString& text) { return text.toStdString(); }

// Qt shows a tool tip that looks like markup as rich text; ours are plain
// text (they may come from a file or a reply), so such a one goes in
// escaped and shows exactly as written.
inline QString ToQtToolTip(const std::string& text) {
  const QString tip = ToQt(text);
  return Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpacePre) : tip;
}

// Our colours are 0x00BBGGRR.
inline QColor ToQColor(TklColor color) { return QColor(ColorRedByte(color), ColorGreenByte(color), ColorBlueByte(color)); }
inline TklColor FromQColor(const QColor& color) {
  return MakeColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                   static_cast<std::uint8_t>(color.blue()));
}
