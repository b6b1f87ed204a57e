/*
 * Builds the page that switches the drawing of single kinds of lines on and off. Three constant
 * tables pair a control name and caption with a setting, and the constructor turns each row into a
 * bound check box. Loading and saving then run through the bindings of the base class, so a new
 * line kind needs only a table row and room for it.
 */
#include "shell/options/KelOptionPages.h"

#include "platform/KelPlatformContainers.h"

namespace {

struct TklLineCheck {
  const char* Name;
  const char* Caption;
  const char* Setting;
};

constexpr TklLineCheck kSideLineChecks[] = {
    {"ShowCenterLinesCheckBox", "Show Center Lines", "Draw Center Lines"},
    {"ShowNodesCheckBox", "Show Nodes", "Draw Nodes"},
    {"ShowSeamsCheckBox", "Show Seams", "Show Seams"},
};
constexpr TklLineCheck kWireLineChecks[] = {
    {"SolidFoldCheckBox", "Fold Lines", "WIRE_FOLD_LINE"},   {"SolidRadialCheckBox", "Radial Lines", "WIRE_RADL_LINE"},
    {"SolidNetCheckBox", "Net Lines", "WIRE_NET_LINE"},      {"SolidEdgeCheckBox", "Edge Lines", "WIRE_EDGE_LINE"},
    {"SolidSeamCheckBox", "Seam Lines", "WIRE_SEAM_LINE"},   {"SolidFaceCheckBox", "Face Edges", "WIRE_FACE"},
};
constexpr TklLineCheck kUnfoldLineChecks[] = {
    {"PatternFoldCheckBox", "Fold Lines", "PATTERN_FOLD_LINE"},
    {"PatternRadialCheckBox", "Radial Lines", "PATTERN_RADL_LINE"},
    {"PatternNetCheckBox", "Net Lines", "PATTERN_NET_LINE"},
};

constexpr int kLineCheckStep = 28;

}  // namespace

TklLinesOptionsFrame::TklLinesOptionsFrame(TklPlatformComponent* owner) : TklOptionsFrame(owner) {
  SetName("LinesOptionsFrame");
  AddLabel(this, "LineVisibilityLabel", "Line Visibility", 16, 8);
  // Stacks one table downwards from top; left and top count from the parent's own corner, so the
  // group boxes start again at 12, 22.
  const auto addChecks = [this](TklPlatformControl* parent, const auto& checks, int left, int top) {
    for (const TklLineCheck& check : checks) {
      AddCheck(parent, check.Name, check.Caption, check.Setting, left, top);
      top += kLineCheckStep;
    }
  };
  addChecks(this, kSideLineChecks, 16, 36);
  addChecks(AddGroup("WireGroupBox", "Wire", 240, 8, 200, 200), kWireLineChecks, 12, 22);
  // Three rows start at 22, 50 and 78; at 21 high the last ends at 99, inside the 116 of the box.
  // A fourth would end at 127 and need a taller box.
  addChecks(AddGroup("UnfoldGroupBox", "Unfold", 456, 8, 200, 116), kUnfoldLineChecks, 12, 22);
}

std::string TklLinesOptionsFrame::GetPageCaption() const { return TklOptionPages::Text("LINES_STR", "Lines"); }
