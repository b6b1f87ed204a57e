/*
 * Checks point picking from three sides: the commands that receive hovers, clicks and typed
 * values, the lists of parts they may pick from, and the dialogs whose controls they are wired to.
 * A hover goes from the action into the command and on into the edits, while an entry in an edit
 * goes back to the action as an accepted point. The commands only borrow their controls, so these
 * are detached by hand or forgotten when the dialog dies. The choice between absolute and relative
 * display is shared by the relative commands and has to be reset around each test that uses it.
 */
#include "SnapTestSupport.h"
#include "commands/actions/KelMarkerActions.h"
#include "commands/dialogs/KelPointDialogs.h"
#include "commands/managers/KelPartListRefresh.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "foundation/KelConverter.h"
#include "model/KestParts.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformContainers.h"
#include "ui/KelMessengerForm.h"
#include "ui/KelTranslationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A design of three parts, its design manager and a "Select Point"
// dialog whose controls a command is given.
struct PointPickFixture {
  // The parts lie 2000 apart along X, and their order in the vector is their order in the design,
  // on which the list comparisons below rely.
  PointPickFixture() {
    for (double x : {0.0, 2000.0, 4000.0}) parts.push_back(AddAxisPart(design, SnapPoint(x, 0, 0)));
    manager = TklDesignManager::CreateFor(&design);
    manager->SetCADSystem(&cad);
  }
  // The caller owns the dialog, while the command merely refers to its edits and combo. The dialog
  // therefore has to be kept in a variable for as long as those controls are used.
  template <class Dialog = TSelectPointDialogForm>
  std::unique_ptr<Dialog> Wire(TklSelect3DPointCommand& command) {
    std::unique_ptr<Dialog> dialog(TklMessengerFrame::Create<Dialog>(nullptr));
    command.SetPointEdit(dialog->PointEdit());
    command.SetActivePlaneCombo(dialog->template Control<TklPlatformComboBox>("ActivePlaneComboBox"));
    command.SetPlaneEdit(dialog->template Control<TklFloatPropertyEdit>("PlaneEdit"));
    return dialog;
  }
  LineDesign design;
  std::vector<AxisLinePart*> parts;
  std::unique_ptr<TklDesignManager> manager;
  RecordingCADSystem cad;
};

std::vector<std::string> Items(TklPlatformComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->Count(); ++i) items.push_back(combo->Item(i));
  return items;
}

// An owner makes the design's parts pickable, and its selection divides them into two sides. A
// restricting list narrows both sides.
TEST(Select3DPointBaseCommand, PickablePartsFollowTheRestrictingListAndTheOwnersSelection) {
  PointPickFixture f;
  TklSelect3DPointBaseCommand command;
  // Without owner nothing is pickable and both scratch lists are empty.
  EXPECT_EQ(command.GetPickableParts().Count(), 0);
  EXPECT_EQ(command.PickableSelectedParts().Count(), 0);
  EXPECT_EQ(command.PickableUnselectedParts().Count(), 0);

  // This command is not run by the manager, so its owner is set by hand and taken away again at
  // the end.
  command.SetOwner(f.manager.get());
  EXPECT_EQ(command.GetPickableParts().Count(), 3);
  f.manager->SelectPart(f.parts[1]);
  ASSERT_EQ(command.PickableSelectedParts().Count(), 1);
  EXPECT_EQ(command.PickableSelectedParts().GetPart(0), f.parts[1]);
  EXPECT_EQ(command.PickableUnselectedParts().Count(), 2);
  EXPECT_FALSE(command.PickableUnselectedParts().HasPart(f.parts[1]));

  TklParts none;
  // An empty list is still a restriction: it allows nothing, whereas no list at all allows the
  // three parts of the design. Even the selected part drops out of the selected side.
  command.SetPickableParts(none);
  EXPECT_TRUE(command.HasRestrictingParts());
  EXPECT_EQ(command.GetPickableParts().Count(), 0);
  EXPECT_EQ(command.PickableSelectedParts().Count(), 0);
  EXPECT_EQ(command.PickableUnselectedParts().Count(), 0);
  command.SetOwner(nullptr);
}

