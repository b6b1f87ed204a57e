/*
 * Checks plane kinds, depth offsets, linked transforms and the lookup of standard views, with no
 * drawing involved. User coordinates and transform planes take their matrix either from a
 * transform of their own or from a linked one that the test owns through a unique_ptr. Several
 * tests destroy the linked transform halfway and read the matrix again, to prove that the holder
 * falls back to its own. Matrices are mostly compared exactly, so a rounding difference counts as
 * a failure. The view manager tests read the shared global manager and do not change it.
 */
#include "DrawingTestSupport.h"
#include "drawing/KelTransform.h"
#include "drawing/KelUserCoordinates.h"
#include "drawing/KelViewManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace arc_test_KelUserCoordinatesTest {
namespace {

namespace {

// The offsets land in row 3 of the matrix, which is why later tests read the z offset from
// M[3][2].
TqmMatrixRec Translation(double x, double y, double z) { return TqmMatrixRec().MakeTranslationXYZ(x, y, z); }

TEST(UserCoordinates, NewCoordinatesSitOnTheWorldXYPlane) {
  TklUserCoordinates ucs;
  EXPECT_EQ(ucs.PlaneKindValue(), 0);
  TqmMatrixRec working;
  ucs.GetWorkingMatrix(working);
  EXPECT_TRUE(working.EqualsExactly(IdentityMatrix));
  // The offset is the part of the point along the plane normal, so x and y drop out and (1, 2, 3)
  // gives (0, 0, 3). With the use-depth flag off it is zero.
  ExpectNear(ucs.DepthOffset(P(1, 2, 3)), 0, 0, 3);

  TklUserCoordinates flat;
  flat.SetUseDepth(false);
  ExpectNear(flat.DepthOffset(P(1, 2, 3)), 0, 0, 0);
}

TEST(UserCoordinates, LockedDepthIgnoresRoundingNoise) {
  TklUserCoordinates ucs;
  EXPECT_EQ(ucs.DepthOffset(P(0, 0, 3)).Z, 3.0);
  // 3 + 1e-12 is a different double from 3, so the exact comparison proves that the cached 3 came
  // back. The order of the calls matters, because each one may replace the cached depth: 4 is far
  // enough from 3 to do so.
  EXPECT_EQ(ucs.DepthOffset(P(0, 0, 3 + 1e-12)).Z, 3.0);
  EXPECT_EQ(ucs.DepthOffset(P(0, 0, 4)).Z, 4.0);
  EXPECT_EQ(ucs.DepthOffset(P(0, 0, 4 + 1e-12)).Z, 4.0);  // 4 is now the cached depth

  // Without the lock the same noise comes through unchanged.
  TklUserCoordinates unlocked;
  unlocked.SetLockDepth(false);
  EXPECT_EQ(unlocked.DepthOffset(P(0, 0, 3)).Z, 3.0);
  EXPECT_EQ(unlocked.DepthOffset(P(0, 0, 3 + 1e-12)).Z, 3 + 1e-12);
}

TEST(UserCoordinates, DepthIsMeasuredAlongThePlaneNormal) {
  TklUserCoordinates ucs;
  ucs.SetPlaneKind(TklUserCoordinates::WorldZX);  // normal along world Y
  ExpectNear(ucs.DepthOffset(P(1, 2, 3)), 0, 2, 0);
  TqmMatrixRec through;
  // Only the depth of the given point counts: (7, 2, 9) moves the plane to y = 2, while 7 and 9
  // lie within the plane and leave its origin alone. The plane's own x axis runs along world z.
  ucs.GetWorkingPlaneThrough(P(7, 2, 9), through);
  ExpectNear(through.TransformPoint(OriginPoint), 0, 2, 0);
  ExpectNear(through.TransformVector(XAxisVector), 0, 0, 1);
}

TEST(UserCoordinates, PlaneKinds) {
  TklUserCoordinates ucs;
  struct Case {
    std::uint8_t Kind;
    TqmMatrixRec Expected;
  };
  const TqmMatrixRec custom = Translation(1, 2, 3);
  // Setting the matrix also switches the kind to Custom, without a call to SetPlaneKind.
  ucs.SetCustomMatrix(custom);
  EXPECT_EQ(ucs.PlaneKindValue(), TklUserCoordinates::Custom);
  // Custom comes after the three world planes on purpose of the loop order: by then the kind has
  // been switched away and back, so the case also shows that the custom matrix survives such
  // switches.
  const Case cases[] = {
      {0, XYPlaneFrame}, {1, ZXPlaneFrame}, {2, YZPlaneFrame}, {3, custom},
      // Kinds nobody defines fall back to the world XY plane.
      {4, XYPlaneFrame}, {255, XYPlaneFrame},
  };
  for (const Case& c : cases) {
    ucs.SetPlaneKind(c.Kind);
    TqmMatrixRec plane;
    plane.M[0][0] = 99;  // must be overwritten
    ucs.GetPlaneMatrix(plane);
    // The cast makes a failure print the kind as a number, since a uint8_t would be streamed as a
    // character.
    EXPECT_TRUE(plane.EqualsExactly(c.Expected)) << int(c.Kind);
  }
}

TEST(UserCoordinates, LinkedTransformIsDroppedWhenItGoes) {
  TklUserCoordinates ucs;
  auto linked = std::make_unique<TqtContainedTransform>(Translation(0, 0, 5));
  ucs.LinkTransform(linked.get());
  EXPECT_EQ(ucs.PlaneKindValue(), TklUserCoordinates::Custom);
  TqmMatrixRec plane;
  ucs.GetPlaneMatrix(plane);
  EXPECT_TRUE(plane.EqualsExactly(Translation(0, 0, 5)));
  // The user coordinates hold a plain pointer that does not keep the transform alive, so its
  // destruction has to clear the link before the next read.
  linked.reset();
  EXPECT_EQ(ucs.LinkedTransform(), nullptr);
  ucs.GetPlaneMatrix(plane);
  EXPECT_TRUE(plane.EqualsExactly(IdentityMatrix));  // the own transform again
}

TEST(UserCoordinates, AssignedCopyLetsGoOfADestroyedLink) {
  TklUserCoordinates source;
  source.SetMatrix(Translation(1, 0, 0));
  source.SetLockDepth(false);
  source.SetUseDepth(false);
  auto linked = std::make_unique<TqtContainedTransform>(Translation(0, 7, 0));
  source.LinkTransform(linked.get());

  TklUserCoordinates copy;
  copy.Assign(source);
  EXPECT_EQ(copy.LinkedTransform(), linked.get());
  // Matrix() and the plane's own transform are separate values: Matrix() is copied as (1, 0, 0),
  // yet the plane read at the end of the test is the identity.
  EXPECT_TRUE(copy.Matrix().EqualsExactly(Translation(1, 0, 0)));
  EXPECT_FALSE(copy.LockDepth());
  EXPECT_TRUE(copy.UseDepth());  // the use-depth flag keeps its value
  auto clone = source.Clone();
  EXPECT_EQ(clone->LinkedTransform(), linked.get());

  // The copy and the clone each hold the link, so this one destruction has to reach both of them.
  linked.reset();
  EXPECT_EQ(copy.LinkedTransform(), nullptr);
  EXPECT_EQ(clone->LinkedTransform(), nullptr);
  TqmMatrixRec plane;
  copy.GetPlaneMatrix(plane);  // reads the own transform, not freed memory
  EXPECT_TRUE(plane.EqualsExactly(IdentityMatrix));
}

TEST(TransformPlane, LinkAndOwnMatrix) {
  TklTransformPlane plane(Translation(0, 0, 2));
  TqmPointRec hit;
  TqmLineRec line;
  // The line is not limited to its two points: the hit at z = 2 lies well beyond the second one at
  // z = 9.
  line.MakeFromPoints(P(1, 1, 10), P(1, 1, 9));
  ASSERT_TRUE(plane.IntersectLine(line, hit));
  ExpectNear(hit, 1, 1, 2);

  auto linked = std::make_unique<TqtContainedTransform>(Translation(0, 0, -4));
  TklTransformPlane other(IdentityMatrix);
  other.LinkTransform(linked.get());
  // Assign takes the link as well as the own matrix. The linked offset of -4 wins while the link
  // lives; afterwards the plane has the identity of the other plane, not its earlier offset of 2.
  plane.Assign(other);
  TqmMatrixRec matrix;
  plane.GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(Translation(0, 0, -4)));
  linked.reset();
  plane.GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(IdentityMatrix));  // the copied own matrix

