/*
 * Runs the Options dialog, from building its tabs to saving what was edited. Constructed makes one
 * sheet and one page for each registered class, so the page classes must be registered before the
 * first call of Instance. ShowModal loads the pages, waits for a button and then refreshes the
 * design windows as the result requires. The pages do the loading and saving themselves; the form
 * only walks its page list, which also serves the search by class, the help topic and the
 * diagnostic dump.
 */
#include "shell/options/KelOptionsForm.h"

#include "foundation/KelGlobals.h"
#include "foundation/KelSettingsBatch.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "shell/KelMainUtility.h"
#include "ui/KelApplication.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct TklOptionsFormState {
  TOptionsForm* Form = nullptr;
};

// The state is built at the first call, so it does not depend on the order in which static objects
// of other files are initialised.
TklOptionsFormState& OptionsFormState() {
  static TklOptionsFormState state;
  return state;
}

}  // namespace

TOptionsForm::TOptionsForm(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("OptionsForm");
  SetCaption("Options");
  SetClientSize(681, 458);
  BottomPanel = AddDesignedControl<TklPlatformPanel>(this, this, "BottomPanel", 0, 407, 681, 51);
  BottomPanel->SetAlign(TklAlign::Bottom);
  OptionsPageControl = AddDesignedControl<TklPlatformPageControl>(this, this, "OptionsPageControl", 0, 0, 681, 407);
  OptionsPageControl->SetAlign(TklAlign::Client);
  // The form owns each button while the bottom panel is its parent, so the left and top given here
  // count from the panel's corner.
  const auto button = [this](const char* name, const char* caption, int left, auto handler) {
    auto* made = AddDesignedControl<TklPlatformButton>(this, BottomPanel, name, left, 14, 100, 25);
    made->SetCaption(caption);
    made->SetOnClick(TklPlatformEvent(this, handler));
    return made;
  };
  OKButton = button("OKButton", "OK", 16, TKL_OPERATION(TOptionsForm, OKButtonClick));
  OKButton->SetDefault(true);
  CancelButton = button("CancelButton", "Cancel", 124, TKL_OPERATION(TOptionsForm, CancelButtonClick));
  CancelButton->SetCancel(true);
  ResetDefaultsButton =
      button("ResetDefaultsButton", "Reset Defaults", 232, TKL_OPERATION(TOptionsForm, ResetDefaultsButtonClick));
  HelpButton = button("HelpButton", "Help", 565, TKL_OPERATION(TOptionsForm, HelpButtonClick));
}

// Forgets the form if it is destroyed by other means than StopModule, so that Instance makes a new
// one instead of returning a dangling pointer. The comparison keeps another instance from clearing
// the shared pointer.
TOptionsForm::~TOptionsForm() {
  if (OptionsFormState().Form == this) OptionsFormState().Form = nullptr;
}

namespace {

// "GeneralOptionsFrame" -> "GeneralOptionsSheet".
std::string SheetNameFor(const std::string& pageName) {
  constexpr std::string_view frame = "Frame";
  const bool endsInFrame = pageName.size() > frame.size() && pageName.ends_with(frame);
  return (endsInFrame ? pageName.substr(0, pageName.size() - frame.size()) : pageName) + "Sheet";
}

}  // namespace

// Pages are made here and not in the constructor, after the base class has done its own part of
// this step.
void TOptionsForm::Constructed() {
  TklMessengerForm::Constructed();
  for (int i = 0; i < TklOptionsFrame::PageClassCount(); ++i) {
    auto* sheet = new TklPlatformTabSheet(this);
    sheet->SetPageControl(OptionsPageControl);
    // The maker gets the sheet as the page's owner, and the sheet belongs to the form, so the
    // pages go when the form goes.
    TklOptionsFrame* page = TklOptionsFrame::PageClassAt(i)(sheet);
    page->SetParent(sheet);
    page->SetAlign(TklAlign::Client);
    // A sheet's name keys its caption in a language file: without one every
    // tab would share the form's own key.
    sheet->SetName(SheetNameFor(page->Name()));
    sheet->SetCaption(page->GetPageCaption());
    // FindPage hands out pages, but the page control switches sheets: ShowWithPage, the help topic
    // and the dump all depend on this link.
    page->SetSheet(sheet);
    AddPage(page);
  }
  CenterOnMainForm();
  LoadPages();
}

TOptionsForm* TOptionsForm::Instance() {
  TklOptionsFormState& state = OptionsFormState();
  // Made without an owner, so no component deletes it; StopModule has to.
  if (!state.Form) state.Form = TklMessengerForm::Create<TOptionsForm>(nullptr);
  return state.Form;
}

void TOptionsForm::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TOptionsForm>(); }

void TOptionsForm::StopModule() {
  if (TOptionsForm* form = OptionsFormState().Form) {
    // Cleared before the delete, so the destructor's comparison no longer matches and the shared
    // pointer never refers to a form being destroyed.
    OptionsFormState().Form = nullptr;
    delete form;
  }
}

