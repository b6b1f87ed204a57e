/*
 * Checks an axle, which is a stretch between a start and a finish distance along a z-axis object,
 * and that z-axis object itself. The cases cover moving an end, the roll that turns angle 0,
 * duplicating, and storing and reading fields. They also settle who holds the z-axis: an axle may
 * own one or share one from outside, and it must still have a valid one after a shared one is
 * destroyed.
 */
#include "foundation/KelAxle.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <map>
#include <string>

namespace arc_test_KelAxleTest {
namespace {

namespace {

void ExpectPoint(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

// Keeps the named fields in memory.
class FieldStore : public TklFieldWriter, public TklFieldReader {
 public:
  // Only the pointer is kept, so a stored object must outlive the reading.
  void WriteObject(const std::string& name, const TklObject* object) override { objects[name] = object; }
  void WriteInteger(const std::string& name, std::int32_t value) override { integers[name] = value; }
  void WriteDouble(const std::string& name, double value) override { doubles[name] = value; }
  void WriteMatrix(const std::string& name, const TqmMatrixRec& value) override { matrices[name] = value; }
  // The lookup with [] adds a missing name and yields null, as the number readers yield 0, so a
  // misspelled field shows up as a wrong value and not as an error. The cast is needed because
  // objects are written as const but read as mutable.
  TklObject* ReadObject(const std::string& name) override { return const_cast<TklObject*>(objects[name]); }
  std::int32_t ReadInteger(const std::string& name) override { return integers[name]; }
  double ReadDouble(const std::string& name) override { return doubles[name]; }
  TqmMatrixRec ReadMatrix(const std::string& name) override { return matrices[name]; }

  std::map<std::string, const TklObject*> objects;
  std::map<std::string, std::int32_t> integers;
  std::map<std::string, double> doubles;
  std::map<std::string, TqmMatrixRec> matrices;
};

TEST(TklAxle, MovingTheFinishKeepsTheStartPoint) {
  TklAxle axle;
  TqmMatrixRec m{};
  axle.GetZAxis()->SetTransform(m.MakeTranslationXYZ(1, 1, 0));
  axle.SetRoll(0.75);
  axle.SetStartFinish(2, 5);
  // The axis direction is still X, so distance 2 from the shifted origin (1, 1, 0) gives (3, 1,
  // 0).
  ExpectPoint(axle.StartPoint(), 3, 1, 0);
  // The axle now points along Y from (3, 1, 0) to (3, 5, 0). The z-axis is laid anew with its
  // origin at the start point, so Start becomes 0 and the length 5 - 1 = 4, while the roll is
  // carried over.
  axle.SetFinishPoint({3, 5, 0, 1});
  ExpectPoint(axle.StartPoint(), 3, 1, 0);
  ExpectPoint(axle.FinishPoint(), 3, 5, 0);
  EXPECT_EQ(axle.Start(), 0.0);
  EXPECT_NEAR(axle.Length(), 4.0, 1e-12);
  EXPECT_NEAR(axle.Roll(), 0.75, 1e-12);
}

TEST(TklAxle, RollTurnsTheAngleReference) {
  TklZAxis axis;
  EXPECT_NEAR(axis.Roll(), 0.0, 1e-12);
  axis.SetRoll(0.5);
  EXPECT_NEAR(axis.Roll(), 0.5, 1e-12);
  // SetRoll sets an absolute angle: after 0.5 the roll becomes -1.25 and not -0.75.
  axis.SetRoll(-1.25);
  EXPECT_NEAR(axis.Roll(), -1.25, 1e-12);
  axis.SetRoll(0.5);
  ExpectPoint(axis.Origin(), 0, 0, 0);
  // Angle 0 moved with the roll: off the unrolled +Z, still on the circle.
  const TqmPointRec p = axis.PointAtAngle(0.0, 2);
  EXPECT_NEAR(p.X, 0.0, 1e-12);
  EXPECT_NEAR(std::hypot(p.Y, p.Z), 2.0, 1e-12);
  EXPECT_NEAR(std::abs(std::atan2(p.Y, p.Z)), 0.5, 1e-12);
}

TEST(TklAxle, ADuplicateHasTheSameEndsAndPlacement) {
  TklAxle axle;
  TqmMatrixRec m{};
  axle.GetZAxis()->SetTransform(m.MakeTranslationXYZ(1, 2, 3));
  axle.SetStartFinish(0.5, 4.0);
  // Duplicate returns a new object that the caller must free.
  std::unique_ptr<TklBaseObject> copy(axle.Duplicate());
  auto* duplicate = dynamic_cast<TklAxle*>(copy.get());
  ASSERT_NE(duplicate, nullptr);
  EXPECT_DOUBLE_EQ(duplicate->Length(), 3.5);
  ExpectPoint(duplicate->StartPoint(), axle.StartPoint().X, axle.StartPoint().Y, axle.StartPoint().Z);
  ExpectPoint(duplicate->FinishPoint(), axle.FinishPoint().X, axle.FinishPoint().Y, axle.FinishPoint().Z);
}

TEST(TklAxle, ASharedZAxisThatGoesIsReplacedByAClone) {
  TklAxle owner;
  TqmMatrixRec m{};
  owner.GetZAxis()->SetTransform(m.MakeTranslationXYZ(0, 0, 7));
  auto* sharing = new TklAxle;
  sharing->AssignFrom(owner);
  // An owned z-axis object is not shared, only its transform copied.
  EXPECT_NE(sharing->GetZAxis(), owner.GetZAxis());
  ExpectPoint(sharing->StartPoint(), 0, 0, 7);
  auto* shared = new TklZAxis;
  shared->SetTransform(m.MakeTranslationXYZ(0, 0, 9));
  sharing->SetZAxis(shared);
  // Destroying the shared z-axis makes sharing put a clone of its own in place, still at Z = 9.
  // The old pointer is dead from here on and is only compared, never followed.
  TklEventObject::FreeIfAssigned(shared);
  ASSERT_NE(sharing->GetZAxis(), nullptr);
  EXPECT_NE(sharing->GetZAxis(), shared);
  ExpectPoint(sharing->StartPoint(), 0, 0, 9);
  EXPECT_TRUE(sharing->GetZAxis()->IsOwnedBy(sharing));
  TklEventObject::FreeIfAssigned(sharing);
}

TEST(TklAxle, FieldsRoundTripAndClassesAreRegistered) {
  TklAxle axle;
  axle.SetStartFinish(1.5, 4.25);
  FieldStore store;
  axle.WriteFields(store);
  TklAxle read(TklForDuplicate{});
  read.ReadFields(store);
  // The store handed back the pointer itself, so both axles now refer to the one z-axis that
  // belongs to axle. Setting null below makes read let go of it again.
  EXPECT_EQ(read.GetZAxis(), axle.GetZAxis());
  EXPECT_EQ(read.Start(), 1.5);
  EXPECT_EQ(read.Finish(), 4.25);
  read.SetZAxis(nullptr);

  TklZAxis axis;
  axis.SetRoll(0.25);
  axis.WriteFields(store);
  TklZAxis copy(TklForDuplicate{});
  copy.ReadFields(store);
  // The transform is written and read as a whole matrix, so it must come back exactly and not
  // merely within a tolerance.
  EXPECT_TRUE(copy.Transform().EqualsExactly(axis.Transform()));
  EXPECT_NE(TklBaseObject::FindRegisteredClass(TklBaseObjectClass::Of<TklAxle>().Name), nullptr);
  EXPECT_NE(TklBaseObject::FindRegisteredClass(TklBaseObjectClass::Of<TklZAxis>().Name), nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelAxleTest
