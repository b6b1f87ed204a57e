/*
 * Lets the user pick a program and edit its command line, then starts it with the exported file as
 * an argument. The edit's text is the command itself: browsing or a change of the combo box
 * rebuilds it, OK stores it in a setting, and the next form made reads it back. The program path
 * is kept in the open dialog, not in a field. Starting splits the text first and then puts in the
 * file name, so SetFileName must come before StartCommand.
 */
#include "ui/KelOpenApplicationForm.h"

#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformProcess.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>

namespace {

// Both are null before StartModule and after StopModule; the constructor and OKClick check for
// that, so the form works without settings.
struct OpenApplicationSettings {
  TklStringGlobalVariable* Application = nullptr;
  TklStringGlobalVariable* Macro = nullptr;
};

OpenApplicationSettings& OpenApplicationState() {
  static OpenApplicationSettings state;
  return state;
}

template <class Control>
Control* PlaceControl(TklPlatformForm* form, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TOpenApplicationForm::TOpenApplicationForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("OpenApplicationForm");
  SetCaption("Open Application");
  SetClientSize(521, 129);
  auto* label = PlaceControl<TklPlatformLabel>(this, "Label1", 8, 8, 60, 13);
  label->SetCaption("Application:");
  applicationEdit_ = PlaceControl<TklPlatformEdit>(this, "ApplicationEdit", 8, 24, 473, 21);
  browseButton_ = PlaceControl<TklPlatformButton>(this, "BrowseButton", 488, 22, 25, 25);
  browseButton_->SetCaption("...");
  browseButton_->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TOpenApplicationForm, BrowseClick)));
  auto* macroLabel = PlaceControl<TklPlatformLabel>(this, "StaticText1", 8, 56, 90, 17);
  macroLabel->SetCaption("Parameter Macro:");
  // The combo starts after its label's text, however wide the font makes it.
  macroComboBox_ = PlaceControl<TklPlatformComboBox>(
      this, "MacroComboBox", std::max(104, macroLabel->Left() + macroLabel->Width() + 4), 54, 145, 21);
  macroComboBox_->SetStyle(TklComboBoxStyle::DropDownList);
  macroComboBox_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TOpenApplicationForm, MacroChange)));
  okButton_ = PlaceControl<TklPlatformButton>(this, "OKButton", 356, 94, 75, 25);
  okButton_->SetCaption("OK");
  okButton_->SetDefault(true);
  // The buttons close the form; their handlers run after.
  okButton_->SetModalResult(ModalResultOk);
  okButton_->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TOpenApplicationForm, OKClick)));
  cancelButton_ = PlaceControl<TklPlatformButton>(this, "CancelButton", 438, 94, 75, 25);
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetCancel(true);
  cancelButton_->SetModalResult(ModalResultCancel);
  cancelButton_->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TOpenApplicationForm, CancelClick)));
  // Has to exist before SetCommandLine below, which stores the program path in it.
  openDialog_ = new TklPlatformOpenDialog(this);
  openDialog_->SetName("OpenDialog");
  openDialog_->SetDefaultExt(".exe");
  openDialog_->SetFilter("Executable|*.exe|All Files|*.*");

  helpKeyword_ = "ExportingDatatoCADSystems";
  macroComboBox_->Add(kFileNameMacro);
  macroComboBox_->SetItemIndex(0);
  if (TklStringGlobalVariable* stored = SelectedApplicationSetting()) SetCommandLine(stored->Value());
  confirmed_ = false;
}

std::string TOpenApplicationForm::GetProgramFile() const { return openDialog_->FileName(); }

void TOpenApplicationForm::SetProgramFile(const std::string& name) { openDialog_->SetFileName(name); }

// The name goes into the line as plain text, so the result must not be split afterwards: the blank
// in "my part.dxf" would make two arguments. CommandArgumentsFor gives the form for starting the
// program.
std::string TOpenApplicationForm::CommandLineFor() const {
  return TklComponent::SubstituteText(applicationEdit_->Text(), kFileNameMacro, fileName_);
}

