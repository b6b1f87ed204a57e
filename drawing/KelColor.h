#pragma once
// The colour value of the drawing model: red in the lowest byte, then green,
// then blue; the top byte is 0.

#include <cstdint>

using TklColor = std::uint32_t;

constexpr TklColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TklColor(red) | (TklColor(green) << 8) | (TklColor(blue) << 16);
}
constexpr std::uint8_t ColorRedByte(TklColor color) { return color & 0xFF; }
constexpr std::uint8_t ColorGreenByte(TklColor color) { return (color >> 8) & 0xFF; }
constexpr std::uint8_t ColorBlueByte(TklColor color) { return (color >> 16) & 0xFF; }
// Levels from 0.0 to 1.0.
constexpr double ColorRedLevel(TklColor color) { return ColorRedByte(color) / 255.0; }
constexpr double ColorGreenLevel(TklColor color) { return ColorGreenByte(color) / 255.0; }
constexpr double ColorBlueLevel(TklColor color) { return ColorBlueByte(color) / 255.0; }

// Named colours used as defaults by canvases, views and draw packets.
constexpr TklColor ColorBlack = 0x000000;
constexpr TklColor ColorBlue = 0xFF0000;
constexpr TklColor ColorAqua = 0xFFFF00;
constexpr TklColor ColorRed = 0x0000FF;
constexpr TklColor ColorFuchsia = 0xFF00FF;
constexpr TklColor ColorGray = 0x808080;
constexpr TklColor ColorLime = 0x00FF00;
constexpr TklColor ColorYellow = 0x00FFFF;
constexpr TklColor ColorWhite = 0xFFFFFF;
