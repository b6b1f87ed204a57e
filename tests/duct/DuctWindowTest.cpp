/*
 * Drives the program's main window through menu items, tool buttons, keys and dialogs, and checks
 * the designs, files, captions and messages that come of it. The fixture shows the main form; a
 * test makes or opens a design window, activates it so that the frame's items follow its state,
 * queues answers for the dialogs to come and then acts. Answers have to be queued before the
 * action, because the dialogs are answered while it is still running. Files written by the tests
 * go to a temporary folder, and the fixture puts back the start-up settings it changed.
 */
#include "DuctTestSupport.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "common/ModuleEnvironment.h"
#include "common/OffscreenEnvironment.h"
#include "common/RecordingTranscript.h"
#include "common/WeldFixtureDesigns.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "model/KelMemoryClipboard.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformScreen.h"
#include "ui/KelMessengerPopupMenu.h"
#include "ui/KelPropertyEdits.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/OpenedOptionsPage.h"
#include "shell/KelOpenNewDesignForm.h"
#include "shell/KelStartOperationDlg.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelCADComponentFrame.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// False for a design without any part that has a section, because the helper asks for at least
// one.
bool EveryPartWelded(const Ductsetyp& design) { return EveryDuctPartShows(&design, DuctPartyp::kSolid); }

}  // namespace

// The program's main window with the duct library started, no file named.
class DuctWindowTest : public ::testing::Test {
 protected:
  // The old settings are copied in the initialiser list before the body changes them. The form
  // comes last, so that it is created with no parameters and the changed start-up choice.
  DuctWindowTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~DuctWindowTest() override {
    // The form goes while the test's settings still hold. Only then are unused dialog scripts
    // dropped, so that none is left to answer a dialog of the next test, and the settings put
    // back.
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  std::vector<TMDICADChild*> DesignWindows() const { return DesignWindowsOf(*form_); }
  // The window becomes the active one, its frame's items showing its state.
  TDuctToolBarFrame& Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    // Brings the items up to date with the window as it is now. Tests that edit the design come
    // back here before they click the next item.
    window->UpdatePanelOperations();
    return *Frame();
  }
  static TDuctToolBarFrame* Frame() { return TDuctToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    // Null when the control of that name is not a menu item. The tool buttons are such controls,
    // and the tests that need one cast it themselves.
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  // Null when the load fails. The file is opened where the test data lies, so a test must not save
  // this window under its own name: it copies the file first or uses Save As.
  TMDICADChild* OpenElbow() {
    TklResult<TMDICADChild*> opened = Frame()->LoadDesignFile(ElbowFixture().string());
    return opened ? opened.Value() : nullptr;
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  // Destroyed after the destructor's body has run, so the form and its windows are gone before the
  // folder is.
  TemporaryFolder folder_;
};

// Goes the full round of New, Save As, Open and Save. Equal bytes at the end mean that what the
// file holds comes through the reader and the writer unchanged.
TEST_F(DuctWindowTest, ANewUserMakesSavesReopensAndSavesAgainTheSameBytes) {
  // File > New of the main window.
  auto offered = StartEntryNamed("New 3D-CAD Design");
  // One click brings up two dialogs, the Start dialog and then this one, so the answers are queued
  // in that order before the click.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
  form_->New1->Click();
  EXPECT_EQ(offered->Tabs, (std::vector<std::string>{"ALL", "Files"}));
  ASSERT_EQ(offered->Lines.size(), 2u);
  // The parametric library designs are listed first.
  EXPECT_EQ(offered->Lines[0],
            (std::vector<std::string>{"New Parametric Library Design", "Browse Parametric Library Designs",
                                      "New 3D-CAD Design"}));
  EXPECT_EQ(offered->Lines[1], offered->Lines[0]);
  std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 1u);
  auto* design = dynamic_cast<Ductsetyp*>(windows[0]->GetDesign());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 0);
  EXPECT_EQ(windows[0]->GetComponentFrame(), Frame());
  EXPECT_FALSE(windows[0]->HasFileName());

  // The user's parts, welded, saved under a name of their choice.
  WeldFixtureDesign("elbow", *design);
  // Edited through the design itself and then welded through the manager, so the parts show solids
  // when the file is written.
  auto* manager = dynamic_cast<TklDuctDesignManager*>(windows[0]->GetDesignManager());
  manager->RunWeldAll();
  Activate(windows[0]);
  const std::filesystem::path file = folder_.Path() / "my elbow.k6z";
  ChooseFile(file.string());
  Item("SaveAs1")->Click();
  ASSERT_TRUE(std::filesystem::exists(file));
  // Read now, because the file is removed before the second save.
  const std::string saved = FileBytes(file);
  ASSERT_TRUE(windows[0]->HasFileName());

  // File > Open of the duct window's menu.
  auto opened = StartEntryNamed("Open 3D-CAD Design");
  ChooseFile(file.string());
  Item("Open1")->Click();
  EXPECT_EQ(opened->Tabs, (std::vector<std::string>{"ALL", "Files"}));
  EXPECT_EQ(opened->Lines[0],
            (std::vector<std::string>{"Open Parametric Library Design", "Browse Parametric Library Designs",
                                      "Open 3D-CAD Design", "Browse 3D-CAD Designs"}));
  windows = DesignWindows();
  ASSERT_EQ(windows.size(), 2u);
  // The first window is still open, so the reopened design is the second in window order.
  TMDICADChild* reopened = windows[1];
  EXPECT_EQ(reopened->GetDesignName(), file.string());
  EXPECT_TRUE(EveryPartWelded(*dynamic_cast<Ductsetyp*>(reopened->GetDesign())));
  Activate(reopened);
  ASSERT_TRUE(Item("Save1")->Enabled());
  // With the file gone, a save that did nothing could not pass: reading a missing file gives an
  // empty string, which differs from the bytes kept.
  std::filesystem::remove(file);
  Item("Save1")->Click();
  EXPECT_EQ(FileBytes(file), saved);
}