// The sides keep the design's order whatever the order of the selection,
// and a repeated ask gives the same lists.
TEST(Select3DPointBaseCommand, PickablePartsSplitInTheDesignsOrderWhateverTheSelectionsOrder) {
  PointPickFixture f;
  TklSelect3DPointBaseCommand command;
  command.SetOwner(f.manager.get());
  auto entries = [](const TklParts& list) {
    std::vector<TklObject*> parts;
    for (int i = 0; i < list.Count(); ++i) parts.push_back(list.GetPart(i));
    return parts;
  };
  const std::vector<TklObject*> outer{f.parts[0], f.parts[2]};
  const std::vector<TklObject*> middle{f.parts[1]};
  // The same two parts are selected last to first and then first to last. Both times the answer
  // has to be first, third, as in the design.
  for (const std::vector<AxisLinePart*>& order : {std::vector<AxisLinePart*>{f.parts[2], f.parts[0]},
                                                  std::vector<AxisLinePart*>{f.parts[0], f.parts[2]}}) {
    TklParts selection;
    for (AxisLinePart* part : order) selection.AddPart(part);
    f.manager->SetSelectedParts(selection);
    // A second ask would show doubled entries if the lists were filled again without being
    // emptied.
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(entries(command.PickableSelectedParts()), outer);
      EXPECT_EQ(entries(command.PickableUnselectedParts()), middle);
    }
  }
  command.SetOwner(nullptr);
}

// The design edited between asks (parts swapped, taken out, put back,
// added) and selections in any order, a part twice or none: both sides are
// the plain split of the design's parts by the selection, asked twice.
TEST(Select3DPointBaseCommand, PickablePartsSplitAsThePlainSplitWhileTheDesignChanges) {
  PointPickFixture f;
  TklSelect3DPointBaseCommand command;
  command.SetOwner(f.manager.get());
  // Holds the parts ever made, whether in the design or taken out. The pointers stay valid because
  // a removed part moves into the vector below and is kept there, not destroyed.
  std::vector<Partyp*> made(f.parts.begin(), f.parts.end());
  std::vector<std::unique_ptr<Partyp>> out;
  // The fixed seed makes a failure repeatable, and the round number in the messages tells where it
  // happened.
  std::mt19937 random(46);
  for (int round = 0; round < 200; ++round) {
    // Unsigned, to match the random numbers in the remainders below. The guards on the count also
    // keep those remainders from dividing by zero when the design has run empty.
    const auto count = static_cast<unsigned>(f.design.PartCount());
    switch (random() % 4) {
      case 0:
        // Indexes run from 1 to the count, hence the added 1. Both may be equal, which makes it a
        // swap of a part with itself.
        if (count > 1) f.design.SwapParts(1 + static_cast<int>(random() % count), 1 + static_cast<int>(random() % count));
        break;
      case 1:
        if (count > 0) out.push_back(f.design.RemovePart(1 + static_cast<int>(random() % count)));
        break;
      case 2:
        if (!out.empty()) {
          // Ownership goes back to the design, and the emptied slot is then dropped. The part
          // returns at a place that need not be its former one.
          f.design.AddPart(std::move(out.back()));
          out.pop_back();
        }
        break;
      default:
        made.push_back(AddAxisPart(f.design, SnapPoint(1000.0 * round, 0, 0)));
        break;
    }
    TklParts selection;
    std::vector<Partyp*> picked;
    // About half of the parts ever made are picked, including ones that are out of the design at
    // the moment. Such parts may be selected but must show up on neither side.
    for (Partyp* part : made) {
      if (random() % 2 == 0) picked.push_back(part);
    }
    // In about a quarter of the rounds with a pick, one part is named twice. The clearing comes
    // after this, so an empty selection really is empty, and the shuffle comes last so that the
    // double is not always at the end.
    if (!picked.empty() && random() % 4 == 0) picked.push_back(picked.front());
    if (random() % 5 == 0) picked.clear();
    std::shuffle(picked.begin(), picked.end(), random);
    for (Partyp* part : picked) selection.AddPart(part);
    f.manager->SetSelectedParts(selection);
    const std::unique_ptr<TklParts> all = TklParts::CreateFromDesign(f.design);
    // The expectation is taken from the selection as the manager holds it, not from the picks, so
    // it does not matter here how the manager treats a part named twice.
    const TklParts& selected = f.manager->GetSelectedParts();
    std::vector<Partyp*> in = PartsIn(*all, selected);
    std::vector<Partyp*> rest = PartsLessThose(*all, selected);
    // Converted to the element type of the lists, so that whole lists, order included, can be
    // compared.
    const std::vector<TklObject*> expectedIn(in.begin(), in.end());
    const std::vector<TklObject*> expectedRest(rest.begin(), rest.end());
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(command.PickableSelectedParts().Items(), expectedIn) << "round " << round;
      EXPECT_EQ(command.PickableUnselectedParts().Items(), expectedRest) << "round " << round;
    }
  }
  command.SetOwner(nullptr);
}

