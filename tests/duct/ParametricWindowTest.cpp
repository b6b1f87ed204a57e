/*
 * Drives the program's main window through menu clicks, scripted dialog answers and typed keys,
 * then checks what the parametric window shows and which files it leaves on disk. A parametric
 * design pairs a definition file (.p6z), which lists the fields a user may edit, with a design
 * file (.k6p) of the same base name, which holds the duct parts. The fixture writes such a pair,
 * and a test calls Start before it opens a window. Answers to dialogs are set up before the click
 * that raises them, and captured texts are read after it.
 */
#include "shell/OpenedOptionsPage.h"
#include "DialogTestDesigns.h"
#include "DimensionTyping.h"
#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "common/ProgramFolderAt.h"
#include "common/WeldFixtureDesigns.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelHiddenLines.h"
#include "drawing/KelView.h"
#include "duct/KelDuctMatchCommands.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelParametricDesignManager.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "engine/SettingScope.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformToolButton.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelMessageDialog.h"
#include "views/KelCADComponentFrame.h"
#include "ui/KelPropertyEditor.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The float dimension of the name among the entities, searched through
// their groups.
TklFloatDimensionEntity* ShownDimensionNamed(TklEntities* group, const std::string& name) {
  // Null when the name is not found or belongs to an entity of another type, so a test can use a
  // null result to show that a row has gone.
  return dynamic_cast<TklFloatDimensionEntity*>(DimensionNamed(group, name));
}

// Null both for a null window and for a window whose design is of another type, such as a plain
// duct design, so one check on the result covers both.
ParameterDuctAssemblytyp* ParametricDesignOf(TMDICADChild* window) {
  return window ? dynamic_cast<ParameterDuctAssemblytyp*>(window->GetDesign()) : nullptr;
}

}  // namespace

// The program's main window with the duct library started, no file named,
// and a parametric chain in a folder of its own.
class ParametricWindowTest : public ::testing::Test {
 protected:
  // The initializers read the command-line parameters and the startup setting before the body
  // changes the setting, so the destructor can put back what was found. All members exist by the
  // time the body runs, which lets Chain() use folder_.
  ParametricWindowTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    WriteParametricChain(Chain());
  }
  // The order matters: the form goes first, while the test's parameters and settings still hold,
  // and the driver is cleared next so that an unused dialog answer cannot reach the following
  // test. The saved values go back last. The members are destroyed after this body, so folder_
  // outlives the form.
  ~ParametricWindowTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  // Tests call this themselves instead of the constructor, because some must first change files or
  // set up a message hook. The parameters are set before the form is created and shown, so that
  // file names on the command line are in place when startup looks for them.
  void Start(const std::vector<std::string>& parameters = {}) {
    TklSwitches::SetParameters(parameters);
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  // The definition's path; the chain's design file lies beside it as chain.k6p. A fresh path is
  // returned on each call, so callers may keep or change it.
  std::filesystem::path Chain() const { return folder_.Path() / "chain.p6z"; }
  std::vector<TMDICADChild*> DesignWindows() const { return DesignWindowsOf(*form_); }
  static TParametricToolBarFrame* Frame() { return TParametricToolBarFrame::Instance(); }
  // Null when the frame has no control of that name or the control is not a menu item. Tests use
  // the result without a check, so the name must be that of an existing menu item.
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  // The window becomes the active one, its frame's items showing its state.
  static void Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
  }
  // Uses EXPECT instead of ASSERT because ASSERT macros cannot return from a function that yields
  // a value. After a failed load the reason is reported and null comes back, so a test that uses
  // the window needs its own ASSERT_NE. Repeated calls within a test open further windows.
  TMDICADChild* OpenChain() {
    TklResult<TMDICADChild*> opened = Frame()->LoadDesignFile(Chain().string());
    EXPECT_TRUE(opened.Ok()) << opened.Reason().Text();
    TMDICADChild* window = opened ? opened.Value() : nullptr;
    EXPECT_NE(window, nullptr);
    return window;
  }

  // The active window's parameter editor, listing the rows of its first
  // part.
  static TklDimensionEditor* EditorOfFirstPart(TMDICADChild* window) {
    // The window is made active before its editor is asked for, and the part is selected after
    // that. When there is no editor the function returns null and leaves the selection as it was.
    Activate(window);
    TklDimensionEditor* editor = window->GetDesignPanel()->GetDimensionEditor();
    if (!editor) return nullptr;
    TklParts first;
    // Parts of a design are numbered from 1, while the items of a TklParts list are numbered from
    // 0.
    first.AddPart(window->GetDesign()->GetPart(1));
    window->GetDesignManager()->SetSelectedParts(first);
    // The view shows its list again, as each paint does.
    TklPanelCADSystem* view = window->GetDesignPanel()->GetCADSystem();
    // Setting the mode the view already has changes nothing in the display but makes it show its
    // list again, so the editor picks up the rows of the newly selected part.
    view->SetDisplayMode(view->GetDisplayMode());
    return editor;
  }

  // The value typed into the first part's Length row of the parameter
  // editor and Return pressed, as a user edits it.
  static ::testing::AssertionResult TypeLengthOfFirstPart(TMDICADChild* window, const std::string& value) {
    TklDimensionEditor* editor = EditorOfFirstPart(window);
    if (!editor) return ::testing::AssertionFailure() << "no parameter editor";
    // The row is looked up again on each call and not kept between calls, since a typed dimension
    // rebuilds the parts.
    TklFloatDimensionEntity* length = ShownDimensionNamed(editor->GetDimensionSource(), "Length");
    if (!length) return ::testing::AssertionFailure() << "no Length row";
    // The row has to be selected first, because the text and the Return key go to the in-place
    // edit that belongs to the selected row.
    editor->SelectDimension(length);
    TklPlatformEdit* edit = editor->Editor()->InPlaceEdit();
    edit->SetText(value);
    TklPlatformInput::SendKey(edit, KeyReturn);
    return ::testing::AssertionSuccess();
  }

  // Process-wide state as it was before the test, put back by the destructor.
  std::vector<std::string> parameters_;
  bool dontShow_;
  // Empty until Start runs, so DesignWindows, which dereferences it, must not be called earlier.
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};

TEST_F(ParametricWindowTest, TheLibraryDesignsOpenFromTheStartDialogAsNewOrUnderTheirName) {
  Start();
  // The entry and the file are both chosen in advance, because the click on New1 runs the dialogs
  // to their end before it returns. The captured lines in offered can therefore be read only after
  // the click.
  auto offered = StartEntryNamed("New Parametric Library Design");
  ChooseFile(Chain().string());
  form_->New1->Click();
  // The whole list is compared, so an entry that is added, dropped or moved fails the test as well
  // as a renamed one.
  EXPECT_EQ(offered->Lines[0],
            (std::vector<std::string>{"New Parametric Library Design", "Browse Parametric Library Designs",
                                      "New 3D-CAD Design"}));
  std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 1u);
  ParameterDuctAssemblytyp* design = ParametricDesignOf(windows[0]);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->GetDescription(), "Chain");
  EXPECT_EQ(design->PartCount(), 3);
  // A new design: Save asks for a name.
  EXPECT_FALSE(windows[0]->HasFileName());
  EXPECT_EQ(windows[0]->GetComponentFrame(), Frame());
  EXPECT_TRUE(windows[0]->IsEditorWindow());
  EXPECT_TRUE(form_->IsEditorVisible());
  EXPECT_EQ(windows[0]->GetDesignPanel()->GetBackgroundColor(), TklColor{0xAA0000});
  EXPECT_EQ(windows[0]->GetDesignPanel()->GetCADSystem()->GetPopupMenu(), Frame()->DimensionPopupMenu);
  auto* manager = dynamic_cast<TklParametricDuctDesignManager*>(windows[0]->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  // The manager must work on the very duct design inside the parametric one, so the pointers are
  // compared and not the contents. With a copy, edits through the manager would miss the design
  // the window shows.
  EXPECT_EQ(manager->GetDuctDesign(), design->GetDuctDesign());
  EXPECT_FALSE(manager->IsUndoEnabled());
  EXPECT_EQ(Frame()->LastFolder(), folder_.Path().string());

  auto opened = StartEntryNamed("Open Parametric Library Design");
  ChooseFile(Chain().string());
  form_->Open1->Click();
  EXPECT_EQ(opened->Tabs, (std::vector<std::string>{"ALL", "Files"}));
  // Open offers four entries where New offers three, because browsing 3D-CAD designs is listed
  // only here.
  EXPECT_EQ(opened->Lines[0],
            (std::vector<std::string>{"Open Parametric Library Design", "Browse Parametric Library Designs",
                                      "Open 3D-CAD Design", "Browse 3D-CAD Designs"}));
  windows = DesignWindows();
  // Both windows show the same chain, but this one was opened under its file name, so HasFileName
  // is true where it was false for the new design.
  ASSERT_EQ(windows.size(), 2u);
  // The window opened last is the active one, listed first.
  EXPECT_EQ(windows[0]->GetDesignName(), Chain().string());
  EXPECT_TRUE(windows[0]->HasFileName());
  EXPECT_EQ(windows[0]->Caption(), "Design: " + Chain().string());
}

TEST_F(ParametricWindowTest, AMissingOrBadDefinitionSaysWhyOpensNothingAndKeepsTheFiles) {
  Start();
  const std::filesystem::path bad = folder_.Path() / "bad.p6z";
  std::filesystem::copy_file(folder_.Path() / "chain.k6p", folder_.Path() / "bad.k6p");
  // The chain has three parts, so Element:9 names none of them. The design file is copied next to
  // it so that the definition is the only thing wrong.
  WriteWholeFile(bad, "Title:Bad\nGroup:ELEMENT Element:9\n");
  const std::filesystem::path alone = folder_.Path() / "alone.p6z";
  // The definition itself is good, but no alone.k6p is written, so the load fails with CannotOpen
  // and not with DamagedRecord.
  WriteWholeFile(alone, kChainDefinition);
  struct Case {
    std::filesystem::path File;
    TklLoadFailure Failure;
  };
  // A definition the open dialog offers, bad or without its design; a
  // missing one (the dialog offers none) from the command line below.
  const Case cases[] = {{bad, TklLoadFailure::DamagedRecord}, {alone, TklLoadFailure::CannotOpen}};
  const std::string lastFolder = Frame()->LastFolder();
  for (const Case& c : cases) {
    // Loading the file directly first gives the exact error, and its text is then looked for in
    // the message the user sees. The two routes must therefore report the same reason.
    const TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> refused =
        TParametricToolBarFrame::CreateFromFile(c.File.string());
    EXPECT_FALSE(refused.Ok());
    const TklLoadError expected = refused.Reason();
    EXPECT_EQ(expected.Failure, c.Failure) << c.File;
    const std::string before = std::filesystem::exists(c.File) ? ReadWholeFile(c.File) : "";
    StartEntryNamed("Open Parametric Library Design");
    ChooseFile(c.File.string());
    auto message = NextMessageText();
    form_->Open1->Click();
    EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
    EXPECT_TRUE(DesignWindows().empty());
    // A refused file must not move the folder the next dialog starts in, even though the file was
    // chosen there.
    EXPECT_EQ(Frame()->LastFolder(), lastFolder);
    if (!before.empty()) {
      EXPECT_EQ(ReadWholeFile(c.File), before);
    }
  }
  // The damaged line is named.
  const TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> damaged =
      TParametricToolBarFrame::CreateFromFile(bad.string());
  ASSERT_FALSE(damaged.Ok());
  EXPECT_EQ(damaged.Reason().Line, 2);
}

