#include "OpenedOptionsPage.h"
#include "ConfigurationInTemporaryFolder.h"
#include "ShownMainWindow.h"
#include "common/OffscreenEnvironment.h"
#include "common/RecordingTranscript.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformImage.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformSplitBar.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelHelp.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "StartEntries.h"
#include "shell/KelTranscriptWindows.h"
#include "ui/KelApplication.h"
#include "ui/KelComponentFrame.h"
#include "ui/KelDialogForm.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelStartupOptionsForm.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design window that answers what the test gives it.
class TestCADChild : public TMDICADChild {
 public:
  using TMDICADChild::TMDICADChild;
  bool HasFileName() const override { return !FileName.empty(); }
  void Save() override { ++Saves; }
  void Deactivating() override { ++Deactivations; }
  TklDialogForm* GetCommandDialog() const override { return CommandDialog; }
  TklComponentFrame* GetToolbarFrame() const override { return Frame; }
  void RefuseClose(TklPlatformComponent*, TklPlatformEventArgs& args) { args.CanClose = false; }
  void MinimizeOnClose(TklPlatformComponent*, TklPlatformEventArgs& args) { args.Action = TklCloseAction::Minimize; }

  std::string FileName;
  int Saves = 0;
  int Deactivations = 0;
  TklDialogForm* CommandDialog = nullptr;
  TklComponentFrame* Frame = nullptr;
};

class TallDialog : public TklDialogForm {
 public:
  TallDialog(TklPlatformComponent* owner, int height) : TklDialogForm(owner), height_(height) {}
  int DialogHeight() const override { return height_; }

 private:
  int height_;
};

// The shown main window with design windows of the test.
class MainWindow : public ShownMainWindow {
 public:
  explicit MainWindow(int mdiTranscript = 1) : ShownMainWindow(mdiTranscript) {}
  ~MainWindow() override {
    for (TestCADChild* child : Children) delete child;
  }
  // A child joins the area active: what it lends the main window is set
  // before that.
  TestCADChild* AddChild(const std::string& fileName = std::string(),
                         const std::function<void(TestCADChild&)>& prepare = nullptr) {
    auto* child = TklMessengerForm::Create<TestCADChild>(nullptr);
    child->FileName = fileName;
    if (prepare) prepare(*child);
    Children.push_back(child);
    Form->ClientArea->AddChild(child);
    child->Show();
    return child;
  }
  TklOperation* Operation(const std::string& name) const {
    TklOperations* operations = Form->GetOperations();
    for (int i = 0; i < operations->Count(); ++i)
      if (operations->GetOperation(i)->HasName(name)) return operations->GetOperation(i);
    return nullptr;
  }
  bool Enabled(const std::string& name) const { return Operation(name)->IsEnabled(); }

  std::vector<TestCADChild*> Children;
};

}  // namespace

TEST(MainForm, TheCaptionIsTheProductAndItsVersion) {
  MainWindow main;
  EXPECT_EQ(main.Form->Caption(), "Arclume Pro 6.21c");
  EXPECT_EQ(TMainForm::Instance(), main.Form.get());
  EXPECT_TRUE(main.Form->PrinterSetup1->Visible());
  EXPECT_TRUE(main.Form->Options->Visible());
  // Not built yet, so not offered.
  EXPECT_TRUE(main.Form->Help1->Visible());
  EXPECT_FALSE(main.Form->Test1->Visible());
  EXPECT_EQ(main.Form->New1->HelpContext(), 72);
  EXPECT_EQ(main.Form->ViewShowEditor->HelpContext(), 107);
  EXPECT_EQ(main.Form->WindowTileVertical1->HelpContext(), 155);
  EXPECT_EQ(main.Form->DXFSaveDialog->DefaultExt(), "dxf");
}

TEST(MainForm, OptionsShowsTheOptionsDialog) {
  MainWindow main;
  EXPECT_NE(OpenedOptionsPage(main.Form->Options), "(not shown)");
}

TEST(MainForm, NewAndOpenShowOnlyWhileTheirStartLibraryHasEntries) {
  MainWindow main;
  TMainForm& form = *main.Form;
  for (TklPlatformComponent* control : {static_cast<TklPlatformComponent*>(form.New1),
                                        static_cast<TklPlatformComponent*>(form.Open1),
                                        static_cast<TklPlatformComponent*>(form.NewToolButton1),
                                        static_cast<TklPlatformComponent*>(form.OpenToolButton1)})
    EXPECT_FALSE(control->Visible()) << control->Name();
  {
    TemporaryStartEntry entry(TklStartLogLibrary::NewLibrary());
    form.UpdateOperations();
  }
  EXPECT_TRUE(form.New1->Visible());
  EXPECT_TRUE(form.NewToolButton1->Visible());
  EXPECT_FALSE(form.Open1->Visible());
  EXPECT_FALSE(form.OpenToolButton1->Visible());
}

