/*
 * Asks for a datum node, a direction and a distance and adds a node to the part there. Part, datum
 * and direction are kept in the utility, the distance only in its edit, and NodeAxialDistance
 * joins them into a position along the part. SetUtility comes before Execute, and before
 * SetDistance too, because taking over the datum sets the distance to 0. A successful Add and
 * Cancel both end in CloseWith, whose flag is what Execute answers. TextOf serves the wording from
 * a map filled by StartModule and falls back on the built-in texts.
 */
#include "views/KelPartLinearNodeCreationForm.h"

#include "commands/moves/KelAxialPartUtility.h"
#include "foundation/KelText.h"
#include "model/KestLink.h"
#include "model/KestPart.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, const char*>, 3> kNodeCreationTexts{{
    // The key's spelling is the one the language files know.
    {"NONE_ALREADY_EXISTS_AT_POINT_STR", "Node already exists at this point."},
    {"NEGATIVE_STR", "Negative"},
    {"POSITIVE_STR", "Positive"},
}};

// Built at the first call, so a lookup ahead of StartModule meets an empty map.
std::map<std::string, TklText*>& NodeCreationTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

template <class Control>
Control* NodeFormControl(TPartLinearNodeCreationForm* form, const char* name, int left, int top, int width,
                         int height) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TklPlatformLabel* NodeFormLabel(TPartLinearNodeCreationForm* form, const char* name, const char* caption, int top) {
  // Three down, which sets the 16-high label about the middle of the 21-high field beside it.
  auto* label = NodeFormControl<TklPlatformLabel>(form, name, 8, top + 3, 120, 16);
  label->SetCaption(caption);
  return label;
}

#define KEL_NODE_FORM_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TPartLinearNodeCreationForm, Name))

}  // namespace

TPartLinearNodeCreationForm::TPartLinearNodeCreationForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Create Node");
  NodeLabel = NodeFormLabel(this, "NodeLabel", "Datum Node: ", 8);
  DistanceLabel = NodeFormLabel(this, "DistanceLabel", "Distance from Datum:", 36);
  DirectionLabel = NodeFormLabel(this, "DirectionLabel", "Direction:", 64);
  // The fields start after the widest label's text, and the form is as
  // wide as they need.
  int column = 136;
  // A label that keeps its 120 ends at 8 + 120 + 4 = 132, so 136 stands and the form is 300 wide;
  // one grown to 150 moves the column to 162 and makes the form 326 wide.
  for (const TklPlatformLabel* label : {NodeLabel, DistanceLabel, DirectionLabel})
    column = std::max(column, label->Left() + label->Width() + 4);
  SetClientSize(column + 164, 124);
  SelectedNodeComboBox = NodeFormControl<TklPlatformComboBox>(this, "SelectedNodeComboBox", column, 8, 156, 21);
  SelectedNodeComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  SelectedNodeComboBox->SetEvent("OnChange", KEL_NODE_FORM_EVENT(SelectedNodeComboBoxChange));
  // Return accepts the distance typed and presses Add, the default.
  DistanceEdit = NodeFormControl<TklFloatPropertyEdit>(this, "DistanceEdit", column, 36, 156, 21);
  DirectionComboBox = NodeFormControl<TklPlatformComboBox>(this, "DirectionComboBox", column, 64, 156, 21);
  DirectionComboBox->SetStyle(TklComboBoxStyle::DropDownList);
  DirectionComboBox->SetEvent("OnChange", KEL_NODE_FORM_EVENT(DirectionComboBoxChange));
  AddButton = NodeFormControl<TklPlatformButton>(this, "AddButton", column, 94, 75, 25);
  AddButton->SetCaption("Add");
  // The dialog's OK: it adds the node and closes with OK.
  AddButton->SetDefault(true);
  AddButton->SetOnClick(KEL_NODE_FORM_EVENT(AddButtonClick));
  // 81 is Add's 75 and a gap of 6, so Cancel ends level with the 156-wide fields.
  CancelButton = NodeFormControl<TklPlatformButton>(this, "CancelButton", column + 81, 94, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(KEL_NODE_FORM_EVENT(CancelButtonClick));
  FillDirectionCombo();
}

void TPartLinearNodeCreationForm::SetUtility(TklAxialPartUtility* utility) {
  utility_ = utility;
  if (!utility_) return;
  // Read before the setters below write them back.
  Partyp* part = utility_->GetPart();
  LinkNodetyp* datum = utility_->GetDatumNode();
  const bool positive = utility_->GetPositive();
  // The part first: it fills the combo in which the datum is then picked.
  SetPart(part);
  SetDatumNode(datum);
  SetPositive(positive);
}

Partyp* TPartLinearNodeCreationForm::GetPart() const { return utility_ ? utility_->GetPart() : nullptr; }

void TPartLinearNodeCreationForm::SetPart(Partyp* part) {
  if (utility_) utility_->SetPart(part);
  FillNodeCombo();
  UpdateAddButton();
}

LinkNodetyp* TPartLinearNodeCreationForm::GetDatumNode() const {
  return utility_ ? utility_->GetDatumNode() : nullptr;
}

