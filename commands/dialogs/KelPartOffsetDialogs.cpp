// The offset command's docked dialog and the parts of the command that read
// or write its controls.

#include "commands/dialogs/KelPartOffsetDialogs.h"

#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartOffsetPointSelect.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "commands/snaps/KelSnapCommands.h"
#include "foundation/KelText.h"
#include "model/KestLink.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformSystemColors.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>

namespace {

// Controls are 21 high, so the rows end at 23 and 47, inside the panel height of 50 given to the
// base.
constexpr int kOffsetFirstRow = 2;
constexpr int kOffsetSecondRow = 26;

// Returns a reference to the pointer itself, so StartModule and StopModule can assign through it.
// It is null before the start and after the stop.
TklText*& OffsetPartKeyedText() {
  static TklText* text = nullptr;
  return text;
}

// The owner and the parent differ: the form owns the edit, while the panel shows it. The button
// face colour marks a field that cannot be typed in.
TklPlatformEdit* AddReadOnlyNameEdit(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                     int left, int top) {
  auto* edit = new TklPlatformEdit(owner);
  edit->SetName(name);
  edit->SetParent(parent);
  edit->SetBounds(left, top, 140, 21);
  edit->SetReadOnly(true);
  edit->SetColor(TklPlatformSystemColors::ButtonFace());
  return edit;
}

}  // namespace

TOffsetDialogForm::TOffsetDialogForm(TklPlatformComponent* owner) : TklPointDialogForm(owner, "Offset Point", 50, 0) {
  // Each control starts after the one left of it, a label's text included:
  // a field over a label cuts its text.
  AddLabel("OffsetLabel", "Offset", 4, kOffsetFirstRow);
  // LeftAfter finds the earlier control by name, so the controls must be added from left to right.
  // If the label pushes this edit from 76 to 90, the next label starts at 90 + 90 + 8 = 188
  // instead of 174.
  AddFloatEdit("OffsetEdit", LeftAfter("OffsetLabel", 76), kOffsetFirstRow, 90);
  AddLabel("PointLabel", "Point", LeftAfter("OffsetEdit", 174), kOffsetFirstRow);
  TklVectorPropertyEdit* point = AddPointEdit(LeftAfter("PointLabel", 246), kOffsetFirstRow, 220, false);
  // The point is display only here; the user enters the offset instead.
  point->SetReadOnly(true);
  point->SetColor(TklPlatformSystemColors::ButtonFace());
  AddLabel("DatumNodeLabel", "Datum Node", LeftAfter("PointEdit", 474), kOffsetFirstRow);
  AddCombo("DatumNodeComboBox", LeftAfter("DatumNodeLabel", 546), kOffsetFirstRow, 140);
  AddLabel("DragNodeLabel", "Drag Node", 4, kOffsetSecondRow);
  AddCombo("DragNodeComboBox", LeftAfter("DragNodeLabel", 76), kOffsetSecondRow, 140);
  AddLabel("DatumObjectLabel", "Datum Object", LeftAfter("DragNodeComboBox", 224), kOffsetSecondRow);
  AddReadOnlyNameEdit(this, DialogPanel(), "DatumObjectEdit", LeftAfter("DatumObjectLabel", 296), kOffsetSecondRow);
  AddLabel("DragObjectLabel", "Drag Object", LeftAfter("DatumObjectEdit", 444), kOffsetSecondRow);
  AddReadOnlyNameEdit(this, DialogPanel(), "DragObjectEdit", LeftAfter("DragObjectLabel", 516), kOffsetSecondRow);
  auto* fixed = new TklPlatformCheckBox(this);
  fixed->SetName("FixedCheckBox");
  fixed->SetParent(DialogPanel());
  fixed->SetBounds(LeftAfter("DragObjectEdit", 664), kOffsetSecondRow, 60, 21);
  fixed->SetCaption("Fixed");
  // As wide as its widest row needs.
  const int right = std::max(Control<TklPlatformControl>("DatumNodeComboBox")->Left() + 140, fixed->Left() + 60);
  // LeftAfter never goes below the designed place, so Fixed ends at 664 + 60 = 724 or further
  // right. With the margin of 4 the form is then at least 728 wide, more than the minimum of 694.
  SetBounds(0, 0, std::max(694, right + 4), 50);
}

