/*
 * Checks the menus and tool bars that the main window shows while a web window is in front. The
 * fixture opens a page through TklMainUtility and answers its request. The tests then press menu
 * items and tool buttons by name and look at the result: the frame and menu in force, the
 * addresses asked for, the bars shown or the printed PDF. One test puts a design window in front,
 * to see the web frame give way and come back. The last test needs no web window and looks at the
 * condition tables of the two frames that keep their own.
 */
#include "OpenedOptionsPage.h"
#include "ShownMainWindow.h"
#include "StartEntries.h"
#include "TestHttpTransport.h"
#include "VisibleMenuCaptions.h"
#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "common/ModuleEnvironment.h"
#include "common/OffscreenEnvironment.h"
#include "engine/KestPattern.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPrinter.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMainToolBarFrame.h"
#include "shell/KelMainUtility.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "shell/KelTranscriptWindows.h"
#include "shell/web/KelWebBrowserFrame.h"
#include "shell/web/KelWebBrowserToolBarFrame.h"
#include "ui/KelTranslationManager.h"
#include "views/KelPrinter.h"
#include "views/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// The main window with a web window open on a page the test answers.
class WebBrowserToolBarFrameTest : public ::testing::Test {
 protected:
  // The 0 makes the transcript a child of the main window, which the Show Transcript test relies
  // on.
  WebBrowserToolBarFrameTest() : main_(0) {
    TklMainUtility::Instance()->OpenWebPage("https://host/page");
    // Must follow OpenWebPage, whose request it answers; the text becomes the page of the open
    // window.
    transport_.Answer(TklHttpError::None, 200, "<p>Page</p>");
  }
  // Takes away a dialog driver that a failed test left queued.
  ~WebBrowserToolBarFrameTest() override { TklPlatformModalDriver::Clear(); }
  static TWebBrowserToolBarFrame* Frame() { return TWebBrowserToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    // A control of another kind gives null here, and the tests use most results unchecked, so the
    // names have to match the frame's components.
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  static TklPlatformToolButton* Button(const std::string& name) {
    return dynamic_cast<TklPlatformToolButton*>(Frame()->Control(name));
  }

  // Declared before the main window, so it is in force when that window is built and still there
  // when it is destroyed, as members go in reverse order.
  TestHttpTransport transport_;
  ShownMainWindow main_;
};

TEST_F(WebBrowserToolBarFrameTest, TheWebWindowBringsTheWebFramesMenusAndTakesThemAwayWhenItGoes) {
  TWebBrowserToolBarFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  // The one frame of its class, registered right after the main window's
  // own and known to the translation layer.
  const int index = TklPartCADComponentFrame::FindToolbarFactory(typeid(TWebBrowserToolBarFrame));
  // Asserted and not just expected, because the index is used for ToolbarAt next.
  ASSERT_GE(index, 0);
  EXPECT_EQ(TklPartCADComponentFrame::ToolbarAt(index), frame);
  EXPECT_EQ(index, TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame)) + 1);
  EXPECT_NE(TklTranslationManager::Instance()->FindDialogForClass(typeid(TWebBrowserToolBarFrame)), nullptr);
  EXPECT_EQ(frame->FileTypeName(), "");
  EXPECT_EQ(frame->Extension(), ".wbb");

  TMDIWebBrowserChild* child = TMDIWebBrowserChild::Current();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(main_.Form->ShownToolbarFrame(), frame);
  EXPECT_EQ(main_.Form->Menu(), frame->WebMenu);
  // It holds no design: "Open New Design" still offers the units.
  EXPECT_EQ(main_.Form->CADChildCount(), 0);
  EXPECT_EQ(TklMainUtility::Instance()->CADChildWindowCount(), 0);
  // Hidden items are left out of these lists, and the captions keep the ampersand that marks their
  // access key.
  EXPECT_EQ(VisibleMenuCaptions(*frame->WebMenu->Items()),
            (std::vector<std::string>{"&File", "&View", "&Options", "&Window", "&Help"}));
  // New and Open wait for an entry of their library.
  EXPECT_EQ(VisibleMenuCaptions(*Item("File1")),
            (std::vector<std::string>{"&Close", "Close A&ll", "-", "P&rint", "Pr&inter Setup", "-", "E&xit"}));
  EXPECT_EQ(VisibleMenuCaptions(*Item("View1")), (std::vector<std::string>{"&Toolbars", "Show &Editor"}));
  EXPECT_EQ(VisibleMenuCaptions(*Item("Toolbars1")), (std::vector<std::string>{"&File", "&View"}));
  EXPECT_EQ(VisibleMenuCaptions(*Item("Options1")),
            (std::vector<std::string>{"&Save Configuration", "&Refresh", "-", "&Options..."}));
  EXPECT_EQ(VisibleMenuCaptions(*Item("Window1")),
            (std::vector<std::string>{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All",
                                      "&Arrange All", "Show &Transcript"}));
  for (const char* name : {"Close1", "CloseAll1", "Print1", "Exit1", "Cascade1", "TileHorizontally1",
                           "TileVertically1", "MinimizeAll1", "ArrangeAll1"})
    EXPECT_TRUE(Item(name)->Enabled()) << name;
  for (const char* name : {"PrintToolButton", "CascadeToolButton", "TileHorizontallyToolButton",
                           "TileVerticallyToolButton"})
    EXPECT_TRUE(Button(name)->Enabled()) << name;

  // Deleted directly and not closed, so the main window has to take back its own menu as soon as
  // the web window is gone, without a turn of the event loop.
  delete child;
  EXPECT_EQ(TMDIWebBrowserChild::Current(), nullptr);
  EXPECT_EQ(main_.Form->ShownToolbarFrame(), nullptr);
  EXPECT_EQ(main_.Form->Menu(), main_.Form->DesignMainMenu);
}

