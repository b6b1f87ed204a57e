// The program launcher's windowed half: the "Open Application" form that
// asks for the program, and the setting "Selected CAD Application" it keeps.

#include "commands/managers/KelProgramLauncher.h"

#include "foundation/KelGlobalVariables.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelOpenApplicationForm.h"

TklResult<TklProgramLauncher::Launch> TklProgramLauncher::AskAndStart(const std::filesystem::path& fileName) {
  TOpenApplicationForm& form = *TklMessengerForm::Create<TOpenApplicationForm>(nullptr);
  const TklReleaseFormGuard release(&form);
  form.SetFileName(fileName.string());
  if (!form.Execute()) return Launch::Cancelled;
  // The file is one argument of the vector; no shell reads the line.
  return Start(form.CommandArgumentsFor());
}

TklResult<TklProgramLauncher::Launch> TklProgramLauncher::StartSelectedApplication(
    const std::filesystem::path& fileName) {
  TklStringGlobalVariable* setting = TOpenApplicationForm::SelectedApplicationSetting();
  const std::string line = setting ? setting->Value() : std::string();
  if (TOpenApplicationForm::SplitCommandLine(line).empty()) return AskAndStart(fileName);
  return Start(TOpenApplicationForm::CommandArguments(line, fileName.string()));
}