TEST_F(ParametricWindowTest, ADesignFileOnTheCommandLineOpensTheDefinitionOfItsName) {
  // The parameter names the .k6p file, yet the window must carry the name of the .p6z beside it,
  // since the definition is what makes the design parametric.
  Start({(folder_.Path() / "chain.k6p").string()});
  const std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->GetDesignName(), Chain().string());
  EXPECT_EQ(windows[0]->WindowState(), TklWindowState::Maximized);
  EXPECT_EQ(windows[0]->GetComponentFrame(), Frame());
  ASSERT_NE(ParametricDesignOf(windows[0]), nullptr);
  EXPECT_EQ(ParametricDesignOf(windows[0])->GetDescription(), "Chain");
}

TEST_F(ParametricWindowTest, ADesignFileWithoutItsDefinitionOnTheCommandLineSaysWhichFileIsMissing) {
  // Only the definition is removed, so the design file on the command line still exists and the
  // load has to fail on its missing partner.
  std::filesystem::remove(Chain());
  // The hook must be in place before Start, because the message arises from the startup itself and
  // no later call of the test raises it.
  auto message = NextMessageText();
  Start({(folder_.Path() / "chain.k6p").string()});
  // Told once the main window is on the screen.
  EXPECT_TRUE(QTest::qWaitFor([] { return TklPlatformModalDriver::PendingFormHooks() == 0; }));
  EXPECT_TRUE(DesignWindows().empty());
  // The error names chain.p6z, the file that is missing, and not chain.k6p, the file that was
  // passed.
  const std::string expected =
      "File load failed.\n" + TklLoadError::Of(TklLoadFailure::CannotOpen, Chain().string()).Text();
  EXPECT_NE(message->find(expected), std::string::npos) << *message;
}

TEST_F(ParametricWindowTest, ConvertToDesignOpensADuctWindowOnACopyAndLeavesTheParametricWindow) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  ParameterDuctAssemblytyp* design = ParametricDesignOf(window);
  // The pointer and the definition's lines are taken before the conversion, so the checks below
  // can tell an untouched design from one that was replaced by an equal one.
  const Ductsetyp* inner = design->GetDuctDesign();
  const std::vector<std::string> definition = design->GetDefinition()->TextLines();
  Activate(window);
  ASSERT_TRUE(Item("ConvertToDesign1")->Visible());
  ASSERT_TRUE(Item("ConvertToDesign1")->Enabled());
  Item("ConvertToDesign1")->Click();
  const std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 2u);
  // Picks whichever window is not the original, so the test does not depend on the order of the
  // list.
  TMDICADChild* converted = windows[0] == window ? windows[1] : windows[0];
  EXPECT_NE(dynamic_cast<TDuctToolBarFrame*>(converted->GetComponentFrame()), nullptr);
  auto* copy = dynamic_cast<Ductsetyp*>(converted->GetDesign());
  ASSERT_NE(copy, nullptr);
  // A different object with equal contents is what makes it a copy. Were it the same object, the
  // edit below would change the parametric window too.
  EXPECT_NE(copy, inner);
  EXPECT_TRUE(copy->SameAs(*inner));
  EXPECT_FALSE(converted->HasFileName());
  // The copy is the user's to change; the parametric window keeps its own.
  copy->GetCriterion(1)->GetConduit().SetAxisPoints(DialogAxis({0, 0, 0}, {700, 0, 0}, {700, 0, 0}));
  EXPECT_EQ(ParametricDesignOf(window), design);
  EXPECT_EQ(design->GetDuctDesign(), inner);
  ExpectSameXYZ(inner->GetCriterion(1)->GetAxisPoint(2), {500, 0, 0});
  EXPECT_EQ(design->GetDefinition()->TextLines(), definition);
  EXPECT_EQ(design->PartCount(), 3);
  EXPECT_EQ(window->GetDesignName(), Chain().string());

  // Without a duct frame, or with an empty design, there is nothing to convert.
  Activate(window);
  TklPartCADComponentFrame* ductFrame = Frame()->GetDuctFrame();
  // The frame pointer is kept so it can be put back before the empty design is tried. Otherwise
  // the disabled item at the end could be due to the missing frame and would prove nothing about
  // empty designs.
  Frame()->SetDuctFrame(nullptr);
  window->UpdatePanelOperations();
  EXPECT_FALSE(Item("ConvertToDesign1")->Enabled());
  // The call itself also has to refuse, so a caller that does not go through the disabled menu
  // item still gets null and no window.
  EXPECT_EQ(Frame()->ConvertToDesign(), nullptr);
  Frame()->SetDuctFrame(ductFrame);
  TMDICADChild* empty = Frame()->NewFromDuctDesign(std::make_unique<Ductsetyp>());
  Activate(empty);
  EXPECT_FALSE(Item("ConvertToDesign1")->Enabled());
}

