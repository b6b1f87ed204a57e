/*
 * Shows one design in a drawing system and offers the commands that act on it. The panel owns a
 * design manager and a CAD system, introduces them to each other, and only watches its toolbar
 * frame and dimension editor, which can go before it does. Signals of these parts arrive at the
 * On... handlers, which pass state on to the system, re-fire a signal of the panel's own, or
 * refresh the operations. Conditions and operations live in tables that are rebuilt as a whole
 * when the manager or the frame changes. Initialize must run first, since much of the code uses
 * the CAD system without asking whether there is one.
 */
#include "views/KelDesignCADPanel.h"

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelDrawPacket.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"
#include "foundation/KelFile.h"
#include "foundation/KelText.h"
#include "foundation/KelUtility.h"
#include "model/KestAssembly.h"
#include "model/KestParts.h"
#include "platform/KelPlatformMDI.h"
#include "ui/KelApplication.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelMessengerPopupMenu.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelIconManager.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// The initialized panels, in the order they were initialized. The list is a function's static, so
// it is made on first use and does not depend on the order in which other globals are constructed.
// Initialize adds a panel and the destructor takes it out.
std::vector<TklDesignCADPanel*>& LivePanels() {
  static std::vector<TklDesignCADPanel*> panels;
  return panels;
}

// Identities of the panel's conditions and operations.
const char kAlways = 0, kNever = 0, kNotISO = 0, kNotXY = 0, kNotXZ = 0, kNotYZ = 0, kNotXYPlane = 0, kNotXZPlane = 0,
           kNotYZPlane = 0, kHasSelectedDimensions = 0, kCanCloseTab = 0, kHasAddedTabs = 0, kCanUndo = 0, kCanRedo = 0,
           kCanDeleteDimensions = 0, kIsNoneHide = 0, kIsIndividualHide = 0, kIsCombinedHide = 0,
           kShowNoneEnabled = 0, kShowIndividualEnabled = 0, kShowCombinedEnabled = 0, kIsShowNone = 0,
           kIsShowIndividual = 0, kIsShowCombined = 0, kCanZoomSelected = 0;
// Only the address of each of these counts, not its value. Separate objects have separate
// addresses, so &kUndoOp and &kRedoOp differ although both hold 0. An operation finds its
// condition by such an address, so two conditions must not share one constant.
const char kZoomExtentsOp = 0, kZoomWindowOp = 0, kPanOp = 0, kZoomInOp = 0, kZoomOutOp = 0, kZoomSelectedOp = 0,
           kPanLeftOp = 0, kPanRightOp = 0, kPanUpOp = 0, kPanDownOp = 0, kISOOp = 0, kXYOp = 0, kXZOp = 0, kYZOp = 0,
           kXYPlaneOp = 0, kXZPlaneOp = 0, kYZPlaneOp = 0, kDeleteDimensionsOp = 0, kExpandOp = 0, kCollapseOp = 0,
           kCloseTabOp = 0, kCloseAllTabsOp = 0, kUndoOp = 0, kRedoOp = 0, kNoneHideOp = 0, kIndividualHideOp = 0,
           kCombinedHideOp = 0, kShowNoneOp = 0, kShowIndividualOp = 0, kShowCombinedOp = 0;

// One translatable text: Key names it, Default is its wording without a language file, and Text is
// there only between StartModule and StopModule.
struct TklPanelText {
  const char* Key;
  const char* Default;
  TklText* Text = nullptr;
};

// Operation descriptions in declaration order, then the panel's other texts.
std::vector<TklPanelText>& PanelTexts() {
  // The order is a contract with DefineOperations, which takes the first 30 entries by position,
  // one for each operation it adds. An entry put in, removed or moved here without the same change
  // there shifts the descriptions of the operations after it.
  static std::vector<TklPanelText> texts{
      {"ZOOM_TO_DESIGN_EXTENTS_STR", "Zoom to design extents."},
      {"ZOOM_TO_SELECTED_WINDOW_STR", "Zoom to selected window."},
      {"PAN_WINDOW_STR", "Pan the window."},
      {"ZOOM_IN_TO_WINDOW_STR", "Zoom in to the window."},
      {"ZOOM_OUT_TO_WINDOW_STR", "Zoom out to the window."},
      {"ZOOM_IN_TO_SELECTED_PARTS_STR", "Zoom in to the selected parts."},
      // Panning left has no key of its own: it reads as panning right until
      // a language file rewords it.
      {"PAN_RIGHT_STR", "Pan Right"},
      {"PAN_RIGHT_STR", "Pan Right"},
      {"PAN_UP_STR", "Pan Up"},
      {"PAN_DOWN_STR", "Pan Down"},
      {"CHANGE_TO_ISOMETRIC_VIEW_STR", "Change to isometric view."},
      {"CHANGE_TO_XY_VIEW_STR", "Change to XY view."},
      {"CHANGE_TO_XZ_VIEW_STR", "Change to XZ view."},
      {"CHANGE_TO_YZ_VIEW_STR", "Change to YZ view."},
      {"CHANGE_TO_XY_CURSOR_PLANE_STR", "Change to XY cursor plane."},
      {"CHANGE_TO_XZ_CURSOR_PLANE_STR", "Change to XZ cursor plane."},
      {"CHANGE_TO_YZ_CURSOR_PLANE_STR", "Change to YZ cursor plane."},
      {"DELETE_SELECTED_DIMENSIONS_STR", "Delete the selected dimensions."},
      {"EXPAND_ALL_DIMENSIONS_STR", "Expand all dimensions."},
      {"COLLAPSE_ALL_DIMENSIONS_STR", "Collapse all dimensions."},
      {"CLOSE_ACTIVE_TAB_PAGE_STR", "Close the active tab page."},
      {"CLOSE_ALL_ADDED_TAB_PAGES_STR", "Close all added tab pages."},
      {"UNDO_STR", "Undo"},
      {"REDO_STR", "Redo"},
      {"NONE_HIDE_STR", "No hiding"},
      // Reads "Combined hide" as it always has; a language file can reword it.
      {"INDIVIDUAL_HIDE_STR", "Combined hide"},
      {"COMBINED_HIDE_STR", "Combine hide"},
      {"SHOW_NONE_HIDE_STR", "Show no hidden lines"},
      {"SHOW_INDIVIDUAL_HIDE_STR", "Show individual object hidden lines"},
      {"SHOWCOMBINED_HIDE_STR", "Show combined object hidden lines"},
      {"CN_DELETE_SELECTED_DIMENSIONS_STR", "Can delete selected dimensions."},
      {"FILES_STR", "Files"},
      {"OPEN_STR", "Open"},
  };
  // Handed out by reference, because StartModule and StopModule write the Text pointers into these
  // very entries.
  return texts;
}

// The entry right after the 30 operation descriptions, which take 0 to 29. A new operation with
// its text moves this to 31.
constexpr std::size_t kCanDeleteDimensionsText = 30;

// Falls back to the default wording before StartModule and after StopModule, when Text is null.
// The words are returned as a string of their own, so a table filled earlier keeps its wording
// until BuildOperations runs again. The index is not checked against the table.
std::string PanelText(std::size_t index) {
  const TklPanelText& entry = PanelTexts()[index];
  return entry.Text ? entry.Text->GetText() : entry.Default;
}

// Compares all sixteen elements exactly, with no tolerance: a view turned by the smallest amount
// no longer counts as the standard one, and ViewIsNot then offers that standard view again.
bool SameMatrix(const TqmMatrixRec& a, const TqmMatrixRec& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (a.M[i][j] != b.M[i][j]) return false;
  return true;
}

}  // namespace

