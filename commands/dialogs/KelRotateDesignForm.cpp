// The "Rotate Objects" dialog and the parts of the rotate commands that
// reach into it.

#include "commands/dialogs/KelRotateDesignForm.h"

#include "commands/managers/KelDesignManager.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <array>
#include <map>
#include <string>

namespace {

// Option texts of the three lists, by option number.
constexpr std::array<std::pair<const char*, const char*>, 12> kRotateTexts{{
    {"NONE_STR", "None"},
    {"ROTATE_ALL_STR", "Rotate All"},
    {"ROTATE_SELECTED_STR", "Rotate Selected"},
    {"ROTATE_LINKED_STR", "Rotate Linked"},
    {"XAXIS_STR", "X-Axis"},
    {"YAXIS_STR", "Y-Axis"},
    {"ZAXIS_STR", "Z-Axis"},
    {"SELECTED_AXIS_STR", "Selected Axis"},
    {"WORLD_STR", "World"},
    {"MID_DESIGN_STR", "Mid Design"},
    {"MID_SELECTED_STR", "Mid Selected"},
    {"MID_ROTATION_PARTS_STR", "Mid Rotation Parts"},
}};

// The place of a key in these three tables is its option number, and so also its bit in a
// TklRotateOptionSet: "ROTATE_LINKED_STR" stands at 3 and is offered when bit 3 is set. Reordering
// a table changes what a stored option means.
constexpr std::array<const char*, 4> kObjectKeys{"NONE_STR", "ROTATE_ALL_STR", "ROTATE_SELECTED_STR",
                                                 "ROTATE_LINKED_STR"};
constexpr std::array<const char*, 5> kAxisKeys{"NONE_STR", "XAXIS_STR", "YAXIS_STR", "ZAXIS_STR",
                                               "SELECTED_AXIS_STR"};
// Mid Selected comes before Mid Design here, the other way round than in kRotateTexts. That does
// no harm, because texts are looked up by key and only this order gives the option numbers.
constexpr std::array<const char*, 5> kOriginKeys{"NONE_STR", "WORLD_STR", "MID_SELECTED_STR", "MID_DESIGN_STR",
                                                 "MID_ROTATION_PARTS_STR"};

// State shared by every rotate dialog of the run: the translated texts by key, and the options
// confirmed last. It holds option numbers and not list positions, since the position of an option
// depends on which others are offered.
struct RotateModule {
  std::map<std::string, TklText*> Texts;
  int Object = 1;
  int Axis = 1;
  int Origin = 1;
};

// The function-local static is built on first use, so a dialog made before StartModule finds an
// empty text map and the choices at 1.
RotateModule& RotateState() {
  static RotateModule module;
  return module;
}

// Looks for the translated text first, then for the English one in kRotateTexts, and gives back
// the key itself when neither has it. The lists therefore stay readable before StartModule and
// after StopModule.
std::string RotateText(const char* key) {
  const auto& texts = RotateState().Texts;
  const auto found = texts.find(key);
  if (found != texts.end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kRotateTexts) {
    if (std::string(k) == key) return text;
  }
  return key;
}

// The position of the option among those offered; -1 when not offered.
int PositionOfOption(TklRotateOptionSet options, int option) {
  if (option < 0 || option > 7 || !(options & (1u << option))) return -1;
  int position = 0;
  // Counts the offered options below this one. With bits 1, 2 and 3 set, option 3 has two before
  // it and stands at position 2.
  for (int n = 0; n < option; ++n) {
    if (options & (1u << n)) ++position;
  }
  return position;
}

// The inverse of PositionOfOption. A negative position, as for a list without a choice, and one
// past the offered options both give 0, the number of "None".
int OptionAtPosition(TklRotateOptionSet options, int position) {
  if (position < 0) return 0;
  for (int n = 0; n < 8; ++n) {
    if (!(options & (1u << n))) continue;
    // The position counts down over offered options only. With bits 1, 2 and 3 set, position 2
    // passes options 1 and 2 and returns 3.
    if (position-- == 0) return n;
  }
  return 0;
}

// Refills a list with the offered options in option order, which is what lets PositionOfOption and
// OptionAtPosition translate between the two. When the remembered option is not offered, no item
// is selected here.
template <std::size_t N>
void FillOptionCombo(TklPlatformComboBox* combo, TklRotateOptionSet options, const std::array<const char*, N>& keys,
                     int remembered) {
  combo->Clear();
  for (std::size_t n = 0; n < N; ++n) {
    if (options & (1u << n)) combo->Add(RotateText(keys[n]));
  }
  const int position = PositionOfOption(options, remembered);
  if (position >= 0) combo->SetItemIndex(position);
}

template <class Control>
Control* RotateControl(TRotateDesignForm* form, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

TklPlatformLabel* RotateLabel(TRotateDesignForm* form, const char* name, const char* caption, int left, int top) {
  auto* label = RotateControl<TklPlatformLabel>(form, name, left, top, 80, 16);
  label->SetCaption(caption);
  return label;
}

// The drop-down list style allows no typed text, so the item index alone tells the choice. All
// three lists report to the same ComboChange.
TklPlatformComboBox* RotateCombo(TRotateDesignForm* form, const char* name, int left, int top) {
  auto* combo = RotateControl<TklPlatformComboBox>(form, name, left, top, 130, 21);
  combo->SetStyle(TklComboBoxStyle::DropDownList);
  combo->SetEvent("OnChange", TklPlatformEvent(form, TKL_OPERATION(TRotateDesignForm, ComboChange)));
  return combo;
}

}  // namespace

// Builds the form in code with fixed bounds. The buttons end 8 from the right edge: 369 + 75 = 444
// of a client width of 452.
TRotateDesignForm::TRotateDesignForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetCaption("Rotate Objects");
  SetClientSize(452, 142);
  helpKeyword_ = "RotatingObjects";
  ObjectsLabel = RotateLabel(this, "ObjectsLabel", "Objects", 8, 12);
  ObjectComboBox = RotateCombo(this, "ObjectComboBox", 88, 8);
  AxisLabel = RotateLabel(this, "AxisLabel", "Axis", 8, 44);
  AxisComboBox = RotateCombo(this, "AxisComboBox", 88, 40);
  OriginLabel = RotateLabel(this, "OriginLabel", "Axis Origin", 230, 44);
  OriginComboBox = RotateCombo(this, "OriginComboBox", 312, 40);
  AngleLabel = RotateLabel(this, "AngleLabel", "Angle", 8, 76);
  AngleEdit = RotateControl<TklFloatPropertyEdit>(this, "AngleEdit", 88, 72, 130, 21);
  OKButton = RotateControl<TklPlatformButton>(this, "OKButton", 286, 108, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TRotateDesignForm, OKClick)));
  CancelButton = RotateControl<TklPlatformButton>(this, "CancelButton", 369, 108, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TRotateDesignForm, CancelClick)));
  // The option setters fill the combo boxes, so they come after all controls are made. By default
  // every option but "None" is offered; a command narrows or widens this through its own setters.
  SetAxisOptions(RotateOptions({kRotateXAxis, kRotateYAxis, kRotateZAxis, kRotateSelectedAxis}));
  SetObjectOptions(RotateOptions({kRotateAll, kRotateSelected, kRotateLinked}));
  SetOriginOptions(RotateOptions({kRotateWorld, kRotateMidSelected, kRotateMidDesign, kRotateMidRotationParts}));
}

// Makes the translatable texts, sets the choices back to 1 and registers the form with the
// translation manager, if there is one. The look-up before registering keeps a repeated start from
// registering the class twice.
void TRotateDesignForm::StartModule() {
  RotateModule& module = RotateState();
  for (const auto& [key, text] : kRotateTexts) module.Texts[key] = CurrentTextClass::CreateText(key, text);
  ForgetChoices();
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    if (!manager->FindDialogForClass(typeid(TRotateDesignForm))) manager->RegisterFormClass<TRotateDesignForm>();
  }
}

// Option 1 is the first one after "None" in each list: Rotate All, X-Axis and World.
void TRotateDesignForm::ForgetChoices() {
  RotateModule& module = RotateState();
  module.Object = module.Axis = module.Origin = 1;
}

int TRotateDesignForm::RememberedObjectOption() { return RotateState().Object; }
int TRotateDesignForm::RememberedAxisOption() { return RotateState().Axis; }
int TRotateDesignForm::RememberedOriginOption() { return RotateState().Origin; }

// The set is kept along with the filled list because GetAxisOption can decode the item index only
// with the same set that filled it. The object and origin setters follow the same rule. Each
// refill preselects the remembered option, so a caller that wants another one must select it
// afterwards.
void TRotateDesignForm::SetAxisOptions(TklRotateOptionSet options) {
  axisOptions_ = options;
  FillOptionCombo(AxisComboBox, options, kAxisKeys, RotateState().Axis);
}

