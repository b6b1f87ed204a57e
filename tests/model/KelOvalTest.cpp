/*
 * Checks an oval made of four tangent arcs: two ends round circles on the Y axis and two sides
 * that join them. Elements 0 and 2 are the ends, 1 and 3 the sides, while radii are addressed by
 * the numbers 1 and 2. The setters solve the outline again, so a change to an end radius or the
 * length can raise a side radius. A helper confirms after such changes that the four arcs still
 * meet.
 */
#include "foundation/GeometryExpect.h"
#include "model/KelOval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace arc_test_KelOvalTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

// Each element ends where the next one starts, and the outline closes.
void ExpectClosedOutline(const TklOval& oval) {
  ASSERT_EQ(oval.ElementCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const TqmArcRec arc = oval.ElementArc(i);
    // The remainder takes element 3 back to element 0, which tests the closing joint too.
    const TqmArcRec next = oval.ElementArc((i + 1) % 4);
    const TqmPointRec end = arc.PointAtAngle(arc.EndAngle);
    const TqmPointRec start = next.PointAtAngle(next.StartAngle);
    EXPECT_TRUE(SamePoint(end, start.X, start.Y, start.Z, 1e-7)) << i;
  }
}

}  // namespace

TEST(KelOval, TheSideRadiusIsRaisedToTheSmallestFeasibleValue) {
  // A side arc round both ends needs at least 100 / 2 + 10 = 60, so the 20 asked for is raised to
  // that.
  auto oval = TklOval::CreateSymmetric(10, 100, 20);
  EXPECT_NEAR(oval->SideRadius(1), 60, 1e-9);
  EXPECT_NEAR(oval->SideRadius(2), 60, 1e-9);
  EXPECT_DOUBLE_EQ(oval->EndRadius(1), 10);
  EXPECT_TRUE(oval->IsSymmetric());
  // At that radius the side arcs are half circles about the origin.
  EXPECT_TRUE(SamePoint(oval->ElementCentre(1), 0, 0, 0));
  EXPECT_NEAR(oval->ElementRadius(1), 60, 1e-9);
  EXPECT_NEAR(oval->ElementArc(1).AbsSweep(), kPi, 1e-9);
  // The half circles already meet at (0,-60) and (0,60), which leaves the end arcs no sweep.
  EXPECT_NEAR(oval->ElementArc(0).AbsSweep(), 0, 1e-9);
  ExpectClosedOutline(*oval);
}

TEST(KelOval, ALargerSideRadiusGivesFourTangentArcs) {
  auto oval = TklOval::CreateSymmetric(10, 100, 100);
  EXPECT_NEAR(oval->SideRadius(1), 100, 1e-9);
  ExpectClosedOutline(*oval);
  // Side arc 1 bulges to +X about a centre on -X; side arc 2 mirrors it.
  EXPECT_LT(oval->ElementCentre(1).X, 0);
  EXPECT_GT(oval->ElementCentre(3).X, 0);
  EXPECT_NEAR(oval->ElementCentre(1).X, -oval->ElementCentre(3).X, 1e-9);
  const TqmArcRec side = oval->ElementArc(1);
  // The farthest point of the side lies one radius from its centre: the radius 100 plus the
  // centre's negative X.
  EXPECT_NEAR(side.PointAtAngle((side.StartAngle + side.EndAngle) / 2).X, 100 + oval->ElementCentre(1).X, 1e-9);
  // The end arcs run round the outer side of their circles.
  const TqmArcRec end1 = oval->ElementArc(0);
  EXPECT_TRUE(SamePoint(end1.Centre(), 0, -50, 0));
  EXPECT_TRUE(SamePoint(end1.PointAtAngle((end1.StartAngle + end1.EndAngle) / 2), 0, -60, 0));
  const TqmArcRec end2 = oval->ElementArc(2);
  EXPECT_TRUE(SamePoint(end2.PointAtAngle((end2.StartAngle + end2.EndAngle) / 2), 0, 60, 0));
  // The angle of 270 degrees points to -Y, so the point is -50 - 10 = -60.
  EXPECT_TRUE(SamePoint(oval->ElementPoint(0, 3 * kPi / 2), 0, -60, 0));
}