// Makes a bare panel without a drawing system; Initialize builds that and the operations.
TklDesignCADPanel::TklDesignCADPanel(TklPlatformComponent* owner) : TklMessengerOperationPanel(owner) {
  SetBevelOuter(TklPanelBevel::None);
}

// Takes the panel apart in an order that lets no part call back into it or keep a pointer to
// something gone: first the hooks and handlers that hold this panel, then the manager's signals,
// the editor, the manager, and the CAD system last.
TklDesignCADPanel::~TklDesignCADPanel() {
  // The drawing panel may outlive this panel by a resize.
  if (system_) system_->SetResizedHook(nullptr);
  // The application holds one escape handler, which Activated of another panel may have taken over
  // since; it is cleared only while it is still this panel's.
  if (TklApplication* application = TklApplication::Instance(); application && application->IsEscapeHandler(this))
    application->ClearEscapeHandler();
  if (frame_) {
    // The frame is shared and may already show another panel, whose link must stay.
    if (frame_->GetDesignPanel() == this) frame_->SetDesignPanel(nullptr);
    // The quiet form only stops watching the frame. SetToolbarFrame would also fire a signal and
    // rebuild the operations of a panel that is being destroyed.
    SetToolbarFrameQuietly(nullptr);
  }
  if (manager_) {
    // Disconnected before the design is deleted, so that nothing the manager signals from here on
    // reaches this panel's handlers.
    ConnectDesignManager(manager_.get(), false);
    Assemblytyp* design = manager_->GetDesign();
    // The design is deleted here only when ownsDesign_ is set; otherwise it belongs to someone
    // else and lives on.
    if (ownsDesign_ && design) delete design;
  }
  if (editor_) {
    // Must come before editor_ is cleared, since the signal keys to disconnect are made from
    // editor_.
    WatchEditor(false);
    editor_->Reset();
    editor_ = nullptr;
  }
  // The manager holds a plain pointer to the CAD system, so it is told to let go and is destroyed
  // before the system is.
  if (manager_) manager_->SetCADSystem(nullptr);
  manager_.reset();
  if (system_) ConnectCADSystem(false);
  system_.reset();
  // Does nothing for a panel that was never initialized, as remove then finds no entry.
  auto& panels = LivePanels();
  panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

// Creates the translatable texts for all panels at once, as the table is shared. Panels built
// earlier show the new wording only after their next BuildOperations.
void TklDesignCADPanel::StartModule() {
  for (TklPanelText& entry : PanelTexts()) entry.Text = CurrentTextClass::CreateText(entry.Key, entry.Default);
}

// Drops the pointers without deleting the texts; PanelText then answers with the defaults.
void TklDesignCADPanel::StopModule() {
  for (TklPanelText& entry : PanelTexts()) entry.Text = nullptr;
}

int TklDesignCADPanel::PanelCount() { return static_cast<int>(LivePanels().size()); }

// An index out of range throws std::out_of_range. A negative one does too, because the cast turns
// it into a huge value: -1 becomes the largest std::size_t.
TklDesignCADPanel* TklDesignCADPanel::PanelAt(int index) { return LivePanels().at(static_cast<std::size_t>(index)); }

// Redraw goes straight to the CAD system. Initialize lists a panel only after BuildView has given
// it one.
void TklDesignCADPanel::RepaintAll() {
  for (TklDesignCADPanel* panel : LivePanels()) panel->Redraw();
}

// Makes the panel usable. The steps build on each other: the view comes before its signals are
// connected, and both before the operations, whose hide conditions read the system's draw options.
// The panel enters the shared list at the end, when RepaintAll can draw it.
void TklDesignCADPanel::Initialize() {
  // The frame's controls are shared by the windows of its design type:
  // only the window in front sets them, however its operations come to be
  // refreshed (a command ending, the focus moving into a window behind).
  GetOperationComponents()->SetRefreshGate([this] { return IsInFrontWindow(); });
  // The panel listens to its own signal here, so a refresh of its operations comes back through
  // OnOperationsUpdated, which brings the shared frame up to date.
  GetMessenger()->ConnectHandler(
      GetMessenger(), TklSignalKey(this, TKL_OPERATION(TklMessengerOperationPanel, SignalOperationsUpdated)),
      TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnOperationsUpdated)));
  // Hears of executed operations, so that an edit made by one of them is recorded in
  // OnOperationExecuted.
  GetOperationsManager()->ConnectHandler(
      GetMessenger(), TklSignalKey(GetOperationsManager(), TKL_OPERATION(TklOperationsManager, SignalExecuted)),
      TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnOperationExecuted)));
  BuildView();
  ConnectCADSystem(true);
  // The hide-mode operations switch on as well as off.
  system_->GetDrawOptions()->SetTogglePermitted(true);
  BuildOperations();
  // Looked up first so that a second call does not list the panel twice; the destructor and
  // RepaintAll count on one entry a panel.
  auto& panels = LivePanels();
  if (std::find(panels.begin(), panels.end(), this) == panels.end()) panels.push_back(this);
}

// Creates the isometric drawing system and lets its panel fill this one. The new system is not
// connected to the handlers yet; Initialize does that next.
void TklDesignCADPanel::BuildView() {
  auto system = std::make_unique<TklISOPanelCADSystem>(this);
  system->Panel()->SetParent(this);
  system->Panel()->SetAlign(TklAlign::Client);
  SetCADSystem(std::move(system));
}

// Replaces the drawing system and takes ownership of the new one. The old one is disconnected
// while it still exists, and the manager is given the new pointer. The new system's signals are
// not connected here: the caller does so with ConnectCADSystem(true), as Initialize does after
// BuildView.
void TklDesignCADPanel::SetCADSystem(std::unique_ptr<TklPanelCADSystem> system) {
  if (system_) ConnectCADSystem(false);
  system_ = std::move(system);
  if (manager_) manager_->SetCADSystem(system_.get());
}

// Signals ---------------------------------------------------------------------------------------

void TklDesignCADPanel::Fire(const TklSignalKey& signal, TklSIGArgs* callerArgs, TklObject* argument) {
  // The caller's arguments are given up first and never read. Receivers get a fresh set holding
  // just the argument, or an empty set when it is null, as when SignalToolbarFrameChanged is fired
  // with no frame.
  ReleaseSignalArgs(callerArgs);
  FireSignal(argument ? TklSIGArgs::TakeOne(argument) : TklSIGArgs::TakeEmpty(), signal);
}

// Defines a method that fires the signal of the same name: the method itself, paired with this
// panel, makes the key that receivers connect to. The argument is evaluated anew at each call, so
// receivers see the editor, frame or dialog of that moment.
#define KEL_PANEL_SIGNAL(Name, Argument)                                                                    \
  void TklDesignCADPanel::Name(TklSIGArgs* callerArgs) {                                                    \
    Fire(TklSignalKey(this, TKL_OPERATION(TklDesignCADPanel, Name)), callerArgs, Argument);                \
  }
