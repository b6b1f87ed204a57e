// The duct frame's menus, tool bars and the bindings of their items and
// buttons to the named operations. A line that gives a name alone is a
// shared row or run (shell/KelFrameTables.h).

#include "commands/KelOperations.h"
#include "duct/KelDuctToolBarFrame.h"
#include "shell/KelMenuBuilder.h"

namespace {

// Two rows fill the band the main window gives a frame's tool bars.
constexpr int kDuctToolBarRowHeight = 27;

// The duct menu's help contexts are set apart (KelDuctHelp.h).
const TklMenuLine kDuctMainMenu[] = {
    {0, "File1"},
    {1, "New1"},
    {1, "Open1"},
    {1, "Append1", "&Append..."},
    {1, "N1", "-"},
    {1, "Save1"},
    {1, "SaveAs1"},
    {1, "SaveAll1"},
    {1, "N2", "-"},
    {1, "Export1"},
    {2, "ExportWiretoCAD1", "3D Wire to CAD"},
    {2, "ExportSolidtoCAD1", "3D Solid to CAD"},
    {2, "ExportWiretoApplication1", "3D Wire to Application..."},
    {2, "ExportSolidtoApplication1"},
    {2, "N3", "-"},
    {2, "DXF3DWire1"},
    {2, "DXF3DFace1"},
    {2, "TextFile"},
    {1, "N4", "-"},
    {1, "Print1"},
    {1, "PrintSetup1"},
    {1, "N5", "-"},
    {1, "Close1"},
    {1, "CloseAll1"},
    {1, "N6", "-"},
    {1, "Exit1"},
    {0, "Edit1"},
    {1, "Undo1"},
    {1, "Redo1"},
    {1, "N7", "-"},
    {1, "CutSelected1", "Cu&t Parts", "Ctrl+X"},
    {1, "Copy1", "&Copy Design"},
    {1, "CopySelected1", "Copy &Parts", "Ctrl+C"},
    {1, "Paste1", "&Paste", "Ctrl+V"},
    {1, "N8", "-"},
    {1, "SelectAll1"},
    {1, "SelectLinked1"},
    {1, "UnselectAll1"},
    {1, "SelectPrevious1", "Select Pre&vious"},
    {1, "N9", "-"},
    {1, "EditPart1", "&Edit Part..."},
    {1, "DeleteParts1", "&Delete Parts"},
    {1, "SelectedName1", "Selected &Name..."},
    {1, "SelectedNetAngle1", "Selected Net Angle..."},
    {1, "DesignNetAngle1", "Design Net Angle..."},
    {1, "ZAngle1", "Selected Z-Angle..."},
    {0, "View1"},
    {1, "view items"},
    {1, "N10", "-"},
    {1, "XYPlane1", "XY Cursor Plane"},
    {1, "XZPlane1", "XZ Cursor Plane"},
    {1, "YZPlane1", "YZ Cursor Plane"},
    {1, "N11", "-"},
    {1, "zoom items"},
    {1, "pan items"},
    {1, "Spin1"},
    {1, "XYCoordinates1"},
    {1, "N12", "-"},
    {1, "CloseAllLayouts1"},
    {1, "ShowEditor1"},
    {1, "Toolbars1"},
    {2, "FileToolbarMenuItem"},
    {2, "PartToolbarMenuItem", "&Part"},
    {2, "ViewToolbarMenuItem"},
    {2, "ProcessToolbarMenuItem"},
    {2, "MatchToolbarMenuItem"},
    {0, "Action1"},
    {1, "CreatePart1", "&Create Part..."},
    {1, "CreateConstructionLine1", "Create Construction &Line..."},
    {1, "MoveParts1", "&Move Parts"},
    {1, "MoveParttoComplexLinkl1", "Move Part to Complex Link"},
    {1, "Offset1", "&Offset Part"},
    {1, "DuplicateParts1", "D&uplicate Parts"},
    {1, "UnLinkSelected1", "U&nlink Selected"},
    {1, "N13", "-"},
    {1, "NormalActivate1", "Normal Activate"},
    {1, "ObliqueActivate1", "Oblique Activate"},
    {1, "Rotate1"},
    {1, "RotateAxis1", "Rotate Axis"},
    {1, "RotateLinkedAxis1", "Rotate Linked Axis"},
    {1, "Scale1"},
    {1, "AxialCopy1", "A&xial Copy..."},
    {1, "SweptBend1", "Swept &Bend..."},
    {1, "TwinWall1", "&Twin Wall"},
    {1, "N14", "-"},
    {1, "WeldAll", "&Weld All"},
    {1, "WeldSelected", "Weld Se&lected"},
    {1, "Outline2", "Outline All"},
    {1, "OutlineSelected1"},
    {1, "UnfoldAll", "&Unfold All"},
    {1, "Unfoldselected1", "Unfold Selected"},
    {1, "N15", "-"},
    {1, "SnapCenterLine1", "Snap Center Line"},
    {1, "SnapNode1", "Snap Node"},
    {1, "AxisSnap1", "Axis Snap"},
    {1, "AngleSnap1", "Angle Snap"},
    {1, "PerpendicularSnap1", "Perpendicular Snap"},
    {1, "AlignSnap1", "Align Snap"},
    {0, "Robot1"},
    {0, "Tools1"},
    {1, "Measure1"},
    {1, "ConvertToParametric1", "Convert to &Parametric"},
    {1, "Validatethedesign1", "&Validate the Design"},
    {1, "ValidateSelected1"},
    {1, "Colors1"},
    {0, "Match1", "&Match"},
    {1, "MatchSelected1", "Match &Selected"},
    {1, "MatchFromSelected1", "Match &From Selected"},
    {1, "RematchDesign1", "&Rematch Design"},
    {1, "ReMatchSelected1", "Rematch Selected"},
    {1, "EditMatchSeleted1", "Edit Match Selected..."},
    {1, "N16", "-"},
    {1, "SelectMatchIndependents1", "Select Match &Independents"},
    {1, "SelectMatchDependents1", "Select Match &Dependents"},
    {1, "SelectMatchSources1", "Select Match S&ources"},
    {0, "Special1"},
    {0, "Report1"},
    {1, "ReportDesign", "Report &Design"},
    {1, "ReportSelected", "Report &Selected"},
    {1, "N32", "-"},
    {1, "ReportDesignStatistics", "Design Statistics"},
    {1, "ReportDesignPartsStatistics", "Design Parts Statistics"},
    {1, "ReportSelectedStatistics", "Selected Statistics"},
    {1, "CreateReport1"},
    {0, "OptionsMenu1"},
    {1, "DXFOptions1"},
    {1, "ZoomOptions1", "&View..."},
    {1, "Lines1"},
    {1, "WeldOptions1", "&Weld..."},
    {1, "MatchOptions1", "&Match..."},
    {1, "N138", "-"},
    {1, "Options1"},
    {1, "SaveConfiguration1"},
    {0, "Window1"},
    {1, "window items"},
    {1, "N17", "-"},
    {1, "ShowTranscript1"},
    {0, "Help1"},
    {0, "Test1"},
};

// Both this popup and the main menu offer the cursor planes and snaps, under different item names:
// XYPlane here, XYPlane1 there. The names have to differ because the frame finds its controls by
// name. Each pair meets again in one row of kDuctBindings: XYCursorPlane lists XYPlane, XYPlane1
// and XYCursorPlaneToolButton. The align items break the pattern, AlignLinkedSnap1 here and
// AlignSnap1 in the main menu, so the suffix does not tell which menu an item belongs to.
const TklMenuLine kActivePointPopup[] = {
    {1, "XYPlane", "XY Cursor Plane"},    {1, "XZPlane", "XZ Cursor Plane"},
    {1, "YZPlane", "YZ Cursor Plane"},    {1, "N18", "-"},
    {1, "SnapCenterLine", "Snap Center Line"}, {1, "SnapNode", "Snap Node"},
    {1, "AxisSnap", "Axis Snap"},         {1, "AngleSnap", "Angle Snap"},
    {1, "PerpendicularSnap", "Perpendicular Snap"}, {1, "AlignLinkedSnap1", "Align Snap"},
};
// The item names say Parameters, but kDuctBindings ties DeleteParameters2 to the operation
// DeleteDimensions. Search for the operation's name, not the item's, to find what the line runs.
const TklMenuLine kDimensionPopup[] = {
    {1, "DeleteParameters2", "Delete"},
    {1, "ExpandAllParameters2", "Expand All"},
    {1, "CollapseAllParameters2", "Collapse All"},
};
// The create item appears four times under one operation: CreatePart1 in the main menu, then 2, 3
// and 4 in the three selection popups. A further popup with this item needs a fresh number here
// and the same name added to the CreatePart row of kDuctBindings.
const TklMenuLine kNoneSelectedPopup[] = {{1, "CreatePart2", "Create Part..."}};
// Editing is offered in this selection popup alone. EditPart2 shares the EditPart operation with
// the main menu's EditPart1 and with EditPartToolButton.
const TklMenuLine kOneSelectedPopup[] = {
    {1, "CreatePart3", "Create Part..."}, {1, "EditPart2", "Edit Part..."}, {1, "DeletePart2", "Delete Part"}};
// DeleteParts2 here and DeletePart2 in the popup for one part are separate items whose names
// differ by one letter. Bindings go by name, so a binding row has to spell out the one it means.
const TklMenuLine kMultipleSelectedPopup[] = {
    {1, "CreatePart4", "Create Part..."}, {1, "DeleteParts2", "Delete Parts"}};

// The operations only the duct frame binds, after the shared ones.
const TklFrameBinding kDuctBindings[] = {
    {"XYCursorPlane", UpdateUnchecked, nullptr, "XYPlane XYPlane1 XYCursorPlaneToolButton"},
    {"XZCursorPlane", UpdateUnchecked, nullptr, "XZPlane XZPlane1 XZCursorPlaneToolButton"},
    {"YZCursorPlane", UpdateUnchecked, nullptr, "YZPlane YZPlane1 YZCursorPlaneToolButton"},
    {"Append", UpdateEnabled, nullptr, "Append1"},
    {"CreatePart", UpdateEnabled, nullptr, "CreatePart1 CreatePart2 CreatePart3 CreatePart4 CreatePartToolButton"},
    {"CreateConstructionLine", UpdateEnabled, nullptr, "CreateConstructionLine1 CreateConstructionLineToolButton"},
    {"EditPart", UpdateEnabled, nullptr, "EditPart1 EditPart2 EditPartToolButton"},
    {"CutSelected", UpdateEnabled, nullptr, "CutSelected1 CutPartsToolButton"},
    {"Paste", UpdateEnabled, nullptr, "Paste1 PasteToolButton"},
    {"MovePartComplexLink", UpdateEnabled, nullptr, "MoveParttoComplexLinkl1"},
    {"OffsetPart", UpdateEnabled, nullptr, "Offset1 OffsetToolButton"},
    {"SnapCentreLine", UpdateEnabled, "isSnapCentreLine", "SnapCenterLine SnapCenterLine1 SnapCenterLineToolButton"},
    {"SnapNode", UpdateEnabled, "isSnapNode", "SnapNode SnapNode1 SnapNodeToolButton"},
    {"AxisSnap", UpdateEnabled, "isAxisSnap", "AxisSnap AxisSnap1 AxisSnapToolButton"},
    {"AngleSnap", UpdateEnabled, "isAngleSnap", "AngleSnap AngleSnap1 AngleSnapToolButton"},
    {"PerpendicularSnap", UpdateEnabled, "isPerpendicularSnap",
     "PerpendicularSnap PerpendicularSnap1 PerpendicularSnapToolButton"},
    {"SnapAlignLinked", UpdateEnabled, "isLinkedAlignSnap", "AlignLinkedSnap1 AlignSnap1 AlignSnapToolButton"},
    {"MatchSelected", UpdateEnabled, nullptr, "MatchSelected1 MatchSelectedToolButton"},
    {"MatchFromSelected", UpdateEnabled, nullptr, "MatchFromSelected1 MatchFromSelectedToolButton"},
    {"NormalActivate", UpdateEnabled, nullptr, "NormalActivate1 NormalActivateToolButton"},
    {"ObliqueActivate", UpdateEnabled, nullptr, "ObliqueActivate1 ObliqueActivateToolButton"},
    {"UnlinkSelected", UpdateEnabled, nullptr, "UnLinkSelected1 UnlinkSelectedToolButton"},
    {"AxialCopy", UpdateEnabled, nullptr, "AxialCopy1"},
    {"RotateAxis", UpdateEnabled, nullptr, "RotateAxis1"},
    {"RotateLinkedAxis", UpdateEnabled, nullptr, "RotateLinkedAxis1"},
    {"CreateLobster", UpdateEnabled, nullptr, "SweptBend1"},
    {"DeleteDimensions", UpdateEnabled, nullptr, "DeleteParameters2"},
    {"EditSelectedNetAngle", UpdateEnabled, nullptr, "SelectedNetAngle1"},
    {"EditDesignNetAngle", UpdateEnabled, nullptr, "DesignNetAngle1"},
    {"EditSelectedZAngle", UpdateEnabled, nullptr, "ZAngle1"},
    {"EditSelectedName", UpdateEnabled, nullptr, "SelectedName1"},
    {"ConvertToParametric", UpdateEnabled, nullptr, "ConvertToParametric1"},
    {"Rotate", UpdateEnabled, nullptr, "Rotate1 RotateToolButton"},
    {"TwinWall", UpdateEnabled, nullptr, "TwinWall1"},
    {"ReportDesignStatistics", UpdateEnabled, nullptr, "ReportDesignStatistics"},
    {"ReportDesignPartsStatistics", UpdateEnabled, nullptr, "ReportDesignPartsStatistics"},
    {"ReportSelectedStatistics.", UpdateEnabled, nullptr, "ReportSelectedStatistics"},
};

}  // namespace

