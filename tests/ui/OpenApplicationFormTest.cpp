/*
 * Checks how TOpenApplicationForm loads, edits, expands and stores a command line with a file name
 * macro, and how it starts the program named there. The line and the macro live in two settings
 * that outlast a form, so the fixture saves them on construction and restores them on destruction.
 * A form is filled from the settings when it is made, so tests that need known values call Store
 * before MakeForm. Tests of modal behaviour arm the modal driver first and then open the dialog,
 * since the hook works it from inside that call.
 */
#include "UiEnvironment.h"

#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "ui/KelOpenApplicationForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Puts both settings back as they were.
class OpenApplicationFormTest : public ::testing::Test {
 protected:
  // Reads the settings before the test body can change them.
  OpenApplicationFormTest()
      : application_(TOpenApplicationForm::SelectedApplicationSetting()->Value()),
        macro_(TOpenApplicationForm::SelectedMacroSetting()->Value()) {}
  // Runs after a failed assertion as well, so a test cannot leave its values to the next one.
  ~OpenApplicationFormTest() override {
    TOpenApplicationForm::SelectedApplicationSetting()->SetValue(application_);
    TOpenApplicationForm::SelectedMacroSetting()->SetValue(macro_);
  }
  static void Store(const std::string& line, const std::string& macro) {
    TOpenApplicationForm::SelectedApplicationSetting()->SetValue(line);
    TOpenApplicationForm::SelectedMacroSetting()->SetValue(macro);
  }
  static std::string StoredLine() { return TOpenApplicationForm::SelectedApplicationSetting()->Value(); }
  static std::string StoredMacro() { return TOpenApplicationForm::SelectedMacroSetting()->Value(); }
  static std::unique_ptr<TOpenApplicationForm> MakeForm() {
    return std::unique_ptr<TOpenApplicationForm>(TklMessengerForm::Create<TOpenApplicationForm>(nullptr));
  }

 private:
  std::string application_;
  std::string macro_;
};

namespace {

// A file name that a shell would split and run.
const char* const kHostileName = "/tmp/my exports/a \"b\";rm -rf ~;c.dxf";

}  // namespace

TEST_F(OpenApplicationFormTest, OpensWithTheStoredLineAndItsQuotedProgram) {
  Store("\"/opt/cad tools/cad\" -in [%FILENAME]", "[%FILENAME]");
  auto form = MakeForm();
  EXPECT_EQ(form->Caption(), "Open Application");
  EXPECT_EQ(form->ClientWidth(), 521);
  EXPECT_EQ(form->ClientHeight(), 129);
  EXPECT_EQ(form->HelpKeyword(), "ExportingDatatoCADSystems");
  EXPECT_EQ(form->ApplicationEdit()->Text(), "\"/opt/cad tools/cad\" -in [%FILENAME]");
  // The program is the text between the leading quotes, without them, so a path with a blank comes
  // out whole.
  EXPECT_EQ(form->GetProgramFile(), "/opt/cad tools/cad");
  ASSERT_EQ(form->MacroComboBox()->Count(), 1);
  EXPECT_EQ(form->MacroComboBox()->Item(0), "[%FILENAME]");
  EXPECT_EQ(form->MacroComboBox()->ItemIndex(), 0);
  EXPECT_EQ(form->OpenDialog()->DefaultExt(), "exe");
  EXPECT_EQ(form->OpenDialog()->Filter(), "Executable|*.exe|All Files|*.*");
}

TEST_F(OpenApplicationFormTest, ALineWithoutQuotesPresetsNoProgram) {
  Store("cad -in [%FILENAME]", "");
  auto form = MakeForm();
  EXPECT_EQ(form->ApplicationEdit()->Text(), "cad -in [%FILENAME]");
  EXPECT_EQ(form->GetProgramFile(), "");
  form->SetCommandLine("\"/opt/cad\" [%FILENAME]");
  EXPECT_EQ(form->GetProgramFile(), "/opt/cad");
  // One quote alone is no program path, and clears the one before.
  form->SetCommandLine("\"/opt/cad [%FILENAME]");
  EXPECT_EQ(form->GetProgramFile(), "");
}

