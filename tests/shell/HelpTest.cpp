/*
 * Checks the help system from the key press to the page shown: keywords and context numbers become
 * topic addresses, addresses become HTML pages in a folder, and the viewer or a message appears.
 * The PDF manual goes to the desktop's opener instead, with its own messages when that fails.
 * HelpTest gives each test a folder and collects the text of message dialogs in Messages. A
 * message blocks until it is answered, so CaptureMessage has to be called before the step that
 * raises it. Scripts and a changed search path replace the real opener where its failure is
 * tested.
 */
#include "RecordingOpener.h"
#include "ShownMainWindow.h"
#include "common/ModuleEnvironment.h"
#include "common/RecordingTranscript.h"
#include "foundation/KelMainThreadQueue.h"
#include "VisibleMenuCaptions.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformDesktop.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextBrowser.h"
#include "shell/KelAboutBox.h"
#include "shell/KelHelp.h"
#include "shell/KelMainToolBarFrame.h"
#include "shell/KelPartCADComponentFrame.h"
#include "shell/KelProgram.h"
#include "ui/KelApplication.h"
#include "ui/KelMessageDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Help pages in a folder of the test's own, the program's help and manual
// names as the product sets them; all put back afterwards.
}  // namespace

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helpFile_ = TklProgramValues::HelpFileName();
    manual_ = TklProgramValues::ManualFileName();
    TklProgramValues::SetHelpFileName("Morvane.chm");
    TklProgramValues::SetManualFileName("Morvane.pdf");
    // The test's name keeps the folders of different tests apart; a folder left by an interrupted
    // run is removed before use.
    Folder = std::filesystem::temp_directory_path() /
             ("arclume_help_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    TklHelp::SetFolder(Folder.string());
  }
  void TearDown() override {
    // Several tests open no viewer, and deleting null does nothing. Closing it here keeps the next
    // test from finding an old page.
    delete THelpViewerForm::Current();
    TklHelp::SetFolder("");
    TklProgramValues::SetHelpFileName(helpFile_);
    TklProgramValues::SetManualFileName(manual_);
    // Drops captures that were queued but not used; they hold a pointer to this fixture.
    TklPlatformModalDriver::Clear();
    TklPlatformDesktop::SetOpener(nullptr);
    std::filesystem::remove_all(Folder);
  }
  // One call covers one form, so a test that expects two messages queues two. The form must have a
  // component named "Message", whose caption is the text.
  void CaptureMessage() {
    TklPlatformModalDriver::DriveNextForm(
        [this](TklPlatformForm& form) { Messages.push_back(form.FindComponent("Message")->Caption()); });
  }
  // Pages lie in a subfolder with the base name of the help file: Morvane.chm leads to the folder
  // Morvane.
  void WritePage(const std::string& name, const std::string& html) {
    std::filesystem::create_directories(Folder / "Morvane");
    std::ofstream(Folder / "Morvane" / name) << html;
  }

  std::filesystem::path Folder;
  std::vector<std::string> Messages;

 private:
  std::string helpFile_;
  std::string manual_;
};

namespace {

// A form on the modal stack while it lives.
struct ModalForm {
  // Pushes the form on the modal stack without showing it, which is enough for help to take its
  // keyword.
  explicit ModalForm(const std::string& keyword) {
    Form = TklMessengerForm::Create<TklMessengerForm>(nullptr);
    Form->SetHelpKeywordCurrent(keyword);
    TklMessengerForm::PushModalForm(Form);
  }
  ~ModalForm() {
    // Popped before it is deleted, so the stack does not point to a dead form.
    TklMessengerForm::PopModalForm();
    delete Form;
  }
  TklMessengerForm* Form;
};

}  // namespace

