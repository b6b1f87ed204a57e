/*
 * Builds the tool window that serves layouts: menus, toolbars, operations, export dialogs and
 * printing. The constructor makes the controls and Constructed then finds them by name to wire or
 * hide them, so names in the menu, toolbar and binding tables must agree. New views come from
 * CreateDesignWindowWithManager or AddDesignPage; both attach a design to a manager and then call
 * ShowLayoutIn, which adds the page grid that zooming and printing rely on. Commands look up the
 * current manager, panel and grid when they run and stop early if one they need is missing. Texts
 * and the current frame sit in one shared state.
 */
#include "patterns/KelPatternToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/managers/KelDesignExport.h"
#include "engine/KestPattern.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformFileDialog.h"
#include "patterns/KelLayoutDesignManager.h"
#include "patterns/KelMDILayoutChild.h"
#include "patterns/KelPatternDesignManager.h"
#include "shell/KelMainUtility.h"
#include "shell/KelMenuBuilder.h"
#include "patterns/KelPrintRangeDlg.h"
#include "patterns/KelPrinterPagesDlg.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "ui/KelDesignedControl.h"
#include "views/KelPrintJob.h"
#include "views/KelPrinter.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelIconManager.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrintPagesIcon.h"

#include <array>
#include <memory>

namespace {

// The layout menu carries no help contexts. A line that gives a name alone
// is a shared row or run (shell/KelFrameTables.h).
const TklMenuLine kPatternMainMenu[] = {
    {0, "File1"},
    {1, "New1", "&New", "Ctrl+N"},
    {1, "Open1", "&Open", "Ctrl+O"},
    {1, "Save1", "&Save"},
    {1, "SaveAs1", "Save &As"},
    {1, "N1", "-"},
    {1, "Close1"},
    {1, "N2", "-"},
    {1, "Export1"},
    {2, "ExporttoCAD1", "Export to CAD"},
    {2, "ExporttoApplication1", "Export to Application"},
    {2, "DXFFile1", "DXF File"},
    {3, "DXFPatterns1", "DXF Patterns"},
    {3, "DXFPatternsSelected1", "DXF Patterns Selected"},
    {3, "DXFOptions1", "DXF Options..."},
    {2, "TextFile1", "Text File"},
    {3, "XYCoordinates1", "&XY Coordinates"},
    {3, "XYCoordinatesSelected1", "X&Y Coordinates Selected"},
    {1, "N3", "-"},
    {1, "PrintLayout1", "Print &Layout"},
    {1, "PrintPages1", "P&rint Pages"},
    {1, "PrinterSetup1"},
    {1, "N4", "-"},
    {1, "Exit1"},
    {0, "Edit1"},
    {1, "SelectAll1"},
    {1, "UnselectAll1"},
    {1, "DeleteSelected1", "&Delete Selected"},
    {1, "MoveSelected1", "&Move Selected"},
    {1, "DuplicateSelected1", "Du&plicate Selected"},
    {0, "View1"},
    {1, "Toolbars1"},
    {2, "FileToolbarMenuItem", "File"},
    {2, "PartToolbarMenuItem", "Design"},
    {2, "ViewToolbarMenuItem", "View"},
    {1, "View2"},
    {2, "ISOView1"},
    {2, "XYView1"},
    {1, "CloseLayout1", "Close Layout"},
    {1, "CloseAllLayouts1"},
    {1, "Pan1", "Pan"},
    {2, "pan items"},
    {1, "Zoom1"},
    {2, "ZoomExtents1"},
    {2, "ZoomPages1", "Zoom Pages"},
    {2, "ZoomWindow1"},
    {2, "ZoomIn1"},
    {2, "ZoomOut1"},
    {2, "ZoomSelected1"},
    {2, "ZoomOptions1"},
    {1, "ArrangePrinterPages1", "&Arrange Printer Pages"},
    {1, "Lines1"},
    {1, "ShowEditor1"},
    {0, "CNC1", "&CNC"},
    {1, "Cut1", "&Cut"},
    {0, "Tools1"},
    {1, "SnapPoint1", "Snap Point"},
    {1, "Measure1"},
    {0, "Report1"},
    {1, "ReporttoTranscript1", "Report to Transcript"},
    {1, "ReportSelectedtoTranscript1", "Report Selected to Transcript"},
    {1, "XYCoordinatestoTranscript1", "XY &Coordinates to Transcript"},
    {1, "XYCoordinatesSelectedtoTranscript1", "XY Coordinates &Selected to Transcript"},
    {0, "Options2", "&Options"},
    {1, "SaveConfiguration1"},
    {1, "Refresh1"},
    {1, "N5", "-"},
    {1, "Colors1", "*&Colors..."},
    {1, "LayoutOptions1", "&Layout Options..."},
    {1, "Options1", "Options..."},
    {0, "Window1"},
    {1, "window items"},
    {1, "ShowTranscript1"},
    {0, "Help1"},
    {0, "Test1"},
    {1, "TestExperiment1", "Test Experiment"},
};

// The name differs from the main menu's DeleteSelected1 because both items belong to this frame,
// where controls are looked up by name.
const TklMenuLine kPatternMultipleSelectedPopup[] = {{1, "DeleteSelected2", "Delete Selected"}};

// The operations only the pattern frame binds, after the shared ones.
const TklFrameBinding kPatternBindings[] = {
    {"ZoomPages", UpdateEnabled, nullptr, "ZoomPages1 ZoomPagesToolButton"},
    {"SnapPoint", UpdateEnabled, nullptr, "SnapPoint1 SnapPointToolButton"},
    {"DXFPatterns", UpdateEnabled, nullptr, "DXFPatterns1 DXFPatternsToolButton"},
    {"DXFPatternsSelected", UpdateEnabled, nullptr, "DXFPatternsSelected1 DXFPatternsSelectedToolButton"},
    {"XYCoordinates", UpdateEnabled, nullptr, "XYCoordinates1"},
    {"XYCoordinatesSelected", UpdateEnabled, nullptr, "XYCoordinatesSelected1"},
    {"XYCoordinatesToTranscript", UpdateEnabled, nullptr, "XYCoordinatestoTranscript1"},
    {"XYCoordinatesSelectedToTranscript", UpdateEnabled, nullptr, "XYCoordinatesSelectedtoTranscript1"},
    {"CloseActiveTabPage", UpdateEnabled, nullptr, "CloseLayout1"},
    {"PrintLayout", UpdateEnabled, nullptr, "PrintLayout1 PrintLayoutToolButton"},
    {"PrintPages", UpdateEnabled, nullptr, "PrintPages1 PrintPagesToolButton"},
    {"ExportToApplication", UpdateEnabled, nullptr, "ExporttoApplication1"},
};

// The frame's operations after the design frame's: a condition of the
// layout manager by name, or the frame's "Always" (none named).
struct PatternOperationEntry {
  // The rows of kPatternBindings refer to operations by name, so a rename here has to be made
  // there as well.
  const char* Name;
  const char* Condition;
  const char* TextKey;
  const char* Text;
  // Takes the frame as an argument, so the constant table holds no frame; DefineOperations passes
  // its own this.
  TklOperationMethod (*Execute)(TPatternToolBarFrame*);
};

// A lambda without captures converts to the function pointer that the Execute field holds.
#define KEL_PATTERN_EXECUTE(Name) \
  [](TPatternToolBarFrame* f) { return TklOperationMethod(f, TKL_OPERATION(TPatternToolBarFrame, Name)); }

// One index runs through this table, kPatternOperationKeys and the Texts array. Rows that write
// all patterns need a design with parts, and rows that write selected ones need an active
// selection. Printing and zooming name no condition, so their methods have to cope with a missing
// panel, grid or layout themselves.
const auto kPatternOperations = std::to_array<PatternOperationEntry>({
    {"ExportToCAD", "DesignNotEmpty", "EXPORT_PATTERNS_TO_CAD_STR", "Export the patterns to CAD.",
     KEL_PATTERN_EXECUTE(ExecuteExportToCAD)},
    {"ExportToApplication", "DesignNotEmpty", "EXPORT_TO_APPLICATION_STR", "Export to an application.",
     KEL_PATTERN_EXECUTE(ExecuteExportToApplication)},
    {"DXFPatterns", "DesignNotEmpty", "EXPORT_ALL_PATTERNS_TO_DXF_FILE_STR", "Export all patterns to DXF File.",
     KEL_PATTERN_EXECUTE(ExecuteDXFPatterns)},
    {"DXFPatternsSelected", "SelectActiveAndAnySelected", "EXPORT_SELECTED_PATTERNS_TO_DXF_FILE_STR",
     "Export selected patterns to DXF File.", KEL_PATTERN_EXECUTE(ExecuteDXFPatternsSelected)},
    {"XYCoordinates", "DesignNotEmpty", "EXPORT_ALL_PATTERNS_TO_XY_TEXT_FILE_STR",
     "Export all patterns to XY text File.", KEL_PATTERN_EXECUTE(ExecuteXYCoordinates)},
    {"XYCoordinatesSelected", "SelectActiveAndAnySelected", "EXPORT_SELECTED_PATTERNS_TO_XY_TEXT_FILE_STR",
     "Export selected patterns to XY text file.", KEL_PATTERN_EXECUTE(ExecuteXYCoordinatesSelected)},
    {"XYCoordinatesToTranscript", "DesignNotEmpty", "EXPORT_ALL_PATTERNS_TO_XY_TRANSCRIPT_STR",
     "Export all patterns to XY transcript.", KEL_PATTERN_EXECUTE(ExecuteXYCoordinatesToTranscript)},
    {"XYCoordinatesSelectedToTranscript", "SelectActiveAndAnySelected", "EXPORT_SELECTED_PATTERNS_TO_XY_TRANSCRIPT_STR",
     "Export selected patterns to XY transcript.", KEL_PATTERN_EXECUTE(ExecuteXYCoordinatesSelectedToTranscript)},
    {"PrintLayout", nullptr, "PRINT_LAYOUT_STR", "Print the layout.", KEL_PATTERN_EXECUTE(ExecutePrintLayout)},
    {"PrintPages", nullptr, "PRINT_PAGES_STR", "Print the pages.", KEL_PATTERN_EXECUTE(ExecutePrintPages)},
    {"ZoomPages", nullptr, "ZOOM_TO_PAGES_EXTENTS_STR", "Zoom to Pages", KEL_PATTERN_EXECUTE(ExecuteZoomPages)},
});

#undef KEL_PATTERN_EXECUTE

// Only the addresses matter: each element gives one operation its own key, valid for the life of
// the program and the same for every frame. The characters themselves are not read.
const std::array<char, kPatternOperations.size()> kPatternOperationKeys{};

// Shared by all frames. The text pointers are null until StartModule fills them, and
// PatternFrameText then supplies the built-in wording.
struct TklPatternFrameState {
  std::array<TklText*, kPatternOperations.size()> Texts{};
  TklText* Layout = nullptr;
  TklText* Pattern = nullptr;
  TklText* Unfold = nullptr;
  TklText* NoPattern = nullptr;
  // The frame constructed last, or null. It is a plain reference: the frame clears it in its
  // destructor.
  TPatternToolBarFrame* Instance = nullptr;
};

// The state is built on first use, so it is ready whichever code asks for it first.
TklPatternFrameState& PatternFrameState() {
  static TklPatternFrameState state;
  return state;
}

std::string PatternFrameText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// The maker for plain layouts, whose exports write the parts as they stand. Unfolded patterns pass
// TklPatternDesignManager::Make instead, which rebuilds them first.
std::unique_ptr<TklPartDesignManager> MakeLayoutManager(std::uint32_t options) {
  return TklOperationsObject::Create<TklLayoutDesignManager>(options);
}

// Each step may be missing, so the chain gives null for no panel, no CAD system, no icon manager
// or an icon that is not a page grid. Callers test just the result.
TklPrintPagesIcon* PageGridOf(const TklDesignCADPanel* panel) {
  TklPanelCADSystem* system = panel ? panel->GetCADSystem() : nullptr;
  TklCADIconManager* icons = system ? system->GetIconManager() : nullptr;
  return icons ? dynamic_cast<TklPrintPagesIcon*>(icons->GetIcon()) : nullptr;
}

// The counts that cover the panel's layout.
void ArrangePagesOf(const TklDesignCADPanel* panel) {
  TklPrintPagesIcon* icon = PageGridOf(panel);
  auto* layout = dynamic_cast<LayoutAssemblytyp*>(panel ? panel->GetDesign() : nullptr);
  // A panel without a page grid, or with a design that is not a layout, is left as it is.
  if (!icon || !layout) return;
  // The page size is refreshed first because the number of pages needed to cover the extents
  // depends on it.
  icon->UpdatePageSize();
  TqmExtentsBoxRec extents;
  layout->GetExtents(extents);
  icon->ArrangeFor(extents);
}

}  // namespace

