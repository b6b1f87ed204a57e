/*
 * Opens, creates, exports and prints part designs, and keeps the registry of frame classes that
 * can do so. Each registered class has a maker and at most one recorded frame; CreateToolbarsFor
 * makes the frames, and a startup file is sent to the one whose design kind matches it. File
 * opening runs from a dialog, browser or command line into LoadDesignFile, which reads the design
 * before any window is made. Windows and pages both get a manager from a maker, then a design.
 * Texts and settings are shared by all frames and exist between StartModule and StopModule.
 */
#include "shell/KelPartCADComponentFrame.h"

#include "commands/managers/KelDesignExport.h"
#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelView.h"
#include "drawing/KelViewManager.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "model/KestAssembly.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMDI.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelMDIDesignChild.h"
#include "shell/KelMainUtility.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// The pointers are null until StartModule fills them and again after StopModule, so readers test
// them or go through PartFrameText.
struct TklPartFrameTexts {
  TklText* Design = nullptr;
  TklText* Files = nullptr;
  TklText* Paste = nullptr;
  TklText* LoadFailed = nullptr;
  TklText* Open = nullptr;
  TklText* NothingToPrint = nullptr;
  TklText* StartupMissing = nullptr;
  TklText* StartupFolder = nullptr;
  TklText* StartupNotPlain = nullptr;
  TklText* NotCopied = nullptr;
  TklText* NotCut = nullptr;
  TklBooleanGlobalVariable* AdditionalPages = nullptr;
  TklIntegerGlobalVariable* DesignViewDefault = nullptr;
  TklIntegerGlobalVariable* ParametricViewDefault = nullptr;
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialized.
TklPartFrameTexts& PartFrameTexts() {
  static TklPartFrameTexts texts;
  return texts;
}

// The fallback serves while the text is not registered, which keeps messages readable outside the
// span from StartModule to StopModule.
std::string PartFrameText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// One registered frame class, its maker and the frame made from it.
struct TklToolbarFactory {
  const std::type_info* FrameClass = nullptr;
  TklPartCADComponentFrame::Maker Make;
  // Not owned: the owner passed to the maker is separate from this record, and the frame's
  // destructor clears the pointer.
  TklPartCADComponentFrame* Instance = nullptr;
};

std::vector<TklToolbarFactory>& ToolbarFactories() {
  static std::vector<TklToolbarFactory> factories;
  return factories;
}

// "designs/part.x" gives "designs"; a bare file name gives an empty folder.
std::string FolderOf(const std::string& fileName) { return std::filesystem::path(fileName).parent_path().string(); }

// A clipboard write that failed: what was kept, then why, in the message
// and on the transcript.
void ShowClipboardNotWritten(const TklText* text, const char* fallback, const TklResult<>& written) {
  if (!written) ShowFailureMessage(PartFrameText(text, fallback) + "\n" + written.Reason().Text());
}

// Named once because StartModule registers these words and the clipboard commands use them as
// fallback; the two must stay alike.
constexpr const char* kNotCopied = "Nothing was copied: the clipboard holds what it held before.";
constexpr const char* kNotCut = "Nothing was cut: the parts stay in the design, and the clipboard holds what it held "
                                "before.";

}  // namespace

// The type name is copied here, so a frame made before StartModule keeps the fallback "Design"
// unless it is set again.
TklPartCADComponentFrame::TklPartCADComponentFrame(TklPlatformComponent* owner)
    : TklCADComponentFrame(owner), fileTypeName_(PartFrameText(PartFrameTexts().Design, "Design")),
      managerMaker_(&TklPartCADComponentFrame::MakePartDesignManager) {}

TklPartCADComponentFrame::~TklPartCADComponentFrame() {
  // Without this ToolbarAt would hand out a pointer to a destroyed frame, and CreateToolbarsFor
  // would take the class as already served.
  for (TklToolbarFactory& factory : ToolbarFactories())
    if (factory.Instance == this) factory.Instance = nullptr;
}

