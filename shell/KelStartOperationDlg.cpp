/*
 * Shows a modal dialog that lists a library's start entries by category and runs the one chosen.
 * Execute builds the dialog, hands it the library, which fills the tabs, waits for it to close and
 * only then runs the entry. A change of tab or a click on a line ends in ShowEntry, which sets the
 * current entry, its description, the Start button and the selected line. The dialog holds plain
 * pointers to the library, its entries and their categories, so none of them may be removed while
 * it is open.
 */
#include "shell/KelStartOperationDlg.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelStartLog.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>

namespace {
// The background of tool tips.
constexpr TklColor kInfoBackground = 0x00E1FFFF;
}  // namespace

TStartOperationDlg::TStartOperationDlg(TklPlatformComponent* owner) : TklMessengerForm(owner) {
  SetName("StartOperationDlg");
  SetCaption("Start");
  SetClientSize(353, 402);
  Panel3 = AddDesignedControl<TklPlatformPanel>(this, this, "Panel3");
  Panel3->SetAlign(TklAlign::Top);
  Panel3->SetHeight(15);
  Panel1 = AddDesignedControl<TklPlatformPanel>(this, this, "Panel1");
  Panel1->SetAlign(TklAlign::Bottom);
  Panel1->SetHeight(61);
  Panel2 = AddDesignedControl<TklPlatformPanel>(this, this, "Panel2");
  Panel2->SetAlign(TklAlign::Client);
  PageControl1 = AddDesignedControl<TklPlatformPageControl>(this, Panel2, "PageControl1", 10, 0, 333, 230);
  PageControl1->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, PageControl1Change)));
  DescriptionMemo = AddDesignedControl<TklPlatformMemo>(this, Panel2, "DescriptionMemo", 10, 232, 333, 92);
  DescriptionMemo->SetColor(kInfoBackground);
  DescriptionMemo->SetReadOnly(true);
  DescriptionMemo->SetWordWrap(true);
  StartButton = AddDesignedControl<TklPlatformButton>(this, Panel1, "StartButton", 184, 18, 75, 25);
  StartButton->SetCaption("Start");
  StartButton->SetDefault(true);
  StartButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, StartButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, Panel1, "CancelButton", 268, 18, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, CancelButton1Click)));
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, FormShow)));
  CenterOnScreen();
}

void TStartOperationDlg::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TStartOperationDlg>(); }

void TStartOperationDlg::Execute(TklStartLogLibrary& library) {
  auto* dialog = TklMessengerForm::Create<TStartOperationDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetLibrary(&library);
  dialog->ShowModal();
  // Off the screen before the entry opens its own windows.
  TklPlatformApplication::ProcessMessages();
  // Cancel leaves started_ false and an empty library leaves entry_ null; in both cases nothing
  // runs. The guard lives until the function returns, so the dialog still exists while the command
  // uses it as its sender.
  if (dialog->started_ && dialog->entry_) dialog->entry_->Execute(dialog);
}

void TStartOperationDlg::SetLibrary(TklStartLogLibrary* library) {
  library_ = library;
  if (library_) {
    SetCaption(library_->Title());
    StartButton->SetCaption(library_->Action());
  }
  GatherCategories();
  BuildTabs();
}

// Only categories with at least one entry get a tab. One entry in ALL and Import followed by one
// in ALL and Files are gathered as ALL, Import, Files and sorted to ALL, Files, Import, the order
// in which the categories were created.
void TStartOperationDlg::GatherCategories() {
  categories_.clear();
  if (!library_) return;
  for (int i = 0; i < library_->EntryCount(); ++i) {
    const TklStartLog* entry = library_->EntryAt(i);
    for (int c = 0; c < entry->CategoryCount(); ++c) {
      TklStartCategory* category = entry->CategoryAt(c);
      if (std::find(categories_.begin(), categories_.end(), category) == categories_.end())
        categories_.push_back(category);
    }
  }
  std::stable_sort(categories_.begin(), categories_.end(), &TklStartCategory::CategoryPrecedes);
}

void TStartOperationDlg::BuildTabs() {
  // Only the sheets are deleted, as each list was created with its sheet as owner. This has to
  // come before the clear, which drops the sheet pointers.
  for (Tab& tab : tabs_) delete tab.Sheet;
  tabs_.clear();
  for (TklStartCategory* category : categories_) CreateCategoryTab(category);
  if (!tabs_.empty()) PageControl1->SetActivePageIndex(0);
}

