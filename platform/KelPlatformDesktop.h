#pragma once
// Small services of the desktop: the beep, the message icons and the
// desktop's opener for addresses and files.

#include <cstdint>
#include <functional>
#include <string>

class QPixmap;

enum class TklMessageIcon : std::uint8_t { Warning = 0, Error = 1, Information = 2, Question = 3 };

class TklPlatformDesktop {
 public:
  static void Beep();
  // How many beeps sounded since the program started (for tests).
  static int BeepCount();
  // The system's 32 x 32 icon for a message of that kind.
  static QPixmap MessageIcon(TklMessageIcon icon);

  // Hands a web address or a local file to the program the desktop opens
  // it with; true when the desktop took it.
  static bool OpenAddress(const std::string& address);
  static bool OpenFile(const std::string& path);
  // What opens them in place of the desktop (tests); none: the desktop's.
  // An address reaches it as given, a file as its full path.
  using Opener = std::function<bool(const std::string& target)>;
  static void SetOpener(Opener opener);
};