KEL_PANEL_SIGNAL(SignalViewChanged, nullptr)
KEL_PANEL_SIGNAL(SignalViewKindChanged, nullptr)
KEL_PANEL_SIGNAL(SignalDesignAttached, nullptr)
KEL_PANEL_SIGNAL(SignalDimensionsAppeared, editor_)
KEL_PANEL_SIGNAL(SignalToolbarFrameChanged, frame_)
KEL_PANEL_SIGNAL(SignalCommandDialogChanged, manager_ ? manager_->GetDialogForm() : nullptr)
KEL_PANEL_SIGNAL(SignalDockedControlChanged, nullptr)
KEL_PANEL_SIGNAL(SignalNameChanged, nullptr)
KEL_PANEL_SIGNAL(SignalCaptionChanged, nullptr)
KEL_PANEL_SIGNAL(SignalCommandRefreshed, nullptr)
KEL_PANEL_SIGNAL(SignalDimensionPicked, system_ ? system_->GetSelectedDimension() : nullptr)
#undef KEL_PANEL_SIGNAL

// Wiring ----------------------------------------------------------------------------------------

void TklDesignCADPanel::ConnectDesignManager(TklDesignManager* manager, bool connect) {
  // One list of signals serves both directions, so what is connected is also what gets
  // disconnected. A signal added below needs no second entry. The manager is not checked for null;
  // callers do that.
  const auto wire = [&](const TklSignalKey& key, const TklHandler& handler) {
    if (connect) manager->ConnectHandler(GetMessenger(), key, handler);
    else manager->DisconnectHandler(GetMessenger(), key, handler);
  };
#define KEL_WIRE(Signal, Handler)                                                       \
  wire(TklSignalKey(manager, TKL_OPERATION(TklDesignManager, Signal)),                 \
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, Handler)))
  // The handlers for these signals mostly ask the manager for its present state and leave the
  // arguments alone; only OnZoomWindow reads what the signal carries.
  KEL_WIRE(SignalFirstDisplayFlagChanged, OnFirstDisplayFlag);
  KEL_WIRE(SignalSecondDisplayFlagChanged, OnSecondDisplayFlag);
  KEL_WIRE(SignalCommandActionChanged, OnCommandAction);
  KEL_WIRE(SignalZoomWindow, OnZoomWindow);
  KEL_WIRE(SignalDialogFormChanged, OnDialogFormChanged);
  KEL_WIRE(SignalPopupMenuChanged, OnPopupMenuChanged);
  KEL_WIRE(SignalDesignModified, OnDesignModified);
  KEL_WIRE(SignalDesignAttached, OnDesignAttached);
  KEL_WIRE(SignalNameChanged, OnNameChanged);
  KEL_WIRE(SignalOperationsRebuilt, OnOperationsRebuilt);
  KEL_WIRE(SignalOperationsChanged, OnOperationsChanged);
#undef KEL_WIRE
}

// Connects or disconnects the handlers for the present drawing system, which must exist.
// Disconnecting has to happen before system_ is replaced or reset, because the keys are made from
// it.
void TklDesignCADPanel::ConnectCADSystem(bool connect) {
  TklCADSystem* system = system_.get();
  const auto wire = [&](const TklSignalKey& key, const TklHandler& handler) {
    if (connect) system->ConnectHandler(GetMessenger(), key, handler);
    else system->DisconnectHandler(GetMessenger(), key, handler);
  };
#define KEL_WIRE(Signal, Handler)                                                    \
  wire(TklSignalKey(system, TKL_OPERATION(TklCADSystem, Signal)),                   \
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, Handler)))
  KEL_WIRE(SignalCADEvent, OnCADEvent);
  KEL_WIRE(SignalViewEvent, OnViewEvent);
  KEL_WIRE(SignalDoubleClick, OnDoubleClick);
  KEL_WIRE(SignalMouseEntered, OnMouseEntered);
  KEL_WIRE(SignalMouseLeft, OnMouseLeft);
  KEL_WIRE(SignalDisplayChanged, OnDisplayChanged);
  KEL_WIRE(SignalDimensionPicked, OnDimensionPicked);
#undef KEL_WIRE
}

// Starts or stops listening to the dimension editor. Both calls need editor_ to be the editor
// concerned, since the keys are made from it; SetDimensionEditor therefore stops watching before
// it stores the new one.
void TklDesignCADPanel::WatchEditor(bool connect) {
  // The messenger is remembered when connecting, and disconnecting uses the remembered one instead
  // of asking the editor again. A null here means that nothing is being watched, which makes a
  // second disconnect do nothing.
  if (connect) editorMessenger_ = editor_ ? editor_->GetMessenger() : nullptr;
  TklMessenger* messenger = editorMessenger_;
  if (!connect) editorMessenger_ = nullptr;
  if (!messenger) return;
  const auto wire = [&](const TklSignalKey& key, const TklHandler& handler) {
    if (connect) messenger->ConnectHandler(GetMessenger(), key, handler);
    else messenger->DisconnectHandler(GetMessenger(), key, handler);
  };
  wire(TklSignalKey(editor_, TKL_OPERATION(TklDimensionEditor, SignalPropertyEdited)),
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnEditorPropertyEdited)));
  wire(TklSignalKey(editor_, TKL_OPERATION(TklDimensionEditor, SignalDimensionsAppeared)),
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnEditorDimensionsAppeared)));
  wire(TklSignalKey(editor_, TKL_OPERATION(TklDimensionEditor, SignalEditorEvent)),
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnEditorEvent)));
  // Watches for the messenger's own end, so that OnWatchedDestroyed can clear the plain pointers
  // before anything uses them again.
  wire(TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)),
       TklHandler(this, TKL_OPERATION(TklDesignCADPanel, OnWatchedDestroyed)));
}

// Binding ---------------------------------------------------------------------------------------

Assemblytyp* TklDesignCADPanel::GetDesign() const { return manager_ ? manager_->GetDesign() : nullptr; }

// The manager holds the design, so without a manager the call does nothing and the design is not
// remembered for later.
void TklDesignCADPanel::SetDesign(Assemblytyp* design) {
  if (manager_) manager_->AttachDesign(design);
}

// Swaps the manager and takes ownership of the new one; null leaves the panel without any. The
// design on show is carried over when the new manager brings none: with design A shown and an
// empty manager passed in, A is attached to it at the end. A manager that has its own design keeps
// that.
void TklDesignCADPanel::SetDesignManager(std::unique_ptr<TklDesignManager> manager) {
  Assemblytyp* remembered = GetDesign();
  if (manager_) {
    // The old manager is detached only from this panel's drawing system; if it was pointed at
    // another one, that stays.
    if (manager_->GetCADSystem() == system_.get()) manager_->SetCADSystem(nullptr);
    ConnectDesignManager(manager_.get(), false);
  }
  std::unique_ptr<TklDesignManager> old = std::move(manager_);
  manager_ = std::move(manager);
  if (manager_) {
    ConnectDesignManager(manager_.get(), true);
    manager_->SetCADSystem(system_.get());
  }
  // The old manager goes only after the new one is in place, and before the signals below, whose
  // receivers thus meet the new manager alone.
  old.reset();
  SignalCommandDialogChanged();
  SignalDockedControlChanged();
  SignalNameChanged();
  SignalCaptionChanged();
  // Before the design is attached, so the signals that may come from attaching it meet tables
  // built for the new manager.
  BuildOperations();
  if (manager_ && !manager_->GetDesign() && remembered) SetDesign(remembered);
  if (manager_) manager_->PushEntitiesAndRedraw();
}

