// The docked dialogs of placing a part's second point ("Select Point", with
// and without the relative angle), and the parts of the relative-angle and
// activate-points commands that read or write their controls, show the
// numeric input dialogs or the refusal message.

#include "commands/dialogs/KelActivePointsDialogs.h"

#include "commands/selection/KelModifiedSelect3DPoint.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "commands/selection/KelRelativeAngle3DPoint.h"
#include "commands/snaps/KelSnapSelectCommands.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformSystemColors.h"
#include "model/KestParts.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace {

// Degrees per radian. The command keeps its angle in radians while the edit shows degrees:
// multiply to show, divide to read, so pi/2 appears as 90.
constexpr double kAnglePointsDegrees = 180.0 / std::numbers::pi;
// Tops of the control rows, 26 apart. Only the relative-angle dialog uses the third row, and it
// asks for a panel height of 100 instead of 50 to hold it.
constexpr int kActiveFirstRow = 2;
constexpr int kActiveSecondRow = 28;
constexpr int kActiveThirdRow = 54;

// Built on first use and holding plain pointers. StopModule empties the map without deleting the
// texts.
std::map<std::string, TklText*>& ActivePointsTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

// Serves twice: StartModule creates the texts from these pairs, and TextOf falls back on them when
// no text is registered for a key.
constexpr std::pair<const char*, const char*> kActivePointsTexts[] = {
    {"ACTIVATE_PARTS_STR", "Activate Part"},      {"SELECT_SECOND_POINT_STR", "Select Second Point"},
    {"RELATIVE_SNAP_ANGLE_STR", "Relative Snap Angle"}, {"ANGLE_STR", "Angle"},
    {"LENGTH_OF_PART_STR", "Length of Part"},     {"LENGTH_STR", "Length"},
};

// Frees the modal form however the run ends.
struct ActivePointsInput {
  TNumericInputDlg* Dialog = TklMessengerForm::Create<TNumericInputDlg>(nullptr);
  ~ActivePointsInput() { TklMessengerForm::ReleaseForm(Dialog); }
};

// The value goes in as the proposal and comes back as the answer. On cancel the result is false
// and the caller's value stays as it was.
bool AskActivePointsNumber(const std::string& caption, const std::string& prompt, double& value) {
  ActivePointsInput input;
  input.Dialog->SetCaption(caption);
  input.Dialog->SetPrompt(prompt);
  input.Dialog->SetValue(value);
  if (!input.Dialog->Execute()) return false;
  value = input.Dialog->GetValue();
  return true;
}

}  // namespace

// ---- The dialogs

TActivePartDialogForm::TActivePartDialogForm(TklPlatformComponent* owner) : TActivePartDialogForm(owner, 50, 2) {
  SetBounds(0, 0, 710, 86);
}

// Builds the controls that both dialogs share; the derived dialog passes a taller panel and then
// adds its own row. LeftAfter refers by name to a control added earlier, so keep the order of
// these calls when inserting one.
TActivePartDialogForm::TActivePartDialogForm(TklPlatformComponent* owner, int panelHeight, int extraHeight)
    : TklPointDialogForm(owner, "Select Point", panelHeight, extraHeight) {
  AddLabel("LengthLabel", "Length:", 4, kActiveFirstRow);
  AddFloatEdit("LengthEdit", LeftAfter("LengthLabel", 76), kActiveFirstRow, 90);
  auto* fixed = new TklPlatformCheckBox(this);
  fixed->SetName("FixedLengthCheckBox");
  fixed->SetParent(DialogPanel());
  // Room for the box, its mark and its text.
  fixed->SetBounds(LeftAfter("LengthEdit", 174), kActiveFirstRow, 110, 21);
  fixed->SetCaption("Fixed Length");
  AddLabel("ActivePlaneLabel", "Active Plane:", LeftAfter("FixedLengthCheckBox", 282), kActiveFirstRow);
  TklPlatformComboBox* plane = AddCombo("ActivePlaneComboBox", LeftAfter("ActivePlaneLabel", 354), kActiveFirstRow, 60);
  for (const char* item : {"XY", "XZ", "YZ"}) plane->Add(item);
  plane->SetItemIndex(0);
  AddLabel("StaticPlaneLabel", "Static Plane:", LeftAfter("ActivePlaneComboBox", 422), kActiveFirstRow);
  AddFloatEdit("PlaneEdit", LeftAfter("StaticPlaneLabel", 494), kActiveFirstRow, 80);
  AddLabel("PointLabel", "Point:", 4, kActiveSecondRow);
  AddPointEdit(LeftAfter("PointLabel", 76), kActiveSecondRow, 220, false);
  AddDatumControls(LeftAfter("PointEdit", 304), kActiveSecondRow);
}