TEST_F(HelpTest, F1OpensTheTopicOfTheTopFormsKeywordAndAMissingPageIsNamed) {
  ModalForm modal("BrowsingDesignFiles");
  // The first F1 finds no page and raises a message, which needs its capture in place beforehand.
  CaptureMessage();
  EXPECT_TRUE(TklApplication::Instance()->DispatchKey(KeyF1));
  // The address is recorded even though the page is missing. It is the help file, "::/" and the
  // keyword with ".html".
  EXPECT_EQ(TklHelp::LastLocation(), "Morvane.chm::/BrowsingDesignFiles.html");
  const std::string page = (Folder / "Morvane" / "BrowsingDesignFiles.html").string();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "The help file could not be found: " + page);
  EXPECT_EQ(THelpViewerForm::Current(), nullptr);
  // With the page there, the viewer shows it.
  WritePage("BrowsingDesignFiles.html", "<h1>Browsing design files</h1><p>Pick a design.</p>");
  EXPECT_TRUE(TklApplication::Instance()->DispatchKey(KeyF1));
  ASSERT_NE(THelpViewerForm::Current(), nullptr);
  EXPECT_EQ(THelpViewerForm::Current()->PagePath(), page);
  EXPECT_NE(THelpViewerForm::Current()->Browser()->PlainText().find("Pick a design."), std::string::npos);
  // Still the one message from the first key press.
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(HelpTest, F1WithoutAKeywordOpensTheContentsAndCommandFourDoesNothing) {
  {
    ModalForm modal("");
    // The contents page is missing too, so this F1 also ends in a message.
    CaptureMessage();
    TklApplication::Instance()->DispatchKey(KeyF1);
  }
  // Without a topic the address is the help file alone, and the page looked for is contents.html.
  EXPECT_EQ(TklHelp::LastLocation(), "Morvane.chm");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "The help file could not be found: " + (Folder / "Morvane" / "contents.html").string());
  TklHelp* help = TklHelp::Instance();
  ASSERT_NE(help, nullptr);
  CaptureMessage();
  // Command 3 leads to the index page; the page does not exist here, which accounts for the second
  // message.
  EXPECT_TRUE(help->OnHelp(3, 0));
  EXPECT_EQ(TklHelp::LastLocation(), "Morvane.chm::/HelpIndex.html");
  // Command 4: handled, and nothing addressed or shown.
  EXPECT_TRUE(help->OnHelp(4, 17));
  EXPECT_EQ(TklHelp::LastLocation(), "Morvane.chm::/HelpIndex.html");
  EXPECT_EQ(Messages.size(), 2u);
  EXPECT_EQ(THelpViewerForm::Current(), nullptr);
}

TEST_F(HelpTest, AMissingManualIsNamedAndAPresentOneGoesToTheDesktop) {
  // Takes the place of the desktop's opener and notes the paths it is given, so no program is
  // started.
  RecordingOpener desktop;
  CaptureMessage();
  TklHelpManager::OpenManual();
  const std::string manual = (Folder / "Morvane.pdf").string();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "The help file could not be found: " + manual);
  EXPECT_TRUE(desktop.Opened.empty());
  // The manual just has to exist to be handed over; its content is a bare PDF header.
  std::ofstream(manual) << "%PDF-1.4";
  TklHelpManager::OpenManual();
  EXPECT_EQ(desktop.Opened, std::vector<std::string>{manual});
}

// The search path for one test, put back afterwards.
class SearchPathScope {
 public:
  // getenv returns null for a variable that is not set, and a std::string must not be built from
  // null.
  explicit SearchPathScope(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", path.c_str(), 1);
  }
  ~SearchPathScope() { ::setenv("PATH", old_.c_str(), 1); }
  // A copy would put the old path back a second time, possibly in the middle of another scope.
  SearchPathScope(const SearchPathScope&) = delete;
  SearchPathScope& operator=(const SearchPathScope&) = delete;

 private:
  std::string old_;
};

// Without an opener that starts (none on the search path, or one the system
// will not run) no program can show PDF files: said as such, naming the
// manual, in the message and on the transcript.
TEST_F(HelpTest, AManualWithoutAProgramForPdfFilesSaysSoAndNamesTheManual) {
  const std::string manual = (Folder / "Morvane.pdf").string();
  std::ofstream(manual) << "%PDF-1.4";
  const std::string told = "No program to show PDF files was found to open the manual \"" + manual + "\".";
  // The first pass leaves the folder empty; the second puts an xdg-open in it that has no right to
  // run. Both must end in the same message.
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "an opener that cannot run" : "no opener");
    TemporaryFolder bin;
    if (present) {
      const std::filesystem::path opener = bin.Path() / "xdg-open";
      std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
      // Read and write but not execute, so the system refuses to start the script.
      std::filesystem::permissions(opener, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // New for each pass, so that its text holds one message and not those of both passes.
    RecordingTranscript transcript;
    Messages.clear();
    {
      // The search path is this folder alone, which hides an xdg-open installed on the machine.
      SearchPathScope path(bin.Path().string());
      CaptureMessage();
      TklHelpManager::OpenManual();
    }
    ASSERT_EQ(Messages, std::vector<std::string>{told});
    EXPECT_EQ(transcript.Text(), told + "\n");
  }
}

