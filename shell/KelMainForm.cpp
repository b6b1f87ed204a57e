/*
 * Builds the program's main window and coordinates what surrounds the design windows: toolbar
 * frames, docked dialogs, the dimension editor, the menus, the progress bar and the transcript.
 * The constructor makes the controls, and Constructed then registers the window, connects the
 * signals and collects the toolbar frames through a broadcast. SetActiveChild takes the editor and
 * the docked dialogs back from the old child before the new child gets its own, and later signals
 * of that child lead to the same show and dock methods. TklMainFormUtility forwards the program's
 * requests to the registered window. StartModule has to run before the operations are defined, as
 * their captions come from the texts it creates.
 */
#include "shell/KelMainForm.h"
#include "shell/web/KelMainFormWeb.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/dialogs/KelSelectObjectsForm.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMenuBuilder.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelProgram.h"
#include "shell/KelProgramPictures.h"
#include "shell/KelStartLog.h"
#include "shell/KelStartOperationDlg.h"
#include "shell/KelTranscriptWindows.h"
#include "shell/KelWindowPlacement.h"
#include "ui/KelApplication.h"
#include "ui/KelComponentFrame.h"
#include "ui/KelDialogForm.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelProductIdentity.h"
#include "ui/KelPropertyEditor.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"
#include "views/KelProgressIndicators.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <QDateTime>
#include <QPixmap>
#include <QStyle>

namespace {

// Identities of the main window's conditions and operations.
const char kAlwaysKey = 0, kNeverKey = 0, kCanNewKey = 0, kCanOpenKey = 0, kIsEditorVisibleKey = 0, kAnyOpenKey = 0,
           kAnyCADOpenKey = 0;
// An operation is known by the address of its key, so &kNewKey given to AddOperation is the same
// identity that BindOperationControls looks up later. The values are all 0 and cannot tell two
// keys apart.
const char kNewKey = 0, kOpenKey = 0, kToggleEditorKey = 0, kCascadeKey = 0, kTileHorizontallyKey = 0,
           kTileVerticallyKey = 0, kMinimizeAllKey = 0, kArrangeAllKey = 0, kSaveAllKey = 0, kCloseKey = 0,
           kCloseAllKey = 0, kExitKey = 0;

// Holds the keyed texts and the registered window in one place. The pointers start as nil, and
// StartModule has to fill the texts before DefineOperations or SaveConfiguration runs, because
// both read them through the pointer without a check.
struct TklMainFormTexts {
  TklText* ResetPrinterPages = nullptr;
  TklText* ConfigSaved = nullptr;
  TklText* ConfigOptionEnabled = nullptr;
  TklText* ConfigNotSaved = nullptr;
  TklText* ConfigLocked = nullptr;
  TklText* SettingsNotSaved = nullptr;
  TklText* New = nullptr;
  TklText* Open = nullptr;
  TklText* Browser = nullptr;
  TklText* Cascade = nullptr;
  TklText* TileHorizontally = nullptr;
  TklText* TileVertically = nullptr;
  TklText* MinimizeAll = nullptr;
  TklText* ArrangeAll = nullptr;
  TklText* SaveAll = nullptr;
  TklText* Close = nullptr;
  TklText* CloseAll = nullptr;
  TklText* Exit = nullptr;
  TMainForm* Window = nullptr;
};

// The state is a local static, made on the first call, so it exists for whichever caller comes
// first, StartModule or Instance.
TklMainFormTexts& MainFormState() {
  static TklMainFormTexts state;
  return state;
}

// Owner and parent are separate here: each call passes the form as owner, while the parent decides
// where the panel sits, as with ViewManipulatorPanel, which is placed inside DockPanel.
TklPlatformPanel* MakeMainPanel(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                                TklAlign align, int size) {
  auto* panel = new TklPlatformPanel(owner);
  panel->SetName(name);
  panel->SetParent(parent);
  panel->SetAlign(align);
  panel->SetBevelOuter(TklPanelBevel::None);
  // The size means the dimension that the alignment leaves free. ToolbarPanel with Top and 77
  // becomes 77 high, ViewManipulatorPanel with Right and 85 becomes 85 wide, and for Client the
  // size is ignored.
  if (align == TklAlign::Top || align == TklAlign::Bottom) panel->SetHeight(size);
  else if (align != TklAlign::Client) panel->SetWidth(size);
  return panel;
}

}  // namespace