TEST_F(ParametricWindowTest, ConvertToParametricOpensAParametricWindowOnACopyOfTheDuctDesign) {
  Start();
  TDuctToolBarFrame* ductFrame = TDuctToolBarFrame::Instance();
  EXPECT_EQ(Frame()->GetDuctFrame(), ductFrame);
  auto elbow = std::make_unique<Ductsetyp>();
  WeldFixtureDesign("elbow", *elbow);
  // release gives up the test's ownership of the design, so from here on it is reached through the
  // window.
  TMDICADChild* window = ductFrame->CreateDesignWindow(elbow.release());
  auto* duct = dynamic_cast<Ductsetyp*>(window->GetDesign());
  TklMainUtility::Instance()->SetActiveChild(window);
  window->UpdatePanelOperations();
  auto* item = dynamic_cast<TklPlatformMenuItem*>(ductFrame->Control("ConvertToParametric1"));
  ASSERT_TRUE(item->Visible());
  ASSERT_TRUE(item->Enabled());
  item->Click();
  const std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 2u);
  TMDICADChild* parametric = windows[0] == window ? windows[1] : windows[0];
  EXPECT_EQ(parametric->GetComponentFrame(), Frame());
  ParameterDuctAssemblytyp* design = ParametricDesignOf(parametric);
  ASSERT_NE(design, nullptr);
  // Not the same object but equal in content: the parametric window has its own copy, and the duct
  // window keeps its design, as the last check confirms.
  EXPECT_NE(design->GetDuctDesign(), duct);
  EXPECT_TRUE(design->GetDuctDesign()->SameAs(*duct));
  EXPECT_EQ(design->PartCount(), duct->PartCount());
  // Every part offers its fields.
  ASSERT_NE(design->GetDefinition(), nullptr);
  for (int i = 1; i <= design->PartCount(); ++i)
    EXPECT_NE(design->GetParametricPart(i)->GetElementDimensionGroup(), nullptr) << i;
  EXPECT_FALSE(parametric->HasFileName());
  EXPECT_EQ(window->GetDesign(), duct);
}

TEST_F(ParametricWindowTest, AnEditedDimensionMovesThePartsAndSaveWritesBothFilesOrKeepsBoth) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  TklDesignManager* manager = window->GetDesignManager();
  TklFloatDimensionEntity* length = ShownDimensionNamed(manager->GetEntities(), "Length");
  ASSERT_NE(length, nullptr);
  // Sets the value on the entity directly, without the editor. The first part grows from 500 to
  // 1000 along X, and the last part's end is carried along to 1400, 400, 300 because the parts
  // stay joined.
  length->SetValue(1000);
  const Ductsetyp* inner = ParametricDesignOf(window)->GetDuctDesign();
  ExpectSameXYZ(inner->GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  ExpectSameXYZ(inner->GetCriterion(3)->GetAxisPoint(2), {1400, 400, 300});
  Activate(window);
  ASSERT_TRUE(Item("Save1")->Enabled());
  Item("Save1")->Click();
  // The saved text has CR LF line ends and names fields without their values. The new length
  // therefore has to be in the design file, which the reload below confirms by finding the end
  // point at 1000.
  EXPECT_EQ(ReadWholeFile(Chain()), "Title:Chain\r\n\r\nGroup:ELEMENT Element:1\r\nField:Length\r\nField:Diameter\r\n");
  auto reloaded = ParameterDuctAssemblytyp::LoadFromDefinitionFile(Chain().string());
  ASSERT_TRUE(reloaded) << reloaded.Reason().Text();
  ExpectSameXYZ(reloaded.Value()->GetDuctDesign()->GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});

  // A design that cannot take the place of a folder: both old files stay,
  // the window keeps its name, and the user is told.
  const std::filesystem::path blocked = folder_.Path() / "blocked.p6z";
  WriteWholeFile(blocked, "old definition");
  // The folder takes the name the design file needs, and the folder inside it keeps it from being
  // empty. The definition can be written, the design cannot, so this shows whether the pair is
  // handled as one.
  std::filesystem::create_directories(folder_.Path() / "blocked.k6p" / "inside");
  ChooseFile(blocked.string());
  // Yes to writing over the old definition.
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"))->Click();
  });
  auto message = NextMessageText();
  ASSERT_TRUE(Item("SaveAs1")->Enabled());
  Item("SaveAs1")->Click();
  // The reason names the design file the folder stands in for.
  const std::string design = (folder_.Path() / "blocked.k6p").string();
  EXPECT_NE(message->find("Failed to save file <" + blocked.string() + ">\nCannot write \"" + design +
                          "\": Is a directory."),
            std::string::npos)
      << *message;
  EXPECT_EQ(ReadWholeFile(blocked), "old definition");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "blocked.k6p" / "inside"));
  EXPECT_EQ(window->GetDesignName(), Chain().string());

  // A folder that is missing, or a file where a folder should be: the first
  // of the pair, the design file, cannot be made.
  const std::filesystem::path plain = folder_.Path() / "plain.txt";
  WriteWholeFile(plain, "a file, not a folder");
  const struct {
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {folder_.Path() / "missing" / "chain.p6z", "No such file or directory"},
      {plain / "chain.p6z", "Not a directory"},
  };
  // Neither target exists yet, so no overwrite question comes up and a single message hook per
  // pass is enough.
  for (const auto& c : cases) {
    ChooseFile(c.file.string());
    auto failure = NextMessageText();
    Item("SaveAs1")->Click();
    // replace_extension changes the path it is called on, so it works on a temporary copy and the
    // case's own path stays as it is.
    const std::string designFile = std::filesystem::path(c.file).replace_extension(".k6p").string();
    EXPECT_NE(failure->find("Failed to save file <" + c.file.string() + ">\nCannot write \"" + designFile +
                            "\": " + c.why + "."),
              std::string::npos)
        << *failure;
    EXPECT_EQ(window->GetDesignName(), Chain().string());
  }
  // A failed save must not create the folder it did not find.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
  EXPECT_EQ(ReadWholeFile(plain), "a file, not a folder");
}