// Changes the frame and moves the watch on its end from the old messenger to the new, without a
// signal or a rebuild. The old messenger is the remembered one, so the old frame itself is not
// asked for it. Null just stops the watching.
void TklDesignCADPanel::SetToolbarFrameQuietly(TklCADComponentFrame* frame) {
  const TklHandler handler(this, TKL_OPERATION(TklDesignCADPanel, OnWatchedDestroyed));
  if (frameMessenger_)
    frameMessenger_->DisconnectHandler(
        GetMessenger(), TklSignalKey(frameMessenger_, TKL_OPERATION(TklEventObject, SignalDestroyed)), handler);
  frame_ = frame;
  frameMessenger_ = frame_ ? frame_->GetMessenger() : nullptr;
  if (frameMessenger_)
    frameMessenger_->ConnectHandler(
        GetMessenger(), TklSignalKey(frameMessenger_, TKL_OPERATION(TklEventObject, SignalDestroyed)), handler);
}

// The full change of frame: receivers are told, and the operations are rebuilt so that the new
// frame gets its controls from BuildOperations.
void TklDesignCADPanel::SetToolbarFrame(TklCADComponentFrame* frame) {
  SetToolbarFrameQuietly(frame);
  SignalToolbarFrameChanged();
  BuildOperations();
}

// Takes an editor it does not own, or null for none. An editor without a messenger is kept but
// neither prepared nor watched. Watching starts last, so the clearing of the selection and the new
// source raise no events in this panel.
void TklDesignCADPanel::SetDimensionEditor(TklDimensionEditor* editor) {
  if (editor_) WatchEditor(false);
  editor_ = editor;
  if (!editor_ || !editor_->GetMessenger()) return;
  editor_->SelectDimension(nullptr);
  if (manager_) editor_->SetDimensionSource(manager_->GetSelectedEntities());
  WatchEditor(true);
}

// Asks through the frame; a panel without one answers 0.
int TklDesignCADPanel::AskCloseQuestion() { return frame_ ? frame_->AskCloseWindow(this) : 0; }

// Modes 0, 3 and 4 prefer the design's description and fall back on the manager's name; the other
// modes use the name alone. Modes 2 and 3 cut the folder off the name. For a name of
// /work/hall.dat and no description, modes 2 and 3 give hall.dat, while 0, 1 and 4 give
// /work/hall.dat. Without a manager the caption is empty.
std::string TklDesignCADPanel::GetCaption() const {
  if (!manager_) return {};
  const std::string& name = manager_->GetName();
  const auto withoutFolder = [&name] { return std::filesystem::path(name).filename().string(); };
  const std::uint8_t m = captionMode_;
  if (m == 0 || m == 3 || m == 4) {
    if (Assemblytyp* design = manager_->GetDesign(); design && !design->GetDescription().empty())
      return design->GetDescription();
    return m == 3 ? withoutFolder() : name;
  }
  return m == 2 ? withoutFolder() : name;
}

// The mode is stored unchecked; GetCaption treats an unknown one like 1 and shows the full name.
void TklDesignCADPanel::SetCaptionMode(std::uint8_t mode) {
  captionMode_ = mode;
  SignalCaptionChanged();
}

// Reads a file into the design already attached; it makes no new one. The name is set last, so
// after a failed read the panel keeps its former name and caption and nothing is regenerated.
TklResult<> TklDesignCADPanel::LoadDesignFile(const std::string& fileName) {
  Assemblytyp* design = GetDesign();
  // Without a design there is nothing to read into.
  if (!manager_ || !design) return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName);
  TklView view;
  if (auto loaded = design->LoadFromFile(view, fileName); !loaded) return loaded;
  manager_->ShowAllSelectedRepresentations();
  manager_->Regenerate();
  manager_->SetName(fileName);
  return {};
}

// Prints through a clone of the view that draws on the printer's canvas, so fitting the page
// leaves the view on the screen as it is. Returns false when the print job does not begin.
bool TklDesignCADPanel::PrintView(const TqmExtentsBoxRec& extra) {
  TklPrinter* printer = TklPrinter::GetPrinter();
  std::unique_ptr<TklView> copy = system_->GetView()->Clone();
  copy->SetCanvas(std::make_unique<TklPrinterCanvas>(printer));
  // The icons always count on paper, as large as they are drawn: the icon
  // keeps the size it has on the screen, which its own extents do not
  // know.
  TqmExtentsBoxRec box = CollectExtents(extra, 1);
  if (TklCADIconManager* icons = system_->GetIconManager(); icons && system_->GetShowIcons() && system_->GetIcon())
    if (TklEntities* drawn = icons->GetDrawing()) {
      // Draws the icons into a stream that only gathers extents, and merges the result into the
      // box, which thereby covers them as drawn.
      TklExtentsCADStream drawnExtents;
      drawn->Draw(drawnExtents);
      drawnExtents.MergeInto(box);
    }
  // With nothing to measure, the clone keeps the zoom it copied from the screen.
  if (box.Valid) {
    copy->SetHomeCorner(box.GetExtentsBoxSize());
    copy->ZoomToBox(box.Min, box.Max, TklViewSettings::ZoomMarginFactor());
  }
  TklEntityDrawPacket packet(system_->GetColorPacket());
  packet.SetView(copy.get());
  // Paper follows the hidden line removal that is set for the screen.
  packet.Stream().SetHiddenLineTreatment(system_->GetDrawOptions()->IsRemoving());
  if (!TklPrintJob::Begin(*printer)) return false;
  // Ends the document on every way out of the painting, an exception included. It is made only
  // after Begin has succeeded, so a job that never began is not ended.
  struct DocumentEnd {
    TklPrinter* Printer;
    ~DocumentEnd() { Printer->EndDocument(); }
  } end{printer};
  system_->PaintInto(&packet);
  return true;
}

// Forwarders ------------------------------------------------------------------------------------

TklColor TklDesignCADPanel::GetBackgroundColor() const { return system_->GetBackgroundColor(); }
void TklDesignCADPanel::SetBackgroundColor(TklColor color) { system_->SetBackgroundColor(color); }
std::uint8_t TklDesignCADPanel::GetCursorPlaneKind() const { return system_->GetCursorPlaneKind(); }
void TklDesignCADPanel::SetCursorPlaneKind(std::uint8_t kind) { system_->SetCursorPlaneKind(kind); }
bool TklDesignCADPanel::GetZoomWithMargin() const { return system_->FixedMargin != 0; }
// The hook holds this panel's plain pointer, which is why the destructor removes it. An empty
// function takes the hook away.
void TklDesignCADPanel::SetZoomExtentsOnResize(bool on) {
  zoomOnResize_ = on;
  system_->SetResizedHook(on ? std::function<void()>([this] { ZoomExtents(0); }) : std::function<void()>());
}

void TklDesignCADPanel::SetZoomWithMargin(bool on) { system_->FixedMargin = on ? 1 : 0; }
double TklDesignCADPanel::GetZoomMargin() const { return system_->MarginFactor; }
void TklDesignCADPanel::SetZoomMargin(double factor) { system_->MarginFactor = factor; }
TklDeviceRectRec TklDesignCADPanel::GetViewport() const { return system_->Viewport; }
void TklDesignCADPanel::SetViewport(const TklDeviceRectRec& border) { system_->Viewport = border; }
void TklDesignCADPanel::GetViewTransform(TqmMatrixRec& matrix) const { system_->GetViewTransform(matrix); }
void TklDesignCADPanel::SetViewTransform(const TqmMatrixRec& matrix) { system_->SetViewTransform(matrix); }
void TklDesignCADPanel::SetViewManipulator(TklViewManipulator* manipulator) { system_->SetViewManipulator(manipulator); }
void TklDesignCADPanel::Redraw() { system_->Redraw(); }