TEST(MainForm, SaveAllNeedsADesignWindowAndCloseAnyWindowTheTranscriptChildIncluded) {
  {
    MainWindow main(1);
    EXPECT_EQ(main.Form->ChildCount(), 0);
    EXPECT_FALSE(main.Enabled("SaveAll"));
    EXPECT_FALSE(main.Enabled("Close"));
    EXPECT_FALSE(main.Enabled("CloseAll"));
    EXPECT_TRUE(main.Enabled("Cascade"));
    main.AddChild();
    EXPECT_TRUE(main.Enabled("SaveAll"));
    EXPECT_TRUE(main.Enabled("CloseAll"));
  }
  MainWindow main(0);
  EXPECT_EQ(main.Form->ChildCount(), 1);
  EXPECT_FALSE(main.Enabled("SaveAll"));
  EXPECT_TRUE(main.Enabled("Close"));
  EXPECT_TRUE(main.Enabled("CloseAll"));
}

TEST(MainForm, SaveAllSkipsDesignsThatWereNeverSaved) {
  MainWindow main;
  TestCADChild* named = main.AddChild("a.k6z");
  TestCADChild* unnamed = main.AddChild();
  main.Operation("SaveAll")->Execute();
  EXPECT_EQ(named->Saves, 1);
  EXPECT_EQ(unnamed->Saves, 0);
}

TEST(MainForm, AChildThatRefusesToCloseKeepsTheProgramRunning) {
  MainWindow main(0);
  TestCADChild* first = main.AddChild();
  TestCADChild* refusing = main.AddChild();
  refusing->SetEvent("OnCloseQuery", TklPlatformEvent(refusing, TKL_OPERATION(TestCADChild, RefuseClose)));
  TestCADChild* last = main.AddChild();
  main.Form->ClientArea->ActivateChild(refusing);
  main.Form->ClientArea->ActivateChild(first);
  // Closing runs from the bottom of the window order up (transcript, last,
  // refusing, first): the refusal stops it.
  ASSERT_EQ(main.Form->ChildAt(0), first);
  ASSERT_EQ(main.Form->ChildAt(1), refusing);
  ASSERT_EQ(main.Form->ChildAt(3), main.Form->TranscriptChild());
  main.Form->Close();
  EXPECT_TRUE(main.Form->Visible());
  EXPECT_EQ(TMainForm::Instance(), main.Form.get());
  EXPECT_EQ(last->CloseState(), 2);
  EXPECT_EQ(refusing->CloseState(), 1);
  EXPECT_EQ(first->CloseState(), 0);
  EXPECT_TRUE(first->Visible());
  EXPECT_FALSE(main.Form->TranscriptChild()->Visible());
  EXPECT_FALSE(main.Form->AllChildrenClosing());
  // The closed child goes when the event loop next runs.
  main.Children = {first, refusing};
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(main.Form->CADChildCount(), 2);
}

// A child that lets itself be closed but stays (its close action is not to
// free it) keeps the program running too: nothing refused, yet not every
// child is going.
TEST(MainForm, AChildThatStaysAfterItsCloseKeepsTheProgramRunning) {
  MainWindow main;
  TestCADChild* staying = main.AddChild();
  staying->SetEvent("OnClose", TklPlatformEvent(staying, TKL_OPERATION(TestCADChild, MinimizeOnClose)));
  main.Form->Close();
  EXPECT_EQ(staying->CloseState(), 0);
  EXPECT_FALSE(main.Form->AllChildrenClosing());
  EXPECT_TRUE(main.Form->Visible());
  EXPECT_EQ(TMainForm::Instance(), main.Form.get());
  RunOffscreenEventLoopOnce();
  EXPECT_EQ(main.Form->CADChildCount(), 1);
}

