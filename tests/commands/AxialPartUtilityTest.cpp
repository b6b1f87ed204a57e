// Offsets from a datum node against axial distances from the part's start,
// on a straight part 1000 long with its datum node at axial distance 200.

#include "SnapTestSupport.h"
#include "commands/moves/KelAxialPartUtility.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AxialPartUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    part = AddAxisPart(design);
    datum = part->NodeAtDistance(200.0);
    utility.SetPart(part);
    utility.SetDatumNode(datum);
  }
  // Declared before the utility, so that the design and its part still exist when the utility is
  // destroyed.
  Assemblytyp design;
  AxisLinePart* part = nullptr;
  LinkNodetyp* datum = nullptr;
  TklAxialPartUtility utility;
};

struct ConversionCase {
  bool positive;
  double axialFrom50;
  double offsetFrom150;
};

TEST_F(AxialPartUtilityTest, ConvertsBothWaysInEitherDirection) {
  // In the positive direction offsets count up from 200: 200 + 50 = 250 and 150 - 200 = -50. In
  // the other they count down: 200 - 50 = 150 and 200 - 150 = 50.
  for (const ConversionCase& row : {ConversionCase{true, 250.0, -50.0}, ConversionCase{false, 150.0, 50.0}}) {
    SCOPED_TRACE(row.positive);
    utility.SetPositive(row.positive);
    EXPECT_DOUBLE_EQ(utility.AxialFromOffset(50.0), row.axialFrom50);
    EXPECT_DOUBLE_EQ(utility.OffsetFromAxial(150.0), row.offsetFrom150);
  }
}

struct PointCase {
  double axial;
  bool positiveBefore;
  bool positiveAfter;
  double offset;
};

TEST_F(AxialPartUtilityTest, OffsetOfPointTurnsTowardThePointExceptAtTheDatum) {
  // The direction turns so that the offset is not negative: 120 lies 80 before the datum, 260 lies
  // 60 beyond it. At 200 the offset is 0 and the direction stays as it was.
  for (const PointCase& row : {PointCase{120.0, true, false, 80.0}, PointCase{120.0, false, false, 80.0},
                               PointCase{260.0, false, true, 60.0}, PointCase{200.0, true, true, 0.0},
                               PointCase{200.0, false, false, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << row.axial << " " << row.positiveBefore);
    utility.SetPositive(row.positiveBefore);
    // Off the axis: only the foot of the point counts.
    EXPECT_DOUBLE_EQ(utility.OffsetOfPoint(SnapPoint(row.axial, 30.0, -4.0)), row.offset);
    EXPECT_EQ(utility.GetPositive(), row.positiveAfter);
  }
}

TEST_F(AxialPartUtilityTest, ForgetsTheDatumNodeAndThePartWhenTheyGo) {
  part->FreeNode(datum);
  EXPECT_EQ(utility.GetDatumNode(), nullptr);
  // Without a datum node the offset is taken as the axial distance itself.
  EXPECT_DOUBLE_EQ(utility.AxialFromOffset(50.0), 50.0);
  // The fixture's own part pointer is not cleared by this and must not be used afterwards.
  design.DeletePart(1);
  EXPECT_EQ(utility.GetPart(), nullptr);
}

}  // namespace
