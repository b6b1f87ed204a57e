/*
 * Starts the graded spiral chute from File > New, checks the default chain of pieces and then
 * changes it through the window's parameter editor. The window is opened by the entry's name, its
 * design is cast to the chute type, and each edit types one dimension and enters it with Return.
 * After an edit the generated chain is read again for its piece count, diameters or end points.
 * Expected lengths are given in millimetres and multiplied into the program's own unit.
 */
#include "ShapeTestSupport.h"
#include "SpecialWindowFixture.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/HqdChute.h"
#include "shapes/KelSpiralChutePart.h"
#include "shell/KelStartLog.h"
#include "ui/KelDimensionEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace special_window_test;

namespace {

constexpr const char* kSpiralChuteEntry = "Create Graded Spiral Chute";

}  // namespace

class SpiralChuteCreatorTest : public SpecialWindowFixture {
 protected:
  // File > New of the main window, starting the chute's entry.
  TMDICADChild* CreateFromStart(std::shared_ptr<StartOffer>* offer = nullptr) {
    // The method here hides the fixture's of the same name, so the call has to name the base class
    // to reach it.
    return SpecialWindowFixture::CreateFromStart(kSpiralChuteEntry, offer);
  }
  // A null window and a design of another type both give null, so one check by the caller covers
  // both.
  static SpiralChuteAssemblytyp* Chute(TMDICADChild* window) {
    return window ? dynamic_cast<SpiralChuteAssemblytyp*>(window->GetDesign()) : nullptr;
  }
  // The dimension typed into the window's parameter editor and entered.
  void EditInWindow(TMDICADChild* window, const std::string& name, const std::string& typed) {
    // The order matters: the editor is tied to the window's panel, the dimension is found in the
    // source this gives it, and selecting it comes before the in-place edit is fetched. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    TklDimensionEditor* editor = form_->ParameterEditor();
    ASSERT_NE(editor, nullptr);
    window->GetDesignPanel()->SetDimensionEditor(editor);
    ASSERT_NE(editor->GetDimensionSource(), nullptr);
    TklDimensionEntity* dimension = ShapeDimensions(*editor->GetDimensionSource()).Find(name);
    ASSERT_NE(dimension, nullptr);
    editor->SelectDimension(dimension);
    TklPlatformEdit* edit = editor->Editor()->InPlaceEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetText(typed);
    // Setting the text only fills the field; the Return key enters the value.
    TklPlatformInput::SendKey(edit, KeyReturn);
  }
};

TEST_F(SpiralChuteCreatorTest, TheStartEntryUnderSpecialOpensTheDefaultChuteInASpecialWindow) {
  const TklStartLogLibrary& library = TklStartLogLibrary::NewLibrary();
  const TklStartLog* log = nullptr;
  for (int i = 0; i < library.EntryCount(); ++i)
    if (library.EntryAt(i)->Name() == kSpiralChuteEntry) log = library.EntryAt(i);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->Description(),
            "Create a special parametric spiral chute with any angle of turn, number of segments and drop distance.");
  EXPECT_TRUE(log->InCategory(TklStartCategory::Special()));

  std::shared_ptr<StartOffer> offer;
  TMDICADChild* window = CreateFromStart(&offer);
  // Stops the test unless there are three tabs, because index 2 is read next.
  ASSERT_EQ(offer->Tabs.size(), 3u);
  EXPECT_EQ(offer->Tabs[2], "Special");
  EXPECT_NE(std::find(offer->Lines[2].begin(), offer->Lines[2].end(), kSpiralChuteEntry), offer->Lines[2].end());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->HelpKeyword(), "SpecialSpiralChute");
  SpiralChuteAssemblytyp* chute = Chute(window);
  ASSERT_NE(chute, nullptr);
  EXPECT_EQ(chute->GetDescription(), "Spiral Chute Design");
  ASSERT_EQ(chute->PartCount(), 1);
  EXPECT_EQ(chute->GetPart(1)->GetName(), "Spiral Chute");

  // 19 round pieces of 500 mm turning 270 degrees about a 500 mm circle:
  // from its tangent point on +X down to its tangent point on -Y at the floor.
  const double mm = TklUnits::LengthPerMillimetre();
  const Ductsetyp* chain = chute->Generated();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->PartCount(), 19);
  const DuctPartyp& first = *chain->GetDuctPart(1);
  const DuctPartyp& last = *chain->GetDuctPart(19);
  EXPECT_NEAR(first.GetAxisPoint0()[0], 500 * mm, 1e-6);
  EXPECT_NEAR(first.GetAxisPoint0()[1], 0, 1e-6);
  EXPECT_GT(first.GetAxisPoint0()[2], 0);
  // Turning 270 degrees from +X ends at 500 * (cos 270, sin 270), which is (0, -500) mm.
  EXPECT_NEAR(last.GetAxisPoint2()[0], 0, 1e-6);
  EXPECT_NEAR(last.GetAxisPoint2()[1], -500 * mm, 1e-6);
  EXPECT_NEAR(last.GetAxisPoint2()[2], 0, 1e-6);
  for (int i = 1; i <= 19; ++i) EXPECT_NEAR(chain->GetDuctPart(i)->Diameter(0), 500 * mm, 1e-9) << i;
}

TEST_F(SpiralChuteCreatorTest, EachDimensionEditedInTheWindowsParameterEditorRebuildsTheChain) {
  TMDICADChild* window = CreateFromStart();
  SpiralChuteAssemblytyp* chute = Chute(window);
  ASSERT_NE(chute, nullptr);
  const double mm = TklUnits::LengthPerMillimetre();

  // The edits build on one another: the 10 segments set here still hold for the diameter, the drop
  // and the refused edit.
  EditInWindow(window, "Segments", "10");
  ASSERT_NE(chute->Generated(), nullptr);
  EXPECT_EQ(chute->Generated()->PartCount(), 10);

  // to_string keeps six decimals, so the typed value can be off by up to 0.0000005. The tolerance
  // is therefore 1e-6, wider than the 1e-9 used for the default diameter.
  EditInWindow(window, "Diameter", std::to_string(300 * mm));
  ASSERT_EQ(chute->Generated()->PartCount(), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(chute->Generated()->GetDuctPart(i)->Diameter(1), 300 * mm, 1e-6) << i;

  // Distance: the chain starts at the typed drop and ends at the floor.
  EditInWindow(window, "Drop Type", "Distance");
  EditInWindow(window, "Drop Distance", std::to_string(1000 * mm));
  // Fetched again after the edits, because each one rebuilds the chain and an earlier pointer
  // could be out of date.
  const Ductsetyp* chain = chute->Generated();
  ASSERT_EQ(chain->PartCount(), 10);
  EXPECT_NEAR(chain->GetDuctPart(1)->GetAxisPoint0()[2], 1000 * mm, 1e-6);
  EXPECT_NEAR(chain->GetDuctPart(10)->GetAxisPoint2()[2], 0, 1e-6);

  // One segment cannot divide the turn: refused, the chain kept.
  EditInWindow(window, "Segments", "1");
  // Both the generator's piece count and the chain are checked, so a refused value may not linger
  // in the input either.
  EXPECT_EQ(chute->Generator().Pieces(), 10);
  EXPECT_EQ(chute->Generated()->PartCount(), 10);
}