TEST(MainForm, TheDockSplitterKeepsMoreThan26PixelsAndADockedDialogGrowsTheDock) {
  MainWindow main;
  TMainForm& form = *main.Form;
  EXPECT_EQ(form.DockPanel->Height(), 26);
  EXPECT_EQ(form.DockPanelSplitter->MoveBy(-1), 0);
  EXPECT_EQ(form.DockPanel->Height(), 26);
  EXPECT_EQ(form.DockPanelSplitter->MoveBy(4), 4);
  EXPECT_EQ(form.RememberedDockHeight(), 30);
  EXPECT_EQ(form.DockPanelSplitter->MoveBy(-4), 0);
  EXPECT_EQ(form.DockPanelSplitter->MoveBy(-3), -3);
  EXPECT_EQ(form.RememberedDockHeight(), 27);

  std::unique_ptr<TallDialog> tall(TklMessengerFrame::Create<TallDialog>(nullptr, 40));
  form.SetDockedDialog(tall.get());
  EXPECT_EQ(form.DockPanel->Height(), 42);
  EXPECT_FALSE(form.DefaultToolBar->Visible());
  EXPECT_EQ(tall->DisplayPanel(), form.DockPanel);
  // Its secondary and its closed signal undock it; the dock returns to its height.
  tall->RaiseSecondarySignal();
  EXPECT_EQ(form.GetDockedDialog(), nullptr);
  EXPECT_EQ(form.DockPanel->Height(), 27);
  EXPECT_TRUE(form.DefaultToolBar->Visible());
  form.SetDockedDialog(tall.get());
  tall->SignalClosed();
  EXPECT_EQ(form.GetDockedDialog(), nullptr);
  EXPECT_EQ(tall->DisplayPanel(), nullptr);
  std::unique_ptr<TallDialog> low(TklMessengerFrame::Create<TallDialog>(nullptr, 20));
  form.SetDockedDialog(low.get());
  EXPECT_EQ(form.DockPanel->Height(), 27);
  // A dialog freed while docked is forgotten.
  low.reset();
  EXPECT_EQ(form.GetDockedDialog(), nullptr);
}

TEST(MainForm, ShowEditorBringsAHiddenEditorBackThroughItsCheckedBinding) {
  MainWindow main;
  TMainForm& form = *main.Form;
  EXPECT_TRUE(form.IsEditorVisible());
  EXPECT_TRUE(form.ViewShowEditor->Checked());
  form.SetEditorVisible(false);
  EXPECT_FALSE(form.ParameterPanel->Visible());
  EXPECT_FALSE(form.ViewShowEditor->Checked());
  // Bound by its checked state the item stays enabled, and its click runs
  // the operation whatever the condition says.
  EXPECT_TRUE(form.ViewShowEditor->Enabled());
  form.ViewShowEditor->Click();
  EXPECT_TRUE(form.IsEditorVisible());
  EXPECT_TRUE(form.ViewShowEditor->Checked());
  form.ViewShowEditor->Click();
  EXPECT_FALSE(form.IsEditorVisible());
  TklMainUtility::Instance()->ToggleEditorVisibility();
  EXPECT_TRUE(form.IsEditorVisible());
  // The caption bar's cross hides it.
  EXPECT_TRUE(form.PropertyCrossImage->HasPicture());
  form.PropertyCrossImage->Click();
  EXPECT_FALSE(form.IsEditorVisible());
}

TEST(MainForm, SaveConfigurationSaysSoAndMentionsTheOptionWhileItIsOn) {
  MainWindow main;
  ConfigurationInTemporaryFolder config(false);
  TklBooleanGlobalVariable* save = TklGBLUtility::SaveConfiguration();
  const bool old = save->Value();
  std::vector<std::string> messages;
  auto capture = [&](TklPlatformForm& form) { messages.push_back(form.FindComponent("Message")->Caption()); };
  TklPlatformModalDriver::DriveNextForm(capture);
  save->SetValue(true);
  main.Form->SaveConfiguration1->Click();
  EXPECT_NE(config.Content().find("Save Configuration = True"), std::string::npos);
  TklPlatformModalDriver::DriveNextForm(capture);
  save->SetValue(false);
  TklMainUtility::Instance()->SaveConfiguration();
  EXPECT_NE(config.Content().find("Save Configuration = False"), std::string::npos);
  save->SetValue(old);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            "The current configuration has been saved.The <Save Configuation> option is currently enabled in the "
            "Options|General dialog. Options are therefore automatically saved on exit from the program.");
  EXPECT_EQ(messages[1], "The current configuration has been saved.");
}

