#pragma once
// Starting another program. The command is an argument vector, the program
// first: each argument reaches the program exactly as given, and nothing
// goes through a shell, so blanks, quotes or ";" in a file name change
// nothing about what runs.

#include <string>
#include <vector>

class TklPlatformProcess {
 public:
  // Starts the program (found on the search path when it has no folder)
  // and does not wait for it. False when there is no program or it could
  // not be started.
  static bool StartDetached(const std::vector<std::string>& arguments);
};
