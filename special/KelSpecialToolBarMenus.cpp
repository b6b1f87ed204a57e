// The special frame's menus, tool bars and the bindings of their items and
// buttons to the named operations.

#include "commands/KelOperations.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMenuBuilder.h"
#include "special/KelSpecialToolBarFrame.h"

namespace {

const TklMenuLine kSpecialMainMenu[] = {
    {0, "File1", "&File", "", 72},
    {1, "New1", "&New...", "Ctrl+N", 72},
    {1, "Open1", "&Open...", "Ctrl+O", 72},
    {1, "N1", "-"},
    {1, "Export1", "&Export", "", 76},
    {2, "ExportWireToCAD1", "3D Wire to CAD", "", 77},
    {2, "ExportSolidToCAD1", "3D Solid to CAD", "", 78},
    {2, "ExportWireToApplication1", "3D Wire to Application...", "", 79},
    {2, "ExportSolidtoApplication1", "3D Solid to Application...", "", 80},
    {2, "N2", "-"},
    {2, "DXFFile1", "&DXF File", "", 81},
    {3, "DXF3DWire1", "DXF 3D &Wire...", "", 83},
    {3, "DXF3DFace1", "DXF 3D &Face...", "", 82},
    {3, "DXFOptions1", "DXF &Options...", "", 86},
    {2, "TextFile", "Text File..."},
    {1, "ConverttoDesign1", "Con&vert to Design", "", 72},
    {1, "N3", "-"},
    {1, "Print1", "&Print", "", 72},
    {1, "PrintSetup1", "Print Set&up...", "", 72},
    {1, "N4", "-"},
    {1, "Close1", "&Close", "", 72},
    {1, "CloseAll1", "Close A&ll", "", 72},
    {1, "N5", "-"},
    {1, "Exit1", "E&xit", "", 72},
    {0, "Edit1", "&Edit", "", 87},
    {1, "SelectAll1", "Select &All", "Ctrl+A", 94},
    {1, "UnselectAll1", "&Unselect All", "", 96},
    {0, "View1", "&View", "", 107},
    {1, "View2", "&View", "", 107},
    {2, "ISOView1", "&ISO View", "", 107},
    {2, "XYView1", "&XY View", "", 107},
    {2, "XZView1", "X&Z View", "", 107},
    {2, "YZView1", "&YZ View", "", 107},
    {1, "Pan1", "&Pan", "", 109},
    {2, "PanLeft1", "Pan Left", "", 109},
    {2, "PanRight1", "Pan Right", "", 109},
    {2, "PanUp1", "Pan Up", "", 109},
    {2, "PanDown1", "Pan Down", "", 109},
    {1, "Zoom1", "&Zoom", "", 110},
    {2, "ZoomExtents1", "Zoom &Extents", "", 110},
    {2, "ZoomWindow1", "Zoom &Window", "", 110},
    {2, "ZoomIn1", "Zoom &In", "", 110},
    {2, "ZoomOut1", "Zoom &Out", "", 110},
    {2, "ZoomSelected1", "Zoom &Selected", "", 110},
    {1, "Spin1", "S&pin", "", 107},
    {1, "N6", "-"},
    {1, "ShowEditor1", "Show &Editor", "", 107},
    {1, "Toolbars1", "&Toolbars"},
    {2, "FileToolbarMenuItem", "&File"},
    {2, "DesignToolbarMenuItem", "&Design"},
    {2, "ViewToolbarMenuItem", "&View"},
    {1, "N7", "-"},
    {1, "ZoomOptions1", "View &Options...", "", 107},
    {1, "Lines1", "&Lines...", "", 107},
    {0, "Action1", "&Action", "", 112},
    {1, "WeldAll1", "&Weld All", "", 113},
    {1, "WeldSelected1", "Weld Se&lected", "", 114},
    {1, "UnfoldAll1", "&Unfold All", "", 115},
    {1, "UnfoldSelected1", "Unfold Selected", "", 116},
    {1, "OutlineAll1", "&Outline All", "", 117},
    {1, "OutlineSelected1", "Outline Selected", "", 118},
    {1, "N8", "-"},
    {1, "WeldOptions1", "Weld &Options...", "", 119},
    {0, "Tools1", "&Tools", "", 120},
    {1, "Scale1", "&Scale...", "", 130},
    {1, "Rotate1", "&Rotate"},
    {1, "Measure1", "&Measure", "", 134},
    {0, "Special1", "&Special"},
    {0, "Report1", "&Report", "", 111},
    {1, "CreateReport1", "&Create Report...", "", 111},
    {1, "ReportDesigntoTranscript1", "Report &Design to Transcript", "", 111},
    {0, "OptionsMenu1", "&Options", "", 151},
    {1, "SaveConfiguration1", "&Save Configuration", "", 151},
    {1, "N9", "-"},
    {1, "Options1", "&Options...", "", 151},
    {0, "Window1", "&Window", "", 155},
    {1, "Cascade1", "&Cascade", "", 155},
    {1, "TileHorizontally1", "Tile &Horizontally", "", 155},
    {1, "TileVertically1", "Tile &Vertically", "", 155},
    {1, "MinimizeAll1", "&Minimize All", "", 155},
    {1, "ArrangeAll1", "&Arrange All", "", 155},
    {1, "N10", "-"},
    {1, "ShowTranscript1", "Show &Transcript", "", 155},
    {0, "Help1", "&Help"},
    {0, "Test1", "Test"},
};

// "SaveAs", "CutSelected", "CopyAll", "CopySelected" and "DeleteParameters"
// have no control here.
const TklFrameBinding kSpecialBindings[] = {
    {"New", UpdateVisible, nullptr, "New1 NewToolButton1"},
    {"Open", UpdateVisible, nullptr, "Open1 OpenToolButton1"},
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
    {"ZoomExtents", UpdateEnabled, nullptr, "ZoomExtents1 ZoomExtentsToolButton"},
    {"ZoomWindow", UpdateEnabled, nullptr, "ZoomWindow1 ZoomWindowToolButton"},
    {"ZoomIn", UpdateEnabled, nullptr, "ZoomIn1 ZoomInToolButton"},
    {"ZoomOut", UpdateEnabled, nullptr, "ZoomOut1 ZoomOutToolButton"},
    {"ZoomSelected", UpdateEnabled, nullptr, "ZoomSelected1 ZoomSelectedToolButton"},
    {"PanLeft", UpdateEnabled, nullptr, "PanLeft1"},
    {"PanRight", UpdateEnabled, nullptr, "PanRight1"},
    {"PanUp", UpdateEnabled, nullptr, "PanUp1"},
    {"PanDown", UpdateEnabled, nullptr, "PanDown1"},
    {"SelectAll", UpdateEnabled, nullptr, "SelectAll1 SelectAllToolButton"},
    {"UnselectAll", UpdateEnabled, nullptr, "UnselectAll1 UnselectAllToolButton"},
    {"WeldAll", UpdateEnabled, nullptr, "WeldAll1"},
    {"WeldSelected", UpdateEnabled, nullptr, "WeldSelected1"},
    {"OutlineAll", UpdateEnabled, nullptr, "OutlineAll1"},
    {"OutlineSelected", UpdateEnabled, nullptr, "OutlineSelected1"},
    {"UnfoldAll", UpdateEnabled, nullptr, "UnfoldAll1"},
    {"UnfoldSelected", UpdateEnabled, nullptr, "UnfoldSelected1"},
    {"ScaleDesign", UpdateEnabled, nullptr, "Scale1"},
    {"ExportToCAD", UpdateEnabled, nullptr, "ExportWireToCAD1 ExportWireToCADToolButton"},
    {"ExportFacesToCAD", UpdateEnabled, nullptr, "ExportSolidToCAD1 ExportSolidToCADToolButton"},
    {"ExportWireToApplication", UpdateEnabled, nullptr, "ExportWireToApplication1"},
    {"ExportFacesToApplication", UpdateEnabled, nullptr, "ExportSolidtoApplication1"},
    {"DXF3DWire", UpdateEnabled, nullptr, "DXF3DWire1 DXF3DWireToolButton"},
    {"DXF3DFace", UpdateEnabled, nullptr, "DXF3DFace1 DXF3DSolidToolButton"},
    {"Measure", UpdateEnabled, nullptr, "Measure1"},
    {"Exit", UpdateEnabled, nullptr, "Exit1"},
    {"CloseAll", UpdateEnabled, nullptr, "CloseAll1"},
    {"Close", UpdateEnabled, nullptr, "Close1"},
    {"ConvertToDesign", UpdateVisible, nullptr, "ConverttoDesign1"},
    {"ReportDesign", UpdateEnabled, nullptr, "ReportDesigntoTranscript1"},
};

}  // namespace