// ---- TklPartOffsetPointSelectCommand: module, dialog and controls

void TklPartOffsetPointSelectCommand::StartModule() {
  OffsetPartKeyedText() = CurrentTextClass::CreateText("OFFSET_PART_STR", "Offset Part");
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // The lookup keeps a repeated start from registering the form class twice; without a
    // translation manager the registration is skipped.
    if (!manager->FindDialogForClass(typeid(TOffsetDialogForm))) manager->RegisterFrameClass<TOffsetDialogForm>();
  }
}

// Drops the pointer without deleting the text. OffsetPartText then falls back to its built-in
// English wording.
void TklPartOffsetPointSelectCommand::StopModule() { OffsetPartKeyedText() = nullptr; }

std::string TklPartOffsetPointSelectCommand::OffsetPartText() {
  return OffsetPartKeyedText() ? OffsetPartKeyedText()->GetText() : "Offset Part";
}

// Makes the dialog on the free selection of the move's picker and shares out its controls. The
// form and the point edit go to offsetMove_, the others stay with this command, and the setters
// hook the handlers and fill the fields as they go.
void TklPartOffsetPointSelectCommand::BuildDialog() {
  auto* dialog = MakeCommandDialog<TOffsetDialogForm>(offsetMove_->Picker()->FreeSelect());
  dialog_ = dialog;
  offsetMove_->SetSelectDialogForm(dialog);
  SetOffsetEdit(dialog->OffsetEdit());
  SetDragNodeCombo(dialog->DragNodeComboBox());
  SetDatumNodeCombo(dialog->DatumNodeComboBox());
  SetPointEdit(dialog->PointEdit());
  SetDragObjectEdit(dialog->DragObjectEdit());
  SetDatumObjectEdit(dialog->DatumObjectEdit());
  SetFixedCheckBox(dialog->FixedCheckBox());
}

// Lets go of the controls while they still exist, since the setters call into the old ones to
// clear their events.
void TklPartOffsetPointSelectCommand::ReleaseControls() {
  SetOffsetEdit(nullptr);
  SetDragNodeCombo(nullptr);
  SetDatumNodeCombo(nullptr);
  SetFixedCheckBox(nullptr);
  // Assigned directly, because the setters of the name edits would run RefreshControls.
  dragObjectEdit_ = nullptr;
  datumObjectEdit_ = nullptr;
}

void TklPartOffsetPointSelectCommand::SetOffsetEdit(TklFloatPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, HandleOffsetAccepted));
  // Must come before the pointer changes, or the old edit would keep its connection to this
  // command.
  TklListenEditAccepted(this, offsetEdit_, handler, false);
  offsetEdit_ = edit;
  RefreshOffsetHandler();
}

// Disconnects before connecting, so that repeated calls leave one connection and an accepted
// offset is applied once.
void TklPartOffsetPointSelectCommand::RefreshOffsetHandler() {
  const TklHandler handler(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, HandleOffsetAccepted));
  TklListenEditAccepted(this, offsetEdit_, handler, false);
  TklListenEditAccepted(this, offsetEdit_, handler, true);
}

void TklPartOffsetPointSelectCommand::SetDragNodeCombo(TklPlatformComboBox* combo) {
  // The old combo is unhooked before the pointer moves on; the new one is then filled from the
  // current part and node.
  if (dragNodeCombo_) dragNodeCombo_->ClearEvent("OnChange");
  dragNodeCombo_ = combo;
  if (combo) combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, DragNodeComboChange)));
  RefreshDragNodeCombo();
}

void TklPartOffsetPointSelectCommand::SetDatumNodeCombo(TklPlatformComboBox* combo) {
  if (datumNodeCombo_) datumNodeCombo_->ClearEvent("OnChange");
  datumNodeCombo_ = combo;
  if (combo) {
    combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, DatumNodeComboChange)));
  }
  RefreshDatumNodeCombo();
}

