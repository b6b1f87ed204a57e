#pragma once
// Small services of the desktop: the beep, the message icons and the
// desktop's opener for addresses and files.

#include "foundation/KelResult.h"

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

  // Hands a web address or a local file (as its full path) to the desktop's
  // opener, xdg-open found on the search path, started with the target as
  // its one argument and no shell. Fails, NoProgram with the system's
  // words, when the opener cannot be started (missing from the search path,
  // or refused by the system): no program can show the target. An opener
  // that starts and then ends with a failure (no program for the target) is
  // told later, on the main thread, to the late-failure hook.
  static TklResult<> OpenAddress(const std::string& address);
  static TklResult<> OpenFile(const std::string& path);
  // What opens them in place of the desktop (tests); none: the desktop's.
  // An address reaches it as given, a file as its full path; false fails
  // with CannotOpen.
  using Opener = std::function<bool(const std::string& target)>;
  static void SetOpener(Opener opener);
  // Told, on the main thread, of an opener that ended with a failure, with
  // why (CannotOpen naming the target); none: nobody.
  using LateFailureHook = void (*)(const TklLoadError& reason);
  static void SetLateFailureHook(LateFailureHook hook);
  // Waits until every opener started has ended and its failure, if any, is
  // posted to the main thread (tests; the program never waits).
  static void WaitForOpeners();
};
