/*
 * Drives a segmented bend through the program's own windows: opening it, converting it to a duct
 * design, running its wizard and unfolding it. Three of the tests open their window through the
 * start entry, while the wizard test looks its creator up in the command registry. Menu items are
 * clicked only after the bend's window has been activated. The default bend of five segments ties
 * the tests together, as the same count must come back as duct parts and as pattern parts.
 */
#include "SpecialWindowFixture.h"
#include "duct/KelSpecialForm.h"
#include "engine/KestPattern.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "shapes/KelLobsterDesignPart.h"
#include "patterns/KelPatternDesignManager.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "special/KelLobsterCreator.h"
#include "special/KelSpecialToolBarFrame.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <cmath>
#include <numbers>

using namespace special_window_test;

class SweptBendCreatorTest : public SpecialWindowFixture {
 protected:
  // File > New of the main window, starting the swept bend's entry.
  TMDICADChild* CreateFromStart(std::shared_ptr<StartOffer>& offer) {
    // The base must be named here: this class's own CreateFromStart hides the inherited one, so an
    // unqualified call with two arguments would not compile.
    return SpecialWindowFixture::CreateFromStart("Create Swept (Lobster) Bend", &offer);
  }
};

TEST_F(SweptBendCreatorTest, TheStartEntryOpensASpecialWindowOnANinetyDegreeBend) {
  std::shared_ptr<StartOffer> offer;
  TMDICADChild* window = CreateFromStart(offer);
  EXPECT_EQ(offer->Tabs, (std::vector<std::string>{"ALL", "Files", "Special"}));
  // Asserted rather than expected, since indexes 0 and 2 are read below; they match the tabs "ALL"
  // and "Special", and the entry must be listed under both.
  ASSERT_EQ(offer->Lines.size(), 3u);
  EXPECT_NE(std::find(offer->Lines[2].begin(), offer->Lines[2].end(), "Create Swept (Lobster) Bend"),
            offer->Lines[2].end());
  EXPECT_NE(std::find(offer->Lines[0].begin(), offer->Lines[0].end(), "Create Swept (Lobster) Bend"),
            offer->Lines[0].end());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->HelpKeyword(), "SpecialSweptBend");
  EXPECT_EQ(window->GetDesignPanel()->GetCADSystem()->GetDisplayMode(), 4);
  Activate(window);
  // The main window's help follows the active window.
  EXPECT_EQ(form_->HelpKeywordCurrent(), "SpecialSweptBend");
  EXPECT_TRUE(Item("XYView1")->Checked());
  EXPECT_FALSE(Item("ISOView1")->Checked());

  auto* bend = dynamic_cast<LobsterDesignPartyp*>(TSpecialToolBarFrame::FirstSpecialPart(window->GetDesign()));
  ASSERT_NE(bend, nullptr);
  // The design holds the bend as a single part; its five segments sit in the generated assembly
  // checked below.
  EXPECT_EQ(window->GetDesign()->PartCount(), 1);
  // Millimetres, in the design's length unit.
  const double mm = TklUnits::LengthPerMillimetre();
  EXPECT_NEAR(bend->BendAngle, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(bend->Bend().Radius, 150 * mm, 1e-9);
  EXPECT_NEAR(bend->End1Diameter, 75 * mm, 1e-9);
  EXPECT_NEAR(bend->End2Diameter, 150 * mm, 1e-9);
  const auto* generated = dynamic_cast<const Ductsetyp*>(bend->GetGenerated());
  ASSERT_NE(generated, nullptr);
  // Part numbers start at 1, so 5 is the last segment.
  ASSERT_EQ(generated->PartCount(), 5);
  // The first segment leaves along +X, the last arrives along +Y.
  const DuctPartyp& first = *generated->GetDuctPart(1);
  const DuctPartyp& last = *generated->GetDuctPart(5);
  // Index 1 is Y: equal Y at both axis points means the axis runs along X. For the last segment
  // equal X (index 0) shows it runs along Y.
  EXPECT_NEAR(first.GetAxisPoint0()[1], first.GetAxisPoint2()[1], 1e-9);
  EXPECT_NEAR(last.GetAxisPoint0()[0], last.GetAxisPoint2()[0], 1e-9);
  EXPECT_NEAR(first.Diameter(0), 75 * mm, 1e-9);
  EXPECT_NEAR(last.Diameter(1), 150 * mm, 1e-9);
}

