/*
 * Checks a line holder that shows its own value until it is linked to a source, and the source's
 * value from then on. The holder takes ownership of the source and hands it back when unlinked.
 */
#include "foundation/KelLineHolder.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <memory>

namespace arc_test_KelLineHolderTest {
namespace {

namespace {

TqmLineRec Segment(double x1, double y1, double z1, double x2, double y2, double z2) {
  return TqmLineRec{}.MakeFromCoordinates(x1, y1, z1, x2, y2, z2);
}

TEST(KelLineHolder, AContainedLineFollowsItsSourceWhileLinked) {
  TqmContainedLine holder(Segment(0, 0, 0, 1, 0, 0));
  auto source = std::make_unique<TqmContainedLine>(Segment(0, 0, 0, 0, 5, 0));
  // Taken before the move, this pointer lets the test change the source while the holder owns it.
  TqmContainedLine* watched = source.get();
  EXPECT_EQ(holder.SetSource(std::move(source)), nullptr);
  EXPECT_TRUE(holder.GetValue().SameAs(Segment(0, 0, 0, 0, 5, 0)));
  watched->SetValue(Segment(0, 0, 0, 0, 0, 7));
  EXPECT_TRUE(holder.GetValue().SameAs(Segment(0, 0, 0, 0, 0, 7)));
  // A value set while linked is stored but stays hidden; it appears once the source is gone.
  holder.SetValue(Segment(1, 1, 1, 2, 2, 2));
  EXPECT_TRUE(holder.GetValue().SameAs(Segment(0, 0, 0, 0, 0, 7)));
  // Unlinking hands the source back and shows the own value again.
  const std::unique_ptr<TqmLine> returned = holder.SetSource(nullptr);
  EXPECT_EQ(returned.get(), watched);
  EXPECT_TRUE(holder.GetValue().SameAs(Segment(1, 1, 1, 2, 2, 2)));
}

TEST(KelLineHolder, DefaultsAndFactories) {
  const TqmContainedLine holder;
  EXPECT_TRUE(holder.GetValue().SameAs(Segment(0, 0, 0, 1, 0, 0)));
  EXPECT_TRUE(holder.DefaultValue().SameAs(Segment(0, 0, 0, 1, 0, 0)));
  const auto created = holder.CreateHolder(Segment(1, 2, 3, 4, 5, 6));
  EXPECT_TRUE(created->GetValue().SameAs(Segment(1, 2, 3, 4, 5, 6)));
  EXPECT_TRUE(holder.ValueFromPoints(TqmPointRec{}.Make(1, 2, 3), TqmPointRec{}.Make(4, 5, 6))
                  .SameAs(Segment(1, 2, 3, 4, 5, 6)));
  // Only the direction of the vector counts, not its length 2: three units against +y end at (0,
  // -3, 0).
  EXPECT_TRUE(holder.ValueFromDirection(OriginPoint, TqmVectorRec{}.Make(0, 2, 0), -3)
                  .SameAs(Segment(0, 0, 0, 0, -3, 0)));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelLineHolderTest
