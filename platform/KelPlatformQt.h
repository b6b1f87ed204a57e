#pragma once
// Conversions between our values and Qt's. Internal to the platform layer.

#include "drawing/KelColor.h"

#include <QColor>
#include <QString>
#include <string>

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStd(const QString& text) { return text.toStdString(); }

// Our colours are 0x00BBGGRR.
inline QColor ToQColor(TklColor color) { return QColor(ColorRedByte(color), ColorGreenByte(color), ColorBlueByte(color)); }
inline TklColor FromQColor(const QColor& color) {
  return MakeColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                   static_cast<std::uint8_t>(color.blue()));
}