void TklPartCADComponentFrame::StartModule() {
  TklPartFrameTexts& texts = PartFrameTexts();
  texts.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  texts.Files = CurrentTextClass::CreateText("FILES_STR", "Files");
  texts.Paste = CurrentTextClass::CreateText("PASTE_FROM_CLIPBOARD_STR", "Paste from clipboard.");
  texts.LoadFailed = CurrentTextClass::CreateText("FILE_LOAD_FAILED_STR", "File load failed.");
  texts.Open = CurrentTextClass::CreateText("OPEN_STR", "Open");
  texts.NothingToPrint = CurrentTextClass::CreateText("NOTHING_TO_PRINT_STR", "Nothing to print: the view is empty.");
  texts.StartupMissing = CurrentTextClass::CreateText("STARTUP_FILE_MISSING_STR", "No file of that name exists.");
  texts.StartupFolder =
      CurrentTextClass::CreateText("STARTUP_FILE_IS_FOLDER_STR", "It is a folder, not a design file.");
  texts.StartupNotPlain = CurrentTextClass::CreateText("STARTUP_FILE_NOT_PLAIN_STR", "It is no plain file.");
  texts.NotCopied = CurrentTextClass::CreateText("CLIPBOARD_NOT_COPIED_STR", kNotCopied);
  texts.NotCut = CurrentTextClass::CreateText("CLIPBOARD_NOT_CUT_STR", kNotCut);
  texts.AdditionalPages = TklBooleanGlobalVariable::Create(true, "Additional CAD Pages");
  // The views are registered when the drawing library starts; the settings
  // keep the view manager's identifier of the view.
  const int isometric = TklViewManager::Global().StandardViewIndex(TklStandardView::Isometric);
  texts.DesignViewDefault = TklIntegerGlobalVariable::Create(isometric, "Design View Default");
  texts.ParametricViewDefault = TklIntegerGlobalVariable::Create(isometric, "Parametric View Default");
}

TklIntegerGlobalVariable* TklPartCADComponentFrame::DesignViewDefault() { return PartFrameTexts().DesignViewDefault; }

TklIntegerGlobalVariable* TklPartCADComponentFrame::ParametricViewDefault() {
  return PartFrameTexts().ParametricViewDefault;
}

void TklPartCADComponentFrame::ShowStandardView(TMDICADChild* window, TklIntegerGlobalVariable* setting) {
  TklDesignCADPanel* panel = window ? window->GetDesignPanel() : nullptr;
  // With no window, panel, CAD system or setting there is nothing to switch, and the call does
  // nothing.
  if (!panel || !panel->GetCADSystem() || !setting) return;
  // A value that names no view (a settings file edited by hand) keeps the
  // view the window opened with.
  const int view = setting->Value();
  // With five registered views the values 0 to 4 pass; -1 and 5 do not.
  if (view < 0 || view >= TklViewManager::Global().Count()) return;
  panel->GetCADSystem()->SetViewKind(view);
}

TklBooleanGlobalVariable* TklPartCADComponentFrame::AdditionalCADPages() { return PartFrameTexts().AdditionalPages; }

std::unique_ptr<TklPartDesignManager> TklPartCADComponentFrame::MakePartDesignManager(std::uint32_t options) {
  return TklOperationsObject::Create<TklPartDesignManager>(options);
}

// An empty maker gives null here, unlike CreateDesignWindowWithManager and AddDesignPage, which
// fall back to MakePartDesignManager.
std::unique_ptr<TklPartDesignManager> TklPartCADComponentFrame::CreateDesignManager(std::uint32_t options) const {
  return managerMaker_ ? managerMaker_(options) : nullptr;
}

void TklPartCADComponentFrame::ManagerViewAction1() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) {
    // The copy works with a view made for this call, not with the one shown in the panel.
    TklView view;
    // A copy that fails leaves the clipboard as it was, and says why.
    ShowClipboardNotWritten(PartFrameTexts().NotCopied, kNotCopied, manager->Clipboard().CopyDesignToClipboard(view));
  }
}