// Closing asks to save only what changed since the design was made, opened
// or saved.
TEST_F(DuctWindowTest, ANewOrOpenedDesignHasNothingToSaveUntilAnEditAndASaveLeavesNothingAgain) {
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
  TMDICADChild* fresh = Frame()->NewDesign();
  ASSERT_NE(fresh, nullptr);
  const std::filesystem::path file = folder_.Path() / "elbow copy.k6z";
  // The test saves this design later, so it works on a copy and leaves the fixture file as it is.
  std::filesystem::copy_file(ElbowFixture(), file);
  TklResult<TMDICADChild*> load = Frame()->LoadDesignFile(file.string());
  ASSERT_TRUE(load.Ok()) << load.Reason().Text();
  TMDICADChild* opened = load.Value();
  ASSERT_NE(opened, nullptr);
  // Work posted while the windows opened gets its turn here, so a change marked late would be
  // caught by the checks below.
  RunOffscreenEventLoopOnce();
  for (TMDICADChild* window : {fresh, opened}) {
    EXPECT_FALSE(window->GetDesignManager()->IsBusy()) << window->Caption();
    EXPECT_EQ(window->QueryCloseDesign(), TklCADComponentFrame::kClose) << window->Caption();
  }
  // The one answer queued was for the Open New Design dialog and has been used; no answer was
  // provided for a save question, as none may come.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // Edit > Select All, Cut Parts: a change; Undo brings the parts back, and
  // that is a change too until saved.
  Activate(opened);
  Item("SelectAll1")->Click();
  Item("CutSelected1")->Click();
  // Being busy means here that the design has changes not yet saved: it turns true with the cut
  // and false again with the save.
  EXPECT_TRUE(opened->GetDesignManager()->IsBusy());
  Activate(opened);
  Item("Undo1")->Click();
  EXPECT_TRUE(opened->GetDesignManager()->IsBusy());
  Activate(opened);
  Item("Save1")->Click();
  EXPECT_FALSE(opened->GetDesignManager()->IsBusy());
  EXPECT_EQ(opened->QueryCloseDesign(), TklCADComponentFrame::kClose);
  // Edits and the save in one window leave the other window's state alone.
  EXPECT_FALSE(fresh->GetDesignManager()->IsBusy());
}

