// The docked dialogs of the selection command, and the parts of the command
// that reach into their combo box and the confirmation dialog.

#include "commands/dialogs/KelSelectObjectsForm.h"

#include "commands/selection/KelSelectMultipleObjects.h"
#include "commands/managers/KelDesignManager.h"
#include "model/KestAssembly.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelTranslationManager.h"

namespace {

// Height of the one-row dialogs. The combo boxes start at 2 and are 21 high, so they end at 23 and
// fit inside.
constexpr int kSelectDialogHeight = 25;
constexpr int kEnterKey = 13;

// Owner and parent are given apart: the form owns every control, while those of the row sit on its
// panel.
template <class Control>
Control* NamedControl(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name) {
  auto* control = new Control(owner);
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

// The panel must be made before the other controls, which take it as their parent. DialogHeight
// later reads its height back.
TklPlatformPanel* TopDialogPanel(TklDialogForm* form) {
  auto* panel = NamedControl<TklPlatformPanel>(form, form, "DialogPanel");
  panel->SetHeight(kSelectDialogHeight);
  panel->SetAlign(TklAlign::Top);
  return panel;
}

// Labels are 60 wide. In the dimension dialog each control starts 64 after its label's left edge,
// which leaves a gap of 4.
TklPlatformLabel* CaptionedLabel(TklDialogForm* form, TklPlatformControl* panel, const char* name,
                                 const char* caption, int left) {
  auto* label = NamedControl<TklPlatformLabel>(form, panel, name);
  label->SetCaption(caption);
  label->SetBounds(left, 5, 60, 16);
  return label;
}

// Each text in place of its marker, once.
std::string FillMarkers(std::string text, const std::string& first, const std::string& second) {
  // The markers are searched by name, so a translated text may put them in either order. "%s2 for
  // %s1" with A and B becomes "B for A", and a text without a marker stays as it is.
  for (const auto& [marker, value] : {std::pair<std::string, std::string>{"%s1", first}, {"%s2", second}}) {
    const auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
  }
  return text;
}

}  // namespace

TSelectObjectsForm::TSelectObjectsForm(TklPlatformComponent* owner) : TklDialogForm(owner) {
  SetName("SelectObjectsForm");
  SetCaption("Select Objects");
  SetBounds(0, 0, 400, kSelectDialogHeight);
  DialogPanel = TopDialogPanel(this);
  ObjectLabel = CaptionedLabel(this, DialogPanel, "ObjectLabel", "Object", 4);
  ObjectLabel->SetRightJustified(true);
  SelectComboBox = NamedControl<TklPlatformComboBox>(this, DialogPanel, "SelectComboBox");
  SelectComboBox->SetBounds(70, 2, 200, 21);
}

int TSelectObjectsForm::DialogHeight() const { return DialogPanel->Height(); }

// Four columns, each 196 wide: a label of 60, a gap of 4, a control of 124 and a gap of 8. The
// columns start at 4, 200, 396 and 592, and the last control ends at 780 of 800.
TSelectDimensionForm::TSelectDimensionForm(TklPlatformComponent* owner) : TklDialogForm(owner) {
  SetName("SelectDimensionForm");
  SetCaption("Select Dimension");
  SetBounds(0, 0, 800, kSelectDialogHeight);
  DialogPanel = TopDialogPanel(this);
  DialogPanel->SetBevelOuter(TklPanelBevel::None);
  ObjectLabel = CaptionedLabel(this, DialogPanel, "ObjectLabel", "Object", 4);
  GroupLabel = CaptionedLabel(this, DialogPanel, "GroupLabel", "Group", 200);
  DimensionLabel = CaptionedLabel(this, DialogPanel, "DimensionLabel", "Dimension", 396);
  ValueLabel = CaptionedLabel(this, DialogPanel, "ValueLabel", "Value", 592);
  SelectComboBox = NamedControl<TklPlatformComboBox>(this, DialogPanel, "SelectComboBox");
  SelectComboBox->SetBounds(68, 2, 124, 21);
  GroupComboBox = NamedControl<TklPlatformComboBox>(this, DialogPanel, "GroupComboBox");
  GroupComboBox->SetBounds(264, 2, 124, 21);
  DimensionComboBox = NamedControl<TklPlatformComboBox>(this, DialogPanel, "DimensionComboBox");
  DimensionComboBox->SetBounds(460, 2, 124, 21);
  ObjectEdit = NamedControl<TklPlatformEdit>(this, DialogPanel, "ObjectEdit");
  ObjectEdit->SetBounds(656, 2, 124, 21);
}

int TSelectDimensionForm::DialogHeight() const { return DialogPanel->Height(); }

void TklSelectMultipleObjectsCommand::RegisterForms() {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  if (!manager) return;
  manager->RegisterFrameClass<TSelectObjectsForm>();
  manager->RegisterFrameClass<TSelectDimensionForm>();
}

void TklSelectMultipleObjectsCommand::UseDialogForm(TklDialogForm* form, TklPlatformComboBox* comboBox) {
  SetDialogForm(form);
  if (!form) return;
  // SetComboBox resets comboFromForm_, so the flag can be set only after this call. Without a form
  // the command keeps the combo box it has.
  SetComboBox(comboBox);
  comboFromForm_ = true;
}

// Only SelectComboBox is tied to the command here; the group, dimension and value controls of the
// form are not touched. A null form gives a command without a dialog.
std::unique_ptr<TklSelectMultipleObjectsCommand> TklSelectMultipleObjectsCommand::CreateForDimensionForm(
    std::uint8_t selectionMode, TSelectDimensionForm* form, std::uint8_t connectFlags) {
  auto command = std::make_unique<TklSelectMultipleObjectsCommand>(selectionMode, connectFlags);
  command->UseDialogForm(form, form ? form->SelectComboBox : nullptr);
  return command;
}

std::unique_ptr<TklSelectMultipleObjectsCommand> TklSelectMultipleObjectsCommand::CreateForObjectsForm(
    std::uint8_t selectionMode, TSelectObjectsForm* form, std::uint8_t connectFlags) {
  auto command = std::make_unique<TklSelectMultipleObjectsCommand>(selectionMode, connectFlags);
  command->UseDialogForm(form, form ? form->SelectComboBox : nullptr);
  return command;
}

// Runs a change of the combo box with its OnChange taken off, then puts back the handler that was
// there. Without a combo box the change is not run at all.
template <class Change>
void TklSelectMultipleObjectsCommand::QuietCombo(Change&& change) {
  TklPlatformComboBox* combo = GetComboBox();
  if (!combo) return;
  // Filling the list must not read as a choice; the event comes back also
  // when the change fails.
  const TklPlatformEvent event = combo->Events().Get("OnChange");
  combo->SetEvent("OnChange", {});
  try {
    change(*combo);
  } catch (...) {
    combo->SetEvent("OnChange", event);
    throw;
  }
  combo->SetEvent("OnChange", event);
}

void TklSelectMultipleObjectsCommand::SetComboBox(TklPlatformComboBox* comboBox) {
  // The former combo box is let go first, so that its changes no longer reach this command. This
  // also works when the same box is passed again, since the handler is set anew below.
  if (TklPlatformComboBox* old = GetComboBox()) old->SetEvent("OnChange", {});
  comboBox_ = comboBox;
  comboFromForm_ = false;
  if (comboBox_) {
    comboBox_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklSelectMultipleObjectsCommand, HandleComboChange)));
  }
  // Filled after the handler is attached: QuietCombo saves and restores whatever handler it finds.
  FillComboBox();
}

