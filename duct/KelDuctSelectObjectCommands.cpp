/*
 * Adapts selection, move and unlink to the duct window. Selection drops an owner of the wrong
 * class, while move and unlink bring back the selected representations around the inherited
 * completion, before the last regeneration of the display.
 */
#include "duct/KelDuctSelectObjectCommands.h"

#include "commands/dialogs/KelSelectObjectsForm.h"
#include "duct/KelDuctDesignManager.h"
#include "model/KestAssembly.h"

namespace {

void OutlineAndRegenerate(TklDesignManager* owner) {
  if (!owner) return;
  if (Assemblytyp* design = owner->GetDesign()) design->ShowAllSelectedRepresentations();
  owner->RegenerateDisplay();
}

}  // namespace

TklDuctSelectMultipleObjectsCommand::TklDuctSelectMultipleObjectsCommand(std::uint8_t selectionMode,
                                                                         std::uint8_t connectFlags,
                                                                         TSelectDimensionForm* form)
    : TklSelectMultipleObjectsCommand(selectionMode, connectFlags) {
  // The form may be null; the test avoids reading its combo box then.
  UseDialogForm(form, form ? form->SelectComboBox : nullptr);
}

void TklDuctSelectMultipleObjectsCommand::SetOwner(TklDesignManager* owner) {
  // A failed cast passes null on, so the base class sees no owner.
  TklSelectMultipleObjectsCommand::SetOwner(dynamic_cast<TklDuctDesignManager*>(owner));
}

void TklDuctPartMovePointSelectCommand::OnComplete() {
  // The inherited step makes the display again.
  if (Assemblytyp* design = GetOwner() ? GetOwner()->GetDesign() : nullptr) design->ShowAllSelectedRepresentations();
  TklPartMovePointSelectCommand::OnComplete();
}

void TklDuctPartUnlinkPointSelectCommand::OnComplete() {
  // The inherited completion comes first, so the representations are restored on the design after
  // the unlink.
  TklPartUnlinkPointSelectCommand::OnComplete();
  OutlineAndRegenerate(GetOwner());
}
