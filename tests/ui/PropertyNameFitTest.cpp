#include "UiEnvironment.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformSplitBar.h"
#include "ui/KelPropertyEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every property name shows whole in the editor's names column at the
// default font, in the widths the program gives the editor.

namespace {

// A lobster bend's parameters as the special window lists them: a group
// per design, its parameters inside, and a nested group of section sizes.
TklProperties* LobsterTree() {
  auto* tree = new TklProperties("");
  auto* bend = new TklProperties("Lobster Bend");
  bend->SetExpanded(true);
  for (const char* name : {"Segments", "Half Ends", "Straight Ends", "Use Max Radius", "Bend Angle", "Radius",
                           "End-1 Diameter", "End-2 Diameter", "Seam Angle", "Staggered"}) {
    bend->Add(new TklFloatProperty(name, 1));
  }
  auto* sizes = new TklProperties("Section Sizes");
  sizes->SetExpanded(true);
  for (const char* name : {"End-1 Diameter", "Height Dia-H1", "Width  Dia-L1"}) sizes->Add(new TklFloatProperty(name, 2));
  bend->Add(sizes);
  tree->Add(bend);
  return tree;
}

// The names shown that do not fit their column, with their widths.
std::vector<std::string> CutNames(TklPropertyEditor& editor) {
  std::vector<std::string> cut;
  for (int i = 0; TklValueLabel* row = editor.RowAt(i); ++i) {
    const TklPropertyLabel* label = row->NameLabel();
    const int needed = TklPlatformFontMetrics(label->Font()).TextWidth(label->Caption());
    if (needed > label->Width())
      cut.push_back("\"" + label->Caption() + "\" needs " + std::to_string(needed) + ", has " +
                    std::to_string(label->Width()));
  }
  return cut;
}

}  // namespace

TEST(PropertyNameFit, EveryNameFitsItsColumnInTheParameterPanelAndThePartDesigner) {
  // The main window's parameter panel and the part designer's dimension
  // panel.
  for (const int width : {205, 176}) {
    TklPlatformForm form(nullptr);
    form.SetClientSize(width, 400);
    auto* editor = new TklPropertyEditor(&form);
    editor->SetParent(&form);
    editor->SetBounds(0, 0, width, 400);
    editor->SetProperties(LobsterTree());
    ASSERT_GT(editor->VisibleRowCount(), 12) << width;
    EXPECT_EQ(CutNames(*editor), std::vector<std::string>()) << width;
    // The values keep a column of their own.
    ASSERT_NE(editor->RowAt(0), nullptr);
    EXPECT_GE(editor->RowAt(0)->ValueLabel()->Width(), TklPropertyEditor::kMinValueWidth) << width;
  }
}

TEST(PropertyNameFit, AColumnSizedWithTheSplitterKeepsItsWidthUntilTheEditorIsResized) {
  TklPlatformForm form(nullptr);
  form.SetClientSize(205, 400);
  auto* editor = new TklPropertyEditor(&form);
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 205, 400);
  editor->SetProperties(LobsterTree());
  TklPlatformPanel* names = editor->NamesPanel();
  names->SetWidth(60);
  TklPlatformEventArgs args;
  editor->SplitterMoved(editor->Splitter(), args);
  editor->Relayout();
  EXPECT_EQ(names->Width(), 60);
  editor->SetBounds(0, 0, 220, 400);
  editor->Resized(editor, args);
  EXPECT_EQ(CutNames(*editor), std::vector<std::string>());
}
