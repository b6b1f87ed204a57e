// The windows a design window opens from its own menus, and the web-page
// window of the Help menu: each on the screen, in front and showing what it
// holds; closing them leaves the document area empty.

#include "RoadFixture.h"
#include "duct/KelDuctToolBarFrame.h"
#include "foundation/KelGlobalVariables.h"
#include "duct/KelParametricToolBarFrame.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelPartCADComponentFrame.h"
#include "special/KelSpecialToolBarFrame.h"
#include "views/KelPagedCADPanel.h"

#include <filesystem>
#include <string>

namespace {

TklPlatformMenuItem* ItemOf(TklPlatformComponent* frame, const std::string& name) {
  // A component of another kind casts to null just as a missing one does, so tests that keep the
  // item assert on it before clicking.
  return dynamic_cast<TklPlatformMenuItem*>(frame->FindComponent(name));
}

// The item of the menu whose caption, without its accelerator mark, reads so.
TklPlatformMenuItem* ItemCaptioned(TklPlatformMenuItem* menu, const std::string& caption) {
  for (int i = 0; i < menu->Count(); ++i) {
    std::string text = menu->Item(i)->Caption();
    // Every mark goes, wherever it stands: "&Welcome" and "Wel&come" both compare equal to
    // "Welcome".
    std::erase(text, '&');
    if (text == caption) return menu->Item(i);
  }
  return nullptr;
}

// "Additional CAD Pages" as a test sets it, put back afterwards.
class AdditionalPages {
 public:
  // The old value is read in the initializer list, before the body overwrites it; the setting is
  // static and would otherwise leak into later tests.
  explicit AdditionalPages(bool on) : before_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(on);
  }
  // Runs also when a failed ASSERT returns from the test early.
  ~AdditionalPages() { TklPartCADComponentFrame::AdditionalCADPages()->SetValue(before_); }

 private:
  bool before_;
};

}  // namespace

class WindowRoads : public RoadTest {
 protected:
  static TklPlatformMenuItem* DuctItem(const std::string& name) {
    return ItemOf(TDuctToolBarFrame::Instance(), name);
  }
};

