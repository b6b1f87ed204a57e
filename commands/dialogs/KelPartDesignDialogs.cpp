// The dialogs of the part design manager: the scale factor, the unlink
// options, the delete confirmation and its message boxes.

#include "commands/managers/KelPartDesignManager.h"

#include "platform/KelPlatformModalResult.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelRadioOptionsDialog.h"

namespace {

// Frees the modal form however the run ends.
template <class Form>
struct PartDialogHolder {
  // Owned by the holder: its destructor hands the form to ReleaseForm, also after an early return
  // or an exception.
  Form* Dialog;
  ~PartDialogHolder() { TklMessengerForm::ReleaseForm(Dialog); }
};

}  // namespace

void TklPartDesignManager::ShowManagerMessage(const std::string& text, bool error) {
  ShowMessageDialog(text, error ? TklMessageType::Error : TklMessageType::Information, MessageButtonOK);
}

// Cancel, like any result other than OK, gives false.
bool TklPartDesignManager::ConfirmManagerMessage(const std::string& text) {
  return ShowMessageDialog(text, TklMessageType::Confirmation, MessageButtonOK | MessageButtonCancel) ==
         ModalResultOk;
}

void TklPartDesignManager::ScaleDesign() {
  PartDialogHolder<TNumericInputDlg> holder{TklMessengerForm::Create<TNumericInputDlg>(nullptr)};
  TNumericInputDlg& dialog = *holder.Dialog;
  dialog.SetCaption(TextOf("SCALE_DESIGN_STR"));
  dialog.SetPrompt(TextOf("SCALE_FACTOR_STR"));
  // Starts at 1.0, the factor that changes nothing; a cancelled dialog leaves before
  // ScaleDesignBy.
  dialog.SetValue(1.0);
  if (!dialog.Execute()) return;
  (void)ScaleDesignBy(dialog.GetValue());
}

void TklPartDesignManager::UnlinkSelected() {
  // Declared outside the block so that the choice outlives the dialog, which is released before
  // the unlinking and its message start.
  int choice = -1;
  {
    PartDialogHolder<TRadioOptionsDialog> holder{TklMessengerForm::Create<TRadioOptionsDialog>(nullptr)};
    TRadioOptionsDialog& dialog = *holder.Dialog;
    dialog.SetCaption(TextOf("UNLINK_OPTIONS_STR"));
    // The order of the options gives the index its meaning in UnlinkSelectedBy, so a moved or
    // inserted option must be matched there.
    dialog.AddOption(TextOf("UNLINK_AND_DRAG_PARTS_STR"));
    dialog.AddOption(TextOf("UNLINK_STATIC_PARTS_STR"));
    dialog.AddOption(TextOf("UNLINK_STATIC_PART_INTERLINKS_STR"));
    if (!dialog.Execute()) return;
    choice = dialog.SelectedIndex();
  }
  // A false result ends the command without a message.
  if (UnlinkSelectedBy(choice)) ShowManagerMessage(TextOf("SELECTED_OBJECTS_UNLINKED_STR"), false);
}

void TklPartDesignManager::ExecuteDeleteParts(TklOperation*) {
  if (ConfirmManagerMessage(TextOf("DELETE_PARTS_STR"))) FreeSelectedParts();
}
