/*
 * Checks the shape creators from the New library entry through to the part that ends up in a
 * design window. The tests open a window by entry name, or call a registered creator directly,
 * then cast the design's parts to their concrete types and compare dimensions in millimetres and
 * in inches. They also draw, shade and unfold the shapes, and edit a width through the parameter
 * editor. The wizard tests either swap the static wizard runner for a lambda or drive the real
 * modal form, and the fixture puts the runner back afterwards. Where a creator does not return its
 * window, the list of windows has to be taken before the call so that the new one can be told
 * apart.
 */
#include "ShapeTestSupport.h"
#include "SpecialWindowFixture.h"
#include "duct/KelSpecialForm.h"
#include "foundation/KelMath.h"
#include "model/KelArcPolygonEntity.h"
#include "model/KestTransformedPart.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelEllipsePart.h"
#include "shapes/KelHelix.h"
#include "shapes/KelOvalPart.h"
#include "shell/KelStartLog.h"
#include "special/KelShapeCreators.h"
#include "ui/KelDimensionEditor.h"
#include "ui/KelPropertyEditor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace special_window_test;

namespace {

// One row of the table that drives the entry tests. Parts is the exact part count of the opened
// design and also the upper bound of the loops over its parts, so it must match what the creator
// adds.
struct ShapeCreatorEntry {
  const char* Name;
  const char* Description;
  const char* HelpKeyword;
  int Parts;
};

// The four shapes' New entries under Special, what each opens.
constexpr ShapeCreatorEntry kShapeCreatorEntries[] = {
    {"Create Ellipse", "Create a parametric ellipse that is parallel ended, but can skewed/oblique", "SpecialEllipse",
     1},
    {"Create Asymmetric Oval", "Create a parametric oval with opposite ends and sides of differing radius.",
     "SpecialOval", 1},
    {"Create Symmetric Oval", "Create a parametric oval with opposite ends and sides of equal radius.", "SpecialOval",
     1},
    {"Create Helix Chute", "Create a helix spiral chute", "", 3},
};

// The New library's entries of that name.
std::vector<const TklStartLog*> NewEntriesNamed(const std::string& name) {
  // Collects all matches instead of stopping at the first, so that an entry registered twice shows
  // up as a size of 2 and one that is not registered as 0.
  std::vector<const TklStartLog*> found;
  const TklStartLogLibrary& library = TklStartLogLibrary::NewLibrary();
  for (int i = 0; i < library.EntryCount(); ++i)
    if (library.EntryAt(i)->Name() == name) found.push_back(library.EntryAt(i));
  return found;
}

}  // namespace

// The wizard runner is static state shared by all tests. It is saved on construction and restored
// in the destructor, which also runs when an ASSERT leaves a test early, so a lambda capturing a
// finished test's locals is not left installed.
class ShapeCreatorsTest : public SpecialWindowFixture {
 protected:
  ShapeCreatorsTest() : wizard_(TklShapeCreators::GetWizardRunner()) {}
  ~ShapeCreatorsTest() override { TklShapeCreators::SetWizardRunner(wizard_); }

  // Const, so a test that replaces the static runner cannot overwrite the saved one.
  const TklShapeCreators::WizardRunner wizard_;

  // Walks the command registry and returns the first object that casts to Creator, or null if
  // there is none. A class derived from Creator would match too, and registry order decides
  // between several.
  template <class Creator>
  static Creator* Registered() {
    TklCommandGroup& registry = TklCommandGroup::Registry();
    for (int i = 0; i < registry.Count(); ++i)
      if (auto* creator = dynamic_cast<Creator*>(registry.At(i))) return creator;
    return nullptr;
  }
  // Folds three failures into one null: no window, a part count other than 1, or a part of another
  // type. Callers therefore need one null check, and may pass the result of a creation that
  // failed. Parts are numbered from 1.
  template <class Part>
  static Part* OnlyPart(TMDICADChild* window) {
    return window && window->GetDesign()->PartCount() == 1 ? dynamic_cast<Part*>(window->GetDesign()->GetPart(1))
                                                          : nullptr;
  }
};

