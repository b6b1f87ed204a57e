/*
 * Checks the help texts generated from a menu and the reports about a form's controls.
 * HelpDebugMenu builds one form with a small File menu, the helpers write their output into a
 * ReportLines, and the tests compare the collected lines. The expected text fixes the line order,
 * the indentation and the blank lines at either end.
 */
#include "../model/ReportLines.h"
#include "commands/KelHelpDebug.h"
#include "commands/KelOperations.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TklPlatformMenuItem* HelpMenuItem(TklPlatformComponent* owner, TklPlatformMenuItem* parent, const std::string& name,
                                  const std::string& caption) {
  auto* item = new TklPlatformMenuItem(owner);
  item->SetName(name);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// Members initialise in declaration order, so the form must precede the menu, and the File item
// must precede the items added to it.
struct HelpDebugMenu {
  std::unique_ptr<TklPlatformForm> form = std::make_unique<TklPlatformForm>(nullptr);
  TklPlatformMainMenu* menu = new TklPlatformMainMenu(form.get());
  TklPlatformMenuItem* file = HelpMenuItem(menu, menu->Items(), "FileMenu", "&File");
  TklPlatformMenuItem* open = HelpMenuItem(menu, file, "OpenItem", "&Open...");
  TklPlatformMenuItem* separator = HelpMenuItem(menu, file, "Break1", "-");
  TklPlatformMenuItem* save = HelpMenuItem(menu, file, "SaveItem", "Save &As*");
};

}  // namespace

TEST(HelpDebug, IdentifiersAndHeadings) {
  // The prefix is kept while the ampersand, space, dots, star and hyphen of the caption fall away.
  EXPECT_EQ(TklHelpDebug::MakeHelpIdentifier("hlp_", "&Save As...*-"), "hlp_SaveAs");
  EXPECT_EQ(TklHelpDebug::MakeHelpTopicHeading("&Save *As"), "<b>Save As</b> - ");
}

TEST(HelpDebug, MenuHelpContextsAndTopics) {
  HelpDebugMenu m;
  ReportLines lines;
  TklHelpDebug::WriteMainMenuHelpContexts(lines, *m.menu);
  // A nested identifier carries its parent as well: Open under FileMenu becomes hlp_FileMenuOpen.
  // The separator yields a comment line in place of an assignment.
  EXPECT_EQ(lines.Lines, (std::vector<std::string>{"", "  FileMenu.HelpContext := hlp_File;",
                                                   "    OpenItem.HelpContext := hlp_FileMenuOpen;", "    // break.",
                                                   "    SaveItem.HelpContext := hlp_FileMenuSaveAs;", "  "}));
  ReportLines topics;
  TklHelpDebug::WriteMainMenuHelpTopics(topics, *m.menu);
  // Here the separator is treated like an ordinary item and gets its own heading.
  EXPECT_EQ(topics.Lines, (std::vector<std::string>{"[&File]", "<b>Open...</b> - ", "<b>-</b> - ",
                                                    "<b>Save As</b> - ", ""}));
}

TEST(HelpDebug, UnboundAndUnassignedControls) {
  HelpDebugMenu m;
  auto* tool = new TklPlatformToolButton(m.form.get());
  tool->SetName("PasteButton");
  auto* box = new TklPlatformCheckBox(m.form.get());
  box->SetCaption("Snap");
  TklOperationComponents components;
  TklOperation operation(nullptr, "Open", "", {}, nullptr);
  auto* component = new TklOperationComponent(&operation);
  components.AddComponent(component);
  // Binding keeps SaveItem out of the unused list below. Clearing its OnClick afterwards shows
  // that being bound and having a handler are separate conditions.
  component->AddControl(m.save);
  m.save->ClearEvent("OnClick");

  ReportLines unused;
  TklHelpDebug::ListUnboundControls(unused, *m.form, components);
  // The File item, the separator and the check box are not bound either, yet they are not
  // reported.
  EXPECT_EQ(unused.Lines, (std::vector<std::string>{"", "Start: Unused Components", "  OpenItem : TklPlatformMenuItem",
                                                    "  PasteButton : TklPlatformToolButton", "End: Unused Components"}));
  ReportLines unassigned;
  TklHelpDebug::ListControlsWithoutHandler(unassigned, *m.form);
  EXPECT_EQ(unassigned.Lines.size(), 6u);
  ReportLines captions;
  TklHelpDebug::ListControlCaptions(captions, *m.form);
  EXPECT_EQ(captions.Lines, (std::vector<std::string>{"Start: Components", "&File", "&Open...", "-", "Save &As*",
                                                      "Snap", "End: Components"}));
  // The operation is declared after the collection and so is destroyed first; freeing the
  // component here happens while its operation still exists.
  components.FreeItems();
}
