#pragma once
// The system clipboard, as plain text.

#include <string>

class TklPlatformClipboard {
 public:
  static void SetText(const std::string& text);
  // Empty when the clipboard holds no text.
  static std::string Text();
  static bool HasText();
};
