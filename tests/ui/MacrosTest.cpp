/*
 * Tests the list of macros that stand for a program path or a replacement text. A text is replaced
 * when it equals a macro's name exactly and is otherwise handed back unchanged. The list is shared
 * by the program and refers to macros owned elsewhere, so a test that registers its own has to
 * remove them.
 */
#include "UiEnvironment.h"

#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "ui/KelMacros.h"

#include <gtest/gtest.h>

#include <string>

TEST(Macros, ProgramMacrosStandForTheWholeTextOnly) {
  TklMacroList* list = TklMacros::MacroList();
  ASSERT_NE(list, nullptr);
  std::string folder = TklSwitches::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  folder.pop_back();  // no trailing separator
  struct Case {
    const char* Text;
    std::string Expected;
  };
  // A path after the name, a blank before it or small letters are enough to prevent the match.
  const Case cases[] = {
      {"%EXEPATH", folder},
      {"%EXEPATH\\CAD\\cad.exe", "%EXEPATH\\CAD\\cad.exe"},
      {" %EXEPATH", " %EXEPATH"},
      {"%exepath", "%exepath"},
      {"%EXEFILE", TklMacros::ProgramFile()},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(list->Expand(c.Text), c.Expected);
  }
  // The program file lies directly in the folder that %EXEPATH gives, joined by one slash.
  EXPECT_EQ(TklMacros::ProgramFile().substr(0, folder.size() + 1), folder + "/");
  EXPECT_EQ(list->Find("%EXEPATH")->GetName(), "%EXEPATH");
  EXPECT_EQ(list->Find("%EXEPATH "), nullptr);
}

TEST(Macros, RegisteredMacrosJoinTheListInOrderAndThePlainMacroExpandsToNothing) {
  TklMacroList* list = TklMacros::MacroList();
  const int before = list->Count();
  TklMacro plain("%PLAIN");
  TklReplaceMacro first("%DRAWING", "first");
  TklReplaceMacro second("%DRAWING", "second");
  TklMacros::RegisterMacro(&plain);
  TklMacros::RegisterMacro(&first);
  TklMacros::RegisterMacro(&second);
  EXPECT_EQ(list->Count(), before + 3);
  // New macros go to the end, so the first of them has the old count as its index.
  EXPECT_EQ(list->Item(before), &plain);
  EXPECT_EQ(list->Expand("%PLAIN"), "");
  // The first match wins.
  EXPECT_EQ(list->Expand("%DRAWING"), "first");
  // The macros are local objects and the list holds their addresses, so they must leave it before
  // the test ends.
  list->Remove(&plain);
  list->Remove(&first);
  list->Remove(&second);
  EXPECT_EQ(list->Count(), before);
}

TEST(Macros, TheMissingProgramTextIsRegisteredForTranslation) {
  TklText* text = TklMacros::NoDefaultProgramText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TklGlobalText::Find("NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR"), text);
  EXPECT_EQ(text->GetText(), "No default program assigned to <%s1> files");
}
