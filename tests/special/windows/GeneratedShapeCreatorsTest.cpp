/*
 * Opens the dome, the spiral chute, the pressure vessel and the feeder from their start entries
 * and checks what each window holds. One table of expected values drives the two tests that treat
 * the four alike, while the others name an entry and check figures of their own. Each window is
 * opened by CreateFromStart and shut by CloseWindow before the next opens, so pointers into a
 * design are used only between those two calls. The tests look at the window's settings, its
 * default sizes in millimetres and inches, and its weld and layout.
 */
#include "ShapeTestSupport.h"
#include "SpecialWindowFixture.h"
#include "drawing/KelViewManager.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "engine/SettingScope.h"
#include "shapes/KelDome.h"
#include "shapes/KelFeeder.h"
#include "shapes/KelPressureVessel.h"
#include "shapes/KelSlotPart.h"
#include "shapes/KelSpiral.h"
#include "shell/KelStartLog.h"
#include "special/KelGeneratedShapeCreators.h"
#include "views/KelDesignCADPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace special_window_test;

namespace {

// An empty HelpKeyword is still compared, so it demands a window without a keyword, whereas an
// empty Caption skips its check. Name is both the text looked up in the library and the one
// CreateFromStart is given.
struct GeneratedCreatorEntry {
  const char* Name;
  const char* Description;
  const char* HelpKeyword;
  const char* Caption;  // the window's own caption; empty for the usual one
  // Counts the parts of the window's own design, not the ducts generated behind it: the chute has
  // 1 here and 11 in its duct design.
  int Parts;
};

// The four generated designs' New entries under Special, what each opens.
constexpr GeneratedCreatorEntry kGeneratedCreatorEntries[] = {
    {"Create Dome", "Create a dome", "", "Dome Design", 1},
    {"Create Spiral Chute",
     "Create a vertical, helical spiral with an angle of turn, taper and number of segments", "", "", 1},
    {"Create Pressure Vessel", "Create a pressure vessel cylinder with an number of intersecting offset tee pipes.",
     "SpecialPressureVessel", "", 3},
    {"Create Feeder",
     "Create a special parametric feeder configuration with a central downpipe and any number of angle end "
     "intersecting cones.",
     "SpecialFeeder", "", 3},
};

// Gathers every match instead of stopping at the first, so that the caller can tell a missing
// entry (size 0) from one registered twice (size 2).
std::vector<const TklStartLog*> GeneratedEntriesNamed(const std::string& name) {
  std::vector<const TklStartLog*> found;
  const TklStartLogLibrary& library = TklStartLogLibrary::NewLibrary();
  // Library entries count from 0, unlike the parts of a design, which the tests below count from
  // 1.
  for (int i = 0; i < library.EntryCount(); ++i)
    if (library.EntryAt(i)->Name() == name) found.push_back(library.EntryAt(i));
  return found;
}

// The generated duct design behind a window's design; nil for the dome.
Ductsetyp* GeneratedDuctsOf(Assemblytyp* design) {
  // The address comes from a reference the design hands out, so it is used only while the design's
  // window is open.
  if (auto* spiral = dynamic_cast<SpiralAssemblytyp*>(design)) return &spiral->DuctDesign();
  if (auto* pipes = dynamic_cast<BranchPipeAssemblytyp*>(design)) return &pipes->Generated();
  return nullptr;
}

}  // namespace

class GeneratedShapeCreatorsTest : public SpecialWindowFixture {};

TEST_F(GeneratedShapeCreatorsTest, EachEntryUnderSpecialOpensItsDesignInASpecialWindow) {
  for (const GeneratedCreatorEntry& entry : kGeneratedCreatorEntries) {
    SCOPED_TRACE(entry.Name);
    const std::vector<const TklStartLog*> logs = GeneratedEntriesNamed(entry.Name);
    // Must hold before logs[0] is read; a failure here ends the test, so the rows after it are not
    // tried.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]->Description(), entry.Description);
    EXPECT_TRUE(logs[0]->InCategory(TklStartCategory::Special()));
    TMDICADChild* window = CreateFromStart(entry.Name);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetComponentFrame(), Frame());
    EXPECT_EQ(window->HelpKeyword(), entry.HelpKeyword);
    if (*entry.Caption) {
      EXPECT_EQ(window->Caption(), entry.Caption);
    }
    EXPECT_EQ(window->GetDesign()->PartCount(), entry.Parts);
    CloseWindow(window);
  }
}