// A configuration that is not written (here: locked, as with "-noconfig")
// is reported as not saved, and the file stays as it was.
TEST(MainForm, SaveConfigurationThatCannotWriteSaysSoAndKeepsTheFile) {
  MainWindow main;
  ConfigurationInTemporaryFolder config(true);
  std::ofstream(config.File, std::ios::binary) << "Report Indent = 6\r\n";
  std::vector<std::string> messages;
  TklPlatformModalDriver::DriveNextForm(
      [&](TklPlatformForm& form) { messages.push_back(form.FindComponent("Message")->Caption()); });
  main.Form->SaveConfiguration1->Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The current configuration could not be saved.\nThe program was started with -noconfig: the "
            "configuration file is not written.");
  EXPECT_EQ(config.Content(), "Report Indent = 6\r\n");
}

// The configuration's folder lies under a regular file: no save can work.
// A change is told once, with why, in the message and on the transcript,
// and holds; Save Configuration says why too.
TEST(MainForm, ASettingsFileThatCannotBeWrittenIsToldOnceWithWhyAndTheChangeHolds) {
  MainWindow main;
  ConfigurationInTemporaryFolder config(false);
  const std::filesystem::path plain = std::filesystem::path(config.File).parent_path() / "plain";
  std::ofstream(plain, std::ios::binary) << "kept";
  const std::string writable = TklFileGlobals::AppDataFolder()->Path();
  TklFileGlobals::AppDataFolder()->SetPath((plain / "AppData").string());
  const std::string file = TklFileGlobals::ConfigFileName()->FullName();
  const std::string why = "Cannot write \"" + file + "\": " +
                          std::make_error_code(std::errc::not_a_directory).message() + ".";
  RecordingTranscript transcript;
  std::vector<std::string> messages;
  auto capture = [&](TklPlatformForm& form) { messages.push_back(form.FindComponent("Message")->Caption()); };
  auto* indent =
      dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Report Indent"));
  ASSERT_NE(indent, nullptr);
  const int oldIndent = indent->Value();
  TklPlatformModalDriver::DriveNextForm(capture);
  indent->SetValue(oldIndent + 1);
  const std::string told = "The settings could not be saved; the changes hold until the program ends.\n" + why;
  ASSERT_EQ(messages, std::vector<std::string>{told});
  EXPECT_EQ(transcript.Text(), told + "\n");
  EXPECT_EQ(indent->Value(), oldIndent + 1);
  EXPECT_TRUE(TklGlobalVariableManager::Current()->IsModified());
  // Told once: the next change that fails shows nothing.
  TklPlatformModalDriver::DriveNextForm(capture);
  indent->SetValue(oldIndent + 2);
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 1);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(indent->Value(), oldIndent + 2);
  // Save Configuration says why.
  main.Form->SaveConfiguration1->Click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "The current configuration could not be saved.\n" + why);
  EXPECT_EQ(transcript.Lines.back(), why);
  std::ifstream kept(plain, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  // Once a save works again, a later failure is told again.
  TklFileGlobals::AppDataFolder()->SetPath(writable);
  EXPECT_TRUE(TklGlobalVariableManager::Current()->SaveToFile());
  EXPECT_FALSE(TklGlobalVariableManager::Current()->AutoSaveFailureTold());
  indent->SetValue(oldIndent);
}

