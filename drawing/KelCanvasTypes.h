#pragma once
// The small value types a canvas works with: pen modes and styles, and the
// font and brush bitmap that a device canvas applies.

#include "drawing/KelColor.h"

#include <cstdint>
#include <string>
#include <vector>

// The sixteen raster pen modes, in the device's order.
enum class TklPenMode : std::uint8_t {
  Black = 0,
  White = 1,
  Nop = 2,
  Not = 3,
  Copy = 4,
  NotCopy = 5,
  MergePenNot = 6,
  MaskPenNot = 7,
  MergeNotPen = 8,
  MaskNotPen = 9,
  Merge = 10,
  NotMerge = 11,
  Mask = 12,
  NotMask = 13,
  // Drawing the same figure twice erases it: used for rubber bands.
  Xor = 14,
  NotXor = 15,
};

// Pen and brush styles are the device's ordinals; these are the ones the
// drawing model names.
using TklPenStyle = std::uint8_t;
using TklBrushStyle = std::uint8_t;
constexpr TklPenStyle PenStyleSolid = 0;
constexpr TklBrushStyle BrushStyleSolid = 0;
constexpr TklBrushStyle BrushStyleClear = 1;

// Text alignments: horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 centre, 2 bottom.
using TklAlignment = std::uint8_t;

struct TklFont {
  std::string Name;
  double Size = 10;  // points
  TklColor Color = ColorBlack;
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TklFont&) const = default;
};

// A brush pattern: Width x Height colours, row by row from the top.
struct TklBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<TklColor> Pixels;
  bool operator==(const TklBitmap&) const = default;
};
