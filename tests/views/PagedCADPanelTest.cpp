/*
 * Checks how the paged CAD panel adds, numbers, activates and closes its pages, and how the view
 * manipulation buttons follow their mode. A fixture builds a panel with an empty design manager
 * for each test. AddDesignPage both adds a page and makes it the active one, and the close
 * operations, the tab popup and the active view panel all follow that active page. The tests
 * therefore switch sheets and ask again. The button test needs no pages and works on a frame of
 * its own.
 */
#include "ViewsTestSupport.h"
#include "commands/managers/KelDesignManager.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformToolButton.h"
#include "views/KelPagedCADPanel.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class PagedCADPanelTest : public ::testing::Test {
 protected:
  PagedCADPanelTest() {
    panel_ = TklDesignCADPanel::Create<TklPagedCADPanel>(&form_);
    panel_->SetParent(&form_);
    panel_->SetDesignManager(TklDesignManager::CreateFor(nullptr));
  }
  // Runs before the form is destroyed as a member, so the panel goes while its form still exists.
  ~PagedCADPanelTest() override { delete panel_; }
  // Finds an operation by name and gives null when there is none. The tests use the result without
  // a check, so a renamed operation ends in a crash and not in a failed expectation.
  TklOperation* Operation(const std::string& name) const {
    TklOperations& operations = *panel_->GetOperations();
    for (int i = 0; i < operations.Count(); ++i)
      if (operations.GetOperation(i)->HasName(name)) return operations.GetOperation(i);
    return nullptr;
  }

  TklPlatformForm form_{nullptr};
  TklPagedCADPanel* panel_ = nullptr;
};

TEST_F(PagedCADPanelTest, AddedPagesAreNumberedByNameAndTheFixedPageIsNot) {
  // The fixed pages "Design" and "Solid" come first.
  ASSERT_EQ(panel_->PageCount(), 2);
  EXPECT_EQ(panel_->Page(0)->Caption(), "Design");
  EXPECT_EQ(panel_->Page(1)->Caption(), "Solid");
  EXPECT_EQ(panel_->DesignSheet()->Caption(), "Design");
  TklDesignCADPanel* first = panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  TklDesignCADPanel* second = panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  ASSERT_EQ(panel_->PageCount(), 4);
  EXPECT_EQ(panel_->Page(2)->Caption(), "Layout1");
  EXPECT_EQ(panel_->Page(3)->Caption(), "Layout2");
  EXPECT_EQ(panel_->Page(3)->Sheet()->Caption(), "Layout2");
  // The view operations act on the active page's panel.
  EXPECT_EQ(panel_->GetActiveViewPanel(), second);
  EXPECT_EQ(panel_->LastAddedDesignPanel(), second);
  panel_->SetActiveSheet(panel_->Page(2)->Sheet());
  EXPECT_EQ(panel_->GetActiveViewPanel(), first);
  // A page panel's changes reach the window through the paged panel.
  FiringCounter frames;
  // Listens on the paged panel, not on the page, so a count of 1 means that the page's own signal
  // was passed on exactly once.
  panel_->GetMessenger()->ConnectHandler(
      &frames, TklSignalKey(panel_, TKL_OPERATION(TklDesignCADPanel, SignalToolbarFrameChanged)),
      TklHandler(&frames, TKL_OPERATION(FiringCounter, Heard)));
  first->SetToolbarFrame(nullptr);
  EXPECT_EQ(frames.Count, 1);
}

TEST_F(PagedCADPanelTest, OnlyAddedPagesCloseAndClosingOneActivatesTheDesignPage) {
  // With the design page active and nothing added, there is nothing that either operation could
  // close.
  EXPECT_FALSE(Operation("CloseActiveTabPage")->IsEnabled());
  EXPECT_FALSE(Operation("CloseAllAddedTabPagesOperation")->IsEnabled());
  EXPECT_EQ(panel_->GetTabPopup(), nullptr);
  panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  EXPECT_TRUE(Operation("CloseActiveTabPage")->IsEnabled());
  // The tabs offer "Close" on an added page only.
  ASSERT_NE(panel_->GetTabPopup(), nullptr);
  EXPECT_EQ(panel_->CloseItem()->Caption(), "Close");
  EXPECT_EQ(panel_->CloseItem()->Name(), "CloseItem");
  panel_->SetActiveSheet(panel_->DesignSheet());
  EXPECT_EQ(panel_->GetTabPopup(), nullptr);
  // The two operations differ here: closing the active page depends on which page is active,
  // closing all added pages just on whether there are any.
  EXPECT_FALSE(Operation("CloseActiveTabPage")->IsEnabled());
  EXPECT_TRUE(Operation("CloseAllAddedTabPagesOperation")->IsEnabled());
  EXPECT_EQ(panel_->GetActiveViewPanel(), panel_);

  panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  panel_->CloseItem()->Click();
  // Layout2 was active and is closed, which leaves Design, Solid and Layout1. The design page
  // becomes active, not the neighbouring Layout1.
  EXPECT_EQ(panel_->PageCount(), 3);
  EXPECT_EQ(panel_->GetActiveSheet(), panel_->DesignSheet());
  EXPECT_TRUE(panel_->IsFirstPageActive());
  // A new page of the name counts the pages that are left.
  panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  // One Layout page is left, so the new one is number 2 and reuses the name of the page just
  // closed.
  EXPECT_EQ(panel_->Page(3)->Caption(), "Layout2");
  Operation("CloseAllAddedTabPagesOperation")->Execute();
  EXPECT_EQ(panel_->PageCount(), 2);
  EXPECT_FALSE(panel_->HasAddedPages());
  // A page whose panel is freed elsewhere goes with it.
  TklDesignCADPanel* gone = panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  // The panel is deleted behind the paged panel's back, so the page has to notice and remove
  // itself.
  delete gone;
  EXPECT_EQ(panel_->PageCount(), 2);
  EXPECT_FALSE(panel_->HasAddedPages());
}

TEST(ViewManipulationFrame, EachButtonSetsItsModeAndIsTheOnlyOneDown) {
  TklPlatformForm form(nullptr);
  auto* frame = TklMessengerFrame::Create<TklViewManipulationFrame>(&form);
  EXPECT_EQ(frame->PanToolButton->Hint(), "Pan View");
  EXPECT_EQ(frame->RotateToolButton->Hint(), "Rotate View");
  EXPECT_EQ(frame->SelectToolButton->Caption(), "Select");
  struct Case {
    TklPlatformToolButton* button;
    int mode;
  };
  // Select comes last, so each click has to change the mode and release the button pressed before
  // it.
  for (const Case& c : {Case{frame->PanToolButton, 1}, Case{frame->RotateToolButton, 2},
                        Case{frame->SelectToolButton, 0}}) {
    c.button->Click();
    EXPECT_EQ(frame->Manipulator()->GetMode(), c.mode);
    for (TklPlatformToolButton* button : {frame->SelectToolButton, frame->PanToolButton, frame->RotateToolButton})
      EXPECT_EQ(button->Down(), button == c.button) << button->Name();
  }
  // A mode set elsewhere shows on the buttons too.
  frame->Manipulator()->SetMode(2);
  EXPECT_TRUE(frame->RotateToolButton->Down());
  EXPECT_FALSE(frame->SelectToolButton->Down());
}
