/*
 * Exercises the part designer form on small designs built in memory, checking the edited part and
 * what the form then shows. Several tests wrap the form in Designer and call its menu items,
 * panels and combo box directly; the rematch test instead opens it through a design manager's
 * EditCurrentPart. Modal dialogs are answered by hooks queued in TklPlatformModalDriver, so an
 * answer has to be queued before the call that opens its dialog. The design is a local declared
 * ahead of the Designer that borrows it, which makes the form let go of the design before it is
 * destroyed.
 */
#include "DuctTestSupport.h"
#include "DuctWindowFixture.h"
#include "duct/KelPartEditForm.h"
#include "duct/KelPartSectionCADPanel.h"
#include "model/KestSectionDesign.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformTextControls.h"
#include "shapes/KelAxialPart.h"
#include "shapes/KelNodePart.h"
#include "ui/KelNumericInputDlg.h"
#include "views/KelSectionCADPanel.h"
#include "views/KelSectionsPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The designer on a part of the design; freed with the fixture.
struct Designer {
  // The form gets its design first and a part of that design last, with the part page already
  // showing when the part arrives. The part number counts from 1.
  explicit Designer(Ductsetyp& design, int part) : form(TklMessengerForm::Create<TPartEditForm>(nullptr)) {
    form->SetDesign(&design);
    form->ShowPartPage();
    form->SetPart(design.GetDuctPart(part));
  }
  ~Designer() {
    // Hooks left over from a test that stopped early are dropped here, so they cannot answer a
    // dialog of the next test.
    TklPlatformModalDriver::Clear();
    // Part and design are detached while both still exist, the part first, so the form holds
    // neither when it is released.
    form->SetPart(nullptr);
    form->SetDesign(nullptr);
    TklMessengerForm::ReleaseForm(form);
  }
  TPartEditForm* form;
};

// Answers the next number dialog with the value.
void AnswerLength(double value) {
  // The hook runs only when the dialog opens, after this function has returned, so it holds its
  // own copy of the value.
  TklPlatformModalDriver::DriveNextForm([value](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TNumericInputDlg&>(form);
    dialog.SetValue(value);
    dialog.OKButton()->Click();
  });
}

// The next message box's text, answered with OK.
std::shared_ptr<std::string> NextMessage() {
  // Shared between the hook and the caller, who reads it after the dialog has closed. If no
  // message box appears, the placeholder stays and the comparison with the expected text fails.
  auto text = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
    if (auto* message = dynamic_cast<TklPlatformLabel*>(form.FindComponent("Message"))) *text = message->Caption();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
  });
  return text;
}

// The distance between the part's ends whatever its direction: an axis vector of (0, -400, 0)
// gives 400.
double LengthOf(const DuctPartyp& part) {
  const TqmVectorRec d = part.GetAxisVector();
  return std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
}

}  // namespace

TEST(PartDesigner, ARectangleAtEndOneAndARoundEndTwoShowTheMidLengthSectionAtBothEnds) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  Designer designer(design, 1);
  TklPartSectionCADPanel* panel = designer.form->PartSectionPanel();
  // A round part: both ends alike, Both-Ends current.
  EXPECT_EQ(panel->CurrentIndex(), TklPartSectionCADPanel::kBothEnds);
  ChooseItem(designer.form->SectionComboBox, TklPartSectionCADPanel::kEnd1);
  ASSERT_EQ(panel->CurrentIndex(), TklPartSectionCADPanel::kEnd1);
  TklSectionsPanel* shapes = designer.form->SectionsPanel();
  // The thumbnail applies to the current section, so End 1 has to be current by now; with
  // Both-Ends current the finish end would not be expected to stay round.
  shapes->SelectThumbnail(shapes->Thumbnail(1));

  DuctPartyp* part = design.GetDuctPart(1);
  EXPECT_FALSE(part->StartSection()->SameShapeAs(*part->FinishSection()));
  auto* both = dynamic_cast<RadiusRectangleSectionPartyp*>(panel->Section(TklPartSectionCADPanel::kBothEnds)->GetSection());
  ASSERT_NE(both, nullptr);
  // The expected values come from the part itself, halfway along its length, so the test fixes no
  // blend dimensions of its own.
  const auto middle = part->SectionAtPosition(0.5);
  EXPECT_NEAR(both->Width(), middle->Width(), 1e-6);
  EXPECT_NEAR(both->Height(), middle->Height(), 1e-6);
  EXPECT_NEAR(both->Radius(1), middle->Radius(1), 1e-6);
  // The end that stayed round keeps its diameter.
  EXPECT_NEAR(part->FinishSection()->Width(), 100, 1e-6);
}

