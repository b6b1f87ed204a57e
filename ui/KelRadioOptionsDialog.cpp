/*
 * Builds a modal choice dialog at run time. Each added option becomes a radio button below the
 * previous one, and the form is made taller and its two buttons moved down to match. The caller
 * adds options, may preset one, runs Execute, and reads the selected index once it returns true.
 */
#include "ui/KelRadioOptionsDialog.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "ui/KelTranslationManager.h"

namespace {

constexpr int kOptionLeft = 68;
constexpr int kFirstOptionTop = 20;
// Must exceed kOptionHeight to keep options apart; 22 against 17 leaves a gap of 5.
constexpr int kOptionSpacing = 22;
constexpr int kOptionHeight = 17;
// Room below the last option for OK and Cancel.
constexpr int kRoomBelowOptions = 90;
// OK and Cancel sit this far above the form's bottom edge.
constexpr int kButtonsAboveBottom = 37;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

}  // namespace

TRadioOptionsDialog::TRadioOptionsDialog(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("RadioOptionsDialog");
  SetCaption("Title");
  SetClientSize(343, 132);
  okButton_ = new TklPlatformButton(this);
  okButton_->SetName("OKButton");
  okButton_->SetParent(this);
  okButton_->SetCaption("OK");
  okButton_->SetDefault(true);
  // Execute tests for exactly this result, so the two must change together.
  okButton_->SetModalResult(ModalResultYes);
  cancelButton_ = new TklPlatformButton(this);
  cancelButton_->SetName("CancelButton");
  cancelButton_->SetParent(this);
  cancelButton_->SetCaption("Cancel");
  cancelButton_->SetCancel(true);
  cancelButton_->SetModalResult(ModalResultCancel);
  SetHeight(116);
  // Button positions derive from Height(), so this must follow every height change; here the top
  // is 116 - 37 = 79.
  PlaceButtons();
  CenterOnScreen();
}

void TRadioOptionsDialog::PlaceButtons() {
  const int top = Height() - kButtonsAboveBottom;
  okButton_->SetBounds(88, top, kButtonWidth, kButtonHeight);
  cancelButton_->SetBounds(180, top, kButtonWidth, kButtonHeight);
}

int TRadioOptionsDialog::AddOption(const std::string& caption) {
  auto* option = new TklPlatformRadioButton(this);
  option->SetParent(this);
  // OptionCount() does not include the new button yet. The third option therefore sits at 22 * 2 +
  // 20 = 64, which makes the form 64 + 17 + 90 = 171 high and puts the buttons at 134.
  option->SetBounds(kOptionLeft, kOptionSpacing * OptionCount() + kFirstOptionTop, Width() - 10, kOptionHeight);
  option->SetCaption(caption);
  options_.push_back(option);
  SetHeight(option->Top() + option->Height() + kRoomBelowOptions);
  PlaceButtons();
  if (options_.size() == 1) option->SetChecked(true);
  return OptionCount() - 1;
}

int TRadioOptionsDialog::SelectedIndex() const {
  // Cancel is a modal result too, so the checked index is still returned after it; callers must
  // look at Execute's answer first.
  if (ModalResult() == ModalResultNone) return -1;
  for (int i = 0; i < OptionCount(); ++i)
    if (Option(i)->Checked()) return i;
  return -1;
}

// Option() checks its range, so a bad index, including the -1 from SelectedIndex, throws
// std::out_of_range.
void TRadioOptionsDialog::CheckOption(int index) { Option(index)->SetChecked(true); }

bool TRadioOptionsDialog::Execute() {
  // Centred as it is when shown, after the options made it grow.
  CenterOnScreen();
  return ShowModal() == ModalResultYes;
}

void TRadioOptionsDialog::StartModule() {
  // A headless run of the libraries (no Qt application) shows no forms.
  if (TklPlatformApplication::Instance()) TklTranslationManager::Instance()->RegisterFormClass<TRadioOptionsDialog>();
}