// Creates the main menu and the five popups with the frame as owner and keeps them in the frame's
// fields. The names given here are the ones the binding tables list, so this has to run before
// BindOperationControls, and renaming an item means renaming it in its binding row too.
void TDuctToolBarFrame::BuildMenus() {
  DesignMenu = new TklPlatformMainMenu(this);
  DesignMenu->SetName("DesignMenu");
  // The depth numbers alone nest the lines, so their order matters. Export1 stands at depth 1, the
  // eight lines after it at depth 2 form its submenu, and N4 at depth 1 returns to the File menu.
  // A line put between them with the wrong depth would move to another menu.
  AddMenuLines(this, DesignMenu->Items(), kDuctMainMenu, TklMenuHelp::None);
  // The popups take the frame as owner just as the main menu does, so their item names must not
  // clash with each other's or with the main menu's.
  ActivePointPopupMenu = AddPopupLines(this, "ActivePointPopupMenu", kActivePointPopup);
  DimensionPopupMenu = AddPopupLines(this, "DimensionPopupMenu", kDimensionPopup);
  NoneSelectedPopupMenu = AddPopupLines(this, "NoneSelectedPopupMenu", kNoneSelectedPopup);
  OneSelectedPopupMenu = AddPopupLines(this, "OneSelectedPopupMenu", kOneSelectedPopup);
  MultipleSelectedPopupMenu = AddPopupLines(this, "MultipleSelectedPopupMenu", kMultipleSelectedPopup);
  // The menu is attached after it has been filled, so the frame gets a complete menu bar. The
  // popups are not attached here, only kept in their fields.
  SetMenu(DesignMenu);
}

