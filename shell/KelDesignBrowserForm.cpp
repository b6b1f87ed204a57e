/*
 * Lets the user pick a design file, either from a grid of thumbnails or from linked drive, folder,
 * filter and file lists. The file list holds the choice: a thumbnail's selection is copied into
 * it, its changes reload the grid, and GetFilePath reads it. Because the two sides update each
 * other, the file list's OnChange is disconnected while the form itself moves a selection. Filter,
 * folder and manager class can be set before Execute; the event is first connected when the form
 * is first shown.
 */
#include "shell/KelDesignBrowserForm.h"

#include "drawing/KelNodeEntity.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformScrollBar.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelDesignFileControls.h"
#include "shell/KelMenuBuilder.h"
#include "ui/KelApplication.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

// Creates the controls, links them and then builds the menu. Designs are not loaded through
// ReloadFiles here; FormShow does that, so a caller can still set folder and filter first.
TDesignBrowserForm::TDesignBrowserForm(TklPlatformComponent* owner, ManagerMaker managerClass)
    : TklMessengerForm(owner) {
  SetName("DesignBrowserForm");
  SetCaption("Open");
  SetClientSize(783, 564);
  StatusPanel = AddDesignedControl<TklPlatformPanel>(this, this, "StatusPanel");
  StatusPanel->SetAlign(TklAlign::Top);
  StatusPanel->SetHeight(33);
  DirectoryLabel = AddDesignedControl<TklPlatformLabel>(this, StatusPanel, "DirectoryLabel", 8, 9, 50, 13);
  // Set before the next label is placed, since that label's left edge depends on this one's width:
  // 8 + 50 + 6 gives 64, the minimum, while a width of 70 would give 84.
  DirectoryLabel->SetCaption("Directory:");
  // The directory starts after its caption's text.
  DirLabel = AddDesignedControl<TklPlatformLabel>(
      this, StatusPanel, "DirLabel", std::max(64, DirectoryLabel->Left() + DirectoryLabel->Width() + 6), 9, 400, 13);
  FileEdit = AddDesignedControl<TklPlatformEdit>(this, StatusPanel, "FileEdit", 480, 5, 290, 21);
  // Set before OnChange is connected: the handler reaches OpenButton and FileListBox, which do not
  // exist yet at this point.
  FileEdit->SetText("*.*");
  FileEdit->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, FileEditChange)));
  FileEdit->SetEvent("OnKeyDown", TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, FileEditKeyPress)));
  ButtonsPanel = AddDesignedControl<TklPlatformPanel>(this, this, "ButtonsPanel");
  ButtonsPanel->SetAlign(TklAlign::Bottom);
  ButtonsPanel->SetHeight(41);
  OpenButton = AddDesignedControl<TklPlatformButton>(this, ButtonsPanel, "OpenButton", 528, 8, 75, 25);
  OpenButton->SetCaption("Open");
  // Stays disabled until the edit holds the name of a listed file; see UpdateOpenButton.
  OpenButton->SetEnabled(false);
  OpenButton->SetDefault(true);
  OpenButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, OpenButtonClick)));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, ButtonsPanel, "CancelButton", 612, 8, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, CancelButtonClick)));
  HelpButton = AddDesignedControl<TklPlatformButton>(this, ButtonsPanel, "HelpButton", 696, 8, 75, 25);
  HelpButton->SetCaption("Help");
  HelpButton->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, HelpButtonClick)));
  FilePanel = AddDesignedControl<TklPlatformPanel>(this, this, "FilePanel");
  FilePanel->SetAlign(TklAlign::Left);
  FilePanel->SetWidth(185);
  DriveComboBox = AddDesignedControl<TklDriveComboBox>(this, FilePanel, "DriveComboBox");
  DriveComboBox->SetAlign(TklAlign::Top);
  FilterComboBox = AddDesignedControl<TklFilterComboBox>(this, FilePanel, "FilterComboBox");
  FilterComboBox->SetAlign(TklAlign::Bottom);
  DirectoryListBox = AddDesignedControl<TklDirectoryListBox>(this, FilePanel, "DirectoryListBox");
  DirectoryListBox->SetAlign(TklAlign::Client);
  DrawingPanel = AddDesignedControl<TklPlatformPanel>(this, this, "DrawingPanel");
  DrawingPanel->SetAlign(TklAlign::Client);
  PageControl1 = AddDesignedControl<TklPlatformPageControl>(this, DrawingPanel, "PageControl1");
  PageControl1->SetAlign(TklAlign::Client);
  DesignsSheet = new TklPlatformTabSheet(this);
  DesignsSheet->SetName("DesignsSheet");
  DesignsSheet->SetCaption("Designs");
  DesignsSheet->SetPageControl(PageControl1);
  FilesSheet = new TklPlatformTabSheet(this);
  FilesSheet->SetName("FilesSheet");
  FilesSheet->SetCaption("Files");
  FilesSheet->SetPageControl(PageControl1);
  FileListBox = AddDesignedControl<TklFileListBox>(this, FilesSheet, "FileListBox");
  FileListBox->SetAlign(TklAlign::Client);
  // From here the lists are chained: a drive sets the folder list's directory, the folder list
  // passes it to the file list and the label, the filter sets the file list's mask, and the file
  // list writes its selected name into the edit.
  FileListBox->SetFileEdit(FileEdit);
  DirectoryListBox->SetFileList(FileListBox);
  DirectoryListBox->SetDirLabel(DirLabel);
  FilterComboBox->SetFileList(FileListBox);
  DriveComboBox->SetDirList(DirectoryListBox);
  files_ = new TklScrolledDesignFilesPanel(this);
  files_->SetName("DesignsPanel");
  files_->SetParent(DesignsSheet);
  files_->SetAlign(TklAlign::Client);
  // Keeps the file list in step with the grid, which matters because GetFilePath reads the list
  // and not the grid.
  files_->SetSelectMethod([this](Assemblytyp*) { SyncFileListToSelection(); });
  files_->SetOpenMethod([this](TklScrollDesignPanel*, Assemblytyp*) { OpenSelected(); });
  PageControl1->SetActivePageIndex(0);
  BuildMenu();
  // An empty maker leaves the grid's own class in place. The grid is called directly, as
  // SetDesignManagerClass of the form would also reload the files.
  if (managerClass) files_->SetDesignManagerClass(std::move(managerClass));
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, FormShow)));
  CenterOnScreen();
}