TEST_F(WebBrowserToolBarFrameTest, ANewPageBringsTheOpenWebWindowBackToTheFrontWithItsMenus) {
  TMDIWebBrowserChild* web = TMDIWebBrowserChild::Current();
  // Puts a design window in front, so that the pattern frame replaces the web frame. Otherwise the
  // web frame's return below would prove nothing.
  TMDICADChild* layout = TPatternToolBarFrame::Instance()->CreateDesignWindow(new LayoutAssemblytyp);
  layout->Show();
  RunOffscreenEventLoopOnce();
  ASSERT_EQ(main_.Form->ShownToolbarFrame(), TPatternToolBarFrame::Instance());
  TklMainUtility::Instance()->OpenWebPage("https://host/next");
  RunOffscreenEventLoopOnce();
  // The same window as before: the new page went into the open one and made no second.
  EXPECT_EQ(TMDIWebBrowserChild::Current(), web);
  EXPECT_EQ(main_.Form->ShownToolbarFrame(), Frame());
  EXPECT_EQ(main_.Form->Menu(), Frame()->WebMenu);
  // Close closes the active window: the web window, which asks nothing.
  ASSERT_EQ(main_.Form->ClientArea->ActiveChild(), web);
  Item("Close1")->Click();
  // Has to be read before the event loop turns again, since the pointer is not valid after that.
  EXPECT_EQ(web->CloseState(), 2);
  // Freed later from the event loop, it is no longer the web window: the
  // next page makes a new one.
  EXPECT_EQ(TMDIWebBrowserChild::Current(), nullptr);
  // Lets the closed window be freed here, while the main window still stands.
  RunOffscreenEventLoopOnce();
}

TEST_F(WebBrowserToolBarFrameTest, NewAndOpenShowWithAnEntryOfTheirLibraryWhenTheManagerRefreshes) {
  EXPECT_FALSE(Item("New1")->Visible());
  EXPECT_FALSE(Button("NewToolButton")->Visible());
  // Fills the library of New and leaves that of Open alone, which is why Open1 stays hidden below.
  // The entry leaves the library at the end of the test.
  TemporaryStartEntry entry(TklStartLogLibrary::NewLibrary());
  // The manager's refreshed signal alone brings the controls up to date.
  Frame()->GetOperationsManager()->SignalRefreshed();
  // The item was hidden and nothing but the entry and the signal came in between, so the refresh
  // is what read the library again.
  EXPECT_TRUE(Item("New1")->Visible());
  EXPECT_TRUE(Button("NewToolButton")->Visible());
  EXPECT_FALSE(Item("Open1")->Visible());
}

TEST_F(WebBrowserToolBarFrameTest, OptionsOpensTheOptionsDialogAndShowTranscriptTheMainWindowsTranscript) {
  EXPECT_NE(OpenedOptionsPage(Item("Options")), "(not shown)");
  // Hidden first, so that its being visible afterwards can only come from the click.
  main_.Form->TranscriptChild()->Hide();
  Item("ShowTranscript1")->Click();
  EXPECT_TRUE(main_.Form->TranscriptChild()->Visible());
}