// A tee from the program's Library with its Length changed: Save As into
// the Library is refused with the reason, its files keep their bytes, and
// the name is asked again. Saved elsewhere as "tee-1200", or saved again
// after the next change, the window closes without a question; a change
// since the save is asked about.
TEST_F(ParametricWindowTest, ATeeFromTheLibrarySavesElsewhereAndThenClosesWithoutAQuestion) {
  // The program folder is redirected before Start, so that the copied library counts as the
  // program's own and the real one is left alone.
  ProgramFolderAt program((folder_.Path() / "program").string());
  ASSERT_TRUE(program.Moved());
  const std::filesystem::path library = folder_.Path() / "program" / "Library" / "Parametric";
  std::filesystem::create_directories(library);
  for (const char* file : {"Tee Equal.p6z", "Tee Equal.k6p"})
    std::filesystem::copy_file(std::filesystem::path(ARCLUME_LIBRARY_DIR) / "Parametric" / file, library / file);
  // Kept as raw bytes, so the later comparison notices any change, including one in line ends.
  const std::string shippedDefinition = FileBytes(library / "Tee Equal.p6z");
  const std::string shippedDesign = FileBytes(library / "Tee Equal.k6p");

  Start();
  StartEntryNamed("New Parametric Library Design");
  ChooseFile((library / "Tee Equal.p6z").string());
  // Opening through New leaves the window without a file name, so the first save has to ask for
  // one.
  form_->New1->Click();
  ASSERT_EQ(DesignWindows().size(), 1u);
  TMDICADChild* window = DesignWindows()[0];
  EXPECT_FALSE(window->HasFileName());
  ASSERT_TRUE(TypeLengthOfFirstPart(window, "1200"));
  ASSERT_TRUE(window->GetDesignManager()->IsBusy());

  // The close question as Exit asks it of the window: its text, or none.
  const auto closeQuestion = [window](const char* button, int& result) {
    // Shared ownership lets the hook outlive this call: if no question is asked, the hook is still
    // waiting when the lambda goes on.
    auto asked = std::make_shared<std::string>("(none asked)");
    TklPlatformModalDriver::DriveNextForm([asked, button](TklPlatformForm& form) {
      *asked = static_cast<TklMessageForm&>(form).ClipboardText();
      dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
    });
    TklPlatformApplication::ProcessMessages();
    result = window->GetDesignPanel()->AskCloseQuestion();
    // An unused hook has to be removed, or it would press its button on the next form the test
    // brings up. Clear also means that this lambda should not run while other answers are still
    // waiting.
    if (*asked == "(none asked)") TklPlatformModalDriver::Clear();
    return *asked;
  };

  Activate(window);
  ChooseFile((library / "mytee.p6z").string());
  auto refused = NextMessageText();
  const std::filesystem::path saved = folder_.Path() / "tee-1200.p6z";
  // This is the second name, used when the dialog comes back after the refusal. It has no
  // extension, and the window's name checked below shows that the save adds .p6z.
  ChooseFile((folder_.Path() / "tee-1200").string());
  Item("SaveAs1")->Click();
  EXPECT_NE(refused->find("File <" + (library / "mytee.p6z").string() + "> lies in the program's Library folder"),
            std::string::npos)
      << *refused;
  EXPECT_EQ(FileBytes(library / "Tee Equal.p6z"), shippedDefinition);
  EXPECT_EQ(FileBytes(library / "Tee Equal.k6p"), shippedDesign);
  // Neither file of the refused pair may be left behind, not even the half that would be written
  // first.
  EXPECT_FALSE(std::filesystem::exists(library / "mytee.p6z"));
  EXPECT_FALSE(std::filesystem::exists(library / "mytee.k6p"));
  EXPECT_EQ(window->GetDesignName(), saved.string());
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(saved).replace_extension(".k6p")));
  int result = -1;
  EXPECT_EQ(closeQuestion("Cancel", result), "(none asked)");
  EXPECT_EQ(result, TklCADComponentFrame::kClose);

  // Changed since: asked, by the file's name.
  ASSERT_TRUE(TypeLengthOfFirstPart(window, "1300"));
  EXPECT_NE(closeQuestion("Cancel", result).find("Save File<" + saved.string() + ">?"), std::string::npos);
  EXPECT_EQ(result, TklCADComponentFrame::kKeepOpen);
  // Saved under its name: nothing more to ask.
  Activate(window);
  Item("Save1")->Click();
  EXPECT_EQ(closeQuestion("Cancel", result), "(none asked)");
  EXPECT_EQ(result, TklCADComponentFrame::kClose);
  auto reloaded = ParameterDuctAssemblytyp::LoadFromDefinitionFile(saved.string());
  ASSERT_TRUE(reloaded) << reloaded.Reason().Text();
  // Both names given to ChooseFile have been used, which shows that the dialog really was shown
  // again after the refusal.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
}