// Makes controls, menus and the save dialog only. Signal connections, the dimension editor and the
// toolbar frames wait for Constructed, which relies on the panels made here.
TMainForm::TMainForm(TklPlatformComponent* owner) : TklMessengerOperationForm(owner) {
  SetName("MainForm");
  ToolbarPanel = MakeMainPanel(this, this, "ToolbarPanel", TklAlign::Top, 77);
  DockPanel = MakeMainPanel(this, this, "DockPanel", TklAlign::Top, kSmallestDockHeight);
  DefaultToolBar = new TklPlatformToolBar(this);
  DefaultToolBar->SetName("DefaultToolBar");
  DefaultToolBar->SetParent(DockPanel);
  DefaultToolBar->SetAlign(TklAlign::Client);
  NewToolButton1 = new TklPlatformToolButton(this);
  NewToolButton1->SetName("NewToolButton1");
  NewToolButton1->SetParent(DefaultToolBar);
  NewToolButton1->SetCaption("New");
  NewToolButton1->SetHint("New");
  NewToolButton1->SetPicture(TklProgramPictures::ButtonPicture("new"));
  OpenToolButton1 = new TklPlatformToolButton(this);
  OpenToolButton1->SetName("OpenToolButton1");
  OpenToolButton1->SetParent(DefaultToolBar);
  // The picture shows in place of a caption, which names the button in its
  // tool tip: the plain word, as the hint has it.
  OpenToolButton1->SetCaption("Open");
  OpenToolButton1->SetHint("Open");
  OpenToolButton1->SetPicture(TklProgramPictures::ButtonPicture("open"));
  ViewManipulatorPanel = MakeMainPanel(this, DockPanel, "ViewManipulatorPanel", TklAlign::Right, 85);
  DockPanelSplitter = new TklPlatformSplitBar(this);
  DockPanelSplitter->SetName("DockPanelSplitter");
  DockPanelSplitter->SetParent(this);
  DockPanelSplitter->SetAlign(TklAlign::Top);
  // This is the splitter's own minimum. DockPanelSplitterCanResize sets a second limit and refuses
  // a new size that is not above kSmallestDockHeight.
  DockPanelSplitter->SetMinSize(10);
  DockPanelSplitter->SetResizeLive(true);
  // The bottom panel spans the window's width, below the parameter panel.
  BottomPanel = MakeMainPanel(this, this, "BottomPanel", TklAlign::Bottom, 19);
  BottomRightCornerPanel = MakeMainPanel(this, BottomPanel, "BottomRightCornerPanel", TklAlign::Right, 46);
  ProgressPanel = MakeMainPanel(this, BottomPanel, "ProgressPanel", TklAlign::Right, 168);
  ProgressBar = new TklPlatformProgressBar(this);
  ProgressBar->SetName("ProgressBar");
  ProgressBar->SetParent(ProgressPanel);
  ProgressBar->SetAlign(TklAlign::Client);
  StatusBar = new TklPlatformStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetParent(BottomPanel);
  StatusBar->SetAlign(TklAlign::Client);
  ParameterPanel = MakeMainPanel(this, this, "ParameterPanel", TklAlign::Left, 205);
  Panel2 = MakeMainPanel(this, ParameterPanel, "Panel2", TklAlign::Top, 18);
  PropertyCrossImage = new TklPlatformImage(this);
  PropertyCrossImage->SetName("PropertyCrossImage");
  PropertyCrossImage->SetParent(Panel2);
  PropertyCrossImage->SetAlign(TklAlign::Right);
  PropertyCrossImage->SetWidth(16);
  // The cross comes from the current Qt style, so it looks like the platform's own close button.
  // Scaled to 12 by 12 it fits the 16 wide image on the 18 high panel.
  PropertyCrossImage->SetPicture(QApplication::style()->standardPixmap(QStyle::SP_TitleBarCloseButton).scaled(12, 12));
  PropertyLabel = new TklPlatformLabel(this);
  PropertyLabel->SetName("PropertyLabel");
  PropertyLabel->SetParent(Panel2);
  PropertyLabel->SetAlign(TklAlign::Client);
  PropertyLabel->SetCaption("  Property Editor");
  Splitter1 = new TklPlatformSplitBar(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetParent(this);
  Splitter1->SetAlign(TklAlign::Left);
  ClientArea = new TklPlatformMDIArea(this);
  ClientArea->SetName("ClientArea");
  ClientArea->SetParent(this);
  ClientArea->SetAlign(TklAlign::Client);

  DesignMainMenu = new TklPlatformMainMenu(this);
  DesignMainMenu->SetName("DesignMainMenu");
  TklPlatformMenuItem* root = DesignMainMenu->Items();
  // Turns a method of this window into a menu event. New1 and Open1 are added without one, because
  // BindOperationControls ties them to the New and Open operations instead.
  auto click = [this](auto operation) { return TklPlatformEvent(this, operation); };
  File1 = AddDesignedMenuItem(this, root, "File1", "&File");
  New1 = AddDesignedMenuItem(this, File1, "New1", "&New", "Ctrl+N");
  Open1 = AddDesignedMenuItem(this, File1, "Open1", "&Open", "Ctrl+O");
  N1 = AddDesignedMenuItem(this, File1, "N1", "-");
  PrinterSetup1 = AddDesignedMenuItem(this, File1, "PrinterSetup1", "Printer &Setup", "",
                                      click(TKL_OPERATION(TMainForm, PrinterSetup1Click)));
  N2 = AddDesignedMenuItem(this, File1, "N2", "-");
  FileExit = AddDesignedMenuItem(this, File1, "FileExit", "E&xit", "", click(TKL_OPERATION(TMainForm, FileExit1Execute)));
  View1 = AddDesignedMenuItem(this, root, "View1", "&View");
  ViewShowEditor = AddDesignedMenuItem(this, View1, "ViewShowEditor", "Show Editor", "",
                                       click(TKL_OPERATION(TMainForm, ViewShowEditorClick)));
  // ViewShowEditorClick derives the new state from this mark, not from the panel, so the mark has
  // to agree with the panel from the start. Later changes go through SetEditorVisible, which sets
  // both.
  ViewShowEditor->SetChecked(true);
  Options1 = AddDesignedMenuItem(this, root, "Options1", "&Options");
  Options = AddDesignedMenuItem(this, Options1, "Options", "&Options...", "",
                                click(TKL_OPERATION(TMainForm, OptionsClick)));
  SaveConfiguration1 = AddDesignedMenuItem(this, Options1, "SaveConfiguration1", "&Save Configuration", "",
                                           click(TKL_OPERATION(TMainForm, SaveConfiguration1Click)));
  Window1 = AddDesignedMenuItem(this, root, "Window1", "&Window");
  ShowTranscript1 = AddDesignedMenuItem(this, Window1, "ShowTranscript1", "Show Transcript", "",
                                        click(TKL_OPERATION(TMainForm, ShowTranscript1Click)));
  WindowCascade1 = AddDesignedMenuItem(this, Window1, "WindowCascade1", "&Cascade", "",
                                       click(TKL_OPERATION(TMainForm, WindowCascadeClick)));
  WindowTileHorizontal1 = AddDesignedMenuItem(this, Window1, "WindowTileHorizontal1", "Tile &Horizontally", "",
                                              click(TKL_OPERATION(TMainForm, WindowTileHorizontalClick)));
  WindowTileVertical1 = AddDesignedMenuItem(this, Window1, "WindowTileVertical1", "Tile &Vertically", "",
                                            click(TKL_OPERATION(TMainForm, WindowTileVerticalClick)));
  WindowMinimizeAll1 = AddDesignedMenuItem(this, Window1, "WindowMinimizeAll1", "&Minimize All", "",
                                           click(TKL_OPERATION(TMainForm, WindowMinimizeAllClick)));
  WindowArrangeAll1 = AddDesignedMenuItem(this, Window1, "WindowArrangeAll1", "&Arrange", "",
                                          click(TKL_OPERATION(TMainForm, WindowArrangeClick)));
  Help1 = AddDesignedMenuItem(this, root, "Help1", "&Help");
  HelpAbout1 = AddDesignedMenuItem(this, Help1, "HelpAbout1", "&About...");
  Test1 = AddDesignedMenuItem(this, root, "Test1", "Test");
  // This is the menu for the time without a design frame. ShowToolbarFrame replaces it with a
  // frame's menu and puts it back when it is given nil.
  SetMenu(DesignMainMenu);
  DXFSaveDialog = new TklPlatformSaveDialog(this);
  DXFSaveDialog->SetName("DXFSaveDialog");
  DXFSaveDialog->SetDefaultExt("dxf");
  DXFSaveDialog->SetFilter("Data Interchange File (*.dxf)|*.dxf");
  SetClientSize(900, 640);
}

// Withdraws the global registrations and signal connections before the objects behind them are
// freed. A registration is cleared only if it still points to this window's object, so one made by
// others in the meantime stays in place.
TMainForm::~TMainForm() {
  if (MainFormState().Window == this) MainFormState().Window = nullptr;
  if (barProgress_ && TklBarProgress::Global() == barProgress_.get()) TklBarProgress::SetGlobal(nullptr);
  // Current returns a reference, hence the comparison of addresses. Both this and the global bar
  // have to be withdrawn before barProgress_ is reset, or they would point to a freed object.
  if (barProgress_ && &TklProgress::Current() == barProgress_.get()) TklProgress::SetCurrent(nullptr);
  barProgress_.reset();
  processingProgress_.reset();
  if (TklCommandDisplayer::RegisteredDisplayer() == displayer_.get()) TklCommandDisplayer::RegisterDisplayer(nullptr);
  displayer_.reset();
  if (TklApplication* application = TklApplication::Instance())
    application->DisconnectHandler(GetMessenger(),
                                   TklSignalKey(application, TKL_OPERATION(TklApplication, SignalComponentFrameAvailable)),
                                   TklHandler(this, TKL_OPERATION(TMainForm, OnComponentFrameAvailable)));
  // Done while the editor, the panels and the client area still exist: it disconnects the child's
  // four signals, takes the editor out of it and undocks what it brought. The two calls below
  // undock a dialog that did not belong to the child.
  SetActiveChild(nullptr);
  SetDockedDialog(nullptr);
  SetDockedControl(nullptr);
  // Frames left on the toolbar panel go with the controls, after this body.
  for (TklMessenger* messenger : toolbarMessengers_)
    if (messenger) WatchToolbarFrame(messenger, false);
  // The watches are off at this point, so frames destroyed later with the controls do not reach
  // ToolbarFrameDestroyed. The lists are therefore emptied by hand.
  toolbarFrames_.clear();
  toolbarMessengers_.clear();
  shownFrame_ = nullptr;
  // The transcripts go before the main window's controls.
  for (TklPlatformForm* transcript : {static_cast<TklPlatformForm*>(transcriptChild_),
                                      static_cast<TklPlatformForm*>(transcriptWindow_)})
    delete transcript;
}

// Nil until Constructed has registered the window, and nil again once FormClose has accepted the
// close, although the object may still exist then. Callers have to check the result.
TMainForm* TMainForm::Instance() { return MainFormState().Window; }

// The second stage of building, in a fixed order: the selection forms come before the editor that
// uses their boxes, and the toolbar host is broadcast only after the panels and the signal handler
// are ready.
void TMainForm::Constructed() {
  TklMessengerOperationForm::Constructed();
  // From here on the services of TklMainFormUtility reach this window, even while the rest of this
  // method runs. Members that are made further down are not set yet for such a call.
  MainFormState().Window = this;
  BottomRightCornerPanel->SetVisible(false);
  TklMainFormHelp::Apply(this);
  UpdateCaption();
  // Not built yet: help and the about box.
  for (TklPlatformMenuItem* item : {Help1, HelpAbout1}) item->SetVisible(false);
  viewManipulationFrame_ = TklMessengerFrame::Create<TklViewManipulationFrame>(this);
  viewManipulationFrame_->SetParent(ViewManipulatorPanel);
  viewManipulationFrame_->SetAlign(TklAlign::Right);
  // The bar on the status bar is the program's progress from now on.
  barProgress_ = std::make_unique<TklBarProgress>(nullptr, ProgressBar);
  TklBarProgress::SetGlobal(barProgress_.get());
  TklProgress::SetCurrent(barProgress_.get());
  progressForm_ = TklMessengerForm::Create<TProgressForm>(this);
  // This second progress drives the bar on the separate progress form. It is not registered as the
  // program's progress, so the destructor only has to free it.
  processingProgress_ = std::make_unique<TklBarProgress>(progressForm_, progressForm_->ProgressBar);
  selectObjectsForm_ = TklMessengerFrame::Create<TSelectObjectsForm>(this);
  selectDimensionForm_ = TklMessengerFrame::Create<TSelectDimensionForm>(this);
  editor_ = new TklDimensionEditor(this);
  editor_->SetName("DimensionEditor");
  editor_->SetParent(ParameterPanel);
  editor_->SetAlign(TklAlign::Client);
  TklMessenger* editorMessenger = editor_->GetMessenger();
  // The editor's two signals do different work: a changed selection regenerates the design
  // windows, while dimensions that appear or vanish decide whether the parameter panel is shown.
  editorMessenger->ConnectHandler(GetMessenger(),
                                  TklSignalKey(editor_, TKL_OPERATION(TklDimensionEditor, SignalSelectionChanged)),
                                  TklHandler(this, TKL_OPERATION(TMainForm, OnDimensionSelectionChanged)));
  editorMessenger->ConnectHandler(GetMessenger(),
                                  TklSignalKey(editor_, TKL_OPERATION(TklDimensionEditor, SignalDimensionsAppeared)),
                                  TklHandler(this, TKL_OPERATION(TMainForm, OnDimensionsAppeared)));
  // The editor is given boxes that live on selectDimensionForm_, so that form has to be created
  // before these three calls.
  editor_->SetGroupComboBox(selectDimensionForm_->GroupComboBox);
  editor_->SetDimensionComboBox(selectDimensionForm_->DimensionComboBox);
  editor_->SetObjectEdit(selectDimensionForm_->ObjectEdit);
  displayer_ = std::make_unique<TklStatusBarCommandDisplayer>(StatusBar);
  TklCommandDisplayer::RegisterDisplayer(displayer_.get());
  // Taken while nothing is docked, this is the height DockPanel returns to when a dialog leaves.
  // DockPanelSplitterMoved replaces it when the user drags the splitter.
  dockHeight_ = DockPanel->Height();
  TklProgramValues::SetApplicationHelpFile(TklSwitches::ProgramFolder() + TklProgramValues::HelpFileName());
  Test1->SetVisible(false);
  TklMainFormWeb::FillHelpMenu(this);
  // One frame of every registered design type; with the frames that exist
  // they answer the broadcast.
  TklPartCADComponentFrame::CreateToolbarsFor(this);
  if (TklApplication* application = TklApplication::Instance()) {
    // The connection has to stand before the broadcast below. Frames answer the broadcast through
    // this signal, and an answer sent earlier would never reach AddToolbarFrame.
    application->ConnectHandler(GetMessenger(),
                                TklSignalKey(application, TKL_OPERATION(TklApplication, SignalComponentFrameAvailable)),
                                TklHandler(this, TKL_OPERATION(TMainForm, OnComponentFrameAvailable)));
    application->BroadcastToolbarHost(TklSIGArgs::TakeTwo(this, ToolbarPanel));
  }
  // Brings the window into its state without a design: the collected frames are hidden, the
  // toolbar panel is closed, the main menu is set and the default tool bar is shown.
  ShowToolbarFrame(nullptr);
  DockPanelSplitter->SetEvent("OnCanResize", TklPlatformEvent(this, TKL_OPERATION(TMainForm, DockPanelSplitterCanResize)));
  DockPanelSplitter->SetEvent("OnMoved", TklPlatformEvent(this, TKL_OPERATION(TMainForm, DockPanelSplitterMoved)));
  PropertyCrossImage->SetEvent("OnClick", TklPlatformEvent(this, TKL_OPERATION(TMainForm, PropertyCrossImageClick)));
  SetOnShow(TklPlatformEvent(this, TKL_OPERATION(TMainForm, FormShow)));
  SetEvent("OnActivate", TklPlatformEvent(this, TKL_OPERATION(TMainForm, FormActivate)));
  SetEvent("OnClose", TklPlatformEvent(this, TKL_OPERATION(TMainForm, FormClose)));
  ShowHintsInStatusBar();
  TklWindowPlacement::PlaceMain(*this);
}

// Conditions and operations ------------------------------------------------------------------

void TMainForm::DefineConditions() {
  // The conditions have to be defined before the operations, because DefineOperations looks each
  // one up by the address of its key.
  TklConditions* conditions = GetConditions();
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    conditions->AddCondition(new TklCondition(key, name, description, TklConditionPredicate(this, predicate)));
  };
  add(&kAlwaysKey, "Always", "Always execute.", TKL_OPERATION(TMainForm, Always));
  add(&kNeverKey, "Never", "Never execute.", TKL_OPERATION(TMainForm, Never));
  add(&kCanNewKey, "CanNew", "Can create a new file.", TKL_OPERATION(TMainForm, CanNew));
  add(&kCanOpenKey, "CanOpen", "Can open a file.", TKL_OPERATION(TMainForm, CanOpen));
  add(&kIsEditorVisibleKey, "IsEditorVisible", "Is the editor is visible.",
      TKL_OPERATION(TMainForm, IsEditorVisibleCondition));
  add(&kAnyOpenKey, "AnyOpen", "Any MDI files open.", TKL_OPERATION(TMainForm, AnyOpen));
  add(&kAnyCADOpenKey, "AnyCADOpen", "Any MDI CAD files open.", TKL_OPERATION(TMainForm, AnyCADOpen));
}

