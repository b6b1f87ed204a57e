/*
 * Runs the special design wizard as a modal form and checks what it previews, what it answers and
 * what it does to the duct design. A test arms DriveWizard first and then starts the operation,
 * because the form is run to its end inside that call. While the form is open, the armed hook
 * plays the test's steps, notes the caption, preview and design in a shared WizardSeen, and clicks
 * the control that ends the form. Snapshot turns the design into text, so that the states before,
 * during and after a run can be compared. One fixture offers an elbow for the segmented bend, the
 * other a tee for the axial copy.
 */
#include "DimensionTyping.h"
#include "DuctWindowFixture.h"
#include "drawing/KelView.h"
#include "duct/KelDuctAxialCopyCommand.h"
#include "duct/KelSpecialForm.h"
#include "model/KestSpecial.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shapes/KelLobsterPart.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace special_wizard_test {

// Straight-line distance between two points. Comparing it with 0 checks all three coordinates in
// one expectation.
double Apart(const TqmXYZArray& a, const TqmXYZArray& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Part A runs along X into the corner at the origin, part B leaves it along
// Y; each 1000 long with 300-diameter ends, and each with a neighbour at its
// far end: parts 1 (before A), 2 (A), 3 (B) and 4 (after B).
void BuildElbow(Ductsetyp& design) {
  // Parts are numbered from 1 in the order they are added, and the tests rely on those numbers. In
  // the link calls true goes with the end of the earlier part and false with the start of the
  // later one: part 1's end and part 2's start meet at (-1000, 0, 0).
  design.AddPart(WeldFixturePart({-1300, 0, 0}, {-1000, 0, 0}, 300));
  design.AddPart(WeldFixturePart({-1000, 0, 0}, {0, 0, 0}, 300));
  design.AddPart(WeldFixturePart({0, 0, 0}, {0, 1000, 0}, 300));
  design.AddPart(WeldFixturePart({0, 1000, 0}, {0, 1300, 0}, 300));
  EXPECT_FALSE(design.LinkPartEnds(1, true, 2, false));
  EXPECT_FALSE(design.LinkPartEnds(2, true, 3, false));
  EXPECT_FALSE(design.LinkPartEnds(3, true, 4, false));
}

// What the design holds, to see that a run left it exactly as it was: each
// part's ID, axis and end diameters, and which parts are linked.
std::string Snapshot(const Ductsetyp& design) {
  // Numbers go through std::to_string, which writes six decimals, so two snapshots are equal when
  // the values agree to that precision.
  std::string text;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp& part = *design.GetDuctPart(i);
    text += std::to_string(part.GetID());
    for (const TqmXYZArray& p : {part.GetAxisPoint0(), part.GetAxisPoint1(), part.GetAxisPoint2()})
      for (double v : p) text += " " + std::to_string(v);
    text += " d " + std::to_string(part.Diameter(0)) + " " + std::to_string(part.Diameter(1));
    // Every pair is asked about both ways round, so a link between 2 and 3 is looked for on the
    // line of part 2 and again on that of part 3.
    for (int j = 1; j <= design.PartCount(); ++j)
      if (j != i && design.ArePartIndexesLinked(i, j)) text += " ~" + std::to_string(j);
    text += "\n";
  }
  return text;
}

// Types the value into the wizard's row of the dimension and accepts it.
void TypeInto(TSpecialForm& form, const std::string& name, const std::string& value) {
  TypeIntoDimension(form.DimensionEditor(), name, value);
}

// What the wizard showed when it ran.
struct WizardSeen {
  std::string caption;
  // Stays -1 when the hook never ran or the form had no generated design, which keeps both apart
  // from an empty design with 0 parts.
  int previewParts = -1;
  // Taken after the steps and before the ending click, so it shows whether work in the open wizard
  // reached the real design.
  std::string designDuring;
  // Tests check this before they trust the other fields, which keep their defaults if no form was
  // shown.
  bool ran = false;
};

