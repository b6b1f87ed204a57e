// The special frame's menus, tool bars and the bindings of their items and
// buttons to the named operations. A line that gives a name alone is a
// shared row or run (shell/KelFrameTables.h).

#include "commands/KelOperations.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMenuBuilder.h"
#include "special/KelSpecialToolBarFrame.h"

namespace {

// The number that opens a line is its depth: 0 is a heading in the menu bar, and a deeper line
// belongs to the nearest line above with a smaller number. "DXF3DWire1" at 3 thus sits under
// "DXFFile1" at 2, "Export1" at 1 and "File1" at 0. Moving a line can therefore change its parent.
// The names are also how the frame finds items when it wires, hides or binds them.
const TklMenuLine kSpecialMainMenu[] = {
    {0, "File1"},
    {1, "New1"},
    {1, "Open1"},
    {1, "N1", "-"},
    {1, "Export1"},
    {2, "ExportWireToCAD1", "3D Wire to CAD", "", 77},
    {2, "ExportSolidToCAD1"},
    {2, "ExportWireToApplication1"},
    {2, "ExportSolidtoApplication1"},
    {2, "N2", "-"},
    {2, "DXFFile1", "&DXF File", "", 81},
    {3, "DXF3DWire1", "DXF 3D &Wire...", "", 83},
    {3, "DXF3DFace1", "DXF 3D &Face...", "", 82},
    {3, "DXFOptions1", "DXF &Options...", "", 86},
    {2, "TextFile", "Text File..."},
    {1, "ConverttoDesign1", "Con&vert to Design", "", 72},
    {1, "N3", "-"},
    {1, "Print1"},
    {1, "PrintSetup1"},
    {1, "N4", "-"},
    {1, "Close1"},
    {1, "CloseAll1"},
    {1, "N5", "-"},
    {1, "Exit1"},
    {0, "Edit1"},
    {1, "SelectAll1"},
    {1, "UnselectAll1"},
    {0, "View1"},
    {1, "View2"},
    {2, "view items"},
    {1, "Pan1"},
    {2, "pan items"},
    {1, "Zoom1"},
    {2, "zoom items"},
    {1, "Spin1"},
    {1, "N6", "-"},
    {1, "ShowEditor1"},
    {1, "Toolbars1", "&Toolbars"},
    {2, "FileToolbarMenuItem"},
    {2, "DesignToolbarMenuItem"},
    {2, "ViewToolbarMenuItem"},
    {1, "N7", "-"},
    {1, "ZoomOptions1", "View &Options...", "", 107},
    {1, "Lines1"},
    {0, "Action1"},
    {1, "WeldAll1"},
    {1, "WeldSelected1"},
    {1, "UnfoldAll1"},
    {1, "UnfoldSelected1"},
    {1, "OutlineAll1", "&Outline All", "", 117},
    {1, "OutlineSelected1"},
    {1, "N8", "-"},
    {1, "WeldOptions1"},
    {0, "Tools1"},
    {1, "Scale1"},
    {1, "Rotate1"},
    {1, "Measure1"},
    {0, "Special1"},
    {0, "Report1"},
    {1, "CreateReport1", "&Create Report...", "", 111},
    {1, "ReportDesigntoTranscript1"},
    {0, "OptionsMenu1"},
    {1, "SaveConfiguration1"},
    {1, "N9", "-"},
    {1, "Options1", "&Options...", "", 151},
    {0, "Window1"},
    {1, "window items"},
    {1, "N10", "-"},
    {1, "ShowTranscript1"},
    {0, "Help1"},
    {0, "Test1"},
};

// The operations only the special frame binds, after the shared ones.
// "SaveAs", "CutSelected", "CopyAll", "CopySelected" and "DeleteParameters"
// have no control here.
const TklFrameBinding kSpecialBindings[] = {
    {"ConvertToDesign", UpdateVisible, nullptr, "ConverttoDesign1"},
};

}  // namespace

void TSpecialToolBarFrame::BuildMenus() {
  // The frame is the owner, and the items are added to it too, which is what lets Control find
  // them by name.
  SpecialMenu = new TklPlatformMainMenu(this);
  SpecialMenu->SetName("SpecialMenu");
  AddMenuLines(this, SpecialMenu->Items(), kSpecialMainMenu);
  SetMenu(SpecialMenu);
}

void TSpecialToolBarFrame::BuildToolBars() {
  // The control bar comes first because the three tool bars are placed in it. Their names must
  // match those in ToolbarMenuItemClick, which shows and hides them by name.
  ControlBar = AddControlBar(this);
  FileToolBar = AddToolBar(this, ControlBar, "FileToolBar",
                           {{"NewToolButton1"}, {"OpenToolButton1"}, {"PrintToolButton"}, {"export buttons"}});
  PartToolBar = AddToolBar(this, ControlBar, "PartToolBar",
                           {{"SelectAllToolButton"}, {"UnselectAllToolButton"}, {"window buttons"}});
  ViewToolBar = AddToolBar(this, ControlBar, "ViewToolBar", {{"view buttons"}, {"zoom buttons"}});
}

void TSpecialToolBarFrame::BindOperationControls() {
  // The shared bindings go first and this frame's are added to them. Binding goes by control name,
  // so the menus and tool bars must already be built.
  TDesignToolBarFrame::BindOperationControls();
  // "Spin1" starts the frame's own spin.
  BindSharedTable({"SpinDesign"});
  // UpdateVisible makes the condition's result show or hide the item rather than grey it, so
  // "Convert to Design" disappears when the design's first special part cannot become a duct
  // design.
  BindTable(kSpecialBindings);
}
