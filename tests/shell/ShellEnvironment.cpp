#include "ShellEnvironment.h"

#include "shell/KelShellLibrary.h"

namespace {
char shellSuiteName[] = "shell_tests";
}  // namespace

TklShellEnvironment::TklShellEnvironment() : TklOffscreenEnvironment(&TklShellLibrary::Start, shellSuiteName) {}
