/*
 * Tests the command that spins the displayed design, without waiting for real time: each test
 * starts it through the manager, then works its dialog by hand, with Tick on the timer and Click
 * on the buttons. These change the matrix of the view that the command puts in the manager's
 * display, and the tests read the turn back by sending known points through that matrix or by
 * measuring what the view draws. The parts stay as they are; only the view turns. The last tests
 * cover the axis settings and the ways a spin ends early.
 */
#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "commands/moves/KelSpinDesignCommand.h"
#include "commands/dialogs/KelSpinForm.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelTransformedEntity.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformTimer.h"
#include "ui/KelPropertyEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Turned points come from floating-point sines and cosines, so each coordinate is compared within
// this distance instead of exactly.
constexpr double kSpinTolerance = 1e-9;

TqmPointRec SpinPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

// Where the spin view shows the point.
TqmPointRec ShownAt(const TklSpinDesignCommand& spin, const TqmPointRec& point) {
  return spin.SpinView()->GetMatrix().TransformPoint(point);
}

void ExpectSpinPoint(const TqmPointRec& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.X, x, kSpinTolerance);
  EXPECT_NEAR(actual.Y, y, kSpinTolerance);
  EXPECT_NEAR(actual.Z, z, kSpinTolerance);
}

// Two line parts from x 0 to 11: the design's centre is (5.5, 0, 0).
class SpinDesign : public ::testing::Test {
 protected:
  // The second line starts at x 10 and ends at 11, which puts the centre at 5.5, clear of the
  // origin. A turn about the origin instead of the centre would therefore show up in the expected
  // points.
  SpinDesign() {
    AddLinePart(design_, 0.0);
    AddLinePart(design_, 10.0);
    manager_ = TklDesignManager::CreateFor(&design_);
    manager_->SetCADSystem(&cad_);
  }

  // The manager owns the command and the returned pointer is only borrowed. Tests still read the
  // command and its form after Cancel has completed it, so completion alone does not free them.
  TklSpinDesignCommand* RunSpin() {
    return static_cast<TklSpinDesignCommand*>(manager_->RunCommand(std::make_unique<TklSpinDesignCommand>()));
  }

  // The point (11, 0, 0) turned by the angle about Z through the centre.
  static void ExpectTurnedAboutZ(const TklSpinDesignCommand& spin, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    // The point starts 5.5 along X from the centre, so a turn of 90 degrees would bring it to
    // (5.5, 5.5, 0); a negative angle gives a negative y.
    ExpectSpinPoint(ShownAt(spin, SpinPoint(11, 0, 0)), 5.5 + 5.5 * std::cos(a), 5.5 * std::sin(a), 0);
    // This point lies on the axis, 7 above the centre, so it must stay put at every angle. It
    // catches a turn about a wrong axis that the first point alone could miss.
    ExpectSpinPoint(ShownAt(spin, SpinPoint(5.5, 0, 7)), 5.5, 0, 7);
  }

  LineDesign design_;
  std::unique_ptr<TklDesignManager> manager_;
  RecordingCADSystem cad_;
};

TEST_F(SpinDesign, EachTickWithSpinCheckedTurnsTheShownDesignFiveDegreesAboutZThroughItsCentre) {
  // One tick gives 5 degrees, 7 give 35 and 72 give 360, back at the start. Each pass runs a new
  // command, whose view must begin at 0 again whatever the pass before left.
  for (int ticks : {1, 7, 72}) {
    TklSpinDesignCommand* spin = RunSpin();
    ASSERT_EQ(manager_->GetCurrentCommand(), spin);
    TSpinForm* form = spin->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(spin->GetName(), "Spin Design");
    EXPECT_TRUE(form->SpinCheckBox()->Checked());
    EXPECT_TRUE(form->IncrementTimer()->Enabled());
    EXPECT_EQ(form->IncrementTimer()->Interval(), 100);
    EXPECT_FALSE(form->StepButton()->Enabled());
    EXPECT_EQ(manager_->GetDisplayedEntities(), spin->SpinView());
    EXPECT_EQ(cad_.displayed, spin->SpinView());
    // The view shows both parts' entities.
    ASSERT_NE(spin->SpinView()->WrappedGroup(), nullptr);
    EXPECT_EQ(spin->SpinView()->WrappedGroup()->Count(), 2);
    EXPECT_EQ(manager_->GetFirstDisplayFlag(), 1);
    ExpectTurnedAboutZ(*spin, 0);
    for (int i = 0; i < ticks; ++i) form->IncrementTimer()->Tick();
    ExpectTurnedAboutZ(*spin, 5.0 * ticks);
    // The timer runs on after each step.
    EXPECT_TRUE(form->IncrementTimer()->Enabled());
    form->CancelButton()->Click();
    EXPECT_TRUE(spin->IsComplete());
  }
}