// Runs the next wizard: the steps, then the button (or the menu item) that
// ends it.
std::shared_ptr<WizardSeen> DriveWizard(const Ductsetyp& design, const char* ending,
                                        std::function<void(TSpecialForm&)> steps = {}) {
  // Shared with the hook, because this function returns before the form opens: the hook fills the
  // record later and the test reads it after that.
  auto seen = std::make_shared<WizardSeen>();
  // The design is held by reference and must outlive the hook, while the steps are copied in. The
  // ending is kept as a bare pointer, which suits the string literals passed here.
  TklPlatformModalDriver::DriveNextForm([seen, &design, ending, steps](TklPlatformForm& shown) {
    // A cast to a reference throws if some other form is shown, so a wrong form cannot pass for
    // the wizard.
    auto& form = dynamic_cast<TSpecialForm&>(shown);
    seen->ran = true;
    seen->caption = form.Caption();
    if (steps) steps(form);
    const Assemblytyp* generated = form.GetGeneratedDesign();
    seen->previewParts = generated ? generated->PartCount() : -1;
    seen->designDuring = Snapshot(design);
    // Wrapping the name in std::string compares the text and not the pointers. Close1 is a menu
    // item and is reached through MenuItem; the other endings are buttons found by component name.
    if (std::string(ending) == "Close1") {
      form.MenuItem(ending)->Click();
    } else {
      dynamic_cast<TklPlatformButton*>(form.FindComponent(ending))->Click();
    }
  });
  return seen;
}

class LobsterWizardTest : public ::testing::Test {
 protected:
  LobsterWizardTest() {
    // The parts go straight into the design and not through the manager, so RefreshParts comes
    // before the selection of parts 2 and 3, the two that meet at the corner.
    BuildElbow(window.design);
    window.manager->RefreshParts();
    window.Select({2, 3});
  }
  DuctWindow window;
};

TEST_F(LobsterWizardTest, CreateLobsterIsEnabledForTwoLinkedPartsAndCancelOrCloseLeaveTheDesign) {
  TklOperation* create = window.Operation("CreateLobster");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->GetCondition()->Name(), "canCreateLobster");
  EXPECT_TRUE(create->GetCondition()->Evaluate());
  // Taken once for both endings, so the second round also shows that the first one left nothing
  // behind.
  const std::string before = Snapshot(window.design);
  for (const char* ending : {"CancelButton", "Close1"}) {
    auto seen = DriveWizard(window.design, ending);
    create->Execute();
    ASSERT_TRUE(seen->ran) << ending;
    EXPECT_EQ(seen->caption, "Segmented Bend Design Wizard");
    // The preview holds the bend: the two parts replaced by five segments.
    EXPECT_EQ(seen->previewParts, 2 + 5) << ending;
    EXPECT_EQ(seen->designDuring, before) << ending;
    EXPECT_EQ(Snapshot(window.design), before) << ending;
  }
  // Both armed hooks were used up, so none is left over to catch a form opened by a later test.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

// Runs the form directly instead of through the operation, which makes the return value of
// ExecuteWizard visible.
TEST_F(LobsterWizardTest, TheWizardAnswersOneAfterOkAndZeroAfterCancelOrClose) {
  struct Row {
    const char* ending;
    int result;
  };
  for (const Row& row : {Row{"CancelButton", 0}, Row{"Close1", 0}, Row{"OKButton", 1}}) {
    auto* form = TklMessengerForm::Create<TSpecialForm>(nullptr);
    // The general caption holds until a special part is set; run through CreateLobster, the same
    // form reads "Segmented Bend Design Wizard".
    EXPECT_EQ(form->Caption(), "Special Design Wizard");
    auto bend = std::make_unique<LobsterPartyp>();
    bend->SetDuctDesign(&window.design);
    bend->SetPartB(window.Part(3));
    bend->SetPartA(window.Part(2));
    // Ownership of the bend passes to the form here, and the local pointer is null afterwards.
    form->SetSpecialPart(std::move(bend));
    auto seen = DriveWizard(window.design, row.ending);
    EXPECT_EQ(form->ExecuteWizard(), row.result) << row.ending;
    EXPECT_TRUE(seen->ran) << row.ending;
    // Create hands out a raw pointer, so the form is released by hand in each round, after its
    // result has been read.
    TklMessengerForm::ReleaseForm(form);
    // The wizard itself never touches the design; only the caller applies.
    EXPECT_EQ(window.design.PartCount(), 4) << row.ending;
  }
}

TEST(SpecialWizard, OpensOnTheXYViewAndEachViewButtonShowsItsView) {
  auto* form = TklMessengerForm::Create<TSpecialForm>(nullptr);
  TklDesignCADPanel* panel = form->DesignPanel();
  // The view conditions are phrased as negatives: false from NotXYView means that the XY view is
  // showing.
  EXPECT_FALSE(panel->NotXYView(nullptr));
  // Pairs a button with the condition that must turn false after its click; the member pointer
  // lets one loop call a different method for each row.
  struct Row {
    TklPlatformToolButton* button;
    bool (TklDesignCADPanel::*isNot)(TklCondition*);
  };
  // XY comes last because the form opens on it. Clicked first, it would pass without doing
  // anything; after YZ it has a view to change.
  for (const Row& row : {Row{form->ISOToolButton, &TklDesignCADPanel::NotISOView},
                         Row{form->XZToolButton, &TklDesignCADPanel::NotXZView},
                         Row{form->YZToolButton, &TklDesignCADPanel::NotYZView},
                         Row{form->XYToolButton, &TklDesignCADPanel::NotXYView}}) {
    row.button->Click();
    EXPECT_FALSE((panel->*row.isNot)(nullptr)) << row.button->Name();
  }
  TklMessengerForm::ReleaseForm(form);
}