// The controls must exist by the end of the constructor, since Constructed looks them up by name.
// The two save dialogs are made once and reused: all patterns and selected patterns share the DXF
// dialog, and the X-Y exports share the other.
TPatternToolBarFrame::TPatternToolBarFrame(TklPlatformComponent* owner) : TDesignToolBarFrame(owner) {
  SetName("PatternToolBarFrame");
  SetFileTypeName(PatternFrameText(PatternFrameState().Layout, "Layout"));
  SetExtension(".lyt");
  SetDesignManagerClass(&MakeLayoutManager);
  // A layout has no save command here, so closing it should not ask about unsaved changes.
  AskSaveOnClose = false;
  BuildToolBars();
  BuildMenus();
  DXFSaveDialog = new TklPlatformSaveDialog(this);
  DXFSaveDialog->SetName("DXFSaveDialog");
  DXFSaveDialog->SetFilter("Data Interchange File (*.dxf)|*.dxf");
  DXFSaveDialog->SetDefaultExt("dxf");
  XYSaveDialog = new TklPlatformSaveDialog(this);
  XYSaveDialog->SetName("XYSaveDialog");
  XYSaveDialog->SetFilter("Text File (*.txt)|*.txt");
  XYSaveDialog->SetDefaultExt("txt");
}

TPatternToolBarFrame::~TPatternToolBarFrame() {
  // The test matters when a second frame has been constructed since: destroying the older one must
  // not clear the entry that now points to the newer one.
  if (PatternFrameState().Instance == this) PatternFrameState().Instance = nullptr;
}