TEST_F(ShapeCreatorsTest, EachShapesEntryUnderSpecialOpensItsDesignInASpecialWindow) {
  for (const ShapeCreatorEntry& entry : kShapeCreatorEntries) {
    SCOPED_TRACE(entry.Name);
    // The lookup reads the library itself, while the window below is opened by name through the
    // start offer, so both routes to the entry are covered.
    const std::vector<const TklStartLog*> logs = NewEntriesNamed(entry.Name);
    // Must be an ASSERT, because logs[0] is read next. A failure here also ends the test for the
    // remaining rows.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]->Description(), entry.Description);
    EXPECT_TRUE(logs[0]->InCategory(TklStartCategory::Special()));
    std::shared_ptr<StartOffer> offer;
    TMDICADChild* window = CreateFromStart(entry.Name, &offer);
    ASSERT_NE(window, nullptr);
    // Guards the index 2 used on both Tabs and Lines. The two lists run in parallel: Lines[2]
    // holds the entries listed under the tab named by Tabs[2].
    ASSERT_EQ(offer->Tabs.size(), 3u);
    EXPECT_EQ(offer->Tabs[2], "Special");
    const std::vector<std::string>& special = offer->Lines[2];
    EXPECT_NE(std::find(special.begin(), special.end(), entry.Name), special.end());
    EXPECT_EQ(window->GetComponentFrame(), Frame());
    EXPECT_EQ(window->HelpKeyword(), entry.HelpKeyword);
    // Stops before the loop if the count differs, since GetPart is called for 1 to entry.Parts.
    ASSERT_EQ(window->GetDesign()->PartCount(), entry.Parts);
    // The design and each part as its own special part; the window is
    // closed without a question for the next entry.
    for (int i = 1; i <= entry.Parts; ++i)
      EXPECT_NE(dynamic_cast<ShapeSpecialPartyp*>(window->GetDesign()->GetPart(i)), nullptr) << i;
    CloseWindow(window);
  }
}

TEST_F(ShapeCreatorsTest, EachShapeIsDrawnShadedAndUnfoldedFromItsWindow) {
  for (const ShapeCreatorEntry& entry : kShapeCreatorEntries) {
    SCOPED_TRACE(entry.Name);
    TMDICADChild* window = CreateFromStart(entry.Name);
    ASSERT_NE(window, nullptr);
    // The menu items below are found by name and not through this window, so activating it is what
    // ties their clicks to this design.
    Activate(window);
    Assemblytyp* design = window->GetDesign();
    ASSERT_TRUE(Item("OutlineAll1")->Enabled());
    Item("OutlineAll1")->Click();
    for (int i = 1; i <= design->PartCount(); ++i) {
      Partyp* part = design->GetPart(i);
      // Outlining switches each part to its stored representation. The weld step further down is
      // told apart by the requested index, so the two checks show that the commands really change
      // what is displayed.
      EXPECT_EQ(part->GetShownRepresentationIndex(), part->GetStoredRepresentationIndex()) << i;
      ShapePointStream outline;
      part->DrawRepresentation(outline);
      // At least the closed outline of the fewest lines, the chute's 37
      // (540 degrees in steps of 15): both ends of each and the return.
      EXPECT_GE(outline.Points.size(), 2u * 37 + 1) << i;
      EXPECT_TRUE(outline.AllFinite()) << i;
    }
    ASSERT_TRUE(Item("WeldAll1")->Enabled());
    Item("WeldAll1")->Click();
    for (int i = 1; i <= design->PartCount(); ++i) {
      Partyp* part = design->GetPart(i);
      EXPECT_EQ(part->GetShownRepresentationIndex(), part->GetRequestedRepresentationIndex()) << i;
      // Shaded: one face between each pair of lines.
      ShapePointStream surface;
      part->Draw(surface);
      EXPECT_GT(surface.Faces, 20) << i;
      EXPECT_TRUE(surface.AllFinite()) << i;
      // Its development, as a layout shows it: a pattern part for each
      // piece it is cut into (the chute's base is two).
      TklParts unfolded;
      // Each part is unfolded in a layout of its own, so the piece count below belongs to that
      // part alone.
      unfolded.AddPart(part);
      std::unique_ptr<LayoutAssemblytyp> layout = LayoutAssemblytyp::CreateFromParts(unfolded);
      ASSERT_GE(layout->PartCount(), 1) << i;
      for (int piece = 1; piece <= layout->PartCount(); ++piece) {
        auto* flat = dynamic_cast<SourcePatternPartyp*>(layout->GetPart(piece));
        ASSERT_NE(flat, nullptr) << i;
        ShapePointStream developed;
        flat->DrawContent(developed);
        // The division is in integers and shares the minimum among the pieces: a single piece
        // needs more than 40 points, while each of two pieces needs more than 20.
        EXPECT_GT(developed.Points.size(), 40u / layout->PartCount()) << i;
        EXPECT_TRUE(developed.AllFinite()) << i;
        // Compared exactly, without a tolerance: a developed pattern has to lie in the plane Z =
        // 0.
        for (const TqmPointRec& p : developed.Points) EXPECT_EQ(p.Z, 0) << i;
      }
    }
    CloseWindow(window);
  }
}