// The clipboard holds at most a few bytes, fewer than any design's stream:
// Copy Design, Copy Parts and Cut Parts each fail for real, say why in the
// message and on the transcript, and leave the clipboard and the design as
// they were.
TEST_F(DuctWindowTest, ACopyOrCutThatCannotReachTheClipboardSaysWhyAndKeepsTheClipboardAndTheParts) {
  TMDICADChild* window = OpenElbow();
  ASSERT_NE(window, nullptr);
  RunOffscreenEventLoopOnce();
  const Assemblytyp* design = window->GetDesign();
  const int parts = design->PartCount();
  ASSERT_GT(parts, 0);
  TklMemoryClipboard& clipboard = TklMemoryClipboard::Global();
  const std::vector<std::uint8_t> held{'h', 'e', 'l', 'd'};
  // Known bytes go in before the limit is lowered, so that the checks below can tell whether a
  // failed copy touched them.
  ASSERT_TRUE(clipboard.Replace(held.data(), held.size()));
  // The clipboard is shared by the whole program, so the old limit has to come back however the
  // test ends; the destructor sees to it even when an assertion returns early.
  struct LimitScope {
    explicit LimitScope(TklMemoryClipboard& c) : clipboard(c), old(c.Limit()) { c.SetLimit(64); }
    ~LimitScope() { clipboard.SetLimit(old); }
    TklMemoryClipboard& clipboard;
    std::size_t old;
  } limit(clipboard);
  RecordingTranscript transcript;
  // The reason is taken from the standard library's own text for the error, so that the test does
  // not depend on one platform's wording.
  const std::string why = "Cannot write \"clipboard\": " +
                          std::make_error_code(std::errc::not_enough_memory).message() + ".";
  const std::string notCopied = "Nothing was copied: the clipboard holds what it held before.\n" + why;
  const std::string notCut =
      "Nothing was cut: the parts stay in the design, and the clipboard holds what it held before.\n" + why;
  const struct {
    const char* item;
    std::string told;
  } cases[] = {{"Copy1", notCopied}, {"CopySelected1", notCopied}, {"CutSelected1", notCut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Emptied for each item, so that the text compared below holds only what this item reported.
    transcript.Lines.clear();
    std::string message;
    Activate(window);
    Item("SelectAll1")->Click();
    // Reads the message without pressing a button, unlike the other scripts of this file.
    TklPlatformModalDriver::DriveNextForm(
        [&message](TklPlatformForm& form) { message = form.FindComponent("Message")->Caption(); });
    Activate(window);
    Item(c.item)->Click();
    EXPECT_EQ(message, c.told);
    // The transcript gets the same text as the message box, ended by a line break.
    EXPECT_EQ(transcript.Text(), c.told + "\n");
    EXPECT_EQ(clipboard.Size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(clipboard.ByteAt(i + 1), held[i]);
    EXPECT_EQ(design->PartCount(), parts);
    // A cut that failed must not count as a change either, or closing would ask to save a design
    // that is as it was.
    EXPECT_FALSE(window->GetDesignManager()->IsBusy());
  }
  // The three queued answers were used, one for each item, so each failure did show its message.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  // Without the limit the same cut takes the parts out and says nothing.
  clipboard.SetLimit(limit.old);
  transcript.Lines.clear();
  Activate(window);
  Item("SelectAll1")->Click();
  Activate(window);
  Item("CutSelected1")->Click();
  EXPECT_EQ(design->PartCount(), 0);
  // The stream of the cut parts has replaced the four bytes held before, so a larger size shows
  // that the cut did reach the clipboard.
  EXPECT_GT(clipboard.Size(), held.size());
  EXPECT_TRUE(transcript.Lines.empty());
}

TEST_F(DuctWindowTest, TheOpenFilterOffersTheFiveKindsOfDesignFile) {
  // Captions and patterns alternate, separated by bars. The last pair joins the four patterns
  // before it, so a new kind of file has to be added in three places: its own pair, the caption of
  // the last pair and its pattern list.
  EXPECT_EQ(Frame()->GetOpenFilter(),
            "Design Files (*.k6z)|*.k6z|Parametric Files (*.k6p)|*.k6p|V5 Design Files (*.grd)|*.grd|"
            "V5 Parametric Files (*.grp)|*.grp|All Design (*.k6z;*.k6p;*.grd;*.grp)|*.k6z;*.k6p;*.grd;*.grp");
  EXPECT_EQ(Frame()->GetSaveFilter(), "Design Files (*.k6z)|*.k6z");
}

TEST_F(DuctWindowTest, ADesignFileCutShortShowsTheReadersReasonAndOpensNothing) {
  const std::string whole = FileBytes(ElbowFixture());
  const std::filesystem::path cut = folder_.Path() / "cut short.k6z";
  // Half of the bytes give a file that starts like a design and ends too early. The stream is a
  // temporary, closed at the end of this statement, so the file is complete on disk before it is
  // read.
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  // Read directly first to learn the reader's reason; the message shown to the user has to contain
  // that same text.
  const TklResult<std::unique_ptr<Ductsetyp>> refused = Ductsetyp::LoadDuctDesign(cut);
  ASSERT_FALSE(refused.Ok());
  const TklLoadError& expected = refused.Reason();
  ASSERT_TRUE(expected.Failed());
  // Three boxes follow the one click: the Start dialog, the file dialog and the message. Their
  // answers are queued here in that order.
  StartEntryNamed("Open 3D-CAD Design");
  ChooseFile(cut.string());
  auto message = NextMessageText();
  form_->Open1->Click();
  EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
  EXPECT_TRUE(DesignWindows().empty());
  EXPECT_EQ(FileBytes(cut), whole.substr(0, whole.size() / 2));
}

// Save on a design that has no file asks for its name, as Save As does,
// from the menu and from its key; a name given up writes nothing and leaves
// the design as it was.
TEST_F(DuctWindowTest, SaveOnADesignWithoutAFileAsksForItsNameFromTheMenuAndTheKey) {
  // One way to start a save: the name goes into the failure messages, the function does what the
  // user would do.
  struct Road {
    const char* Name;
    std::function<void()> Save;
  };
  const std::vector<Road> roads{
      {"File > Save", [] { Item("Save1")->Click(); }},
      {"the Save button", [] { dynamic_cast<TklPlatformToolButton*>(Frame()->Control("SaveToolButton"))->Click(); }},
      {"Ctrl+S",
       [this] {
         // A key needs the form to be the active one, and activation arrives through the event
         // loop. Messages are therefore processed until it has, but for 50 turns at most, so that
         // the wait always ends.
         form_->Widget()->activateWindow();
         for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != form_.get(); ++turn)
           TklPlatformApplication::ProcessMessages();
         form_->SendKey('S', ShiftCtrl);
       }},
  };
  // Each way is tried on a new design window of its own, because the save at the end of a round
  // gives the window a file name and the next one would no longer ask.
  for (const Road& road : roads) {
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
    TMDICADChild* window = Frame()->NewDesign();
    ASSERT_NE(window, nullptr) << road.Name;
    auto* design = dynamic_cast<Ductsetyp*>(window->GetDesign());
    WeldFixtureDesign("elbow", *design);
    TDuctToolBarFrame& frame = Activate(window);
    EXPECT_TRUE(Item("Save1")->Enabled()) << road.Name;
    EXPECT_TRUE(dynamic_cast<TklPlatformToolButton*>(frame.Control("SaveToolButton"))->Enabled()) << road.Name;
    // Caption and state are kept to be compared after the dialog was given up.
    const std::string caption = window->Caption();
    const bool busy = window->GetDesignManager()->IsBusy();

    // The dialog given up: no file, no name, the same parts.
    int asked = 0;
    // Counts its calls, so that the test can tell a dialog shown and cancelled from one that never
    // came up; the two leave the same files behind.
    TklPlatformModalDriver::DriveNextFileDialog([&asked](TklPlatformFileDialog& dialog) {
      ++asked;
      dialog.PressCancel();
    });
    road.Save();
    EXPECT_EQ(asked, 1) << road.Name;
    // Holds from the second round on only because the file of the round before is removed at its
    // end.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path())) << road.Name;
    EXPECT_FALSE(window->HasFileName()) << road.Name;
    EXPECT_EQ(window->Caption(), caption) << road.Name;
    // The same object, not just an equal design: giving up must not replace it.
    EXPECT_EQ(window->GetDesign(), design) << road.Name;
    EXPECT_EQ(design->PartCount(), 2) << road.Name;
    EXPECT_EQ(window->GetDesignManager()->IsBusy(), busy) << road.Name;

    // A name given: the design is written there and takes it.
    const std::filesystem::path file = folder_.Path() / "named.k6z";
    ChooseFile(file.string());
    // The window is brought to the front again, so that the second try starts from the same state
    // as the first.
    Activate(window);
    road.Save();
    ASSERT_TRUE(std::filesystem::exists(file)) << road.Name;
    EXPECT_EQ(window->GetDesignName(), file.string()) << road.Name;
    EXPECT_TRUE(window->HasFileName()) << road.Name;
    // Read back from disk rather than from the window, to show that the file holds the design's
    // two parts.
    TklResult<std::unique_ptr<Ductsetyp>> reread = Ductsetyp::LoadDuctDesign(file, 1);
    ASSERT_TRUE(reread.Ok()) << road.Name << " " << reread.Reason().Text();
    EXPECT_EQ(reread.Take()->PartCount(), 2) << road.Name;
    // Leaves the folder empty for the next way to save.
    std::filesystem::remove(file);
  }
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// Save As waits for the selection command: while another command runs over
// the selection, neither saves.
TEST_F(DuctWindowTest, SaveAndSaveAsWaitForTheSelectionCommand) {
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
  TMDICADChild* window = Frame()->NewDesign();
  ASSERT_NE(window, nullptr);
  Activate(window);
  // Both are enabled for a design with no parts and no file, so what disables them below is the
  // running command alone.
  EXPECT_TRUE(Item("SaveAs1")->Enabled());
  EXPECT_TRUE(Item("Save1")->Enabled());
  // Panning runs over the selection command. The items notice it only when the window's operations
  // are updated, hence the next line.
  dynamic_cast<TklPartDesignManager*>(window->GetDesignManager())->StartPanCommand();
  window->UpdatePanelOperations();
  EXPECT_FALSE(Item("SaveAs1")->Enabled());
  EXPECT_FALSE(Item("Save1")->Enabled());
}

TEST_F(DuctWindowTest, EachOptionItemOpensItsPageAndOptionsKeepsTheLastTab) {
  Activate(OpenElbow());
  EXPECT_EQ(OpenedOptionsPage(Item("DXFOptions1")), "DXF Output");
  EXPECT_EQ(OpenedOptionsPage(Item("ZoomOptions1")), "View");
  EXPECT_EQ(OpenedOptionsPage(Item("Lines1")), "Lines");
  EXPECT_EQ(OpenedOptionsPage(Item("MatchOptions1")), "Match");
  EXPECT_EQ(OpenedOptionsPage(Item("WeldOptions1")), "Weld");
  // This item names no page: it shows Weld because the line above opened that tab last. Changing
  // the order of these checks changes what is expected here.
  EXPECT_EQ(OpenedOptionsPage(Item("Options1")), "Weld");
}

TEST_F(DuctWindowTest, TheMenusHideWhatNothingFillsAndTheToolbarsFollowTheirItems) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  // The main form takes both its tool bars and its menu from the frame of the active window.
  EXPECT_EQ(form_->ShownToolbarFrame(), &frame);
  EXPECT_EQ(form_->Menu(), frame.DesignMenu);
  // No creator filled the Special menu; the help commands fill Help.
  EXPECT_FALSE(Item("Special1")->Visible());
  EXPECT_TRUE(Item("Help1")->Visible());
  // Items of pieces still to come stay hidden.
  for (const char* name : {"Robot1", "Test1", "TwinWall1"}) EXPECT_FALSE(Item(name)->Visible()) << name;
  // Items whose operations the manager declares show without the frame knowing them.
  for (const char* name :
       {"New1", "Open1", "WeldAll", "UnfoldAll", "Unfoldselected1", "Save1", "SaveAs1", "DXF3DWire1", "RematchDesign1",
        "CreatePart1", "MatchSelected1", "ConvertToParametric1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;
  EXPECT_TRUE(Item("WeldAll")->Enabled());

  // A click on the item switches the bar off and a second one on again, the check mark going with
  // it. The file bar is looked at in between to show that only the one bar is hidden.
  TklPlatformMenuItem* processItem = Item("ProcessToolbarMenuItem");
  // The first click is expected to hide the bar, so the test stops here if the bar does not start
  // out shown.
  ASSERT_TRUE(processItem->Checked());
  ASSERT_TRUE(frame.ProcessToolBar->Visible());
  processItem->Click();
  EXPECT_FALSE(processItem->Checked());
  EXPECT_FALSE(frame.ProcessToolBar->Visible());
  EXPECT_TRUE(frame.FileToolBar->Visible());
  processItem->Click();
  EXPECT_TRUE(processItem->Checked());
  EXPECT_TRUE(frame.ProcessToolBar->Visible());
}

TEST_F(DuctWindowTest, OpenNewDesignOffersTheUnitsOnlyWhileNoDesignWindowIsOpen) {
  // Starts as the opposite of what is expected, so the check fails if the dialog never appears;
  // the second flag below starts true for the same reason.
  bool first = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    first = dialog.UnitsEnabled();
    dialog.OKButton->Click();
  });
  ASSERT_NE(Frame()->NewDesign(), nullptr);
  EXPECT_TRUE(first);
  bool second = true;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    second = dialog.UnitsEnabled();
    dialog.CancelButton->Click();
  });
  // Cancel gives no window, and the count below confirms it: only the first design is open.
  EXPECT_EQ(Frame()->NewDesign(), nullptr);
  EXPECT_FALSE(second);
  EXPECT_EQ(DesignWindows().size(), 1u);
}