// The opener is there and finds no program for the manual (a stand-in that
// ends as xdg-open does then, with status 3): told once it has ended, where
// the manual is.
TEST_F(HelpTest, AManualNoProgramCanShowIsNamedSoTheUserCanOpenIt) {
  const std::string manual = (Folder / "Morvane.pdf").string();
  std::ofstream(manual) << "%PDF-1.4";
  const std::string told = "No program could show " + manual + ". Open it with a program of your choice.";
  TemporaryFolder bin;
  RecordingTranscript transcript;
  const std::filesystem::path opener = bin.Path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
  // Includes the right to execute, unlike in the test before, so the script starts and ends with
  // status 3.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  {
    // The folder comes first, so its script is found before an installed opener.
    SearchPathScope path(bin.Path().string() + ":/usr/bin:/bin");
    TklHelpManager::OpenManual();
  }
  // OpenManual does not wait for the opener, so nothing can have been reported yet.
  EXPECT_TRUE(Messages.empty());
  // The order matters: the opener must have ended before its result can be waiting for the main
  // thread, and the capture must be queued before Serve shows the message.
  TklPlatformDesktop::WaitForOpeners();
  CaptureMessage();
  TklMainThreadQueue::Serve();
  const std::string none = told + "\nCannot open \"" + manual + "\": no program to show it was found.";
  ASSERT_EQ(Messages, std::vector<std::string>{none});
  EXPECT_EQ(transcript.Text(), none + "\n");
}

TEST_F(HelpTest, EveryDesignFramesHelpMenuHoldsTheNineCommandsInThreeGroups) {
  ShownMainWindow main(1);
  const std::vector<std::string> expected{"Contents",
                                          "Index",
                                          "Open Manual",
                                          "Open Manual Online",
                                          "-",
                                          "Vandrel Home Page",
                                          "Whats New",
                                          "Welcome",
                                          "Check For Update",
                                          "-",
                                          "About"};
  // Without this the loop below would pass with no frame checked.
  ASSERT_GT(TklPartCADComponentFrame::ToolbarCount(), 0);
  for (int i = 0; i < TklPartCADComponentFrame::ToolbarCount(); ++i) {
    auto* frame = dynamic_cast<TDesignToolBarFrame*>(TklPartCADComponentFrame::ToolbarAt(i));
    // A toolbar of another class is passed over.
    if (!frame) continue;
    TklPlatformMenuItem* help = frame->FindHelpMenu();
    ASSERT_NE(help, nullptr) << TklPartCADComponentFrame::ToolbarClassAt(i).name();
    EXPECT_TRUE(help->Visible());
    // Nine commands and two separators make eleven captions, compared in order.
    EXPECT_EQ(VisibleMenuCaptions(*help), expected) << TklPartCADComponentFrame::ToolbarClassAt(i).name();
  }
  // The main window's own Help menu without a design window.
  EXPECT_TRUE(main.Form->Help1->Visible());
  EXPECT_EQ(VisibleMenuCaptions(*main.Form->Help1), expected);
}

TEST_F(HelpTest, TheAboutBoxNamesTheProductAndItsVersion) {
  std::vector<std::string> seen;
  // The captions are copied while the box is open, and the click on OK lets ShowAbout return.
  TklPlatformModalDriver::DriveNextForm([&seen](TklPlatformForm& form) {
    auto& box = dynamic_cast<TAboutBox&>(form);
    seen = {box.Caption(), box.ProgramNameLabel->Caption(), box.VersionLabel->Caption()};
    box.OKButton->Click();
  });
  TklHelpManager::ShowAbout();
  EXPECT_EQ(seen, (std::vector<std::string>{"About Arclume Pro", "Arclume Pro", "Version 6.21c"}));
}

TEST_F(HelpTest, TheMainWindowAnswersItsOwnKeywordWithoutADesignWindow) {
  ShownMainWindow main(1);
  main.Form->SetHelpKeywordCurrent("MainWindow");
  // Both getters must agree: the keyword set on the form is also the one help sees while no design
  // window is open.
  EXPECT_EQ(main.Form->GetHelpKeywordCurrent(), "MainWindow");
  EXPECT_EQ(main.Form->HelpKeywordCurrent(), "MainWindow");
}