TEST_F(SpinDesign, TheViewDrawsTheDesignTurned) {
  TklSpinDesignCommand* spin = RunSpin();
  for (int i = 0; i < 18; ++i) spin->Form()->IncrementTimer()->Tick();
  // A quarter turn stands both lines on x = 5.5, from y -5.5 to 5.5.
  TklExtentsCADStream stream;
  spin->SpinView()->Draw(stream);
  TqmExtentsBoxRec box;
  // The box is cleared so that it holds only what the stream measured, and Valid is asserted
  // before the corners are compared.
  box.ClearExtentsBox();
  stream.MergeInto(box);
  ASSERT_TRUE(box.Valid);
  ExpectSpinPoint(box.Min, 5.5, -5.5, 0);
  ExpectSpinPoint(box.Max, 5.5, 5.5, 0);
}

TEST_F(SpinDesign, UncheckedStepTurnsOneIncrementAndReverseTurnsBack) {
  TklSpinDesignCommand* spin = RunSpin();
  TSpinForm* form = spin->Form();
  form->SpinCheckBox()->SetChecked(false);
  EXPECT_FALSE(form->IncrementTimer()->Enabled());
  EXPECT_TRUE(form->StepButton()->Enabled());
  // With the box unchecked even a tick that still arrives must not turn the design, so the angle
  // stays at 0.
  form->IncrementTimer()->Tick();
  ExpectTurnedAboutZ(*spin, 0);
  form->StepButton()->Click();
  form->StepButton()->Click();
  ExpectTurnedAboutZ(*spin, 10);
  // Reverse changes only the direction of later steps. Two steps forward gave 10 degrees, and the
  // next one goes back to 5.
  form->ReverseButton()->Click();
  EXPECT_FALSE(spin->IsForward());
  form->StepButton()->Click();
  ExpectTurnedAboutZ(*spin, 5);
  // A new increment, accepted with Enter, counts from the next step on.
  form->IncrementEdit()->SetText("20");
  TklPlatformInput::SendKey(form->IncrementEdit(), KeyReturn);
  // Still reversed, the step now takes the new increment: 5 - 20 = -15.
  form->StepButton()->Click();
  ExpectTurnedAboutZ(*spin, -15);
  // Checked again, the reversed direction holds for the ticks too.
  form->SpinCheckBox()->SetChecked(true);
  EXPECT_FALSE(form->StepButton()->Enabled());
  // The tick uses the same increment and direction as the step button: -15 - 20 = -35.
  form->IncrementTimer()->Tick();
  ExpectTurnedAboutZ(*spin, -35);
}

TEST_F(SpinDesign, CancelShowsTheDesignUnturnedAndNeverChangesIt) {
  // The design's bytes are taken before the command runs, so the comparison at the end covers
  // starting, ticking and cancelling together.
  const auto before = DesignSnapshotBytes(design_);
  TklSpinDesignCommand* spin = RunSpin();
  TSpinForm* form = spin->Form();
  for (int i = 0; i < 5; ++i) form->IncrementTimer()->Tick();
  form->CancelButton()->Click();
  EXPECT_TRUE(spin->IsComplete());
  EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
  EXPECT_FALSE(form->SpinCheckBox()->Checked());
  EXPECT_FALSE(form->IncrementTimer()->Enabled());
  EXPECT_NE(manager_->GetDisplayedEntities(), spin->SpinView());
  EXPECT_EQ(manager_->GetDisplayedParts().Count(), 2);
  ASSERT_NE(manager_->GetDisplayedEntities(), nullptr);
  EXPECT_EQ(manager_->GetDisplayedEntities()->Count(), 2);
  EXPECT_EQ(cad_.displayed, manager_->GetDisplayedEntities());
  // The command and its view outlive the cancel, but the view has let go of the entities it
  // wrapped, which the manager now displays itself.
  EXPECT_EQ(spin->SpinView()->WrappedEntity(), nullptr);
  EXPECT_EQ(DesignSnapshotBytes(design_), before);
}

TEST_F(SpinDesign, AxisThreeTurnsAboutTheSpinVectorThroughTheCentre) {
  TklIntegerGlobalVariable* axis = TklSpinDesignCommand::SpinAxisSetting();
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->DefaultValue(), 2);
  // Axis 3 selects the vector setting; the default of 2 is the Z axis that the other tests turn
  // about. Both settings are in place before the command runs.
  IntegerSettingScope axisScope("Global Spin Axis", 3);
  SettingScope<TklVectorGlobalVariable, TqmVectorRec> vectorScope("Global Spin Vector", TqmVectorRec().Make(1, 1, 0));
  TklSpinDesignCommand* spin = RunSpin();
  // 18 steps of 5 degrees: a quarter turn about the diagonal.
  for (int i = 0; i < 18; ++i) spin->Form()->IncrementTimer()->Tick();
  // This is the centre plus (1, 1, 0), a point on the diagonal axis, so the quarter turn leaves it
  // in place.
  ExpectSpinPoint(ShownAt(*spin, SpinPoint(6.5, 1, 0)), 6.5, 1, 0);
  const double r = std::sqrt(0.5);
  // The offset (0, 0, 1) is square to the axis, so a quarter turn takes it to the cross product of
  // the unit axis (r, r, 0) with it, which is (r, -r, 0).
  ExpectSpinPoint(ShownAt(*spin, SpinPoint(5.5, 0, 1)), 5.5 + r, -r, 0);
}

TEST_F(SpinDesign, AnAxisSettingOutOfRangeLeavesTheVectorAndTheSpinTurnsAboutZ) {
  IntegerSettingScope axis("Global Spin Axis", 7);
  // The values 4, 5, 6 match no coordinate axis, so an overwritten vector would be noticed.
  TqmVectorRec direction = TqmVectorRec().Make(4, 5, 6);
  EXPECT_FALSE(TklSpinDesignCommand::GetSpinAxis(direction));
  EXPECT_EQ(direction.X, 4);
  TklSpinDesignCommand* spin = RunSpin();
  spin->Form()->IncrementTimer()->Tick();
  ExpectTurnedAboutZ(*spin, 5);
}

}  // namespace

namespace {

// A host that hides the docked dialog when it closes.
struct SpinDialogHost : TklEventObject {
  void Closing(TklPlatformComponent*, TklPlatformEventArgs& args) { args.Action = TklCloseAction::Hide; }
};

TEST_F(SpinDesign, HidingTheDialogStopsTheSpin) {
  TklSpinDesignCommand* spin = RunSpin();
  TSpinForm* form = spin->Form();
  SpinDialogHost host;
  form->SetEvent("OnClose", TklPlatformEvent(&host, TKL_OPERATION(SpinDialogHost, Closing)));
  form->CloseDialog();
  EXPECT_FALSE(form->SpinCheckBox()->Checked());
  EXPECT_FALSE(form->IncrementTimer()->Enabled());
  EXPECT_TRUE(form->StepButton()->Enabled());
  // The handler points at the local host, which is destroyed before the fixture's manager. It is
  // removed here so that a later close cannot call into a dead object.
  form->SetEvent("OnClose", {});
}

TEST_F(SpinDesign, ASpinCommandFreedWhileItRunsTakesItsViewOutOfTheDisplay) {
  TklSpinDesignCommand* spin = RunSpin();
  spin->Form()->IncrementTimer()->Tick();
  // Kept only to compare addresses: once the command is freed this pointer must not be followed.
  const TklEntities* spinView = spin->SpinView();
  ASSERT_EQ(manager_->GetDisplayedEntities(), spinView);
  // Popping hands ownership to the test, so the reset below destroys a command that was never
  // completed or cancelled.
  std::unique_ptr<TklCommand> taken = manager_->PopLastCommand();
  ASSERT_EQ(taken.get(), spin);
  taken.reset();
  EXPECT_NE(manager_->GetDisplayedEntities(), spinView);
  EXPECT_EQ(manager_->GetCurrentCommand(), nullptr);
  // A manager freed while the design spins lets go of the view before the
  // command goes.
  RunSpin()->Form()->IncrementTimer()->Tick();
  // No expectation follows: the test passes if tearing down the manager with a running spin
  // completes without a crash.
  manager_.reset();
}

}  // namespace