// A special window opens in the view "Design View Default" names; the
// spiral chute's still opens from the side.
TEST_F(GeneratedShapeCreatorsTest, ASpecialWindowShowsTheDesignViewDefaultButTheSpiralChuteTheYZView) {
  // Set before either window opens. XY differs from the YZ expected of the chute, so the chute's
  // view cannot have come from this setting.
  IntegerSettingScope design("Design View Default",
                             TklViewManager::Global().StandardViewIndex(TklStandardView::XY));
  TMDICADChild* window = CreateFromStart("Create Dome");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ShowsStandardView(window, TklStandardView::XY));
  CloseWindow(window);
  window = CreateFromStart("Create Spiral Chute");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ShowsStandardView(window, TklStandardView::YZ));
  CloseWindow(window);
}

TEST_F(GeneratedShapeCreatorsTest, EachWindowHoldsItsDefaultDesign) {
  TMDICADChild* window = CreateFromStart("Create Dome");
  ASSERT_NE(window, nullptr);
  auto* domeDesign = dynamic_cast<SlotAssemblytyp*>(window->GetDesign());
  ASSERT_NE(domeDesign, nullptr);
  EXPECT_NE(dynamic_cast<SlotPartyp*>(domeDesign->GetPart(1)), nullptr);
  auto* dome = dynamic_cast<TklDOMDomeDesigner*>(domeDesign->GetDesigner());
  ASSERT_NE(dome, nullptr);
  EXPECT_EQ(dome->SegmentCount(), 8);
  // The expected height is written to four decimals, hence a tolerance rather than the exact
  // comparison the whole-number sizes below get.
  EXPECT_NEAR(dome->CapHeight(), 503.3202, 1e-4);
  CloseWindow(window);

  window = CreateFromStart("Create Spiral Chute");
  ASSERT_NE(window, nullptr);
  auto* spiral = dynamic_cast<SpiralAssemblytyp*>(window->GetDesign());
  ASSERT_NE(spiral, nullptr);
  EXPECT_EQ(spiral->GetDescription(), "Spiral");
  // Shown from the side.
  ASSERT_NE(window->GetDesignPanel(), nullptr);
  EXPECT_FALSE(window->GetDesignPanel()->NotYZView(nullptr));
  // Asserted first because part 1 is read next.
  ASSERT_EQ(spiral->DuctDesign().PartCount(), 11);
  ExpectShapePoint(spiral->DuctDesign().GetDuctPart(1)->StartPointRec(), 500, 0, 1200);
  CloseWindow(window);

  window = CreateFromStart("Create Pressure Vessel");
  ASSERT_NE(window, nullptr);
  auto* vessel = dynamic_cast<PressureVesselAssemblytyp*>(window->GetDesign());
  ASSERT_NE(vessel, nullptr);
  EXPECT_EQ(vessel->GetDescription(), "Pressure Vessel");
  EXPECT_DOUBLE_EQ(vessel->VesselLength(), 600);
  EXPECT_DOUBLE_EQ(vessel->VesselDiameter(), 150);
  // The main body comes first and the pipes follow, which makes up the 3 parts of the table's row.
  EXPECT_EQ(vessel->GetPart(1)->GetName(), "Vessel");
  EXPECT_EQ(vessel->GetPart(2)->GetName(), "Pipe-1");
  EXPECT_EQ(vessel->GetPart(3)->GetName(), "Pipe-2");
  CloseWindow(window);

  window = CreateFromStart("Create Feeder");
  ASSERT_NE(window, nullptr);
  auto* feeder = dynamic_cast<FeederAssemblytyp*>(window->GetDesign());
  ASSERT_NE(feeder, nullptr);
  EXPECT_EQ(feeder->GetDescription(), "Feeder");
  EXPECT_DOUBLE_EQ(feeder->MainLength(), 300);
  EXPECT_DOUBLE_EQ(feeder->BottomDiameter(), 200);
  EXPECT_DOUBLE_EQ(feeder->TopDiameter(), 350);
  EXPECT_EQ(feeder->GetPart(1)->GetName(), "Main");
  EXPECT_EQ(feeder->GetPart(3)->GetName(), "Pipe-2");
  CloseWindow(window);
}

