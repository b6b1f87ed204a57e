#pragma once
// Small services of the desktop: the beep and the message icons.

#include <cstdint>

class QPixmap;

enum class TklMessageIcon : std::uint8_t { Warning = 0, Error = 1, Information = 2, Question = 3 };

class TklPlatformDesktop {
 public:
  static void Beep();
  // How many beeps sounded since the program started (for tests).
  static int BeepCount();
  // The system's 32 x 32 icon for a message of that kind.
  static QPixmap MessageIcon(TklMessageIcon icon);
};