void TActivePartDialogForm::SetDialogPoint(const TqmPointRec& point) {
  TklPointDialogForm::SetDialogPoint(point);
  if (auto* plane = Control<TklFloatPropertyEdit>("PlaneEdit")) plane->SetValue(point.X);
}

TActivePartRelativeAngleDialogForm::TActivePartRelativeAngleDialogForm(TklPlatformComponent* owner)
    : TActivePartDialogForm(owner, 100, -48) {
  SetBounds(0, 0, 710, 143);
  // Here the point is only shown, not typed, and the button-face colour makes that visible.
  PointEdit()->SetReadOnly(true);
  PointEdit()->SetColor(TklPlatformSystemColors::ButtonFace());
  AddLabel("AngleLabel", "Angle:", 4, kActiveThirdRow);
  AddFloatEdit("AngleEdit", LeftAfter("AngleLabel", 76), kActiveThirdRow, 90);
  AddLabel("RelativeLabel", "Relative Object:", LeftAfter("AngleEdit", 174), kActiveThirdRow);
  AddCombo("RelativeComboBox", LeftAfter("RelativeLabel", 246), kActiveThirdRow, 160);
}

// ---- TklRelativeAngle3DPointCommand: controls and message

void TklRelativeAngle3DPointCommand::ShowAngle() {
  if (TklFloatPropertyEdit* edit = angleEdit_.Get()) edit->SetValue(angle_ * kAnglePointsDegrees);
}

void TklRelativeAngle3DPointCommand::SetAngleEdit(TklFloatPropertyEdit* edit) {
  // Moves the accepted handler from the old edit to the new one. The current angle is shown
  // afterwards, so a newly bound edit starts with the command's value.
  TklReplaceAcceptedEdit(this, angleEdit_, edit,
                         TklHandler(this, TKL_OPERATION(TklRelativeAngle3DPointCommand, HandleAngleAccepted)));
  ShowAngle();
}

void TklRelativeAngle3DPointCommand::SetObjectCombo(TklPlatformComboBox* combo) {
  // The old combo must lose its handler before it is forgotten, or its changes would still reach
  // this command.
  if (TklPlatformComboBox* old = objectCombo_.Get()) old->ClearEvent("OnChange");
  objectCombo_.Set(this, combo);
  if (combo) {
    combo->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklRelativeAngle3DPointCommand, ObjectComboChange)));
  }
  RefreshObjectCombo();
}

// Items are added in candidate order, so an item's index is also its candidate's index;
// ObjectComboChange relies on that. With the reference part second among the candidates, index 1
// is selected; if it is not among them, -1 leaves nothing selected.
void TklRelativeAngle3DPointCommand::RefreshObjectCombo() {
  TklPlatformComboBox* combo = objectCombo_.Get();
  if (!combo) return;
  combo->Clear();
  int shown = -1;
  for (int i = 0; i < candidates_->Count(); ++i) {
    combo->Add(candidates_->GetPart(i)->GetName());
    if (candidates_->GetPart(i) == referencePart_) shown = i;
  }
  combo->SetItemIndex(shown);
}

void TklRelativeAngle3DPointCommand::HandleAngleAccepted(TklEventObject*, TklSIGArgs*) {
  TklFloatPropertyEdit* edit = angleEdit_.Get();
  // Without a reference part the typed angle is ignored and the old one is kept.
  if (!referencePart_ || !edit) return;
  angle_ = edit->GetValue() / kAnglePointsDegrees;
  MakeModifier();
}

void TklRelativeAngle3DPointCommand::ObjectComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformComboBox* combo = objectCombo_.Get();
  // Index -1 means no selection, and the upper check covers a candidate list that has become
  // shorter since the combo was filled.
  if (!combo || combo->ItemIndex() < 0 || combo->ItemIndex() >= candidates_->Count()) return;
  ChooseReferencePart(candidates_->GetPart(combo->ItemIndex()));
  Redisplay();
}

void TklRelativeAngle3DPointCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) {
  TklFloatPropertyEdit* edit = angleEdit_.Get();
  if (!edit || !edit->CanFocus()) return;
  // Selecting the whole text lets the next keystroke replace the old angle.
  edit->SetFocus();
  edit->SelectAll();
}

void TklRelativeAngle3DPointCommand::ReportNoReference() {
  TklPlatformDesktop::Beep();
  ShowMessageDialog(NotSelectedText(), TklMessageType::Error, MessageButtonOK);
}

// ---- TklPartActivatePointsSelectCommand: module, dialogs and controls