void TMainForm::DefineOperations() {
  TklOperations* operations = GetOperations();
  TklConditions* conditions = GetConditions();
  TklMainFormTexts& texts = MainFormState();
  // The condition is passed as a key and resolved at once, so a key without a condition added
  // before has nothing to be found. The caption is read at this moment too, which is why the texts
  // must already exist.
  auto add = [&](const char* key, const char* name, const std::string& caption, auto method, const char* condition) {
    operations->AddOperation(
        new TklOperation(key, name, caption, TklOperationMethod(this, method), conditions->FindByIdentity(condition)));
  };
  add(&kNewKey, "New", texts.New->GetText(), TKL_OPERATION(TMainForm, ExecuteNew), &kCanNewKey);
  add(&kOpenKey, "Open", texts.Open->GetText(), TKL_OPERATION(TMainForm, ExecuteOpen), &kCanOpenKey);
  add(&kToggleEditorKey, "ToggleEditorVisibility", "Toggles the editor visibility.",
      TKL_OPERATION(TMainForm, ExecuteToggleEditorVisibility), &kIsEditorVisibleKey);
  add(&kCascadeKey, "Cascade", texts.Cascade->GetText(), TKL_OPERATION(TMainForm, ExecuteCascade), &kAlwaysKey);
  add(&kTileHorizontallyKey, "TileHorizontally", texts.TileHorizontally->GetText(),
      TKL_OPERATION(TMainForm, ExecuteTileHorizontally), &kAlwaysKey);
  add(&kTileVerticallyKey, "TileVertically", texts.TileVertically->GetText(),
      TKL_OPERATION(TMainForm, ExecuteTileVertically), &kAlwaysKey);
  add(&kMinimizeAllKey, "MinimizeAll", texts.MinimizeAll->GetText(), TKL_OPERATION(TMainForm, ExecuteMinimizeAll),
      &kAlwaysKey);
  add(&kArrangeAllKey, "ArrangeAll", texts.ArrangeAll->GetText(), TKL_OPERATION(TMainForm, ExecuteArrangeAll),
      &kAlwaysKey);
  // Saving depends on open CAD windows, while Close and CloseAll below depend on any open window,
  // so a window without a design can still be closed through them.
  add(&kSaveAllKey, "SaveAll", texts.SaveAll->GetText(), TKL_OPERATION(TMainForm, ExecuteSaveAll), &kAnyCADOpenKey);
  add(&kCloseKey, "Close", texts.Close->GetText(), TKL_OPERATION(TMainForm, ExecuteClose), &kAnyOpenKey);
  add(&kCloseAllKey, "CloseAll", texts.CloseAll->GetText(), TKL_OPERATION(TMainForm, ExecuteCloseAll), &kAnyOpenKey);
  add(&kExitKey, "Exit", texts.Exit->GetText(), TKL_OPERATION(TMainForm, ExecuteExit), &kAlwaysKey);
}

void TMainForm::BindOperationControls() {
  TklOperationsManager* manager = GetOperationsManager();
  TklOperations* operations = GetOperations();
  // One component carries all controls of an operation, so the New menu item and the New tool
  // button follow the same operation and cannot show different states.
  auto bind = [&](const char* key, std::uint8_t kind, std::initializer_list<TklPlatformComponent*> controls) {
    auto* component = new TklOperationComponent(operations->FindByIdentity(key), kind);
    for (TklPlatformComponent* control : controls) component->AddControl(control);
    manager->Components().AddComponent(component);
  };
  bind(&kNewKey, UpdateVisible, {New1, NewToolButton1});
  bind(&kOpenKey, UpdateVisible, {Open1, OpenToolButton1});
  // The menu item is bound through its check mark, where New and Open are bound through their
  // visibility.
  bind(&kToggleEditorKey, UpdateChecked, {ViewShowEditor});
}

// The library is asked again on each call, so an entry registered after the window was built
// counts without any further notice.
bool TMainForm::CanNew(TklCondition*) { return TklStartLogLibrary::NewLibrary().EntryCount() > 0; }

bool TMainForm::CanOpen(TklCondition*) { return TklStartLogLibrary::OpenLibrary().EntryCount() > 0; }

