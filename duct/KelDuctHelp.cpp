/*
 * Gives the duct window's menu items the numbers that lead the help to their topics. A constant
 * table pairs component names with numbers, and one pass over it looks up each name in the frame
 * and writes the number into the item found. Related items share a topic, so the numbers repeat:
 * the five zoom commands of the view menu, for example, all carry 110. The menu items must exist
 * before the pass runs, since nothing is remembered for items made later.
 */
#include "duct/KelDuctHelp.h"

#include "platform/KelPlatformComponent.h"

namespace {

// By menu, in menu order. Items the other design windows share keep the
// numbers they have there; the duct window's own items have numbers of
// their own between them. Items the window hides have none.
constexpr TklDuctHelp::Entry kDuctHelpContexts[] = {
    // File
    {"File1", 72}, {"New1", 72}, {"Open1", 72}, {"Append1", 73}, {"Save1", 72}, {"SaveAs1", 72}, {"SaveAll1", 72},
    {"Export1", 76}, {"ExportWiretoCAD1", 77}, {"ExportSolidtoCAD1", 78}, {"ExportWiretoApplication1", 79},
    {"ExportSolidtoApplication1", 80}, {"DXF3DWire1", 83}, {"DXF3DFace1", 82}, {"Print1", 72}, {"PrintSetup1", 72},
    {"Close1", 72}, {"CloseAll1", 72}, {"Exit1", 72},
    // Edit
    {"Edit1", 87}, {"Undo1", 88}, {"Redo1", 89}, {"CutSelected1", 90}, {"Copy1", 91}, {"CopySelected1", 92},
    {"Paste1", 93}, {"SelectAll1", 94}, {"SelectLinked1", 95}, {"UnselectAll1", 96}, {"EditPart1", 98},
    {"DeleteParts1", 99}, {"SelectedName1", 100}, {"SelectedNetAngle1", 101}, {"DesignNetAngle1", 102},
    {"ZAngle1", 103},
    // View
    {"View1", 107}, {"ISOView1", 107}, {"XYView1", 107}, {"XZView1", 107}, {"YZView1", 107}, {"XYPlane1", 108},
    {"XZPlane1", 108}, {"YZPlane1", 108}, {"ZoomExtents1", 110}, {"ZoomWindow1", 110}, {"ZoomIn1", 110},
    {"ZoomOut1", 110}, {"ZoomSelected1", 110}, {"PanLeft1", 109}, {"PanRight1", 109}, {"PanUp1", 109},
    {"PanDown1", 109}, {"Spin1", 107}, {"CloseAllLayouts1", 107}, {"ShowEditor1", 107}, {"Toolbars1", 107},
    {"FileToolbarMenuItem", 107}, {"PartToolbarMenuItem", 107}, {"ViewToolbarMenuItem", 107},
    {"ProcessToolbarMenuItem", 107}, {"MatchToolbarMenuItem", 107},
    // Action
    {"Action1", 112}, {"CreatePart1", 121}, {"CreateConstructionLine1", 122}, {"MoveParts1", 123},
    {"MoveParttoComplexLinkl1", 124}, {"Offset1", 125}, {"DuplicateParts1", 126}, {"UnLinkSelected1", 127},
    {"NormalActivate1", 128}, {"ObliqueActivate1", 129}, {"Rotate1", 131}, {"Scale1", 130}, {"AxialCopy1", 135},
    {"SweptBend1", 136}, {"WeldAll", 113}, {"WeldSelected", 114}, {"Outline2", 117}, {"OutlineSelected1", 118},
    {"UnfoldAll", 115}, {"Unfoldselected1", 116}, {"SnapCenterLine1", 138}, {"SnapNode1", 138}, {"AxisSnap1", 138},
    {"AngleSnap1", 138}, {"PerpendicularSnap1", 138}, {"AlignSnap1", 138},
    // Tools
    {"Tools1", 120}, {"Measure1", 134}, {"ConvertToParametric1", 139},
    // Match
    {"Match1", 142}, {"MatchSelected1", 144}, {"MatchFromSelected1", 145}, {"RematchDesign1", 142},
    {"SelectMatchIndependents1", 148}, {"SelectMatchDependents1", 148}, {"SelectMatchSources1", 148},
    // Special
    {"Special1", 149},
    // Report
    {"Report1", 111}, {"ReportDesign", 111}, {"ReportSelected", 111}, {"ReportDesignStatistics", 111},
    {"ReportDesignPartsStatistics", 111}, {"ReportSelectedStatistics", 111},
    // Options
    {"OptionsMenu1", 151}, {"DXFOptions1", 86}, {"ZoomOptions1", 107}, {"Lines1", 107}, {"WeldOptions1", 119},
    {"MatchOptions1", 156}, {"Options1", 154}, {"SaveConfiguration1", 152},
    // Window
    {"Window1", 155}, {"Cascade1", 155}, {"TileHorizontally1", 155}, {"TileVertically1", 155}, {"MinimizeAll1", 155},
    {"ArrangeAll1", 155}, {"ShowTranscript1", 155},
};

}  // namespace

// The frame itself is not changed, which is why it can be const; the numbers go into the items it
// returns. A second call writes the same numbers again and does no harm.
void TklDuctHelp::SetHelpContexts(const TklPlatformComponent& frame) {
  // A name the frame does not have is skipped without a message, so a renamed menu item gets no
  // number until the table is changed with it. "WeldAll" gets 113 and "WeldSelected" 114; were a
  // name listed twice, the later entry would win.
  for (const Entry& entry : kDuctHelpContexts)
    if (TklPlatformComponent* item = frame.FindComponent(entry.Name)) item->SetHelpContext(entry.Context);
}
