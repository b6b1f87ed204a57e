/*
 * Gives the option pages their common machinery: the list of page classes, the helpers that build
 * controls, and the bindings between controls and settings. A page's constructor calls the Add
 * helpers, which place a control and, if a setting is named, record a binding of a kind that fits
 * the control. LoadFromSettings and SaveToSettings then walk these bindings, so a page overrides
 * them only for work the bindings do not cover. The page class list is shared by all pages and is
 * read by the Options form when it builds its tabs.
 */
#include "shell/options/KelOptionsFrame.h"

#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/options/KelOptionsForm.h"
#include "ui/KelPropertyEdits.h"

#include <QWidget>

#include <algorithm>

namespace {

// Two parallel lists: the maker and the test at one index belong to the same page class, so both
// must grow and be cleared together.
struct TklOptionPageClasses {
  std::vector<TklOptionsFrame::PageMaker> Makers;
  std::vector<TklOptionsFrame::PageTest> Tests;
};

TklOptionPageClasses& OptionPageClasses() {
  static TklOptionPageClasses classes;
  return classes;
}

constexpr int kOptionRowHeight = 23;
constexpr int kOptionEditWidth = 90;
constexpr int kOptionLabelWidth = 170;
constexpr int kOptionListWidth = 140;
constexpr int kOptionTextWidth = 200;

// The page owns the control whatever its parent is, while the bounds count from the parent. The
// two differ for controls inside a group box.
template <class Control>
Control* AddOptionControl(TklOptionsFrame* page, TklPlatformControl* parent, const std::string& name, int left,
                          int top, int width, int height) {
  auto* control = new Control(page);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace

// Derives the topic from the page's name: "LinesOptionsFrame" gives "LinesOptions". A name without
// that ending, or consisting of it alone, is returned whole.
std::string TklOptionsFrame::HelpKeyword() const {
  std::string keyword = Name();
  constexpr std::string_view kFrame = "Frame";
  if (keyword.size() > kFrame.size() && keyword.ends_with(kFrame)) keyword.resize(keyword.size() - kFrame.size());
  return keyword;
}

TklOptionsFrame::TklOptionsFrame(TklPlatformComponent* owner) : TklMessengerFrame(owner) {
  // Changes only the family on a copy of the current font, so its other attributes stay as they
  // were.
  TklFont font = Font();
  font.Name = "Tahoma";
  SetFont(font);
}

// The sole place that adds to the lists, one entry to each, which keeps their indexes in step.
// Nothing checks for duplicates: a class registered twice is listed twice.
void TklOptionsFrame::RegisterPageMaker(PageMaker maker, PageTest isOfClass) {
  OptionPageClasses().Makers.push_back(std::move(maker));
  OptionPageClasses().Tests.push_back(std::move(isOfClass));
}

int TklOptionsFrame::PageClassCount() { return static_cast<int>(OptionPageClasses().Makers.size()); }

// An index outside 0 to PageClassCount() - 1 throws std::out_of_range. The reference is into the
// list, so registering or forgetting classes can leave it dangling.
const TklOptionsFrame::PageMaker& TklOptionsFrame::PageClassAt(int index) {
  return OptionPageClasses().Makers.at(static_cast<std::size_t>(index));
}

const TklOptionsFrame::PageTest& TklOptionsFrame::PageTestAt(int index) {
  return OptionPageClasses().Tests.at(static_cast<std::size_t>(index));
}

// Replaces both lists at once. Pages already made are not touched; only forms built later see the
// change.
void TklOptionsFrame::ForgetPageClasses() { OptionPageClasses() = {}; }

// Opens the whole dialog on the first page that passes the test and returns its modal result, so
// the call lasts until the dialog closes.
int TklOptionsFrame::ShowPageWhere(const PageTest& isPage) {
  TOptionsForm* form = TOptionsForm::Instance();
  return form ? form->ShowWithPage(isPage) : 0;
}

// Gives null while no settings manager is current, so callers must test the result.
TklGlobalVariable* TklOptionsFrame::FindAnySetting(const std::string& name) {
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  return manager ? manager->FindByName(name) : nullptr;
}

void TklOptionsFrame::LoadFromSettings() {
  for (const TklBinding& binding : bindings_) LoadBinding(binding);
}

void TklOptionsFrame::SaveToSettings() {
  for (const TklBinding& binding : bindings_) SaveBinding(binding);
}

// The kind alone decides the cast, unchecked at run time, so it must fit the control that was
// bound. If no setting is found, the control keeps what it shows.
void TklOptionsFrame::LoadBinding(const TklBinding& binding) {
  switch (binding.Kind) {
    case TklBindingKind::Check:
    case TklBindingKind::CheckNot:
      // Comparing with the kind inverts the value for CheckNot: a stored true gives true != true,
      // so the box is cleared. For Check the same true gives true != false, and the box is
      // checked.
      if (auto* setting = FindSetting<TklBooleanGlobalVariable>(binding.Setting))
        static_cast<TklPlatformCheckBox*>(binding.Control)
            ->SetChecked(setting->Value() != (binding.Kind == TklBindingKind::CheckNot));
      break;
    case TklBindingKind::Integer:
      if (auto* setting = FindSetting<TklIntegerGlobalVariable>(binding.Setting))
        static_cast<TklIntegerPropertyEdit*>(binding.Control)->SetValue(setting->Value());
      break;
    case TklBindingKind::Float:
      if (auto* setting = FindSetting<TklFloatGlobalVariable>(binding.Setting))
        static_cast<TklFloatPropertyEdit*>(binding.Control)->SetValue(setting->Value());
      break;
    case TklBindingKind::Text:
      if (auto* setting = FindSetting<TklStringGlobalVariable>(binding.Setting))
        static_cast<TklPlatformEdit*>(binding.Control)->SetText(setting->Value());
      break;
    case TklBindingKind::IndexKeep:
    case TklBindingKind::IndexOrNone:
      if (auto* setting = FindSetting<TklIntegerGlobalVariable>(binding.Setting)) {
        auto* list = static_cast<TklPlatformComboBox*>(binding.Control);
        const int value = setting->Value();
        // With five items, 0 to 4 select an entry. A stored 7 leaves the selection alone for
        // IndexKeep and clears it for IndexOrNone.
        if (value >= 0 && value < list->Count()) list->SetItemIndex(value);
        else if (binding.Kind == TklBindingKind::IndexOrNone) list->SetItemIndex(-1);
      }
      break;
  }
}

// The mirror of LoadBinding, with the same casts. If no setting is found, the control's value is
// dropped without a message.
void TklOptionsFrame::SaveBinding(const TklBinding& binding) {
  switch (binding.Kind) {
    case TklBindingKind::Check:
    case TklBindingKind::CheckNot:
      // The same comparison undoes the inversion made on loading: a cleared CheckNot box gives
      // false != true, which stores true.
      if (auto* setting = FindSetting<TklBooleanGlobalVariable>(binding.Setting))
        setting->SetValue(static_cast<TklPlatformCheckBox*>(binding.Control)->Checked() !=
                          (binding.Kind == TklBindingKind::CheckNot));
      break;
    case TklBindingKind::Integer:
      if (auto* setting = FindSetting<TklIntegerGlobalVariable>(binding.Setting))
        setting->SetValue(static_cast<TklIntegerPropertyEdit*>(binding.Control)->GetValue());
      break;
    case TklBindingKind::Float:
      if (auto* setting = FindSetting<TklFloatGlobalVariable>(binding.Setting))
        setting->SetValue(static_cast<TklFloatPropertyEdit*>(binding.Control)->GetValue());
      break;
    case TklBindingKind::Text:
      if (auto* setting = FindSetting<TklStringGlobalVariable>(binding.Setting))
        setting->SetValue(static_cast<TklPlatformEdit*>(binding.Control)->Text());
      break;
    case TklBindingKind::IndexKeep:
    case TklBindingKind::IndexOrNone:
      if (auto* setting = FindSetting<TklIntegerGlobalVariable>(binding.Setting)) {
        const int index = static_cast<TklPlatformComboBox*>(binding.Control)->ItemIndex();
        // No selection reads as a negative index and is not written. A stored value outside the
        // list that IndexOrNone showed as blank thus survives OK until an entry is chosen.
        if (index >= 0) setting->SetValue(index);
      }
      break;
  }
}

// Keeps a plain pointer and does not check the match, so the caller must pass a kind that fits
// both the control's class and the setting's type.
void TklOptionsFrame::Bind(TklPlatformControl* control, const std::string& setting, TklBindingKind kind) {
  bindings_.push_back(TklBinding{control, setting, kind});
}

// The 4 added to top centres the text, 15 high, in a row of 23: (23 - 15) / 2 = 4. Callers can
// therefore give a label and its edit the same top.
TklPlatformLabel* TklOptionsFrame::AddLabel(TklPlatformControl* parent, const std::string& name,
                                            const std::string& caption, int left, int top, int width) {
  auto* label = AddOptionControl<TklPlatformLabel>(this, parent, name, left, top + 4, width, 15);
  label->SetCaption(caption);
  return label;
}

TklPlatformCheckBox* TklOptionsFrame::AddCheck(TklPlatformControl* parent, const std::string& name,
                                               const std::string& caption, const std::string& setting, int left,
                                               int top, TklBindingKind kind) {
  constexpr int kCheckWidth = 200;
  auto* check = AddOptionControl<TklPlatformCheckBox>(this, parent, name, left, top, kCheckWidth, 21);
  check->SetCaption(caption);
  // As wide as its caption needs, and inside the group box that holds it:
  // a box cuts off what reaches past its edge.
  int width = std::max(kCheckWidth, check->Widget()->sizeHint().width());
  // In a group 200 wide with left 12, the limit is 200 - 12 - 4 = 184, so even the usual 200 is
  // cut down there. Boxes placed directly on the page have no such limit.
  if (parent != this) width = std::min(width, parent->Width() - left - 4);
  check->SetWidth(width);
  // Without a setting name the box stays unbound, and loading and saving here pass it by; the page
  // has to handle it.
  if (!setting.empty()) Bind(check, setting, kind);
  return check;
}

// Sets the label on the left and the control 170 further right: with left 16, an integer edit runs
// from 186 to 276. The control must already exist with the page as its owner.
void TklOptionsFrame::PlaceLabelled(TklPlatformControl* parent, TklPlatformControl* control, const std::string& name,
                                    const std::string& label, int left, int top, int width) {
  TklPlatformLabel* caption = AddLabel(parent, name + "Label", label, left, top, kOptionLabelWidth);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left + kOptionLabelWidth, top, width, kOptionRowHeight);
  // Remembered so that LabelOf can find the caption when a page needs to change it together with
  // its control.
  labels_.emplace_back(control, caption);
}

// The value is bound as a whole number, so the setting named must be an integer one.
TklIntegerPropertyEdit* TklOptionsFrame::AddInteger(TklPlatformControl* parent, const std::string& name,
                                                    const std::string& label, const std::string& setting, int left,
                                                    int top) {
  auto* edit = new TklIntegerPropertyEdit(this);
  PlaceLabelled(parent, edit, name, label, left, top, kOptionEditWidth);
  if (!setting.empty()) Bind(edit, setting, TklBindingKind::Integer);
  return edit;
}

TklFloatPropertyEdit* TklOptionsFrame::AddFloat(TklPlatformControl* parent, const std::string& name,
                                                const std::string& label, const std::string& setting, int left,
                                                int top) {
  auto* edit = new TklFloatPropertyEdit(this);
  PlaceLabelled(parent, edit, name, label, left, top, kOptionEditWidth);
  if (!setting.empty()) Bind(edit, setting, TklBindingKind::Float);
  return edit;
}

TklPlatformEdit* TklOptionsFrame::AddText(TklPlatformControl* parent, const std::string& name,
                                          const std::string& label, const std::string& setting, int left, int top) {
  auto* edit = new TklPlatformEdit(this);
  PlaceLabelled(parent, edit, name, label, left, top, kOptionTextWidth);
  if (!setting.empty()) Bind(edit, setting, TklBindingKind::Text);
  return edit;
}

// The group is a child of the page itself. Pass it as parent to the other helpers, whose positions
// then count from the group's corner.
TklPlatformGroupBox* TklOptionsFrame::AddGroup(const std::string& name, const std::string& caption, int left,
                                               int top, int width, int height) {
  auto* group = AddOptionControl<TklPlatformGroupBox>(this, this, name, left, top, width, height);
  group->SetCaption(caption);
  return group;
}

// The setting holds the index of the chosen item, not its text. Reordering the items or inserting
// one before the end would change what settings already saved select.
TklPlatformComboBox* TklOptionsFrame::AddList(TklPlatformControl* parent, const std::string& name,
                                              const std::string& label, std::initializer_list<const char*> items,
                                              const std::string& setting, int left, int top, TklBindingKind kind) {
  auto* list = new TklPlatformComboBox(this);
  PlaceLabelled(parent, list, name, label, left, top, kOptionListWidth);
  list->SetStyle(TklComboBoxStyle::DropDownList);
  for (const char* item : items) list->Add(item);
  if (!setting.empty()) Bind(list, setting, kind);
  return list;
}

// Compares by address and returns null for a control not placed by PlaceLabelled, such as a check
// box, which carries its own caption.
TklPlatformLabel* TklOptionsFrame::LabelOf(const TklPlatformControl* control) const {
  const auto found = std::find_if(labels_.begin(), labels_.end(),
                                  [control](const auto& entry) { return entry.first == control; });
  return found == labels_.end() ? nullptr : found->second;
}
