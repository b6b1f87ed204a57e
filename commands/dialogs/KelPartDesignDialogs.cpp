// The dialogs of the part design manager: the scale factor, the unlink
// options, the delete confirmation, its message boxes and the program an
// export is opened in.

#include "commands/managers/KelPartDesignManager.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelPlaceholders.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformProcess.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelOpenApplicationForm.h"
#include "ui/KelRadioOptionsDialog.h"

namespace {

// Frees the modal form however the run ends.
template <class Form>
struct PartDialogHolder {
  Form* Dialog;
  ~PartDialogHolder() { TklMessengerForm::ReleaseForm(Dialog); }
};

}  // namespace

void TklPartDesignManager::ShowManagerMessage(const std::string& text, bool error) {
  ShowMessageDialog(text, error ? TklMessageType::Error : TklMessageType::Information, MessageButtonOK);
}

bool TklPartDesignManager::ConfirmManagerMessage(const std::string& text) {
  return ShowMessageDialog(text, TklMessageType::Confirmation, MessageButtonOK | MessageButtonCancel) ==
         ModalResultOk;
}

void TklPartDesignManager::ScaleDesign() {
  PartDialogHolder<TNumericInputDlg> holder{TklMessengerForm::Create<TNumericInputDlg>(nullptr)};
  TNumericInputDlg& dialog = *holder.Dialog;
  dialog.SetCaption(TextOf("SCALE_DESIGN_STR"));
  dialog.SetPrompt(TextOf("SCALE_FACTOR_STR"));
  dialog.SetValue(1.0);
  if (!dialog.Execute()) return;
  (void)ScaleDesignBy(dialog.GetValue());
}

void TklPartDesignManager::UnlinkSelected() {
  int choice = -1;
  {
    PartDialogHolder<TRadioOptionsDialog> holder{TklMessengerForm::Create<TRadioOptionsDialog>(nullptr)};
    TRadioOptionsDialog& dialog = *holder.Dialog;
    dialog.SetCaption(TextOf("UNLINK_OPTIONS_STR"));
    dialog.AddOption(TextOf("UNLINK_AND_DRAG_PARTS_STR"));
    dialog.AddOption(TextOf("UNLINK_STATIC_PARTS_STR"));
    dialog.AddOption(TextOf("UNLINK_STATIC_PART_INTERLINKS_STR"));
    if (!dialog.Execute()) return;
    choice = dialog.SelectedIndex();
  }
  if (UnlinkSelectedBy(choice)) ShowManagerMessage(TextOf("SELECTED_OBJECTS_UNLINKED_STR"), false);
}

void TklPartDesignManager::ExecuteDeleteParts(TklOperation*) {
  if (ConfirmManagerMessage(TextOf("DELETE_PARTS_STR"))) FreeSelectedParts();
}

void TklPartDesignManager::OpenExportInApplication(const std::filesystem::path& fileName) {
  PartDialogHolder<TOpenApplicationForm> holder{TklMessengerForm::Create<TOpenApplicationForm>(nullptr)};
  TOpenApplicationForm& form = *holder.Dialog;
  form.SetFileName(fileName.string());
  // The program starts from an argument vector, the file one argument of
  // it; no shell reads the line.
  if (form.Execute() && !StartProcess(form.CommandArgumentsFor()))
    ShowManagerMessage(FormatPlaceholders(TextOf("EXPORT_PROGRAM_NOT_STARTED_STR"), fileName.string()), true);
}

void TklPartDesignManager::StartInCADApplication(const std::filesystem::path& fileName) {
  TklStringGlobalVariable* setting = TOpenApplicationForm::SelectedApplicationSetting();
  const std::string line = setting ? setting->Value() : std::string();
  if (TOpenApplicationForm::SplitCommandLine(line).empty()) {
    OpenExportInApplication(fileName);
    return;
  }
  if (!StartProcess(TOpenApplicationForm::CommandArguments(line, fileName.string())))
    ShowManagerMessage(FormatPlaceholders(TextOf("EXPORT_PROGRAM_NOT_STARTED_STR"), fileName.string()), true);
}

namespace {
TklPartDesignManager::ProcessStarter& CurrentProcessStarter() {
  static TklPartDesignManager::ProcessStarter starter = nullptr;
  return starter;
}
}  // namespace

void TklPartDesignManager::SetProcessStarter(ProcessStarter starter) { CurrentProcessStarter() = starter; }

bool TklPartDesignManager::StartProcess(const std::vector<std::string>& arguments) {
  if (ProcessStarter starter = CurrentProcessStarter()) return starter(arguments);
  return TklPlatformProcess::StartDetached(arguments);
}