// A new design's window shows the caption it keeps from the moment it
// opens: the document area's title bar, another window's activation and
// the save question name it the same way, the first one number 1.
TEST_F(DuctWindowTest, ANewDesignsWindowKeepsTheCaptionItOpensWithAndEveryPlaceNamesItSo) {
  // Makes a design as a user does and finds its window by comparing the windows before and after
  // the click, which does not depend on the order of windows.
  const auto newDesign = [this] {
    StartEntryNamed("New 3D-CAD Design");
    TklPlatformModalDriver::DriveNextForm(
        [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
    const std::vector<TMDICADChild*> before = DesignWindows();
    form_->New1->Click();
    return OnlyNewWindow(before, DesignWindows());
  };
  TMDICADChild* first = newDesign();
  ASSERT_NE(first, nullptr);
  const std::string opened = first->Caption();
  EXPECT_EQ(opened, "Design: NONAME1");
  // The title is read from the window's frame in the document area too, since it is held apart
  // from the caption and could differ from it.
  EXPECT_EQ(first->MDIFrame()->windowTitle().toStdString(), opened);
  TMDICADChild* second = newDesign();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), "Design: NONAME2");
  // Activated by the document area (a click on its title bar), then by
  // the other window's turn.
  form_->ClientArea->ActivateChild(first);
  RunOffscreenEventLoopOnce();
  // First and second take turns, with the event loop run after each change, so that a caption
  // rewritten on activation or on losing it would show.
  form_->ClientArea->ActivateChild(second);
  RunOffscreenEventLoopOnce();
  form_->ClientArea->ActivateChild(first);
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(first->Caption(), opened);
  EXPECT_EQ(first->MDIFrame()->windowTitle().toStdString(), opened);
  EXPECT_EQ(second->Caption(), "Design: NONAME2");
  // The save question names the window as its title bar does.
  WeldFixtureDesign("elbow", *dynamic_cast<Ductsetyp*>(first->GetDesign()));
  auto question = std::make_shared<std::string>();
  TklPlatformModalDriver::DriveNextForm([question](TklPlatformForm& form) {
    *question = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("Cancel"))->Click();
  });
  // Cancel on the question keeps the window open, which lets the test close it for real further
  // down.
  EXPECT_EQ(first->QueryCloseDesign(), TklCADComponentFrame::kKeepOpen);
  EXPECT_NE(question->find("Save File<" + opened + ">?"), std::string::npos) << *question;
  // Closed, its number is the next new design's.
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPlatformButton*>(form.FindComponent("No"))->Click(); });
  // Asks the same question again, this time answered No by the script just queued. The pointer is
  // not used after this line.
  first->Close();
  // The list of windows is read only after the event loop has had a turn to complete the close.
  RunOffscreenEventLoopOnce();
  ASSERT_EQ(DesignWindows().size(), 1u);
  TMDICADChild* third = newDesign();
  ASSERT_NE(third, nullptr);
  // Number 2 is still in use by the second window, so the number freed by the first is taken
  // rather than 3.
  EXPECT_EQ(third->Caption(), "Design: NONAME1");
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// With a design open the units cannot change: Return in "Open New Design"
// still presses OK from the control that has the focus as it opens.
TEST_F(DuctWindowTest, ReturnInOpenNewDesignPressesOKWhileTheUnitsAreDisabled) {
  // The open elbow is what disables the units in the dialog that follows.
  ASSERT_NE(OpenElbow(), nullptr);
  std::string focused = "(no control)";
  TklPlatformModalDriver::DriveNextForm([&focused](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    EXPECT_FALSE(dialog.UnitsEnabled());
    // The focus is known only once the dialog is the active form, so messages are processed until
    // then, for 50 turns at most.
    dialog.Widget()->activateWindow();
    for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &dialog; ++turn)
      TklPlatformApplication::ProcessMessages();
    TklPlatformControl* focus = dialog.ActiveControl();
    if (focus) focused = focus->Name();
    // Goes to the control that has the focus, as a real key would, or to the dialog itself if none
    // has it.
    TklPlatformInput::SendKey(focus ? focus : &dialog, KeyReturn);
  });
  TMDICADChild* window = Frame()->NewDesign();
  // A window is returned only if the dialog was accepted, so this is the proof that Return pressed
  // OK; the name of the focused control helps when it did not.
  EXPECT_NE(window, nullptr) << "Return in " << focused;
  EXPECT_EQ(focused, "XEdit");
  EXPECT_EQ(DesignWindows().size(), 2u);
}