TEST(PartDesigner, ASectionPickedInThePartViewOrChosenInTheComboBecomesCurrent) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  Designer designer(design, 1);
  TklPartSectionCADPanel* panel = designer.form->PartSectionPanel();
  ASSERT_NE(panel->HostedManager(), nullptr);
  // One pick has to move three things together: the panel's current index, the combo box and the
  // section shown on the section page.
  panel->HostedManager()->PartPicked(panel->Section(TklPartSectionCADPanel::kEnd2));
  EXPECT_EQ(panel->CurrentIndex(), TklPartSectionCADPanel::kEnd2);
  EXPECT_EQ(designer.form->SectionComboBox->ItemIndex(), TklPartSectionCADPanel::kEnd2);
  EXPECT_EQ(designer.form->SectionCADPanel()->CurrentSection(),
            panel->Section(TklPartSectionCADPanel::kEnd2)->GetSection());
  // The edited part itself is no section to pick.
  panel->HostedManager()->PartPicked(design.GetDuctPart(1));
  EXPECT_EQ(panel->CurrentIndex(), TklPartSectionCADPanel::kEnd2);
  ChooseItem(designer.form->SectionComboBox, TklPartSectionCADPanel::kBothEnds);
  EXPECT_EQ(panel->CurrentIndex(), TklPartSectionCADPanel::kBothEnds);
}

TEST(PartDesigner, ALengthNotAboveZeroSaysInvalidObjectLengthAndKeepsThePart) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  Designer designer(design, 1);
  for (double typed : {0.0, -5.0}) {
    AnswerLength(typed);
    // Queued after the number's answer because the dialogs come in that order: the length is typed
    // first, then refused.
    auto text = NextMessage();
    designer.form->EditLength();
    EXPECT_EQ(*text, "Invalid object length.") << typed;
    EXPECT_NEAR(LengthOf(*design.GetDuctPart(1)), 1000, 1e-6) << typed;
  }
  AnswerLength(400);
  designer.form->EditLength();
  EXPECT_NEAR(LengthOf(*design.GetDuctPart(1)), 400, 1e-6);
  // No message hook was queued for 400, and none of the earlier answers may be left unused.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST(PartDesigner, APartLinkedAtTwoNodesKeepsOnlyTheCustomAxis) {
  Ductsetyp design;
  WeldFixtureChain(design, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
  for (int part : {1, 2}) {
    Designer designer(design, part);
    // Four points make three parts in a row: part 1 is joined to a neighbour at one end only, part
    // 2 at both.
    const bool free = part == 1;
    for (const char* caption : {"&X-Axis", "&Y-Axis", "&Z-Axis", "&Flip Ends", "Edit &Length"}) {
      ASSERT_NE(designer.form->MenuItem(caption), nullptr) << caption;
      EXPECT_EQ(designer.form->MenuItem(caption)->Enabled(), free) << part << caption;
    }
    EXPECT_TRUE(designer.form->MenuItem("Custom &Axis")->Enabled()) << part;
  }
}

TEST(PartDesigner, FlippingAndAimingAlongAnAxisTurnTheFreePart) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  Designer designer(design, 1);
  designer.form->MenuItem("&Y-Axis")->Click();
  TqmVectorRec d = design.GetDuctPart(1)->GetAxisVector();
  EXPECT_NEAR(d.X, 0, 1e-6);
  EXPECT_NEAR(std::fabs(d.Y), 1000, 1e-6);
  // Either direction along Y is accepted, so the sign found is kept and the flip has to reverse
  // it, for instance 1000 to -1000.
  const double y = d.Y;
  designer.form->MenuItem("&Flip Ends")->Click();
  d = design.GetDuctPart(1)->GetAxisVector();
  EXPECT_NEAR(d.Y, -y, 1e-6);
}

namespace {

class RematchCountingManager : public TklDuctDesignManager {
 public:
  using TklDuctDesignManager::TklDuctDesignManager;
  // Counts the call and then passes it on, so the design is still rematched as with the plain
  // manager.
  void RematchWholeDesign() override {
    ++Rematches;
    TklDuctDesignManager::RematchWholeDesign();
  }
  int Rematches = 0;
};

}  // namespace