void TklPartCADComponentFrame::ManagerViewAction2() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) {
    TklView view;
    ShowClipboardNotWritten(PartFrameTexts().NotCopied, kNotCopied,
                            manager->Clipboard().CopySelectedToClipboard(view));
  }
}

void TklPartCADComponentFrame::ManagerViewAction3() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) {
    TklView view;
    // Parts that did not reach the clipboard stay in the design.
    ShowClipboardNotWritten(PartFrameTexts().NotCut, kNotCut, manager->Clipboard().CutSelectedToClipboard(view));
  }
}

// False stands for no design manager, no dialog, a cancelled choice or a failed write; only the
// failed write shows a message here.
bool TklPartCADComponentFrame::ExportDesignDXF(TklPlatformFileDialog* dialog, bool faces) {
  TklPartDesignManager* manager = GetPartDesignManager();
  if (!HasDesignManager(manager) || !dialog) return false;
  dialog->SetDesignFile(manager->GetName());
  if (!ChooseFileToWrite(*dialog)) return false;
  const std::string fileName = dialog->FileName();
  const TklDesignExport& exporter = manager->Export();
  // The flag picks the exporter: true writes faces, false writes wires, both to the chosen file.
  const TklResult<> written = faces ? exporter.ExportFacesDXF(fileName) : exporter.ExportWireDXF(fileName);
  if (!written) ShowSaveFailed(fileName, written.Reason());
  return written.Ok();
}

// Null when the frame has no panel or the panel has no pages; callers take that as the sign to
// open a window instead.
TklPagedCADPanel* TklPartCADComponentFrame::GetPagedPanel() const {
  return dynamic_cast<TklPagedCADPanel*>(GetDesignPanel());
}

TMDICADChild* TklPartCADComponentFrame::FindHostCADChild() const {
  // Starts at the panel itself and climbs through the parents; a panel that stands in no such
  // window gives null.
  for (TklPlatformControl* control = GetDesignPanel(); control; control = control->Parent())
    if (auto* child = dynamic_cast<TMDICADChild*>(control)) return child;
  return nullptr;
}

TMDICADChild* TklPartCADComponentFrame::CreateDesignWindow(Assemblytyp* design) {
  return CreateDesignWindowWithManager(design, managerMaker_);
}

TMDICADChild* TklPartCADComponentFrame::NewDesignWindow() {
  TklMainUtility* utility = TklMainUtility::Instance();
  // Without a main utility the window is still made, but with no owner and without being added to
  // the utility's design windows.
  auto* window = TklMessengerForm::Create<TMDIDesignChild>(utility ? utility->DesignWindowOwner() : nullptr);
  if (utility) utility->AddDesignWindow(window);
  return window;
}

TMDICADChild* TklPartCADComponentFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  TMDICADChild* window = NewDesignWindow();
  // An empty maker means the standard part manager. A maker that is given must return a manager,
  // since the result is used at once.
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakePartDesignManager(0);
  // The move below empties the unique_ptr, so this plain pointer is kept to reach the manager
  // while the window owns it.
  TklPartDesignManager* held = manager.get();
  window->SetDesignManager(std::move(manager));
  held->StartDimensionSelectCommand(nullptr);
  window->SetTypeCaption(PartFrameText(PartFrameTexts().Design, "Design"));
  held->AttachDesign(design);
  window->SetDesignFileName("");
  window->SetComponentFrame(this);
  // The view is chosen before ZoomExtents, so the zoom is worked out for the view the user will
  // see.
  ShowStandardView(window, DesignViewDefault());
  window->ZoomExtents();
  return window;
}

bool TklPartCADComponentFrame::MakeDesign(const Assemblytyp&) const { return false; }

// No conversion at this level, in line with MakeDesign's false; with this answer
// NewDesignWindowFrom opens no window and returns null.
std::unique_ptr<Assemblytyp> TklPartCADComponentFrame::MakeDesignFrom(const Assemblytyp&) const { return nullptr; }