void TPatternToolBarFrame::BuildMenus() {
  LayoutMenu = new TklPlatformMainMenu(this);
  LayoutMenu->SetName("LayoutMenu");
  AddMenuLines(this, LayoutMenu->Items(), kPatternMainMenu, TklMenuHelp::None);
  // Kept in a member because ShowLayoutIn gives this same popup to every view it sets up.
  MultipleSelectedPopupMenu = AddPopupLines(this, "MultipleSelectedPopupMenu", kPatternMultipleSelectedPopup);
  SetMenu(LayoutMenu);
}

// The button names are the link to the rest of the frame: kPatternBindings lists them beside the
// menu items, and UpdateViewButtons looks up the two view buttons. A renamed button has to be
// renamed there too.
void TPatternToolBarFrame::BuildToolBars() {
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton", "New file", nullptr, "new"},
                            {"OpenToolButton", "Open file", nullptr, "open"},
                            {"PrintLayoutToolButton", "Print Layout", nullptr, "print-layout"},
                            {"PrintPagesToolButton", "Print Pages", nullptr, "print-pages"},
                            {"ExportToCADToolButton", "Export Patterns to CAD", nullptr, "export-patterns-cad"},
                            {"DXFPatternsToolButton", "Export Patterns to DXF File", nullptr, "dxf-patterns"},
                            {"DXFPatternsSelectedToolButton", "Export Selected Patterns to DXF File", nullptr,
                             "dxf-patterns-selected"}});
  PartToolBar = AddToolBar(this, ControlBar, "PartToolBar",
                           {{"DeleteSelectedToolButton", "Delete Selected Parts", nullptr, "delete"},
                            {"MoveSelectedToolButton", "Move Selected Parts", nullptr, "move"},
                            {"DuplicateToolButton", "Duplicate Parts", nullptr, "duplicate"},
                            {"SelectAllToolButton", "Select All Parts"},
                            {"UnselectAllToolButton", "Unselect All Parts"},
                            {"SnapPointToolButton", "Snap to Point", nullptr, "snap-point"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar",
                           {{"ISOViewToolButton", "Isometric View"},
                            {"XYViewToolButton", "XY View"},
                            {"ZoomExtentsToolButton", "Zoom Extents"},
                            {"ZoomPagesToolButton", "Zoom Pages", nullptr, "zoom-pages"},
                            {"ZoomWindowToolButton", "Zoom Window"},
                            {"ZoomInToolButton", "Zoom In"},
                            {"ZoomOutToolButton", "Zoom Out"},
                            {"ZoomSelectedToolButton", "Zoom Selected Parts"},
                            {"CascadeToolButton"},
                            {"TileHorizontallyToolButton", "Tile Horizontally"},
                            {"TileVerticallyToolButton", "Tile Vertically"}});
}

void TPatternToolBarFrame::Constructed() {
  TDesignToolBarFrame::Constructed();
  // Registered here, so Instance answers with the most recently constructed frame.
  PatternFrameState().Instance = this;
  dynamic_cast<TklPlatformMenuItem*>(Control("ZoomSelected1"))->SetHint("Zoom to the selected objects with margin");
  // The items start checked, and one handler of the base frame serves all three toolbars.
  for (const char* name : {"FileToolbarMenuItem", "PartToolbarMenuItem", "ViewToolbarMenuItem"}) {
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ToggleToolBarClick)));
  }
  // For items that call a handler directly instead of going through an operation, so no condition
  // enables or disables them. The name must stand in the menu table, as the item found is used at
  // once.
  auto wire = [this](const char* name, TklPlatformEvent click) {
    dynamic_cast<TklPlatformMenuItem*>(Control(name))->SetOnClick(click);
  };
  wire("PrinterSetup1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, PrinterSetupClick)));
  wire("SaveConfiguration1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, SaveConfigurationClick)));
  wire("ShowTranscript1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ShowTranscriptClick)));
  wire("ArrangePrinterPages1", TklPlatformEvent(this, TKL_OPERATION(TPatternToolBarFrame, ArrangePrinterPagesClick)));
  // Comes after the wiring, when the whole menu has been built and the items can be found.
  HideUnbuiltItems();
}

// Items are hidden rather than left out of the menu table, so a lookup by name still finds them.
void TPatternToolBarFrame::HideUnbuiltItems() {
  // A layout is not saved; the colours, the test and the cutting menus are
  // not offered.
  for (const char* name : {"Save1", "SaveAs1", "N5", "Colors1", "Test1", "CNC1"}) Control(name)->SetVisible(false);
  // "&Refresh" has nothing to refresh that the view does not already show.
  Control("Refresh1")->SetVisible(false);
  WireOptionPageItems();
}

void TPatternToolBarFrame::StartModule() {
  TklPatternFrameState& state = PatternFrameState();
  // The index i pairs a row with its text; DefineOperations reads them back by the same index.
  for (std::size_t i = 0; i < kPatternOperations.size(); ++i)
    state.Texts[i] = CurrentTextClass::CreateText(kPatternOperations[i].TextKey, kPatternOperations[i].Text);
  state.Layout = CurrentTextClass::CreateText("LAYOUT_STR", "Layout");
  state.Pattern = CurrentTextClass::CreateText("PATTERN_STR", "Pattern");
  state.Unfold = CurrentTextClass::CreateText("UNFOLD_STR", "Unfold");
  // ShowUnfoldedParts puts the names of the shapes in place of %s1, so a translated text has to
  // keep that mark.
  state.NoPattern = CurrentTextClass::CreateText("UNFOLD_NO_PATTERN_STR", "Unfold: %s1 gives no pattern.");
  // The pointers to these five texts are not kept: nothing in this frame reads them through the
  // shared state.
  CurrentTextClass::CreateText("NEW_DESIGN_STR", "New design.");
  CurrentTextClass::CreateText("OPEN_DESIGN_STR", "Open design.");
  CurrentTextClass::CreateText("OPEN_DESIGN_BROWSER_STR", "Open design browser.");
  CurrentTextClass::CreateText("OPEN_PARAMETRIC_STR", "Open parametric.");
  CurrentTextClass::CreateText("OPEN_PARAMETRIC_BROWSER_STR", "Open parametric browser.");
  RegisterToolbarClass<TPatternToolBarFrame>();
}

// Clears the current frame along with the text pointers. Text asked for afterwards comes from the
// fallbacks, not from pointers to freed texts.
void TPatternToolBarFrame::StopModule() { PatternFrameState() = {}; }

// Builds a design of patterns from the duct parts and shows it through the calling frame, which
// decides between page and window. Passing the pattern manager's maker makes exports from the new
// view rebuild the developments first. The raw pointer from release hands the design over.
TklDesignCADPanel* TPatternToolBarFrame::ShowUnfolded(TklPartCADComponentFrame& from, Assemblytyp* design,
                                                      const std::vector<DuctPartyp*>& parts) {
  std::unique_ptr<PatternAssemblytyp> patterns = PatternAssemblytyp::CreateForParts(design, parts);
  return from.ShowDesignInPageOrWindowWith(PatternFrameText(PatternFrameState().Unfold, "Unfold"), patterns.release(),
                                           this, &TklPatternDesignManager::Make);
}

namespace {

// The shape, as its design describes it, and the part of it: "Oval
// (Part-1)"; either alone when the other says nothing more.
std::string UnfoldedShapeName(const Partyp& part, const Assemblytyp* design) {
  const std::string name = part.GetName();
  const std::string shape = design != nullptr ? design->GetDescription() : std::string();
  // A missing design counts as an empty description. Shape "Oval" with part name "Oval" gives
  // "Oval", not "Oval (Oval)"; with no part name the shape stands alone.
  if (shape.empty() || shape == name) return name;
  return name.empty() ? shape : shape + " (" + name + ")";
}

// Where the user looks after a command: the status bar, and the transcript
// that keeps it.
void TellUnfoldNote(const std::string& note) {
  // Either outlet may be absent, and the note still goes to the other one.
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->ShowStatusText(note);
  if (TklStream* transcript = CurrentTranscript()) transcript->WriteLine(note);
}

}  // namespace

// Works for parts of any class, so some may give no pattern. Those are named in a note, and the
// rest are shown as in ShowUnfolded. Null means that no view was opened because no part gave a
// pattern.
TklDesignCADPanel* TPatternToolBarFrame::ShowUnfoldedParts(TklPartCADComponentFrame& from, Assemblytyp* design,
                                                           const std::vector<Partyp*>& parts) {
  std::vector<const Partyp*> without;
  // The third argument is filled with the parts that gave no pattern.
  std::unique_ptr<PatternAssemblytyp> patterns = PatternAssemblytyp::CreateForPatternsOf(design, parts, &without);
  if (!without.empty()) {
    std::string names;
    // The separator goes in front of every name but the first, so two parts give "Oval (Part-1),
    // Oval (Part-2)".
    for (const Partyp* part : without) names += (names.empty() ? "" : ", ") + UnfoldedShapeName(*part, design);
    TellUnfoldNote(FormatPlaceholders(
        PatternFrameText(PatternFrameState().NoPattern, "Unfold: %s1 gives no pattern."), names));
  }
  // Tested after the note, so the user is told why nothing opens. The empty design is still held
  // by the unique_ptr and is freed on return.
  if (patterns->IsEmpty()) return nullptr;
  return from.ShowDesignInPageOrWindowWith(PatternFrameText(PatternFrameState().Unfold, "Unfold"), patterns.release(),
                                           this, &TklPatternDesignManager::Make);
}

TPatternToolBarFrame* TPatternToolBarFrame::Instance() { return PatternFrameState().Instance; }

// Null when there is no manager or it is not a layout manager; the commands below test for that
// before they go on.
TklLayoutDesignManager* TPatternToolBarFrame::GetLayoutDesignManager() const {
  return dynamic_cast<TklLayoutDesignManager*>(GetDesignManager());
}

TklPrintPagesIcon* TPatternToolBarFrame::GetPrintPagesIcon() const { return PageGridOf(GetDesignPanel()); }

void TPatternToolBarFrame::DefineOperations() {
  // The base frame goes first, so the operations of the table follow the shared ones.
  TDesignToolBarFrame::DefineOperations();
  TklOperations* operations = GetOperations();
  if (!operations) return;
  const TklPatternFrameState& state = PatternFrameState();
  for (std::size_t i = 0; i < kPatternOperations.size(); ++i) {
    const PatternOperationEntry& entry = kPatternOperations[i];
    // A named condition is looked up by that name; a null name, as for PrintLayout, gives the
    // frame's own condition that always holds.
    TklCondition* condition = entry.Condition ? FindConditionNamed(entry.Condition) : FrameCondition(AlwaysKey());
    operations->AddOperation(new TklOperation(&kPatternOperationKeys[i], entry.Name,
                                              PatternFrameText(state.Texts[i], entry.Text), entry.Execute(this),
                                              condition));
  }
}

// The names passed to the shared table are the rows to leave out; their menu items, Save1 and
// SaveAs1, are hidden by HideUnbuiltItems.
void TPatternToolBarFrame::BindOperationControls() {
  // A layout is not saved.
  BindSharedTable({"Save", "SaveAs"});
  BindTable(kPatternBindings);
}

void TPatternToolBarFrame::UpdateViewButtons() {
  TklDesignCADPanel* panel = GetDesignPanel();
  if (!panel) return;
  // The panel answers whether the view is not isometric, so the answer is negated: the button is
  // down while the isometric view shows. The XY button works the same way.
  dynamic_cast<TklPlatformToolButton*>(Control("ISOViewToolButton"))->SetDown(!panel->NotISOView(nullptr));
  dynamic_cast<TklPlatformToolButton*>(Control("XYViewToolButton"))->SetDown(!panel->NotXYView(nullptr));
}

// The pages are arranged before anything is redrawn, so the icons and the display show the new
// grid.
void TPatternToolBarFrame::RefreshDesignView() {
  AutoArrangePages();
  if (TklCADIconManager* icons = GetIconManager()) icons->RefreshIcons();
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) manager->RefreshDisplay();
}

void TPatternToolBarFrame::AutoArrangePages() {
  if (GetLayoutDesignManager()) ArrangePagesOf(GetDesignPanel());
}

// The design must already be attached to the panel's manager, because ArrangePagesOf does nothing
// without a layout. The page grid is added first for the same reason: the arranging step finds it
// through the icon manager.
void TPatternToolBarFrame::ShowLayoutIn(TklDesignCADPanel* panel) {
  panel->GetCADSystem()->AddIcon(new TklPrintPagesIcon);
  // Its one item, "Delete Selected", is enabled only while parts are selected.
  panel->GetCADSystem()->SetPopupMenu(MultipleSelectedPopupMenu);
  panel->ShowXYView(false);
  ArrangePagesOf(panel);
}

TMDICADChild* TPatternToolBarFrame::CreateDesignWindow(Assemblytyp* design) {
  // Uses the maker set for the frame, which the constructor makes MakeLayoutManager.
  return CreateDesignWindowWithManager(design, DesignManagerClass());
}

TMDICADChild* TPatternToolBarFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  // Holds the design until the manager takes it, so an early exit by exception, for instance from
  // the class check, frees it.
  std::unique_ptr<Assemblytyp> owned(design);
  (void)CheckedCast<LayoutAssemblytyp>(design);
  TklMainUtility* utility = TklMainUtility::Instance();
  // Without the main utility the window has no owner and is not added to the list of design
  // windows, but it is still built.
  auto* window = TklMessengerForm::Create<TMDILayoutChild>(utility ? utility->DesignWindowOwner() : nullptr);
  if (utility) utility->AddDesignWindow(window);
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakeLayoutManager(0);
  // The unique_ptr is empty after the move, so this plain pointer is how the steps below reach the
  // manager, which the window now holds.
  TklPartDesignManager* held = manager.get();
  window->SetDesignManager(std::move(manager));
  held->StartDimensionSelectCommand(nullptr);
  window->SetTypeCaption(PatternFrameText(PatternFrameState().Pattern, "Pattern"));
  window->SetDesignFileName("");
  // Attaching has to come before ShowLayoutIn, which reads the layout to arrange the pages.
  // Release ends this function's hold on the design.
  held->AttachDesign(owned.release());
  window->SetComponentFrame(this);
  ShowLayoutIn(window->GetDesignPanel());
  // Zooming comes last, once ShowLayoutIn has turned the view to XY.
  window->ZoomExtents();
  return window;
}