void TDesignBrowserForm::StartModule() { TklTranslationManager::Instance()->RegisterFormClass<TDesignBrowserForm>(); }

// The item names are the keys that MenuClick compares, so renaming an item here means changing it
// there too.
void TDesignBrowserForm::BuildMenu() {
  MainMenu1 = new TklPlatformMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  TklPlatformMenuItem* root = MainMenu1->Items();
  const TklPlatformEvent click(this, TKL_OPERATION(TDesignBrowserForm, MenuClick));
  TklPlatformMenuItem* design = AddDesignedMenuItem(this, root, "Design1", "&Design");
  AddDesignedMenuItem(this, design, "WeldAll1", "&Weld All", "", click);
  AddDesignedMenuItem(this, design, "WeldSelected1", "W&eld Selected", "", click);
  AddDesignedMenuItem(this, design, "OutlineAll1", "&Outline All", "", click);
  AddDesignedMenuItem(this, design, "OutlineSelected1", "Ou&tline Selected", "", click);
  TklPlatformMenuItem* view = AddDesignedMenuItem(this, root, "View1", "&View");
  AddDesignedMenuItem(this, view, "ISOView1", "&ISO View", "Shift+F2", click);
  AddDesignedMenuItem(this, view, "XYView1", "&XY View", "Shift+F3", click);
  AddDesignedMenuItem(this, view, "XZView1", "X&Z View", "Shift+F4", click);
  AddDesignedMenuItem(this, view, "YZView1", "&YZ View", "Shift+F5", click);
  TklPlatformMenuItem* options = AddDesignedMenuItem(this, root, "Options1", "&Options");
  AddDesignedMenuItem(this, options, "Grid1x1", "&1 x 1", "", click);
  AddDesignedMenuItem(this, options, "Grid3x3", "&3 x 3", "", click);
  AddDesignedMenuItem(this, options, "Grid4x4", "&4 x 4", "", click);
  AddDesignedMenuItem(this, options, "Grid5x5", "&5 x 5", "", click);
  AddDesignedMenuItem(this, options, "Custom1", "&Custom");
  AddDesignedMenuItem(this, options, "Outline1", "Outline")->SetChecked(true);
  AddDesignedMenuItem(this, options, "Welded1", "Welded");
  TklPlatformMenuItem* help = AddDesignedMenuItem(this, root, "Help1", "&Help");
  AddDesignedMenuItem(this, help, "Help2", "Help", "",
                      TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, HelpButtonClick)));
  TklPlatformMenuItem* test = AddDesignedMenuItem(this, root, "Test1", "Test");
  AddDesignedMenuItem(this, test, "ZoomExtents1", "&Zoom Extents", "", click);
  // Hidden from the user, but the items still exist and MenuItem can find them by name.
  test->SetVisible(false);
  SetMenu(MainMenu1);
}