TEST_F(ShapeCreatorsTest, TheEllipseIsTheUntwistedMillimetreDuctNamedEllipse) {
  TMDICADChild* window = CreateFromStart("Create Ellipse");
  auto* ellipse = OnlyPart<EllipsePartyp>(window);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(window->GetDesign()->GetDescription(), "Ellipse");
  EXPECT_FALSE(ellipse->IsTwisted());
  // The ellipse numbers its sections from 0: 0 is the near end and 1 the far end.
  EXPECT_DOUBLE_EQ(ellipse->Width(0), 205);
  EXPECT_DOUBLE_EQ(ellipse->Height(0), 118);
  // The far width is not a figure of its own but follows from this height: 205 / 118 * 98 is about
  // 170.25. Writing 205.0 keeps the division out of integers, where 205 / 118 would give 1 and the
  // result 98.
  EXPECT_DOUBLE_EQ(ellipse->Height(1), 98);
  // Untwisted: the far section keeps the near proportions.
  EXPECT_DOUBLE_EQ(ellipse->Width(1), 205.0 / 118 * 98);
  EXPECT_DOUBLE_EQ(ellipse->GetLength(), 182);
  // Increments are held in radians, so 15 degrees is about 0.2618. The small tolerance allows for
  // rounding in the conversion.
  EXPECT_NEAR(ellipse->GetRadialIncrement(), DegreesToRadians(15), 1e-12);
  EXPECT_NEAR(ellipse->GetFiniteIncrement(), DegreesToRadians(1), 1e-12);
}

TEST_F(ShapeCreatorsTest, TheOvalsAreTheirMillimetreDuctsNamedOval) {
  struct OvalCase {
    const char* Entry;
    bool Symmetric;
    // Expected values in the order Radius1, Radius2, Width, Arc1, Arc2. Arc1 is signed: the
    // asymmetric oval has -300 where the symmetric one has 250.
    double R1, R2, D, B1, B2;
  };
  for (const OvalCase& c : {OvalCase{"Create Asymmetric Oval", false, 50, 100, 250, -300, 250},
                            OvalCase{"Create Symmetric Oval", true, 50, 50, 250, 250, 250}}) {
    SCOPED_TRACE(c.Entry);
    TMDICADChild* window = CreateFromStart(c.Entry);
    auto* oval = OnlyPart<OvalPartyp>(window);
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(window->GetDesign()->GetDescription(), "Oval");
    EXPECT_EQ(oval->IsSymmetric(), c.Symmetric);
    // The oval numbers its sections 1 and 2, unlike the ellipse's 0 and 1. Both sections are
    // expected to have the same values, so the duct does not taper.
    for (int section : {1, 2}) {
      EXPECT_DOUBLE_EQ(oval->SectionValue(section, OvalPartyp::Radius1), c.R1) << section;
      EXPECT_DOUBLE_EQ(oval->SectionValue(section, OvalPartyp::Radius2), c.R2) << section;
      EXPECT_DOUBLE_EQ(oval->SectionValue(section, OvalPartyp::Width), c.D) << section;
      EXPECT_DOUBLE_EQ(oval->SectionValue(section, OvalPartyp::Arc1), c.B1) << section;
      EXPECT_DOUBLE_EQ(oval->SectionValue(section, OvalPartyp::Arc2), c.B2) << section;
    }
    EXPECT_DOUBLE_EQ(oval->GetLength(), 200);
    EXPECT_NEAR(oval->GetRadialIncrement(), DegreesToRadians(15), 1e-12);
    CloseWindow(window);
  }
}