TMDICADChild* TklPartCADComponentFrame::NewDesignWindowFrom(const Assemblytyp& design) {
  std::unique_ptr<Assemblytyp> made = MakeDesignFrom(design);
  // release() ends the unique_ptr's ownership, so the design is not deleted when this method
  // returns with the window.
  return made ? CreateDesignWindow(made.release()) : nullptr;
}

TklDesignCADPanel* TklPartCADComponentFrame::AddDesignPage(const std::string& name, TklPagedCADPanel* paged,
                                                           const ManagerMaker& maker, Assemblytyp* design) {
  // The manager is chosen as for a window, but here it receives its design before it is moved into
  // the page.
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakePartDesignManager(0);
  manager->AttachDesign(design);
  manager->StartDimensionSelectCommand(nullptr);
  TklDesignCADPanel* panel = paged->AddDesignPage(name, this, std::move(manager));
  panel->SetToolbarFrame(this);
  // Zooming comes last, when the page has its manager, design and frame.
  panel->ZoomExtents(0);
  return panel;
}

TklDesignCADPanel* TklPartCADComponentFrame::ShowDesignInPageOrWindow(const std::string& name, Assemblytyp* design,
                                                                      TklPartCADComponentFrame* target) {
  // A missing setting counts as on. So a page is added when the setting is missing or true and the
  // panel has pages; a false setting or an unpaged panel leads to a new window.
  TklBooleanGlobalVariable* pages = AdditionalCADPages();
  // The page is managed as the target's windows are.
  if ((!pages || pages->Value()) && GetPagedPanel())
    return target->AddDesignPage(name, GetPagedPanel(), target->DesignManagerClass(), design);
  // The new window's panel binds the frame: find the current window first.
  TMDICADChild* host = FindHostCADChild();
  TMDICADChild* window = target->CreateDesignWindow(design);
  // The host may be null when the current panel stands in no design window; the new window then
  // gets no owner window.
  window->SetOwnerWindow(host);
  return window->GetDesignPanel();
}

TklDesignCADPanel* TklPartCADComponentFrame::ShowDesignInPageOrWindowWith(const std::string& name,
                                                                          Assemblytyp* design,
                                                                          TklPartCADComponentFrame* target,
                                                                          const ManagerMaker& maker) {
  // The same choice between page and window as in ShowDesignInPageOrWindow, but the caller's maker
  // supplies the manager instead of the target's own.
  TklBooleanGlobalVariable* pages = AdditionalCADPages();
  if ((!pages || pages->Value()) && GetPagedPanel()) return target->AddDesignPage(name, GetPagedPanel(), maker, design);
  // Looked up before the window is made, because making it rebinds the frame and the search would
  // then start from the new panel.
  TMDICADChild* host = FindHostCADChild();
  TMDICADChild* window = target->CreateDesignWindowWithManager(design, maker);
  window->SetOwnerWindow(host);
  return window->GetDesignPanel();
}

// From here texts come from their fallbacks, ShowStandardView does nothing for want of a setting,
// and pages count as switched on.
void TklPartCADComponentFrame::StopModule() { PartFrameTexts() = {}; }

bool TklPartCADComponentFrame::PrintViewIfNotEmpty() {
  TklDesignCADPanel* panel = GetDesignPanel();
  Assemblytyp* design = HasDesignManager(GetDesignManager()) ? GetDesign() : nullptr;
  // Left as constructed when there is no design; the test below relies on Valid being false in
  // that state.
  TqmExtentsBoxRec extents;
  if (design) design->GetExtents(extents);
  if (!panel || !extents.Valid) {
    // A missing panel and an empty design get the same status text; without a main utility the
    // method just returns false.
    if (TklMainUtility* utility = TklMainUtility::Instance())
      utility->ShowStatusText(PartFrameText(PartFrameTexts().NothingToPrint, "Nothing to print: the view is empty."));
    return false;
  }
  return panel->PrintCurrentView();
}

