/*
 * Holds the menu items, tool buttons, bindings and operations that several frames have in common.
 * The row tables carry the details of an item, while the run tables list only the names of rows
 * that appear as a block, so a run found by its name leads on to one row lookup per line. Items,
 * buttons, runs and operations are found by exact name, and a miss gives a null pointer or an
 * empty span; the bindings are handed out as one whole table. The tables last as long as the
 * program, so results may be kept.
 */
#include "shell/KelFrameTables.h"

#include "commands/KelOperations.h"

#include <algorithm>
#include <iterator>

namespace {

// By menu, in the order the design frames show them. A frame that shows no
// help contexts shows none of these either.
const TklMenuItemRow kSharedMenuItems[] = {
    {"File1", "&File", "", 72},
    {"New1", "&New...", "Ctrl+N", 72},
    {"Open1", "&Open...", "Ctrl+O", 72},
    {"Save1", "&Save", "Ctrl+S", 72},
    {"SaveAs1", "Save &As...", "", 72},
    {"SaveAll1", "Save A&ll", "", 72},
    {"Export1", "&Export", "", 76},
    {"ExportSolidToCAD1", "3D Solid to CAD", "", 78},
    {"ExportWireToApplication1", "3D Wire to Application...", "", 79},
    {"ExportSolidtoApplication1", "3D Solid to Application...", "", 80},
    {"DXF3DWire1", "DXF 3D Wire...", "", 83},
    {"DXF3DFace1", "DXF 3D Face...", "", 82},
    {"TextFile", "Text File...", "", 81},
    {"Print1", "&Print", "", 72},
    {"PrintSetup1", "Print Set&up...", "", 72},
    {"PrinterSetup1", "Pr&inter Setup", "", 72},
    {"Close1", "&Close", "", 72},
    {"CloseAll1", "Close A&ll", "", 72},
    {"Exit1", "E&xit", "", 72},
    {"Edit1", "&Edit", "", 87},
    {"Undo1", "&Undo", "Ctrl+Z", 88},
    {"Redo1", "&Redo", "Ctrl+Y", 89},
    {"SelectAll1", "Select &All", "Ctrl+A", 94},
    {"SelectLinked1", "Select &Linked", "", 95},
    {"UnselectAll1", "&Unselect All", "", 96},
    {"View1", "&View", "", 107},
    {"View2", "&View", "", 107},
    {"ISOView1", "&ISO View", "", 107},
    {"XYView1", "&XY View", "", 107},
    {"XZView1", "X&Z View", "", 107},
    {"YZView1", "&YZ View", "", 107},
    {"Pan1", "&Pan", "", 109},
    {"PanLeft1", "Pan Left", "", 109},
    {"PanRight1", "Pan Right", "", 109},
    {"PanUp1", "Pan Up", "", 109},
    {"PanDown1", "Pan Down", "", 109},
    {"Zoom1", "&Zoom", "", 110},
    {"ZoomExtents1", "Zoom &Extents", "", 110},
    {"ZoomWindow1", "Zoom &Window", "", 110},
    {"ZoomIn1", "Zoom &In", "", 110},
    {"ZoomOut1", "Zoom &Out", "", 110},
    {"ZoomSelected1", "Zoom &Selected", "", 110},
    {"ZoomOptions1", "Zoom &Options...", "", 107},
    {"Lines1", "&Lines...", "", 107},
    {"Spin1", "S&pin", "", 107},
    {"XYCoordinates1", "XY Coordinates"},
    {"CloseAllLayouts1", "Close All Layouts", "", 107},
    {"ShowEditor1", "Show &Editor", "", 107},
    {"Toolbars1", "&Toolbars", "", 107},
    {"FileToolbarMenuItem", "&File"},
    {"DesignToolbarMenuItem", "&Design"},
    {"ViewToolbarMenuItem", "&View"},
    {"ProcessToolbarMenuItem", "P&rocess"},
    {"MatchToolbarMenuItem", "&Match"},
    {"Action1", "&Action", "", 112},
    {"WeldAll1", "&Weld All", "", 113},
    {"WeldSelected1", "Weld Se&lected", "", 114},
    {"UnfoldAll1", "&Unfold All", "", 115},
    {"UnfoldSelected1", "Unfold Selected", "", 116},
    {"OutlineSelected1", "Outline Selected", "", 118},
    {"WeldOptions1", "Weld &Options...", "", 119},
    {"Robot1", "&CNC"},
    {"Tools1", "&Tools", "", 120},
    {"Scale1", "&Scale...", "", 130},
    {"Rotate1", "&Rotate"},
    {"Measure1", "&Measure", "", 134},
    {"ValidateSelected1", "Validate &Selected"},
    {"Colors1", "&Colours..."},
    {"Special1", "&Special"},
    {"Report1", "&Report", "", 111},
    {"ReportDesigntoTranscript1", "Report &Design to Transcript", "", 111},
    {"CreateReport1", "Create Report..."},
    {"OptionsMenu1", "&Options", "", 151},
    {"DXFOptions1", "&DXF Output...", "", 86},
    {"Options1", "&Options...", "", 154},
    {"SaveConfiguration1", "&Save Configuration", "", 151},
    {"Refresh1", "&Refresh", "", 151},
    {"Window1", "&Window", "", 155},
    {"Cascade1", "&Cascade", "", 155},
    {"TileHorizontally1", "Tile &Horizontally", "", 155},
    {"TileVertically1", "Tile &Vertically", "", 155},
    {"MinimizeAll1", "&Minimize All", "", 155},
    {"ArrangeAll1", "&Arrange All", "", 155},
    {"ShowTranscript1", "Show &Transcript", "", 155},
    {"Help1", "&Help"},
    {"Test1", "Test"},
};

// The runs of items several frames show together, at their depths below the
// line that names the run.
const TklMenuLine kWindowItems[] = {
    {0, "Cascade1"}, {0, "TileHorizontally1"}, {0, "TileVertically1"}, {0, "MinimizeAll1"}, {0, "ArrangeAll1"}};
// These lines leave the caption null, which marks them as shared items, and the rest comes from
// the row of that name in kSharedMenuItems: ISOView1 gets the caption "&ISO View", no shortcut and
// help context 107. A name added here needs a row there, or FindSharedMenuItem answers null for
// it.
const TklMenuLine kViewItems[] = {{0, "ISOView1"}, {0, "XYView1"}, {0, "XZView1"}, {0, "YZView1"}};
const TklMenuLine kPanItems[] = {{0, "PanLeft1"}, {0, "PanRight1"}, {0, "PanUp1"}, {0, "PanDown1"}};
// ZoomOptions1 has a shared row too but stays out of this run, so a frame that wants it names it
// on a line of its own. Adding it here would add it wherever the run is used.
const TklMenuLine kZoomItems[] = {
    {0, "ZoomExtents1"}, {0, "ZoomWindow1"}, {0, "ZoomIn1"}, {0, "ZoomOut1"}, {0, "ZoomSelected1"}};

// Ties a run's name to its lines. The span is a pointer and a count into an array above, not a
// copy, so the array must be a static one and stand before the table that refers to it.
struct TklMenuRun {
  const char* Name;
  std::span<const TklMenuLine> Lines;
};

// The search goes from the top and stops at the first match, so a second run under a name already
// used would never be found. A new array can be asked for by name only once it has an entry here.
const TklMenuRun kSharedMenuRuns[] = {
    {"window items", kWindowItems},
    {"view items", kViewItems},
    {"pan items", kPanItems},
    {"zoom items", kZoomItems},
};

// By tool bar. The short captions show where a frame's buttons carry them;
// the pictures always.
const TklToolButtonLine kSharedToolButtons[] = {
    {"NewToolButton1", "New", "New", "new"},
    {"OpenToolButton1", "Open", "Open", "open"},
    {"SaveToolButton", "Save", "Save", "save"},
    {"PrintToolButton", "Print", nullptr, "print"},
    {"ExportWireToCADToolButton", "Export 3D wire to CAD", nullptr, "export-wire-cad"},
    {"DXF3DWireToolButton", "DXF 3D wire", "Wire DXF", "dxf-wire"},
    {"ExportSolidToCADToolButton", "Export 3D solid to CAD", "Solid CAD", "export-solid-cad"},
    {"DXF3DSolidToolButton", "DXF 3D solid", "Solid DXF", "dxf-solid"},
    {"CopyDesignToolButton", "Copy design", "Copy All", "copy-design"},
    {"WeldAllToolButton", "Weld all", "Weld", "weld-all"},
    {"WeldSelectedToolButton", "Weld selected", "Weld Sel", "weld-selected"},
    {"UnfoldAllToolButton", "Unfold all", "Unfold", "unfold-all"},
    {"UnfoldSelectedToolButton", "Unfold selected", "Unfold Sel", "unfold-selected"},
    {"OutlineAllToolButton", "Outline all", "Outline", "outline-all"},
    {"OutlineSelectedToolButton", "Outline selected", "Outline Sel", "outline-selected"},
    {"RematchToolButton", "Re-match", "Rematch", "rematch"},
    {"SelectAllMatchIndependentsToolButton", "Select all match independents", "Indep.", "select-independents"},
    {"SelectMatchDependentsToolButton", "Select match dependents", "Dep.", "select-dependents"},
    {"SelectMatchSourcesToolButton", "Select match sources", "Sources", "select-sources"},
    {"SelectAllToolButton", "Select all", "All", "select-all"},
    {"UnselectAllToolButton", "Unselect all", "None", "unselect-all"},
    {"ISOViewToolButton", "ISO view", "ISO", "view-iso"},
    {"XYViewToolButton", "XY view", "XY", "view-xy"},
    {"XZViewToolButton", "XZ view", "XZ", "view-xz"},
    {"YZViewToolButton", "YZ view", "YZ", "view-yz"},
    {"ZoomExtentsToolButton", "Zoom extents", "Ext.", "zoom-extents"},
    {"ZoomWindowToolButton", "Zoom window", "Win.", "zoom-window"},
    {"ZoomInToolButton", "Zoom in", "In", "zoom-in"},
    {"ZoomOutToolButton", "Zoom out", "Out", "zoom-out"},
    {"ZoomSelectedToolButton", "Zoom selected", "Sel.", "zoom-selected"},
    {"CascadeToolButton", "Cascade", "Cascade", "cascade"},
    {"TileHorizontallyToolButton", "Tile horizontally", "Tile H", "tile-horizontal"},
    {"TileVerticallyToolButton", "Tile vertically", "Tile V", "tile-vertical"},
};

// Wire comes first and then solid, with the CAD export before the DXF one in both pairs. A line
// with no hint refers to kSharedToolButtons, so DXF3DWireToolButton gets the hint "DXF 3D wire",
// the short caption "Wire DXF" and the picture "dxf-wire".
const TklToolButtonLine kExportButtons[] = {
    {"ExportWireToCADToolButton"}, {"DXF3DWireToolButton"}, {"ExportSolidToCADToolButton"}, {"DXF3DSolidToolButton"}};
const TklToolButtonLine kViewButtons[] = {
    {"ISOViewToolButton"}, {"XYViewToolButton"}, {"XZViewToolButton"}, {"YZViewToolButton"}};
// The five buttons match the five lines of kZoomItems one for one. Button and menu item meet in
// the binding row that names both: ZoomIn lists ZoomIn1 and ZoomInToolButton.
const TklToolButtonLine kZoomButtons[] = {{"ZoomExtentsToolButton"}, {"ZoomWindowToolButton"}, {"ZoomInToolButton"},
                                          {"ZoomOutToolButton"}, {"ZoomSelectedToolButton"}};
// Shorter than kWindowItems: MinimizeAll1 and ArrangeAll1 have no shared button, and their binding
// rows name the menu item alone.
const TklToolButtonLine kWindowButtons[] = {
    {"CascadeToolButton"}, {"TileHorizontallyToolButton"}, {"TileVerticallyToolButton"}};
// Three pairs, first for all parts and then for the selected ones. The two of a pair are
// operations of their own with separate binding rows, such as WeldAll and WeldSelected.
const TklToolButtonLine kProcessButtons[] = {{"WeldAllToolButton"},   {"WeldSelectedToolButton"},
                                             {"UnfoldAllToolButton"}, {"UnfoldSelectedToolButton"},
                                             {"OutlineAllToolButton"}, {"OutlineSelectedToolButton"}};
// Control names and operation names differ here: RematchToolButton runs RematchDesign, a link that
// stands in kSharedBindings. Renaming a button therefore means changing this run, its row in
// kSharedToolButtons and the Controls text of its binding.
const TklToolButtonLine kMatchButtons[] = {{"RematchToolButton"},
                                           {"SelectAllMatchIndependentsToolButton"},
                                           {"SelectMatchDependentsToolButton"},
                                           {"SelectMatchSourcesToolButton"}};

// The counterpart of TklMenuRun for buttons, which have no depth. FindNamed reads a member called
// Name from whatever row type it is given, so that member must keep its name.
struct TklToolButtonRun {
  const char* Name;
  std::span<const TklToolButtonLine> Buttons;
};

const TklToolButtonRun kSharedToolButtonRuns[] = {
    {"export buttons", kExportButtons}, {"view buttons", kViewButtons},       {"zoom buttons", kZoomButtons},
    {"window buttons", kWindowButtons}, {"process buttons", kProcessButtons}, {"match buttons", kMatchButtons},
};

// The names differ between frames where the frames were drawn apart; a
// name serves one operation in every frame.
const TklFrameBinding kSharedBindings[] = {
    {"New", UpdateVisible, nullptr, "New1 NewToolButton1 NewToolButton"},
    {"Open", UpdateVisible, nullptr, "Open1 OpenToolButton1 OpenToolButton"},
    {"ToggleEditorVisibility", UpdateChecked, nullptr, "ShowEditor1"},
    {"ISOView", UpdateUnchecked, nullptr, "ISOView1 ISOViewToolButton"},
    {"XYView", UpdateUnchecked, nullptr, "XYView1 XYViewToolButton"},
    {"XZView", UpdateUnchecked, nullptr, "XZView1 XZViewToolButton"},
    {"YZView", UpdateUnchecked, nullptr, "YZView1 YZViewToolButton"},
    {"Cascade", UpdateEnabled, nullptr, "Cascade1 CascadeToolButton"},
    {"TileHorizontally", UpdateEnabled, nullptr, "TileHorizontally1 TileHorizontallyToolButton"},
    {"TileVertically", UpdateEnabled, nullptr, "TileVertically1 TileVerticallyToolButton"},
    {"MinimizeAll", UpdateEnabled, nullptr, "MinimizeAll1"},
    {"ArrangeAll", UpdateEnabled, nullptr, "ArrangeAll1"},
    {"Exit", UpdateEnabled, nullptr, "Exit1"},
    {"ZoomExtents", UpdateEnabled, nullptr, "ZoomExtents1 ZoomExtentsToolButton"},
    {"ZoomWindow", UpdateEnabled, nullptr, "ZoomWindow1 ZoomWindowToolButton"},
    {"ZoomIn", UpdateEnabled, nullptr, "ZoomIn1 ZoomInToolButton"},
    {"ZoomOut", UpdateEnabled, nullptr, "ZoomOut1 ZoomOutToolButton"},
    {"ZoomSelected", UpdateEnabled, nullptr, "ZoomSelected1 ZoomSelectedToolButton"},
    {"PanLeft", UpdateEnabled, nullptr, "PanLeft1"},
    {"PanRight", UpdateEnabled, nullptr, "PanRight1"},
    {"PanUp", UpdateEnabled, nullptr, "PanUp1"},
    {"PanDown", UpdateEnabled, nullptr, "PanDown1"},
    {"Save", UpdateEnabled, nullptr, "Save1 SaveToolButton"},
    {"SaveAs", UpdateEnabled, nullptr, "SaveAs1"},
    {"SaveAll", UpdateEnabled, nullptr, "SaveAll1"},
    {"Close", UpdateEnabled, nullptr, "Close1"},
    {"CloseAll", UpdateEnabled, nullptr, "CloseAll1"},
    {"CopyAll", UpdateEnabled, nullptr, "Copy1 CopyAll1 CopyDesignToolButton"},
    {"CopySelected", UpdateEnabled, nullptr, "CopySelected1 CopyPartsToolButton"},
    {"SelectAll", UpdateEnabled, nullptr, "SelectAll1 SelectAllToolButton SelectAll2ToolButton"},
    {"SelectLinked", UpdateEnabled, nullptr, "SelectLinked1 SelectLinkedToolButton SelectLinked2ToolButton"},
    {"UnselectAll", UpdateEnabled, nullptr, "UnselectAll1 UnselectAllToolButton UnselectAll2ToolButton"},
    {"MoveParts", UpdateEnabled, nullptr, "MoveParts1 MoveSelected1 MovePartsToolButton MoveSelectedToolButton"},
    {"DeleteParts", UpdateEnabled, nullptr,
     "DeleteParts1 DeleteParts2 DeletePart2 DeleteSelected1 DeleteSelected2 DeleteSelectedToolButton"},
    {"DuplicateParts", UpdateEnabled, nullptr, "DuplicateParts1 DuplicateSelected1 DuplicateToolButton"},
    {"WeldAll", UpdateEnabled, nullptr, "WeldAll WeldAll1 WeldAllToolButton"},
    {"WeldSelected", UpdateEnabled, nullptr, "WeldSelected WeldSelected1 WeldSelectedToolButton"},
    {"OutlineAll", UpdateEnabled, nullptr, "Outline2 OutlineAll1 OutlineAllToolButton"},
    {"OutlineSelected", UpdateEnabled, nullptr, "OutlineSelected1 OutlineSelectedToolButton"},
    {"UnfoldAll", UpdateEnabled, nullptr, "UnfoldAll UnfoldAll1 UnfoldAllToolButton"},
    {"UnfoldSelected", UpdateEnabled, nullptr, "Unfoldselected1 UnfoldSelected1 UnfoldSelectedToolButton"},
    {"RematchDesign", UpdateEnabled, nullptr, "RematchDesign1 RematchToolButton"},
    {"SelectAllMatchIndependents", UpdateEnabled, nullptr,
     "SelectMatchIndependents1 SelectAllMatchIndependentsToolButton"},
    {"SelectMatchDependents", UpdateEnabled, nullptr, "SelectMatchDependents1 SelectMatchDependentsToolButton"},
    {"SelectMatchSources", UpdateEnabled, nullptr, "SelectMatchSources1 SelectMatchSourcesToolButton"},
    {"ScaleDesign", UpdateEnabled, nullptr, "Scale1"},
    {"ExportToCAD", UpdateEnabled, nullptr,
     "ExportWiretoCAD1 ExportToCAD1 ExportWireToCAD1 ExporttoCAD1 ExportWiretoCADToolButton ExportWireToCADToolButton "
     "ExportToCADToolButton"},
    {"ExportFacesToCAD", UpdateEnabled, nullptr, "ExportSolidtoCAD1 ExportSolidToCAD1 ExportSolidToCADToolButton"},
    {"ExportWireToApplication", UpdateEnabled, nullptr, "ExportWiretoApplication1 ExportWireToApplication1"},
    {"ExportFacesToApplication", UpdateEnabled, nullptr, "ExportSolidtoApplication1"},
    {"DXF3DWire", UpdateEnabled, nullptr, "DXF3DWire1 DXF3DWireToolButton"},
    {"DXF3DFace", UpdateEnabled, nullptr, "DXF3DFace1 DXF3DSolidToolButton"},
    {"ExpandAllDimensions", UpdateEnabled, nullptr, "ExpandAllParameters ExpandAllParameters2"},
    {"CollapseAllDimensions", UpdateEnabled, nullptr, "CollapseAllParameters CollapseAllParameters2"},
    {"Measure", UpdateEnabled, nullptr, "Measure1"},
    {"CloseAllAddedTabPagesOperation", UpdateEnabled, nullptr, "CloseAllLayouts1"},
    {"SpinDesign", UpdateEnabled, nullptr, "Spin1"},
    {"ReportDesign", UpdateEnabled, nullptr, "ReportDesign ReportDesigntoTranscript1 ReporttoTranscript1"},
    {"ReportSelected", UpdateEnabled, nullptr, "ReportSelected ReportSelectedtoTranscript1"},
    {"Undo", UpdateEnabled, nullptr, "Undo1"},
    {"Redo", UpdateEnabled, nullptr, "Redo1"},
};

// The operations the frames run each by a method of their own.
const TklOperationRow kSharedOperations[] = {
    {"SaveAs", "CanSaveAsAndSelectIsActive", "SAVE_DESIGN_AS_FILE_NAME_STR", "Save design as file name"},
    {"CutSelected", "SelectActiveAndAnySelected", "CUT_SELECTED_PARTS_STR", "Cut the selected parts"},
    {"CopySelected", "SelectActiveAndAnySelected", "COPY_SELECTED_PARTS_STR", "Copy the selected parts"},
    {"UnfoldAll", "DesignNotEmptyAndSelectIsActive", "UNFOLD_ALL_PARTS_STR", "Unfold all parts."},
    {"UnfoldSelected", "SelectActiveAndAnySelected", "UNFOLD_SELECTED_PARTS_STR", "Unfold selected parts."},
    {"DXF3DWire", "DesignNotEmpty", "DXF_3D_WIRE_STR", "DXF 3D Wire."},
    {"DXF3DFace", "DesignNotEmpty", "DXF_3D_FACE_STR", "DXF 3D Face."},
};

// Taking the array by reference lets the compiler work out the row type and the length N, so no
// caller passes a size when a table grows. The rows are not sorted by name, so the search has to
// walk them one by one.
template <class Row, std::size_t N>
const Row* FindNamed(const Row (&rows)[N], std::string_view name) {
  // The row's pointer is compared with a string_view, so the characters count and not the
  // addresses. The match is exact and minds case: "ZoomIn1" fits and "zoomin1" does not. A row
  // must have a non-null Name, as the comparison reads it.
  const auto named = [name](const Row& row) { return row.Name == name; };
  const Row* found = std::find_if(std::begin(rows), std::end(rows), named);
  // The end pointer stands past the last row and must not be read, so a miss is turned into null.
  // A match is the address of the row in its table, not of a copy.
  return found == std::end(rows) ? nullptr : found;
}

}  // namespace