// The cast gives null both when no component has the name and when the component found is not a
// menu item.
TklPlatformMenuItem* TDesignBrowserForm::MenuItem(const std::string& name) const {
  return dynamic_cast<TklPlatformMenuItem*>(FindComponent(name));
}

// One handler serves the commands and tells them apart by the sender's name; a null sender gives
// an empty name, which matches no branch. Grid items carry their size in the name, one digit a
// side: "Grid3x3" has 7 characters, and those at 4 and 6 give SetGrid(3, 3).
void TDesignBrowserForm::MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  const std::string name = sender ? sender->Name() : std::string();
  if (name == "WeldAll1") files_->WeldAll();
  else if (name == "WeldSelected1") files_->WeldSelected();
  else if (name == "OutlineAll1") files_->OutlineAll();
  else if (name == "OutlineSelected1") files_->OutlineSelected();
  else if (name == "ISOView1") files_->AllISOView();
  else if (name == "XYView1") files_->AllXYView();
  else if (name == "XZView1") files_->AllXZView();
  else if (name == "YZView1") files_->AllYZView();
  else if (name == "ZoomExtents1") files_->ZoomAllExtents();
  else if (name.rfind("Grid", 0) == 0 && name.size() == 7) files_->SetGrid(name[4] - '0', name[6] - '0');
}

// Reloads at once, so that the thumbnails are read again with the new manager.
void TDesignBrowserForm::SetDesignManagerClass(ManagerMaker managerClass) {
  files_->SetDesignManagerClass(std::move(managerClass));
  files_->SetAllOtherEntityClasses({&typeid(TklNodeEntity)});
  ReloadFiles();
}

std::string TDesignBrowserForm::GetFilePath() const { return FileListBox->FileName(); }

// Text that is not an absolute path is taken relative to the file list's folder. The tests run in
// order: with "jobs" shown, "old" enters jobs/old if that is a folder, "*.k6z" becomes the mask
// just as typed, and "a.k6z" selects jobs/a.k6z. A name that is not listed clears the selection.
void TDesignBrowserForm::ApplyFilePath(const std::string& path) {
  const std::filesystem::path typed(path);
  const std::string full =
      typed.is_absolute() ? path : (std::filesystem::path(FileListBox->Directory()) / typed).string();
  if (IsFolder(full)) DirectoryListBox->SetDirectory(full);
  else if (path.find_first_of("*?") != std::string::npos) FileListBox->SetMask(path);
  else FileListBox->SetFileName(full);
  UpdateOpenButton();
}

void TDesignBrowserForm::SetFilter(const std::string& filter) { FilterComboBox->SetFilter(filter); }
const std::string& TDesignBrowserForm::Filter() const { return FilterComboBox->Filter(); }
std::string TDesignBrowserForm::FilterMask() const { return FilterComboBox->Mask(); }
const std::string& TDesignBrowserForm::Directory() const { return DirectoryListBox->Directory(); }

// The drive box is filled first and the folder list last, so the folder list ends on the wanted
// folder; it then passes the folder on to the file list.
void TDesignBrowserForm::SetDirectory(const std::string& folder) {
  const std::string shown = IsFolder(folder) ? folder : TklSwitches::ProgramFolder();
  DriveComboBox->ShowRootOf(shown);
  DirectoryListBox->SetDirectory(shown);
}

// Connects or removes the handler that reloads the grid. Code that moves the file list's selection
// itself switches it off around the change.
void TDesignBrowserForm::ListenToFileList(bool listen) {
  if (listen) FileListBox->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TDesignBrowserForm, FileListChange)));
  else FileListBox->ClearEvent("OnChange");
}

// Without a selected thumbnail the file list keeps its selection. Otherwise the list is moved with
// its event off: SetFileName raises OnChange, and ReloadFiles would drop the very selection being
// copied.
void TDesignBrowserForm::SyncFileListToSelection() {
  const std::string name = files_->SelectedFileName();
  if (name.empty()) return;
  // The earlier state is put back instead of plain true, so a call before the first show does not
  // connect the event early.
  const bool listening = static_cast<bool>(FileListBox->Event("OnChange"));
  ListenToFileList(false);
  FileListBox->SetFileName(files_->FilePath(files_->SelectedIndex()));
  ListenToFileList(listening);
  UpdateOpenButton();
}