// CommandLineFor puts the name in as it is, with no quotes added. A line without the macro, or an
// empty one, comes back unchanged.
TEST_F(OpenApplicationFormTest, CommandLineReplacesOnlyTheFirstFileNameMacro) {
  auto form = MakeForm();
  form->SetFileName("/tmp/part.dxf");
  struct Case {
    const char* Line;
    const char* Expected;
  };
  const Case cases[] = {
      {"\"/opt/cad\" [%FILENAME]", "\"/opt/cad\" /tmp/part.dxf"},
      {"\"/opt/cad\" [%FILENAME] -o [%FILENAME]", "\"/opt/cad\" /tmp/part.dxf -o [%FILENAME]"},
      {"\"/opt/cad\" -nothing", "\"/opt/cad\" -nothing"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    form->SetCommandLine(c.Line);
    EXPECT_EQ(form->CommandLineFor(), c.Expected);
  }
}

// Expects the line to be split into arguments before the macro is replaced. The blanks, quotes and
// semicolons in kHostileName then cannot split it further; replaced first, the name would fall
// apart into several arguments.
TEST_F(OpenApplicationFormTest, ArgumentsKeepTheFileNameAsExactlyOneArgument) {
  auto form = MakeForm();
  form->SetFileName(kHostileName);
  struct Case {
    const char* Line;
    std::vector<std::string> Expected;
  };
  const std::string name = kHostileName;
  // In the second line the first macro stands inside a quoted argument, so the name is joined to
  // "/out=", and the later macro stays literal. Runs of blanks separate only once, an empty pair
  // of quotes gives an empty argument, and a line of blanks gives none.
  const Case cases[] = {
      {"\"/opt/cad tools/cad\" [%FILENAME]", {"/opt/cad tools/cad", name}},
      {"\"/opt/cad\"  -batch   \"/out=[%FILENAME]\" [%FILENAME]",
       {"/opt/cad", "-batch", "/out=" + name, "[%FILENAME]"}},
      {"/opt/cad -title \"two words\" \"\" [%FILENAME]", {"/opt/cad", "-title", "two words", "", name}},
      {"\"/opt/cad\" -nothing", {"/opt/cad", "-nothing"}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    form->SetCommandLine(c.Line);
    EXPECT_EQ(form->CommandArgumentsFor(), c.Expected);
  }
}

TEST_F(OpenApplicationFormTest, StartsOnlyAProgramThatExists) {
  auto form = MakeForm();
  form->SetFileName(kHostileName);
  form->SetCommandLine("\"/nonexistent/cad program\" [%FILENAME]");
  EXPECT_FALSE(form->StartCommand());
  form->SetCommandLine("");
  EXPECT_FALSE(form->StartCommand());
  // A program that ends at once whatever its arguments.
  form->SetCommandLine("\"true\" [%FILENAME]");
  EXPECT_TRUE(form->StartCommand());
}

TEST_F(OpenApplicationFormTest, OkStoresTheLineAndTheMacro) {
  Store("\"/opt/old\" [%FILENAME]", "old");
  auto form = MakeForm();
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) {
    // The cast to a reference throws if some other form came up, instead of working the wrong
    // dialog.
    auto& dialog = dynamic_cast<TOpenApplicationForm&>(shown);
    dialog.ApplicationEdit()->SetText("\"/opt/new cad\" -open [%FILENAME]");
    dialog.OKButton()->Click();
  });
  EXPECT_TRUE(form->Execute());
  EXPECT_EQ(StoredLine(), "\"/opt/new cad\" -open [%FILENAME]");
  // The earlier macro "old" is not kept: what is stored is the macro offered by the combo box.
  EXPECT_EQ(StoredMacro(), "[%FILENAME]");
}

TEST_F(OpenApplicationFormTest, ComesUpOverTheMainWindow) {
  TklPlatformForm main(nullptr);
  main.SetBounds(100, 80, 900, 700);
  // The application keeps a pointer to this local form, so it has to be reset below before main
  // goes out of scope.
  TklPlatformApplication::Instance()->SetMainForm(&main);
  auto form = MakeForm();
  int left = -1;
  int top = -1;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    left = shown.Left();
    top = shown.Top();
  });
  // The hook sets no result, so the dialog ends as not accepted and Execute answers false.
  EXPECT_FALSE(form->Execute());
  TklPlatformApplication::Instance()->SetMainForm(nullptr);
  // Its centre is the main window's.
  EXPECT_EQ(left, 100 + 900 / 2 - form->Width() / 2);
  // The main window's centre is 100 + 450 = 550 across and 80 + 350 = 430 down; half the dialog's
  // size is taken off each.
  EXPECT_EQ(top, 80 + 700 / 2 - form->Height() / 2);
}

TEST_F(OpenApplicationFormTest, CancelAndEscapeStoreNothing) {
  Store("\"/opt/old\" [%FILENAME]", "old");
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    // Each way of leaving gets a new form, which starts again from the stored line.
    auto form = MakeForm();
    TklPlatformModalDriver::DriveNextForm([escape](TklPlatformForm& shown) {
      auto& dialog = dynamic_cast<TOpenApplicationForm&>(shown);
      dialog.ApplicationEdit()->SetText("\"/opt/new\" [%FILENAME]");
      if (escape) dialog.SendKey(KeyEscape);
      else dialog.CancelButton()->Click();
    });
    EXPECT_FALSE(form->Execute());
    EXPECT_EQ(StoredLine(), "\"/opt/old\" [%FILENAME]");
    EXPECT_EQ(StoredMacro(), "old");
  }
}

TEST_F(OpenApplicationFormTest, BrowsingBuildsTheLineFromTheChosenProgram) {
  TemporaryFolder folder;
  // The blank in the name makes the quotes in the built line necessary.
  const std::filesystem::path program = folder.Path() / "cad tool.exe";
  // The temporary stream closes at the end of the statement, so the file exists on disk before the
  // dialog is asked for it.
  std::ofstream(program) << "x";
  Store("\"/opt/old\" -x", "");
  auto form = MakeForm();
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& dialog) {
    dialog.EnterFileName(program.string());
    dialog.PressOk();
  });
  form->BrowseButton()->Click();
  EXPECT_EQ(form->GetProgramFile(), program.string());
  // The line is built anew from program and macro; the argument "-x" of the old line is dropped.
  EXPECT_EQ(form->ApplicationEdit()->Text(), "\"" + program.string() + "\" [%FILENAME]");
  EXPECT_EQ(form->MacroComboBox()->ItemIndex(), 0);

  // A cancelled browse changes nothing.
  form->ApplicationEdit()->SetText("kept");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& dialog) { dialog.PressCancel(); });
  form->BrowseButton()->Click();
  EXPECT_EQ(form->ApplicationEdit()->Text(), "kept");

  // A change of the macro rebuilds the line from the chosen program.
  TklPlatformEventArgs args;
  // Typing over the edit did not touch the program chosen by browsing, so the rebuilt line
  // replaces "kept". SetCommandLine, by contrast, sets the program anew.
  form->MacroChange(form->MacroComboBox(), args);
  EXPECT_EQ(form->ApplicationEdit()->Text(), "\"" + program.string() + "\" [%FILENAME]");
}