// New and Open run the same dialog and differ only in the library they hand to it, the same
// library whose entry count decides their condition.
void TMainForm::ExecuteNew(TklOperation*) { TStartOperationDlg::Execute(TklStartLogLibrary::NewLibrary()); }

void TMainForm::ExecuteOpen(TklOperation*) { TStartOperationDlg::Execute(TklStartLogLibrary::OpenLibrary()); }

// Toolbar frames, docked dialogs and the active child ----------------------------------------

void TMainForm::WatchToolbarFrame(TklMessenger* messenger, bool connect) {
  // The key names the messenger and not the frame, because the messenger sends SignalDestroyed.
  // Key and handler are built once for both directions, so a disconnect matches the connection
  // made earlier.
  const TklSignalKey key(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed));
  const TklHandler handler(this, TKL_OPERATION(TMainForm, ToolbarFrameDestroyed));
  if (connect) messenger->ConnectHandler(GetMessenger(), key, handler);
  else messenger->DisconnectHandler(GetMessenger(), key, handler);
}

// The frame's messenger goes in the frame's destructor; the frame is
// forgotten then, never touched.
void TMainForm::ToolbarFrameDestroyed(TklEventObject* sender, TklSIGArgs*) {
  // Both lists are parallel: the same index means a frame and its messenger. Walking from the end
  // keeps an erase from shifting entries still to be visited. With three entries and the second
  // one going, the indexes are 2, 1 with the erase, then 0.
  for (std::size_t i = toolbarMessengers_.size(); i-- > 0;) {
    if (toolbarMessengers_[i] != sender) continue;
    // Checked before the erase, since afterwards index i would name the next frame or none.
    if (shownFrame_ == toolbarFrames_[i]) shownFrame_ = nullptr;
    toolbarFrames_.erase(toolbarFrames_.begin() + static_cast<std::ptrdiff_t>(i));
    toolbarMessengers_.erase(toolbarMessengers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Collects a frame for later use without showing it. ShowToolbarFrame hides only the frames in
// this list, so a frame that is to be shown has to pass through here first.
void TMainForm::AddToolbarFrame(TklComponentFrame* frame) {
  // A frame answers every broadcast; it is collected once.
  if (std::find(toolbarFrames_.begin(), toolbarFrames_.end(), frame) != toolbarFrames_.end()) return;
  TklMessenger* messenger = frame->GetMessenger();
  if (messenger) WatchToolbarFrame(messenger, true);
  toolbarFrames_.push_back(frame);
  // A nil messenger is stored as well. Leaving it out would shift the two lists against each
  // other, and the destructor skips nil entries for this reason.
  toolbarMessengers_.push_back(messenger);
  frame->SetAlign(TklAlign::Client);
  // Hidden before it gets its parent, so that the frame does not appear on the panel until
  // ShowToolbarFrame selects it.
  frame->SetVisible(false);
  frame->SetParent(ToolbarPanel);
}

int TMainForm::ToolbarFrameCount() const { return static_cast<int>(toolbarFrames_.size()); }

TklComponentFrame* TMainForm::ToolbarFrameAt(int index) const {
  // The access is checked: an index past the end throws std::out_of_range, and so does a negative
  // one, which the cast turns into a very large number.
  return toolbarFrames_.at(static_cast<std::size_t>(index));
}

void TMainForm::OnComponentFrameAvailable(TklEventObject*, TklSIGArgs* args) {
  // The signal carries its frame as the first argument. An argument that gives no component frame
  // ends as nil here and is ignored.
  auto* frame = args->Item(0).As<TklComponentFrame>();
  if (frame) AddToolbarFrame(frame);
}

// The single place that switches toolbar frames. It hides all collected frames first and then
// shows at most one, and it keeps the menu, the toolbar panel and the default tool bar in step
// with that choice.
void TMainForm::ShowToolbarFrame(TklComponentFrame* frame) {
  if (!ToolbarPanel) return;
  ToolbarPanel->SetHeight(kToolbarHeight);
  for (TklComponentFrame* each : toolbarFrames_) each->SetVisible(false);
  // Stored before the branch for nil, because UpdateDefaultToolBar reads shownFrame_ and would
  // otherwise still see the frame that was just hidden.
  shownFrame_ = frame;
  if (!frame) {
    SetMenu(DesignMainMenu);
    ToolbarPanel->SetVisible(false);
    UpdateDefaultToolBar();
    return;
  }
  // The frame's menu becomes the window's while its design window is active.
  if (frame->Menu()) SetMenu(frame->Menu());
  DefaultToolBar->SetVisible(false);
  frame->SetAlign(TklAlign::Client);
  frame->SetVisible(true);
  ToolbarPanel->SetVisible(true);
}

// The default tool bar shares DockPanel with the command dialog, so it shows only while no dialog
// is docked and no toolbar frame is shown. A docked control sits on ParameterPanel and does not
// count here.
void TMainForm::UpdateDefaultToolBar() { DefaultToolBar->SetVisible(!shownFrame_ && !dockedDialog_); }

// Connects or disconnects the three signals of a docked dialog. The control flag selects the
// handlers, so that a signal from the parameter side never undocks the command dialog and the
// other way round. Both directions must be called with the same flag for the handlers to match.
void TMainForm::WatchDockedDialog(TklDialogForm* dialog, bool connect, bool control) {
  TklMessenger* messenger = dialog->GetMessenger();
  if (!messenger) return;
  const TklHandler closed = control ? TklHandler(this, TKL_OPERATION(TMainForm, DockedControlClosed))
                                    : TklHandler(this, TKL_OPERATION(TMainForm, DockedDialogClosed));
  const TklHandler undock = control ? TklHandler(this, TKL_OPERATION(TMainForm, UndockControl))
                                    : TklHandler(this, TKL_OPERATION(TMainForm, UndockDialog));
  const TklHandler destroyed = control ? TklHandler(this, TKL_OPERATION(TMainForm, DockedControlDestroyed))
                                       : TklHandler(this, TKL_OPERATION(TMainForm, DockedDialogDestroyed));
  const TklSignalKey secondaryKey(dialog, TKL_OPERATION(TklDialogForm, SignalSecondary));
  const TklSignalKey closedKey(dialog, TKL_OPERATION(TklDialogForm, SignalClosed));
  // The first two signals come from the dialog and end in a normal undock. This one comes from its
  // messenger as the dialog goes, and its handler may only forget the pointer.
  const TklSignalKey destroyedKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed));
  if (connect) {
    messenger->ConnectHandler(GetMessenger(), secondaryKey, closed);
    messenger->ConnectHandler(GetMessenger(), closedKey, undock);
    messenger->ConnectHandler(GetMessenger(), destroyedKey, destroyed);
  } else {
    messenger->DisconnectHandler(GetMessenger(), secondaryKey, closed);
    messenger->DisconnectHandler(GetMessenger(), closedKey, undock);
    messenger->DisconnectHandler(GetMessenger(), destroyedKey, destroyed);
  }
}

// Swaps the dialog in DockPanel: the old one is undocked and unwatched before the new one is
// connected and docked. Nil only undocks. Given the dialog that is docked already, it undocks it
// and docks it again.
void TMainForm::SetDockedDialog(TklDialogForm* dialog) {
  // The dock panel changes its height below, which resizes the design views. The flag makes them
  // keep their scale meanwhile, and the last line of the method must take it back.
  SetKeepViewOnResize(true);
  if (dockedDialog_) {
    dockedDialog_->SetAlign(TklAlign::None);
    dockedDialog_->Undock();
    WatchDockedDialog(dockedDialog_, false, false);
  }
  dockedDialog_ = dialog;
  if (dialog) {
    WatchDockedDialog(dialog, true, false);
    DefaultToolBar->SetVisible(false);
    dialog->RestoreDesignBounds();
    dialog->SetDisplayPanel(DockPanel);
    dialog->BeforeDock();
    dialog->SetHandler(this);
    // Grows the panel only if its resting height is too small. With dockHeight_ 40 a dialog 60
    // high sets the panel to 62, while one 38 high needs exactly 40 and changes nothing.
    // dockHeight_ itself is kept for the time after the undock.
    if (dockHeight_ < dialog->DialogHeight() + 2) DockPanel->SetHeight(dialog->DialogHeight() + 2);
  } else {
    // Back to the resting height, which is the one the user last gave the panel with the splitter,
    // or the initial one.
    DockPanel->SetHeight(dockHeight_);
    UpdateDefaultToolBar();
  }
  SetKeepViewOnResize(false);
}

// Works like SetDockedDialog, but for ParameterPanel, and it leaves the panel's size alone. The
// two slots are independent, so a command dialog and a docked control can be present at once.
void TMainForm::SetDockedControl(TklDialogForm* dialog) {
  SetKeepViewOnResize(true);
  if (dockedControl_) {
    dockedControl_->SetAlign(TklAlign::None);
    dockedControl_->Undock();
    WatchDockedDialog(dockedControl_, false, true);
  }
  dockedControl_ = dialog;
  if (dialog) {
    WatchDockedDialog(dialog, true, true);
    DefaultToolBar->SetVisible(false);
    dialog->RestoreDesignBounds();
    dialog->SetDisplayPanel(ParameterPanel);
    dialog->BeforeDock();
    dialog->SetHandler(this);
  } else {
    UpdateDefaultToolBar();
  }
  SetKeepViewOnResize(false);
}

void TMainForm::DockedDialogClosed(TklEventObject*, TklSIGArgs*) { SetDockedDialog(nullptr); }
void TMainForm::UndockDialog(TklEventObject*, TklSIGArgs*) { SetDockedDialog(nullptr); }
void TMainForm::DockedControlClosed(TklEventObject*, TklSIGArgs*) { SetDockedControl(nullptr); }
void TMainForm::UndockControl(TklEventObject*, TklSIGArgs*) { SetDockedControl(nullptr); }
// Only the pointer is dropped. SetDockedDialog(nullptr) would call Undock on a dialog that is
// already being destroyed.
void TMainForm::DockedDialogDestroyed(TklEventObject*, TklSIGArgs*) { dockedDialog_ = nullptr; }
void TMainForm::DockedControlDestroyed(TklEventObject*, TklSIGArgs*) { dockedControl_ = nullptr; }

// Hands the main window's shared parts from one child to the next. The old child is released
// completely first, then the new one is connected, gets the manipulator and the editor, and has
// its dialog, control and toolbar frame shown.
void TMainForm::SetActiveChild(TMDICADChild* child) {
  // A closing child can still be activated as the area hands activation on;
  // its end would never be heard, so it never becomes the active child.
  if (child && (child->IsReleased() || !child->GetMessenger())) child = nullptr;
  if (child && child == activeChild_) {
    // Activated again (a click on the window in front): what it brought
    // is shown again, should anything have taken its place.
    if (shownFrame_ != child->GetToolbarFrame()) ShowToolbarFrame(child->GetToolbarFrame());
    // Even without a change of window the operations of the panel are brought up to date, since
    // the state they depend on may have changed since the last activation.
    child->UpdatePanelOperations();
    return;
  }
  if (TMDICADChild* old = activeChild_) {
    // The editor is taken back only if the child still holds this window's editor, so another one
    // it was given stays with it.
    if (old->DimensionEditor() == editor_) old->SetDimensionEditor(nullptr);
    // Only a dialog that belongs to the old child is undocked here. One docked by other code stays
    // until the new child's dialog replaces it.
    if (dockedDialog_ && dockedDialog_ == old->GetCommandDialog()) SetDockedDialog(nullptr);
    if (dockedControl_ && dockedControl_ == old->GetDockedControl()) SetDockedControl(nullptr);
    old->Deactivating();
    if (TklMessenger* messenger = old->GetMessenger()) {
      // These four disconnects mirror the four connects below and need the same keys and handlers.
      // The handlers act on activeChild_ and not on the sender, so a connection left behind would
      // let an inactive child refresh the display of the active one.
      messenger->DisconnectHandler(GetMessenger(), TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                                   TklHandler(this, TKL_OPERATION(TMainForm, ActiveChildDestroyed)));
      messenger->DisconnectHandler(GetMessenger(), TklSignalKey(old, TKL_OPERATION(TMDICADChild, SignalToolbarFrameChanged)),
                                   TklHandler(this, TKL_OPERATION(TMainForm, OnChildFrameChanged)));
      messenger->DisconnectHandler(GetMessenger(),
                                   TklSignalKey(old, TKL_OPERATION(TMDICADChild, SignalCommandDialogChanged)),
                                   TklHandler(this, TKL_OPERATION(TMainForm, OnChildCommandDialogChanged)));
      messenger->DisconnectHandler(GetMessenger(),
                                   TklSignalKey(old, TKL_OPERATION(TMDICADChild, SignalDockedControlChanged)),
                                   TklHandler(this, TKL_OPERATION(TMainForm, OnChildDockedControlChanged)));
    }
  }
  // Set before the calls below, because a signal that arrives during them is handled through
  // activeChild_ and has to find the new child there.
  activeChild_ = child;
  // Without a new child the toolbar frame shown last stays. ClearWhenNoDesignWindow removes it
  // once no design window is left.
  if (!child) return;
  if (TklMessenger* messenger = child->GetMessenger()) {
    messenger->ConnectHandler(GetMessenger(), TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)),
                              TklHandler(this, TKL_OPERATION(TMainForm, ActiveChildDestroyed)));
    messenger->ConnectHandler(GetMessenger(), TklSignalKey(child, TKL_OPERATION(TMDICADChild, SignalToolbarFrameChanged)),
                              TklHandler(this, TKL_OPERATION(TMainForm, OnChildFrameChanged)));
    messenger->ConnectHandler(GetMessenger(), TklSignalKey(child, TKL_OPERATION(TMDICADChild, SignalCommandDialogChanged)),
                              TklHandler(this, TKL_OPERATION(TMainForm, OnChildCommandDialogChanged)));
    messenger->ConnectHandler(GetMessenger(), TklSignalKey(child, TKL_OPERATION(TMDICADChild, SignalDockedControlChanged)),
                              TklHandler(this, TKL_OPERATION(TMainForm, OnChildDockedControlChanged)));
  }
  child->SetViewManipulator(ViewManipulatorPanel);
  // The child gets the panel as well as the manipulator on it. The manipulator is nil if the view
  // manipulation frame does not exist.
  child->LendViewManipulator(viewManipulationFrame_ ? viewManipulationFrame_->Manipulator() : nullptr);
  child->SetDimensionEditor(editor_);
  SetDockedDialog(child->GetCommandDialog());
  SetDockedControl(child->GetDockedControl());
  ShowToolbarFrame(child->GetToolbarFrame());
  // Comes last, when the editor, the dialogs and the frame are in place, so that the operations
  // are judged by the finished state.
  child->UpdatePanelOperations();
}

