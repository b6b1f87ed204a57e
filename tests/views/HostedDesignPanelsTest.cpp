/*
 * Tries out two wrappers around a design panel: one reports view changes to a single handler, and
 * a host shares its popup menu, caption mode and view kind with the one design panel it holds. In
 * the host test one panel takes the place of another, which shows what is handed over and what is
 * taken back. The design panels are deleted by hand while the form is still alive.
 */
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelViewManager.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformPopupMenu.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelPanelCADSystem.h"

#include <gtest/gtest.h>

TEST(DesignISOCADPanel, TheHandlerHearsEveryViewChangeUntilItIsCleared) {
  TklPlatformForm form(nullptr);
  auto* panel = TklDesignCADPanel::Create<TklDesignISOCADPanel>(&form);
  ASSERT_NE(panel->GetISOCADSystem(), nullptr);
  int heard = 0;
  TklDesignISOCADPanel* from = nullptr;
  panel->SetViewChangedHandler([&](TklDesignISOCADPanel* p) {
    ++heard;
    from = p;
  });
  TqmMatrixRec turned = TqmMatrixRec().SetIdentity();
  panel->SetViewTransform(turned);
  EXPECT_GE(heard, 1);
  EXPECT_EQ(from, panel);
  // The count is remembered rather than assumed to be 1, since one change of the transform may be
  // reported more than once.
  const int before = heard;
  panel->SetViewChangedHandler(nullptr);
  panel->SetViewTransform(turned);
  EXPECT_EQ(heard, before);
  delete panel;
}

TEST(CADMessengerPanel, HostsOneDesignPanelLendsItTheMenuAndForwardsToIt) {
  TklPlatformForm form(nullptr);
  auto* host = new TklCADMessengerPanel(&form);
  EXPECT_EQ(host->GetCaptionMode(), 0);
  EXPECT_EQ(host->GetViewKind(), -1);
  TklPlatformPopupMenu menu(nullptr);
  host->SetPopupMenu(&menu);
  auto* first = TklDesignCADPanel::Create(&form);
  host->SetDesignPanel(first);
  EXPECT_EQ(first->Parent(), host);
  EXPECT_EQ(first->GetCADSystem()->GetPopupMenu(), &menu);
  host->SetCaptionMode(2);
  EXPECT_EQ(first->GetCaptionMode(), 2);
  const int xy = TklViewManager::Global().StandardViewIndex(TklStandardView::XY);
  host->SetViewKind(xy);
  EXPECT_EQ(host->GetViewKind(), xy);
  // The next panel takes the menu; the first gives it back.
  auto* second = TklDesignCADPanel::Create(&form);
  host->SetDesignPanel(second);
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(first->GetCADSystem()->GetPopupMenu(), nullptr);
  EXPECT_EQ(second->GetCADSystem()->GetPopupMenu(), &menu);
  // Empties the host before the deletes, so it holds no design panel that is about to go.
  host->SetDesignPanel(nullptr);
  delete first;
  delete second;
}