void TPartLinearNodeCreationForm::SetDatumNode(LinkNodetyp* node) {
  if (utility_) utility_->SetDatumNode(node);
  DistanceEdit->SetValue(0.0);
  Partyp* part = GetPart();
  // Nodes count from 1 and combo items from 0, so node 3 is item 2; -1 shows no node.
  SelectedNodeComboBox->SetItemIndex(part && node ? part->IndexOfNode(node) - 1 : -1);
  UpdateAddButton();
}

double TPartLinearNodeCreationForm::GetDistance() const { return DistanceEdit->GetValue(); }

void TPartLinearNodeCreationForm::SetDistance(double distance) {
  DistanceEdit->SetValue(distance);
  TklPlatformEventArgs args;
  DistanceEditAccept(DistanceEdit, args);
}

bool TPartLinearNodeCreationForm::GetPositive() const { return utility_ ? utility_->GetPositive() : true; }

void TPartLinearNodeCreationForm::SetPositive(bool positive) {
  if (utility_) utility_->SetPositive(positive);
  // The items stand in the order FillDirectionCombo adds them: 0 negative, 1 positive.
  DirectionComboBox->SetItemIndex(positive ? 1 : 0);
}

// The distance is not looked at here; a node already at the position is found only when Add is
// pressed.
void TPartLinearNodeCreationForm::UpdateAddButton() { AddButton->SetEnabled(GetPart() && GetDatumNode()); }

void TPartLinearNodeCreationForm::FillNodeCombo() {
  SelectedNodeComboBox->Clear();
  if (Partyp* part = GetPart())
    for (int i = 1; i <= part->NodeCount(); ++i) SelectedNodeComboBox->Add(part->GetNodeName(*part->GetNode(i)));
}

void TPartLinearNodeCreationForm::FillDirectionCombo() {
  DirectionComboBox->Clear();
  DirectionComboBox->Add(TextOf("NEGATIVE_STR"));
  DirectionComboBox->Add(TextOf("POSITIVE_STR"));
}

double TPartLinearNodeCreationForm::NodeAxialDistance() const {
  return utility_ ? utility_->AxialFromOffset(GetDistance()) : GetDistance();
}

bool TPartLinearNodeCreationForm::Execute() {
  // Cleared for each run, so a dialog closed without Add or Cancel answers false, whatever the run
  // before gave.
  added_ = false;
  CenterOnScreen();
  ShowModal();
  return added_;
}

void TPartLinearNodeCreationForm::DistanceEditAccept(TklPlatformComponent*, TklPlatformEventArgs&) {
  (void)GetDistance();
}

void TPartLinearNodeCreationForm::AddButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  if (!part) return;
  const double axial = NodeAxialDistance();
  if (part->HasNodeAtDistance(axial)) {
    ShowMessageDialog(TextOf("NONE_ALREADY_EXISTS_AT_POINT_STR"), TklMessageType::Error, MessageButtonOK);
    return;
  }
  (void)part->NodeAtDistance(axial);
  // The part's change signal is left to the caller, who learns of the new node from Execute.
  CloseWith(true);
}

void TPartLinearNodeCreationForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { CloseWith(false); }

void TPartLinearNodeCreationForm::CloseWith(bool added) {
  added_ = added;
  SetModalResult(added ? ModalResultOk : ModalResultCancel);
  // A modal form ends by its modal result; a form shown otherwise has to be closed here.
  if (!IsModal()) Close();
}

void TPartLinearNodeCreationForm::SelectedNodeComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  Partyp* part = GetPart();
  const int index = SelectedNodeComboBox->ItemIndex();
  if (!part || index < 0 || index >= part->NodeCount()) return;
  // SetDatumNode sets this combo's item, so the handler is taken off meanwhile and cannot be
  // entered again from its own change.
  const TklPlatformEvent handler = SelectedNodeComboBox->Event("OnChange");
  SelectedNodeComboBox->ClearEvent("OnChange");
  SetDatumNode(part->GetNode(index + 1));
  SelectedNodeComboBox->SetEvent("OnChange", handler);
}

// The axial position is read under the old direction and turned back into an offset under the new
// one, so the two conversions must stay on either side of SetPositive: 5 under Positive becomes -5
// under Negative.
void TPartLinearNodeCreationForm::DirectionComboBoxChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The position stays where it was: the offset changes sign.
  const double axial = NodeAxialDistance();
  // Only item 0 is negative; with nothing picked the index is -1 and counts as positive.
  if (utility_) utility_->SetPositive(DirectionComboBox->ItemIndex() != 0);
  SetDistance(utility_ ? utility_->OffsetFromAxial(axial) : GetDistance());
}

void TPartLinearNodeCreationForm::StartModule() {
  for (const auto& [key, text] : kNodeCreationTexts) NodeCreationTexts()[key] = CurrentTextClass::CreateText(key, text);
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // Registered once only, also when the module is started again.
    if (!manager->FindDialogForClass(typeid(TPartLinearNodeCreationForm)))
      manager->RegisterFormClass<TPartLinearNodeCreationForm>();
  }
}

void TPartLinearNodeCreationForm::StopModule() { NodeCreationTexts().clear(); }

// The translated text comes first, then the built-in English, and a key in neither comes back as
// it is.
std::string TPartLinearNodeCreationForm::TextOf(const std::string& key) {
  const auto& texts = NodeCreationTexts();
  const auto found = texts.find(key);
  if (found != texts.end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kNodeCreationTexts)
    if (key == k) return text;
  return key;
}

#undef KEL_NODE_FORM_EVENT