// Builds the control bar, two row panels inside it and eight tool bars on the rows. Row 0 receives
// the file, part, window and copy bars, row 1 the process, match, view and snap bars. The frame is
// passed as owner of the panels and bars, so nothing here deletes them, while the row is what a
// bar sits on. Like the menus, the buttons have to exist before BindOperationControls ties them to
// operations.
void TDuctToolBarFrame::BuildToolBars() {
  ControlBar = AddControlBar(this);
  // The band holds two rows of bars, each bar as long as its buttons.
  TklPlatformPanel* rows[2];
  // The rows are named from one, ControlBarRow1 and ControlBarRow2, though the array counts from
  // zero. Together they take 2 x 27 = 54 of height, so a third row or a taller one would also need
  // a higher band.
  for (int i = 0; i < 2; ++i) {
    rows[i] = new TklPlatformPanel(this);
    rows[i]->SetName("ControlBarRow" + std::to_string(i + 1));
    rows[i]->SetBevelOuter(TklPanelBevel::None);
    rows[i]->SetParent(ControlBar);
    rows[i]->SetHeight(kDuctToolBarRowHeight);
    rows[i]->SetAlign(TklAlign::Top);
  }
  // A line with four strings brings its own name, hint, short caption and key, as the wire export
  // does. A line with only a name relies on a shared row, so changing its wording there changes it
  // for the other users of that row as well.
  FileToolBar = AddToolBar(this, rows[0], "FileToolBar",
                           {{"NewToolButton1"},
                            {"OpenToolButton1"},
                            {"SaveToolButton"},
                            {"ExportWiretoCADToolButton", "Export 3D wire to CAD", "Wire CAD", "export-wire-cad"},
                            {"DXF3DWireToolButton"},
                            {"ExportSolidToCADToolButton"},
                            {"DXF3DSolidToolButton"},
                            {"ClientToolButton", "Submit Design", "Submit", "submit"}}, TklButtonCaptions::Short);
  // Eight of these eleven buttons are named in kDuctBindings. The delete, move and duplicate
  // buttons are not, so look for them outside that table when tracing a click.
  PartToolBar = AddToolBar(this, rows[0], "PartToolBar",
                           {{"CreatePartToolButton", "Create part", "Create", "create-part"},
                            {"CreateConstructionLineToolButton", "Create construction line", "Line",
                             "construction-line"},
                            {"EditPartToolButton", "Edit part", "Edit", "edit-part"},
                            {"DeleteSelectedToolButton", "Delete selected", "Delete", "delete"},
                            {"MovePartsToolButton", "Move", "Move", "move"},
                            {"OffsetToolButton", "Offset", "Offset", "offset"},
                            {"DuplicateToolButton", "Duplicate", "Duplicate", "duplicate"},
                            {"UnlinkSelectedToolButton", "Unlink", "Unlink", "unlink"},
                            {"NormalActivateToolButton", "Normal activate", "Activate", "activate-normal"},
                            {"ObliqueActivateToolButton", "Oblique activate", "Oblique", "activate-oblique"},
                            {"RotateToolButton", "Rotate", "Rotate", "rotate"}}, TklButtonCaptions::Short);
  // The single entry names a whole run of buttons, not one button, so its text has to match the
  // run's name exactly.
  ProcessToolBar = AddToolBar(this, rows[1], "ProcessToolBar", {{"process buttons"}}, TklButtonCaptions::Short);
  // The entries stand in button order: the shared match run comes after the two duct buttons and
  // before the selection buttons.
  MatchToolBar = AddToolBar(this, rows[1], "MatchToolBar",
                            {{"MatchSelectedToolButton", "Match selected", "Match", "match"},
                             {"MatchFromSelectedToolButton", "Match from selected", "Match From", "match-from"},
                             {"match buttons"},
                             {"SelectAllToolButton"},
                             {"UnselectAllToolButton"},
                             {"SelectLinkedToolButton", "Select linked", "Linked", "select-linked"}},
                            TklButtonCaptions::Short);
  // The three plane buttons are bound with UpdateUnchecked and without a toggle condition, unlike
  // the snap buttons, which have one each.
  ViewToolBar = AddToolBar(this, rows[1], "ViewToolBar",
                           {{"view buttons"},
                            {"XYCursorPlaneToolButton", "XY cursor plane", "XY Pl.", "plane-xy"},
                            {"XZCursorPlaneToolButton", "XZ cursor plane", "XZ Pl.", "plane-xz"},
                            {"YZCursorPlaneToolButton", "YZ cursor plane", "YZ Pl.", "plane-yz"},
                            {"zoom buttons"}}, TklButtonCaptions::Short);
  // The calls do not go row by row. This one returns to row 0 after three bars on row 1, which
  // makes the window bar the third on its row, after file and part.
  WindowToolBar = AddToolBar(this, rows[0], "WindowToolBar", {{"window buttons"}}, TklButtonCaptions::Short);
  // The cut button is tied to CutSelected together with the menu item CutSelected1, so its own
  // name, CutPartsToolButton, does not lead to the operation.
  CopyToolBar = AddToolBar(this, rows[0], "CopyToolBar",
                           {{"CutPartsToolButton", "Cut parts", "Cut", "cut"},
                            {"CopyDesignToolButton"},
                            {"CopyPartsToolButton", "Copy parts", "Copy", "copy-parts"},
                            {"PasteToolButton", "Paste", "Paste", "paste"}}, TklButtonCaptions::Short);
  // The six buttons stand in another order than the same snaps in the menu and popup, which does
  // no harm since they are matched by name. Their binding rows are the only ones in kDuctBindings
  // with a toggle condition. SnapNode, for example, names isSnapNode and lists the popup item, the
  // menu item and this bar's button, so one condition serves all three.
  SnapToolBar = AddToolBar(this, rows[1], "SnapToolBar",
                           {{"SnapCenterLineToolButton", "Snap center line", "Center", "snap-centre-line"},
                            {"SnapNodeToolButton", "Snap node", "Node", "snap-node"},
                            {"AlignSnapToolButton", "Align snap", "Align", "snap-align"},
                            {"AngleSnapToolButton", "Angle snap", "Angle", "snap-angle"},
                            {"PerpendicularSnapToolButton", "Perpendicular snap", "Perp.", "snap-perpendicular"},
                            {"AxisSnapToolButton", "Axis snap", "Axis", "snap-axis"}}, TklButtonCaptions::Short);
}

// Binds in three steps, from the general to the particular: the base frame's controls, the shared
// table, then the duct frame's own rows. A new operation that only this frame offers belongs in
// kDuctBindings.
void TDuctToolBarFrame::BindOperationControls() {
  TDuctBaseToolBarFrame::BindOperationControls();
  BindSharedTable();
  // One row serves several controls: CreatePart lists four menu items and a tool button, five
  // names separated by blanks. A name therefore cannot contain a blank itself.
  BindTable(kDuctBindings);
}