TEST_F(ShapeCreatorsTest, TheHelixChuteIsItsThreePartsOnOneDesignerInAHelixChuteWindow) {
  TMDICADChild* window = CreateFromStart("Create Helix Chute");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Helix Chute Design");
  const Assemblytyp* design = window->GetDesign();
  ASSERT_EQ(design->PartCount(), 3);
  // Indexed from 0 while parts count from 1, hence the i - 1 here and for Kind: part 1 is kind 0,
  // "Base".
  const char* names[] = {"Base", "Inner Side", "Outer Side"};
  TklHelixDesigner* designer = nullptr;
  for (int i = 1; i <= 3; ++i) {
    auto* part = dynamic_cast<HelixBasePartyp*>(design->GetPart(i));
    ASSERT_NE(part, nullptr) << i;
    EXPECT_EQ(part->Kind(), i - 1);
    EXPECT_EQ(part->GetName(), names[i - 1]);
    // The first part supplies the reference designer and the later ones are compared with it,
    // which proves they share one object and not three equal copies.
    if (!designer) designer = part->Designer();
    EXPECT_EQ(part->Designer(), designer) << i;
  }
  ASSERT_NE(designer, nullptr);
  // One use for each part. The raw pointer held by this test does not add to the count.
  EXPECT_EQ(designer->UseCount(), 3);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::InnerBottomRadius), 500);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OuterTopRadius), 1500);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::Rise), 2800);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::InnerTopHeight), 250);
  // 540 degrees is one and a half turns. It must not be reduced to 180, which would describe a
  // different chute.
  EXPECT_NEAR(designer->Value(TklHelixDesigner::TurnAngle), DegreesToRadians(540), 1e-12);
  EXPECT_NEAR(designer->Value(TklHelixDesigner::Tilt), DegreesToRadians(30), 1e-12);
  EXPECT_EQ(designer->Value(TklHelixDesigner::Direction), TklHelixDesigner::kAnticlockwise);
}