// Zoom, pan and views ---------------------------------------------------------------------------

TqmExtentsBoxRec TklDesignCADPanel::CollectExtents(const TqmExtentsBoxRec& extra, int flags) const {
  TqmExtentsBoxRec box;
  if (system_->GetIcon() && (system_->GetIncludeIcons() || (flags & 1)))
    if (TklCADIconManager* icons = system_->GetIconManager()) icons->AddIconExtents(box);
  if (Assemblytyp* design = GetDesign()) {
    TqmExtentsBoxRec designBox;
    design->GetExtents(designBox);
    if (designBox.Valid) box.MergeExtentsBox(designBox);
  } else {
    // With no design there is still what the view itself shows, so its extents are taken whatever
    // the flags say.
    system_->AddViewExtents(box);
  }
  if (flags & 2) system_->AddViewExtents(box);
  if (extra.Valid) box.MergeExtentsBox(extra);
  return box;
}

// An invalid box has no corners to zoom to, so the view goes home instead. The home corner is set
// from the size of the box before the zoom, in the same order as PrintView does it.
void TklDesignCADPanel::ZoomToExtents(const TqmExtentsBoxRec& extra, int flags) {
  const TqmExtentsBoxRec box = CollectExtents(extra, flags);
  if (!box.Valid) {
    system_->ZoomHome();
    return;
  }
  system_->SetHomeCorner(box.GetExtentsBoxSize());
  system_->ZoomToBox(box.Min, box.Max);
  system_->Redraw();
}

// Beeps when no part is selected; with no design, or with selected parts that have no extents, it
// leaves the view alone without a sound. Unlike ZoomToExtents it does not move the home corner.
void TklDesignCADPanel::ZoomSelected() {
  if (!manager_ || manager_->GetSelectedParts().IsEmpty()) {
    TklUtility::Beep();
    return;
  }
  if (!GetDesign()) return;
  TqmExtentsBoxRec box;
  manager_->GetSelectedParts().UniteExtents(box);
  if (!box.Valid) return;
  system_->ZoomToBox(box.Min, box.Max);
  system_->Redraw();
}

void TklDesignCADPanel::ZoomByFactor(double factor) {
  system_->ZoomByFactor(factor);
  system_->Redraw();
}

// In and out use a factor and its reciprocal, so one step of each cancels out: a factor of 1.25 in
// is 0.8 out, and 1.25 times 0.8 is 1.
void TklDesignCADPanel::ZoomIn() { ZoomByFactor(TklViewSettings::ZoomDefaultFactor()); }
void TklDesignCADPanel::ZoomOut() { ZoomByFactor(1.0 / TklViewSettings::ZoomDefaultFactor()); }

void TklDesignCADPanel::PanBy(double dx, double dy) {
  system_->PanBy(dx, dy);
  system_->Redraw();
}

// The four directions differ only in axis and sign: left and up pass the negative step, right and
// down the positive one.
void TklDesignCADPanel::PanLeft() { PanBy(-TklViewSettings::PanDefaultFactor(), 0); }
void TklDesignCADPanel::PanRight() { PanBy(TklViewSettings::PanDefaultFactor(), 0); }
void TklDesignCADPanel::PanUp() { PanBy(0, -TklViewSettings::PanDefaultFactor()); }
void TklDesignCADPanel::PanDown() { PanBy(0, TklViewSettings::PanDefaultFactor()); }

// Turns the view and, when zoom is set, fits it afterwards; the order matters, as the fit has to
// be made for the new direction. The three views below work the same way.
void TklDesignCADPanel::ShowISOView(bool zoom) {
  system_->ShowISOView();
  if (zoom) ZoomExtents(0);
}

void TklDesignCADPanel::ShowXYView(bool zoom) {
  system_->ShowXYView();
  if (zoom) ZoomExtents(0);
}

void TklDesignCADPanel::ShowXZView(bool zoom) {
  system_->ShowXZView();
  if (zoom) ZoomExtents(0);
}

void TklDesignCADPanel::ShowYZView(bool zoom) {
  system_->ShowYZView();
  if (zoom) ZoomExtents(0);
}

// Tables ----------------------------------------------------------------------------------------

void TklDesignCADPanel::BuildOperations() {
  // The tables are emptied and filled again in a fixed order: operations look up their conditions,
  // controls are bound to operations, and the frame rebuilds itself from both. The update at the
  // end gives the new controls their state.
  ClearOperationTables();
  // The condition it points to belongs to the tables just cleared. Until DefineConditions sets it
  // again, OnEditorEvent finds null and does nothing.
  deleteDimensions_ = nullptr;
  DefineConditions();
  DefineOperations();
  BindOperationControls();
  if (frame_) frame_->RebuildForPanel(this);
  UpdateOperations();
}

bool TklDesignCADPanel::IsInFrontWindow() const { return TklPlatformMDIArea::IsInFront(ParentForm()); }

// The snapshot is taken before the test for the front window, so a change to the design of a
// window behind is still recorded for Undo.
void TklDesignCADPanel::UpdateOperations() {
  if (manager_) manager_->SnapshotIfModified();
  // The menus, tool bars and keys of a design type are one set, shared by
  // its windows: a window behind the one in front leaves them alone, or
  // they would show its state and run their commands on a design the user
  // cannot see. It takes them back when it comes to the front.
  if (!IsInFrontWindow()) return;
  TklMessengerOperationPanel::UpdateOperations();
}

// An edit made from a menu or a tool button that starts no command (the
// part designer, a wizard, a typed angle) changes nothing that would update
// the operations: it is recorded here, before the controls are refreshed,
// so Undo is offered right after it.
void TklDesignCADPanel::OnOperationExecuted(TklEventObject*, TklSIGArgs*) {
  if (manager_) manager_->SnapshotIfModified();
}

void TklDesignCADPanel::OnOperationsUpdated(TklEventObject*, TklSIGArgs*) {
  if (!IsInFrontWindow()) return;
  // The frame turns to this panel before the refresh, so that its controls are refreshed for the
  // panel now in front.
  if (frame_) frame_->SetDesignPanel(this);
  GetOperationComponents()->RefreshAll();
}

