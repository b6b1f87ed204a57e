// The parametric frame's menus, tool bars and the bindings of their items
// and buttons to the named operations, with the help contexts of the items.
// A line that gives a name alone is a shared row or run
// (shell/KelFrameTables.h).

#include "commands/KelOperations.h"
#include "shell/KelMenuBuilder.h"
#include "duct/KelParametricToolBarFrame.h"

namespace {

// The first number is the depth: 0 is a heading on the menu bar, 1 an entry under the last
// heading, 2 an entry in the submenu of the last depth 1 line. ExportToCAD1 thus lands under
// Export1 in File1, and moving a line can change its parent. Special1 has no lines beneath it,
// which is why Constructed finds it empty. The names are used again in Constructed and in the
// binding tables.
const TklMenuLine kParametricMainMenu[] = {
    {0, "File1"},
    {1, "New1"},
    {1, "Open1"},
    {1, "N1", "-"},
    {1, "Save1"},
    {1, "SaveAs1"},
    {1, "SaveAll1"},
    {1, "N2", "-"},
    {1, "ConvertToDesign1", "Convert &to Design", "", 72},
    {1, "N3", "-"},
    {1, "Export1"},
    {2, "ExportToCAD1", "3D Wire to CAD", "", 77},
    {2, "ExportSolidToCAD1"},
    {2, "ExportWireToApplication1"},
    {2, "ExportSolidtoApplication1"},
    {2, "N4", "-"},
    {2, "DXF3DWire1"},
    {2, "DXF3DFace1"},
    {2, "TextFile"},
    {1, "N5", "-"},
    {1, "Print1"},
    {1, "PrintSetup1"},
    {1, "N6", "-"},
    {1, "Close1"},
    {1, "CloseAll1"},
    {1, "N7", "-"},
    {1, "Exit1"},
    {0, "Edit1"},
    {1, "Undo1"},
    {1, "Redo1"},
    {1, "N29", "-"},
    {1, "CopyAll1", "&Copy All", "", 91},
    {1, "CopySelected1", "Copy &Selected", "Ctrl+C", 92},
    {1, "N8", "-"},
    {1, "SelectAll1"},
    {1, "SelectLinked1"},
    {1, "UnselectAll1"},
    {1, "N9", "-"},
    {1, "DeleteParameters1", "&Delete Parameters", "", 87},
    {0, "View1"},
    {1, "Toolbars1"},
    {2, "FileToolbarMenuItem"},
    {2, "ViewToolbarMenuItem"},
    {2, "DesignToolbarMenuItem"},
    {2, "MatchToolbarMenuItem"},
    {2, "ProcessToolbarMenuItem"},
    {1, "Views1", "&View", "", 107},
    {2, "view items"},
    {1, "CloseAllLayouts1"},
    {1, "N10", "-"},
    {1, "Pan1"},
    {2, "pan items"},
    {1, "Zoom1"},
    {2, "zoom items"},
    {1, "ZoomOptions1"},
    {1, "Lines", "&Lines...", "", 107},
    {1, "N11", "-"},
    {1, "ShowEditor1"},
    {1, "Spin1"},
    {1, "XYCoordinates1"},
    {0, "Action1"},
    {1, "WeldAll1"},
    {1, "WeldSelected1"},
    {1, "UnfoldAll1"},
    {1, "UnfoldSelected1"},
    {1, "OutlineAll1", "Outline All", "", 117},
    {1, "OutlineSelected1"},
    {1, "N12", "-"},
    {1, "WeldOptions1"},
    {0, "Robot1"},
    {0, "Tools1"},
    {1, "Scale1"},
    {1, "RematchDesign1", "&Re-Match Design", "", 142},
    {1, "Measure1"},
    {1, "ValidateDesign1", "&Validate the Design"},
    {1, "ValidateSelected1"},
    {1, "Colors1"},
    {0, "Special1"},
    {0, "Report1"},
    {1, "ReportDesigntoTranscript1"},
    {1, "ReportSelectedtoTranscript1", "Report &Selected to Transcript", "", 111},
    {1, "N34", "-"},
    {1, "CreateReport1"},
    {0, "OptionsMenu1"},
    {1, "DXFOptions1"},
    {1, "N138", "-"},
    {1, "Options1"},
    {1, "SaveConfiguration1", "&Save Configuration", "", 152},
    {0, "Window1"},
    {1, "window items"},
    {1, "N13", "-"},
    {1, "ShowTranscript1"},
    {0, "Help1"},
    {0, "Test1"},
};

// The first item is "DeleteParameters" and the Edit menu's is "DeleteParameters1": both belong to
// the same frame, which finds its components by name, so the names must differ. The binding below
// lists both, and one operation drives the two items.
const TklMenuLine kParametricDimensionPopup[] = {
    {1, "DeleteParameters", "&Delete"},
    {1, "ExpandAllParameters", "&Expand All"},
    {1, "CollapseAllParameters", "&Collapse All"},
};

// The operations only the parametric frame binds, after the shared ones.
const TklFrameBinding kParametricBindings[] = {
    {"DeleteParameters", UpdateEnabled, nullptr, "DeleteParameters DeleteParameters1"},
    {"ConvertToDesign", UpdateEnabled, nullptr, "ConvertToDesign1"},
};

}  // namespace

// Must run before Constructed, which looks the items up by name, and before the first window is
// made, since each new window's panel is given DimensionPopupMenu. The lines are added before
// SetMenu, so the frame receives a filled menu.
void TParametricToolBarFrame::BuildMenus() {
  ParametricMenu = new TklPlatformMainMenu(this);
  ParametricMenu->SetName("ParametricMenu");
  AddMenuLines(this, ParametricMenu->Items(), kParametricMainMenu);
  DimensionPopupMenu = AddPopupLines(this, "DimensionPopupMenu", kParametricDimensionPopup);
  SetMenu(ParametricMenu);
}

void TParametricToolBarFrame::BuildToolBars() {
  // Made first because each tool bar below is placed on it.
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton1"}, {"OpenToolButton1"}, {"SaveToolButton"}, {"export buttons"}});
  // The bar names must keep the form ToolbarMenuItemClick builds, a word followed by "ToolBar".
  // This one is reached from the Design item, the one case where the words differ.
  PartToolBar = AddToolBar(this, ControlBar, "PartToolBar",
                           {{"SelectAllToolButton"},
                            {"UnselectAllToolButton"},
                            {"CopyDesignToolButton"},
                            {"CopyPartsToolButton", "Copy selected parts", nullptr, "copy-parts"}});
  // Selecting and unselecting all are offered on the part tool bar too; the 2 in these button
  // names keeps them apart from that bar's buttons in lookups by name.
  MatchToolBar = AddToolBar(this, ControlBar, "MatchToolBar",
                            {{"match buttons"},
                             {"SelectAll2ToolButton", "Select all", nullptr, "select-all"},
                             {"UnselectAll2ToolButton", "Unselect all", nullptr, "unselect-all"},
                             {"SelectLinked2ToolButton", "Select linked", nullptr, "select-linked"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar", {{"view buttons"}, {"zoom buttons"}, {"window buttons"}});
  ProcessToolBar = AddToolBar(this, ControlBar, "ProcessToolBar", {{"process buttons"}});
}

// The frame's own table comes last and joins operation names from DefineOperations to item names
// from BuildMenus: "ConvertToDesign" goes to ConvertToDesign1. A name changed in one of the three
// places must be changed in the others, or the item loses its operation.
void TParametricToolBarFrame::BindOperationControls() {
  TDuctBaseToolBarFrame::BindOperationControls();
  BindSharedTable();
  BindTable(kParametricBindings);
}