TEST_F(LobsterWizardTest, OkBuildsTheBendOfMaxRadiusBetweenTheFormerFarNeighbours) {
  auto seen = DriveWizard(window.design, "OKButton");
  window.Operation("CreateLobster")->Execute();
  ASSERT_TRUE(seen->ran);
  ASSERT_EQ(window.design.PartCount(), 2 + 5);
  // Parts 1 and 4 stayed; five segments run from one to the other.
  EXPECT_TRUE(window.design.ArePartIndexesLinked(1, 3));
  // Taking out parts 2 and 3 moves the former part 4 up to number 2, and the five segments follow
  // as 3 to 7. The last segment therefore links to part 2.
  EXPECT_TRUE(window.design.ArePartIndexesLinked(7, 2));
  // The bend begins where part A began and ends where part B ended, so it takes up the full 1000
  // of both legs and leaves no straight piece.
  EXPECT_NEAR(Apart(window.Part(3)->GetAxisPoint0(), {-1000, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(Apart(window.Part(7)->GetAxisPoint2(), {0, 1000, 0}), 0, 1e-9);
  for (int i = 3; i <= 7; ++i) EXPECT_TRUE(window.Part(i)->HasSection()) << i;
}

// Where the view looks and how large it shows it.
struct ViewPlace {
  TqmPointRec origin;
  double scale = 0;
};
ViewPlace PlaceOf(TSpecialForm& form) {
  TklView* view = form.DesignPanel()->GetCADSystem()->GetView();
  // Origin and scale are returned by value, so a place noted earlier stays as it was when the view
  // moves on.
  return {view->GetOrigin(), view->Scale()};
}

TEST_F(LobsterWizardTest, AnEditedParameterRegeneratesThePreviewZoomsItAgainAndOkBuildsThatBend) {
  // Filled by the steps through reference captures while Execute runs, and read after it returns.
  ViewPlace zoomed, panned, again;
  int previewBeforeEdit = -1;
  auto seen = DriveWizard(window.design, "OKButton", [&](TSpecialForm& form) {
    previewBeforeEdit = form.GetGeneratedDesign()->PartCount();
    zoomed = PlaceOf(form);
    // Moving the view away first means that a later match with the zoomed place has to come from
    // the edit.
    form.MenuItem("PanLeft1")->Click();
    panned = PlaceOf(form);
    TypeInto(form, "Segments", "3");
    again = PlaceOf(form);
  });
  window.Operation("CreateLobster")->Execute();
  ASSERT_TRUE(seen->ran);
  EXPECT_EQ(previewBeforeEdit, 2 + 5);
  EXPECT_EQ(seen->previewParts, 2 + 3);
  // The pan moved the view; the edit zoomed it back to the preview's extents.
  EXPECT_GT(std::abs(panned.origin.X - zoomed.origin.X), 1e-6);
  EXPECT_NEAR(again.origin.X, zoomed.origin.X, 1e-9);
  EXPECT_NEAR(again.origin.Y, zoomed.origin.Y, 1e-9);
  // The tolerance is relative, since the size of the scale depends on the view.
  EXPECT_NEAR(again.scale, zoomed.scale, 1e-12 * zoomed.scale);
  EXPECT_EQ(window.design.PartCount(), 2 + 3);
}

TEST_F(LobsterWizardTest, WeldAllWeldsThePreviewAndOutlineAllOutlinesIt) {
  auto seen = DriveWizard(window.design, "CancelButton", [](TSpecialForm& form) {
    // Welding comes first, so the outline check that follows starts from welded parts and shows
    // that the second item really cleared them.
    form.MenuItem("WeldAll1")->Click();
    const auto& generated = dynamic_cast<const Ductsetyp&>(*form.GetGeneratedDesign());
    for (int i = 1; i <= generated.PartCount(); ++i) EXPECT_TRUE(generated.GetDuctPart(i)->IsWelded()) << i;
    form.MenuItem("OutlineAll1")->Click();
    for (int i = 1; i <= generated.PartCount(); ++i) EXPECT_FALSE(generated.GetDuctPart(i)->IsWelded()) << i;
  });
  const std::string before = Snapshot(window.design);
  window.Operation("CreateLobster")->Execute();
  ASSERT_TRUE(seen->ran);
  EXPECT_EQ(Snapshot(window.design), before);
}

TEST_F(LobsterWizardTest, ABendThatCannotBeBuiltPreviewsTheDesignUnchangedAndOkAppliesNothing) {
  // Part 1 and part 3 are not linked to each other.
  window.Select({1, 3});
  EXPECT_FALSE(window.Operation("CreateLobster")->GetCondition()->Evaluate());
  const std::string before = Snapshot(window.design);
  auto seen = DriveWizard(window.design, "OKButton");
  // The operation's condition is false for this selection, so the manager is called directly to
  // reach the wizard. OK is pressed on a preview that still has the four original parts.
  window.manager->CreateLobsterBetweenSelected();
  ASSERT_TRUE(seen->ran);
  EXPECT_EQ(seen->previewParts, 4);
  EXPECT_EQ(Snapshot(window.design), before);
}

class AxialCopyWizardTest : public ::testing::Test {
 protected:
  // The tee: part 1 along X, the branch (part 2) ending on its body.
  AxialCopyWizardTest() {
    WeldFixtureDesign("tee", window.design);
    window.manager->RefreshParts();
    // PickAxis searches the manager's displayed and selectable entities, so the display is built
    // from the refreshed parts before a test starts.
    window.manager->RegenerateDisplay();
    window.Select({2});
  }
  // Starts the copy from the window's operation and picks part 1.
  void PickAxis() {
    // A wizard hook must be armed before this is called, because the pick at the end opens the
    // wizard. A failed ASSERT leaves this method but not the calling test, which is why callers go
    // on to check that the wizard ran.
    TklOperation* copy = window.Operation("AxialCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCondition()->Name(), "SelectActiveAndSingleSelectedAndAnyUnselected");
    ASSERT_TRUE(copy->GetCondition()->Evaluate());
    copy->Execute();
    auto* command = dynamic_cast<TklDuctAxialCopySelectAxisCommand*>(window.manager->GetCurrentCommand());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetName(), "Select Object Copy Axis");
    Partyp* main = window.design.GetPart(1);
    Partyp* branch = window.design.GetPart(2);
    // Builds a search predicate for one part, matching entities by the identity of their owner.
    const auto ownedBy = [](Partyp* part) { return [part](TklEntity& e) { return e.Owner() == part; }; };
    // Only the other parts can be picked; the part to copy is shown.
    EXPECT_EQ(FindEntityWhere<TklEntity>(window.manager->GetSelectableEntities(), ownedBy(branch)), nullptr);
    EXPECT_NE(FindEntityWhere<TklEntity>(window.manager->GetDisplayedEntities(), ownedBy(branch)), nullptr);
    TklEntity* axis = FindEntityWhere<TklEntity>(window.manager->GetSelectableEntities(), ownedBy(main));
    ASSERT_NE(axis, nullptr);
    ActionPick::Pick(window.Act(), axis);
  }
  DuctWindow window;
};

TEST_F(AxialCopyWizardTest, CancelLeavesTheDesignAndTheSelectionCommandRunsAgain) {
  const std::string before = Snapshot(window.design);
  auto seen = DriveWizard(window.design, "CancelButton");
  PickAxis();
  ASSERT_TRUE(seen->ran);
  EXPECT_EQ(seen->caption, "Axial Copy Wizard");
  // Nothing was typed, so this is the default of three copies beside the two parts of the tee.
  EXPECT_EQ(seen->previewParts, 2 + 3);
  EXPECT_EQ(seen->designDuring, before);
  EXPECT_EQ(Snapshot(window.design), before);
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
}

TEST_F(AxialCopyWizardTest, OkBuildsTheCopiesAskedForEachLinkedToTheAxisPart) {
  auto seen = DriveWizard(window.design, "OKButton", [](TSpecialForm& form) { TypeInto(form, "Copies", "2"); });
  PickAxis();
  ASSERT_TRUE(seen->ran);
  EXPECT_EQ(seen->previewParts, 2 + 2);
  ASSERT_EQ(window.design.PartCount(), 2 + 2);
  // The branch's free end (300, 300, 0) turned by 90 and 180 degrees about X.
  EXPECT_NEAR(Apart(window.Part(3)->GetAxisPoint0(), {300, 0, 300}), 0, 1e-9);
  EXPECT_NEAR(Apart(window.Part(4)->GetAxisPoint0(), {300, -300, 0}), 0, 1e-9);
  for (int i : {3, 4}) EXPECT_TRUE(window.design.ArePartIndexesLinked(i, 1)) << i;
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
}

TEST_F(AxialCopyWizardTest, APickOfThePartToCopyIsPassedOverAndEscapeMakesNothing) {
  TklOperation* copy = window.Operation("AxialCopy");
  copy->Execute();
  auto* command = dynamic_cast<TklDuctAxialCopySelectAxisCommand*>(window.manager->GetCurrentCommand());
  ASSERT_NE(command, nullptr);
  Partyp* branch = window.design.GetPart(2);
  // Looked up among the displayed entities, since the part to copy is not among the selectable
  // ones.
  TklEntity* shown = FindEntityWhere<TklEntity>(window.manager->GetDisplayedEntities(),
                                                [branch](TklEntity& e) { return e.Owner() == branch; });
  ASSERT_NE(shown, nullptr);
  ActionPick::Pick(window.Act(), shown);
  // No hook is armed here: the pick must leave the same command waiting, with no axis part taken
  // and no wizard opened.
  EXPECT_EQ(window.manager->GetCurrentCommand(), command);
  EXPECT_EQ(command->GetAxisPart(), nullptr);
  EXPECT_EQ(window.design.PartCount(), 2);
  // Escape ends the copy with nothing made.
  EXPECT_TRUE(window.manager->Escape());
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.manager->GetSelectCommand());
  EXPECT_EQ(window.design.PartCount(), 2);
}

}  // namespace special_wizard_test
