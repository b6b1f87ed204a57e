/*
 * Builds the two docked matching bars and turns their control events into calls on the form. The
 * shared base constructor lays out four label and combo pairs, the buttons, the flash timer and
 * the options menu. Events go through one helper component, which passes combo changes to whatever
 * handlers the owning command has set, and passes button clicks and timer ticks to form methods.
 * BeforeDock then widens the layout to fit the real text widths. Button texts come from a map
 * filled at module start, with built-in texts to fall back on.
 */
#include "duct/KelDuctMatchDialogForms.h"

#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformTimer.h"
#include "shell/options/KelOptionPages.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

// Used twice: as the keys and default texts registered at module start, and as the fallback when
// the map holds no text for a key.
constexpr std::array<std::pair<const char*, const char*>, 4> kMatchBarTexts{{
    {"MATCH_STR", "Match"},
    {"MATCH_DIALOG_STR", "Match"},
    {"MATCH_OBJECT_STR", "Match Object"},
    {"MATCH_OBJECT_NAMED_STR", "Match Object [%s1]"},
}};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The map holds plain pointers and deletes none of the texts.
std::map<std::string, TklText*>& MatchBarTexts() {
  static std::map<std::string, TklText*> texts;
  return texts;
}

constexpr int kComboWidth = 113;
constexpr int kComboHeight = 21;
// Only the starting position; BeforeDock works out the left edge again from the client width.
constexpr int kButtonLeft = 669;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 17;
constexpr int kMatchTop = 4;
constexpr int kCancelTop = 25;
constexpr int kRightMargin = 10;
// The least room between a label's text and its combo, and between a combo
// and the next label.
constexpr int kMatchLabelGap = 4;
// Also the smallest left margin of the bar, because BeforeDock begins with a right edge of 0 and
// adds this gap.
constexpr int kMatchControlGap = 6;

// A component is both a control's owner and its parent here.
template <class Control>
Control* AddControl(TklPlatformComponent* form, TklPlatformControl* parent, const char* name) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

TklPlatformLabel* AddLabel(TklMatchBarForm* form, const char* name, const char* caption, int left, int top) {
  auto* label = AddControl<TklPlatformLabel>(form, form, name);
  label->SetCaption(caption);
  // The caption is set before Width() is read, so a label that sizes itself to its text keeps that
  // width. Only the height is forced, to 13.
  label->SetBounds(left, top, label->Width(), 13);
  return label;
}

TklPlatformComboBox* AddCombo(TklMatchBarForm* form, const char* name, int left, int top) {
  auto* combo = AddControl<TklPlatformComboBox>(form, form, name);
  combo->SetBounds(left, top, kComboWidth, kComboHeight);
  return combo;
}

void MoveMatchBarControl(TklPlatformControl* control, int left) {
  control->SetBounds(left, control->Top(), control->Width(), control->Height());
}

}  // namespace

// Looks in three places in turn: the registered text, the built-in default, then the key itself.
// It therefore gives a usable text before start-up and after shutdown as well: "MATCH_STR" gives
// "Match" then, and an unlisted key comes back unchanged.
std::string MatchBarText(const char* key) {
  const auto found = MatchBarTexts().find(key);
  if (found != MatchBarTexts().end() && found->second) return found->second->GetText();
  for (const auto& [k, text] : kMatchBarTexts) {
    // Making a std::string compares the characters; two const char pointers would compare
    // addresses.
    if (std::string(key) == k) return text;
  }
  return key;
}

// The texts are created even when there is no translation manager; only the frame registration is
// skipped. A second call replaces the map's entries, while the lookup before each registration
// keeps a class already found from being registered again.
void StartMatchBarForms() {
  for (const auto& [key, text] : kMatchBarTexts) MatchBarTexts()[key] = CurrentTextClass::CreateText(key, text);
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    if (!manager->FindDialogForClass(typeid(TMatchOneDialogForm))) manager->RegisterFrameClass<TMatchOneDialogForm>();
    if (!manager->FindDialogForClass(typeid(TMatchChainDialogForm)))
      manager->RegisterFrameClass<TMatchChainDialogForm>();
  }
}

// Only empties the map; the frame registrations stay in place, and MatchBarText falls back to the
// built-in texts.
void StopMatchBarForms() { MatchBarTexts().clear(); }