TklPlatformTabSheet* TOptionsForm::ActiveSheet() const { return OptionsPageControl->ActivePage(); }

TklOptionsFrame* TOptionsForm::FindPage(const TklOptionsFrame::PageTest& isPage) const {
  const auto found =
      std::find_if(pages_.begin(), pages_.end(), [&isPage](TklOptionsFrame* page) { return isPage(page); });
  return found == pages_.end() ? nullptr : *found;
}

void TOptionsForm::AddPage(TklOptionsFrame* page) { pages_.push_back(page); }

void TOptionsForm::LoadPages() {
  for (TklOptionsFrame* page : pages_) page->LoadFromSettings();
}

void TOptionsForm::SavePages() {
  TklSettingsBatch batch(TklGlobalVariableManager::Current());
  for (TklOptionsFrame* page : pages_) page->SaveToSettings();
}

// If no page passes the test, the dialog still opens, on the tab that was active before.
int TOptionsForm::ShowWithPage(const TklOptionsFrame::PageTest& isPage) {
  if (TklOptionsFrame* page = FindPage(isPage)) OptionsPageControl->SetActivePage(page->Sheet());
  return ShowModal();
}

void TOptionsForm::DumpToTranscript() const {
  if (TqnTranscript* transcript = DebugTranscript()) DumpTo(*transcript);
}

void TOptionsForm::DumpTo(TklStream& stream) const {
  stream.WriteLine("");
  stream.WriteLine("Start: Options Form");
  for (const TklOptionsFrame* page : pages_) DumpPage(stream, page);
  stream.WriteLine("End: Options Form");
}

// A page without a sheet is skipped, as it has no caption to print.
void TOptionsForm::DumpPage(TklStream& stream, const TklOptionsFrame* page) const {
  if (!page->Sheet()) return;
  stream.WriteLine("");
  stream.WriteLine("Start: Page " + page->Sheet()->Caption());
  // Walks the components the page owns, not its direct children. Check boxes inside a group box
  // are owned by the page too, so they are found without descending into the groups.
  for (int i = 0; i < page->ComponentCount(); ++i) {
    TklPlatformComponent* component = page->Component(i);
    auto* control = dynamic_cast<TklPlatformControl*>(component);
    const bool captioned = dynamic_cast<TklPlatformCheckBox*>(control) || dynamic_cast<TklPlatformLabel*>(control);
    // A menu item is written without a parent test; check boxes and labels count only if their
    // parent chain leads to this page's sheet.
    if (dynamic_cast<TklPlatformMenuItem*>(component) || (captioned && IsInside(control, page->Sheet())))
      stream.WriteLine(component->Caption());
  }
}

// Climbs the parents until it meets the container or runs out. A control counts as inside itself,
// and a null control gives false.
bool TOptionsForm::IsInside(const TklPlatformControl* control, const TklPlatformControl* container) {
  if (!container) return false;
  while (control && control != container) control = control->Parent();
  return control != nullptr;
}

int TOptionsForm::ShowModal() {
  LoadPages();
  int result = ModalResultNone;
  try {
    result = TklMessengerForm::ShowModal();
  } catch (...) {
    // Repaints on this way out as well, then passes the exception on to the caller.
    TklMainUtility::Instance()->RepaintAllDesignPanels();
    throw;
  }
  // Runs before the repaint, so the panels are repainted after the design windows have been
  // refreshed. Cancel skips the refresh because it saves no page.
  if (result == ModalResultOk) TklMainUtility::Instance()->RefreshDesignWindows();
  TklMainUtility::Instance()->RepaintAllDesignPanels();
  return result;
}

void TOptionsForm::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // A page that raises keeps the dialog open; what was saved before it is
  // written all the same.
  SavePages();
  SetModalResult(ModalResultOk);
}

void TOptionsForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetModalResult(ModalResultCancel);
}

// The reload is needed because the controls hold copies of the settings. It also replaces edits
// not yet saved on every page, not just the active one.
void TOptionsForm::ResetDefaultsButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklGlobalVariableManager::ResetCurrentToDefaults();
  LoadPages();
}

// Matches the active sheet against each page's sheet. With no active sheet, or one that belongs to
// no listed page, the dialog's own keyword is used.
std::string TOptionsForm::GetHelpKeywordCurrent() const {
  const TklPlatformTabSheet* sheet = ActiveSheet();
  for (const TklOptionsFrame* page : pages_)
    if (sheet && page->Sheet() == sheet) return page->HelpKeyword();
  return HelpKeyword();
}

void TOptionsForm::HelpButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Only there because the call needs a variable to report into; the result is not used.
  bool handled = false;
  if (TklApplication* application = TklApplication::Instance()) application->HandleHelpKey(handled);
}