// Goes by name and not by caption, which matters as captions repeat: View1 and View2 are both
// "&View", and File1 and FileToolbarMenuItem are both "&File". The row has no depth; that comes
// from the line that names the item.
const TklMenuItemRow* FindSharedMenuItem(std::string_view name) { return FindNamed(kSharedMenuItems, name); }

// Gives names and depths but no captions, which come from FindSharedMenuItem line by line. "zoom
// items" gives five lines and "pan items" four.
std::span<const TklMenuLine> SharedMenuRun(std::string_view name) {
  const TklMenuRun* run = FindNamed(kSharedMenuRuns, name);
  // An empty span lets a caller loop over the result without a test. It also means that a misspelt
  // run name adds no items and raises no error.
  return run ? run->Lines : std::span<const TklMenuLine>();
}

// The row can have a null Caption, as with PrintToolButton, and the hint "Print" then stands in
// for it. A caller has to allow for this before it uses the field.
const TklToolButtonLine* FindSharedToolButton(std::string_view name) { return FindNamed(kSharedToolButtons, name); }

std::span<const TklToolButtonLine> SharedToolButtonRun(std::string_view name) {
  const TklToolButtonRun* run = FindNamed(kSharedToolButtonRuns, name);
  return run ? run->Buttons : std::span<const TklToolButtonLine>();
}

// Covers fewer operations than the bindings do: Undo is bound but gives null here, while SaveAs
// gives the condition CanSaveAsAndSelectIsActive and its keyed text. CutSelected is the other way
// round, with a row here and no shared binding.
const TklOperationRow* FindSharedOperation(std::string_view name) { return FindNamed(kSharedOperations, name); }

// Names within a row are told apart by blanks alone. Where ExportToCAD splits its text over two
// source lines, the first part must therefore end in a blank; without it ExportWireToCADToolButton
// and ExportToCADToolButton would run together as one name. The toggle condition is null in all of
// these rows.
std::span<const TklFrameBinding> SharedBindings() { return kSharedBindings; }