void TRotateDesignForm::SetObjectOptions(TklRotateOptionSet options) {
  objectOptions_ = options;
  FillOptionCombo(ObjectComboBox, options, kObjectKeys, RotateState().Object);
}

void TRotateDesignForm::SetOriginOptions(TklRotateOptionSet options) {
  originOptions_ = options;
  FillOptionCombo(OriginComboBox, options, kOriginKeys, RotateState().Origin);
}

double TRotateDesignForm::GetAngle() const { return AngleEdit->GetValue(); }
void TRotateDesignForm::SetAngle(double degrees) { AngleEdit->SetValue(degrees); }

// With only the X and Z axes offered (bits 1 and 3), item 1 is read as option 3, the Z-Axis.
int TRotateDesignForm::GetAxisOption() const { return OptionAtPosition(axisOptions_, AxisComboBox->ItemIndex()); }
int TRotateDesignForm::GetObjectOption() const {
  return OptionAtPosition(objectOptions_, ObjectComboBox->ItemIndex());
}
int TRotateDesignForm::GetOriginOption() const {
  return OptionAtPosition(originOptions_, OriginComboBox->ItemIndex());
}

// An option that is not offered leaves the present choice as it was. The same holds for the object
// and origin lists.
void TRotateDesignForm::SelectAxisOption(int option) {
  const int position = PositionOfOption(axisOptions_, option);
  if (position >= 0) AxisComboBox->SetItemIndex(position);
}

void TRotateDesignForm::SelectObjectOption(int option) {
  const int position = PositionOfOption(objectOptions_, option);
  if (position >= 0) ObjectComboBox->SetItemIndex(position);
}

void TRotateDesignForm::SelectOriginOption(int option) {
  const int position = PositionOfOption(originOptions_, option);
  if (position >= 0) OriginComboBox->SetItemIndex(position);
}

// Only the enabled state changes. The origin list keeps its choice, and GetOriginOption still
// returns it while the list is off.
void TRotateDesignForm::UpdateOriginEnabled() {
  const bool enabled = GetAxisOption() != kRotateSelectedAxis;
  OriginLabel->SetEnabled(enabled);
  OriginComboBox->SetEnabled(enabled);
}

bool TRotateDesignForm::Execute() {
  // Cleared on each showing, so that a form closed in any way other than OK returns false, even
  // after an earlier confirmed run.
  confirmed_ = false;
  // Options may have been set or selected from code since the last showing, so the origin's state
  // is worked out again here.
  UpdateOriginEnabled();
  CenterOnScreen();
  ShowModal();
  return confirmed_;
}

// The arguments handed in are released and replaced by new ones that carry the form. The signal
// key is made of this form and this method, and TklRotateFormCommand connects with the same pair;
// both places must change together.
void TRotateDesignForm::SignalChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TRotateDesignForm, SignalChanged)));
}

