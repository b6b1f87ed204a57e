#pragma once
// The fatal-error hook: low-level code reports through it an error after
// which the program cannot go on (a units file without length units, a
// graphics library that cannot be loaded). The hook is replaceable: the
// foundation's operating-system module installs one that writes the
// message to the error output and ends the program; tests put a recorder in
// its place.

#include <string>

using TklFatalErrorHook = void (*)(const std::string& message);

// Calls the installed hook with the message. With the neutral hook it
// returns; callers must still leave their work in a defined state.
void ReportFatalError(const std::string& message);
// Installs a hook (a null hook installs the neutral one) and returns the
// previous one, so a test can put it back.
TklFatalErrorHook SetFatalErrorHook(TklFatalErrorHook hook);

// The neutral hook, installed first: does nothing.
void DefaultFatalError(const std::string& message);
// Writes the message as a line to the error output, then ends the program
// with a failure status.
[[noreturn]] void ConsoleFatalError(const std::string& message);

class TklFatalErrorModule {
 public:
  // Installs DefaultFatalError.
  static void Initialize();
};