void TklPartCADComponentFrame::PrintClick(TklPlatformComponent*, TklPlatformEventArgs&) { (void)PrintViewIfNotEmpty(); }

// Null when there is no manager or it is not a part manager, so the clipboard and export commands
// test the result first.
TklPartDesignManager* TklPartCADComponentFrame::GetPartDesignManager() const {
  return dynamic_cast<TklPartDesignManager*>(GetDesignManager());
}

std::string TklPartCADComponentFrame::GetOpenFilter() const {
  // The extension must bring its own dot: type "Design" with ".abc" gives "Design Files
  // (*.abc)|*.abc", the label before the bar and the pattern after it.
  return fileTypeName_ + " " + PartFrameText(PartFrameTexts().Files, "Files") + " (*" + extension_ + ")|*" + extension_;
}

std::string TklPartCADComponentFrame::GetSaveFilter() const { return GetOpenFilter(); }

// The name is written only when the dialog is accepted; on false the caller's string is unchanged.
bool TklPartCADComponentFrame::AskSaveFileName(TklDesignManager* manager, std::string& fileName) {
  if (!saveDialog_ || !manager) return false;
  saveDialog_->SetFileName(DefaultSaveName(manager->GetName()));
  saveDialog_->SetFilter(GetSaveFilter());
  if (!saveDialog_->Execute()) return false;
  fileName = saveDialog_->FileName();
  return true;
}

TklResult<std::unique_ptr<Assemblytyp>> TklPartCADComponentFrame::ReadDesignFile(const std::string& fileName) const {
  // typeid(*this) names the actual frame class, so a derived frame finds its own design kind
  // through this shared code.
  const TklDesignKind* kind = TklDesignKinds::OfFrame(typeid(*this));
  if (!kind || !kind->Read) return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, fileTypeName_);
  return kind->Read(fileName);
}

TklResult<TMDICADChild*> TklPartCADComponentFrame::LoadDesignFile(const std::string& fileName) {
  // Checked before the disk is touched: a frame without a design kind can read no file, whatever
  // the name.
  if (!TklDesignKinds::OfFrame(typeid(*this)))
    return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, fileTypeName_);
  std::error_code error;
  // The form with an error code does not throw; a missing file, a folder or an unreadable path all
  // end as CannotOpen.
  if (!std::filesystem::is_regular_file(fileName, error)) return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
  TklResult<std::unique_ptr<Assemblytyp>> read = ReadDesignFile(fileName);
  if (!read) return read.Reason();
  // Reached only after a successful read, so a bad file leaves no empty window behind.
  TMDICADChild* window = CreateDesignWindow(read.Take().release());
  // Must follow CreateDesignWindow, which sets the file name itself and would overwrite this one.
  window->SetDesignFileName(fileName);
  return window;
}

bool TklPartCADComponentFrame::RunOpenDialog(const std::string& folder, std::string& fileName) {
  // A frame without an open dialog answers like a cancelled one.
  if (!openDialog_) return false;
  openDialog_->SetFileName("");
  openDialog_->SetInitialDir(folder);
  openDialog_->SetFilter(GetOpenFilter());
  if (!openDialog_->Execute()) return false;
  fileName = openDialog_->FileName();
  return true;
}

TklResult<TMDICADChild*> TklPartCADComponentFrame::OpenChosenFile(const std::string& fileName) {
  TklResult<TMDICADChild*> opened = LoadDesignFile(fileName);
  if (!opened) {
    ShowLoadFailed(opened.Reason());
    return opened;
  }
  TMDICADChild* window = opened.Value();
  // Only a file that loaded moves the remembered folder; after a failure the next dialog starts
  // where it did before.
  lastFolder_ = FolderOf(fileName);
  // The busy state ends before the panel's operations are updated, so they are judged against a
  // manager that is free again.
  if (TklDesignManager* manager = window->GetDesignManager()) manager->SetBusy(false);
  window->UpdatePanelOperations();
  return opened;
}