// Print and the Print tool button print the page as it reads, over as many
// sheets as it needs, to the file the printer set-up names.
TEST_F(WebBrowserToolBarFrameTest, PrintPrintsThePageOverAsManySheetsAsItNeeds) {
  std::string html;
  // 120 paragraphs do not fit on one sheet; the numbers tell which of them landed where.
  for (int i = 1; i <= 120; ++i) html += "<p>Paragraph" + std::to_string(i) + "</p>";
  // Fetches the open page again, so that the long text can take the place of the fixture's short
  // one.
  Item("Refresh1")->Click();
  transport_.Answer(TklHttpError::None, 200, html);
  TemporaryFolder folder;
  TklPlatformPrinter& printer = TklPrinter::GetPrinter()->Platform();
  // Two ways to the same print, each with a file of its own, so that the second cannot pass on the
  // file of the first.
  const struct {
    const char* name;
    std::function<void()> press;
  } roads[] = {{"Print1", [] { Item("Print1")->Click(); }},
               {"PrintToolButton", [] { Button("PrintToolButton")->Click(); }}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const std::filesystem::path pdf = folder.Path() / (std::string(road.name) + ".pdf");
    printer.SetOutputFile(pdf.string());
    road.press();
    // The printer is shared, so the file name is taken back at once; a later print would otherwise
    // go to this file too.
    printer.SetOutputFile("");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int pages = PdfPageCount(pdf);
    EXPECT_GE(pages, 2);
    // The blanks around the text let a word at its very start or end be found as a whole word.
    // With them " Paragraph1 " does not match Paragraph10 or Paragraph120.
    const std::string first = " " + PdfPageText(pdf, 1) + " ";
    EXPECT_NE(first.find(" Paragraph1 "), std::string::npos) << first;
    EXPECT_EQ(first.find(" Paragraph120 "), std::string::npos);
    // The last paragraph is missing from the first sheet and stands on the last one, so the text
    // ran on over the sheets and was not cut off.
    EXPECT_NE((" " + PdfPageText(pdf, pages) + " ").find(" Paragraph120 "), std::string::npos);
  }
}

TEST_F(WebBrowserToolBarFrameTest, TheToolbarItemsHideAndShowTheirBars) {
  struct Case {
    const char* Item;
    TklPlatformToolBar* Bar;
  };
  for (const Case& c :
       {Case{"FileToolbarMenuItem", Frame()->FileToolBar}, Case{"ViewToolbarMenuItem", Frame()->ViewToolBar}}) {
    SCOPED_TRACE(c.Item);
    TklPlatformMenuItem* item = Item(c.Item);
    // Both bars start out shown. The first click hides the bar and the second brings it back, and
    // the check mark has to follow each time.
    EXPECT_TRUE(item->Checked());
    item->Click();
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(c.Bar->Visible());
    item->Click();
    EXPECT_TRUE(item->Checked());
    EXPECT_TRUE(c.Bar->Visible());
  }
}

TEST_F(WebBrowserToolBarFrameTest, RefreshFetchesThePageAgain) {
  // The one address so far is that of the fixture's own request.
  ASSERT_EQ(transport_.Addresses, std::vector<std::string>{"https://host/page"});
  // The second request is left unanswered; the address is recorded as soon as the fetch starts.
  Item("Refresh1")->Click();
  EXPECT_EQ(transport_.Addresses, (std::vector<std::string>{"https://host/page", "https://host/page"}));
}

// The frames that keep their own tables add "Always" and "Never" of their
// own after the design frame's conditions.
TEST(OwnTablesToolBarFrame, AlwaysAndNeverFollowTheDesignFramesConditions) {
  // No page is opened here: both frames are already registered once the main window stands.
  ShownMainWindow main(1);
  for (const std::type_info* type : {&typeid(TMainToolBarFrame), &typeid(TWebBrowserToolBarFrame)}) {
    SCOPED_TRACE(type->name());
    const int index = TklPartCADComponentFrame::FindToolbarFactory(*type);
    ASSERT_GE(index, 0);
    auto* frame = dynamic_cast<TklOwnTablesToolBarFrame*>(TklPartCADComponentFrame::ToolbarAt(index));
    ASSERT_NE(frame, nullptr);
    TklConditions* conditions = frame->GetConditions();
    ASSERT_NE(conditions, nullptr);
    // Looked up by key and not by name, because the table holds two conditions called "Always":
    // the design frame's, described as "Always.", and the frame's own, described as "Always
    // execute."
    TklCondition* always = conditions->FindByIdentity(TklOwnTablesToolBarFrame::OwnAlwaysKey());
    TklCondition* never = conditions->FindByIdentity(TklOwnTablesToolBarFrame::OwnNeverKey());
    ASSERT_NE(always, nullptr);
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(always->Name(), "Always");
    EXPECT_EQ(always->Description(), "Always execute.");
    EXPECT_TRUE(always->Evaluate());
    EXPECT_EQ(never->Name(), "Never");
    EXPECT_EQ(never->Description(), "Never execute.");
    EXPECT_FALSE(never->Evaluate());
    // The last two, after the design frame's own "Always".
    const int count = conditions->Count();
    // At least one condition of the design frame and the two added ones. With exactly three,
    // Always stands at 1 and Never at 2, which leaves 0 for the design frame's own.
    ASSERT_GE(count, 3);
    EXPECT_EQ(conditions->GetCondition(count - 2), always);
    EXPECT_EQ(conditions->GetCondition(count - 1), never);
    EXPECT_EQ(conditions->GetCondition(0)->Name(), "Always");
    EXPECT_EQ(conditions->GetCondition(0)->Description(), "Always.");
  }
}
