#pragma once
// Small DXF drawings for the reader's tests, written with any line end and
// with bare or right-aligned group codes.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using DXFPairs = std::vector<std::pair<int, std::string>>;

// The pairs as DXF text: every code, then its value, each line ended by Eol.
inline std::string DXFText(const DXFPairs& pairs, const std::string& eol = "\r\n", bool rightAligned = false) {
  std::string text;
  for (const auto& [code, value] : pairs) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, rightAligned ? "%3d" : "%d", code);
    text += buffer + eol + value + eol;
  }
  return text;
}

// A coordinate written in full.
inline std::string DXFNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

inline DXFPairs DXFLine(const std::string& layer, double x1, double y1, double z1, double x2, double y2,
                        double z2) {
  const auto n = DXFNumber;
  return {{0, "LINE"}, {8, layer}, {10, n(x1)}, {20, n(y1)}, {30, n(z1)}, {11, n(x2)}, {21, n(y2)}, {31, n(z2)}};
}

inline DXFPairs DXFCircle(const std::string& layer, double x, double y, double z, double radius) {
  const auto n = DXFNumber;
  return {{0, "CIRCLE"}, {8, layer}, {10, n(x)}, {20, n(y)}, {30, n(z)}, {40, n(radius)}};
}

// A drawing of the given entities inside an ENTITIES section.
inline DXFPairs DXFDrawing(const std::vector<DXFPairs>& entities) {
  DXFPairs pairs{{0, "SECTION"}, {2, "ENTITIES"}};
  for (const auto& entity : entities) pairs.insert(pairs.end(), entity.begin(), entity.end());
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return pairs;
}