TklResult<TMDICADChild*> TklPartCADComponentFrame::OpenDesignByDialog(const std::string& folder) {
  std::string fileName;
  // Cancelled: no window, and nothing to tell.
  if (!RunOpenDialog(folder, fileName)) return nullptr;
  return OpenChosenFile(fileName);
}

bool TklPartCADComponentFrame::OpenAsNew(bool byBrowser) {
  const TklResult<TMDICADChild*> opened =
      byBrowser ? OpenDesignByBrowserInLastFolder() : OpenDesignByDialogInLastFolder();
  // Two cases to tell apart: a failed load is a failed result, while a cancelled choice is a
  // successful result that holds null.
  if (!opened || !opened.Value()) return false;
  opened.Value()->SetDesignFileName("");
  return true;
}

bool TklPartCADComponentFrame::OpenDesignAsNewByDialog() { return OpenAsNew(false); }

bool TklPartCADComponentFrame::RunDesignBrowser(const std::string& folder, std::string& fileName) {
  auto* browser = TklMessengerForm::Create<TDesignBrowserForm>(nullptr, managerMaker_);
  // The guard releases the browser on each way out, whether it was cancelled or a file was chosen.
  TklReleaseFormGuard release(browser);
  browser->SetCaption(PartFrameText(PartFrameTexts().Open, "Open") + " " + fileTypeName_);
  browser->SetFilter(GetOpenFilter());
  browser->SetDirectory(folder);
  if (!browser->Execute()) return false;
  fileName = browser->GetFilePath();
  // An accepted browser with no path counts as cancelled, so OpenChosenFile is never called from
  // here with an empty name.
  return !fileName.empty();
}

// A file that fails to load says why, as through the dialog: a silent
// failure looks like a click gone astray.
TklResult<TMDICADChild*> TklPartCADComponentFrame::OpenDesignByBrowser(const std::string& folder) {
  std::string fileName;
  if (!RunDesignBrowser(folder, fileName)) return nullptr;
  return OpenChosenFile(fileName);
}

bool TklPartCADComponentFrame::OpenDesignAsNewByBrowser() { return OpenAsNew(true); }

TklResult<TMDICADChild*> TklPartCADComponentFrame::OpenStartupFile(const std::string& fileName) {
  const TklDesignKind* kind = TklDesignKinds::OfFrame(typeid(*this));
  // The kind may turn the command-line name into the file to load. Without a kind the name goes
  // through as it is, and LoadDesignFile then refuses it.
  TklResult<TMDICADChild*> opened = LoadDesignFile(kind ? kind->CommandLineFile(fileName) : fileName);
  // Maximized while it is the only design: the next window to open puts it
  // back beside itself.
  if (opened) {
    TMDICADChild* window = opened.Value();
    if (TklPlatformMDIArea* area = TklPlatformMDIArea::AreaOf(window)) area->MaximizeWhileAlone(window);
    else window->SetWindowState(TklWindowState::Maximized);
  }
  return opened;
}

std::string TklPartCADComponentFrame::StartupFileName() { return TklSwitches::PositionalArgument(1, ""); }

std::string TklPartCADComponentFrame::LoadFailedText(const TklLoadError& reason) {
  std::string text = PartFrameText(PartFrameTexts().LoadFailed, "File load failed.");
  // The reason goes on a second line; a reason that reports no failure leaves the general sentence
  // alone.
  if (reason.Failed()) text += "\n" + reason.Text();
  return text;
}

// The transcript keeps the reason after the message is closed, as for a
// file named on the command line.
void TklPartCADComponentFrame::ShowLoadFailed(const TklLoadError& reason) {
  ShowFailureMessage(LoadFailedText(reason));
}

