/*
 * Builds a modal form with two whole-number fields and answers which pages were picked. The caller
 * gives the page count through SetPageCount, runs Execute, and after a true answer reads FromPage
 * and ToPage. The click on OK tests both fields against count_, and a passed test sets ok_, which
 * Execute returns.
 */
#include "patterns/KelPrintRangeDlg.h"

#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformModalResult.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumEdit.h"
#include "ui/KelTranslationManager.h"

namespace {

struct TklPrintRangeTexts {
  TklText* OutOfRange = nullptr;
};

// Built on first use, so it doesn't depend on the order in which files initialise their statics.
TklPrintRangeTexts& PrintRangeTexts() {
  static TklPrintRangeTexts texts;
  return texts;
}

constexpr const char* kPagesOutOfRange = "Print pages from %s1 to %s2.";

TNumEdit* AddPageEdit(TklPrintRangeDlg* form, const char* name, int top) {
  auto* edit = AddDesignedControl<TNumEdit>(form, form, name, 96, top, 80, 23);
  edit->SetAllowDec(false);
  edit->SetAllowNeg(false);
  return edit;
}

}  // namespace

TklPrintRangeDlg::TklPrintRangeDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("PrintRangeDlg");
  SetCaption("Print Pages");
  SetClientSize(280, 120);
  FromLabel = AddDesignedControl<TklPlatformLabel>(this, this, "FromLabel", 32, 16, 56, 15);
  FromLabel->SetCaption("From");
  FromEdit = AddPageEdit(this, "FromEdit", 12);
  ToLabel = AddDesignedControl<TklPlatformLabel>(this, this, "ToLabel", 32, 48, 56, 15);
  ToLabel->SetCaption("To");
  ToEdit = AddPageEdit(this, "ToEdit", 44);
  OKButton = AddDesignedControl<TklPlatformButton>(this, this, "OKButton", 112, 84, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPrintRangeDlg, OKButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, this, "CancelButton", 196, 84, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(ModalResultCancel);
  // Needs both fields to exist already; it gives them valid limits and values even if the caller
  // never sets a count.
  SetPageCount(1);
  CenterOnScreen();
}

void TklPrintRangeDlg::StartModule() {
  PrintRangeTexts().OutOfRange = CurrentTextClass::CreateText("PRINT_PAGES_RANGE_STR", kPagesOutOfRange);
  TklTranslationManager::Instance()->RegisterFormClass<TklPrintRangeDlg>();
}

// Clears the pointer, after which the range message falls back to the built-in English constant.
void TklPrintRangeDlg::StopModule() { PrintRangeTexts() = {}; }

void TklPrintRangeDlg::SetPageCount(int count) {
  // A count below 1 is taken as 1, so the limits can't cross: 0 offers page 1 only, while 7
  // presets From to 1 and To to 7.
  count_ = count < 1 ? 1 : count;
  for (TNumEdit* edit : {FromEdit, ToEdit}) {
    edit->SetMaxValue(count_);
    edit->SetMinValue(1);
  }
  FromEdit->SetiValue(1);
  ToEdit->SetiValue(count_);
}

int TklPrintRangeDlg::FromPage() const { return FromEdit->iValue(); }
int TklPrintRangeDlg::ToPage() const { return ToEdit->iValue(); }

bool TklPrintRangeDlg::RangeInPages() const {
  const auto in = [this](int page) { return page >= 1 && page <= count_; };
  return in(FromPage()) && in(ToPage());
}

bool TklPrintRangeDlg::Execute() {
  // Cleared on each run, so that Cancel after an earlier OK on the same form doesn't return true.
  ok_ = false;
  ShowModal();
  return ok_;
}

void TklPrintRangeDlg::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!RangeInPages()) {
    const TklText* text = PrintRangeTexts().OutOfRange;
    ShowMessageDialog(FormatTwoPlaceholders(text ? text->GetText() : kPagesOutOfRange, "1", std::to_string(count_)),
                      TklMessageType::Error, MessageButtonOK);
    // Leaves before any modal result is set, which keeps the form up for another try; with 7 pages
    // the message reads "Print pages from 1 to 7."
    return;
  }
  ok_ = true;
  SetModalResult(ModalResultOk);
}