TEST_F(DuctWindowTest, ANewDesignTakesTheDesignSpaceAndTheDiameterOfTheDialog) {
  auto* diameter =
      dynamic_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Default_Diameter1"));
  ASSERT_NE(diameter, nullptr);
  // The variable belongs to the whole program and outlasts this test, so its value is kept here
  // and put back at the end.
  const double kept = diameter->Value();
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    dialog.XEdit->SetValue(3000);
    dialog.DiameterEdit->SetValue(220);
    dialog.OKButton->Click();
  });
  TMDICADChild* window = Frame()->NewDesign();
  ASSERT_NE(window, nullptr);
  // The dialog writes the diameter to the global variable, while the X of the design space goes to
  // the new window, where it comes back as the home corner.
  EXPECT_EQ(diameter->Value(), 220);
  EXPECT_EQ(window->GetHomeCorner().X, 3000);
  // The transcript is a window of its own: the new window is the first
  // untitled one.
  EXPECT_EQ(window->Caption(), "Design: NONAME1");
  diameter->SetValue(kept);
  TOpenNewDesignForm::StopModule();
}

TEST_F(DuctWindowTest, DXFWireAsksBeforeWritingOverAFileAndReportsAFailedWrite) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  const std::filesystem::path file = folder_.Path() / "wire.dxf";
  // Four known bytes, so that the test can tell a file left alone from one that was written again,
  // even with the same name.
  std::ofstream(file) << "kept";
  // No: nothing written.
  ChooseFile(file.string());
  auto question = std::make_shared<std::string>();
  TklPlatformModalDriver::DriveNextForm([question](TklPlatformForm& form) {
    *question = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("No"))->Click();
  });
  // False stands for nothing written, be it that the user said No, as here, or that the write
  // failed, as at the end of the test.
  EXPECT_FALSE(frame.DoDXF3DWire());
  EXPECT_NE(question->find("File <" + file.string() + "> already exists. Overwrite file?"), std::string::npos)
      << *question;
  EXPECT_EQ(FileBytes(file), "kept");
  // Yes: the wire model.
  ChooseFile(file.string());
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"))->Click(); });
  EXPECT_TRUE(frame.DoDXF3DWire());
  // LINE is the name DXF gives to a line entity, so finding it shows that the old content gave way
  // to a drawing.
  EXPECT_NE(FileBytes(file).find("LINE"), std::string::npos);
  // A folder that does not exist cannot take the file.
  const std::filesystem::path missing = folder_.Path() / "missing" / "face.dxf";
  ChooseFile(missing.string());
  auto failure = NextMessageText();
  // The same rule for the face export: the name is accepted by the dialog and the failure comes
  // from the write, with the system's reason after the file name.
  EXPECT_FALSE(frame.DoDXF3DFace());
  EXPECT_NE(failure->find("Failed to save file <" + missing.string() + ">\nCannot write \"" + missing.string() +
                          "\": No such file or directory."),
            std::string::npos)
      << *failure;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Each way a duct window writes a file or takes one in, driven to fail: the