// Lists the parts in design order, so that item n is part n + 1. The other methods rely on this to
// get from item to part. Without an owner or a design the list is left empty.
void TklSelectMultipleObjectsCommand::FillComboBox() {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  QuietCombo([design](TklPlatformComboBox& combo) {
    combo.Clear();
    for (int i = 1; design && i <= design->PartCount(); ++i) combo.Add(design->GetPart(i)->GetName());
  });
  // The selected parts count from 0, whereas the design's parts count from 1. With none or several
  // parts selected no single name would fit, so none is shown.
  if (design && SelectedCount() == 1) ShowInComboBox(OwnerSelectedParts()->GetPart(0));
}

void TklSelectMultipleObjectsCommand::ShowInComboBox(Partyp* part) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  // Part 3 of the design is item 2. A null part or a missing design gives -1, which means no item.
  const int index = part && design ? design->IndexOfPart(part) - 1 : -1;
  QuietCombo([index](TklPlatformComboBox& combo) { combo.SetItemIndex(index); });
}

void TklSelectMultipleObjectsCommand::HandleComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  const int index = GetComboBox() ? GetComboBox()->ItemIndex() : -1;
  // The list may be older than the design, so the index is checked against the present part count:
  // item 4 of a design with 4 parts would be part 5 and is ignored. A design also implies an
  // owner, which is why owner is used below without a test.
  if (!design || index < 0 || index + 1 > design->PartCount()) return;
  // The part is selected before the signals and the redraw, so that handlers and the view meet the
  // new selection.
  owner->SelectPart(design->GetPart(index + 1));
  SignalOneSelected();
  SignalStateChanged();
  RedrawOwner();
  owner->NotifyOperationsChanged();
}

void TklSelectMultipleObjectsCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) {
  TklPlatformComboBox* combo = GetComboBox();
  TklPlatformForm* form = combo ? combo->ParentForm() : nullptr;
  if (form) form->SetActiveControl(combo);
}

// Enter in the combo box renames a part: the item index tells which part, and the text of the box
// is its new name. An empty text is ignored, and any answer but Yes leaves the name as it was.
void TklSelectMultipleObjectsCommand::HandleComboKeyDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key != kEnterKey) return;
  // The key is cleared before the checks, so Enter is taken here even when no renaming follows.
  args.Key = 0;
  TklDesignManager* owner = GetOwner();
  Assemblytyp* design = owner ? owner->GetDesign() : nullptr;
  const int index = GetComboBox() ? GetComboBox()->ItemIndex() : -1;
  if (!design || index < 0 || index + 1 > design->PartCount()) return;
  const std::string text = GetComboBox()->Text();
  if (text.empty()) return;
  Partyp* part = design->GetPart(index + 1);
  const std::string message = FillMarkers(ChangedObjectText(), part->GetName(), text);
  if (ShowMessageDialog(message, TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo) != ModalResultYes) {
    return;
  }
  part->SetName(text);
  // The list was filled from the old names, so it is built again to show the new one.
  FillComboBox();
}