void TklPartActivatePointsSelectCommand::StartModule() {
  // Running this again replaces the entries rather than adding duplicates, since the map is keyed
  // by the text's name.
  for (const auto& [key, text] : kActivePointsTexts) ActivePointsTexts()[key] = CurrentTextClass::CreateText(key, text);
  TklRelativeAngle3DPointCommand::RegisterTexts();
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // Each class is registered only if the manager does not know it yet, so a repeated start does
    // not register it twice.
    if (!manager->FindDialogForClass(typeid(TActivePartDialogForm))) manager->RegisterFrameClass<TActivePartDialogForm>();
    if (!manager->FindDialogForClass(typeid(TActivePartRelativeAngleDialogForm)))
      manager->RegisterFrameClass<TActivePartRelativeAngleDialogForm>();
  }
}

void TklPartActivatePointsSelectCommand::StopModule() {
  ActivePointsTexts().clear();
  TklRelativeAngle3DPointCommand::ForgetTexts();
}

// Looks for a registered text first, then the built-in English wording, and finally returns the
// key itself. A null entry in the map counts as not registered, so callers get a usable string
// even before StartModule or after StopModule.
std::string TklPartActivatePointsSelectCommand::TextOf(const std::string& key) {
  const auto found = ActivePointsTexts().find(key);
  if (found != ActivePointsTexts().end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kActivePointsTexts) {
    if (key == k) return text;
  }
  return key;
}

void TklPartActivatePointsSelectCommand::BuildDialogs() {
  // This command frees the two dialogs it makes itself, whatever its
  // children did with them.
  auto* active = MakeCommandDialog<TActivePartDialogForm>(this);
  activeDialog_ = active;
  picker_->SetSelectDialogForm(active);
  // Both dialogs have a length edit and a fixed-length box, but the command tracks only one of
  // each. Wiring again on show makes it follow the dialog that is now in front.
  active->SetEvent("OnShow", TklPlatformEvent(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, ActiveDialogShown)));
  // The centre-line and node snaps of the picker bring their own dialogs.
  centreLineDialog_ = picker_->GetCentreLineDialogForm();
  nodeDialog_ = picker_->GetNodeDialogForm();
  relativeDialog_ = MakeCommandDialog<TActivePartRelativeAngleDialogForm>(this);
  relative_->SetDialogForm(relativeDialog_);
  relativeDialog_->SetEvent("OnShow",
                            TklPlatformEvent(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, RelativeDialogShown)));
  WireActivePartDialog();
}

// Handlers are detached first, while the controls still exist, then the picker and the
// relative-angle command let go of the dialogs, and only then are the dialogs deleted.
void TklPartActivatePointsSelectCommand::ReleaseControls() {
  SetFixedLengthCheckBox(nullptr);
  SetLengthEdit(nullptr);
  if (activeDialog_) activeDialog_->ClearEvent("OnShow");
  if (relativeDialog_) relativeDialog_->ClearEvent("OnShow");
  picker_->SetSelectDialogForm(nullptr);
  relative_->SetDialogForm(nullptr);
  for (TklDialogForm* dialog : {activeDialog_, relativeDialog_}) {
    // Only dialogs whose disposer is this command are deleted here. The centre-line and node
    // dialogs came from the picker, so they are merely forgotten below.
    if (dialog && dialog->Disposer() == this) delete dialog;
  }
  activeDialog_ = centreLineDialog_ = nodeDialog_ = relativeDialog_ = nullptr;
}