// One pass with two flags: quoted makes blanks ordinary characters, and inArgument tells an empty
// argument from none. The line "C:\My CAD\cad.exe" -o gives C:\My CAD\cad.exe and -o, while a"b
// c"d gives the single argument ab cd. A quote cannot be escaped, and one left open takes the rest
// of the line into the last argument.
std::vector<std::string> TOpenApplicationForm::SplitCommandLine(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Set by the quote itself, so "" with nothing inside still counts as an argument.
      inArgument = true;
    } else if (IsBlank(c) && !quoted) {
      if (inArgument) arguments.push_back(std::move(current));
      // The content of a moved-from string is unspecified, so it is emptied before the next
      // argument is gathered.
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

std::vector<std::string> TOpenApplicationForm::CommandArgumentsFor() const {
  return CommandArguments(applicationEdit_->Text(), fileName_);
}

// The placeholder holds no blank or quote, so the split leaves it whole: --in=[%FILENAME] with the
// file my part.dxf becomes the one argument --in=my part.dxf.
std::vector<std::string> TOpenApplicationForm::CommandArguments(const std::string& line, const std::string& fileName) {
  std::vector<std::string> arguments = SplitCommandLine(line);
  // The name goes in after splitting, so nothing in it can split or join
  // arguments.
  for (std::string& argument : arguments) {
    if (argument.find(kFileNameMacro) == std::string::npos) continue;
    argument = TklComponent::SubstituteText(argument, kFileNameMacro, fileName);
    // A placeholder in a later argument is passed on as typed.
    break;
  }
  return arguments;
}

void TOpenApplicationForm::SetCommandLine(const std::string& text) {
  applicationEdit_->SetText(text);
  const std::size_t open = text.find('"');
  // With fewer than two quotes close is npos and the dialog's file name is emptied. For
  // "C:\cad.exe" -o the quotes stand at 0 and 11, so the 10 characters from 1 on are taken.
  const std::size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
  SetProgramFile(close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1));
}

bool TOpenApplicationForm::Execute() {
  // Made without an owner window, it would come up in the screen's corner.
  CenterOnMainForm();
  ShowModal();
  return confirmed_;
}

bool TOpenApplicationForm::StartCommand() const { return TklPlatformProcess::StartDetached(CommandArgumentsFor()); }

// Writes the whole line anew, so parameters typed by hand are lost. The quotes keep a path with
// blanks in one argument.
void TOpenApplicationForm::BuildCommandLine() {
  applicationEdit_->SetText("\"" + GetProgramFile() + "\" " + macroComboBox_->Text());
}

void TOpenApplicationForm::BrowseClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!openDialog_->Execute()) return;
  // Selected before BuildCommandLine, which reads the combo box's text.
  macroComboBox_->SetItemIndex(0);
  BuildCommandLine();
}

void TOpenApplicationForm::MacroChange(TklPlatformComponent*, TklPlatformEventArgs&) { BuildCommandLine(); }

void TOpenApplicationForm::OKClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  confirmed_ = true;
  // The text is stored with its placeholder, not with this run's file name, so the next export can
  // fill in its own.
  if (TklStringGlobalVariable* setting = SelectedApplicationSetting()) setting->SetValue(applicationEdit_->Text());
  if (TklStringGlobalVariable* setting = SelectedMacroSetting()) setting->SetValue(macroComboBox_->Text());
}

void TOpenApplicationForm::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  confirmed_ = false;
}

TklStringGlobalVariable* TOpenApplicationForm::SelectedApplicationSetting() { return OpenApplicationState().Application; }

TklStringGlobalVariable* TOpenApplicationForm::SelectedMacroSetting() { return OpenApplicationState().Macro; }

void TOpenApplicationForm::StartModule() {
  auto& state = OpenApplicationState();
  state.Application = TklStringGlobalVariable::Create("", "Selected CAD Application");
  state.Macro = TklStringGlobalVariable::Create("", "Selected CAD Application Macro");
  // A headless run of the libraries (no Qt application) shows no forms.
  if (TklPlatformApplication::Instance()) TklTranslationManager::Instance()->RegisterFormClass<TOpenApplicationForm>();
}

void TOpenApplicationForm::StopModule() {
  auto& state = OpenApplicationState();
  state.Application = nullptr;
  state.Macro = nullptr;
}