TklDesignCADPanel* TPatternToolBarFrame::AddDesignPage(const std::string& name, TklPagedCADPanel* paged,
                                                       const ManagerMaker& maker, Assemblytyp* design) {
  // An empty maker falls back to the plain layout manager, as in CreateDesignWindowWithManager.
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakeLayoutManager(0);
  manager->AttachDesign(design);
  // Taken before the move into the page, which leaves the unique_ptr empty.
  TklPartDesignManager* held = manager.get();
  TklDesignCADPanel* panel = paged->AddDesignPage(name, this, std::move(manager));
  held->StartDimensionSelectCommand(nullptr);
  panel->SetToolbarFrame(this);
  ShowLayoutIn(panel);
  // With bit 0 clear the page grid is left out of the zoom, so the patterns fill the view;
  // ExecuteZoomPages passes 1 to include it.
  panel->ZoomExtents(0);
  return panel;
}

// Shared by the four file exports, which differ in dialog and writer. The writer is a pointer to a
// virtual member, so a TklPatternDesignManager runs its override and rebuilds first. False stands
// for no manager, a cancelled dialog or a failed write, and the failed write is reported with its
// reason.
bool TPatternToolBarFrame::ExportPatternsFile(TklPlatformSaveDialog* dialog,
                                              TklResult<> (TklLayoutDesignManager::*write)(const std::filesystem::path&)) {
  TklLayoutDesignManager* manager = GetLayoutDesignManager();
  if (!HasDesignManager(manager)) return false;
  // Offers the manager's name as the starting file name.
  dialog->SetDesignFile(manager->GetName());
  if (!ChooseFileToWrite(*dialog)) return false;
  const std::string fileName = dialog->FileName();
  const TklResult<> written = (manager->*write)(fileName);
  if (!written) ShowSaveFailed(fileName, written.Reason());
  return written.Ok();
}

