/*
 * Exercises design windows inside a shown main window: how a frame opens them, how they close
 * together with their dependent views, how Save As renames them, and where a generated design is
 * shown. LoggingChild replaces the save question with a fixed answer and a shared log, so tests
 * can read the order in which windows were asked. Other windows come from the frame itself and use
 * its real question. Two global settings decide between pages and windows, and the fixture puts
 * them back after each test.
 */
#include "ShownMainWindow.h"
#include "commands/managers/KelPartDesignManager.h"
#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMDI.h"
#include "shell/KelMDIDesignChild.h"
#include "shell/KelPartCADComponentFrame.h"
#include "views/DesignPanelTestSupport.h"
#include "views/KelPagedCADPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design window that notes, in a shared log, when its save question is
// asked and how it answers.
class LoggingChild : public TMDIDesignChild {
 public:
  explicit LoggingChild(TklPlatformComponent* owner, std::string label, std::vector<std::string>* log, int answer = 0)
      : TMDIDesignChild(owner), label_(std::move(label)), log_(log), answer_(answer) {}
  // Stands in the place of the real question: nothing is shown, and the answer given at
  // construction decides whether the close goes on.
  int QueryCloseDesign() override {
    log_->push_back(label_);
    return answer_;
  }
  void UpdateCaption() override {
    // Counted before the base class does the work, so a test can tell that a caption was refreshed
    // even when its text stays the same.
    ++captionUpdates;
    TMDIDesignChild::UpdateCaption();
  }
  int captionUpdates = 0;

 private:
  std::string label_;
  std::vector<std::string>* log_;
  int answer_;
};

PanelLineDesign* TwoLines() {
  auto* design = new PanelLineDesign;
  design->AddLine(0);
  design->AddLine(5);
  return design;
}

}  // namespace

class DesignChildTest : public ::testing::Test {
 protected:
  // The two settings are read before a test can change them, and the frame is created after the
  // main window because that window's form owns it.
  DesignChildTest()
      : multiPage_(TMDICADChild::MultiPageChildren()->Value()),
        pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()),
        main_(0) {
    frame_ = TklComponentFrame::CreateDetached<TklPartCADComponentFrame>(main_.Form.get());
    // Closing asks nothing unless a test wants the question.
    frame_->AskSaveOnClose = false;
    frame_->AskExitOnClose = false;
  }
  // The body runs before the members are destroyed, so the settings are already back when the main
  // window goes.
  ~DesignChildTest() override {
    TklPlatformModalDriver::Clear();
    TMDICADChild::MultiPageChildren()->SetValue(multiPage_);
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
  }
  // Builds by hand a window of the main form that holds a two-line design and is served by the
  // shared frame. The design manager has to be set before a design can be attached through it.
  LoggingChild* Logging(const std::string& label, int answer = 0) {
    auto* child = TklMessengerForm::Create<LoggingChild>(main_.Form.get(), label, &log_, answer);
    main_.Form->ClientArea->AddChild(child);
    child->SetDesignManager(TklPartCADComponentFrame::MakePartDesignManager(0));
    child->GetDesignManager()->AttachDesign(TwoLines());
    child->SetComponentFrame(frame_);
    return child;
  }

  bool multiPage_;
  bool pages_;
  ShownMainWindow main_;
  TklPartCADComponentFrame* frame_ = nullptr;
  std::vector<std::string> log_;
  TemporaryFolder folder_;
};

TEST_F(DesignChildTest, AFrameOpensADesignInAWindowOfTheMainWindowServedByTheFrame) {
  TMDICADChild* window = frame_->CreateDesignWindow(TwoLines());
  ASSERT_NE(window, nullptr);
  // Neither file name nor description: the untitled name and its number.
  EXPECT_EQ(window->Caption().rfind("Design: NONAME", 0), 0u) << window->Caption();
  EXPECT_EQ(window->GetDesign()->PartCount(), 2);
  EXPECT_EQ(window->GetComponentFrame(), frame_);
  EXPECT_EQ(window->GetToolbarFrame(), frame_);
  // Attaching the first design does not count as a step that can be undone.
  EXPECT_FALSE(window->GetDesignManager()->IsUndoEnabled());
  EXPECT_NE(window->GetPagedPanel(), nullptr);
  EXPECT_EQ(main_.Form->GetActiveChild(), window);
  // No file name: Save All passes it by.
  EXPECT_FALSE(window->HasFileName());
  main_.Form->SaveAll();
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
  // A second untitled window has a number of its own; one given a name
  // shows the name.
  TMDICADChild* second = frame_->CreateDesignWindow(TwoLines());
  EXPECT_EQ(second->Caption().rfind("Design: NONAME", 0), 0u) << second->Caption();
  EXPECT_NE(second->Caption(), window->Caption());
  const std::string named = (folder_.Path() / "second.k6z").string();
  second->SetDesignFileName(named);
  EXPECT_EQ(second->Caption(), "Design: " + named);
}

