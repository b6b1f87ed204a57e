// The duct frame's menus, tool bars and the bindings of their items and
// buttons to the named operations.

#include "commands/KelOperations.h"
#include "duct/KelDuctToolBarFrame.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMenuBuilder.h"

#include <initializer_list>
#include <sstream>
#include <vector>

namespace {

// One line of a menu: its depth below the menu bar (0 a top-level menu),
// name, caption and shortcut.
struct DuctMenuLine {
  int Depth;
  const char* Name;
  const char* Caption;
  const char* ShortCut = "";
};

const DuctMenuLine kDuctMainMenu[] = {
    {0, "File1", "&File"},
    {1, "New1", "&New...", "Ctrl+N"},
    {1, "Open1", "&Open...", "Ctrl+O"},
    {1, "Append1", "&Append..."},
    {1, "N1", "-"},
    {1, "Save1", "&Save", "Ctrl+S"},
    {1, "SaveAs1", "Save &As..."},
    {1, "SaveAll1", "Save A&ll"},
    {1, "N2", "-"},
    {1, "Export1", "&Export"},
    {2, "ExportWiretoCAD1", "3D Wire to CAD"},
    {2, "ExportSolidtoCAD1", "3D Solid to CAD"},
    {2, "ExportWiretoApplication1", "3D Wire to Application..."},
    {2, "ExportSolidtoApplication1", "3D Solid to Application..."},
    {2, "N3", "-"},
    {2, "DXF3DWire1", "DXF 3D Wire..."},
    {2, "DXF3DFace1", "DXF 3D Face..."},
    {2, "TextFile", "Text File..."},
    {1, "N4", "-"},
    {1, "Print1", "&Print"},
    {1, "PrintSetup1", "Print Set&up..."},
    {1, "N5", "-"},
    {1, "Close1", "&Close"},
    {1, "CloseAll1", "Close A&ll"},
    {1, "N6", "-"},
    {1, "Exit1", "E&xit"},
    {0, "Edit1", "&Edit"},
    {1, "Undo1", "&Undo", "Ctrl+Z"},
    {1, "Redo1", "&Redo", "Ctrl+Y"},
    {1, "N7", "-"},
    {1, "CutSelected1", "Cu&t Parts", "Ctrl+X"},
    {1, "Copy1", "&Copy Design"},
    {1, "CopySelected1", "Copy &Parts", "Ctrl+C"},
    {1, "Paste1", "&Paste", "Ctrl+V"},
    {1, "N8", "-"},
    {1, "SelectAll1", "Select &All", "Ctrl+A"},
    {1, "SelectLinked1", "Select &Linked"},
    {1, "UnselectAll1", "&Unselect All"},
    {1, "SelectPrevious1", "Select Pre&vious"},
    {1, "N9", "-"},
    {1, "EditPart1", "&Edit Part..."},
    {1, "DeleteParts1", "&Delete Parts"},
    {1, "SelectedName1", "Selected &Name..."},
    {1, "SelectedNetAngle1", "Selected Net Angle..."},
    {1, "DesignNetAngle1", "Design Net Angle..."},
    {1, "ZAngle1", "Selected Z-Angle..."},
    {0, "View1", "&View"},
    {1, "ISOView1", "&ISO View"},
    {1, "XYView1", "&XY View"},
    {1, "XZView1", "X&Z View"},
    {1, "YZView1", "&YZ View"},
    {1, "N10", "-"},
    {1, "XYPlane1", "XY Cursor Plane"},
    {1, "XZPlane1", "XZ Cursor Plane"},
    {1, "YZPlane1", "YZ Cursor Plane"},
    {1, "N11", "-"},
    {1, "ZoomExtents1", "Zoom &Extents"},
    {1, "ZoomWindow1", "Zoom &Window"},
    {1, "ZoomIn1", "Zoom &In"},
    {1, "ZoomOut1", "Zoom &Out"},
    {1, "ZoomSelected1", "Zoom &Selected"},
    {1, "PanLeft1", "Pan Left"},
    {1, "PanRight1", "Pan Right"},
    {1, "PanUp1", "Pan Up"},
    {1, "PanDown1", "Pan Down"},
    {1, "Spin1", "S&pin"},
    {1, "XYCoordinates1", "XY Coordinates"},
    {1, "N12", "-"},
    {1, "CloseAllLayouts1", "Close All Layouts"},
    {1, "ShowEditor1", "Show &Editor"},
    {1, "Toolbars1", "&Toolbars"},
    {2, "FileToolbarMenuItem", "&File"},
    {2, "PartToolbarMenuItem", "&Part"},
    {2, "ViewToolbarMenuItem", "&View"},
    {2, "ProcessToolbarMenuItem", "P&rocess"},
    {2, "MatchToolbarMenuItem", "&Match"},
    {0, "Action1", "&Action"},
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
    {1, "Rotate1", "&Rotate"},
    {1, "RotateAxis1", "Rotate Axis"},
    {1, "RotateLinkedAxis1", "Rotate Linked Axis"},
    {1, "Scale1", "&Scale..."},
    {1, "AxialCopy1", "A&xial Copy..."},
    {1, "SweptBend1", "Swept &Bend..."},
    {1, "TwinWall1", "&Twin Wall"},
    {1, "N14", "-"},
    {1, "WeldAll", "&Weld All"},
    {1, "WeldSelected", "Weld Se&lected"},
    {1, "Outline2", "Outline All"},
    {1, "OutlineSelected1", "Outline Selected"},
    {1, "UnfoldAll", "&Unfold All"},
    {1, "Unfoldselected1", "Unfold Selected"},
    {1, "N15", "-"},
    {1, "SnapCenterLine1", "Snap Centre Line"},
    {1, "SnapNode1", "Snap Node"},
    {1, "AxisSnap1", "Axis Snap"},
    {1, "AngleSnap1", "Angle Snap"},
    {1, "PerpendicularSnap1", "Perpendicular Snap"},
    {1, "AlignSnap1", "Align Snap"},
    {0, "Robot1", "&CNC"},
    {0, "Tools1", "&Tools"},
    {1, "Measure1", "&Measure"},
    {1, "ConvertToParametric1", "Convert to &Parametric"},
    {1, "Validatethedesign1", "&Validate the Design"},
    {1, "ValidateSelected1", "Validate &Selected"},
    {1, "Colors1", "&Colours..."},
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
    {0, "Special1", "&Special"},
    {0, "Report1", "&Report"},
    {1, "ReportDesign", "Report &Design"},
    {1, "ReportSelected", "Report &Selected"},
    {1, "N32", "-"},
    {1, "ReportDesignStatistics", "Design Statistics"},
    {1, "ReportDesignPartsStatistics", "Design Parts Statistics"},
    {1, "ReportSelectedStatistics", "Selected Statistics"},
    {1, "CreateReport1", "Create Report..."},
    {0, "OptionsMenu1", "&Options"},
    {1, "DXFOptions1", "&DXF Output..."},
    {1, "ZoomOptions1", "&View..."},
    {1, "Lines1", "&Lines..."},
    {1, "WeldOptions1", "&Weld..."},
    {1, "MatchOptions1", "&Match..."},
    {1, "N138", "-"},
    {1, "Options1", "&Options..."},
    {1, "SaveConfiguration1", "&Save Configuration"},
    {0, "Window1", "&Window"},
    {1, "Cascade1", "&Cascade"},
    {1, "TileHorizontally1", "Tile &Horizontally"},
    {1, "TileVertically1", "Tile &Vertically"},
    {1, "MinimizeAll1", "&Minimize All"},
    {1, "ArrangeAll1", "&Arrange All"},
    {1, "N17", "-"},
    {1, "ShowTranscript1", "Show &Transcript"},
    {0, "Help1", "&Help"},
    {0, "Test1", "Test"},
};

const DuctMenuLine kActivePointPopup[] = {
    {1, "XYPlane", "XY Cursor Plane"},    {1, "XZPlane", "XZ Cursor Plane"},
    {1, "YZPlane", "YZ Cursor Plane"},    {1, "N18", "-"},
    {1, "SnapCenterLine", "Snap Centre Line"}, {1, "SnapNode", "Snap Node"},
    {1, "AxisSnap", "Axis Snap"},         {1, "AngleSnap", "Angle Snap"},
    {1, "PerpendicularSnap", "Perpendicular Snap"}, {1, "AlignLinkedSnap1", "Align Snap"},
};
const DuctMenuLine kDimensionPopup[] = {
    {1, "DeleteParameters2", "Delete"},
    {1, "ExpandAllParameters2", "Expand All"},
    {1, "CollapseAllParameters2", "Collapse All"},
};
const DuctMenuLine kNoneSelectedPopup[] = {{1, "CreatePart2", "Create Part..."}};
const DuctMenuLine kOneSelectedPopup[] = {
    {1, "CreatePart3", "Create Part..."}, {1, "EditPart2", "Edit Part..."}, {1, "DeletePart2", "Delete Part"}};
const DuctMenuLine kMultipleSelectedPopup[] = {
    {1, "CreatePart4", "Create Part..."}, {1, "DeleteParts2", "Delete Parts"}};

// One tool bar: its buttons, each a name and a hint.
struct DuctToolButtonLine {
  const char* Name;
  const char* Hint;
};

template <std::size_t N>
void AddMenu(TklPlatformComponent* owner, TklPlatformMenuItem* root, const DuctMenuLine (&lines)[N]) {
  std::vector<TklPlatformMenuItem*> parents{root};
  for (const DuctMenuLine& line : lines) {
    parents.resize(static_cast<std::size_t>(line.Depth) + 1);
    TklPlatformMenuItem* item = AddDesignedMenuItem(owner, parents.back(), line.Name, line.Caption, line.ShortCut);
    parents.push_back(item);
  }
}

template <std::size_t N>
TklPlatformPopupMenu* AddPopup(TklPlatformComponent* owner, const char* name, const DuctMenuLine (&lines)[N]) {
  auto* popup = new TklPlatformPopupMenu(owner);
  popup->SetName(name);
  // Popup lines sit right below the root.
  for (const DuctMenuLine& line : lines) AddDesignedMenuItem(owner, popup->Items(), line.Name, line.Caption);
  return popup;
}

TklPlatformToolBar* AddToolBar(TklPlatformComponent* owner, TklPlatformControl* parent, const char* name,
                               std::initializer_list<DuctToolButtonLine> buttons) {
  auto* bar = new TklPlatformToolBar(owner);
  bar->SetName(name);
  bar->SetParent(parent);
  bar->SetAlign(TklAlign::Left);
  for (const DuctToolButtonLine& line : buttons) {
    auto* button = new TklPlatformToolButton(owner);
    button->SetName(line.Name);
    button->SetHint(line.Hint);
    button->SetParent(bar);
  }
  return bar;
}

// The bindings, in binding order: the operation, the update kind, the
// toggle condition (none for plain bindings) and the controls.
struct DuctBinding {
  const char* Operation;
  std::uint8_t Kind;
  const char* Toggle;
  const char* Controls;
};

const DuctBinding kDuctBindings[] = {
    {"New", UpdateVisible, nullptr, "New1 NewToolButton1"},
    {"Open", UpdateVisible, nullptr, "Open1 OpenToolButton1"},
    {"ToggleEditorVisibility", UpdateChecked, nullptr, "ShowEditor1"},
    {"ISOView", UpdateUnchecked, nullptr, "ISOView1 ISOViewToolButton"},
    {"XYView", UpdateUnchecked, nullptr, "XYView1 XYViewToolButton"},
    {"XZView", UpdateUnchecked, nullptr, "XZView1 XZViewToolButton"},
    {"YZView", UpdateUnchecked, nullptr, "YZView1 YZViewToolButton"},
    {"XYCursorPlane", UpdateUnchecked, nullptr, "XYPlane XYPlane1 XYCursorPlaneToolButton"},
    {"XZCursorPlane", UpdateUnchecked, nullptr, "XZPlane XZPlane1 XZCursorPlaneToolButton"},
    {"YZCursorPlane", UpdateUnchecked, nullptr, "YZPlane YZPlane1 YZCursorPlaneToolButton"},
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
    {"Append", UpdateEnabled, nullptr, "Append1"},
    {"Save", UpdateEnabled, nullptr, "Save1 SaveToolButton"},
    {"SaveAs", UpdateEnabled, nullptr, "SaveAs1"},
    {"SaveAll", UpdateEnabled, nullptr, "SaveAll1"},
    {"Close", UpdateEnabled, nullptr, "Close1"},
    {"CloseAll", UpdateEnabled, nullptr, "CloseAll1"},
    {"CreatePart", UpdateEnabled, nullptr, "CreatePart1 CreatePart2 CreatePart3 CreatePart4 CreatePartToolButton"},
    {"CreateConstructionLine", UpdateEnabled, nullptr, "CreateConstructionLine1 CreateConstructionLineToolButton"},
    {"EditPart", UpdateEnabled, nullptr, "EditPart1 EditPart2 EditPartToolButton"},
    {"CutSelected", UpdateEnabled, nullptr, "CutSelected1 CutPartsToolButton"},
    {"CopyAll", UpdateEnabled, nullptr, "Copy1 CopyDesignToolButton"},
    {"CopySelected", UpdateEnabled, nullptr, "CopySelected1 CopyPartsToolButton"},
    {"Paste", UpdateEnabled, nullptr, "Paste1 PasteToolButton"},
    {"SelectAll", UpdateEnabled, nullptr, "SelectAll1 SelectAllToolButton"},
    {"SelectLinked", UpdateEnabled, nullptr, "SelectLinked1 SelectLinkedToolButton"},
    {"UnselectAll", UpdateEnabled, nullptr, "UnselectAll1 UnselectAllToolButton"},
    {"MoveParts", UpdateEnabled, nullptr, "MoveParts1 MovePartsToolButton"},
    {"MovePartComplexLink", UpdateEnabled, nullptr, "MoveParttoComplexLinkl1"},
    {"OffsetPart", UpdateEnabled, nullptr, "Offset1 OffsetToolButton"},
    {"DeleteParts", UpdateEnabled, nullptr, "DeleteParts1 DeleteParts2 DeletePart2 DeleteSelectedToolButton"},
    {"DuplicateParts", UpdateEnabled, nullptr, "DuplicateParts1 DuplicateToolButton"},
    {"SnapCentreLine", UpdateEnabled, "isSnapCentreLine", "SnapCenterLine SnapCenterLine1 SnapCenterLineToolButton"},
    {"SnapNode", UpdateEnabled, "isSnapNode", "SnapNode SnapNode1 SnapNodeToolButton"},
    {"AxisSnap", UpdateEnabled, "isAxisSnap", "AxisSnap AxisSnap1 AxisSnapToolButton"},
    {"AngleSnap", UpdateEnabled, "isAngleSnap", "AngleSnap AngleSnap1 AngleSnapToolButton"},
    {"PerpendicularSnap", UpdateEnabled, "isPerpendicularSnap",
     "PerpendicularSnap PerpendicularSnap1 PerpendicularSnapToolButton"},
    {"SnapAlignLinked", UpdateEnabled, "isLinkedAlignSnap", "AlignLinkedSnap1 AlignSnap1 AlignSnapToolButton"},
    {"WeldAll", UpdateEnabled, nullptr, "WeldAll WeldAllToolButton"},
    {"WeldSelected", UpdateEnabled, nullptr, "WeldSelected WeldSelectedToolButton"},
    {"OutlineAll", UpdateEnabled, nullptr, "Outline2 OutlineAllToolButton"},
    {"OutlineSelected", UpdateEnabled, nullptr, "OutlineSelected1 OutlineSelectedToolButton"},
    {"UnfoldAll", UpdateEnabled, nullptr, "UnfoldAll UnfoldAllToolButton"},
    {"UnfoldSelected", UpdateEnabled, nullptr, "Unfoldselected1 UnfoldSelectedToolButton"},
    {"MatchSelected", UpdateEnabled, nullptr, "MatchSelected1 MatchSelectedToolButton"},
    {"MatchFromSelected", UpdateEnabled, nullptr, "MatchFromSelected1 MatchFromSelectedToolButton"},
    {"RematchDesign", UpdateEnabled, nullptr, "RematchDesign1 RematchToolButton"},
    {"SelectAllMatchIndependents", UpdateEnabled, nullptr,
     "SelectMatchIndependents1 SelectAllMatchIndependentsToolButton"},
    {"SelectMatchDependents", UpdateEnabled, nullptr, "SelectMatchDependents1 SelectMatchDependentsToolButton"},
    {"SelectMatchSources", UpdateEnabled, nullptr, "SelectMatchSources1 SelectMatchSourcesToolButton"},
    {"NormalActivate", UpdateEnabled, nullptr, "NormalActivate1 NormalActivateToolButton"},
    {"ObliqueActivate", UpdateEnabled, nullptr, "ObliqueActivate1 ObliqueActivateToolButton"},
    {"UnlinkSelected", UpdateEnabled, nullptr, "UnLinkSelected1 UnlinkSelectedToolButton"},
    {"ScaleDesign", UpdateEnabled, nullptr, "Scale1"},
    {"AxialCopy", UpdateEnabled, nullptr, "AxialCopy1"},
    {"RotateAxis", UpdateEnabled, nullptr, "RotateAxis1"},
    {"RotateLinkedAxis", UpdateEnabled, nullptr, "RotateLinkedAxis1"},
    {"CreateLobster", UpdateEnabled, nullptr, "SweptBend1"},
    {"ExportToCAD", UpdateEnabled, nullptr, "ExportWiretoCAD1 ExportWiretoCADToolButton"},
    {"ExportFacesToCAD", UpdateEnabled, nullptr, "ExportSolidtoCAD1 ExportSolidToCADToolButton"},
    {"ExportWireToApplication", UpdateEnabled, nullptr, "ExportWiretoApplication1"},
    {"ExportFacesToApplication", UpdateEnabled, nullptr, "ExportSolidtoApplication1"},
    {"DXF3DWire", UpdateEnabled, nullptr, "DXF3DWire1 DXF3DWireToolButton"},
    {"DXF3DFace", UpdateEnabled, nullptr, "DXF3DFace1 DXF3DSolidToolButton"},
    {"DeleteDimensions", UpdateEnabled, nullptr, "DeleteParameters2"},
    {"ExpandAllDimensions", UpdateEnabled, nullptr, "ExpandAllParameters2"},
    {"CollapseAllDimensions", UpdateEnabled, nullptr, "CollapseAllParameters2"},
    {"Measure", UpdateEnabled, nullptr, "Measure1"},
    {"EditSelectedNetAngle", UpdateEnabled, nullptr, "SelectedNetAngle1"},
    {"EditDesignNetAngle", UpdateEnabled, nullptr, "DesignNetAngle1"},
    {"EditSelectedZAngle", UpdateEnabled, nullptr, "ZAngle1"},
    {"EditSelectedName", UpdateEnabled, nullptr, "SelectedName1"},
    {"ConvertToParametric", UpdateEnabled, nullptr, "ConvertToParametric1"},
    {"CloseAllAddedTabPagesOperation", UpdateEnabled, nullptr, "CloseAllLayouts1"},
    {"SpinDesign", UpdateEnabled, nullptr, "Spin1"},
    {"Rotate", UpdateEnabled, nullptr, "Rotate1 RotateToolButton"},
    {"TwinWall", UpdateEnabled, nullptr, "TwinWall1"},
    {"ReportDesign", UpdateEnabled, nullptr, "ReportDesign"},
    {"ReportSelected", UpdateEnabled, nullptr, "ReportSelected"},
    {"ReportDesignStatistics", UpdateEnabled, nullptr, "ReportDesignStatistics"},
    {"ReportDesignPartsStatistics", UpdateEnabled, nullptr, "ReportDesignPartsStatistics"},
    {"ReportSelectedStatistics.", UpdateEnabled, nullptr, "ReportSelectedStatistics"},
    {"Undo", UpdateEnabled, nullptr, "Undo1"},
    {"Redo", UpdateEnabled, nullptr, "Redo1"},
};

}  // namespace