// Fills the condition table with the questions that decide whether an operation is offered or
// shown as chosen. It must run before DefineOperations, which finds its conditions there by
// address.
void TklDesignCADPanel::DefineConditions() {
  TklConditions* conditions = GetConditions();
  const auto add = [&](const char* key, const char* name, const std::string& description, auto predicate) {
    // Handed over to the table; the pointer is returned just so that one condition can be kept in
    // deleteDimensions_.
    auto* condition = new TklCondition(key, name, description, TklConditionPredicate(this, predicate));
    conditions->AddCondition(condition);
    return condition;
  };
#define KEL_CONDITION(Key, Name, Description, Predicate) \
  add(&Key, Name, Description, TKL_OPERATION(TklDesignCADPanel, Predicate))
  KEL_CONDITION(kAlways, "Always", "Always execute.", Always);
  KEL_CONDITION(kNever, "Never", "Never execute.", Never);
  KEL_CONDITION(kNotISO, "NotISOView", "The current view is not the ISO view.", NotISOView);
  KEL_CONDITION(kNotXY, "NotXYView", "The current view is not the XY view.", NotXYView);
  KEL_CONDITION(kNotXZ, "NotXZView", "The current view is not the XZ view.", NotXZView);
  KEL_CONDITION(kNotYZ, "NotYZView", "The current view is not the YZ view.", NotYZView);
  KEL_CONDITION(kNotXYPlane, "NotXYCursorPlane", "The current cursor plane is not the XY plane.", NotXYCursorPlane);
  KEL_CONDITION(kNotXZPlane, "NotXZCursorPlane", "The current cursor plane is not the XZ plane.", NotXZCursorPlane);
  KEL_CONDITION(kNotYZPlane, "NotYZCursorPlane", "The current cursor plane is not the YZ plane.", NotYZCursorPlane);
  KEL_CONDITION(kHasSelectedDimensions, "HasSelectedDimensions", "Has selected dimensions.", HasSelectedDimensions);
  KEL_CONDITION(kCanCloseTab, "CanCloseActiveTabPage", "Can close the active tab page.", CanCloseActiveTabPage);
  KEL_CONDITION(kHasAddedTabs, "hasAddedTabPages", "Has added tab pages to the design page.", HasAddedTabPages);
  KEL_CONDITION(kCanUndo, "CanUndo", "Can undo.", CanUndo);
  KEL_CONDITION(kCanRedo, "CanRedo", "Can redo.", CanRedo);
  // Kept, to be asked again when the dimension selection changes.
  deleteDimensions_ = KEL_CONDITION(kCanDeleteDimensions, "CanDeleteDimensions", PanelText(kCanDeleteDimensionsText),
                                    CanDeleteDimensions);
  KEL_CONDITION(kIsNoneHide, "IsNoneHide", "None hide.", IsNoneHide);
  KEL_CONDITION(kIsIndividualHide, "IsIndividualHide", "Individual hide.", IsIndividualHide);
  KEL_CONDITION(kIsCombinedHide, "IsCombinedHide", "Combined hide.", IsCombinedHide);
  KEL_CONDITION(kShowNoneEnabled, "IsShowNoneHideEnabled", "Show no hide lines enabled.", IsShowNoneHideEnabled);
  KEL_CONDITION(kShowIndividualEnabled, "IsShowIndividualHideEnabled", "Show individual hide lines enabled.",
                IsShowIndividualHideEnabled);
  KEL_CONDITION(kShowCombinedEnabled, "IsShowCombinedHideEnabled", "Show combined hide lines enabled.",
                IsShowCombinedHideEnabled);
  KEL_CONDITION(kIsShowNone, "IsShowNoneHide", "Show no hide lines.", IsShowNoneHide);
  KEL_CONDITION(kIsShowIndividual, "IsShowIndividualHide", "Show individual object hide lines.", IsShowIndividualHide);
  KEL_CONDITION(kIsShowCombined, "IsShowCombinedHide", "Show combined object hide lines.", IsShowCombinedHide);
  KEL_CONDITION(kCanZoomSelected, "CanZoomSelected", "Can zoom selected.", CanZoomSelected);
#undef KEL_CONDITION
}

void TklDesignCADPanel::DefineOperations() {
  TklOperations* operations = GetOperations();
  TklConditions* conditions = GetConditions();
  // Counts through PanelTexts as the operations are added, so the order of the lines below decides
  // which description each one gets. Undo is the 23rd operation and gets entry 22, UNDO_STR.
  std::size_t text = 0;
  const auto add = [&](const char* key, const char* name, auto method, const char* condition) {
    // The condition is looked up once, here, so an operation keeps the condition of this build of
    // the tables; both tables are therefore rebuilt together.
    operations->AddOperation(new TklOperation(key, name, PanelText(text++), TklOperationMethod(this, method),
                                              conditions->FindByIdentity(condition)));
  };
#define KEL_OPERATION(Key, Name, Method, Condition) add(&Key, Name, TKL_OPERATION(TklDesignCADPanel, Method), &Condition)
  KEL_OPERATION(kZoomExtentsOp, "ZoomExtents", ExecuteZoomExtents, kAlways);
  KEL_OPERATION(kZoomWindowOp, "ZoomWindow", ExecuteZoomWindow, kAlways);
  KEL_OPERATION(kPanOp, "Pan", ExecutePan, kAlways);
  KEL_OPERATION(kZoomInOp, "ZoomIn", ExecuteZoomIn, kAlways);
  KEL_OPERATION(kZoomOutOp, "ZoomOut", ExecuteZoomOut, kAlways);
  KEL_OPERATION(kZoomSelectedOp, "ZoomSelected", ExecuteZoomSelected, kCanZoomSelected);
  KEL_OPERATION(kPanLeftOp, "PanLeft", ExecutePanLeft, kAlways);
  KEL_OPERATION(kPanRightOp, "PanRight", ExecutePanRight, kAlways);
  KEL_OPERATION(kPanUpOp, "PanUp", ExecutePanUp, kAlways);
  KEL_OPERATION(kPanDownOp, "PanDown", ExecutePanDown, kAlways);
  KEL_OPERATION(kISOOp, "ISOView", ExecuteISOView, kNotISO);
  KEL_OPERATION(kXYOp, "XYView", ExecuteXYView, kNotXY);
  KEL_OPERATION(kXZOp, "XZView", ExecuteXZView, kNotXZ);
  KEL_OPERATION(kYZOp, "YZView", ExecuteYZView, kNotYZ);
  KEL_OPERATION(kXYPlaneOp, "XYCursorPlane", ExecuteXYCursorPlane, kNotXYPlane);
  KEL_OPERATION(kXZPlaneOp, "XZCursorPlane", ExecuteXZCursorPlane, kNotXZPlane);
  KEL_OPERATION(kYZPlaneOp, "YZCursorPlane", ExecuteYZCursorPlane, kNotYZPlane);
  KEL_OPERATION(kDeleteDimensionsOp, "DeleteDimensions", ExecuteDeleteDimensions, kCanDeleteDimensions);
  KEL_OPERATION(kExpandOp, "ExpandAllDimensions", ExecuteExpandAllDimensions, kAlways);
  KEL_OPERATION(kCollapseOp, "CollapseAllDimensions", ExecuteCollapseAllDimensions, kAlways);
  KEL_OPERATION(kCloseTabOp, "CloseActiveTabPage", ExecuteCloseActiveTabPage, kCanCloseTab);
  KEL_OPERATION(kCloseAllTabsOp, "CloseAllAddedTabPagesOperation", ExecuteCloseAllAddedTabPages, kHasAddedTabs);
  KEL_OPERATION(kUndoOp, "Undo", ExecuteUndo, kCanUndo);
  KEL_OPERATION(kRedoOp, "Redo", ExecuteRedo, kCanRedo);
  KEL_OPERATION(kNoneHideOp, "NoneHide", ExecuteNoneHide, kAlways);
  KEL_OPERATION(kIndividualHideOp, "IndividualHide", ExecuteIndividualHide, kAlways);
  KEL_OPERATION(kCombinedHideOp, "CombinedHide", ExecuteCombinedHide, kAlways);
  KEL_OPERATION(kShowNoneOp, "ShowNoneHide", ExecuteShowNoneHide, kShowNoneEnabled);
  KEL_OPERATION(kShowIndividualOp, "ShowIndividualHide", ExecuteShowIndividualHide, kShowIndividualEnabled);
  KEL_OPERATION(kShowCombinedOp, "ShowCombinedHide", ExecuteShowCombinedHide, kShowCombinedEnabled);
#undef KEL_OPERATION
}

