/*
 * Checks the main tool bar frame inside a shown main window: its factory is registered, the window
 * collects exactly one such frame, and yet that frame is not the one on show. The second test
 * drives the New and Open commands by adding a temporary start entry, calling UpdateOperations and
 * reading which items are visible.
 */
#include "OpenedOptionsPage.h"
#include "ShownMainWindow.h"
#include "StartEntries.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMainToolBarFrame.h"

#include <gtest/gtest.h>

#include <typeinfo>

TEST(MainToolBarFrame, IsCollectedOnceAndShownByNoWindow) {
  ShownMainWindow main(1);
  TMainForm& form = *main.Form;
  // ToolbarAt is given this index, so a negative result must stop the test first.
  const int index = TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame));
  ASSERT_GE(index, 0);
  auto* frame = dynamic_cast<TMainToolBarFrame*>(TklPartCADComponentFrame::ToolbarAt(index));
  ASSERT_NE(frame, nullptr);
  int collected = 0;
  for (int i = 0; i < form.ToolbarFrameCount(); ++i)
    if (dynamic_cast<TMainToolBarFrame*>(form.ToolbarFrameAt(i))) ++collected;
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(form.ShownToolbarFrame(), nullptr);
  EXPECT_FALSE(frame->Visible());
  EXPECT_EQ(frame->FileTypeName(), "");
  EXPECT_FALSE(frame->Test1->Visible());
  EXPECT_TRUE(frame->Options->Visible());
  EXPECT_NE(OpenedOptionsPage(frame->Options), "(not shown)");
  // The help commands fill the Help menu.
  EXPECT_TRUE(frame->Help1->Visible());
  EXPECT_EQ(frame->NewToolButton->Hint(), "New %s1");
  EXPECT_EQ(frame->OpenToolButton->Hint(), "Open %s1");
}

TEST(MainToolBarFrame, NewAndOpenShowOnlyWhileTheirLibraryHasAnEntry) {
  ShownMainWindow main(1);
  auto* frame = dynamic_cast<TMainToolBarFrame*>(
      TklPartCADComponentFrame::ToolbarAt(TklPartCADComponentFrame::FindToolbarFactory(typeid(TMainToolBarFrame))));
  ASSERT_NE(frame, nullptr);
  frame->UpdateOperations();
  // With no start entry both commands stay hidden, while FileExit is enabled regardless.
  EXPECT_FALSE(frame->New1->Visible());
  EXPECT_FALSE(frame->NewToolButton->Visible());
  EXPECT_FALSE(frame->Open1->Visible());
  EXPECT_TRUE(frame->FileExit->Enabled());
  {
    TemporaryStartEntry entry(TklStartLogLibrary::OpenLibrary());
    frame->UpdateOperations();
    EXPECT_TRUE(frame->Open1->Visible());
    EXPECT_TRUE(frame->OpenToolButton->Visible());
    EXPECT_FALSE(frame->New1->Visible());
  }
  // The entry's scope has ended, but the items are refreshed by UpdateOperations, so it must run
  // again before Open1 is read.
  frame->UpdateOperations();
  EXPECT_FALSE(frame->Open1->Visible());
}