// The export tells the user what went wrong.
void TPatternToolBarFrame::ExecuteExportToCAD(TklOperation*) {
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) (void)manager->Export().ExportToCAD();
}

void TPatternToolBarFrame::ExecuteExportToApplication(TklOperation*) {
  // Both temporary exports carry the drawing from the callback the manager set, which ignores its
  // wire or faces argument.
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) (void)manager->Export().ExportWireToApplication();
}

void TPatternToolBarFrame::ExecuteDXFPatterns(TklOperation*) {
  (void)ExportPatternsFile(DXFSaveDialog, &TklLayoutDesignManager::ExportDXFPatterns);
}

void TPatternToolBarFrame::ExecuteDXFPatternsSelected(TklOperation*) {
  (void)ExportPatternsFile(DXFSaveDialog, &TklLayoutDesignManager::ExportDXFPatternsSelected);
}

void TPatternToolBarFrame::ExecuteXYCoordinates(TklOperation*) {
  (void)ExportPatternsFile(XYSaveDialog, &TklLayoutDesignManager::ExportXYCoordinates);
}

void TPatternToolBarFrame::ExecuteXYCoordinatesSelected(TklOperation*) {
  (void)ExportPatternsFile(XYSaveDialog, &TklLayoutDesignManager::ExportXYCoordinatesSelected);
}

