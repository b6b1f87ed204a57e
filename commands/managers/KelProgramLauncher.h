#pragma once
// Starts another program on a file: the command line of "Selected CAD
// Application", or the one the user confirms in the "Open Application"
// form. The command is an argument vector with the file as exactly one
// argument; nothing goes through a shell.
//
// Non-visual but for the form: the two starts on a file are defined in the
// windowed KelProgramLauncherDialogs.cpp. Main thread only.

#include "foundation/KelResult.h"

#include <filesystem>
#include <string>
#include <vector>

class TklProgramLauncher {
 public:
  // What a start on a file came to when nothing failed: the user may close
  // the form without choosing a program.
  enum class Launch { Started, Cancelled };

  // Starts the command line of "Selected CAD Application" on the file; with
  // no line set, asks as AskAndStart does. Fails, naming the program, when
  // it could not be started.
  TklResult<Launch> StartSelectedApplication(const std::filesystem::path& fileName);
  // Shows the "Open Application" form for the file and starts the program
  // it confirms.
  TklResult<Launch> AskAndStart(const std::filesystem::path& fileName);

  // Starts a program from its argument vector; false when it could not.
  using ProcessStarter = bool (*)(const std::vector<std::string>& arguments);
  // Tests put a starter of their own here; none puts the platform's back.
  static void SetProcessStarter(ProcessStarter starter);
  static bool StartProcess(const std::vector<std::string>& arguments);

 private:
  // Started, or why not: the program (the first argument) could not start.
  static TklResult<Launch> Start(const std::vector<std::string>& arguments);
};