void TDuctToolBarFrame::BuildMenus() {
  DesignMenu = new TklPlatformMainMenu(this);
  DesignMenu->SetName("DesignMenu");
  AddMenu(this, DesignMenu->Items(), kDuctMainMenu);
  ActivePointPopupMenu = AddPopup(this, "ActivePointPopupMenu", kActivePointPopup);
  DimensionPopupMenu = AddPopup(this, "DimensionPopupMenu", kDimensionPopup);
  NoneSelectedPopupMenu = AddPopup(this, "NoneSelectedPopupMenu", kNoneSelectedPopup);
  OneSelectedPopupMenu = AddPopup(this, "OneSelectedPopupMenu", kOneSelectedPopup);
  MultipleSelectedPopupMenu = AddPopup(this, "MultipleSelectedPopupMenu", kMultipleSelectedPopup);
  SetMenu(DesignMenu);
}

void TDuctToolBarFrame::BuildToolBars() {
  ControlBar = new TklPlatformPanel(this);
  ControlBar->SetName("ControlBar1");
  ControlBar->SetParent(this);
  ControlBar->SetAlign(TklAlign::Client);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton1", "New"},
                            {"OpenToolButton1", "Open"},
                            {"SaveToolButton", "Save"},
                            {"ExportWiretoCADToolButton", "Export 3D wire to CAD"},
                            {"DXF3DWireToolButton", "DXF 3D wire"},
                            {"ExportSolidToCADToolButton", "Export 3D solid to CAD"},
                            {"DXF3DSolidToolButton", "DXF 3D solid"},
                            {"ClientToolButton", "Submit Design"}});
  PartToolBar = AddToolBar(this, ControlBar, "PartToolBar",
                           {{"CreatePartToolButton", "Create part"},
                            {"CreateConstructionLineToolButton", "Create construction line"},
                            {"EditPartToolButton", "Edit part"},
                            {"DeleteSelectedToolButton", "Delete selected"},
                            {"MovePartsToolButton", "Move"},
                            {"OffsetToolButton", "Offset"},
                            {"DuplicateToolButton", "Duplicate"},
                            {"UnlinkSelectedToolButton", "Unlink"},
                            {"NormalActivateToolButton", "Normal activate"},
                            {"ObliqueActivateToolButton", "Oblique activate"},
                            {"RotateToolButton", "Rotate"}});
  ProcessToolBar = AddToolBar(this, ControlBar, "ProcessToolBar",
                              {{"WeldAllToolButton", "Weld all"},
                               {"WeldSelectedToolButton", "Weld selected"},
                               {"UnfoldAllToolButton", "Unfold all"},
                               {"UnfoldSelectedToolButton", "Unfold selected"},
                               {"OutlineAllToolButton", "Outline all"},
                               {"OutlineSelectedToolButton", "Outline selected"}});
  MatchToolBar = AddToolBar(this, ControlBar, "MatchToolBar",
                            {{"MatchSelectedToolButton", "Match selected"},
                             {"MatchFromSelectedToolButton", "Match from selected"},
                             {"RematchToolButton", "Re-match"},
                             {"SelectAllMatchIndependentsToolButton", "Select all match independents"},
                             {"SelectMatchDependentsToolButton", "Select match dependents"},
                             {"SelectMatchSourcesToolButton", "Select match sources"},
                             {"SelectAllToolButton", "Select all"},
                             {"UnselectAllToolButton", "Unselect all"},
                             {"SelectLinkedToolButton", "Select linked"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar",
                           {{"ISOViewToolButton", "ISO view"},
                            {"XYViewToolButton", "XY view"},
                            {"XZViewToolButton", "XZ view"},
                            {"YZViewToolButton", "YZ view"},
                            {"XYCursorPlaneToolButton", "XY cursor plane"},
                            {"XZCursorPlaneToolButton", "XZ cursor plane"},
                            {"YZCursorPlaneToolButton", "YZ cursor plane"},
                            {"ZoomExtentsToolButton", "Zoom extents"},
                            {"ZoomWindowToolButton", "Zoom window"},
                            {"ZoomInToolButton", "Zoom in"},
                            {"ZoomOutToolButton", "Zoom out"},
                            {"ZoomSelectedToolButton", "Zoom selected"}});
  WindowToolBar = AddToolBar(this, ControlBar, "WindowToolBar",
                             {{"CascadeToolButton", "Cascade"},
                              {"TileHorizontallyToolButton", "Tile horizontally"},
                              {"TileVerticallyToolButton", "Tile vertically"}});
  CopyToolBar = AddToolBar(this, ControlBar, "CopyToolBar",
                           {{"CutPartsToolButton", "Cut parts"},
                            {"CopyDesignToolButton", "Copy design"},
                            {"CopyPartsToolButton", "Copy parts"},
                            {"PasteToolButton", "Paste"}});
  SnapToolBar = AddToolBar(this, ControlBar, "SnapToolBar",
                           {{"SnapCenterLineToolButton", "Snap centre line"},
                            {"SnapNodeToolButton", "Snap node"},
                            {"AlignSnapToolButton", "Align snap"},
                            {"AngleSnapToolButton", "Angle snap"},
                            {"PerpendicularSnapToolButton", "Perpendicular snap"},
                            {"AxisSnapToolButton", "Axis snap"}});
}

void TDuctToolBarFrame::BindOperationControls() {
  TDuctBaseToolBarFrame::BindOperationControls();
  for (const DuctBinding& binding : kDuctBindings) {
    std::vector<TklPlatformComponent*> controls;
    std::istringstream names(binding.Controls);
    for (std::string name; names >> name;)
      if (TklPlatformComponent* control = Control(name)) controls.push_back(control);
    if (binding.Toggle) BindToggle(binding.Operation, binding.Toggle, controls);
    else BindNamed(binding.Operation, binding.Kind, controls);
  }
}
