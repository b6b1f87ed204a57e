/*
 * Checks turning a duct design, or only the selected part and the parts linked to it, about the
 * selected part's axis. The fixture hands a four-part design to a manager; the tests script the
 * next modal dialog, start a rotation by its operation or by the manager's method, and compare the
 * parts' axis points with a rotation worked out in closed form. The script has to be queued before
 * the rotation starts, since the dialog is answered while the rotation waits for it. A script that
 * no dialog used stays pending, and the last test counts on that to show that nothing was asked.
 */
#include "DuctTestSupport.h"
#include "common/WeldFixtureDesigns.h"
#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"
#include "model/KestParts.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelNumericInputDlg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the rotation dialog showed: title, prompt and starting value.
std::shared_ptr<std::string> AnswerAngle(double degrees, bool ok) {
  // Shared with the queued hook, because the hook can outlive the caller's copy: some tests drop
  // the result at once. The starting text remains if no dialog appears, so a comparison then fails
  // with a readable value.
  auto shown = std::make_shared<std::string>("(none shown)");
  TklPlatformModalDriver::DriveNextForm([shown, degrees, ok](TklPlatformForm& form) {
    // A reference cast throws when some other form comes up, so a wrong dialog cannot pass for
    // this one.
    auto& dialog = dynamic_cast<TNumericInputDlg&>(form);
    *shown = dialog.Caption() + "|" + dialog.GetPrompt() + "|" + std::to_string(dialog.GetValue());
    // Set only after the text above was taken, so the value recorded is the one the dialog opened
    // with.
    dialog.SetValue(degrees);
    (ok ? dialog.OKButton() : dialog.CancelButton())->Click();
  });
  return shown;
}

// P turned by Degrees, right-handed, about the line through (1000, 0, 0)
// along +Y: the axis of the fixture's part 2.
TqmXYZArray TurnedAboutPart2(const TqmXYZArray& p, double degrees) {
  const double a = degrees * kPi / 180;
  const double x = p[0] - 1000;
  const double z = p[2];
  // At 90 degrees the cosine is 0 and the sine 1: the origin, at x = -1000 from the axis, goes to
  // x = 1000 + 0 and z = 1000. The y coordinate runs along the axis and never changes.
  return {1000 + x * std::cos(a) + z * std::sin(a), p[1], -x * std::sin(a) + z * std::cos(a)};
}

// The three axis points of a part.
using Axis = std::array<TqmXYZArray, 3>;

std::vector<Axis> AxesOf(const Ductsetyp& design) {
  std::vector<Axis> axes;
  // The design numbers its parts from 1, the result from 0: part 4 is found at index 3.
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp* part = design.GetDuctPart(i);
    axes.push_back({part->GetAxisPoint0(), part->GetAxisPoint1(), part->GetAxisPoint2()});
  }
  return axes;
}

void ExpectNear(const Axis& actual, const Axis& expected, const std::string& what) {
  // Compared with a tolerance, because the cosine of a computed quarter turn is about 6e-17 rather
  // than 0, which leaves tiny remainders on coordinates in the thousands.
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[k][c], expected[k][c], 1e-9) << what << " point " << k;
}

}  // namespace

// An elbow chain of three linked parts, 1 along +X from the origin, 2 along
// +Y, 3 along +Z, and part 4 linked to none; part 2 is selected.
class DuctRotateTest : public ::testing::Test {
 protected:
  DuctRotateTest() {
    WeldFixtureChain(design_, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 1000}});
    design_.AddPart(WeldFixturePart({3000, 0, 0}, {3000, 0, 500}, 100));
    manager_ = TklDuctDesignManager::Make(0);
    manager_->AttachDesign(&design_);
    Select(2);
  }
  ~DuctRotateTest() override { TklPlatformModalDriver::Clear(); }
  // Nothing selected for 0.
  void Select(int i) {
    TklParts parts;
    if (i > 0) parts.AddPart(design_.GetPart(i));
    manager_->SetSelectedParts(parts);
  }
  std::vector<Axis> Axes() const { return AxesOf(design_); }

  // Declared before the manager, which is given its address, so that it is destroyed after the
  // manager.
  Ductsetyp design_;
  std::unique_ptr<TklDuctDesignManager> manager_;
};

TEST_F(DuctRotateTest, BothRotationsAreOperationsOfASingleSelectedPart) {
  struct Case {
    const char* name;
    const char* description;
  };
  for (const Case& c : {Case{"RotateAxis", "Rotate the design around the selected part axis."},
                        Case{"RotateLinkedAxis",
                             "Rotate the selected part and all linked parts around the selected part axis."}}) {
    TklOperation* operation = OperationNamed(*manager_, c.name);
    ASSERT_NE(operation, nullptr) << c.name;
    EXPECT_EQ(operation->Description(), c.description);
    ASSERT_NE(operation->GetCondition(), nullptr) << c.name;
    EXPECT_EQ(operation->GetCondition()->Name(), "SelectActiveAndSingleSelected");
  }
}

TEST_F(DuctRotateTest, TheDesignOrTheLinkedPartsTurnAboutTheSelectedPartsAxisByTheAngleEntered) {
  struct Case {
    const char* operation;
    double entered;
    bool ok;
    double turn;  // where the turned parts are expected, in degrees
    bool partFourTurns;
  };
  const char* designTitle = "Rotate Design Around Object Selected Axis|Rotate Angle|0.000000";
  const char* linkedTitle = "Rotate Linked Objects Around Selected Axis|Rotate Angle|0.000000";
  for (const Case& c : {
           Case{"RotateAxis", 90, true, 90, true},
           Case{"RotateLinkedAxis", 90, true, 90, false},
           Case{"RotateAxis", -30, true, -30, true},
           Case{"RotateAxis", 90, false, 0, false},  // Cancel
           Case{"RotateLinkedAxis", 90, false, 0, false},
           Case{"RotateAxis", 360, true, 0, false},  // a full turn puts everything back
           Case{"RotateLinkedAxis", 360, true, 0, false},
       }) {
    const std::string what = std::string(c.operation) + " " + std::to_string(c.entered) + (c.ok ? " OK" : " Cancel");
    // Each case starts welded from where the one before left the parts.
    manager_->RunWeldAll();
    // Taken anew in each case, since the turns add up from case to case. The closed form still
    // holds, because part 2 lies on the axis and no turn moves it.
    const std::vector<Axis> before = Axes();

    auto shown = AnswerAngle(c.entered, c.ok);
    OperationNamed(*manager_, c.operation)->Execute();
    EXPECT_EQ(*shown, std::string(c.operation) == "RotateAxis" ? designTitle : linkedTitle) << what;

    const std::vector<Axis> after = Axes();
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Index 3 is part 4, which is linked to nothing and so stays where it is when only the
      // linked parts turn.
      const double turn = i == 3 && !c.partFourTurns ? 0 : c.turn;
      const Axis& was = before[i];
      const Axis expected{TurnedAboutPart2(was[0], turn), TurnedAboutPart2(was[1], turn),
                          TurnedAboutPart2(was[2], turn)};
      // The representation is checked for part 4 too: after a linked rotation it is back in
      // outline although it did not move, and so are the parts after a full turn.
      ExpectNear(after[i], expected, what + " part " + std::to_string(i + 1));
      // A turned design is back in outline; a cancelled one stays welded.
      EXPECT_EQ(design_.GetDuctPart(static_cast<int>(i) + 1)->GetShownRepresentationIndex(),
                c.ok ? DuctPartyp::kOutline : DuctPartyp::kSolid)
          << what;
    }
  }
}

TEST_F(DuctRotateTest, AQuarterTurnPutsPointsOffTheAxisWhereTheClosedFormSaysAndKeepsThoseOnIt) {
  AnswerAngle(90, true);
  manager_->RotateCurrentAboutAxis();
  // Right-handed about +Y through (1000, 0, 0): the origin, 1000 behind the
  // axis, comes up to z = 1000; the top of part 3 comes down to z = 0.
  ExpectNear(Axes()[0], Axis{{{1000, 0, 1000}, {1000, 0, 0}, {1000, 0, 0}}}, "part 1");
  ExpectNear(Axes()[1], Axis{{{1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 0}}}, "part 2");
  ExpectNear(Axes()[2], Axis{{{1000, 1000, 0}, {2000, 1000, 0}, {2000, 1000, 0}}}, "part 3");
  // Relative to the axis the part runs from x = 2000, z = 0 to x = 2000, z = 500. The turn makes z
  // = -2000 of the former x and adds the former z to 1000, which gives x = 1000 and x = 1500.
  ExpectNear(Axes()[3], Axis{{{1000, 0, -2000}, {1500, 0, -2000}, {1500, 0, -2000}}}, "part 4");
}

TEST_F(DuctRotateTest, WithoutADesignACurrentPartOrAnAxisNothingIsAskedOrTurned) {
  const std::vector<Axis> before = Axes();
  const auto tryBoth = [](TklDuctDesignManager& manager, const std::string& what) {
    for (const bool linked : {false, true}) {
      // Drops the script the previous try left unused; otherwise the count below would be 2
      // instead of 1.
      TklPlatformModalDriver::Clear();
      AnswerAngle(90, true);
      linked ? manager.RotateLinkedAboutAxis() : manager.RotateCurrentAboutAxis();
      EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 1) << what << (linked ? " linked" : "");
    }
  };
  auto empty = TklDuctDesignManager::Make(0);
  tryBoth(*empty, "no design");
  Select(0);
  tryBoth(*manager_, "no part selected");
  TklParts two;
  two.AddPart(design_.GetPart(1));
  two.AddPart(design_.GetPart(2));
  manager_->SetSelectedParts(two);
  tryBoth(*manager_, "two parts selected");
  for (std::size_t i = 0; i < before.size(); ++i) ExpectNear(Axes()[i], before[i], "part " + std::to_string(i + 1));
  // A part whose ends meet has no axis to turn about.
  Ductsetyp point;
  point.AddPart(WeldFixturePart({500, 500, 500}, {500, 500, 500}, 100));
  auto manager = TklDuctDesignManager::Make(0);
  manager->AttachDesign(&point);
  TklParts single;
  single.AddPart(point.GetPart(1));
  manager->SetSelectedParts(single);
  // Makes sure that the point part is the current one, so that the refusal that follows comes from
  // its axis and not from a missing selection.
  ASSERT_EQ(manager->GetCurrentDuctPart(), point.GetPart(1));
  tryBoth(*manager, "an axis of no length");
  ExpectNear(AxesOf(point)[0], Axis{{{500, 500, 500}, {500, 500, 500}, {500, 500, 500}}}, "the point part");
}