// Takes the shared controls, the cursor and the Escape key over for this panel when its window
// comes to the front. Setting the escape handler replaces that of the panel active before.
void TklDesignCADPanel::Activated() {
  TklMessengerOperationPanel::Activated();
  UpdateOperations();
  if (manager_) manager_->UpdateCursor();
  if (TklApplication* application = TklApplication::Instance())
    application->SetEscapeHandler(TklKeyHandler(this, TKL_OPERATION(TklDesignCADPanel, EscapePressed)));
}

// The manager decides whether Escape was used up; without one, handled stays as it came.
void TklDesignCADPanel::EscapePressed(bool& handled) {
  if (manager_) manager_->TryEscape(handled);
}

// Conditions ------------------------------------------------------------------------------------

bool TklDesignCADPanel::ViewIsNot(int standardView) {
  // With no active view panel, or one without a drawing system, the answer is false, so all four
  // view commands are off. Otherwise the one for the present view is off and the others are on.
  TklDesignCADPanel* panel = GetActiveViewPanel();
  if (!panel || !panel->system_) return false;
  TqmMatrixRec current;
  panel->GetViewTransform(current);
  TqmMatrixRec standard;
  TklViewManager& views = TklViewManager::Global();
  views.DirectionMatrix(views.StandardViewIndex(static_cast<TklStandardView>(standardView)), standard);
  return !SameMatrix(current, standard);
}

bool TklDesignCADPanel::NotISOView(TklCondition*) { return ViewIsNot(static_cast<int>(TklStandardView::Isometric)); }
bool TklDesignCADPanel::NotXYView(TklCondition*) { return ViewIsNot(static_cast<int>(TklStandardView::XY)); }
bool TklDesignCADPanel::NotXZView(TklCondition*) { return ViewIsNot(static_cast<int>(TklStandardView::XZ)); }
bool TklDesignCADPanel::NotYZView(TklCondition*) { return ViewIsNot(static_cast<int>(TklStandardView::YZ)); }

// The kinds are 0 for XY, 1 for XZ and 2 for YZ, the same numbers the cursor plane operations set.
// At kind 1 the XZ command is off and the other two are on.
bool TklDesignCADPanel::NotXYCursorPlane(TklCondition*) {
  TklDesignCADPanel* panel = GetActiveViewPanel();
  return panel && panel->GetCursorPlaneKind() != 0;
}

bool TklDesignCADPanel::NotXZCursorPlane(TklCondition*) {
  TklDesignCADPanel* panel = GetActiveViewPanel();
  return panel && panel->GetCursorPlaneKind() != 1;
}

bool TklDesignCADPanel::NotYZCursorPlane(TklCondition*) {
  TklDesignCADPanel* panel = GetActiveViewPanel();
  return panel && panel->GetCursorPlaneKind() != 2;
}

// Asks the editor of the active view panel, while CanDeleteDimensions below asks this panel's own
// editor, the one ExecuteDeleteDimensions acts on.
bool TklDesignCADPanel::HasSelectedDimensions(TklCondition*) {
  TklDesignCADPanel* panel = GetActiveViewPanel();
  return panel && panel->editor_ && panel->editor_->HasSelection();
}

// Undo and redo go by this panel's own manager, not by the active view panel, as do the operations
// that carry them out.
bool TklDesignCADPanel::CanUndo(TklCondition*) { return manager_ && manager_->CanUndo(); }
bool TklDesignCADPanel::CanRedo(TklCondition*) { return manager_ && manager_->CanRedo(); }
bool TklDesignCADPanel::CanDeleteDimensions(TklCondition*) { return editor_ && editor_->CanDeleteSelection(); }
bool TklDesignCADPanel::IsNoneHide(TklCondition*) { return !system_->GetDrawOptions()->IsOn(); }
// Mode 1 is individual hiding and mode 2 combined hiding, matching SwitchMode1 and SwitchMode2 in
// the operations.
bool TklDesignCADPanel::IsIndividualHide(TklCondition*) { return system_->GetDrawOptions()->Mode() == 1; }
bool TklDesignCADPanel::IsCombinedHide(TklCondition*) { return system_->GetDrawOptions()->Mode() == 2; }
bool TklDesignCADPanel::IsShowNoneHideEnabled(TklCondition*) { return system_->GetDrawOptions()->IsRemoving(); }
bool TklDesignCADPanel::IsShowIndividualHideEnabled(TklCondition*) {
  return system_->GetDrawOptions()->ShowsHiddenLines();
}
bool TklDesignCADPanel::IsShowCombinedHideEnabled(TklCondition*) { return system_->GetDrawOptions()->IsMode2(); }
bool TklDesignCADPanel::IsShowNoneHide(TklCondition*) { return !system_->GetDrawOptions()->OptionSet(); }
// The option is held in the opposite sense, here and in the next condition: the line shows as
// chosen while the flag is off.
bool TklDesignCADPanel::IsShowIndividualHide(TklCondition*) { return !system_->GetDrawOptions()->OptionNotFull(); }
bool TklDesignCADPanel::IsShowCombinedHide(TklCondition*) { return !system_->GetDrawOptions()->Mode2OptionOff(); }
bool TklDesignCADPanel::CanZoomSelected(TklCondition*) { return manager_ && !manager_->GetSelectedParts().IsEmpty(); }

// Operations ------------------------------------------------------------------------------------

void TklDesignCADPanel::ExecuteZoomExtents(TklOperation*) {
  // View commands act on the active view panel, which need not be this one, and do nothing when
  // there is none.
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ZoomExtents(0);
}
void TklDesignCADPanel::ExecuteZoomWindow(TklOperation*) {
  // Only hands the request to the manager. The zoom itself is done in OnZoomWindow, when the
  // manager signals a rectangle.
  if (manager_) manager_->ZoomWindowRequest();
}
void TklDesignCADPanel::ExecuteZoomIn(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ZoomIn();
}
void TklDesignCADPanel::ExecuteZoomOut(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ZoomOut();
}
void TklDesignCADPanel::ExecuteZoomSelected(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ZoomSelected();
}
void TklDesignCADPanel::ExecutePanLeft(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->PanLeft();
}
void TklDesignCADPanel::ExecutePanRight(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->PanRight();
}
void TklDesignCADPanel::ExecutePanUp(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->PanUp();
}
void TklDesignCADPanel::ExecutePanDown(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->PanDown();
}
void TklDesignCADPanel::ExecuteISOView(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ShowISOView(true);
}
void TklDesignCADPanel::ExecuteXYView(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ShowXYView(true);
}
void TklDesignCADPanel::ExecuteXZView(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ShowXZView(true);
}
void TklDesignCADPanel::ExecuteYZView(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->ShowYZView(true);
}
void TklDesignCADPanel::ExecuteXYCursorPlane(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->SetCursorPlaneKind(0);
}
void TklDesignCADPanel::ExecuteXZCursorPlane(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->SetCursorPlaneKind(1);
}
void TklDesignCADPanel::ExecuteYZCursorPlane(TklOperation*) {
  if (TklDesignCADPanel* panel = GetActiveViewPanel()) panel->SetCursorPlaneKind(2);
}
void TklDesignCADPanel::ExecuteDeleteDimensions(TklOperation*) {
  if (editor_) editor_->DeleteSelected();
}
void TklDesignCADPanel::ExecuteExpandAllDimensions(TklOperation*) {
  if (editor_) editor_->ExpandAll();
}
void TklDesignCADPanel::ExecuteCollapseAllDimensions(TklOperation*) {
  if (editor_) editor_->CollapseAll();
}
void TklDesignCADPanel::ExecuteUndo(TklOperation*) {
  if (manager_) manager_->Undo();
}
void TklDesignCADPanel::ExecuteRedo(TklOperation*) {
  if (manager_) manager_->Redo();
}
void TklDesignCADPanel::ExecuteNoneHide(TklOperation*) { system_->GetDrawOptions()->SwitchOff(false); }
void TklDesignCADPanel::ExecuteIndividualHide(TklOperation*) { system_->GetDrawOptions()->SwitchMode1(false); }
void TklDesignCADPanel::ExecuteCombinedHide(TklOperation*) { system_->GetDrawOptions()->SwitchMode2(false); }
void TklDesignCADPanel::ExecuteShowNoneHide(TklOperation*) {
  TklHLRDrawOptions* options = system_->GetDrawOptions();
  // Writes back the opposite of the present setting, so each use flips it.
  options->SetOption(!options->OptionSet());
}
void TklDesignCADPanel::ExecuteShowIndividualHide(TklOperation*) {
  TklHLRDrawOptions* options = system_->GetDrawOptions();
  // The value passed is what IsShowIndividualHide reports at this moment: true while the line
  // shows as chosen. The combined case below pairs with IsShowCombinedHide in the same way.
  options->SetOptionInverse(!options->OptionNotFull());
}
void TklDesignCADPanel::ExecuteShowCombinedHide(TklOperation*) {
  TklHLRDrawOptions* options = system_->GetDrawOptions();
  options->SetMode2OptionFlag(!options->Mode2OptionOff());
}