void TStartOperationDlg::CreateCategoryTab(TklStartCategory* category) {
  Tab tab;
  tab.Category = category;
  tab.Sheet = new TklPlatformTabSheet(this);
  // The tab joins tabs_ only at the end, so the first sheet is TabSheet1 and the second TabSheet2.
  tab.Sheet->SetName("TabSheet" + std::to_string(tabs_.size() + 1));
  tab.Sheet->SetCaption(category->CategoryText());
  tab.Sheet->SetPageControl(PageControl1);
  tab.List = new TklPlatformListBox(tab.Sheet);
  tab.List->SetParent(tab.Sheet);
  tab.List->SetAlign(TklAlign::Client);
  tab.List->SetEvent("OnClick", TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, LogsListBoxClick)));
  tab.List->SetEvent("OnDblClick", TklPlatformEvent(this, TKL_OPERATION(TStartOperationDlg, LogsListBoxDblClick)));
  for (int i = 0; i < library_->EntryCount(); ++i) {
    TklStartLog* entry = library_->EntryAt(i);
    if (!entry->InCategory(category)) continue;
    tab.List->Add(entry->Name());
    // Filled in step with the list, so line n of the list is Entries[n]. ShowEntry counts in the
    // same library order through IndexInCategory, so sorting the list would break both.
    tab.Entries.push_back(entry);
  }
  if (tab.List->Count() > 0) tab.List->SetItemIndex(0);
  tabs_.push_back(std::move(tab));
}

// A list with nothing selected gives line -1, which comes back as null, as do a tab of -1 and a
// line past the end.
TklStartLog* TStartOperationDlg::EntryOfLine(int tab, int line) const {
  if (tab < 0 || tab >= CategoryTabCount()) return nullptr;
  const std::vector<TklStartLog*>& entries = tabs_[static_cast<std::size_t>(tab)].Entries;
  if (line < 0 || line >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(line)];
}

int TStartOperationDlg::CurrentTab() const {
  TklPlatformTabSheet* active = PageControl1->ActivePage();
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].Sheet == active) return static_cast<int>(i);
  return -1;
}

TklPlatformListBox* TStartOperationDlg::CurrentListBox() const {
  const int tab = CurrentTab();
  return tab < 0 ? nullptr : ListOfTab(tab);
}

TklStartCategory* TStartOperationDlg::CurrentCategory() const {
  const int tab = CurrentTab();
  return tab < 0 ? nullptr : CategoryOfTab(tab);
}

TklStartLog* TStartOperationDlg::CurrentEntry() const {
  TklPlatformListBox* list = CurrentListBox();
  return list ? EntryOfLine(CurrentTab(), list->ItemIndex()) : nullptr;
}

void TStartOperationDlg::ShowEntry(TklStartLog* entry, TklStartCategory* category) {
  // Kept even when null, as this is what Execute looks at after the dialog has closed.
  entry_ = entry;
  DescriptionMemo->Clear();
  TklPlatformListBox* list = CurrentListBox();
  // Null comes from an empty library or a list with no selected line; Start is disabled, as there
  // is nothing to run.
  if (!entry) {
    StartButton->SetEnabled(false);
    if (list) list->SetItemIndex(-1);
    return;
  }
  DescriptionMemo->AddLine(entry->Description());
  // A long description shows from its top.
  DescriptionMemo->SetSelection(0, 0);
  StartButton->SetEnabled(true);
  if (list && library_) list->SetItemIndex(library_->IndexInCategory(entry, category));
}

void TStartOperationDlg::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Cleared at each showing, so that closing the window without a choice is not taken for a start.
  started_ = false;
  if (TklPlatformListBox* list = CurrentListBox(); list && list->Count() > 0) list->SetItemIndex(0);
  ShowEntry(CurrentEntry(), CurrentCategory());
  if (TklPlatformListBox* list = CurrentListBox()) SetActiveControl(list);
}

void TStartOperationDlg::StartButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The entry itself was set by the last ShowEntry; only the decision is recorded here.
  started_ = true;
  SetModalResult(ModalResultOk);
}

void TStartOperationDlg::CancelButton1Click(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetModalResult(ModalResultCancel);
}

// Each tab's list keeps its own selection, so changing the tab can change the current entry as
// well as the description.
void TStartOperationDlg::PageControl1Change(TklPlatformComponent*, TklPlatformEventArgs&) {
  ShowEntry(CurrentEntry(), CurrentCategory());
}

void TStartOperationDlg::LogsListBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  ShowEntry(CurrentEntry(), CurrentCategory());
}

void TStartOperationDlg::LogsListBoxDblClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // Read from the list again, so that the entry started is the selected line. With no line
  // selected the dialog still closes, but entry_ is null and Execute runs nothing.
  ShowEntry(CurrentEntry(), CurrentCategory());
  started_ = true;
  SetModalResult(ModalResultOk);
}