TEST(KelOval, SettersKeepASymmetricOvalSymmetric) {
  auto symmetric = TklOval::CreateSymmetric(10, 100, 100);
  symmetric->SetEndRadius(1, 15);
  // While the oval is symmetric, setting one end or side sets its partner, whichever number is
  // given.
  EXPECT_DOUBLE_EQ(symmetric->EndRadius(1), 15);
  EXPECT_DOUBLE_EQ(symmetric->EndRadius(2), 15);
  symmetric->SetSideRadius(2, 120);
  EXPECT_NEAR(symmetric->SideRadius(1), 120, 1e-9);

  auto asymmetric = TklOval::CreateWithRadii(10, 20, 100, 100, 100);
  EXPECT_FALSE(asymmetric->IsSymmetric());
  asymmetric->SetEndRadius(1, 15);
  EXPECT_DOUBLE_EQ(asymmetric->EndRadius(1), 15);
  EXPECT_DOUBLE_EQ(asymmetric->EndRadius(2), 20);
  ExpectClosedOutline(*asymmetric);
  asymmetric->SetSymmetric(1);
  // Turning symmetry on gives end 2 the radius of end 1, so 20 is lost.
  EXPECT_DOUBLE_EQ(asymmetric->EndRadius(2), 15);

  asymmetric->SetLength(200);
  EXPECT_TRUE(SamePoint(asymmetric->EndCentre2(), 0, 100, 0));
  // The longer oval needs 200 / 2 + 15 = 115, more than the 100 it had, so the side radius rises
  // with the length.
  EXPECT_NEAR(asymmetric->SideRadius(1), 115, 1e-9);
  asymmetric->Scale(2);
  EXPECT_DOUBLE_EQ(asymmetric->Length(), 400);
  // Scaling doubles all sizes together, and 230 is again the least for the new oval: 400 / 2 + 30.
  EXPECT_NEAR(asymmetric->SideRadius(1), 230, 1e-9);
}

TEST(KelOval, IndexesOutsideOneAndTwoChangeNothing) {
  auto oval = TklOval::CreateSymmetric(10, 100, 100);
  // The neighbours of the valid range and a negative number must read as 0 and be ignored by the
  // setters.
  for (int index : {0, 3, -1}) {
    EXPECT_DOUBLE_EQ(oval->EndRadius(index), 0);
    EXPECT_DOUBLE_EQ(oval->SideRadius(index), 0);
    oval->SetEndRadius(index, 99);
    oval->SetSideRadius(index, 99);
  }
  EXPECT_DOUBLE_EQ(oval->EndRadius(1), 10);
  EXPECT_NEAR(oval->SideRadius(2), 100, 1e-9);
}

TEST(KelOval, AssignCopiesWithoutRebuilding) {
  auto oval = TklOval::CreateWithRadii(10, 20, 100, 100, 150);
  // A default oval has no length, so the values checked below can come only from the assignment.
  TklOval copy;
  EXPECT_DOUBLE_EQ(copy.Length(), 0);
  copy.Assign(*oval);
  EXPECT_DOUBLE_EQ(copy.EndRadius(2), 20);
  EXPECT_NEAR(copy.SideRadius(2), 150, 1e-9);
  EXPECT_TRUE(SamePoint(copy.Vertex(1)->Point(), 0, 50, 0));
  // The copy has vertices of its own, so changing one oval does not move the other.
  EXPECT_NE(copy.Vertex(1), oval->Vertex(1));
  ExpectClosedOutline(copy);
}

}  // namespace
}  // namespace arc_test_KelOvalTest