// Forwards the bar's control events; one per event kind.
class TklMatchBarEvents : public TklPlatformComponent {
 public:
  explicit TklMatchBarEvents(TklMatchBarForm* form) : TklPlatformComponent(form), form_(form) {}
  void Tick(TklPlatformComponent*, TklPlatformEventArgs&) { form_->FlashMatchButton(); }
  // MatchClicked is virtual, so on the match-one bar this click also closes the bar.
  void Match(TklPlatformComponent*, TklPlatformEventArgs&) { form_->MatchClicked(); }
  void Cancel(TklPlatformComponent* sender, TklPlatformEventArgs&) { form_->Cancel(sender); }
  void Options(TklPlatformComponent*, TklPlatformEventArgs&) { TklOptionsFrame::ShowPage<TklMatchOptionsFrame>(); }
  // The handler is fetched when the event fires, not when it is connected, so a command may set or
  // replace it after the form is built.
  void ToChanged(TklPlatformComponent*, TklPlatformEventArgs&) { Changed(form_->GetOnTo(), form_->ToComboBox()); }
  void AndChanged(TklPlatformComponent*, TklPlatformEventArgs&) { Changed(form_->GetOnAnd(), form_->AndComboBox()); }
  void DisplaceChanged(TklPlatformComponent*, TklPlatformEventArgs&) {
    Changed(form_->GetOnDisplace(), form_->DisplaceComboBox());
  }
  void SectionChanged(TklPlatformComponent*, TklPlatformEventArgs&) {
    Changed(form_->GetOnSection(), form_->SectionComboBox());
  }

 private:
  static void Changed(const TklMatchBarForm::ChangeHandler& handler, TklPlatformComboBox* combo) {
    // Calling an empty std::function throws, so a combo without a handler is skipped.
    if (handler) handler(combo->ItemIndex());
  }
  TklMatchBarForm* form_;
};

// Expects a local variable named events in the scope where it is used, which is why the
// constructor creates the helper before connecting anything.
#define KEL_BAR_EVENT(Name) TklPlatformEvent(events, TKL_OPERATION(TklMatchBarEvents, Name))

TklMatchBarForm::TklMatchBarForm(TklPlatformComponent* owner, const char* name, const char* caption,
                                 std::string matchText, const Layout& layout)
    : TklDialogForm(owner), matchText_(std::move(matchText)) {
  SetName(name);
  SetCaption(caption);
  SetBounds(0, 0, layout.Width, layout.Height);
  auto* events = new TklMatchBarEvents(this);
  toLabel_ = AddLabel(this, "ToLabel", "To:", layout.ToLabel, layout.LabelTop);
  toCombo_ = AddCombo(this, "ToComboBox", layout.ToCombo, layout.ComboTop);
  andLabel_ = AddLabel(this, "AndLabel", "And:", layout.AndLabel, layout.LabelTop);
  andCombo_ = AddCombo(this, "AndComboBox", layout.AndCombo, layout.ComboTop);
  displaceLabel_ = AddLabel(this, "DisplaceLabel", "Displace", layout.DisplaceLabel, layout.LabelTop);
  displaceCombo_ = AddCombo(this, "DisplaceComboBox", layout.DisplaceCombo, layout.ComboTop);
  sectionLabel_ = AddLabel(this, "SectionLabel", "Section", layout.SectionLabel, layout.LabelTop);
  sectionCombo_ = AddCombo(this, "SectionComboBox", layout.SectionCombo, layout.ComboTop);
  toCombo_->SetEvent("OnChange", KEL_BAR_EVENT(ToChanged));
  andCombo_->SetEvent("OnChange", KEL_BAR_EVENT(AndChanged));
  displaceCombo_->SetEvent("OnChange", KEL_BAR_EVENT(DisplaceChanged));
  sectionCombo_->SetEvent("OnChange", KEL_BAR_EVENT(SectionChanged));
  matchButton_ = AddControl<TklPlatformButton>(this, this, "MatchButton");
  matchButton_->SetBounds(kButtonLeft, kMatchTop, kButtonWidth, kButtonHeight);
  // Reads the member because the matchText parameter has already been moved from. Starting with
  // the full caption means the first tick switches to ">>".
  matchButton_->SetCaption(matchText_ + " >>");
  matchButton_->SetFontColor(ColorBlack);
  matchButton_->SetEvent("OnClick", KEL_BAR_EVENT(Match));
  cancelButton_ = AddControl<TklPlatformButton>(this, this, "CancelButton");
  cancelButton_->SetBounds(kButtonLeft, kCancelTop, kButtonWidth, kButtonHeight);
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetEvent("OnClick", KEL_BAR_EVENT(Cancel));
  flashTimer_ = new TklPlatformTimer(this);
  flashTimer_->SetName("FlashTimer");
  flashTimer_->SetInterval(kFlashInterval);
  flashTimer_->SetOnTimer(KEL_BAR_EVENT(Tick));
  popup_ = new TklPlatformPopupMenu(this);
  popup_->SetName("PopupMenu");
  optionsItem_ = new TklPlatformMenuItem(this);
  optionsItem_->SetName("Options1");
  optionsItem_->SetCaption("Options");
  optionsItem_->SetOnClick(KEL_BAR_EVENT(Options));
  popup_->Items()->Add(optionsItem_);
}

