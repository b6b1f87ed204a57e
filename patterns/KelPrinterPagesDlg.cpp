/*
 * Lets the user set how many printer pages a page grid is wide and high, or tick automatic
 * arrangement instead. ArrangeIcon drives the whole exchange: it makes the form, loads the grid's
 * counts through SetIcon, shows it, and after OK writes the fields back through ApplyToIcon. The
 * tick box decides whether the count fields are enabled and whether OK tests them. The grid itself
 * isn't touched while the form is open.
 */
#include "patterns/KelPrinterPagesDlg.h"

#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumEdit.h"
#include "ui/KelTranslationManager.h"
#include "views/KelPrintPagesIcon.h"

#include <array>

namespace {

struct TklPrinterPagesTexts {
  TklText* OutOfRange = nullptr;
};

TklPrinterPagesTexts& PrinterPagesTexts() {
  static TklPrinterPagesTexts texts;
  return texts;
}

constexpr const char* kOutOfRange = "The pages wide and high must lie between %s1 and %s2.";

// Takes its limits from TklPrintPagesIcon, the same constants that CountsInRange and the error
// message use, so all three change together. The starting text "1" stays until SetIcon loads a
// grid.
TNumEdit* AddCountEdit(TklPrinterPagesDlg* form, const char* name, int top) {
  auto* edit = AddDesignedControl<TNumEdit>(form, form, name, 96, top, 80, 23);
  edit->SetAllowDec(false);
  edit->SetAllowNeg(true);
  edit->SetMaxValue(TklPrintPagesIcon::kMaxPages);
  edit->SetMinValue(TklPrintPagesIcon::kMinPages);
  edit->SetText("1");
  return edit;
}

}  // namespace

TklPrinterPagesDlg::TklPrinterPagesDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("PrinterPagesDlg");
  SetCaption("Printer Pages Arrangement");
  SetClientSize(280, 150);
  AutoArrangeCheckBox = AddDesignedControl<TklPlatformCheckBox>(this, this, "AutoArrangeCheckBox", 16, 12, 200, 21);
  AutoArrangeCheckBox->SetCaption("Auto Arrange Pages");
  // Ticked before the click handler is attached: the handler reaches the count fields, which
  // aren't created until further down.
  AutoArrangeCheckBox->SetChecked(true);
  AutoArrangeCheckBox->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPrinterPagesDlg, AutoArrangeClick)));
  WideLabel = AddDesignedControl<TklPlatformLabel>(this, this, "WideLabel", 32, 46, 56, 15);
  WideLabel->SetCaption("Wide");
  WideEdit = AddCountEdit(this, "WideEdit", 42);
  HighLabel = AddDesignedControl<TklPlatformLabel>(this, this, "HighLabel", 32, 78, 56, 15);
  HighLabel->SetCaption("High");
  HighEdit = AddCountEdit(this, "HighEdit", 74);
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 112, 114, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPrinterPagesDlg, OKButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, this, "CancelButton", 196, 114, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPrinterPagesDlg, CancelButtonClick)));
  // Runs once all four count controls exist, since it goes through each of them; with the box
  // ticked they start out disabled.
  UpdateControls();
  CenterOnScreen();
}

void TklPrinterPagesDlg::StartModule() {
  PrinterPagesTexts().OutOfRange = CurrentTextClass::CreateText("PRINTER_PAGES_OUT_OF_RANGE_STR", kOutOfRange);
  TklTranslationManager::Instance()->RegisterFormClass<TklPrinterPagesDlg>();
}

// Later messages use the built-in constant, because OKButtonClick tests the text pointer for null.
void TklPrinterPagesDlg::StopModule() { PrinterPagesTexts() = {}; }

// Keeps the pointer without taking ownership, so the grid must outlive its use here. With a grid 3
// wide and 2 high the fields show 3 and 2; a null one leaves them as they were.
void TklPrinterPagesDlg::SetIcon(TklPrintPagesIcon* icon) {
  icon_ = icon;
  if (icon_) {
    WideEdit->SetiValue(icon_->PagesWide());
    HighEdit->SetiValue(icon_->PagesHigh());
  }
  UpdateControls();
}

void TklPrinterPagesDlg::UpdateControls() {
  const bool byHand = !IsAutoArrange();
  const std::array<TklPlatformControl*, 4> counts{WideEdit, WideLabel, HighEdit, HighLabel};
  for (TklPlatformControl* control : counts) control->SetEnabled(byHand);
}

bool TklPrinterPagesDlg::IsAutoArrange() const { return AutoArrangeCheckBox->Checked(); }

// Both ends of the range are allowed, and one count outside it fails the pair.
bool TklPrinterPagesDlg::CountsInRange() const {
  const auto inRange = [](int count) {
    return count >= TklPrintPagesIcon::kMinPages && count <= TklPrintPagesIcon::kMaxPages;
  };
  return inRange(WideEdit->iValue()) && inRange(HighEdit->iValue());
}

bool TklPrinterPagesDlg::ApplyToIcon() {
  // Both counts are tested before either is written, so a refusal never leaves the grid with a new
  // width and its old height.
  if (!icon_ || !CountsInRange()) return false;
  icon_->SetPagesWide(WideEdit->iValue());
  icon_->SetPagesHigh(HighEdit->iValue());
  return true;
}

void TklPrinterPagesDlg::AutoArrangeClick(TklPlatformComponent*, TklPlatformEventArgs&) { UpdateControls(); }

void TklPrinterPagesDlg::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The counts are tested only when they are entered by hand; with the box ticked their fields are
  // disabled and the user couldn't correct them.
  if (!IsAutoArrange() && !CountsInRange()) {
    const TklText* text = PrinterPagesTexts().OutOfRange;
    ShowMessageDialog(FormatTwoPlaceholders(text ? text->GetText() : kOutOfRange,
                                            std::to_string(TklPrintPagesIcon::kMinPages),
                                            std::to_string(TklPrintPagesIcon::kMaxPages)),
                      TklMessageType::Error, MessageButtonOK);
    // No modal result has been set yet, so the form stays open with the typed counts.
    return;
  }
  ok_ = true;
  SetModalResult(ModalResultOk);
}

void TklPrinterPagesDlg::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ok_ = false;
  SetModalResult(ModalResultCancel);
}

bool TklPrinterPagesDlg::ArrangeIcon(TklPrintPagesIcon* icon) {
  auto* dialog = TklMessengerForm::Create<TklPrinterPagesDlg>(nullptr);
  // Releases the form on leaving the function, after the return expression has finished reading
  // its fields.
  TklReleaseFormGuard release(dialog);
  dialog->SetIcon(icon);
  dialog->ShowModal();
  // The order matters: ApplyToIcon writes to the grid, so it must be reached only when IsOK holds.
  // A null grid gives false even after OK.
  return dialog->IsOK() && dialog->ApplyToIcon();
}
