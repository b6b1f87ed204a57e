#pragma once
// The "Open Application" dialog: the user chooses the external CAD program
// and the parameter passed to it. The export operations show it after
// writing a temporary drawing, then start the program with the command it
// returns. The command line is kept as the user edits it (a quoted program
// path, then the parameters, "[%FILENAME]" standing for the exported file);
// to start it, CommandArgumentsFor splits it into an argument vector with the
// file name as exactly one argument, never through a shell.

#include "ui/KelMessengerForm.h"

#include <string>
#include <vector>

class TklPlatformButton;
class TklPlatformComboBox;
class TklPlatformEdit;
class TklPlatformLabel;
class TklPlatformOpenDialog;
class TklStringGlobalVariable;

class TOpenApplicationForm : public TklMessengerForm {
 public:
  // The placeholder of the exported file's name.
  static constexpr const char* kFileNameMacro = "[%FILENAME]";

  // Presets the command line from "Selected CAD Application".
  explicit TOpenApplicationForm(TklPlatformComponent* owner);

  // The program chosen in the open dialog.
  std::string GetProgramFile() const;
  void SetProgramFile(const std::string& name);
  // The exported file that "[%FILENAME]" stands for; set before Execute.
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  // The edited command line with its first "[%FILENAME]" replaced by the
  // file name; a line without one comes back unchanged.
  std::string CommandLineFor() const;
  // The command as an argument vector: the line split at blanks outside
  // double quotes, the quotes taken out, the first "[%FILENAME]" replaced
  // inside its own argument. Empty for an empty line.
  std::vector<std::string> CommandArgumentsFor() const;
  // The edit shows the text; a program path between its first two double
  // quotes presets the open dialog, otherwise the dialog has no file.
  void SetCommandLine(const std::string& text);
  // Shows the dialog modally; true when confirmed with OK.
  bool Execute();
  // Starts the confirmed command without a shell; false when it has no
  // program or could not be started.
  bool StartCommand() const;
  const std::string& HelpKeyword() const { return helpKeyword_; }
  std::string GetHelpKeywordCurrent() const override { return helpKeyword_; }

  // Splits a command line at blanks (and tabs) outside double quotes; the
  // quotes themselves are dropped, and "" gives an empty argument.
  static std::vector<std::string> SplitCommandLine(const std::string& line);
  // The line split so, its first "[%FILENAME]" replaced by the file name
  // inside its own argument.
  static std::vector<std::string> CommandArguments(const std::string& line, const std::string& fileName);

  // Event handlers.
  void BrowseClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MacroChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformEdit* ApplicationEdit() const { return applicationEdit_; }
  TklPlatformComboBox* MacroComboBox() const { return macroComboBox_; }
  TklPlatformButton* BrowseButton() const { return browseButton_; }
  TklPlatformButton* OKButton() const { return okButton_; }
  TklPlatformOpenDialog* OpenDialog() const { return openDialog_; }

  // The settings, made at module start-up.
  static TklStringGlobalVariable* SelectedApplicationSetting();
  static TklStringGlobalVariable* SelectedMacroSetting();
  // Module start-up: the settings, then the class with the translator.
  static void StartModule();
  static void StopModule();

 private:
  // The edit from the open dialog's program and the combo box's macro.
  void BuildCommandLine();

  TklPlatformEdit* applicationEdit_ = nullptr;
  TklPlatformComboBox* macroComboBox_ = nullptr;
  TklPlatformButton* browseButton_ = nullptr;
  TklPlatformButton* okButton_ = nullptr;
  TklPlatformButton* cancelButton_ = nullptr;
  TklPlatformOpenDialog* openDialog_ = nullptr;
  std::string fileName_;
  std::string helpKeyword_;
  bool confirmed_ = false;
};