// The design view draws again on the screen when the view turns and when
// the parts go: what it showed first does not stay.
TEST_F(WindowRoads, TheDesignViewDrawsAgainWhenTheViewTurnsAndWhenThePartsGo) {
  TMDICADChild* elbow = OpenElbow();
  ASSERT_TRUE(Shown(elbow));
  const int first = RedPixelsShownOver(*elbow);
  // Without red pixels at the start, the zero expected at the end would prove nothing, so the test
  // stops here.
  ASSERT_GT(first, 0);
  DuctItem("XYView1")->Click();
  const int turned = RedPixelsShownOver(*elbow);
  EXPECT_GT(turned, 0);
  // A picture left over from before the turn would give the same count again.
  EXPECT_NE(turned, first);
  // The cut takes the selected parts, so everything is selected first.
  DuctItem("SelectAll1")->Click();
  DuctItem("CutSelected1")->Click();
  EXPECT_EQ(RedPixelsShownOver(*elbow), 0);
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowRoads, ConvertToDesignOpensTheSpecialWindowsDesignInADuctWindowOnScreen) {
  TMDICADChild* special = OpenedBy([] {
    StartEntryNamed("Create Swept (Lobster) Bend");
    // New1 acts on the entry started just before, so the two calls keep this order inside the one
    // action OpenedBy watches.
    Main().New1->Click();
  });
  ASSERT_TRUE(Shown(special));
  TklPlatformMenuItem* convert = ItemOf(TSpecialToolBarFrame::Instance(), "ConverttoDesign1");
  ASSERT_NE(convert, nullptr);
  TMDICADChild* duct = OpenedBy([convert] { convert->Click(); });
  EXPECT_TRUE(Shown(duct));
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowRoads, ConvertToParametricAndBackOpenEachCopyOnScreen) {
  TMDICADChild* duct = OpenElbow();
  ASSERT_TRUE(Shown(duct));
  TklPlatformMenuItem* toParametric = DuctItem("ConvertToParametric1");
  ASSERT_NE(toParametric, nullptr);
  TMDICADChild* parametric = OpenedBy([toParametric] { toParametric->Click(); });
  ASSERT_TRUE(Shown(parametric));
  // Looked up in the parametric frame, whose item is spelled with a capital T, unlike the special
  // frame's ConverttoDesign1.
  TklPlatformMenuItem* toDesign = ItemOf(TParametricToolBarFrame::Instance(), "ConvertToDesign1");
  ASSERT_NE(toDesign, nullptr);
  TMDICADChild* copy = OpenedBy([toDesign] { toDesign->Click(); });
  EXPECT_TRUE(Shown(copy));
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowRoads, UnfoldAllAndSelectedOpenPatternWindowsOnScreenAsAddedViews) {
  // With the setting off, unfolding opens a window of its own instead of adding a page. Declared
  // first, it is put back last, after the windows are closed.
  AdditionalPages pages(false);
  TMDICADChild* duct = OpenElbow();
  ASSERT_TRUE(Shown(duct));
  TMDICADChild* all = OpenedBy([] { DuctItem("UnfoldAll")->Click(); });
  EXPECT_TRUE(Shown(all));
  EXPECT_EQ(duct->AddedWindowCount(), 1);
  // The pattern window has come to the front, so the design is activated again before its menu
  // items are used.
  Main().ClientArea->ActivateChild(duct);
  ASSERT_TRUE(Shown(duct));
  DuctItem("SelectAll1")->Click();
  TMDICADChild* selected = OpenedBy([] { DuctItem("Unfoldselected1")->Click(); });
  EXPECT_TRUE(Shown(selected));
  // The first pattern window is still open and counts too: one after Unfold All, two now.
  EXPECT_EQ(duct->AddedWindowCount(), 2);
  // Closing the design closes its views.
  CloseAsAUser(duct);
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowRoads, UnfoldAllAndSelectedAsPagesShowTheUnfoldPageInTheDesignsWindow) {
  AdditionalPages pages(true);
  TMDICADChild* duct = OpenElbow();
  ASSERT_TRUE(Shown(duct));
  TklPagedCADPanel* paged = duct->GetPagedPanel();
  ASSERT_NE(paged, nullptr);
  for (const char* item : {"UnfoldAll", "Unfoldselected1"}) {
    SCOPED_TRACE(item);
    // Counted anew each round, since the first round's page stays: starting from n pages, the
    // rounds expect n + 1 and then n + 2.
    const int before = paged->PageCount();
    DuctItem("SelectAll1")->Click();
    // Null means that no design window opened; the result has to be a page in the present one.
    EXPECT_EQ(OpenedBy([item] { DuctItem(item)->Click(); }), nullptr);
    // Stops here on a wrong count, as the last added panel would then not be this round's page.
    ASSERT_EQ(paged->PageCount(), before + 1);
    EXPECT_TRUE(IsOnScreen(*duct));
    TklDesignCADPanel* page = paged->LastAddedDesignPanel();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ScreenShowsWidget(page->Widget()));
  }
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}

TEST_F(WindowRoads, TheWelcomePageOpensTheWebPageWindowOnScreen) {
  ASSERT_NE(Main().Help1, nullptr);
  TklPlatformMenuItem* welcome = ItemCaptioned(Main().Help1, "Welcome");
  ASSERT_NE(welcome, nullptr);
  welcome->Click();
  // Taken from the document area as a plain form, because OpenedBy hands back design windows only.
  TklPlatformForm* web = Main().ClientArea->ActiveChild();
  ASSERT_NE(web, nullptr);
  EXPECT_TRUE(IsOnScreen(*web));
  EXPECT_TRUE(ScreenShowsWidget(web->ClientWidget()));
  CloseEveryWindow();
  EXPECT_TRUE(DocumentAreaIsEmpty());
}
