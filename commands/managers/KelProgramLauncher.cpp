/*
 * Hands an argument vector to a replaceable starter function, or to the platform's detached start
 * when none is installed, and turns a refusal into a load error that carries the first argument.
 */
#include "commands/managers/KelProgramLauncher.h"

#include "foundation/KelLoadError.h"
#include "platform/KelPlatformProcess.h"

namespace {

TklProgramLauncher::ProcessStarter& InstalledProcessStarter() {
  static TklProgramLauncher::ProcessStarter starter = nullptr;
  return starter;
}

}  // namespace

void TklProgramLauncher::SetProcessStarter(ProcessStarter starter) { InstalledProcessStarter() = starter; }

bool TklProgramLauncher::StartProcess(const std::vector<std::string>& arguments) {
  if (ProcessStarter starter = InstalledProcessStarter()) return starter(arguments);
  return TklPlatformProcess::StartDetached(arguments);
}

TklResult<TklProgramLauncher::Launch> TklProgramLauncher::Start(const std::vector<std::string>& arguments) {
  if (StartProcess(arguments)) return Launch::Started;
  // An empty vector has no front to read, so the error then carries an empty subject.
  return TklLoadError::Of(TklLoadFailure::CannotOpen, arguments.empty() ? std::string() : arguments.front());
}