void TPatternToolBarFrame::ExecuteXYCoordinatesToTranscript(TklOperation*) {
  // No dialog and no result here: the manager picks the stream and writes nothing when it has
  // none.
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) manager->ExportXYCoordinatesToTranscript();
}

void TPatternToolBarFrame::ExecuteXYCoordinatesSelectedToTranscript(TklOperation*) {
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) manager->ExportXYCoordinatesSelectedToTranscript();
}

// Bit 0: the page grid counts, so the whole grid shows.
void TPatternToolBarFrame::ExecuteZoomPages(TklOperation*) {
  if (TklDesignCADPanel* panel = GetDesignPanel()) panel->ZoomExtents(1);
}

// Lets the user set the page grid in a modal dialog. True means that the grid was changed by an
// accepted dialog; false means no grid or a cancelled dialog, and nothing is redrawn.
bool TPatternToolBarFrame::ArrangePrinterPages() {
  TklPrintPagesIcon* icon = GetPrintPagesIcon();
  if (!icon) return false;
  auto* dialog = TklMessengerForm::Create<TklPrinterPagesDlg>(nullptr);
  // Declared right after the dialog, so the form is released on every way out, the cancelled one
  // included.
  TklReleaseFormGuard release(dialog);
  dialog->SetIcon(icon);
  dialog->ShowModal();
  if (!dialog->IsOK()) return false;
  // The automatic choice counts the pages from the layout's extents; otherwise the values entered
  // in the dialog go to the grid.
  if (dialog->IsAutoArrange()) AutoArrangePages();
  else dialog->ApplyToIcon();
  // The grid and the design are drawn separately, so both are refreshed after the change.
  if (TklCADIconManager* icons = GetIconManager()) icons->RefreshIcons();
  if (TklLayoutDesignManager* manager = GetLayoutDesignManager()) manager->RefreshDisplay();
  return true;
}