// The kind chosen at construction decides the action: a set with box and cross by default, a set
// with a line between those two, or the cross alone with no set around it. A given action is used
// as it is.
TEST(Select3DPointBaseCommand, EachConstructorMakesItsAction) {
  TklSelect3DPointBaseCommand boxed;
  ASSERT_NE(boxed.GetActionSet(), nullptr);
  EXPECT_EQ(boxed.GetAction(), boxed.GetActionSet());
  EXPECT_EQ(boxed.GetActionSet()->Count(), 2);
  EXPECT_NE(dynamic_cast<TklBoxAction*>(boxed.GetActionSet()->GetAction(0)), nullptr);
  EXPECT_NE(dynamic_cast<TklSnapCrossAction*>(boxed.GetActionSet()->GetAction(1)), nullptr);
  TklSelect3DPointBaseCommand lined(0, TklPointActionKind::BoxLineAndCross);
  ASSERT_EQ(lined.GetActionSet()->Count(), 3);
  EXPECT_NE(dynamic_cast<TklLineAction*>(lined.GetActionSet()->GetAction(1)), nullptr);
  TklSelect3DPointBaseCommand cross(0, TklPointActionKind::SnapCross);
  EXPECT_EQ(cross.GetActionSet(), nullptr);
  EXPECT_NE(dynamic_cast<TklSnapCrossAction*>(cross.GetAction()), nullptr);
  // Declared outside the inner block so that it is still there once the command is gone. A command
  // that deleted a borrowed action would be destroying a local variable.
  TklAction given;
  {
    TklSelect3DPointBaseCommand borrowing(&given, 0);
    EXPECT_EQ(borrowing.GetAction(), &given);
    EXPECT_EQ(borrowing.GetName(), "Select Point");
  }
  // The borrowed action outlives the command.
  EXPECT_TRUE(given.IsEnabled());
}

TEST(Select3DPointBaseCommand, AHoverIsStoredAndSignalledAndAClickCompletesTheCommand) {
  PointPickFixture f;
  auto* command = static_cast<TklSelect3DPointBaseCommand*>(
      f.manager->RunCommand(std::make_unique<TklSelect3DPointBaseCommand>()));
  ASSERT_EQ(f.manager->GetCurrentCommand(), command);
  EXPECT_EQ(f.manager->GetCommandAction(), command->GetAction());
  EXPECT_EQ(f.manager->GetFirstDisplayFlag(), 0);
  // The listening starts after the command is running, so the count holds only what the hover
  // itself signals.
  SnapSignalCounter hovers;
  hovers.Listen(command, TklSignalKey(command, TKL_OPERATION(TklCommand, SignalPointHovered)));
  ActionPick::Hover(command->GetAction(), SnapPoint(1, 2, 3));
  EXPECT_EQ(SnapXYZ(command->GetPoint()), (TqmXYZArray{1, 2, 3}));
  EXPECT_EQ(hovers.Count, 1);
  // A select stores its point like a hover does, but it also completes the command.
  ActionPick::Select(command->GetAction(), SnapPoint(4, 5, 6));
  EXPECT_EQ(SnapXYZ(command->GetPointAsVector()), (TqmXYZArray{4, 5, 6}));
  EXPECT_TRUE(command->IsComplete());
}