  // The plane is back at z = 0 and this line runs along x at z = 1, so there is no intersection
  // and the call returns false.
  TqmLineRec parallel;
  parallel.MakeFromPoints(P(0, 0, 1), P(1, 0, 1));
  EXPECT_FALSE(plane.IntersectLine(parallel, hit));
}

class ChangeCounter : public TklEventObject {
 public:
  void Count(TklEventObject*, TklSIGArgs*) { ++Calls; }
  int Calls = 0;
};

TEST(TransformPlane, SettingTheOwnMatrixSignalsTheChange) {
  TqtContainedTransform transform;
  ChangeCounter counter;
  // The key names the sender and its signal, the handler names the receiver and its method. The
  // connection has to be in place before SetMatrix, or the change goes uncounted.
  transform.ConnectHandler(&counter, TklSignalKey(&transform, TKL_OPERATION(TqtTransform, SignalTransformChanged)),
                           TklHandler(&counter, TKL_OPERATION(ChangeCounter, Count)));
  transform.SetMatrix(Translation(1, 2, 3));
  EXPECT_EQ(counter.Calls, 1);
  TqmMatrixRec matrix;
  transform.GetMatrix(matrix);
  EXPECT_TRUE(matrix.EqualsExactly(Translation(1, 2, 3)));
}