TEST_F(ParametricWindowTest, MatchHighlightsFallOnTheWrappers) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  ParameterDuctAssemblytyp* design = ParametricDesignOf(window);
  auto* manager = dynamic_cast<TklParametricDuctDesignManager*>(window->GetDesignManager());
  TklParts middle;
  middle.AddPart(design->GetPart(2));
  manager->SetSelectedParts(middle);
  // The selection holds a wrapper part of the parametric design, while the manager's current duct
  // part is the inner part with the same number.
  EXPECT_EQ(manager->GetCurrentDuctPart(), design->GetDuctDesign()->GetPart(2));
  auto* command = dynamic_cast<TklDuctMatchCommand*>(manager->StartMatchIndividual());
  ASSERT_NE(command, nullptr);
  TklEntities* highlights = command->GetHighlights();
  ASSERT_EQ(highlights->Count(), 3);
  std::vector<int> shown;
  for (int i = 0; i < highlights->Count(); ++i) {
    auto* wrapper = dynamic_cast<TklColorWrapperEntity*>(highlights->Items(i));
    ASSERT_NE(wrapper, nullptr);
    // The path from a highlight to its part goes through the colour wrapper and the wrapped entity
    // to the owner. If the owner were an inner duct part, the cast would give null and the test
    // would stop here.
    auto* part = dynamic_cast<ParameterDuctyp*>(wrapper->WrappedEntity()->Owner());
    ASSERT_NE(part, nullptr) << "highlight " << i << " is not on a wrapper";
    shown.push_back(part->InnerPartIndex());
  }
  // The order of the highlights does not matter; after sorting, the list must hold each of the
  // three inner parts exactly once.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
}

TEST_F(ParametricWindowTest, ARowDeletedInTheParameterEditorLeavesTheNextSaveAndARedrawKeepsTheRest) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  TklDimensionEditor* editor = EditorOfFirstPart(window);
  ASSERT_NE(editor, nullptr);
  TklFloatDimensionEntity* length = ShownDimensionNamed(editor->GetDimensionSource(), "Length");
  ASSERT_NE(length, nullptr);
  // The delete item works on the selected row, and its state is refreshed after the selection, so
  // both steps must come before the item is checked.
  editor->SelectDimension(length);
  window->UpdatePanelOperations();
  ASSERT_TRUE(Item("DeleteParameters1")->Visible());
  ASSERT_TRUE(Item("DeleteParameters1")->Enabled());
  Item("DeleteParameters1")->Click();
  // Redrawing, as every change of the view does, keeps the other field.
  for (int k = 0; k < 2; ++k) window->GetDesignManager()->Regenerate();
  EXPECT_EQ(ShownDimensionNamed(window->GetDesignManager()->GetEntities(), "Length"), nullptr);
  EXPECT_NE(ShownDimensionNamed(window->GetDesignManager()->GetEntities(), "Diameter"), nullptr);
  ASSERT_TRUE(window->SaveDesign());
  // Length is gone from the file, while the title, the group and Diameter stay.
  EXPECT_EQ(ReadWholeFile(Chain()), "Title:Chain\r\n\r\nGroup:ELEMENT Element:1\r\nField:Diameter\r\n");
}