void TPatternToolBarFrame::ArrangePrinterPagesClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  (void)ArrangePrinterPages();
}

// Prints the view as one picture. The printed area is the extents of the page grid, not of the
// parts, so blank space inside the grid is kept.
bool TPatternToolBarFrame::PrintLayout() {
  TklPrintPagesIcon* icon = GetPrintPagesIcon();
  TklDesignCADPanel* panel = GetDesignPanel();
  if (!GetLayoutDesignManager() || !icon || !panel) return false;
  TqmExtentsBoxRec box;
  icon->AddGridExtents(box);
  return panel->PrintView(box);
}

// Prints the chosen range of grid pages, drawing the layout once more for each. The range is asked
// for before the rebuild and before the print job starts, so cancelling there changes nothing.
bool TPatternToolBarFrame::PrintPages() {
  TklLayoutDesignManager* manager = GetLayoutDesignManager();
  TklPrintPagesIcon* icon = GetPrintPagesIcon();
  LayoutAssemblytyp* layout = manager ? manager->GetLayoutDesign() : nullptr;
  if (!icon || !layout) return false;
  auto* dialog = TklMessengerForm::Create<TklPrintRangeDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  // The grid's page count has to be known to the dialog before it runs, as the range is chosen
  // from those pages.
  dialog->SetPageCount(icon->PageCount());
  if (!dialog->Execute()) return false;
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  // Millimetres are used both when there is no global length setting and when the setting holds no
  // unit.
  const TklUnit* unit = setting && setting->Value() ? setting->Value() : TklUnits::MillimetreUnit();
  // The pages carry what the exports write: the developments at the global
  // net angle while it is in use, with their outlines and texts.
  if (auto* patterns = dynamic_cast<TklPatternDesignManager*>(manager)) patterns->RebuildAtGlobalNetAngle();
  TklPrinter* printer = TklPrinter::GetPrinter();
  // Where the pages go is settled (or asked) before the first page.
  if (!TklPrintJob::Begin(*printer)) return false;
  TklPrinterCADStream stream(printer, TqmPointRec().Make(0, 0, 0), unit);
  // The callback draws the whole layout to the stream it is given; choosing the part that belongs
  // on a page is left to the grid and the stream.
  const bool printed = icon->PrintPages(stream, dialog->FromPage(), dialog->ToPage(),
                                        [layout](TklCADStream& page) { layout->DrawForOutput(page); });
  // Runs whatever PrintPages answered, so a job that was begun is also ended when printing fails
  // part way.
  printer->EndDocument();
  return printed;
}

// The result is dropped because false may simply mean that there was nothing to print.
void TPatternToolBarFrame::ExecutePrintLayout(TklOperation*) { (void)PrintLayout(); }
void TPatternToolBarFrame::ExecutePrintPages(TklOperation*) { (void)PrintPages(); }
