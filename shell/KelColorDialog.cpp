/*
 * Lets the user choose a colour by typing its red, green and blue levels. The three edits hold the
 * state: SetColor writes them, Color builds the colour from them at each call, and LevelChange
 * copies that colour to the sample. Choose presets the edits, runs the form modally and reads them
 * back after OK.
 */
#include "shell/KelColorDialog.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelColorButton.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>

namespace {

// Clamps before narrowing to a byte: 300 gives 255 and -5 gives 0, where the bare cast would wrap
// them to 44 and 251.
std::uint8_t ColorLevel(const TklIntegerPropertyEdit* edit) {
  return static_cast<std::uint8_t>(std::clamp(edit->GetValue(), 0, 255));
}

}  // namespace

TklColorDialog::TklColorDialog(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("ColorDialog");
  SetCaption("Color");
  SetClientSize(260, 170);
  // Builds one row and answers its edit. The label is 15 high and the edit 23, so the offset of 4
  // centres the label on the edit.
  const auto level = [this](const char* name, const char* caption, int top) {
    auto* label = AddDesignedControl<TklPlatformLabel>(this, this, (std::string(name) + "Label").c_str(), 16,
                                                       top + 4, 60, 15);
    label->SetCaption(caption);
    auto* edit = AddDesignedControl<TklIntegerPropertyEdit>(this, this, name, 80, top, 70, 23);
    // The three edits share one handler, which need not know its sender because Color reads all
    // the levels again.
    edit->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklColorDialog, LevelChange)));
    return edit;
  };
  RedEdit = level("RedEdit", "Red", 16);
  GreenEdit = level("GreenEdit", "Green", 48);
  BlueEdit = level("BlueEdit", "Blue", 80);
  SampleButton = AddDesignedControl<TColorButton>(this, this, "SampleButton", 168, 16, 76, 87);
  // Disabled, as the sample only displays the colour and is not there to be pressed.
  SampleButton->SetEnabled(false);
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 88, 130, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklColorDialog, OKButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, this, "CancelButton", 170, 130, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklColorDialog, CancelButtonClick)));
  CenterOnScreen();
}

void TklColorDialog::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TklColorDialog>(); }

TklColor TklColorDialog::Color() const {
  return MakeColor(ColorLevel(RedEdit), ColorLevel(GreenEdit), ColorLevel(BlueEdit));
}

void TklColorDialog::SetColor(TklColor color) {
  RedEdit->SetValue(ColorRedByte(color));
  GreenEdit->SetValue(ColorGreenByte(color));
  BlueEdit->SetValue(ColorBlueByte(color));
  // Set after all three levels are in, so the sample ends on the complete colour and shows what
  // the edits really hold.
  SampleButton->SetColor(Color());
}

void TklColorDialog::LevelChange(TklPlatformComponent*, TklPlatformEventArgs&) { SampleButton->SetColor(Color()); }

void TklColorDialog::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { SetModalResult(ModalResultOk); }

void TklColorDialog::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetModalResult(ModalResultCancel);
}

bool TklColorDialog::Choose(TklColor& color) {
  auto* dialog = TklMessengerForm::Create<TklColorDialog>(nullptr);
  // The guard releases the form on both ways out. The colour is read from the edits before the
  // guard's scope ends, while the form still exists.
  TklReleaseFormGuard release(dialog);
  dialog->SetColor(color);
  // Any result other than OK leaves the caller's colour untouched.
  if (dialog->ShowModal() != ModalResultOk) return false;
  color = dialog->Color();
  return true;
}