TEST(Select3DPointCommand, ThePlaneComboSetsTheCursorPlaneAndTheStaticEditShowsItsCoordinate) {
  PointPickFixture f;
  auto* command =
      static_cast<TklSelect3DPointCommand*>(f.manager->RunCommand(std::make_unique<TklSelect3DPointCommand>()));
  auto dialog = f.Wire(*command);
  auto* combo = dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox");
  auto* plane = dialog->Control<TklFloatPropertyEdit>("PlaneEdit");
  EXPECT_EQ(combo->ItemIndex(), 0);

  // The items are XY, XZ and YZ, and the static coordinate is the one missing from the name. In YZ
  // the edit shows X = 3, and in XZ it shows Y = 4 for the same hover.
  ChooseItem(combo, 2);
  EXPECT_EQ(f.manager->CursorPlaneIndex(), 2);
  ActionPick::Hover(command->GetAction(), SnapPoint(3, 4, 5));
  EXPECT_EQ(plane->GetValue(), 3.0);
  EXPECT_EQ(SnapXYZ(dialog->PointEdit()->GetPoint()), (TqmXYZArray{3, 4, 5}));
  ChooseItem(combo, 1);
  ActionPick::Hover(command->GetAction(), SnapPoint(3, 4, 5));
  EXPECT_EQ(plane->GetValue(), 4.0);

  // The combo follows a plane set elsewhere when the command starts again.
  f.manager->SetCursorPlaneIndex(0);
  // Setting the plane at the manager is a change from outside, and this call brings the combo back
  // in line with it.
  command->SyncActivePlaneCombo();
  EXPECT_EQ(combo->ItemIndex(), 0);
  command->SetPointEdit(nullptr);
  command->SetPlaneEdit(nullptr);
  command->SetActivePlaneCombo(nullptr);
  // With the combo detached, no change handler may be left on it, and so the event finds nobody to
  // answer.
  EXPECT_FALSE(combo->Event("OnChange"));
}