// A topic without a page of its own is found through the map, at its anchor;
// a topic the map lacks, or whose page is missing, names the missing file.
TEST_F(HelpTest, TheTopicMapLeadsAContextNumberToItsPageAndAnchor) {
  std::string filler;
  // Long text before the anchor makes the viewer scroll to reach it; the same text after it leaves
  // room to scroll that far.
  for (int i = 0; i < 200; ++i) filler += "<p>Line " + std::to_string(i) + "</p>";
  WritePage("action.html", "<h1>Action</h1>" + filler + "<a name=\"weld-all\"></a><h2>Weld All</h2><p>Welds.</p>" + filler);
  // Each entry is a topic, a blank and a page, with an optional anchor after "#"; the line that
  // starts with a semicolon names no topic.
  WritePage("topics.map", "; topics\nContext113 action.html#weld-all\nWeldTopic action.html\nContext5 gone.html#x\n");
  TklHelp* help = TklHelp::Instance();
  ASSERT_NE(help, nullptr);
  help->OnHelp(1, 113);
  // The address keeps the topic as asked for; the map changes just the page that is loaded.
  EXPECT_EQ(TklHelp::LastLocation(), "Morvane.chm::/Context113.html");
  ASSERT_NE(THelpViewerForm::Current(), nullptr);
  EXPECT_EQ(THelpViewerForm::Current()->PagePath(), (Folder / "Morvane" / "action.html").string());
  EXPECT_EQ(THelpViewerForm::Current()->Anchor(), "weld-all");
  EXPECT_GT(THelpViewerForm::Current()->Browser()->ScrollPosition(), 0);
  // A keyword mapped to a page without anchor: its top.
  help->ShowTopic("WeldTopic");
  EXPECT_EQ(THelpViewerForm::Current()->Anchor(), "");
  EXPECT_EQ(THelpViewerForm::Current()->Browser()->ScrollPosition(), 0);
  // Unmapped, and mapped to a missing page: each named, the page shown stays.
  CaptureMessage();
  // The second capture, because both calls below end in a message.
  CaptureMessage();
  // Not in the map, so the page is named after the topic itself: Context999.html.
  help->OnHelp(1, 999);
  // In the map, but its page gone.html is missing; the message names that file without the anchor.
  help->OnHelp(1, 5);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0], "The help file could not be found: " + (Folder / "Morvane" / "Context999.html").string());
  EXPECT_EQ(Messages[1], "The help file could not be found: " + (Folder / "Morvane" / "gone.html").string());
  EXPECT_EQ(THelpViewerForm::Current()->PagePath(), (Folder / "Morvane" / "action.html").string());
}

TEST_F(HelpTest, LinksGoToAnchorsOnTheSamePageAndOnOthers) {
  WritePage("a.html", "<h1>A</h1><a href=\"#end\">end</a><p>text</p><a name=\"end\"></a><p>End of A</p>");
  WritePage("b.html", "<h1>B</h1><a name=\"part\"></a><p>Part of B</p>");
  WritePage("topics.map", "PageA a.html\n");
  TklHelp::Instance()->ShowTopic("PageA");
  THelpViewerForm* viewer = THelpViewerForm::Current();
  ASSERT_NE(viewer, nullptr);
  // A link that is just an anchor stays on the page and moves within it.
  viewer->Browser()->ClickLink("#end");
  EXPECT_EQ(viewer->PagePath(), (Folder / "Morvane" / "a.html").string());
  EXPECT_EQ(viewer->Anchor(), "end");
  // A page name in a link is looked up in the folder of the help pages.
  viewer->Browser()->ClickLink("b.html#part");
  EXPECT_EQ(viewer->PagePath(), (Folder / "Morvane" / "b.html").string());
  EXPECT_EQ(viewer->Anchor(), "part");
  // Without a title, the window is named after the page's file.
  EXPECT_EQ(viewer->Caption(), "Help - b");
}

TEST_F(HelpTest, AMessageDialogsHelpButtonShowsItsContextAndLeavesTheDialogOpen) {
  WritePage("file.html", "<title>File menu</title><h1>File</h1>");
  WritePage("topics.map", "Context72 file.html\n");
  std::string shown;
  // Help is clicked first and OK afterwards, which works just because the dialog stays open in
  // between; the page has to be read before OK.
  TklPlatformModalDriver::DriveNextForm([&shown](TklPlatformForm& form) {
    dynamic_cast<TklPlatformButton*>(form.FindComponent("Help"))->Click();
    shown = THelpViewerForm::Current() ? THelpViewerForm::Current()->PagePath() : "(none)";
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  // The last argument, 72, is the context number, and the map leads Context72 to file.html.
  EXPECT_EQ(ShowMessageDialog("Save first?", TklMessageType::Information, MessageButtonOK | MessageButtonHelp, 72),
            ModalResultOk);
  EXPECT_EQ(shown, (Folder / "Morvane" / "file.html").string());
  // The viewer outlives the dialog that opened it, and here the page's title gives the caption.
  EXPECT_EQ(THelpViewerForm::Current()->Caption(), "Help - File menu");
}