// Handlers --------------------------------------------------------------------------------------

void TklDesignCADPanel::OnManagerDestroyed(TklEventObject*, TklSIGArgs*) {}

void TklDesignCADPanel::OnFirstDisplayFlag(TklEventObject*, TklSIGArgs*) {
  // Reads the flag from the manager instead of the signal's arguments, so the system ends up with
  // the present value even if several changes came close together.
  if (manager_) system_->SetFirstDisplayFlag(manager_->GetFirstDisplayFlag());
}

void TklDesignCADPanel::OnSecondDisplayFlag(TklEventObject*, TklSIGArgs*) {
  if (manager_) system_->SetSecondDisplayFlag(manager_->GetSecondDisplayFlag());
}

void TklDesignCADPanel::OnCommandAction(TklEventObject*, TklSIGArgs*) {
  if (manager_) system_->SetCommandAction(manager_->GetCommandAction());
}

void TklDesignCADPanel::OnZoomWindow(TklEventObject*, TklSIGArgs* args) {
  // Missing arguments, an empty set, a null object or one of another class all give null, and the
  // view then stays as it is.
  auto* viewport = args && args->Count() > 0 ? dynamic_cast<TklViewport*>(args->Item(0).Object()) : nullptr;
  if (!viewport) return;
  const TklDeviceRectRec& rect = viewport->Rect();
  system_->ZoomToDeviceRectangle(rect.X1, rect.Y1, rect.X2, rect.Y2);
  system_->Redraw();
}

void TklDesignCADPanel::OnDialogFormChanged(TklEventObject*, TklSIGArgs*) { SignalCommandDialogChanged(); }

// Passes the manager's menu on to the drawing system. When the manager has none, the system's menu
// is removed only if it is the one passed on earlier; a menu set by someone else stays.
void TklDesignCADPanel::OnPopupMenuChanged(TklEventObject*, TklSIGArgs*) {
  if (!manager_ || !system_) return;
  TklPlatformPopupMenu* menu = TklMessengerPopupMenu::MenuOf(manager_->GetPopupMenu());
  if (menu) system_->SetPopupMenu(menu);
  else if (managerPopup_ && system_->GetPopupMenu() == managerPopup_) system_->SetPopupMenu(nullptr);
  // Remembered even when null, so the next change compares against what the manager last supplied.
  managerPopup_ = menu;
}
void TklDesignCADPanel::OnDesignModified(TklEventObject*, TklSIGArgs*) { ZoomExtents(0); }
// New tables are needed here, while OnOperationsChanged only has the state of the existing ones
// asked again.
void TklDesignCADPanel::OnOperationsRebuilt(TklEventObject*, TklSIGArgs*) { BuildOperations(); }
void TklDesignCADPanel::OnDesignAttached(TklEventObject*, TklSIGArgs*) { SignalDesignAttached(); }
void TklDesignCADPanel::OnOperationsChanged(TklEventObject*, TklSIGArgs*) { UpdateOperations(); }

void TklDesignCADPanel::OnNameChanged(TklEventObject*, TklSIGArgs*) {
  // The caption can be made from the name, so a new name announces both.
  SignalNameChanged();
  SignalCaptionChanged();
}

void TklDesignCADPanel::OnCADEvent(TklEventObject*, TklSIGArgs*) { SignalViewChanged(); }
void TklDesignCADPanel::OnViewEvent(TklEventObject*, TklSIGArgs*) { SignalViewKindChanged(); }

void TklDesignCADPanel::OnDoubleClick(TklEventObject*, TklSIGArgs*) {
  if (manager_) manager_->RefreshCurrentCommand();
  // Fired without a manager too, since receivers may have work of their own on a double click.
  SignalCommandRefreshed();
}

void TklDesignCADPanel::OnMouseEntered(TklEventObject*, TklSIGArgs*) {
  if (manager_) manager_->RefreshStatusText();
}

void TklDesignCADPanel::OnMouseLeft(TklEventObject*, TklSIGArgs*) {
  if (manager_) manager_->EscapeIfRequested();
}

void TklDesignCADPanel::OnDisplayChanged(TklEventObject*, TklSIGArgs*) {
  // From here on the editor works on everything displayed, no longer on the selected entities that
  // SetDimensionEditor gave it.
  if (editor_) editor_->SetDimensionSource(system_->GetDisplayList());
}

void TklDesignCADPanel::OnDimensionPicked(TklEventObject*, TklSIGArgs*) { SignalDimensionPicked(); }

void TklDesignCADPanel::OnEditorPropertyEdited(TklEventObject*, TklSIGArgs*) {
  // An edit in the dimension editor goes to the manager as a change of the design, because the
  // editor signals only its own event.
  if (manager_) manager_->NotifyDesignChanged();
}

void TklDesignCADPanel::OnEditorDimensionsAppeared(TklEventObject*, TklSIGArgs*) { SignalDimensionsAppeared(); }

void TklDesignCADPanel::OnEditorEvent(TklEventObject*, TklSIGArgs*) {
  // Has just the one condition asked again instead of updating all operations, as the editor's
  // selection decides whether dimensions can be deleted.
  if (deleteDimensions_) deleteDimensions_->NotifyChanged();
}

// Serves both watched messengers and tells them apart by the sender. Nothing is disconnected, as
// the sender itself is going.
void TklDesignCADPanel::OnWatchedDestroyed(TklEventObject* sender, TklSIGArgs*) {
  if (frameMessenger_ && sender == frameMessenger_) {
    // Cleared before BuildOperations, which would otherwise call RebuildForPanel on the frame that
    // is being destroyed.
    frame_ = nullptr;
    frameMessenger_ = nullptr;
    // The frame's declarations go with it.
    BuildOperations();
  }
  if (editorMessenger_ && sender == editorMessenger_) {
    // No rebuild is needed for the editor: the conditions and operations that use it test editor_
    // each time they run.
    editor_ = nullptr;
    editorMessenger_ = nullptr;
  }
}