TEST(Select3DPointCommand, EnterInTheStaticPlaneEditHandsThePointOnThatPlaneToTheAction) {
  PointPickFixture f;
  auto* command =
      static_cast<TklSelect3DPointCommand*>(f.manager->RunCommand(std::make_unique<TklSelect3DPointCommand>()));
  auto dialog = f.Wire(*command);
  TklAction* action = command->GetAction();
  SnapSignalCounter vectors;
  vectors.Listen(action, TklSignalKey(action, TKL_OPERATION(TklAction, SignalVectorAccepted)));
  // The hover supplies the two coordinates that the plane edit leaves open. In the starting plane
  // XY, typing 7 replaces Z alone, so (1, 2, 3) becomes (1, 2, 7).
  ActionPick::Hover(action, SnapPoint(1, 2, 3));
  TypeAndEnter(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"), "7");
  // A plane entry is announced as an accepted vector and a typed point as an accepted point, hence
  // the two separate counters.
  EXPECT_EQ(vectors.Count, 1);
  EXPECT_EQ(SnapXYZ(action->GetCurrentPoint()), (TqmXYZArray{1, 2, 7}));
  EXPECT_EQ(SnapXYZ(dialog->PointEdit()->GetPoint()), (TqmXYZArray{1, 2, 7}));

  // A typed point goes to AcceptPoint.
  SnapSignalCounter points;
  points.Listen(action, TklSignalKey(action, TKL_OPERATION(TklAction, SignalPointAccepted)));
  // The separator is asked for, not written out, so that the typed text is split the way the edit
  // expects it.
  const std::string sep = TklVectorConverter::Separator();
  TypeAndEnter(dialog->PointEdit(), "8" + sep + "9" + sep + "10");
  EXPECT_EQ(points.Count, 1);
  EXPECT_EQ(SnapXYZ(action->GetCurrentPoint()), (TqmXYZArray{8, 9, 10}));
}

TEST(Select3DPointCommand, ControlsFreedWithTheirDialogAreForgotten) {
  auto command = std::make_unique<TklSelectRelative3DPointCommand>();
  PointPickFixture f;
  auto dialog = f.Wire<TSelectRelativePointDialogForm>(*command);
  command->SetDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
  // The controls die with the dialog while the command lives on. Its four references have to turn
  // null by themselves, as nothing was detached beforehand.
  dialog.reset();
  EXPECT_EQ(command->GetPointEdit(), nullptr);
  EXPECT_EQ(command->GetPlaneEdit(), nullptr);
  EXPECT_EQ(command->GetActivePlaneCombo(), nullptr);
  EXPECT_EQ(command->GetDatumCombo(), nullptr);
  // A hover after the dialog went touches no control.
  ActionPick::Hover(command->GetAction(), SnapPoint(1, 1, 1));
  EXPECT_EQ(SnapXYZ(command->GetPoint()), (TqmXYZArray{1, 1, 1}));
}

// The relative mode is static and outlives any command. It is reset before each test so that
// earlier ones have no influence, and again afterwards so that none is left behind.
class RelativePointTest : public ::testing::Test {
 protected:
  void SetUp() override { TklSelectRelative3DPointCommand::SetRelativeDatumMode(false); }
  void TearDown() override { TklSelectRelative3DPointCommand::SetRelativeDatumMode(false); }
};

TEST_F(RelativePointTest, RelativeModeShowsPointsFromTheDatumAndAtMakesOneEntryRelative) {
  PointPickFixture f;
  auto* command = static_cast<TklSelectRelative3DPointCommand*>(
      f.manager->RunCommand(std::make_unique<TklSelectRelative3DPointCommand>()));
  auto dialog = f.Wire<TSelectRelativePointDialogForm>(*command);
  auto* datumCombo = dialog->Control<TklPlatformComboBox>("DatumComboBox");
  command->SetDatumCombo(datumCombo);
  command->SetDatumPoint(SnapPoint(1, 2, 0));
  EXPECT_EQ(datumCombo->ItemIndex(), 0);

  ChooseItem(datumCombo, 1);
  EXPECT_TRUE(TklSelectRelative3DPointCommand::RelativeDatumMode());
  // From the datum (1, 2, 0) the point (5, 5, 0) is shown as (4, 3, 0). Only the display is
  // relative; the command goes on storing the absolute point.
  ActionPick::Hover(command->GetAction(), SnapPoint(5, 5, 0));
  EXPECT_EQ(SnapXYZ(dialog->PointEdit()->GetPoint()), (TqmXYZArray{4, 3, 0}));
  EXPECT_EQ(SnapXYZ(command->GetPoint()), (TqmXYZArray{5, 5, 0}));

  // In absolute mode "@" makes the typed point relative to the datum.
  ChooseItem(datumCombo, 0);
  EXPECT_EQ(SnapXYZ(dialog->PointEdit()->GetPoint()), (TqmXYZArray{5, 5, 0}));
  const std::string sep = TklVectorConverter::Separator();
  TypeAndEnter(dialog->PointEdit(), "@1" + sep + "0" + sep + "0");
  // The entry (1, 0, 0) is added to the datum (1, 2, 0), which gives (2, 2, 0). The same numbers
  // without "@" stay (1, 0, 0), so the sign holds for one entry and leaves the mode alone.
  EXPECT_EQ(SnapXYZ(command->AcceptedPoint().GetValue()), (TqmXYZArray{2, 2, 0}));
  EXPECT_EQ(SnapXYZ(command->GetAction()->GetCurrentPoint()), (TqmXYZArray{2, 2, 0}));
  TypeAndEnter(dialog->PointEdit(), "1" + sep + "0" + sep + "0");
  EXPECT_EQ(SnapXYZ(command->GetAction()->GetCurrentPoint()), (TqmXYZArray{1, 0, 0}));
}

TEST_F(RelativePointTest, ThePlaneEditWorksInShownCoordinatesAndTheDatumChoiceOutlivesTheCommand) {
  PointPickFixture f;
  auto* command = static_cast<TklSelectRelative3DPointCommand*>(
      f.manager->RunCommand(std::make_unique<TklSelectRelative3DPointCommand>()));
  auto dialog = f.Wire<TSelectRelativePointDialogForm>(*command);
  command->SetDatumCombo(dialog->Control<TklPlatformComboBox>("DatumComboBox"));
  command->SetDatumPoint(SnapPoint(1, 2, 3));
  ChooseItem(command->GetDatumCombo(), 1);
  ActionPick::Hover(command->GetAction(), SnapPoint(5, 5, 5));
  // Relative Z 4 is absolute Z 7.
  EXPECT_EQ(dialog->Control<TklFloatPropertyEdit>("PlaneEdit")->GetValue(), 2.0);
  // The edit shows 5 - 3 = 2 for the hover. The typed 4 counts from the datum as well, so Z
  // becomes 4 + 3 = 7, while X and Y stay as hovered.
  TypeAndEnter(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"), "4");
  EXPECT_EQ(SnapXYZ(command->GetAction()->GetCurrentPoint()), (TqmXYZArray{5, 5, 7}));

  command->SetDatumCombo(nullptr);
  // A fresh command, never run and never told the mode. Its combo starts on "Relative" because it
  // reads the shared setting.
  TklSelectRelative3DPointCommand next;
  std::unique_ptr<TSelectRelativePointDialogForm> other(
      TklMessengerFrame::Create<TSelectRelativePointDialogForm>(nullptr));
  next.SetDatumCombo(other->Control<TklPlatformComboBox>("DatumComboBox"));
  EXPECT_EQ(next.GetDatumCombo()->ItemIndex(), 1);
  // The second dialog is declared after the command and dies before it, so its combo is let go
  // first.
  next.SetDatumCombo(nullptr);
}

TEST(PointDialogs, TheDialogsHoldTheirNamedControlsAndAnswerTheirHeights) {
  std::unique_ptr<TSelectPointDialogForm> plain(TklMessengerFrame::Create<TSelectPointDialogForm>(nullptr));
  std::unique_ptr<TSelectRelativePointDialogForm> relative(
      TklMessengerFrame::Create<TSelectRelativePointDialogForm>(nullptr));
  std::unique_ptr<TLayoutRelativePointDialogForm> layout(
      TklMessengerFrame::Create<TLayoutRelativePointDialogForm>(nullptr));
  std::unique_ptr<TSelectCentreLinePointDialogForm> centre(
      TklMessengerFrame::Create<TSelectCentreLinePointDialogForm>(nullptr));
  std::unique_ptr<TSelectNodeDialogForm> node(TklMessengerFrame::Create<TSelectNodeDialogForm>(nullptr));
  std::unique_ptr<TSelectFaceDialogForm> face(TklMessengerFrame::Create<TSelectFaceDialogForm>(nullptr));

  const std::vector<std::string> planes{"XY", "XZ", "YZ"};
  const std::vector<std::string> datums{"Absolute", "Relative"};
  for (TklPointDialogForm* dialog : std::vector<TklPointDialogForm*>{plain.get(), relative.get()}) {
    auto* combo = dialog->Control<TklPlatformComboBox>("ActivePlaneComboBox");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Items(combo), planes);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(dialog->Caption(), "Select Point");
    EXPECT_NE(dialog->Control<TklFloatPropertyEdit>("PlaneEdit"), nullptr);
  }
  // Asking for a control by a name the dialog does not have gives null. This is how the plain
  // dialog is shown to lack the datum choice.
  EXPECT_EQ(plain->Control<TklPlatformComboBox>("DatumComboBox"), nullptr);
  for (TklPointDialogForm* dialog : std::vector<TklPointDialogForm*>{relative.get(), layout.get(), centre.get()}) {
    auto* combo = dialog->Control<TklPlatformComboBox>("DatumComboBox");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Items(combo), datums);
    EXPECT_EQ(combo->ItemIndex(), 0);
  }
  EXPECT_EQ(layout->PointEdit()->GetdimensionsOption(), TklVectorDimensionOption::pp2D);
  EXPECT_EQ(layout->Control<TklPlatformButton>("AntiClockButton")->Caption(), "<");
  EXPECT_EQ(centre->Caption(), "Select Center Line Object Point");
  // The point edit of this dialog takes no typing, but it can still be filled from code, as the
  // last test of the file does.
  EXPECT_TRUE(centre->PointEdit()->ReadOnly());
  EXPECT_EQ(node->Caption(), "Select Node");
  EXPECT_NE(node->Control<TklPlatformComboBox>("NodeComboBox"), nullptr);
  EXPECT_EQ(face->Caption(), "Select Face");
  EXPECT_NE(face->Control<TklPlatformComboBox>("FaceComboBox"), nullptr);

  struct HeightCase {
    TklPointDialogForm* Dialog;
    int Height;
  };
  for (const HeightCase& c : {HeightCase{plain.get(), 25}, HeightCase{relative.get(), 53}, HeightCase{layout.get(), 53},
                              HeightCase{centre.get(), 52}, HeightCase{node.get(), 52}, HeightCase{face.get(), 52}}) {
    // The height asked for is the dialog's answer, and the caption is added to the message to tell
    // the six cases apart.
    EXPECT_EQ(c.Dialog->DialogHeight(), c.Height) << c.Dialog->Caption();
    EXPECT_EQ(c.Dialog->DialogPanel()->BevelOuter(), TklPanelBevel::None);
  }
  // The panel's height is the base of the answer.
  node->DialogPanel()->SetHeight(60);
  EXPECT_EQ(node->DialogHeight(), 62);
}

TEST(PointDialogs, TheDialogsAreTranslatableFrameClasses) {
  TklTranslationManager* manager = TklTranslationManager::Instance();
  ASSERT_NE(manager, nullptr);
  // Pointers are used because type_info objects cannot be copied into a list; the objects
  // themselves last for the whole program.
  for (const std::type_info* type : {&typeid(TSelectPointDialogForm), &typeid(TSelectRelativePointDialogForm),
                                     &typeid(TLayoutRelativePointDialogForm), &typeid(TSelectCentreLinePointDialogForm),
                                     &typeid(TSelectNodeDialogForm), &typeid(TSelectFaceDialogForm)})
    EXPECT_NE(manager->FindDialogForClass(*type), nullptr) << type->name();
}

TEST(PointDialogs, TheDialogPointGoesThroughThePointEditAndTheSelectPointDialogsWriteXIntoThePlaneEdit) {
  std::unique_ptr<TSelectRelativePointDialogForm> relative(
      TklMessengerFrame::Create<TSelectRelativePointDialogForm>(nullptr));
  relative->SetDialogPoint(SnapPoint(4, 5, 6));
  EXPECT_EQ(SnapXYZ(relative->GetDialogPoint()), (TqmXYZArray{4, 5, 6}));
  EXPECT_EQ(relative->GetDialogPoint().W, 1.0);
  // The plane combo still stands at XY, where a hover would write Z. Setting the point through the
  // dialog writes X instead, here 4.
  EXPECT_EQ(relative->Control<TklFloatPropertyEdit>("PlaneEdit")->GetValue(), 4.0);
  std::unique_ptr<TSelectCentreLinePointDialogForm> centre(
      TklMessengerFrame::Create<TSelectCentreLinePointDialogForm>(nullptr));
  centre->SetDialogPoint(SnapPoint(7, 8, 9));
  EXPECT_EQ(SnapXYZ(centre->GetDialogPoint()), (TqmXYZArray{7, 8, 9}));
}

}  // namespace
