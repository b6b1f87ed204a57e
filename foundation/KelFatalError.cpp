/*
 * Keeps one process-wide hook and passes each reported message to it; a null hook is swapped for
 * the neutral one, so the call always has a target.
 */
#include "foundation/KelFatalError.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A function-local static is set up on first use, so reports made during static initialization
// already find a hook.
TklFatalErrorHook& InstalledHook() {
  static TklFatalErrorHook hook = &DefaultFatalError;
  return hook;
}

}  // namespace

void ReportFatalError(const std::string& message) { InstalledHook()(message); }

TklFatalErrorHook SetFatalErrorHook(TklFatalErrorHook hook) {
  const TklFatalErrorHook previous = InstalledHook();
  InstalledHook() = hook ? hook : &DefaultFatalError;
  return previous;
}

void DefaultFatalError(const std::string&) {}

void ConsoleFatalError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(EXIT_FAILURE);
}

void TklFatalErrorModule::Initialize() { SetFatalErrorHook(&DefaultFatalError); }