TklResult<> TklPartCADComponentFrame::OpenStartupFileInAllFrames() {
  const std::string fileName = StartupFileName();
  // Starting without a file name is the normal case and counts as success.
  if (fileName.empty()) return {};
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(fileName, error);
  if (!std::filesystem::is_regular_file(status)) {
    // "Cannot open" alone leaves the user guessing: what the name is, after it.
    std::string why;
    // The order matters: a folder is named first, then a system error other than "no such file",
    // then a missing name, and what remains exists but is neither file nor folder. A missing name
    // can also arrive as an error code, hence the exception that sends it on to the plainer text.
    if (std::filesystem::is_directory(status))
      why = PartFrameText(PartFrameTexts().StartupFolder, "It is a folder, not a design file.");
    else if (error && error != std::errc::no_such_file_or_directory)
      why = error.message() + ".";
    else if (!std::filesystem::exists(status))
      why = PartFrameText(PartFrameTexts().StartupMissing, "No file of that name exists.");
    else
      why = PartFrameText(PartFrameTexts().StartupNotPlain, "It is no plain file.");
    const std::string cannotOpen = TklLoadError::Of(TklLoadFailure::CannotOpen, fileName).Text();
    return TklLoadError::Of(TklLoadFailure::Described, fileName, cannotOpen + " " + why);
  }
  // The first kind registered for the extension takes the file, as frames
  // were offered it in registration order; a kind whose frame was not made
  // takes nothing.
  const TklDesignKind* kind = TklDesignKinds::OfFile(fileName);
  // -1 covers an unknown extension, a kind without a frame class and a class that is not
  // registered. It must not reach ToolbarAt, whose checked access would throw.
  const int index = kind && kind->FrameClass ? FindToolbarFactory(*kind->FrameClass) : -1;
  TklPartCADComponentFrame* frame = index < 0 ? nullptr : ToolbarAt(index);
  if (!frame) return TklLoadError::Of(TklLoadFailure::WrongIdentifier, fileName, "design");
  // Only the outcome is returned; the opened window is reached through the frame or the main
  // utility's list.
  if (TklResult<TMDICADChild*> opened = frame->OpenStartupFile(fileName); !opened) return opened.Reason();
  return {};
}

// Stores the address of the type_info, which lasts for the whole program. Registering does not
// look for duplicates: a class registered twice has two entries.
void TklPartCADComponentFrame::RegisterToolbarClass(const std::type_info& frameClass, Maker maker) {
  ToolbarFactories().push_back(TklToolbarFactory{&frameClass, std::move(maker), nullptr});
}

// Drops the records only; frames already made are not deleted, but ToolbarAt can no longer reach
// them.
void TklPartCADComponentFrame::ForgetToolbarClasses() { ToolbarFactories().clear(); }

int TklPartCADComponentFrame::ToolbarCount() { return static_cast<int>(ToolbarFactories().size()); }

// The index must lie between 0 and ToolbarCount() - 1; at() throws for others, and a negative one
// becomes a huge unsigned number and throws too.
const std::type_info& TklPartCADComponentFrame::ToolbarClassAt(int index) {
  return *ToolbarFactories().at(static_cast<std::size_t>(index)).FrameClass;
}

// Null for a class whose frame has not been made yet or has been destroyed, so callers must test
// the result.
TklPartCADComponentFrame* TklPartCADComponentFrame::ToolbarAt(int index) {
  return ToolbarFactories().at(static_cast<std::size_t>(index)).Instance;
}

int TklPartCADComponentFrame::FindToolbarFactory(const std::type_info& frameClass) {
  const std::vector<TklToolbarFactory>& factories = ToolbarFactories();
  // Searched from the back, so the latest registration wins: a class at 1 and again at 4 gives 4.
  for (int i = static_cast<int>(factories.size()) - 1; i >= 0; --i)
    if (*factories[static_cast<std::size_t>(i)].FrameClass == frameClass) return i;
  return -1;
}

// Frames are made in registration order. Classes that already have a frame are passed over, so a
// second call makes only those still lacking one, and an entry with an empty maker stays without a
// frame.
void TklPartCADComponentFrame::CreateToolbarsFor(TklPlatformComponent* owner) {
  for (TklToolbarFactory& factory : ToolbarFactories())
    if (!factory.Instance && factory.Make) factory.Instance = factory.Make(owner);
}