// The child is already being destroyed when this arrives, so nothing may be called on it. Dialogs
// it had docked report their own end through their own signals.
void TMainForm::ActiveChildDestroyed(TklEventObject*, TklSIGArgs*) { activeChild_ = nullptr; }

void TMainForm::OnChildFrameChanged(TklEventObject*, TklSIGArgs*) {
  // The child is asked for its present frame, as the signal's arguments are not used. The check
  // covers a signal that arrives after the active child was dropped.
  if (activeChild_) ShowToolbarFrame(activeChild_->GetToolbarFrame());
}

void TMainForm::OnChildCommandDialogChanged(TklEventObject*, TklSIGArgs*) {
  if (activeChild_) SetDockedDialog(activeChild_->GetCommandDialog());
}

void TMainForm::OnChildDockedControlChanged(TklEventObject*, TklSIGArgs*) {
  if (activeChild_) SetDockedControl(activeChild_->GetDockedControl());
}

void TMainForm::ClearWhenNoDesignWindow() {
  // Windows marked as going are not counted, so the frame and the dialogs can be cleared while the
  // last design window is still being freed and is still listed in the area.
  if (CADChildCount() > 0) return;
  ShowToolbarFrame(nullptr);
  SetDockedDialog(nullptr);
  SetDockedControl(nullptr);
}

// Passes the flag on to each counted design window. SetDockedDialog and SetDockedControl set it
// around their layout changes, so it must end as false or the views would go on keeping their
// scale at later resizes.
void TMainForm::SetKeepViewOnResize(bool keep) {
  keepViewOnResize_ = keep;
  for (int i = 0; i < CADChildCount(); ++i) CADChildAt(i)->SetKeepViewOnResize(keep);
}

// Children ---------------------------------------------------------------------------------

int TMainForm::ChildCount() const { return ClientArea->ChildCount(); }

TklPlatformForm* TMainForm::ChildAt(int index) const { return ClientArea->Child(index); }

// Counts the design windows that are still staying, unlike ChildCount, which counts everything in
// the area, including the transcript child once FormShow has added it.
int TMainForm::CADChildCount() const {
  int count = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    auto* child = dynamic_cast<TMDICADChild*>(ChildAt(i));
    if (child && !child->IsGoing() && child->IsDesignWindow()) ++count;
  }
  return count;
}

// The index runs over the same selection that CADChildCount counts, and nil is returned when it is
// out of range. The filter here and the one there have to be changed together, or loops over both
// would miss windows.
TMDICADChild* TMainForm::CADChildAt(int index) const {
  for (int i = 0; i < ChildCount(); ++i) {
    auto* child = dynamic_cast<TMDICADChild*>(ChildAt(i));
    // The index is lowered only for a window that passes the tests before it. For index 1 and the
    // windows transcript, design A, a going one and design B, A lowers it to 0, the going one
    // leaves it, and B is returned.
    if (child && !child->IsGoing() && child->IsDesignWindow() && index-- == 0) return child;
  }
  return nullptr;
}

