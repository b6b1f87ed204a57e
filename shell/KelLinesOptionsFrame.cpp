/*
 * Lays out an options page of check boxes for line visibility: three directly on the frame, six in
 * a box for the wire view and three in a box for the unfolded pattern.
 */
#include "shell/KelOptionPages.h"

#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformContainers.h"

TklLinesOptionsFrame::TklLinesOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("LinesOptionsFrame");
  AddLabel(this, "LineVisibilityLabel", "Line Visibility", 16, 8);
  AddCheck(this, "ShowCenterLinesCheckBox", "Show Center Lines", "Draw Center Lines", 16, 36);
  AddCheck(this, "ShowNodesCheckBox", "Show Nodes", "Draw Nodes", 16, 64);
  AddCheck(this, "ShowSeamsCheckBox", "Show Seams", "Show Seams", 16, 92);
  auto* wire = new TklPlatformGroupBox(this);
  wire->SetName("WireGroupBox");
  wire->SetParent(this);
  // Rows in both boxes are 28 apart: six run from 22 to 162 inside the height of 200, so another
  // row needs a taller box.
  wire->SetBounds(240, 8, 200, 200);
  wire->SetCaption("Wire");
  AddCheck(wire, "SolidFoldCheckBox", "Fold Lines", "WIRE_FOLD_LINE", 12, 22);
  AddCheck(wire, "SolidRadialCheckBox", "Radial Lines", "WIRE_RADL_LINE", 12, 50);
  AddCheck(wire, "SolidNetCheckBox", "Net Lines", "WIRE_NET_LINE", 12, 78);
  AddCheck(wire, "SolidEdgeCheckBox", "Edge Lines", "WIRE_EDGE_LINE", 12, 106);
  AddCheck(wire, "SolidSeamCheckBox", "Seam Lines", "WIRE_SEAM_LINE", 12, 134);
  AddCheck(wire, "SolidFaceCheckBox", "Face Edges", "WIRE_FACE", 12, 162);
  auto* unfold = new TklPlatformGroupBox(this);
  unfold->SetName("UnfoldGroupBox");
  unfold->SetParent(this);
  unfold->SetBounds(456, 8, 200, 116);
  unfold->SetCaption("Unfold");
  // These captions repeat those of the wire box; the control name and the fourth argument tell the
  // two sets apart, so both must stay distinct.
  AddCheck(unfold, "PatternFoldCheckBox", "Fold Lines", "PATTERN_FOLD_LINE", 12, 22);
  AddCheck(unfold, "PatternRadialCheckBox", "Radial Lines", "PATTERN_RADL_LINE", 12, 50);
  AddCheck(unfold, "PatternNetCheckBox", "Net Lines", "PATTERN_NET_LINE", 12, 78);
}

std::string TklLinesOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("LINES_STR", "Lines"); }