void TSpecialToolBarFrame::BuildMenus() {
  SpecialMenu = new TklPlatformMainMenu(this);
  SpecialMenu->SetName("SpecialMenu");
  AddMenuLines(this, SpecialMenu->Items(), kSpecialMainMenu);
  SetMenu(SpecialMenu);
}

void TSpecialToolBarFrame::BuildToolBars() {
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton1", "New"},
                            {"OpenToolButton1", "Open"},
                            {"PrintToolButton", "Print"},
                            {"ExportWireToCADToolButton", "Export 3D wire to CAD"},
                            {"DXF3DWireToolButton", "DXF 3D wire"},
                            {"ExportSolidToCADToolButton", "Export 3D solid to CAD"},
                            {"DXF3DSolidToolButton", "DXF 3D solid"}});
  PartToolBar = AddToolBar(this, ControlBar, "PartToolBar",
                           {{"SelectAllToolButton", "Select all"},
                            {"UnselectAllToolButton", "Unselect all"},
                            {"CascadeToolButton", "Cascade"},
                            {"TileHorizontallyToolButton", "Tile horizontally"},
                            {"TileVerticallyToolButton", "Tile vertically"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar",
                           {{"ISOViewToolButton", "ISO view"},
                            {"XYViewToolButton", "XY view"},
                            {"XZViewToolButton", "XZ view"},
                            {"YZViewToolButton", "YZ view"},
                            {"ZoomExtentsToolButton", "Zoom extents"},
                            {"ZoomWindowToolButton", "Zoom window"},
                            {"ZoomInToolButton", "Zoom in"},
                            {"ZoomOutToolButton", "Zoom out"},
                            {"ZoomSelectedToolButton", "Zoom selected"}});
}

void TSpecialToolBarFrame::BindOperationControls() {
  TDesignToolBarFrame::BindOperationControls();
  BindTable(kSpecialBindings);
}