TEST_F(ParametricWindowTest, TheMenusHideWhatWaitsForLaterPiecesAndTheToolbarsFollowTheirItems) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  Activate(window);
  EXPECT_EQ(form_->Menu(), Frame()->ParametricMenu);
  // Undo and Redo stay hidden although bound; no creator fills Special.
  for (const char* name : {"XYCoordinates1", "Undo1", "Redo1", "N29", "CreateReport1", "N34", "ValidateDesign1",
                           "ValidateSelected1", "N138", "Colors1", "TextFile", "Test1", "Robot1", "Special1"})
    EXPECT_FALSE(Item(name)->Visible()) << name;
  for (const char* name : {"New1", "Open1", "Save1", "SaveAs1", "ConvertToDesign1", "WeldAll1", "RematchDesign1",
                           "DeleteParameters1", "CopyAll1", "ZoomExtents1", "ShowEditor1", "Print1", "PrintSetup1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;
  EXPECT_TRUE(Item("WeldAll1")->Enabled());
  EXPECT_EQ(Item("File1")->HelpContext(), 72);
  EXPECT_EQ(Item("RematchDesign1")->HelpContext(), 142);

  // View > Toolbars > Design shows and hides the part tool bar.
  TklPlatformMenuItem* design = Item("DesignToolbarMenuItem");
  ASSERT_TRUE(design->Checked());
  ASSERT_TRUE(Frame()->PartToolBar->Visible());
  // The first click hides the part tool bar and leaves the match tool bar alone. The second click
  // brings the part tool bar back, so the item works both ways.
  design->Click();
  EXPECT_FALSE(design->Checked());
  EXPECT_FALSE(Frame()->PartToolBar->Visible());
  EXPECT_TRUE(Frame()->MatchToolBar->Visible());
  design->Click();
  EXPECT_TRUE(Frame()->PartToolBar->Visible());
}

TEST_F(ParametricWindowTest, TheOpenFilterOffersTheDefinitionsNewAndOld) {
  Start();
  // A filter is a row of label and pattern pairs parted by bars, with semicolons between the
  // patterns of one pair. Opening accepts the old .par files as well, while saving offers only
  // .p6z.
  EXPECT_EQ(Frame()->GetOpenFilter(),
            "Parametric Files (*.p6z)|*.p6z|V5 Parametric (*.par)|*.par|All Parametric (*.p6z;*.par)|*.p6z;*.par");
  EXPECT_EQ(Frame()->GetSaveFilter(), "Parametric Files (*.p6z)|*.p6z");
}

TEST_F(ParametricWindowTest, WhatANewWindowSelectsFollowsParametricPreselect) {
  Start();
  IntegerSettingScope preselect("Parametric Preselect", 1);
  // 1 the first part, 2 every part, anything else none.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 0}};
  for (const auto& [setting, selected] : cases) {
    // Set before OpenChain, because the selection is made when a window opens; each pass therefore
    // opens a new one.
    preselect.Set(setting);
    TMDICADChild* window = OpenChain();
    ASSERT_NE(window, nullptr);
    const TklParts& parts = window->GetDesignManager()->GetSelectedParts();
    EXPECT_EQ(parts.Count(), selected) << setting;
    if (selected == 1) {
      // A count of one is not enough, it has to be the right part: item 0 of the selection is part
      // 1 of the design.
      EXPECT_EQ(parts.GetPart(0), window->GetDesign()->GetPart(1));
    }
  }
}

// A new parametric window opens in the view "Parametric View Default" names,
// whatever "Design View Default" says.
TEST_F(ParametricWindowTest, ANewWindowShowsTheParametricViewDefault) {
  Start();
  const TklViewManager& views = TklViewManager::Global();
  IntegerSettingScope parametric("Parametric View Default", 0);
  // YZ is neither of the two views tried below, so a window that followed this setting by mistake
  // would fail in both passes.
  IntegerSettingScope design("Design View Default", views.StandardViewIndex(TklStandardView::YZ));
  for (TklStandardView view : {TklStandardView::XZ, TklStandardView::XY}) {
    parametric.Set(views.StandardViewIndex(view));
    EXPECT_TRUE(ShowsStandardView(OpenChain(), view)) << static_cast<int>(view);
  }
}

TEST_F(ParametricWindowTest, LoadingIntoTheWindowReplacesItsDesignOrSaysWhyAndKeepsIt) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  Activate(window);
  ParameterDuctAssemblytyp* design = ParametricDesignOf(window);
  const Ductsetyp* inner = design->GetDuctDesign();
  // A definition naming a part the design does not have.
  const std::filesystem::path bad = folder_.Path() / "bad.p6z";
  std::filesystem::copy_file(folder_.Path() / "chain.k6p", folder_.Path() / "bad.k6p");
  // Four is the first number past the chain's three parts, so this tries the edge of the valid
  // range.
  WriteWholeFile(bad, "Title:Bad\nGroup:ELEMENT Element:4\n");
  const TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> refused =
      TParametricToolBarFrame::CreateFromFile(bad.string());
  ASSERT_FALSE(refused.Ok());
  const TklLoadError expected = refused.Reason();
  auto message = NextMessageText();
  Frame()->LoadIntoActiveWindow(bad.string());
  EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
  // After the refusal the window must hold the same design with the same inner duct design,
  // compared by pointer, so nothing may be replaced before the new file has loaded completely.
  EXPECT_EQ(ParametricDesignOf(window), design);
  EXPECT_EQ(design->GetDuctDesign(), inner);
  EXPECT_EQ(design->GetDescription(), "Chain");

  // A good one: a single straight part offering its diameter.
  const std::filesystem::path single = folder_.Path() / "single.p6z";
  {
    Ductsetyp one;
    AddDialogChain(one, {{0, 0, 0}, {300, 0, 0}});
    TklView view;
    // The design and its definition need the same base name, since loading single.p6z looks for
    // the parts in single.k6p.
    ASSERT_TRUE(one.SaveToFile(view, folder_.Path() / "single.k6p"));
    WriteWholeFile(single, "Title:Single\nGroup:ELEMENT Element:1\nField:Diameter\n");
  }
  Frame()->LoadIntoActiveWindow(single.string());
  // A good load keeps the parametric design object and changes what is in it, so this pointer
  // stays usable; the title and the part count show the new contents.
  EXPECT_EQ(ParametricDesignOf(window), design);
  EXPECT_EQ(design->GetDescription(), "Single");
  EXPECT_EQ(design->PartCount(), 1);
  EXPECT_NE(ShownDimensionNamed(window->GetDesignManager()->GetEntities(), "Diameter"), nullptr);
  auto* manager = dynamic_cast<TklParametricDuctDesignManager*>(window->GetDesignManager());
  // After the load the window is back in its select command, so no command goes on working with
  // parts of the old design.
  EXPECT_EQ(manager->GetCurrentCommand(), manager->GetSelectCommand());
}

TEST_F(ParametricWindowTest, CopyingPutsTheInnerDuctDesignOrItsSelectedPartsOnTheClipboard) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  Activate(window);
  const Ductsetyp* inner = ParametricDesignOf(window)->GetDuctDesign();
  ASSERT_TRUE(Item("CopyAll1")->Enabled());
  Item("CopyAll1")->Click();
  TklView view;
  Ductsetyp whole;
  // The clipboard holds a plain duct design, so an ordinary Ductsetyp can take it without any
  // parametric wrapper.
  ASSERT_TRUE(whole.PasteFromClipboard(view));
  EXPECT_TRUE(whole.SameAs(*inner));

  TklParts middle;
  middle.AddPart(window->GetDesign()->GetPart(2));
  window->GetDesignManager()->SetSelectedParts(middle);
  // Enabling follows the selection, so the items must be refreshed after it changes and before
  // CopySelected1 is checked.
  window->UpdatePanelOperations();
  ASSERT_TRUE(Item("CopySelected1")->Enabled());
  Item("CopySelected1")->Click();
  Ductsetyp one;
  ASSERT_TRUE(one.PasteFromClipboard(view));
  ASSERT_EQ(one.PartCount(), 1);
  // The pasted part keeps the ID of inner part 2, which proves that the selected wrapper was
  // translated to the right inner part.
  EXPECT_NE(one.PartWithID(inner->GetPart(2)->GetID()), nullptr);
}

