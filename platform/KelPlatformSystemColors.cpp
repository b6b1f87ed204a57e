/*
 * Looks up each colour in the application's palette when asked and converts it from Qt's form to
 * ours. Nothing is stored, so a call after a change of palette gives the new colour.
 */
#include "platform/KelPlatformSystemColors.h"

#include "platform/KelPlatformQt.h"

#include <QApplication>
#include <QPalette>

namespace {
TklColor SchemeColor(QPalette::ColorRole role) { return FromQColor(QApplication::palette().color(role)); }
}  // namespace

TklColor TklPlatformSystemColors::ButtonFace() { return SchemeColor(QPalette::Button); }
TklColor TklPlatformSystemColors::WindowText() { return SchemeColor(QPalette::WindowText); }
TklColor TklPlatformSystemColors::Highlight() { return SchemeColor(QPalette::Highlight); }
TklColor TklPlatformSystemColors::HighlightText() { return SchemeColor(QPalette::HighlightedText); }