TEST_F(DesignChildTest, DependentViewsAreAskedAboutOnceAndClosedLastFirstBeforeTheSaveQuestion) {
  LoggingChild* main = Logging("main");
  // Setting the owner window is what enters each view in the list of added windows of main.
  for (const char* view : {"view1", "view2", "view3"}) Logging(view)->SetOwnerWindow(main);
  ASSERT_EQ(main->AddedWindowCount(), 3);
  {
    // Answering No ends the close before a window is asked about saving: the log stays empty and
    // the views stay attached.
    NextMessage question("No");
    main->Close();
    EXPECT_TRUE(question.Says("There are 3 dependent views. Close all?")) << question.Text();
  }
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(main->CloseState(), 0);
  EXPECT_EQ(main->AddedWindowCount(), 3);
  NextMessage question("Yes");
  main->Close();
  EXPECT_EQ(log_, (std::vector<std::string>{"view3", "view2", "view1", "main"}));
  // The states seen in these tests are 0 when the close was given up at the dependent views, 1
  // when the save question refused it, and 2 when it went through.
  EXPECT_EQ(main->CloseState(), 2);
}

TEST_F(DesignChildTest, CancelInTheSaveQuestionKeepsTheWindowAndStopsCloseAll) {
  // This answer vetoes the close, and with it CloseAllChildren returns false.
  LoggingChild* kept = Logging("kept", TklCADComponentFrame::kKeepOpen);
  Logging("other");
  EXPECT_FALSE(main_.Form->CloseAllChildren());
  ASSERT_FALSE(log_.empty());
  // "other" may have been asked before, so just the last entry is compared.
  EXPECT_EQ(log_.back(), "kept");  // nothing closed after it
  EXPECT_EQ(kept->CloseState(), 1);
  // The frame's own question answers Cancel the same way.
  frame_->AskSaveOnClose = true;
  TMDICADChild* window = frame_->CreateDesignWindow(TwoLines());
  window->GetDesign()->AddPartAndSignal(std::make_unique<PanelLinePart>(9));  // a change to save
  NextMessage cancel("Cancel");
  window->Close();
  EXPECT_TRUE(cancel.Says("Save File")) << cancel.Text();
  EXPECT_EQ(window->CloseState(), 1);
}

TEST_F(DesignChildTest, SaveAsRenamesTheWindowAndUpdatesEveryAddedView) {
  LoggingChild* main = Logging("main");
  // The type caption supplies the "Design" in front of the file name in the caption expected
  // below.
  main->SetTypeCaption("Design");
  LoggingChild* view = Logging("view");
  view->SetOwnerWindow(main);
  // Taken after the view has its owner, because setting up the window may already have refreshed
  // the caption.
  const int before = view->captionUpdates;
  TklPlatformSaveDialog dialog(main_.Form.get());
  frame_->SetSaveDialog(&dialog);
  const std::string name = (folder_.Path() / "renamed.k6z").string();
  // Has to be queued before SaveAs, which waits for the file dialog.
  TklPlatformModalDriver::DriveNextFileDialog([name](TklPlatformFileDialog& d) {
    d.EnterFileName(name);
    d.PressOk();
  });
  ASSERT_TRUE(main->SaveAs());
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(main->Caption(), "Design: " + name);
  EXPECT_TRUE(main->HasFileName());
  EXPECT_GT(view->captionUpdates, before);
}

// Goes through three settings: pages allowed and a window with pages gives a page; pages switched
// off gives an added window; pages allowed but a window built without them gives an added window
// again.
TEST_F(DesignChildTest, AGeneratedDesignGoesIntoAPageOrIntoAWindowAddedToTheCurrentOne) {
  TMDICADChild* paged = frame_->CreateDesignWindow(TwoLines());
  // The panel set here marks the window that counts as the current one when the generated design
  // is placed.
  frame_->SetDesignPanel(paged->GetDesignPanel());
  TklDesignCADPanel* page = frame_->ShowDesignInPageOrWindow("Pattern", TwoLines(), frame_);
  EXPECT_EQ(paged->GetPagedPanel()->LastAddedDesignPanel(), page);
  EXPECT_EQ(paged->AddedWindowCount(), 0);

  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  TklDesignCADPanel* own = frame_->ShowDesignInPageOrWindow("Pattern", TwoLines(), frame_);
  ASSERT_EQ(paged->AddedWindowCount(), 1);
  EXPECT_EQ(paged->AddedWindowAt(0)->GetDesignPanel(), own);
  EXPECT_EQ(paged->AddedWindowAt(0)->GetOwnerWindow(), paged);

  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  // Set before the window is created, because the choice between one panel and several is made
  // then; the window has no paged panel afterwards.
  TMDICADChild::MultiPageChildren()->SetValue(false);
  TMDICADChild* single = frame_->CreateDesignWindow(TwoLines());
  EXPECT_EQ(single->GetPagedPanel(), nullptr);
  frame_->SetDesignPanel(single->GetDesignPanel());
  frame_->ShowDesignInPageOrWindow("Pattern", TwoLines(), frame_);
  EXPECT_EQ(single->AddedWindowCount(), 1);
}