TEST_F(ShapeCreatorsTest, InAnInchDesignEveryCreatorsLengthsAreItsMillimetresOver25Point4) {
  // Needs a name so that it lives until the end of the test; an unnamed temporary would be
  // destroyed at the end of this statement. It stands before the first creation because the
  // designs opened below are expected in inches.
  InchDesignScope inches;
  TMDICADChild* window = CreateFromStart("Create Ellipse");
  auto* ellipse = OnlyPart<EllipsePartyp>(window);
  ASSERT_NE(ellipse, nullptr);
  // A worked figure beside the formula on the next line: 205 / 25.4 is 8.07087, which rounds to
  // 8.0709. The tolerance of 5e-5 is half a unit in the last decimal given.
  EXPECT_NEAR(ellipse->Width(0), 8.0709, 5e-5);
  EXPECT_DOUBLE_EQ(ellipse->Width(0), 205 / 25.4);
  EXPECT_DOUBLE_EQ(ellipse->Height(1), 98 / 25.4);
  EXPECT_DOUBLE_EQ(ellipse->GetLength(), 182 / 25.4);
  // Angles are not lengths, so the increment stays at 15 degrees and is not divided by 25.4.
  EXPECT_NEAR(ellipse->GetRadialIncrement(), DegreesToRadians(15), 1e-12);
  CloseWindow(window);

  for (const char* entry : {"Create Asymmetric Oval", "Create Symmetric Oval"}) {
    window = CreateFromStart(entry);
    auto* oval = OnlyPart<OvalPartyp>(window);
    ASSERT_NE(oval, nullptr) << entry;
    EXPECT_DOUBLE_EQ(oval->SectionValue(2, OvalPartyp::Width), 250 / 25.4) << entry;
    EXPECT_DOUBLE_EQ(oval->SectionValue(1, OvalPartyp::Radius1), 50 / 25.4) << entry;
    EXPECT_DOUBLE_EQ(oval->GetLength(), 200 / 25.4) << entry;
    EXPECT_NEAR(oval->GetFiniteIncrement(), DegreesToRadians(1), 1e-12) << entry;
    CloseWindow(window);
  }

  window = CreateFromStart("Create Helix Chute");
  ASSERT_NE(window, nullptr);
  const TklHelixDesigner* designer = dynamic_cast<HelixBasePartyp*>(window->GetDesign()->GetPart(1))->Designer();
  // 2800 / 25.4 is 110.2362, within the tolerance of the rounded figure. The designer pointer came
  // from a part of this window's design, so its values are read before the window is closed.
  EXPECT_NEAR(designer->Value(TklHelixDesigner::Rise), 110.236, 5e-4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::Rise), 2800 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OuterBottomRadius), 1500 / 25.4);
  EXPECT_DOUBLE_EQ(designer->Value(TklHelixDesigner::OuterTopHeight), 250 / 25.4);
  EXPECT_NEAR(designer->Value(TklHelixDesigner::TurnAngle), DegreesToRadians(540), 1e-12);
  CloseWindow(window);

  auto* oval = Registered<TklAsymmetricOvalCreator>();
  ASSERT_NE(oval, nullptr);
  // Taken before the call so that NewWindow can pick out the window that was added. That window
  // must be the same one the creator returns.
  const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
  window = oval->CreateArcPolygonInWindow();
  EXPECT_EQ(window, NewWindow(before));
  auto* polygon = OnlyPart<EntityPartyp>(window);
  ASSERT_NE(polygon, nullptr);
  auto* entity = dynamic_cast<TklArcPolygonEntity*>(polygon->GetEntity());
  ASSERT_NE(entity, nullptr);
  // Radius and position are both lengths and both scale: 300 mm becomes about 11.811 and 150 mm
  // about 5.906.
  EXPECT_NEAR(entity->Polygon().Vertex(0)->Radius(), 300 / 25.4, 1e-9);
  EXPECT_NEAR(entity->Polygon().Vertex(1)->Point().Y, 150 / 25.4, 1e-9);
  CloseWindow(window);

  // The wizard's OK: its part opens in a window of its own.
  TklShapeCreators::SetWizardRunner(
      [](const std::string&, const std::string&, std::unique_ptr<SpecialPartyp> part) { return part; });
  ASSERT_NE(Registered<TklEllipseCreator>(), nullptr);
  const std::vector<TMDICADChild*> beforeWizard = DesignWindowsClosedFreed();
  // The runner set above hands back the part it was given, which counts as OK and gives 1.
  // RunWizard returns only that number, so the window has to be found through the earlier list.
  EXPECT_EQ(Registered<TklEllipseCreator>()->RunWizard(), 1);
  auto* wizardEllipse = OnlyPart<EllipsePartyp>(NewWindow(beforeWizard));
  ASSERT_NE(wizardEllipse, nullptr);
  EXPECT_TRUE(wizardEllipse->IsTwisted());
  EXPECT_DOUBLE_EQ(wizardEllipse->Width(0), 200 / 25.4);
  // Being twisted, the wizard's ellipse has a far width of its own, 165 mm or about 6.496 inches,
  // and not one scaled from the near section.
  EXPECT_DOUBLE_EQ(wizardEllipse->Width(1), 165 / 25.4);
  EXPECT_DOUBLE_EQ(wizardEllipse->GetLength(), 182 / 25.4);
  EXPECT_NEAR(wizardEllipse->GetRadialIncrement(), DegreesToRadians(15), 1e-12);
}