// message names the file and the system's reason, and neither the design,
// the window's name nor any file changes.
TEST_F(DuctWindowTest, AFailedSaveExportOrInsertNamesTheFileAndWhy) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  const Assemblytyp* design = window->GetDesign();
  const int parts = design->PartCount();
  // Saved once where the dialogs then start, so that they take each name
  // chosen below as it is.
  const std::filesystem::path saved = folder_.Path() / "elbow.k6z";
  ChooseFile(saved.string());
  Item("SaveAs1")->Click();
  ASSERT_TRUE(std::filesystem::exists(saved));
  // Kept to show at the end that none of the failures wrote to the file saved before.
  const std::string savedBytes = FileBytes(saved);
  // The DXF dialog keeps a starting folder of its own, which the Save As above does not set.
  TklMainUtility::Instance()->DXFSaveDialog()->SetInitialDir(folder_.Path().string());
  // Read after the Save As, so it is the path of the saved file that every failure has to leave in
  // place.
  const std::string name = window->GetDesignName();
  // A plain file used below as if it were a folder: a path under it fails with another reason than
  // a missing folder does, which shows that the reason is passed on and not a fixed text.
  const std::filesystem::path plain = folder_.Path() / "plain.txt";
  std::ofstream(plain) << "a file, not a folder";
  const std::filesystem::path damaged = folder_.Path() / "damaged.k6z";
  std::ofstream(damaged, std::ios::binary) << "no design";
  // Read directly to learn the reason the insert has to show.
  const TklResult<std::unique_ptr<Ductsetyp>> unread = Ductsetyp::LoadDuctDesign(damaged);
  ASSERT_FALSE(unread.Ok());
  const auto cannotWrite = [](const std::filesystem::path& file, const std::string& why) {
    return "Failed to save file <" + file.string() + ">\nCannot write \"" + file.string() + "\": " + why + ".";
  };
  const std::filesystem::path missing = folder_.Path() / "missing" / "elbow.k6z";
  const std::filesystem::path underFile = plain / "elbow.k6z";
  const std::filesystem::path wire = plain / "wire.dxf";
  const std::filesystem::path faces = folder_.Path() / "missing" / "faces.dxf";
  // The functions hold references to this test's variables, so they may be run only while it
  // lasts, as the loop below does.
  const struct {
    const char* what;
    std::function<void()> run;
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {"save as into a missing folder", [&] { Item("SaveAs1")->Click(); }, missing,
       cannotWrite(missing, "No such file or directory")},
      {"save as under a file", [&] { Item("SaveAs1")->Click(); }, underFile,
       cannotWrite(underFile, "Not a directory")},
      {"DXF faces into a missing folder", [&] { EXPECT_FALSE(frame.DoDXF3DFace()); }, faces,
       cannotWrite(faces, "No such file or directory")},
      {"DXF wire under a file", [&] { EXPECT_FALSE(frame.DoDXF3DWire()); }, wire, cannotWrite(wire, "Not a directory")},
      {"insert of a damaged file", [&] { frame.DoAppend(); }, damaged,
       "Invalid file or file empty\n" + unread.Reason().Text()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The name and the answer to the message are queued before the case is run: the file dialog
    // comes first, then the failure box.
    ChooseFile(c.file.string());
    auto message = NextMessageText();
    c.run();
    EXPECT_NE(message->find(c.message), std::string::npos) << *message;
    EXPECT_EQ(window->GetDesign(), design);
    EXPECT_EQ(design->PartCount(), parts);
    EXPECT_EQ(window->GetDesignName(), name);
    // The queued answer was used, so a message box did appear.
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  }
  // A failed write must not create the missing folder on its way.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
  EXPECT_EQ(FileBytes(plain), "a file, not a folder");
  EXPECT_EQ(FileBytes(damaged), "no design");
  EXPECT_EQ(FileBytes(saved), savedBytes);
}