TEST(MainForm, AnActivatedChildLendsItsFrameAndDialogAndTakesThemBackWhenItGoes) {
  MainWindow main;
  TMainForm& form = *main.Form;
  std::unique_ptr<TallDialog> dialog(TklMessengerFrame::Create<TallDialog>(nullptr, 30));
  // A toolbar frame that exists answers the main window's broadcast. Held
  // here so that it goes with the test however the test ends.
  const int registered = form.ToolbarFrameCount();
  std::unique_ptr<TklComponentFrame> held(TklComponentFrame::Create(nullptr));
  TklComponentFrame* frame = held.get();
  TklApplication::Instance()->BroadcastToolbarHost(TklSIGArgs::TakeTwo(main.Form.get(), form.ToolbarPanel));
  // Collected once, after the frames made at start.
  ASSERT_EQ(form.ToolbarFrameCount(), registered + 1);
  EXPECT_EQ(form.ToolbarFrameAt(registered), frame);
  EXPECT_FALSE(form.ToolbarPanel->Visible());

  TestCADChild* child = main.AddChild("", [&](TestCADChild& opened) {
    opened.CommandDialog = dialog.get();
    opened.Frame = frame;
  });
  // A child opens active.
  EXPECT_EQ(form.GetActiveChild(), child);
  EXPECT_EQ(child->DimensionEditor(), form.ParameterEditor());
  EXPECT_EQ(child->ViewManipulator(), form.ViewManipulatorPanel);
  EXPECT_EQ(form.GetDockedDialog(), dialog.get());
  EXPECT_EQ(form.ShownToolbarFrame(), frame);
  EXPECT_TRUE(form.ToolbarPanel->Visible());
  EXPECT_EQ(form.ToolbarPanel->Height(), 54);
  // Activating the active child again changes nothing.
  TklMainUtility::Instance()->SetActiveChild(child);
  EXPECT_EQ(child->Deactivations, 0);

  main.Children.clear();
  delete child;
  EXPECT_EQ(form.GetActiveChild(), nullptr);
  EXPECT_EQ(form.GetDockedDialog(), nullptr);
  EXPECT_EQ(form.ShownToolbarFrame(), nullptr);
  EXPECT_FALSE(form.ToolbarPanel->Visible());
  EXPECT_EQ(form.Menu(), form.DesignMainMenu);
  frame->SetParent(nullptr);
  held.reset();
}

TEST(MainForm, AToolbarFrameFreedElsewhereIsForgotten) {
  MainWindow main;
  TMainForm& form = *main.Form;
  const int registered = form.ToolbarFrameCount();
  std::unique_ptr<TklComponentFrame> gone(TklComponentFrame::Create(nullptr));
  // Owned by the main window, as the frames it makes at start are.
  TklComponentFrame* kept = TklComponentFrame::Create(main.Form.get());
  TklApplication::Instance()->BroadcastToolbarHost(TklSIGArgs::TakeTwo(main.Form.get(), form.ToolbarPanel));
  ASSERT_EQ(form.ToolbarFrameCount(), registered + 2);
  form.ShowToolbarFrame(gone.get());
  gone.reset();
  EXPECT_EQ(form.ShownToolbarFrame(), nullptr);
  form.ShowToolbarFrame(kept);
  EXPECT_TRUE(kept->Visible());
  ASSERT_EQ(form.ToolbarFrameCount(), registered + 1);
  EXPECT_EQ(form.ToolbarFrameAt(registered), kept);
  form.ShowToolbarFrame(nullptr);
  EXPECT_FALSE(kept->Visible());
  // The frame left on the toolbar panel goes with the main window that owns
  // it: the next main window collects only the frames it makes itself.
  main.Form.reset();
  MainWindow next;
  EXPECT_EQ(next.Form->ToolbarFrameCount(), registered);
}

TEST(MainForm, TheStatusBarShowsTheCommandText) {
  MainWindow main;
  TklCommandDisplayer::DisplayText("Pick the first point");
  EXPECT_EQ(main.Form->StatusBar->SimpleText(), "Pick the first point");
  std::string shown;
  main.Form->CommandDisplayer()->DisplayedText(shown);
  EXPECT_EQ(shown, "Pick the first point");
  main.Form.reset();
  EXPECT_EQ(TklCommandDisplayer::RegisteredDisplayer(), nullptr);
}

struct KeyCase {
  int Key;
  const char* Handler;  // the handler that runs, or ""
};

class ApplicationKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ApplicationKeys, OnlyEscapeDeleteAndF1ReachTheirHandlers) {
  struct Keys {
    std::string Ran;
    void Escape(bool& handled) { Ran += "Escape"; handled = true; }
    void Delete(bool& handled) { Ran += "Delete"; handled = true; }
    void Help(bool& handled) { Ran += "Help"; handled = true; }
  } keys;
  TklApplication* application = TklApplication::Instance();
  // Without handlers nothing is taken (the program's F1 handler comes back
  // at the end).
  application->ClearHelpHandler();
  EXPECT_FALSE(application->DispatchKey(GetParam().Key));
  application->SetEscapeHandler(TklKeyHandler(&keys, TKL_OPERATION(Keys, Escape)));
  application->SetDeleteHandler(TklKeyHandler(&keys, TKL_OPERATION(Keys, Delete)));
  application->SetHelpHandler(TklKeyHandler(&keys, TKL_OPERATION(Keys, Help)));
  const bool taken = application->DispatchKey(GetParam().Key);
  application->ClearEscapeHandler();
  application->ClearDeleteHandler();
  application->ClearHelpHandler();
  TklHelpManager::InstallHelpKey();
  EXPECT_EQ(keys.Ran, GetParam().Handler);
  EXPECT_EQ(taken, !keys.Ran.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ApplicationKeys,
                         ::testing::Values(KeyCase{KeyEscape, "Escape"}, KeyCase{KeyDelete, "Delete"},
                                           KeyCase{KeyF1, "Help"}, KeyCase{KeyReturn, ""}, KeyCase{KeyF1 + 1, ""},
                                           KeyCase{'A', ""}, KeyCase{KeyInsert, ""}));

TEST(MainForm, AnEditorWithoutRowsHidesOnlyWhenTheVisibilitySettingIsZero) {
  MainWindow main;
  TMainForm& form = *main.Form;
  TklIntegerGlobalVariable* setting = TklMainUtility::ParameterEditorVisibility();
  const int old = setting->Value();
  TklDimensionEditor* editor = form.ParameterEditor();
  ASSERT_EQ(editor->VisibleRowCount(), 0);
  setting->SetValue(1);
  editor->SignalDimensionsAppeared(TklSIGArgs::TakeOne(editor));
  EXPECT_TRUE(form.IsEditorVisible());
  setting->SetValue(0);
  editor->SignalDimensionsAppeared(TklSIGArgs::TakeOne(editor));
  EXPECT_FALSE(form.IsEditorVisible());
  EXPECT_FALSE(form.ViewShowEditor->Checked());
  setting->SetValue(old);
}

TEST(MainForm, ADialogDroppedOnTheDockFillsItAndGrowsItToTheDialogsHeight) {
  MainWindow main;
  TMainForm& form = *main.Form;
  std::unique_ptr<TallDialog> dialog(TklMessengerFrame::Create<TallDialog>(nullptr, 40));
  form.DockPanelDockDrop(dialog.get());
  EXPECT_EQ(form.DockPanel->Height(), 40);
  EXPECT_EQ(dialog->Align(), TklAlign::Client);
  dialog->SetParent(nullptr);
}

namespace {
class WheelPanel : public TklMessengerPanel {
 public:
  using TklMessengerPanel::TklMessengerPanel;
  bool HandleMouseWheel(TklShiftState, int delta, int, int) override {
    Turned += delta;
    return true;
  }
  int Turned = 0;
};
}  // namespace

TEST(MainForm, TheActiveDesignWindowIsOfferedAWheelTurnFirst) {
  MainWindow main;
  TestCADChild* child = main.AddChild();
  auto* panel = new WheelPanel(child);
  panel->SetParent(child);
  panel->SetAlign(TklAlign::Client);
  int x = panel->ClientWidth() / 2;
  int y = panel->ClientHeight() / 2;
  panel->ClientToScreen(x, y);
  // A newer window opens active, over the first.
  main.AddChild();
  main.Form->SendMouseWheel(120, 0, x, y);
  EXPECT_EQ(panel->Turned, 0);  // not the active design window now
  TklMainUtility::Instance()->SetActiveChild(child);
  main.Form->SendMouseWheel(120, 0, x, y);
  EXPECT_EQ(panel->Turned, 120);
}

// The first activation asks the start-up question once, from the event
// loop: a modal run inside the window system's activation lets windows come
// and go while Qt still holds the one the activation left.
TEST(MainForm, TheFirstActivationAsksTheStartupQuestionOnceFromTheEventLoop) {
  MainWindow kept;  // puts the settings back afterwards
  kept.Form.reset();
  TStartupOptionsForm::DontShowSetting()->SetValue(false);
  int asked = 0;
  TklPlatformModalDriver::DriveNextForm([&asked](TklPlatformForm& form) {
    if (dynamic_cast<TStartupOptionsForm*>(&form)) ++asked;
  });
  kept.Form.reset(TklMessengerForm::Create<TMainForm>(nullptr));
  kept.Form->Show();
  EXPECT_EQ(asked, 0);
  // Qt tells the window, as it does on the window system's activation.
  QApplication::setActiveWindow(kept.Form->Widget());
  EXPECT_EQ(asked, 0);
  // The question waits for the window to be on the screen, then for the
  // loop's next turn.
  for (int turn = 0; turn < 10 && asked == 0; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  // Later activations ask nothing.
  TklPlatformModalDriver::DriveNextForm([&asked](TklPlatformForm&) { ++asked; });
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(kept.Form->Widget());
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  TklPlatformModalDriver::Clear();
}