TEST_F(ShapeCreatorsTest, TheEllipseWizardEditsATwistedDuctUnderItsCaptionAndHelp) {
  auto* creator = Registered<TklEllipseCreator>();
  ASSERT_NE(creator, nullptr);
  // No wizard to run: nothing opens and the answer is Cancel's.
  TklShapeCreators::SetWizardRunner(nullptr);
  EXPECT_EQ(creator->RunWizard(), 0);

  // Declared outside the lambda, which fills them by reference, so they can be examined after
  // RunWizard has returned.
  std::string caption, help;
  std::unique_ptr<SpecialPartyp> edited;
  TklShapeCreators::SetWizardRunner(
      [&](const std::string& c, const std::string& h, std::unique_ptr<SpecialPartyp> part) {
        caption = c;
        help = h;
        // Takes ownership of the part, which keeps it alive for the checks below. The empty
        // pointer returned next is the runner's way of saying Cancel, and RunWizard answers it
        // with 0.
        edited = std::move(part);
        return std::unique_ptr<SpecialPartyp>();
      });
  EXPECT_EQ(creator->RunWizard(), 0);
  EXPECT_EQ(caption, "Ellipse Wizard");
  EXPECT_EQ(help, "SpecialEllipse");
  auto* ellipse = dynamic_cast<EllipsePartyp*>(edited.get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_TRUE(ellipse->IsTwisted());
  // The figures show that the far width is independent: scaled from the near section it would be
  // 200 / 118 * 98, about 166.10, and not 165.
  EXPECT_DOUBLE_EQ(ellipse->Width(0), 200);
  EXPECT_DOUBLE_EQ(ellipse->Height(0), 118);
  EXPECT_DOUBLE_EQ(ellipse->Width(1), 165);
  EXPECT_DOUBLE_EQ(ellipse->Height(1), 98);
  EXPECT_DOUBLE_EQ(ellipse->GetLength(), 182);
  // The wizard alone shows the part: no window opens.
  EXPECT_TRUE(DesignWindows().empty());
}

TEST_F(ShapeCreatorsTest, TheAsymmetricOvalsOtherEntryOpensItsArcPolygonOfTwoCircles) {
  auto* creator = Registered<TklAsymmetricOvalCreator>();
  ASSERT_NE(creator, nullptr);
  // Called on the creator itself, as this design is not reached through the oval's entry name used
  // in the other tests.
  TMDICADChild* window = creator->CreateArcPolygonInWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->HelpKeyword(), "SpecialOval");
  EXPECT_EQ(window->GetDesign()->GetDescription(), "Oval");
  auto* part = OnlyPart<EntityPartyp>(window);
  ASSERT_NE(part, nullptr);
  auto* entity = dynamic_cast<TklArcPolygonEntity*>(part->GetEntity());
  ASSERT_NE(entity, nullptr);
  const TklArcPolygon& polygon = entity->Polygon();
  ASSERT_EQ(polygon.VertexCount(), 2);
  // The circles lie on the Y axis with centres 300 apart. That is more than the difference of
  // their radii, 300 - 100 = 200, so neither contains the other and straight lines can touch both.
  EXPECT_NEAR(polygon.Vertex(0)->Point().Y, -150, 1e-9);
  EXPECT_NEAR(polygon.Vertex(0)->Radius(), 300, 1e-9);
  EXPECT_NEAR(polygon.Vertex(1)->Point().Y, 150, 1e-9);
  EXPECT_NEAR(polygon.Vertex(1)->Radius(), 100, 1e-9);
  // Two vertices make a closed polygon with two bridges, one each way between the circles, and
  // both must be straight.
  EXPECT_TRUE(entity->BridgeIsLine(0));
  EXPECT_TRUE(entity->BridgeIsLine(1));
}

TEST_F(ShapeCreatorsTest, AWidthEditedInTheWindowsParameterEditorResizesBothSections) {
  TMDICADChild* window = CreateFromStart("Create Ellipse");
  auto* ellipse = OnlyPart<EllipsePartyp>(window);
  ASSERT_NE(ellipse, nullptr);
  // The main window's parameter editor on the window's panel, as the
  // active window lends it.
  TklDimensionEditor* editor = form_->ParameterEditor();
  ASSERT_NE(editor, nullptr);
  // Gives the editor its dimension source, which is asserted next and dereferenced after that.
  window->GetDesignPanel()->SetDimensionEditor(editor);
  ASSERT_NE(editor->GetDimensionSource(), nullptr);
  TklDimensionEntity* width = ShapeDimensions(*editor->GetDimensionSource()).Find("End1/Width");
  ASSERT_NE(width, nullptr);
  // Read before the edit, because the same part is changed in place and the old value would be
  // gone.
  const double farWidth = ellipse->Width(1);
  editor->SelectDimension(width);
  TklPlatformEdit* edit = editor->Editor()->InPlaceEdit();
  edit->SetText("410");
  // Setting the text only fills the edit box; the Return key commits it to the dimension.
  TklPlatformInput::SendKey(edit, KeyReturn);
  // 410 is twice the original 205, so the far width is expected to double as well, from about
  // 170.25 to 340.51, while the height stays as it was.
  EXPECT_DOUBLE_EQ(ellipse->Width(0), 410);
  // Untwisted, the far section follows with its own scale.
  EXPECT_NEAR(ellipse->Width(1), 2 * farWidth, 1e-9);
  EXPECT_DOUBLE_EQ(ellipse->Height(0), 118);
}