TEST_F(SweptBendCreatorTest, TheBendBecomesADuctDesignOfItsFiveRoundSegments) {
  std::shared_ptr<StartOffer> offer;
  TMDICADChild* window = CreateFromStart(offer);
  ASSERT_NE(window, nullptr);
  Activate(window);
  ASSERT_TRUE(Item("ConverttoDesign1")->Visible());
  Item("ConverttoDesign1")->Click();
  TMDICADChild* converted = nullptr;
  // The click returns no window, so the converted one is told from the bend's own by its duct
  // frame.
  for (TMDICADChild* each : DesignWindows())
    if (each->GetComponentFrame() == TDuctToolBarFrame::Instance()) converted = each;
  ASSERT_NE(converted, nullptr);
  auto* ducts = dynamic_cast<Ductsetyp*>(converted->GetDesign());
  ASSERT_NE(ducts, nullptr);
  ASSERT_EQ(ducts->PartCount(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(ducts->GetDuctPart(i)->HasSection()) << i;
  // Stops at 4 because each step tests a pair: 1-2, 2-3, 3-4 and 4-5, four joints for five
  // segments.
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(ducts->ArePartIndexesLinked(i, i + 1)) << i;
}

TEST_F(SweptBendCreatorTest, TheWizardOpensACopyOfTheBendAfterOkAndNothingAfterCancel) {
  TklLobsterCreator* creator = nullptr;
  TklCommandGroup& registry = TklCommandGroup::Registry();
  for (int i = 0; i < registry.Count() && !creator; ++i) creator = dynamic_cast<TklLobsterCreator*>(registry.At(i));
  ASSERT_NE(creator, nullptr);
  // Cancel goes first: its check that no design window is open would fail after OK has opened one.
  for (const char* button : {"CancelButton", "OKButton"}) {
    std::string caption;
    // Set up before CreateWithWizard, which shows the form this handler answers. The caption stays
    // empty if the handler never runs, so the later comparison catches that too.
    TklPlatformModalDriver::DriveNextForm([&caption, button](TklPlatformForm& shown) {
      auto& form = dynamic_cast<TSpecialForm&>(shown);
      caption = form.Caption();
      dynamic_cast<TklPlatformButton*>(form.FindComponent(button))->Click();
    });
    TMDICADChild* window = creator->CreateWithWizard();
    EXPECT_EQ(caption, "Segmented Bend Design Wizard") << button;
    if (std::string(button) == "CancelButton") {
      EXPECT_EQ(window, nullptr);
      EXPECT_TRUE(DesignWindows().empty());
      continue;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetComponentFrame(), TSpecialToolBarFrame::Instance());
    // Unlike the start entry's window, this one holds the segments directly as a duct design,
    // though under the special frame.
    auto* ducts = dynamic_cast<Ductsetyp*>(window->GetDesign());
    ASSERT_NE(ducts, nullptr);
    EXPECT_EQ(ducts->PartCount(), 5);
  }
}

TEST_F(SweptBendCreatorTest, UnfoldAllLaysOutOnePatternPartPerPieceOfTheFiveSegments) {
  std::shared_ptr<StartOffer> offer;
  TMDICADChild* window = CreateFromStart(offer);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetPagedPanel(), nullptr);
  const Assemblytyp* segments = TSpecialToolBarFrame::FirstSpecialPart(window->GetDesign())->GetGenerated();
  ASSERT_EQ(segments->PartCount(), 5);
  BooleanSettingScope pages("Additional CAD Pages", true);
  // On a page "Unfold" of the bend's window, then in a window of patterns
  // added to it.
  for (bool inPage : {true, false}) {
    // The paged pass must come first: it expects no added window, and the second pass leaves one
    // behind.
    pages.Set(inPage);
    Activate(window);
    ASSERT_TRUE(Item("UnfoldAll1")->Visible());
    ASSERT_TRUE(Item("UnfoldAll1")->Enabled());
    Item("UnfoldAll1")->Click();
    TklDesignCADPanel* panel = nullptr;
    if (inPage) {
      panel = window->GetPagedPanel()->LastAddedDesignPanel();
      EXPECT_EQ(window->AddedWindowCount(), 0);
    } else {
      ASSERT_EQ(window->AddedWindowCount(), 1);
      EXPECT_EQ(window->AddedWindowAt(0)->GetComponentFrame(), TPatternToolBarFrame::Instance());
      panel = window->AddedWindowAt(0)->GetDesignPanel();
    }
    ASSERT_NE(panel, nullptr) << inPage;
    EXPECT_EQ(panel->GetToolbarFrame(), TPatternToolBarFrame::Instance());
    EXPECT_NE(dynamic_cast<TklPatternDesignManager*>(panel->GetDesignManager()), nullptr);
    auto* layout = dynamic_cast<PatternAssemblytyp*>(panel->GetDesign());
    ASSERT_NE(layout, nullptr) << inPage;
    // Each round segment develops into one piece, in the bend's order.
    ASSERT_EQ(layout->PartCount(), 5) << inPage;
    // Compares pointers, so each pattern part must refer to the very segment of the same number,
    // not to an equal copy.
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(dynamic_cast<PatternPartyp*>(layout->GetPart(i))->Source(), segments->GetPart(i)) << i;
  }
}