#undef KEL_BAR_EVENT

void TklMatchBarForm::FlashMatchButton() {
  const std::string lit = matchText_ + " >>";
  // The caption itself is the state, with no separate flag: "Match >>" becomes ">>", and anything
  // else becomes "Match >>". At 400 ms a tick, a full cycle takes 800 ms.
  matchButton_->SetCaption(matchButton_->Caption() != lit ? lit : ">>");
}

void TklMatchBarForm::MatchClicked() { DoAction(matchButton_); }

void TklMatchBarForm::BeforeDock() {
  // Each combo starts after its label's text and each label after the combo
  // before it, at their designed places or to the right of them when the
  // font's texts need more room: a combo over its label cuts the text.
  int right = 0;
  for (const auto& [label, combo] : {std::pair{toLabel_, toCombo_}, std::pair{andLabel_, andCombo_},
                                     std::pair{displaceLabel_, displaceCombo_},
                                     std::pair{sectionLabel_, sectionCombo_}}) {
    // Example from the match-one bar: To is designed at 40 and its combo at 58. A label 20 wide
    // pushes the combo to 40 + 20 + 4 = 64, which ends at 177, so And moves from 182 to 183. The
    // maxima start from the current positions, so calling again with the same widths changes
    // nothing, and no pair moves back to the left.
    const int labelLeft = std::max(label->Left(), right + kMatchControlGap);
    MoveMatchBarControl(label, labelLeft);
    const int comboLeft = std::max(combo->Left(), labelLeft + label->Width() + kMatchLabelGap);
    MoveMatchBarControl(combo, comboLeft);
    right = comboLeft + combo->Width();
  }
  // With a client width of 1000 the buttons start at 915 and end at 990.
  const int left = ClientWidth() - kRightMargin - kButtonWidth;
  matchButton_->SetBounds(left, kMatchTop, kButtonWidth, kButtonHeight);
  cancelButton_->SetBounds(left, kCancelTop, kButtonWidth, kButtonHeight);
}

const std::vector<TklControlRect*>& TklMatchBarForm::GetControlRects() {
  // The row is rebuilt on each call; without clearing it first, the controls would be added again.
  ClearRow();
  // The element type is spelled out because labels, combos, buttons and nullptr share no type the
  // compiler could deduce. The null entries separate the groups and are passed to AddToRow too.
  for (TklPlatformControl* control :
       std::initializer_list<TklPlatformControl*>{toLabel_, toCombo_, nullptr, andLabel_, andCombo_, nullptr,
                                                  displaceLabel_, displaceCombo_, nullptr, sectionLabel_,
                                                  sectionCombo_, nullptr, cancelButton_, matchButton_}) {
    (void)AddToRow(control);
  }
  return Row();
}

TMatchOneDialogForm::TMatchOneDialogForm(TklPlatformComponent* owner)
    : TklMatchBarForm(owner, "MatchOneDialogForm", "Match One Object", MatchBarText("MATCH_STR"),
                      Layout{738, 43, 4, 2, 40, 58, 182, 208, 327, 375, 504, 545}) {}

void TMatchOneDialogForm::MatchClicked() {
  // The action runs first, while the bar is still open; closing comes last.
  TklMatchBarForm::MatchClicked();
  CloseDialog();
}

TMatchChainDialogForm::TMatchChainDialogForm(TklPlatformComponent* owner)
    : TklMatchBarForm(owner, "MatchChainDialogForm", "Match Chain", MatchBarText("MATCH_DIALOG_STR"),
                      Layout{738, 52, 10, 4, 24, 47, 170, 197, 323, 371, 500, 541}) {
  // The combos end at 4 + 21 = 25, so the check boxes at 31 form a second row. BeforeDock does not
  // move them.
  repeat_ = AddControl<TklPlatformCheckBox>(this, this, "RepeatCheckBox");
  repeat_->SetCaption("Repeat");
  repeat_->SetBounds(339, 31, 97, 17);
  auto_ = AddControl<TklPlatformCheckBox>(this, this, "AutoCheckBox");
  auto_->SetCaption("Auto");
  auto_->SetBounds(500, 31, 97, 17);
  // Auto starts disabled, so code using the bar has to enable it before it can be clicked.
  auto_->SetEnabled(false);
}

void TMatchChainDialogForm::ShowCheckedQuietly(TklPlatformCheckBox* box, bool checked) {
  if (!box) return;
  // The handler is copied out before the slot is cleared, so that it can be put back after the
  // state changes. Without this, setting the box from code could run the click handler as if the
  // user had clicked.
  TklPlatformEvent click = box->Event("OnClick");
  box->ClearEvent("OnClick");
  box->SetChecked(checked);
  // A box that had no handler is left without one.
  if (click) box->SetEvent("OnClick", click);
}