TEST_F(ShapeCreatorsTest, TheEllipseWizardOpensTheSpecialDesignWizardOnTheTwistedDuctAndCancelAnswersZero) {
  auto* creator = Registered<TklEllipseCreator>();
  ASSERT_NE(creator, nullptr);
  std::string caption, help;
  // Starts false, so the test fails if the callback never runs or the form holds a part that is
  // not an ellipse.
  bool twisted = false;
  // Has to be set up before RunWizard, which does not return until the modal form is closed. No
  // runner is replaced in this test, so the one already installed shows the form.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    // A cast to a reference throws std::bad_cast if some other form is shown, where a pointer cast
    // would give null.
    auto& form = dynamic_cast<TSpecialForm&>(shown);
    caption = form.Caption();
    help = form.GetHelpKeywordCurrent();
    auto* ellipse = dynamic_cast<EllipsePartyp*>(form.GetSpecialPart());
    twisted = ellipse && ellipse->IsTwisted();
    // Ends the modal form. What the test needs has been copied into locals by now, and is checked
    // once RunWizard has returned.
    dynamic_cast<TklPlatformButton*>(form.FindComponent("CancelButton"))->Click();
  });
  EXPECT_EQ(creator->RunWizard(), 0);
  EXPECT_EQ(caption, "Ellipse Wizard");
  EXPECT_EQ(help, "SpecialEllipse");
  EXPECT_TRUE(twisted);
  EXPECT_TRUE(DesignWindows().empty());
}

TEST_F(ShapeCreatorsTest, TheEllipseWizardsOKOpensTheEllipseAsEditedInASpecialWindow) {
  auto* creator = Registered<TklEllipseCreator>();
  ASSERT_NE(creator, nullptr);
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    auto& form = dynamic_cast<TSpecialForm&>(shown);
    // The editor shows what the view last painted.
    TklPlatformApplication::ProcessMessages();
    TklDimensionEditor* editor = form.DimensionEditor();
    ASSERT_NE(editor->GetDimensionSource(), nullptr);
    TklDimensionEntity* width = ShapeDimensions(*editor->GetDimensionSource()).Find("End1/Width");
    ASSERT_NE(width, nullptr);
    editor->SelectDimension(width);
    TklPlatformEdit* edit = editor->Editor()->InPlaceEdit();
    edit->SetText("260");
    TklPlatformInput::SendKey(edit, KeyReturn);
    // Clicked after Return has committed the width, so the part handed back carries the edit.
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OKButton"))->Click();
  });
  // The callback above is only stored at this point. The list is taken before RunWizard opens the
  // new window.
  const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
  EXPECT_EQ(creator->RunWizard(), 1);
  TMDICADChild* window = NewWindow(before);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetComponentFrame(), Frame());
  EXPECT_EQ(window->HelpKeyword(), "SpecialEllipse");
  EXPECT_EQ(window->GetDesign()->GetDescription(), "Ellipse");
  auto* ellipse = OnlyPart<EllipsePartyp>(window);
  ASSERT_NE(ellipse, nullptr);
  // Twisted: the far section keeps its own size.
  EXPECT_TRUE(ellipse->IsTwisted());
  // Only the near width takes the edit. An untwisted ellipse would have gone to 260 / 118 * 98,
  // about 215.93, at the far end, where this one stays at 165.
  EXPECT_DOUBLE_EQ(ellipse->Width(0), 260);
  EXPECT_DOUBLE_EQ(ellipse->Width(1), 165);
  EXPECT_DOUBLE_EQ(ellipse->Height(1), 98);
  EXPECT_DOUBLE_EQ(ellipse->GetLength(), 182);
}