TEST(PartDesigner, ReMatchAndOKRematchTheWholeDesign) {
  struct Row {
    const char* Choice;
    int Rematches;
  };
  for (const Row& row : {Row{"ReMatchRadioButton", 1}, Row{"NoMatchRadioButton", 0}}) {
    Ductsetyp design;
    WeldFixtureChain(design, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    auto manager = TklOperationsObject::Create<RematchCountingManager>(0u);
    manager->AttachDesign(&design);
    TklParts selected;
    selected.AddPart(design.GetPart(2));
    manager->SetSelectedParts(selected);
    // Stays -1 if the designer never opens, which cannot pass for a match kind read from the form.
    auto shown = std::make_shared<int>(-1);
    const std::string choice = row.Choice;
    TklPlatformModalDriver::DriveNextForm([shown, choice](TklPlatformForm& form) {
      auto& designer = dynamic_cast<TPartEditForm&>(form);
      *shown = designer.GetMatchKind();
      EXPECT_TRUE(designer.IsCancelEnabled());
      dynamic_cast<TklPlatformRadioButton*>(designer.FindComponent(choice))->SetChecked(true);
      designer.OKButton->Click();
    });
    EXPECT_TRUE(manager->EditCurrentPart()) << row.Choice;
    // The choice is read before the hook changes it, so this checks what the designer preselects
    // for part 2, which has part 1 before it.
    EXPECT_EQ(*shown, TPartEditForm::kMatchFrom) << row.Choice;
    EXPECT_EQ(manager->Rematches, row.Rematches) << row.Choice;
    manager->AttachDesign(nullptr);
    TklPlatformModalDriver::Clear();
  }
}

TEST(PartDesigner, TheNodePartListsEachNodesDistancesFromBothEnds) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  // A fraction of the length: 0.3 of 1000 puts the node 300 from end 1 and 700 from end 2.
  LinkNodetyp* middle = design.GetDuctPart(1)->GetOrAddNodeAt(0.3);
  Designer designer(design, 1);
  NodePartyp* nodes = designer.form->NodePart();
  ASSERT_EQ(nodes->Positions().size(), 3u);
  struct Row {
    double FromEnd1;
    double FromEnd2;
  };
  // The end nodes come first and the added node last, although it lies between them.
  const Row rows[] = {{0, 1000}, {1000, 0}, {300, 700}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(nodes->Positions()[i].FromEnd1, rows[i].FromEnd1, 1e-6) << i;
    EXPECT_NEAR(nodes->Positions()[i].FromEnd2, rows[i].FromEnd2, 1e-6) << i;
  }
  EXPECT_EQ(nodes->Positions()[2].Node, middle);
  EXPECT_EQ(designer.form->NodeDesign()->GetDrawDesign(), &design);
}

TEST(PartDesigner, TheGeneralPageNamesTheRollAngleSeamForARoundPartAndZAngleOtherwise) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  Designer designer(design, 1);
  DuctPartyp* part = design.GetDuctPart(1);
  EXPECT_EQ(designer.form->AxialPart()->GetPart(), part);
  struct Row {
    std::uint8_t Kind;
    const char* Label;
  };
  for (const Row& row : {Row{1, "Seam"}, Row{2, "Seam"}, Row{3, "Z-Angle"}, Row{0, "Z-Angle"}}) {
    part->GetConduit().SetSectionKind(row.Kind);
    // The kind is printed as an int because a std::uint8_t would be streamed as a character.
    EXPECT_EQ(AxialPartyp::AxisAngleLabel(*part), row.Label) << int(row.Kind);
  }
}

TEST(PartDesigner, WithCancelDisabledOnlyOKLeavesAndItAccepts) {
  Ductsetyp design;
  design.AddPart(WeldFixturePart({0, 0, 0}, {1000, 0, 0}, 100));
  for (bool cancelEnabled : {false, true}) {
    Designer designer(design, 1);
    designer.form->SetCancelEnabled(cancelEnabled);
    TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
      auto& shown = dynamic_cast<TPartEditForm&>(form);
      shown.CancelButton->Click();
      // With Cancel disabled its click leaves the form modal without a result, so OK is pressed
      // and Execute returns true. With Cancel enabled the form already has its result, OK is
      // skipped and Execute returns false.
      if (shown.IsModal() && shown.ModalResult() == ModalResultNone) shown.OKButton->Click();
    });
    EXPECT_EQ(designer.form->Execute(), !cancelEnabled) << cancelEnabled;
  }
}