void TRotateDesignForm::ComboChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Done before the signal, so that handlers find the origin controls already in step with the
  // chosen axis.
  UpdateOriginEnabled();
  SignalChanged();
}

// The only place where choices are remembered. They are stored as option numbers, so the next
// dialog finds them even when it offers another set. The angle is not among them.
void TRotateDesignForm::OKClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  confirmed_ = true;
  RotateModule& module = RotateState();
  module.Object = GetObjectOption();
  module.Axis = GetAxisOption();
  module.Origin = GetOriginOption();
  SetModalResult(ModalResultOk);
  // The modal result ends a modal showing; a form shown otherwise has to be closed explicitly.
  if (!IsModal()) Close();
}

// Leaves the remembered choices alone, so the next dialog preselects what was last confirmed and
// not what was cancelled.
void TRotateDesignForm::CancelClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  confirmed_ = false;
  SetModalResult(ModalResultCancel);
  if (!IsModal()) Close();
}

// The command's side of the dialog.

TklRotateFormCommand::TklRotateFormCommand(std::uint8_t connectFlags) : TklManagedCommand(connectFlags) {
  // The form is made without an owner and lives as long as the command, which releases it in its
  // destructor. The accessors below pass straight through to it without a null test.
  form_ = TklMessengerForm::Create<TRotateDesignForm>(nullptr);
  form_->GetMessenger()->ConnectHandler(this,
                                        TklSignalKey(form_, TKL_OPERATION(TRotateDesignForm, SignalChanged)),
                                        TklHandler(this, TKL_OPERATION(TklRotateFormCommand, HandleFormChanged)));
}

TklRotateFormCommand::~TklRotateFormCommand() { TklMessengerForm::ReleaseForm(form_); }

TklRotateOptionSet TklRotateFormCommand::GetAxisOptions() const { return form_->AxisOptions(); }
void TklRotateFormCommand::SetAxisOptions(TklRotateOptionSet options) { form_->SetAxisOptions(options); }
TklRotateOptionSet TklRotateFormCommand::GetObjectOptions() const { return form_->ObjectOptions(); }
void TklRotateFormCommand::SetObjectOptions(TklRotateOptionSet options) { form_->SetObjectOptions(options); }
TklRotateOptionSet TklRotateFormCommand::GetOriginOptions() const { return form_->OriginOptions(); }
void TklRotateFormCommand::SetOriginOptions(TklRotateOptionSet options) { form_->SetOriginOptions(options); }
double TklRotateFormCommand::GetAngle() const { return form_->GetAngle(); }
void TklRotateFormCommand::SetAngle(double degrees) { form_->SetAngle(degrees); }
int TklRotateFormCommand::GetAxisOption() const { return form_->GetAxisOption(); }
void TklRotateFormCommand::SelectAxisOption(int option) { form_->SelectAxisOption(option); }
int TklRotateFormCommand::GetObjectOption() const { return form_->GetObjectOption(); }
void TklRotateFormCommand::SelectObjectOption(int option) { form_->SelectObjectOption(option); }
int TklRotateFormCommand::GetOriginOption() const { return form_->GetOriginOption(); }
void TklRotateFormCommand::SelectOriginOption(int option) { form_->SelectOriginOption(option); }

// Execute returns only once the dialog is closed. OK signals the confirmation and then finishes
// the command; anything else goes to the design manager's Escape, when there is a manager.
void TklRotateFormCommand::AfterSwitch() {
  if (form_->Execute()) {
    SignalConfirmed();
    Finish();
    return;
  }
  if (TklDesignManager* manager = GetCommandDesignManager()) manager->Escape();
}

void TklPartsRotateCommand::StartModule() { TRotateDesignForm::StartModule(); }

void TklPartsRotateCommand::StopModule() {
  // From here on RotateText falls back to the English texts, until StartModule fills the map
  // again.
  RotateState().Texts.clear();
  TRotateDesignForm::ForgetChoices();
}