// Does not check for a file itself: the file list must already hold the selection, since
// GetFilePath is what the caller reads afterwards.
void TDesignBrowserForm::OpenSelected() {
  result_ = true;
  SetModalResult(ModalResultOk);
}

// Drops the grid's selection before its folder and names change, then hands over the file list's
// names and selects the matching thumbnail.
void TDesignBrowserForm::ReloadFiles() {
  files_->Select(nullptr);
  // Must be compared before SetFolder below makes the two equal. In the same folder, after a new
  // mask for example, the scroll position is kept.
  if (files_->Folder() != FileListBox->Directory()) {
    // Another folder starts at its first file.
    files_->SetFirstIndex(0);
    files_->ScrollBar()->SetPosition(0);
  }
  files_->SetFolder(FileListBox->Directory());
  files_->SetFileList(FileListBox->Names());
  // The grid was given the list's names in the same order, so one index serves both. With no
  // selection it is negative and no thumbnail is selected.
  const int index = FileListBox->ItemIndex();
  if (index >= 0 && index < files_->ItemCount()) {
    // Selecting the thumbnail puts the same file back into the list.
    const bool listening = static_cast<bool>(FileListBox->Event("OnChange"));
    ListenToFileList(false);
    files_->SelectIndex(index);
    ListenToFileList(listening);
  }
  UpdateOpenButton();
}

// Compares whole bare names, with case: "A.k6z" does not match "a.k6z", and a path or a mask
// counts as listed only if a file has exactly that name.
bool TDesignBrowserForm::IsListedFile(const std::string& name) const {
  const std::vector<std::string>& names = FileListBox->Names();
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// Judged by the edit's text, not by the list's selection, because the typed name is what Open
// uses.
void TDesignBrowserForm::UpdateOpenButton() { OpenButton->SetEnabled(IsListedFile(FileEdit->Text())); }

// Cleared first, so closing the form in a way that sets no result counts as no file chosen.
bool TDesignBrowserForm::Execute() {
  result_ = false;
  ShowModal();
  return result_;
}

// Changes made to the lists before the first show cause no reload, as the event is connected here;
// one ReloadFiles then covers them together. Later shows skip this.
void TDesignBrowserForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (shown_) return;
  shown_ = true;
  ListenToFileList(true);
  ReloadFiles();
}

// The file list raises the same event for a new folder, a new mask and a click on a name, so each
// of these reloads the grid.
void TDesignBrowserForm::FileListChange(TklPlatformComponent*, TklPlatformEventArgs&) { ReloadFiles(); }

void TDesignBrowserForm::FileEditChange(TklPlatformComponent*, TklPlatformEventArgs&) { UpdateOpenButton(); }

// Return applies the typed folder, mask or name. The key is set to 0 so that code looking at it
// afterwards no longer sees Return.
void TDesignBrowserForm::FileEditKeyPress(TklPlatformComponent*, TklPlatformEventArgs& args) {
  if (args.Key != KeyReturn) return;
  args.Key = 0;
  ApplyFilePath(FileEdit->Text());
}

void TDesignBrowserForm::OpenButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The typed name is the file opened, also when another is selected.
  const std::string typed = FileEdit->Text();
  // With a.k6z selected and the listed name b.k6z typed, the list moves to b.k6z, so GetFilePath
  // returns that file. The event is off, as a reload is of no use to a closing form.
  if (IsListedFile(typed) && std::filesystem::path(GetFilePath()).filename().string() != typed) {
    ListenToFileList(false);
    FileListBox->SetFileName((std::filesystem::path(FileListBox->Directory()) / typed).string());
  }
  // Execute returns this flag and not the modal result: with no file selected it is false,
  // although the form closes with Ok.
  result_ = !GetFilePath().empty();
  SetModalResult(ModalResultOk);
}

// The call needs a variable for its answer, which is not used here. Without an application object
// the click does nothing.
void TDesignBrowserForm::HelpButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  bool handled = false;
  if (TklApplication* application = TklApplication::Instance()) application->HandleHelpKey(handled);
}

void TDesignBrowserForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  result_ = false;
  SetModalResult(ModalResultCancel);
}