// Saves without asking: a window with no file name is passed over, since its save would be a Save
// As.
void TMainForm::SaveAll() {
  for (int i = 0; i < ChildCount(); ++i) {
    auto* child = dynamic_cast<TMDICADChild*>(ChildAt(i));
    if (child && !child->IsGoing() && child->HasFileName()) child->Save();
  }
}

// Lists the area's windows from last to first, but puts the added views of a window directly
// before it. With the windows V1 and A in the area, and V1 an added view of A, the walk starts at
// A and gives V1, A; V1 is then met again and skipped.
std::vector<TklPlatformForm*> TMainForm::ClosingOrder() const {
  std::vector<TklPlatformForm*> order;
  std::unordered_set<const TklPlatformForm*> listed;
  // A std::function, because the step calls itself for views of views. A window is marked as
  // listed only after its views, so windows must not be added to each other in a ring.
  const std::function<void(TklPlatformForm*)> add = [&](TklPlatformForm* form) {
    if (!form || form->IsReleased() || listed.contains(form)) return;
    if (auto* cad = dynamic_cast<TMDICADChild*>(form)) {
      const std::vector<TMDICADChild*> views = cad->OpenAddedWindows();
      for (auto it = views.rbegin(); it != views.rend(); ++it) add(*it);
    }
    // A view of a view of this window may list it already.
    if (listed.insert(form).second) order.push_back(form);
  };
  for (int i = ChildCount() - 1; i >= 0; --i) add(ChildAt(i));
  return order;
}

// Works in two passes over one fixed list, first the answers and then the closing. False means
// that at least one window stays open, and the caller must not go on as if the area were empty.
bool TMainForm::CloseAllChildren() {
  // Closing changes the window order: take the list first.
  const std::vector<TklPlatformForm*> order = ClosingOrder();
  // An answer given for a close that stopped is not kept for the next.
  const auto forgetAnswers = [&order] {
    // This can run after some windows have closed, so released ones are passed over.
    for (TklPlatformForm* child : order)
      if (auto* mdi = dynamic_cast<TMDIChild*>(child); mdi && !mdi->IsReleased()) mdi->ForgetCloseAnswer();
  };
  // Every question first, so that Cancel anywhere leaves every window open.
  for (TklPlatformForm* child : order) {
    auto* mdi = dynamic_cast<TMDIChild*>(child);
    if (mdi && !mdi->AnswerCloseAhead()) {
      forgetAnswers();
      return false;
    }
  }
  for (TklPlatformForm* child : order) {
    child->Close();
    // State 1 means that the window refused to close. Windows earlier in the order are closed by
    // then and stay closed; the later ones are left open and lose their stored answers.
    if (auto* mdi = dynamic_cast<TMDIChild*>(child); mdi && mdi->CloseState() == 1) {
      forgetAnswers();
      return false;
    }
  }
  return true;
}

// Asks for the state of each child and not for an empty area, because a closed window may still be
// listed. State 2 counts as closing, any other state of an MDI child gives false, and an area
// without children gives true.
bool TMainForm::AllChildrenClosing() const {
  for (int i = 0; i < ChildCount(); ++i) {
    auto* mdi = dynamic_cast<TMDIChild*>(ChildAt(i));
    if (mdi && mdi->CloseState() != 2) return false;
  }
  return true;
}

void TMainForm::CloseActiveChild() {
  // Takes the area's active window and not activeChild_, so a window without a design, such as the
  // transcript child, can be closed too.
  if (TklPlatformForm* child = ClientArea->ActiveChild()) child->Close();
}

void TMainForm::RefreshDesignWindows() {
  for (int i = 0; i < CADChildCount(); ++i) {
    if (TklDesignManager* manager = CADChildAt(i)->GetDesignManager()) {
      // Regenerate has to come before RefreshDisplay, so that the display shows the new geometry.
      // Windows without a manager are skipped.
      manager->Regenerate();
      manager->RefreshDisplay();
    }
  }
}

void TMainForm::Cascade() { ClientArea->Cascade(); }
// The argument selects the direction: true tiles horizontally, false vertically.
void TMainForm::TileHorizontally() { ClientArea->Tile(true); }
void TMainForm::TileVertically() { ClientArea->Tile(false); }
void TMainForm::MinimizeAll() { ClientArea->MinimizeAll(); }
void TMainForm::ArrangeAll() { ClientArea->ArrangeIcons(); }

// Parameter editor ---------------------------------------------------------------------------

bool TMainForm::IsEditorVisible() const { return ParameterPanel->Visible(); }

// Changes the menu mark, the panel, its splitter and the operations together. Code that shows or
// hides ParameterPanel directly would leave the mark wrong, and the next click in the menu would
// then go the wrong way.
void TMainForm::SetEditorVisible(bool visible) {
  ViewShowEditor->SetChecked(visible);
  ParameterPanel->SetVisible(visible);
  Splitter1->SetVisible(visible);
  UpdateOperations();
}

void TMainForm::ToggleEditorVisibility() { SetEditorVisible(!IsEditorVisible()); }

void TMainForm::OnDimensionsAppeared(TklEventObject*, TklSIGArgs*) {
  // The number of visible rows decides. In an editor window a hidden panel appears with the first
  // rows and a visible one is never hidden. In other windows rows show a hidden panel, and the
  // rest depends on the visibility setting below.
  const bool any = editor_->VisibleRowCount() > 0;
  if (activeChild_ && activeChild_->IsEditorWindow()) {
    if (!IsEditorVisible()) SetEditorVisible(any);
    return;
  }
  if (any && !IsEditorVisible()) {
    SetEditorVisible(true);
    return;
  }
  // Reached when there are no rows or the panel is visible already. A setting other than 0 leaves
  // the panel as it is; with 0 it follows the rows, so going from three rows to none hides it.
  if (TklMainUtility::ParameterEditorVisibility()->Value() != 0) return;
  SetEditorVisible(any);
}

// A changed selection regenerates all counted design windows that have a manager, not just the
// active one.
void TMainForm::OnDimensionSelectionChanged(TklEventObject*, TklSIGArgs*) { RefreshDesignWindows(); }

bool TMainForm::CanClearDimensionSelection() const { return editor_->HasSelection(); }

void TMainForm::ClearDimensionSelection() { editor_->Editor()->ClearSelectedRows(); }

// Menus, dock panel, help ---------------------------------------------------------------------

void TMainForm::SubstituteInMenus(const std::string& placeholder, const std::string& value) {
  TklComponent::SubstituteInMenuTexts(this, placeholder, value);
}

void TMainForm::UpdateCaption() {
  SetCaption(TklVersion::ProductName() + " " + TklVersion::MajorVersionText() + "." + TklVersion::MinorVersionText());
}

void TMainForm::SaveConfiguration() {
  // The manager can be nil. That case is turned into a write error, so it takes the same path as a
  // failed save and is reported to the user.
  TklGlobalVariableManager* manager = TklGlobalVariableManager::Current();
  // A file that could not be written (locked with "-noconfig", or a write
  // that failed) is never reported as saved, and the reason follows.
  const TklResult<> saved = manager ? manager->SaveToFile() : TklResult<>(TklLoadError::CannotWriteFile({}, {}));
  if (!saved) {
    std::string text = MainFormState().ConfigNotSaved->GetText();
    // The lock is named as the reason where it applies, as it explains more than the failed write.
    // Without a manager the test stops at nil and the text of the error is used.
    text += "\n" + (manager && manager->IsFileLocked() ? MainFormState().ConfigLocked->GetText() : saved.Reason().Text());
    ShowFailureMessage(text);
    return;
  }
  std::string text = MainFormState().ConfigSaved->GetText();
  if (TklGBLUtility::SaveConfigurationOn()) text += MainFormState().ConfigOptionEnabled->GetText();
  ShowMessageDialog(text, TklMessageType::Information, MessageButtonOK);
}

// FormShow creates one of the two transcript forms, so one of the branches below runs. Before the
// first show both are nil and the call does nothing.
void TMainForm::ShowTranscript() {
  // Asked for, so in front and with the focus; a flush only shows it.
  if (transcriptWindow_) {
    transcriptWindow_->ShowWindow();
    transcriptWindow_->BringToFront();
  }
  if (transcriptChild_) {
    transcriptChild_->ShowUsable();
    transcriptChild_->BringToFront();
  }
}

void TMainForm::DockPanelSplitterCanResize(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // The comparison is strict: a height equal to kSmallestDockHeight is refused as well.
  args.Accept = args.NewSize > kSmallestDockHeight;
}

// Remembers the height the user chose, also while a dialog is docked. SetDockedDialog(nullptr)
// returns to it later.
void TMainForm::DockPanelSplitterMoved(TklPlatformComponent*, TklPlatformEventArgs&) { dockHeight_ = DockPanel->Height(); }