void TklPartActivatePointsSelectCommand::WireActivePartDialog() {
  // The cast also yields null for a missing dialog or one of another class, and then the present
  // wiring stays untouched.
  auto* dialog = dynamic_cast<TActivePartDialogForm*>(activeDialog_);
  if (!dialog) return;
  picker_->SetPointEdit(dialog->PointEdit());
  picker_->SetActivePlaneCombo(dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox"));
  picker_->SetDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
  picker_->SetPlaneEdit(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"));
  SetFixedLengthCheckBox(dialog->FixedLengthCheckBox());
  SetLengthEdit(dialog->LengthEdit());
}

void TklPartActivatePointsSelectCommand::ActiveDialogShown(TklPlatformComponent*, TklPlatformEventArgs&) {
  WireActivePartDialog();
}

void TklPartActivatePointsSelectCommand::RelativeDialogShown(TklPlatformComponent*, TklPlatformEventArgs&) {
  WireRelativeAngleDialog();
}

void TklPartActivatePointsSelectCommand::WireRelativeAngleDialog() {
  auto* dialog = dynamic_cast<TActivePartRelativeAngleDialogForm*>(relativeDialog_);
  if (!dialog) return;
  relative_->SetPointEdit(dialog->PointEdit());
  relative_->SetActivePlaneCombo(dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox"));
  relative_->SetDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
  relative_->SetPlaneEdit(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"));
  relative_->SetAngleEdit(dialog->AngleEdit());
  relative_->SetObjectCombo(dialog->RelativeComboBox());
  // From here on the shared length controls are those of this dialog, until the active-part dialog
  // is shown and wires its own.
  SetFixedLengthCheckBox(dialog->FixedLengthCheckBox());
  SetLengthEdit(dialog->LengthEdit());
}

void TklPartActivatePointsSelectCommand::SetFixedLengthCheckBox(TklPlatformCheckBox* box) {
  if (fixedBox_) fixedBox_->ClearEvent("OnClick");
  fixedBox_ = box;
  if (!box) return;
  // The new box takes over the current state before its handler is attached, so binding it does
  // not look like a click. A null box only detaches the old one.
  ShowFixedQuietly(fixed_);
  box->SetEvent("OnClick", TklPlatformEvent(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, HandleFixedLengthClicked)));
}

// Changes the tick without running HandleFixedLengthClicked, which would otherwise ask the user
// for a length. The handler is taken off, the box set, and the handler put back if there was one.
void TklPartActivatePointsSelectCommand::ShowFixedQuietly(bool checked) {
  if (!fixedBox_) return;
  const TklPlatformEvent handler = fixedBox_->Event("OnClick");
  fixedBox_->ClearEvent("OnClick");
  fixedBox_->SetChecked(checked);
  if (handler) fixedBox_->SetEvent("OnClick", handler);
}

void TklPartActivatePointsSelectCommand::SetLengthEdit(TklFloatPropertyEdit* edit) {
  const TklHandler handler(this, TKL_OPERATION(TklPartActivatePointsSelectCommand, HandleLengthAccepted));
  // The old edit stops reporting before it is replaced, and the new one starts only after its
  // value is set, so filling it in is not taken for a typed length.
  TklListenEditAccepted(this, lengthEdit_, handler, false);
  lengthEdit_ = edit;
  if (!edit) return;
  edit->SetValue(PartLength());
  TklListenEditAccepted(this, edit, handler, true);
}

void TklPartActivatePointsSelectCommand::ShowLength() {
  // While the length is fixed the edit holds the user's number, so the measured length must not
  // overwrite it.
  if (!fixed_ && lengthEdit_) lengthEdit_->SetValue(PartLength());
}

double TklPartActivatePointsSelectCommand::LengthEditValue() const { return lengthEdit_ ? lengthEdit_->GetValue() : 0.0; }

void TklPartActivatePointsSelectCommand::HandleFixedLengthClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!fixedBox_) return;
  fixed_ = fixedBox_->Checked();
  if (fixed_) {
    // The current length is the proposal. If it is 1200 and the user enters an acceptable 1500,
    // the edit shows 1500 and the length stays fixed; cancelling or entering an unacceptable
    // length beeps and removes the tick.
    double length = PartLength();
    if (AskPartLength(length) && LengthAcceptable(length)) {
      if (lengthEdit_) lengthEdit_->SetValue(length);
    } else {
      TklPlatformDesktop::Beep();
      fixed_ = false;
      ShowFixedQuietly(false);
    }
  }
  // Reached on ticking, unticking and refusal alike, so the second point is offered again under
  // whichever state resulted.
  OfferSecondPoint();
}

void TklPartActivatePointsSelectCommand::HandleLengthAccepted(TklEventObject*, TklSIGArgs*) {
  // A typed length meets the same bounds as one entered in the dialog.
  if (!LengthAcceptable(LengthEditValue())) {
    TklPlatformDesktop::Beep();
    fixed_ = false;
    ShowFixedQuietly(false);
    return;
  }
  // Accepting a typed length fixes it without a separate tick. The box is set quietly because the
  // length is already known and the input dialog must not open.
  fixed_ = true;
  ShowFixedQuietly(true);
  OfferSecondPoint();
}

void TklPartActivatePointsSelectCommand::HandleFocusRequested(TklEventObject*, TklSIGArgs*) {
  if (!lengthEdit_ || !lengthEdit_->CanFocus()) return;
  lengthEdit_->SetFocus();
  lengthEdit_->SelectAll();
}

bool TklPartActivatePointsSelectCommand::AskSnapAngle(double& degrees) {
  return AskActivePointsNumber(TextOf("RELATIVE_SNAP_ANGLE_STR"), TextOf("ANGLE_STR"), degrees);
}

bool TklPartActivatePointsSelectCommand::AskPartLength(double& length) {
  // Only asks; the bounds are checked by the caller, HandleFixedLengthClicked, through
  // LengthAcceptable.
  return AskActivePointsNumber(TextOf("LENGTH_OF_PART_STR"), TextOf("LENGTH_STR"), length);
}