TEST_F(DuctWindowTest, ADesignFileLoadsIntoTheActiveWindowWeldedAndOneThatFailsKeepsTheDesign) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  auto* manager = dynamic_cast<TklDuctDesignManager*>(window->GetDesignManager());
  Assemblytyp* elbow = window->GetDesign();
  const int elbowParts = elbow->PartCount();
  const std::string name = window->GetDesignName();

  const std::filesystem::path other = ElbowFixture().parent_path() / "straight-run.k6z";
  const std::string whole = FileBytes(other);
  const std::filesystem::path cut = folder_.Path() / "cut short.k6z";
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  // The expected reason comes from reading the cut file directly, and the window's message has to
  // contain it.
  const TklResult<std::unique_ptr<Ductsetyp>> refused = Ductsetyp::LoadDuctDesign(cut);
  ASSERT_FALSE(refused.Ok());
  const TklLoadError& expected = refused.Reason();
  auto message = NextMessageText();
  frame.LoadIntoActiveWindow(cut.string());
  EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
  // The window still holds the same object, with its parts and their welds, so the file was read
  // to the end before anything was replaced.
  EXPECT_EQ(window->GetDesign(), elbow);
  EXPECT_EQ(elbow->PartCount(), elbowParts);
  EXPECT_TRUE(EveryPartWelded(*dynamic_cast<Ductsetyp*>(elbow)));

  TklResult<std::unique_ptr<Ductsetyp>> read = Ductsetyp::LoadDuctDesign(other);
  ASSERT_TRUE(read.Ok()) << read.Reason().Text();
  // Read on its own to know how many parts the window should have after the load.
  const std::unique_ptr<Ductsetyp> alone = read.Take();
  // With equal counts the check after the load could not tell the new design from the old one.
  ASSERT_NE(alone->PartCount(), elbowParts);
  frame.LoadIntoActiveWindow(other.string());
  // Fetched from the window again, since the design held there before the load has been replaced.
  auto* loaded = dynamic_cast<Ductsetyp*>(window->GetDesign());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->PartCount(), alone->PartCount());
  EXPECT_TRUE(EveryPartWelded(*loaded));
  // The window keeps its name; selection starts afresh over the new parts.
  EXPECT_EQ(window->GetDesignName(), name);
  ASSERT_NE(manager->GetSelectCommand(), nullptr);
  EXPECT_EQ(manager->GetCurrentCommand(), manager->GetSelectCommand());
  EXPECT_EQ(manager->GetAllParts().Count(), alone->PartCount());
  // The load is no step to undo, and no step of the design before it is left over either.
  EXPECT_FALSE(manager->CanUndo());
}

TEST_F(DuctWindowTest, ADuctWindowOpensOnTheDuctDesignAnotherDesignMakesOfItself) {
  TklResult<std::unique_ptr<Ductsetyp>> read = Ductsetyp::LoadDuctDesign(ElbowFixture());
  ASSERT_TRUE(read.Ok()) << read.Reason().Text();
  const std::unique_ptr<Ductsetyp> elbow = read.Take();
  // The frame first says whether it can make a duct design of the given one, then makes it; the
  // last part of the test shows both refusing together.
  EXPECT_TRUE(Frame()->MakeDesign(*elbow));
  const std::unique_ptr<Assemblytyp> copy = Frame()->MakeDesignFrom(*elbow);
  ASSERT_NE(dynamic_cast<Ductsetyp*>(copy.get()), nullptr);
  EXPECT_EQ(copy->PartCount(), elbow->PartCount());
  // A different part object, so the copy has parts of its own and does not share them with the
  // source.
  EXPECT_NE(copy->GetPart(1), elbow->GetPart(1));

  TMDICADChild* window = Frame()->NewDesignWindowFrom(*elbow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(DesignWindows().size(), 1u);
  // The window works on its own copy; the source stays with this test, which still owns it.
  EXPECT_NE(window->GetDesign(), elbow.get());
  EXPECT_EQ(window->GetDesign()->PartCount(), elbow->PartCount());
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_NE(dynamic_cast<TklDuctDesignManager*>(window->GetDesignManager()), nullptr);
  // The source came from a file, but the new window does not take over its name.
  EXPECT_FALSE(window->HasFileName());

  // A design that makes no duct design opens nothing.
  Assemblytyp plain;
  EXPECT_FALSE(Frame()->MakeDesign(plain));
  EXPECT_EQ(Frame()->MakeDesignFrom(plain), nullptr);
  EXPECT_EQ(Frame()->NewDesignWindowFrom(plain), nullptr);
  EXPECT_EQ(DesignWindows().size(), 1u);
}

// A new duct window opens in the view "Design View Default" names, whatever
// "Parametric View Default" says.
TEST_F(DuctWindowTest, ANewDuctWindowShowsTheDesignViewDefault) {
  const TklViewManager& views = TklViewManager::Global();
  IntegerSettingScope design("Design View Default", 0);
  // Set to a view that is not among those tried below, so a window that followed this setting
  // would fail in each round.
  IntegerSettingScope parametric("Parametric View Default", views.StandardViewIndex(TklStandardView::YZ));
  for (TklStandardView view : {TklStandardView::XY, TklStandardView::XZ, TklStandardView::Isometric}) {
    design.Set(views.StandardViewIndex(view));
    // A new window is opened in each round, because the setting matters at the moment a window
    // opens.
    EXPECT_TRUE(ShowsStandardView(OpenElbow(), view)) << static_cast<int>(view);
  }
  // A number that names no view leaves the window in the view it opens in.
  design.Set(views.Count());
  EXPECT_TRUE(ShowsStandardView(OpenElbow(), TklStandardView::Isometric));
}

namespace {

// The captions of the menu's items that show.
std::vector<std::string> ShownCaptions(const TklPlatformPopupMenu* menu) {
  std::vector<std::string> captions;
  // Without a menu the list is empty, so a comparison fails with a message instead of reading
  // through a null pointer.
  if (!menu) return captions;
  for (int i = 0; i < menu->Items()->Count(); ++i)
    if (menu->Items()->Item(i)->Visible()) captions.push_back(menu->Items()->Item(i)->Caption());
  return captions;
}

}  // namespace

TEST_F(DuctWindowTest, TheViewsContextMenuFollowsTheSelection) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  auto* manager = dynamic_cast<TklDuctDesignManager*>(window->GetDesignManager());
  // The last row selects parts 1 and 2, so the design needs at least two.
  ASSERT_GE(window->GetDesign()->PartCount(), 2);
  TklPanelCADSystem* view = window->GetDesignPanel()->GetCADSystem();
  // Before any pick the selection is empty.
  EXPECT_EQ(view->GetPopupMenu(), frame.NoneSelectedPopupMenu);
  // A selection, the menu it should bring up, the captions that should show there and the names of
  // the items that should be enabled.
  struct Row {
    std::vector<int> Selected;
    TklPlatformPopupMenu* Menu;
    std::vector<std::string> Shown;
    std::vector<std::string> Enabled;
  };
  // Each menu has items of its own for the same task: creating a part is CreatePart2, CreatePart3
  // or CreatePart4, depending on how many parts are selected.
  const Row rows[] = {
      {{}, frame.NoneSelectedPopupMenu, {"Create Part..."}, {"CreatePart2"}},
      {{1}, frame.OneSelectedPopupMenu, {"Create Part...", "Edit Part...", "Delete Part"},
       {"CreatePart3", "EditPart2", "DeletePart2"}},
      {{1, 2}, frame.MultipleSelectedPopupMenu, {"Create Part...", "Delete Parts"}, {"CreatePart4", "DeleteParts2"}},
  };
  for (const Row& row : rows) {
    TklParts parts;
    for (int i : row.Selected) parts.AddPart(window->GetDesign()->GetPart(i));
    // Goes through the selection command, so that the command and the manager agree on what is
    // selected.
    manager->GetSelectCommand()->ApplySelection(parts);
    // The menu is looked at after this update, which is made with the new selection in place.
    window->UpdatePanelOperations();
    EXPECT_EQ(view->GetPopupMenu(), row.Menu) << row.Selected.size();
    EXPECT_EQ(ShownCaptions(view->GetPopupMenu()), row.Shown) << row.Selected.size();
    for (const std::string& name : row.Enabled) EXPECT_TRUE(Item(name)->Enabled()) << name;
  }
}