// The point edit has no field of its own in this command; offsetMove_ keeps it, so reading and
// setting both go there.
TklVectorPropertyEdit* TklPartOffsetPointSelectCommand::GetPointEdit() const { return offsetMove_->GetPointEdit(); }

void TklPartOffsetPointSelectCommand::SetPointEdit(TklVectorPropertyEdit* edit) { offsetMove_->SetPointEdit(edit); }

void TklPartOffsetPointSelectCommand::SetDragObjectEdit(TklPlatformEdit* edit) {
  dragObjectEdit_ = edit;
  RefreshControls();
}

void TklPartOffsetPointSelectCommand::SetDatumObjectEdit(TklPlatformEdit* edit) {
  datumObjectEdit_ = edit;
  RefreshControls();
}

void TklPartOffsetPointSelectCommand::SetFixedCheckBox(TklPlatformCheckBox* box) {
  // A box that is replaced must lose its handler, or its clicks would still reach FixOffset
  // through this command.
  if (fixedCheckBox_) fixedCheckBox_->ClearEvent("OnClick");
  fixedCheckBox_ = box;
  if (box) box->SetEvent("OnClick", TklPlatformEvent(this, TKL_OPERATION(TklPartOffsetPointSelectCommand, HandleFixedClicked)));
  RefreshControls();
}

// Either edit may be missing, as after ReleaseControls, and is then passed over.
void TklPartOffsetPointSelectCommand::RefreshObjectEdits() {
  if (dragObjectEdit_) dragObjectEdit_->SetTextQuietly(DragPartName());
  if (datumObjectEdit_) datumObjectEdit_->SetTextQuietly(DatumPartName());
}

void TklPartOffsetPointSelectCommand::RefreshDragNodeCombo() { TklFillNodeCombo(dragNodeCombo_, dragPart_, dragNode_); }

void TklPartOffsetPointSelectCommand::RefreshDatumNodeCombo() {
  TklFillNodeCombo(datumNodeCombo_, datumPart_, datumNode_);
}

void TklPartOffsetPointSelectCommand::DragNodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Combo items count from 0 and nodes from 1: item 0 selects node 1, item 2 selects node 3. The
  // combo must therefore list the part's nodes in their own order.
  if (dragNodeCombo_ && dragPart_) SetDragNode(dragPart_->GetNode(dragNodeCombo_->ItemIndex() + 1));
}

void TklPartOffsetPointSelectCommand::DatumNodeComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The same shift by one as for the drag node, applied to the datum part.
  if (datumNodeCombo_ && datumPart_) SetDatumNode(datumPart_->GetNode(datumNodeCombo_->ItemIndex() + 1));
}

void TklPartOffsetPointSelectCommand::ShowOffset(double offset) {
  if (offsetEdit_) offsetEdit_->SetValue(offset);
}

// An accepted offset counts as a fixed one: the box is ticked first, then the value is applied.
void TklPartOffsetPointSelectCommand::HandleOffsetAccepted(TklEventObject*, TklSIGArgs*) {
  if (!offsetEdit_) return;
  // Clears updating_ on every way out, also when ApplyOffset throws; a flag left standing would
  // outlast this update.
  struct Updating {
    bool& Flag;
    ~Updating() { Flag = false; }
  } scope{updating_};
  // Set before the box is ticked, so that whatever the tick or ApplyOffset sets off already finds
  // the flag true.
  updating_ = true;
  if (fixedCheckBox_) fixedCheckBox_->SetChecked(true);
  ApplyOffset(offsetEdit_->GetValue());
}

void TklPartOffsetPointSelectCommand::HandleFixedClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (fixedCheckBox_) FixOffset(fixedCheckBox_->Checked());
}

void TklPartOffsetPointSelectCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) {
  // An edit that cannot take the focus now is left alone, and the request is dropped.
  if (!offsetEdit_ || !offsetEdit_->CanFocus()) return;
  offsetEdit_->SetFocus();
  // With the old value selected, the first key typed replaces it.
  offsetEdit_->SelectAll();
}
