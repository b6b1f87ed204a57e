#pragma once
// Measures text in a font, for laying out dialogs built in code.

#include "drawing/KelCanvasTypes.h"

#include <memory>
#include <string>

class QFont;
class QFontMetrics;

struct TklTextExtent {
  int Width = 0;
  int Height = 0;
};

class TklPlatformFontMetrics {
 public:
  explicit TklPlatformFontMetrics(const TklFont& font);
  ~TklPlatformFontMetrics();

  // The font of message boxes and dialogs on this desktop.
  static TklFont MessageFont();
  static QFont ToQFont(const TklFont& font);
  static TklFont FromQFont(const QFont& font);

  // The width of the 52 letters "A" to "Z" and "a" to "z", divided by 52.
  int AverageCharWidth() const;
  int Height() const;
  // One line, no wrapping.
  int TextWidth(const std::string& text) const;
  // Word-wrapped within maxWidth, tabs expanded.
  TklTextExtent WrappedTextExtent(const std::string& text, int maxWidth) const;

 private:
  std::unique_ptr<QFontMetrics> metrics_;
};