TEST(TransformPlane, MethodTransformAsksEachTime) {
  double z = 1;
  // The lambda captures z by reference, so the second read gives 2 only if the matrix is asked for
  // again and not cached.
  TqtMethodTransform transform([&](TqmMatrixRec& m) { m = Translation(0, 0, z); });
  TqmMatrixRec matrix;
  transform.GetMatrix(matrix);
  EXPECT_EQ(matrix.M[3][2], 1);
  z = 2;
  transform.GetMatrix(matrix);
  EXPECT_EQ(matrix.M[3][2], 2);
}

TEST(ViewManager, StandardViewsAreFoundByExactMatrix) {
  TklViewManager& manager = TklViewManager::Global();
  ASSERT_GE(manager.Count(), 8);
  const int xy = manager.StandardViewIndex(TklStandardView::XY);
  EXPECT_EQ(xy, 1);
  EXPECT_EQ(manager.Direction(xy).Name(), "XY");
  TqmMatrixRec matrix;
  manager.DirectionMatrix(xy, matrix);
  EXPECT_EQ(manager.IndexOfMatrix(matrix), 1);
  // The lookup has no tolerance: a change of 1e-15 in one element already gives -1, the answer for
  // no match.
  matrix.M[2][1] += 1e-15;
  EXPECT_EQ(manager.IndexOfMatrix(matrix), -1);
  EXPECT_EQ(TklViewManager().IndexOfMatrix(IdentityMatrix), -1);
}

TEST(ViewManager, StandardViewsTurnTheModelAsNamed) {
  TklViewManager& manager = TklViewManager::Global();
  const char* names[] = {"Isometric", "XY", "XZ", "YZ", "Y+X+", "Isometric X+Y-Z+", "Isometric X-Y-Z+",
                         "Isometric X-Y+Z+"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(manager.Direction(i).Name(), names[i]);
  // In the isometric view the model's z axis points up the screen (device y
  // grows downward) and the three axes look equally long.
  TqmMatrixRec iso;
  manager.DirectionMatrix(0, iso);
  const TqmVectorRec up = iso.TransformVector(ZAxisVector);
  EXPECT_NEAR(up.X, 0, 1e-12);
  EXPECT_LT(up.Y, 0);
  for (const auto& axis : AxisVectors) {
    const TqmVectorRec v = iso.TransformVector(axis);
    // A unit axis seen along the space diagonal loses 1/sqrt(3) of its length to the line of
    // sight, which leaves sqrt(1 - 1/3), about 0.816.
    EXPECT_NEAR(std::hypot(v.X, v.Y), std::sqrt(2.0 / 3.0), 1e-12);
  }
}

TEST(ViewManager, AnUnknownDirectionIsAnInvalidView) {
  TklViewManager& manager = TklViewManager::Global();
  // Count() is one past the last valid index, and -1 is what a failed IndexOfMatrix returns, so
  // passing that result on raises the exception.
  for (int index : {manager.Count(), -1}) {
    // A try block is used instead of EXPECT_THROW because the message is checked too; ADD_FAILURE
    // runs only when nothing was thrown.
    try {
      manager.Direction(index);
      ADD_FAILURE() << index;
    } catch (const EklInvalidViewException& error) {
      EXPECT_STREQ(error.what(), "Invalid view");
    }
  }
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelUserCoordinatesTest
