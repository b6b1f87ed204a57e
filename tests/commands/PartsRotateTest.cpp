/*
 * Checks the rotate command through its modal dialog: which choices it offers for a selection, and
 * where the parts end up after OK or Cancel. RunRotate carries the flow by queuing a hook for the
 * next form, starting the command, and letting the hook inspect the form, set the choices and
 * press a button. Selections have to be made before it is called, since the offers depend on them.
 * The choices confirmed last are remembered and offered by the next dialog.
 */
#include "PartDesignFixture.h"
#include "commands/moves/KelPartsRotateCommand.h"
#include "commands/dialogs/KelRotateDesignForm.h"
#include "common/OffscreenEnvironment.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RotateComboItems(const TklPlatformComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.Count(); ++i) items.push_back(combo.Item(i));
  return items;
}

// The first three values are the kRotate constants for object, axis and origin. The angle is in
// degrees.
struct RotateChoice {
  int object;
  int axis;
  int origin;
  double degrees;
};

// Runs "Rotate" on the window; the hook sees the form, then OK (or Cancel).
void RunRotate(PartWindow& window, const std::function<void(TRotateDesignForm&)>& look, const RotateChoice* choice) {
  // The hook has to be queued before the command starts, because the form is opened and closed
  // within that call.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = static_cast<TRotateDesignForm&>(form);
    // The caller looks first and the choices are set afterwards, so the hook sees the form as it
    // was offered, and whatever it changes there is overwritten.
    look(dialog);
    if (!choice) {
      dialog.CancelButton->Click();
      return;
    }
    dialog.SelectObjectOption(choice->object);
    dialog.SelectAxisOption(choice->axis);
    dialog.SelectOriginOption(choice->origin);
    dialog.SetAngle(choice->degrees);
    dialog.OKButton->Click();
  });
  window.manager->StartRotateCommand();
  // A hook still pending would mean that no form was opened. Clearing then keeps such a leftover,
  // which refers to locals of this call, from running on a later form.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
  TklPlatformModalDriver::Clear();
  // The command is done either way; the selection runs again.
  EXPECT_EQ(window.manager->GetCurrentCommand(), window.select);
  RunOffscreenEventLoopOnce();
}

void ExpectNear(const TqmPointRec& p, const TqmPointRec& q) {
  EXPECT_NEAR(p.X, q.X, 1e-9);
  EXPECT_NEAR(p.Y, q.Y, 1e-9);
  EXPECT_NEAR(p.Z, q.Z, 1e-9);
}

SegmentPart& Seg(Assemblytyp& design, int i) { return static_cast<SegmentPart&>(*design.GetPart(i)); }

}  // namespace

// "Selected Axis" needs exactly one selected part, and "Mid Selected" needs a selection. "Rotate
// Selected" drops out for part 2 alone, which is tied on both sides, but is offered for parts 2
// and 3 together, which hang on part 1 at one point.
TEST(PartsRotate, TheOffersFollowTheSelectionAndItsAttachment) {
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> objects;
    std::vector<std::string> axes;
    std::vector<std::string> origins;
  };
  const std::vector<std::string> threeAxes{"X-Axis", "Y-Axis", "Z-Axis"};
  const std::vector<std::string> fourAxes{"X-Axis", "Y-Axis", "Z-Axis", "Selected Axis"};
  const std::vector<std::string> allOrigins{"World", "Mid Selected", "Mid Design", "Mid Rotation Parts"};
  const std::vector<Case> cases{
      {{}, {"Rotate All"}, threeAxes, {"World", "Mid Design", "Mid Rotation Parts"}},
      // The middle part is held at two connection points.
      {{2}, {"Rotate All", "Rotate Linked"}, fourAxes, allOrigins},
      // The end part hangs at one point.
      {{3}, {"Rotate All", "Rotate Selected", "Rotate Linked"}, fourAxes, allOrigins},
      {{2, 3}, {"Rotate All", "Rotate Selected", "Rotate Linked"}, threeAxes, allOrigins},
  };
  for (const Case& c : cases) {
    SegmentDesign design;
    BuildThreeLinkedSegments(design);
    PartWindow window(&design);
    TklParts parts;
    for (int i : c.selected) parts.AddPart(design.GetPart(i));
    window.select->ApplySelection(parts);
    RunRotate(
        window,
        [&](TRotateDesignForm& form) {
          EXPECT_EQ(form.Caption(), "Rotate Objects");
          EXPECT_EQ(RotateComboItems(*form.ObjectComboBox), c.objects);
          EXPECT_EQ(RotateComboItems(*form.AxisComboBox), c.axes);
          EXPECT_EQ(RotateComboItems(*form.OriginComboBox), c.origins);
        },
        nullptr);
    // Cancel leaves every part where it was.
    EXPECT_EQ(Seg(design, 3).End().X, 3.0);
  }
}

// Part 3 hangs at (2, 0, 0), and a quarter turn about that point takes its end from (3, 0, 0) to
// (2, 1, 0). A turn about the world origin would have put the end at (0, 3, 0), so the chosen
// origin is seen to be overruled.
TEST(PartsRotate, TheSelectionAloneTurnsAboutItsOneConnectionPointWhateverTheOrigin) {
  for (int origin : {kRotateWorld, kRotateMidDesign}) {
    SegmentDesign design;
    BuildThreeLinkedSegments(design);
    PartWindow window(&design);
    window.Select({3});
    const RotateChoice choice{kRotateSelected, kRotateZAxis, origin, 90.0};
    RunRotate(window, [](TRotateDesignForm&) {}, &choice);
    ExpectNear(Seg(design, 3).Start(), Pt(2, 0, 0));
    ExpectNear(Seg(design, 3).End(), Pt(2, 1, 0));
    ExpectNear(Seg(design, 2).End(), Pt(2, 0, 0));
    EXPECT_TRUE(design.ArePartsLinked(Seg(design, 2), Seg(design, 3)));
    TklLinkNodesSet sets;
    TklParts moved;
    moved.AddPart(design.GetPart(3));
    // The link alone does not prove that the parts still meet, so the nodes on the boundary of the
    // turned part are also checked to lie at one point.
    design.CollectBoundaryNodeSets(moved, sets);
    ASSERT_EQ(sets.Count(), 1);
    EXPECT_TRUE(design.IsNodeSetAtOnePoint(*sets.GetNodes(0)));
  }
}

TEST(PartsRotate, AnAngleAndItsNegativeOrAFullTurnReturnEveryPart) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  // The fourth part lies askew and off the axes, so each of the turns below really moves it.
  design.AddSegment(Pt(1, 2, 3), Pt(-4, 5, 0.5));
  PartWindow window(&design);
  std::vector<std::pair<TqmPointRec, TqmPointRec>> before;
  for (int i = 1; i <= design.PartCount(); ++i) before.emplace_back(Seg(design, i).Start(), Seg(design, i).End());
  const auto expectBack = [&] {
    for (int i = 1; i <= design.PartCount(); ++i) {
      ExpectNear(Seg(design, i).Start(), before[static_cast<std::size_t>(i - 1)].first);
      ExpectNear(Seg(design, i).End(), before[static_cast<std::size_t>(i - 1)].second);
    }
  };
  const RotateChoice there{kRotateAll, kRotateXAxis, kRotateWorld, 37.0};
  RunRotate(window, [](TRotateDesignForm&) {}, &there);
  // The turn about X gives Y' = Y cos a - Z sin a, here with Y = 5 and Z = 0.5. Checking it in
  // between shows that the first turn took place and that the return is no empty success.
  EXPECT_NEAR(Seg(design, 4).End().Y, 5.0 * std::cos(37.0 * std::numbers::pi / 180) - 0.5 * std::sin(37.0 * std::numbers::pi / 180), 1e-9);
  // The second dialog offers the choices confirmed the first time.
  const RotateChoice back{kRotateAll, kRotateXAxis, kRotateWorld, -37.0};
  RunRotate(
      window,
      [](TRotateDesignForm& form) {
        EXPECT_EQ(form.GetObjectOption(), kRotateAll);
        EXPECT_EQ(form.GetAxisOption(), kRotateXAxis);
        EXPECT_EQ(form.GetOriginOption(), kRotateWorld);
      },
      &back);
  expectBack();
  const RotateChoice full{kRotateAll, kRotateYAxis, kRotateMidDesign, 360.0};
  RunRotate(window, [](TRotateDesignForm&) {}, &full);
  expectBack();
}

TEST(PartsRotate, TheReferenceAxisCarriesItsOwnPositionAndSwitchesTheOriginOff) {
  SegmentDesign design;
  design.AddSegment(Pt(1, 1, 0), Pt(1, 1, 4));
  design.AddSegment(Pt(2, 1, 0), Pt(3, 1, 0));
  PartWindow window(&design);
  // The selected part is only the reference for the axis here; "Rotate All" turns both parts.
  window.Select({1});
  const RotateChoice choice{kRotateAll, kRotateSelectedAxis, kRotateWorld, 180.0};
  RunRotate(
      window,
      [](TRotateDesignForm& form) {
        form.SelectAxisOption(kRotateSelectedAxis);
        // The enabled state is refreshed by hand after each choice made in code, and the origin
        // combo is then read.
        form.UpdateOriginEnabled();
        EXPECT_FALSE(form.OriginComboBox->Enabled());
        form.SelectAxisOption(kRotateXAxis);
        form.UpdateOriginEnabled();
        EXPECT_TRUE(form.OriginComboBox->Enabled());
      },
      &choice);
  // Half a turn about the vertical line through (1, 1).
  ExpectNear(Seg(design, 2).Start(), Pt(0, 1, 0));
  ExpectNear(Seg(design, 2).End(), Pt(-1, 1, 0));
  ExpectNear(Seg(design, 1).End(), Pt(1, 1, 4));
}
