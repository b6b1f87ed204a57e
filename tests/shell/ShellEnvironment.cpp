/*
 * Passes the shared offscreen environment its start routine and a suite name.
 */
#include "ShellEnvironment.h"

#include "patterns/KelPatternsLibrary.h"

namespace {
char shellSuiteName[] = "shell_tests";
}  // namespace

TklShellEnvironment::TklShellEnvironment() : TklOffscreenEnvironment(&TklPatternsLibrary::Start, shellSuiteName) {}