TEST_F(DuctWindowTest, TheDimensionEditorOffersItsCommandsWhileADuctWindowIsActive) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  TklDimensionEditor* editor = form_->ParameterEditor();
  ASSERT_NE(editor, nullptr);
  // One editor serves the whole main window, so its menu has to come from the frame of the active
  // design window.
  EXPECT_EQ(editor->ContextMenu(), frame.DimensionPopupMenu);
  EXPECT_EQ(ShownCaptions(editor->ContextMenu()), (std::vector<std::string>{"Delete", "Expand All", "Collapse All"}));
  // The editor no longer serves the window.
  TklMainUtility::Instance()->SetActiveChild(nullptr);
  // With no active window the editor has no menu; activating the window again, as below, gives it
  // back.
  EXPECT_EQ(editor->ContextMenu(), nullptr);
  Activate(window);
  EXPECT_EQ(editor->ContextMenu(), frame.DimensionPopupMenu);
}

TEST_F(DuctWindowTest, TheToolBarButtonsOfADuctWindowShowOnScreen) {
  // A window wide enough for both rows of bars: a narrower one moves the
  // buttons beyond its edge into a chevron.
  form_->SetBounds(0, 0, 1400, 800);
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  // As the event loop runs once the window shows.
  TklPlatformApplication::ProcessMessages();
  ASSERT_EQ(form_->ShownToolbarFrame(), &frame);
  // Counts the visible buttons of the bars, for the check at the end.
  int shown = 0;
  for (TklPlatformToolBar* bar : {frame.FileToolBar, frame.PartToolBar, frame.ProcessToolBar, frame.MatchToolBar,
                                  frame.ViewToolBar, frame.WindowToolBar, frame.CopyToolBar, frame.SnapToolBar}) {
    EXPECT_TRUE(bar->Showing()) << bar->Name();
    // The right edge of the button before. A button 20 wide at position 0 makes it 20, and the
    // next visible one has to start at 20 or beyond.
    int right = 0;
    for (int i = 0; i < bar->ControlCount(); ++i) {
      TklPlatformControl* button = bar->Control(i);
      // Hidden buttons take no room on the bar, so they neither count nor move the edge.
      if (!button->Visible()) continue;
      ++shown;
      EXPECT_TRUE(button->Showing()) << button->Name();
      EXPECT_GT(button->Width(), 0) << button->Name();
      EXPECT_GT(button->Height(), 0) << button->Name();
      // Side by side on the bar, none on another and none cut off.
      EXPECT_GE(button->Left(), right) << button->Name();
      right = button->Left() + button->Width();
      EXPECT_LE(right, bar->Width()) << button->Name();
      EXPECT_LE(button->Top() + button->Height(), bar->Height()) << button->Name();
    }
  }
  // Guards the loops above, which would pass without checking anything if the bars were empty or
  // their buttons hidden.
  EXPECT_GT(shown, 40);
}