void TMainForm::DockPanelDockDrop(TklDialogForm* dialog) {
  dialog->SetParent(DockPanel);
  dialog->SetAlign(TklAlign::Client);
  dialog->SetWidth(DockPanel->Width());
  // Enlarges the panel for a tall dialog without touching dockHeight_, so the panel returns to its
  // resting height when the dialog is undocked.
  if (DockPanel->Height() < dialog->DialogHeight()) DockPanel->SetHeight(dialog->DialogHeight());
}

bool TMainForm::DoMouseWheel(TklShiftState shift, int delta, int x, int y) {
  // The active child gets the wheel first, with the pointer's position. Only a turn it does not
  // take goes on to the form's own handling.
  if (activeChild_ && TklMessengerForm::RouteMouseWheel(shift, delta, activeChild_, x, y)) return true;
  return TklMessengerOperationForm::DoMouseWheel(shift, delta, x, y);
}

std::string TMainForm::HelpKeywordCurrent() const {
  if (activeChild_) {
    // The active child's keyword comes before the window's own, and an empty one counts as having
    // none.
    const std::string keyword = activeChild_->GetHelpKeywordCurrent();
    if (!keyword.empty()) return keyword;
  }
  return TklMessengerOperationForm::GetHelpKeywordCurrent();
}

// Goes through Close and not straight to the end of the program, so FormClose still asks the
// windows and can keep the program open.
void TMainForm::FileExit1Execute(TklPlatformComponent*, TklPlatformEventArgs&) { Close(); }
void TMainForm::SaveConfiguration1Click(TklPlatformComponent*, TklPlatformEventArgs&) { SaveConfiguration(); }
void TMainForm::OptionsClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklMainUtility::Instance()->ShowOptions();
}

void TMainForm::PrinterSetup1Click(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPrinter* printer = TklPrinter::GetPrinter();
  TklPlatformPrinterSetupDialog dialog(printer->Platform());
  // A PDF file that cannot be written there is refused while the set-up
  // is still open, with the reason.
  dialog.SetFileCheck(&TklPrintJob::AcceptSetupFile);
  if (!dialog.Execute()) return;
  // The set-up is kept as soon as the dialog is accepted. The question below is only about the
  // pages of open designs, so answering No does not undo the set-up, and without design windows it
  // is not asked.
  printer->KeepSetup();
  if (CADChildCount() == 0) return;
  const TklText* question = MainFormState().ResetPrinterPages;
  // The keyed text is used if StartModule has created it, else the same words in plain form.
  if (ShowMessageDialog(question ? question->GetText() : "Reset and arrange all printer page sizes?",
                        TklMessageType::Confirmation, MessageButtonYes | MessageButtonNo) == ModalResultYes)
    printer->NotifySetupChanged();
}
void TMainForm::ShowTranscript1Click(TklPlatformComponent*, TklPlatformEventArgs&) { ShowTranscript(); }
void TMainForm::ViewShowEditorClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetEditorVisible(!ViewShowEditor->Checked());
}
void TMainForm::PropertyCrossImageClick(TklPlatformComponent*, TklPlatformEventArgs&) { SetEditorVisible(false); }
void TMainForm::WindowCascadeClick(TklPlatformComponent*, TklPlatformEventArgs&) { Cascade(); }
void TMainForm::WindowTileHorizontalClick(TklPlatformComponent*, TklPlatformEventArgs&) { TileHorizontally(); }
void TMainForm::WindowTileVerticalClick(TklPlatformComponent*, TklPlatformEventArgs&) { TileVertically(); }
void TMainForm::WindowMinimizeAllClick(TklPlatformComponent*, TklPlatformEventArgs&) { MinimizeAll(); }
void TMainForm::WindowArrangeClick(TklPlatformComponent*, TklPlatformEventArgs&) { ArrangeAll(); }

// Showing, activating and closing ----------------------------------------------------------------

void TMainForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The window can be shown more than once. The transcript that exists after the first time also
  // keeps the start-up file below from being opened again.
  if (transcriptWindow_ || transcriptChild_) return;
  const QDateTime now = QDateTime::currentDateTime();
  if (TklMainUtility::MDITranscript()->Value() != 0) {
    transcriptWindow_ = TklMessengerForm::Create<TTranscriptWindowForm>(this);
    // The transcript is made the current one before the session line is written, and SessionOpened
    // is called here directly with the time taken at the start of this method.
    TqnTranscript::SetCurrent(transcriptWindow_->Transcript());
    transcriptWindow_->SessionOpened(now);
  } else {
    transcriptChild_ = TklMessengerForm::Create<TTranscriptChildForm>(this);
    ClientArea->AddChild(transcriptChild_);
    // Set before Show, because showing this form writes the first line and the transcript should
    // be the current one by then.
    TqnTranscript::SetCurrent(transcriptChild_->Transcript());
    // Showing writes the session-opened line.
    transcriptChild_->Show();
    // Minimized only after it was shown, so the session line is written although the window starts
    // out of the way.
    transcriptChild_->SetWindowState(TklWindowState::Minimized);
  }
  // A design named on the command line that cannot be opened is told once
  // the main window is on the screen, so the user sees whose message it is.
  if (TklResult<> opened = TklPartCADComponentFrame::OpenStartupFileInAllFrames(); !opened)
    WhenOnScreen(
        [reason = opened.Reason()] { ShowFailureMessage(TklPartCADComponentFrame::LoadFailedText(reason)); });
}

void TMainForm::FormActivate(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklApplication* application = TklApplication::Instance();
  // Activation comes each time the user returns to the window, while the start-up steps below
  // belong to the first time only.
  if ((application && application->IsTerminating()) || activatedOnce_) return;
  // Set before the work is queued and not inside it, so a second activation that arrives before
  // the event loop gets there does not queue it again.
  activatedOnce_ = true;
  // Asked from the event loop, never inside the window system's activation
  // that told this form: a modal run in there lets windows come and go while
  // Qt still holds the window the activation left, and freed it crashes Qt.
  WhenOnScreen([] {
    // Asked a second time, because the program may have started to end between the queueing and
    // this call.
    TklApplication* running = TklApplication::Instance();
    if (running && running->IsTerminating()) return;
    TStartupOptionsForm::ShowUnlessDisabled();
    TklMainFormWeb::FirstActivation();
  });
}

void TMainForm::FormClose(TklPlatformComponent*, TklPlatformEventArgs& args) {
  // The first call fails when a window refuses to close. The second catches an MDI child that is
  // in the area but not closing, for example one opened while the others were being closed. In
  // both cases None keeps the main window open.
  if (!CloseAllChildren() || !AllChildrenClosing()) {
    args.Action = TklCloseAction::None;
    return;
  }
  // The next start opens the window where it stands now.
  TklWindowPlacement::KeepMain(*this);
  // The session's last line is written before the shutdown is announced and while the transcript
  // form still exists.
  if (transcriptChild_) transcriptChild_->SessionClosed(QDateTime::currentDateTime());
  if (TklApplication* application = TklApplication::Instance()) application->NotifyShutdown();
  // From here the services find no window and do nothing, so code that runs during the shutdown
  // cannot work on the closing form. The destructor clears the entry as well, for a window that
  // goes without this close.
  MainFormState().Window = nullptr;
  if (TklPlatformApplication* platform = TklPlatformApplication::Instance()) platform->Terminate();
}

// Texts and help ---------------------------------------------------------------------------------

const TklText* TMainForm::ConfigSavedText() { return MainFormState().ConfigSaved; }
const TklText* TMainForm::ConfigOptionEnabledText() { return MainFormState().ConfigOptionEnabled; }