TEST_F(ParametricWindowTest, ScalingTheWindowsDesignScalesTheInnerParts) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  const Ductsetyp* inner = ParametricDesignOf(window)->GetDuctDesign();
  // Straight distance between the first and last axis points, read from the inner design at each
  // call, so the same lambda serves before and after scaling.
  auto length = [inner](int i) {
    const TqmXYZArray a = inner->GetCriterion(i)->GetAxisPoint(0);
    const TqmXYZArray b = inner->GetCriterion(i)->GetAxisPoint(2);
    return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  };
  ASSERT_NEAR(length(1), 500, 1e-9);
  ASSERT_TRUE(dynamic_cast<TklPartDesignManager*>(window->GetDesignManager())->ScaleDesignBy(2));
  EXPECT_NEAR(length(1), 1000, 1e-6);
  EXPECT_NEAR(length(2), 800, 1e-6);
  // The third part runs 400 along X and 300 along Z, which makes it 500 long, and doubling gives
  // 1000. The second goes from 400 to 800.
  EXPECT_NEAR(length(3), 1000, 1e-6);
  EXPECT_EQ(window->GetDesign()->PartCount(), 3);
}

TEST_F(ParametricWindowTest, AValueTypedInTheParameterEditorMovesThePartsBeyond) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(TypeLengthOfFirstPart(window, "1000"));
  const Ductsetyp* inner = ParametricDesignOf(window)->GetDuctDesign();
  // Only the first part gets longer, by 500. The second part's end moves to X 1000 and the third's
  // to X 1400, while their Y and Z values stay, so the parts beyond are shifted and not stretched.
  ExpectSameXYZ(inner->GetCriterion(1)->GetAxisPoint(2), {1000, 0, 0});
  ExpectSameXYZ(inner->GetCriterion(2)->GetAxisPoint(2), {1000, 400, 0});
  ExpectSameXYZ(inner->GetCriterion(3)->GetAxisPoint(2), {1400, 400, 300});
  // The definition is the file's, field for field.
  EXPECT_EQ(ParametricDesignOf(window)->GetDefinition()->TextLines(),
            (std::vector<std::string>{"Title:Chain", "", "Group:ELEMENT Element:1", "Field:Length", "Field:Diameter"}));
}

// A typed dimension rebuilds and re-matches the parts: a design welded by
// Weld All is welded again, as the menu would weld it; one in outline stays
// in outline.
TEST_F(ParametricWindowTest, ADimensionTypedIntoAWeldedDesignLeavesItWelded) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  auto* manager = dynamic_cast<TklParametricDuctDesignManager*>(window->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  const struct {
    const char* Item;
    double Length;
    bool Welded;
  } cases[] = {{"OutlineAll1", 900, false}, {"WeldAll1", 1000, true}, {"OutlineAll1", 1100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    Activate(window);
    Item(c.Item)->Click();
    // The cast to int gives "900"; std::to_string on the double itself would give "900.000000".
    ASSERT_TRUE(TypeLengthOfFirstPart(window, std::to_string(static_cast<int>(c.Length))));
    // Fetched again in each pass, because the typed dimension rebuilds the parts.
    const Ductsetyp* inner = ParametricDesignOf(window)->GetDuctDesign();
    ExpectSameXYZ(inner->GetCriterion(1)->GetAxisPoint(2), {c.Length, 0, 0});
    EXPECT_EQ(manager->IsWelded(), c.Welded);
    EXPECT_EQ(EveryDuctPartShows(inner, DuctPartyp::kSolid), c.Welded);
  }
}

TEST_F(ParametricWindowTest, EachOptionItemOpensItsPageAndOptionsKeepsTheLastTab) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  Activate(window);
  EXPECT_EQ(OpenedOptionsPage(Item("DXFOptions1")), "DXF Output");
  EXPECT_EQ(OpenedOptionsPage(Item("ZoomOptions1")), "View");
  EXPECT_EQ(OpenedOptionsPage(Item("Lines")), "Lines");
  EXPECT_EQ(OpenedOptionsPage(Item("WeldOptions1")), "Weld");
  // This result depends on the line before it: Options1 has no page of its own and shows the last
  // one opened, here Weld. Reordering these checks changes the expected name.
  EXPECT_EQ(OpenedOptionsPage(Item("Options1")), "Weld");
}

TEST_F(ParametricWindowTest, FilePrintPutsTheChainOnOnePageOfTheFileTheUserNames) {
  Start();
  TMDICADChild* window = OpenChain();
  ASSERT_NE(window, nullptr);
  Activate(window);
  TklPlatformPrinter& printer = TklPrinter::GetPrinter()->Platform();
  // Makes printing ask for a file name, which the answer set up below then supplies.
  printer.SetPrintToUnnamedFile();
  const std::filesystem::path pdf = folder_.Path() / "chain.pdf";
  ChooseFile(pdf.string());
  Item("Print1")->Click();
  printer.SetOutputFile("");
  // The file name was used, so the print really did go through the dialog.
  EXPECT_EQ(TklPlatformModalDriver::PendingFileDialogHooks(), 0);
  ASSERT_EQ(PdfPageCount(pdf), 1);
  int left = 0, top = 0, right = 0, bottom = 0;
  // The four corners are outputs that are not checked; the return value alone tells whether
  // anything dark was found on the page.
  EXPECT_TRUE(RasterizePdf(pdf, 72).DarkBox(left, top, right, bottom));
}
