#include "UiEnvironment.h"

#include "drawing/KelFloatProperty.h"
#include "drawing/KelProperties.h"
#include "drawing/KelValueProperties.h"
#include "platform/KelPlatformFontMetrics.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformApplication.h"
#include "ui/KelPropertyEditor.h"

#include <QLabel>
#include <QScrollArea>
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

// A spiral chute's parameters as the special window lists them: long names,
// and values as long as "Anticlockwise" and "1500.00".
TklProperties* SpiralTree(TklFloatProperty*& height) {
  auto* tree = new TklProperties("");
  auto* spiral = new TklProperties("Spiral Chute");
  spiral->SetExpanded(true);
  for (const char* name : {"Turn Angle", "Start Diameter", "Final Diameter", "Top Radius", "Bottom Radius"}) {
    auto* value = new TklFloatProperty(name, 1500);
    value->SetDecimals(2);
    spiral->Add(value);
  }
  height = new TklFloatProperty("Height", 1500);
  height->SetDecimals(2);
  spiral->Add(height);
  spiral->Add(new TklStringProperty("Helix Direction", "Anticlockwise"));
  spiral->Add(new TklStringProperty("End Type", "Half Angle"));
  tree->Add(spiral);
  return tree;
}

// The rows whose text Qt does not show whole: a label narrower than its
// text at its font, or one the scrolled rows do not reach to.
std::vector<std::string> CutTexts(TklPropertyEditor& editor) {
  std::vector<std::string> cut;
  for (int i = 0; TklValueLabel* row = editor.RowAt(i); ++i) {
    for (const TklPropertyLabel* label : {row->NameLabel(), row->ValueLabel()}) {
      const auto* shown = dynamic_cast<const QLabel*>(label->Widget());
      if (!shown) {
        cut.push_back(label->Caption() + " is no label");
        continue;
      }
      // The area the editor's scroll box scrolls over.
      const QScrollArea* area = nullptr;
      for (const QWidget* above = shown; above && !area; above = above->parentWidget())
        area = qobject_cast<const QScrollArea*>(above);
      const QWidget* rows = area ? area->widget() : nullptr;
      if (!rows) {
        cut.push_back(label->Caption() + " is not scrolled");
        continue;
      }
      const int needed = TklPlatformFontMetrics(label->Font()).TextWidth(shown->text().toStdString());
      const QRect inRows(shown->mapTo(rows, QPoint(0, 0)), shown->size());
      if (needed > shown->contentsRect().width() || !rows->rect().contains(inRows))
        cut.push_back("\"" + shown->text().toStdString() + "\" needs " + std::to_string(needed) + ", has " +
                      std::to_string(shown->contentsRect().width()));
    }
  }
  return cut;
}

}  // namespace

TEST(PropertyNameFit, EveryValueShowsWholeBesideItsNameAndOneThatGrowsWidensItsColumn) {
  // The main window's parameter panel, the part designer's dimension panel,
  // and one wide enough for both columns side by side.
  for (const int width : {176, 205, 400}) {
    TklPlatformForm form(nullptr);
    form.SetClientSize(width, 400);
    auto* editor = new TklPropertyEditor(&form);
    editor->SetParent(&form);
    editor->SetBounds(0, 0, width, 400);
    form.Show();
    TklFloatProperty* height = nullptr;
    editor->SetProperties(SpiralTree(height));
    TklPlatformApplication::ProcessMessages();
    ASSERT_EQ(editor->VisibleRowCount(), 9) << width;
    EXPECT_EQ(CutTexts(*editor), std::vector<std::string>()) << width;
    // A value that grows past its column widens it.
    height->SetDecimals(6);
    height->SetValue(1234567.5);
    editor->RowAt(6)->RefreshValue();
    ASSERT_EQ(editor->RowAt(6)->ValueLabel()->Caption(), "1234567.500000");
    TklPlatformApplication::ProcessMessages();
    EXPECT_EQ(CutTexts(*editor), std::vector<std::string>()) << width;
    // The names still take half of a wide editor.
    if (width == 400) {
      EXPECT_GE(editor->NamesPanel()->Width(), editor->ClientWidth() / 2);
    }
  }
}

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