// Creates the texts, sets the hook for failed automatic saves and installs the services. It needs
// no window, and services called before one is registered do nothing or return nil or 0.
void TMainForm::StartModule() {
  TklMainFormTexts& texts = MainFormState();
  texts.ResetPrinterPages = CurrentTextClass::CreateText("RESET_AND_ARRANGE_ALL_PRINTER_PAGE_SIZES_STR",
                                                         "Reset and arrange all printer page sizes?");
  texts.ConfigSaved =
      CurrentTextClass::CreateText("CURRENT_CONFIG_FILE_SAVED_STR", "The current configuration has been saved.");
  texts.ConfigOptionEnabled = CurrentTextClass::CreateText(
      "SAVE_CONFIG_OPTION_ENABLED_STR",
      "The <Save Configuation> option is currently enabled in the Options|General dialog. Options are therefore "
      "automatically saved on exit from the program.");
  texts.ConfigNotSaved =
      CurrentTextClass::CreateText("CURRENT_CONFIG_FILE_NOT_SAVED_STR", "The current configuration could not be saved.");
  texts.ConfigLocked = CurrentTextClass::CreateText(
      "CONFIG_FILE_LOCKED_STR", "The program was started with -noconfig: the configuration file is not written.");
  texts.SettingsNotSaved = CurrentTextClass::CreateText(
      "SETTINGS_NOT_SAVED_STR", "The settings could not be saved; the changes hold until the program ends.");
  // A change whose automatic save failed is told once, with why.
  TklGlobalVariableManager::SetAutoSaveFailureHook([](const TklLoadError& reason) {
    // The text is looked up when a save fails and not when the hook is set, so the hook depends on
    // the module's texts for as long as it is installed.
    ShowFailureMessage(MainFormState().SettingsNotSaved->GetText() + "\n" + reason.Text());
  });
  texts.New = CurrentTextClass::CreateText("NEW_STR", "New");
  texts.Open = CurrentTextClass::CreateText("OPEN_STR", "Open");
  texts.Browser = CurrentTextClass::CreateText("BROWSER_STR", "Browser");
  texts.Cascade = CurrentTextClass::CreateText("CASCADE_WINDOWS_STR", "Cascade the windows.");
  texts.TileHorizontally =
      CurrentTextClass::CreateText("TILE_WINDOWS_HORIZONTALLY_STR", "Tile the windows horizontally.");
  texts.TileVertically = CurrentTextClass::CreateText("TILE_WINDOWS_VERTICALLY_STR", "Tile the windows vertically.");
  texts.MinimizeAll = CurrentTextClass::CreateText("MINIMIZE_ALL_WINDOWS_STR", "Minimize all windows.");
  texts.ArrangeAll = CurrentTextClass::CreateText("ARRANGE_ALL_WINDOWS_STR", "Arrange all windows.");
  texts.SaveAll = CurrentTextClass::CreateText("SAVE_ALL_ALL_OPEN_DESIGNS_STR", "Save all open designs.");
  texts.Close = CurrentTextClass::CreateText("CLOSE_ACTIVE_WINDOW_STR", "Close the active window.");
  texts.CloseAll = CurrentTextClass::CreateText("CLOSE_OPEN_WINDOWS_STR", "Close all open windows.");
  texts.Exit = CurrentTextClass::CreateText("EXIT_THE_PROGRAM_STR", "Exit the program.");
  TklMainUtility::SetInstance(std::make_unique<TklMainFormUtility>());
}

void TMainForm::StopModule() {
  // Taken off with the module, because the hook reads the module's texts.
  TklGlobalVariableManager::SetAutoSaveFailureHook(nullptr);
  TklMainUtility::SetInstance(nullptr);
}

// Related items share a context: New and Open have one, the five items that arrange windows
// another. Constructed calls this once the menu items exist.
void TklMainFormHelp::Apply(TMainForm* form) {
  form->New1->SetHelpContext(72);
  form->Open1->SetHelpContext(72);
  form->ViewShowEditor->SetHelpContext(107);
  form->Options->SetHelpContext(151);
  for (TklPlatformMenuItem* item : {form->WindowCascade1, form->WindowTileHorizontal1, form->WindowTileVertical1,
                                    form->WindowMinimizeAll1, form->WindowArrangeAll1})
    item->SetHelpContext(155);
  for (TklPlatformMenuItem* item : {form->File1, form->View1, form->Help1, form->Test1}) item->SetHelpContext(0);
}

// Services -----------------------------------------------------------------------------------------

namespace {
// Runs the call on the registered window and does nothing without one. The services below that
// return no value go through this check, so they can be called before the window is built and
// after it has closed.
template <class Call>
void WithMainForm(Call call) {
  if (TMainForm* form = TMainForm::Instance()) call(*form);
}
}  // namespace

void TklMainFormUtility::SaveConfiguration() { WithMainForm([](TMainForm& f) { f.SaveConfiguration(); }); }
void TklMainFormUtility::SaveAll() { WithMainForm([](TMainForm& f) { f.SaveAll(); }); }
void TklMainFormUtility::Cascade() { WithMainForm([](TMainForm& f) { f.Cascade(); }); }
void TklMainFormUtility::TileHorizontally() { WithMainForm([](TMainForm& f) { f.TileHorizontally(); }); }
void TklMainFormUtility::TileVertically() { WithMainForm([](TMainForm& f) { f.TileVertically(); }); }
void TklMainFormUtility::MinimizeAll() { WithMainForm([](TMainForm& f) { f.MinimizeAll(); }); }
void TklMainFormUtility::ArrangeAll() { WithMainForm([](TMainForm& f) { f.ArrangeAll(); }); }
// Only asks the window to close. The program goes on if a window refuses in FormClose.
void TklMainFormUtility::ExitProgram() { WithMainForm([](TMainForm& f) { f.Close(); }); }
void TklMainFormUtility::CloseWindow() { WithMainForm([](TMainForm& f) { f.CloseActiveChild(); }); }
// The result is dropped, so a caller is not told when the user cancelled and windows stayed open.
void TklMainFormUtility::CloseAllWindows() { WithMainForm([](TMainForm& f) { (void)f.CloseAllChildren(); }); }
void TklMainFormUtility::RefreshDesignWindows() { WithMainForm([](TMainForm& f) { f.RefreshDesignWindows(); }); }
void TklMainFormUtility::ShowTranscript() { WithMainForm([](TMainForm& f) { f.ShowTranscript(); }); }
void TklMainFormUtility::ToggleEditorVisibility() { WithMainForm([](TMainForm& f) { f.ToggleEditorVisibility(); }); }
void TklMainFormUtility::SetEditorVisible(bool visible) {
  WithMainForm([visible](TMainForm& f) { f.SetEditorVisible(visible); });
}
void TklMainFormUtility::SetActiveChild(TMDICADChild* child) {
  WithMainForm([child](TMainForm& f) {
    // The window the program acts on is the one in front: a window of the
    // document area made active from code comes to the front first, which
    // activates it from there.
    if (child && TklPlatformMDIArea::AreaOf(child) == f.ClientArea && f.ClientArea->FrontChild() != child)
      f.ClientArea->ActivateChild(child);
    // Called in every case, also for nil and for windows outside the area. If bringing the window
    // to the front has made it active already, this takes the short path for the child that is
    // active and only refreshes it.
    f.SetActiveChild(child);
  });
}
void TklMainFormUtility::ClearWhenNoDesignWindow() { WithMainForm([](TMainForm& f) { f.ClearWhenNoDesignWindow(); }); }
void TklMainFormUtility::UpdateOperations() {
  WithMainForm([](TMainForm& f) {
    f.UpdateOperations();
    // The main window's operations and those of the design panel are separate sets, so both are
    // updated.
    if (TMDICADChild* child = f.GetActiveChild()) child->UpdatePanelOperations();
  });
}
void TklMainFormUtility::ClearDimensionSelection() { WithMainForm([](TMainForm& f) { f.ClearDimensionSelection(); }); }
void TklMainFormUtility::UpdateCaption() { WithMainForm([](TMainForm& f) { f.UpdateCaption(); }); }
void TklMainFormUtility::AddDesignWindow(TMDICADChild* child) {
  // A design is worked on at a size that shows it: at least half the
  // document area.
  WithMainForm([child](TMainForm& f) {
    f.ClientArea->AddChild(child, TklPlatformMDIArea::TklChildSize::MostOfTheArea);
  });
}
TklPlatformComponent* TklMainFormUtility::DesignWindowOwner() const { return TMainForm::Instance(); }
// Returns nil without a registered window, as the two services below do, so callers have to check
// the pointer before they use it.
TklProgress* TklMainFormUtility::BarProgress() const {
  TMainForm* form = TMainForm::Instance();
  return form ? form->MainBarProgress() : nullptr;
}
TSelectObjectsForm* TklMainFormUtility::SelectObjectsForm() const {
  TMainForm* form = TMainForm::Instance();
  return form ? form->GetSelectObjectsForm() : nullptr;
}

TklPlatformFileDialog* TklMainFormUtility::DXFSaveDialog() const {
  TMainForm* form = TMainForm::Instance();
  return form ? form->DXFSaveDialog : nullptr;
}

int TklMainFormUtility::ChildWindowCount() const {
  TMainForm* form = TMainForm::Instance();
  return form ? form->ChildCount() : 0;
}

// Without a window the count is 0, the same answer as for a window without designs.
int TklMainFormUtility::CADChildWindowCount() const {
  TMainForm* form = TMainForm::Instance();
  return form ? form->CADChildCount() : 0;
}

void TklMainFormUtility::ShowStatusText(const std::string& text) {
  WithMainForm([&text](TMainForm& f) { f.StatusBar->SetSimpleText(text); });
}

void TklMainFormUtility::PrinterSetup() {
  WithMainForm([](TMainForm& f) {
    // Runs the same handler as the menu item. It ignores the sender and the arguments, so empty
    // ones are enough.
    TklPlatformEventArgs args;
    f.PrinterSetup1Click(&f, args);
  });
}