TEST_F(GeneratedShapeCreatorsTest, InAnInchDesignEachDefaultIsItsMillimetresOver25Point4) {
  // Declared before the first window, as all four designs must take their defaults in inches.
  InchDesignScope inches;
  TMDICADChild* window = CreateFromStart("Create Dome");
  ASSERT_NE(window, nullptr);
  auto* dome = dynamic_cast<TklDOMDomeDesigner*>(dynamic_cast<SlotAssemblytyp*>(window->GetDesign())->GetDesigner());
  ASSERT_NE(dome, nullptr);
  // About 19.81576. The last place of 503.3202 may be off by 5e-5 mm, which is 2e-6 in inches and
  // so within 1e-5.
  EXPECT_NEAR(dome->CapHeight(), 503.3202 / 25.4, 1e-5);
  CloseWindow(window);

  window = CreateFromStart("Create Spiral Chute");
  ASSERT_NE(window, nullptr);
  const TqmPointRec start = GeneratedDuctsOf(window->GetDesign())->GetDuctPart(1)->StartPointRec();
  // 1200 / 25.4 is 47.244094..., so the rounded figure holds within half its last place; the next
  // check asks for the full quotient.
  EXPECT_NEAR(start.Z, 47.2441, 5e-5);
  EXPECT_DOUBLE_EQ(start.Z, 1200 / 25.4);
  CloseWindow(window);

  window = CreateFromStart("Create Pressure Vessel");
  ASSERT_NE(window, nullptr);
  EXPECT_DOUBLE_EQ(dynamic_cast<PressureVesselAssemblytyp*>(window->GetDesign())->VesselLength(), 600 / 25.4);
  CloseWindow(window);

  window = CreateFromStart("Create Feeder");
  ASSERT_NE(window, nullptr);
  EXPECT_DOUBLE_EQ(dynamic_cast<FeederAssemblytyp*>(window->GetDesign())->TopDiameter(), 350 / 25.4);
  CloseWindow(window);
}

TEST_F(GeneratedShapeCreatorsTest, WeldAllWeldsEachDesignFromItsWindowAndItUnfolds) {
  for (const GeneratedCreatorEntry& entry : kGeneratedCreatorEntries) {
    SCOPED_TRACE(entry.Name);
    TMDICADChild* window = CreateFromStart(entry.Name);
    ASSERT_NE(window, nullptr);
    // The menu item is found by its name alone, with nothing to tie it to this window, so the
    // window is made active first.
    Activate(window);
    Assemblytyp* design = window->GetDesign();
    // Shown in outline first, so that the weld has something to change.
    Ductsetyp* ducts = GeneratedDuctsOf(design);
    if (ducts) {
      ducts->OutlineAll();
      // Part 1 is read next, so there must be one. Were it solid already, the check for solid
      // after the click could pass with no weld done.
      ASSERT_GT(ducts->PartCount(), 0);
      ASSERT_NE(ducts->GetDuctPart(1)->GetShownRepresentationIndex(), DuctPartyp::kSolid);
    }
    ASSERT_TRUE(Item("WeldAll1")->Enabled());
    Item("WeldAll1")->Click();
    // Runs for all four designs; for the dome, which has no ducts, it is the one check of how its
    // parts are shown.
    for (int i = 1; i <= design->PartCount(); ++i) {
      Partyp* part = design->GetPart(i);
      EXPECT_EQ(part->GetShownRepresentationIndex(), part->GetRequestedRepresentationIndex()) << i;
    }
    // Every generated part welded and shown solid: the pipes cut where
    // they meet the vessel and the down-pipe.
    for (int i = 1; ducts && i <= ducts->PartCount(); ++i) {
      EXPECT_TRUE(ducts->GetDuctPart(i)->IsWelded()) << i;
      EXPECT_EQ(ducts->GetDuctPart(i)->GetShownRepresentationIndex(), DuctPartyp::kSolid) << i;
    }
    // Made while the window is still open, since it is built from that window's design. The test
    // owns the layout, which is freed at the end of the pass, after the window has closed.
    std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromDesign(*design);
    EXPECT_GT(layout->PartCount(), 0);
    CloseWindow(window);
  }
}
