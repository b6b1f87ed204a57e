#include "DrawingTestSupport.h"
#include "drawing/KelCADScale.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelSelectEntityPacket.h"
#include "drawing/KelTextEntity.h"
#include "drawing/KelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace arc_test_KelSelectEntityPacketTest {
namespace {

namespace {

// Half a model unit per device unit: the pick tolerance becomes 5.
class HalfUnitScale : public TklCADScale {
 public:
  void DeviceRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 100, 100}; }
  void UnitRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 2, 2}; }
  double BaseFactor() const override { return 1; }
};

// A vertical segment at distance x from the sight line through the origin,
// which runs along the view direction (0, 0, -1).
TklLineEntity* LineAtDistance(double x) { return new TklLineEntity(P(x, -1, 0), P(x, 1, 0)); }

class Listener : public TklEventObject {
 public:
  void Hit(TklEventObject* sender, TklSIGArgs*) { Senders.push_back(sender); }
  void Watch(TklEntity* entity) {
    entity->ConnectKind1(this, TklSignalKey(entity, TKL_OPERATION(TklEntity, SignalHit)), TklHandler(this, TKL_OPERATION(Listener, Hit)));
  }
  std::vector<TklEventObject*> Senders;
};

class Picking : public ::testing::Test {
 protected:
  TklEntity* Pick(TklEntity* target) {
    packet_.Setup(target, &view_, P(0, 0, 0), {50, 50}, 1, &scale_);
    return packet_.Execute();
  }

  TklView view_;
  HalfUnitScale scale_;
  TklSelectEntityPacket packet_;
};

TEST_F(Picking, TheToleranceIsTheSettingInModelUnits) {
  auto group = TklEntities::Create();
  auto* near = LineAtDistance(4.9);
  group->Add(near);
  EXPECT_EQ(Pick(group.get()), near);
  EXPECT_DOUBLE_EQ(packet_.Tolerance(), 5);
  EXPECT_NEAR(packet_.BestDistance(), 4.9, 1e-9);

  auto far = TklEntities::Create();
  far->Add(LineAtDistance(5.1));
  EXPECT_EQ(Pick(far.get()), nullptr);
  EXPECT_EQ(packet_.HitList().Count(), 0);
}

TEST_F(Picking, OfTwoEqualHitsTheFirstDrawnStays) {
  auto group = TklEntities::Create();
  auto* first = LineAtDistance(2);
  group->Add(first);
  group->Add(LineAtDistance(-2));
  EXPECT_EQ(Pick(group.get()), first);
  group->Add(LineAtDistance(1));
  EXPECT_NE(Pick(group.get()), first);
}

TEST_F(Picking, ALineInASelectableGroupReportsTheGroupWithItsPath) {
  auto display = TklEntities::Create();
  auto* part = new TklEntities;
  part->SetSelectable(true);
  auto* line = LineAtDistance(1);
  part->Add(LineAtDistance(4));
  part->Add(line);
  display->Add(part);
  Listener listener;
  listener.Watch(part);
  listener.Watch(line);

  EXPECT_EQ(Pick(display.get()), part);
  ASSERT_EQ(listener.Senders.size(), 1u);
  EXPECT_EQ(listener.Senders[0], part);
  TklEntities& path = packet_.HitPath();
  ASSERT_EQ(path.Count(), 2);
  EXPECT_EQ(path.Items(0), part);
  EXPECT_EQ(path.Items(1), line);
  EXPECT_EQ(packet_.FirstHitPathItem(), part);
  EXPECT_FALSE(packet_.HitList().Includes(display.get()));
  EXPECT_EQ(packet_.FirstSelectableHit(), line);
}

TEST_F(Picking, ADelayedMissForgetsThePreviousPick) {
  auto hit = TklEntities::Create();
  hit->Add(LineAtDistance(1));
  ASSERT_NE(Pick(hit.get()), nullptr);
  ASSERT_NE(packet_.FirstSelectableHit(), nullptr);
  auto miss = TklEntities::Create();
  miss->Add(LineAtDistance(50));
  EXPECT_EQ(Pick(miss.get()), nullptr);
  EXPECT_EQ(packet_.FirstSelectableHit(), nullptr);
  EXPECT_EQ(packet_.HitList().Count(), 0);
}

TEST_F(Picking, OnlyLineWorkAndMarkersDrawnByEntitiesAreTested) {
  auto group = TklEntities::Create();
  group->Add(new TklTextPointEntity("label", P(0, 0, 0), 0, 0, 0));
  Listener listener;
  listener.Watch(group.get());
  EXPECT_EQ(Pick(group.get()), nullptr);
  EXPECT_TRUE(listener.Senders.empty());
  EXPECT_EQ(Pick(nullptr), nullptr);

  // A segment drawn straight into the pick stream belongs to no entity.
  packet_.Setup(group.get(), &view_, P(0, 0, 0), {}, 1, &scale_);
  packet_.Stream().DrawLine(P(0, -1, 0), P(0, 1, 0));
  EXPECT_EQ(packet_.BestHit(), nullptr);
  // Nor does a marker drawn that way take the place of an entity's hit.
  auto lines = TklEntities::Create();
  auto* line = LineAtDistance(1);
  lines->Add(line);
  ASSERT_TRUE(packet_.TestEntity(lines.get(), nullptr));
  packet_.Stream().DrawMarker(P(0, 0, 0), 3);
  EXPECT_EQ(packet_.BestHit(), line);

  auto points = TklEntities::Create();
  auto* point = new TklPointEntity(P(3, 0, 0));
  points->Add(point);
  EXPECT_EQ(Pick(points.get()), point);
}

TEST_F(Picking, APacketFilterHidesWhatItRefuses) {
  auto group = TklEntities::Create();
  auto* refused = LineAtDistance(1);
  auto* kept = LineAtDistance(3);
  group->Add(refused);
  group->Add(kept);
  TklFUNCObjectFilter notRefused("", [&](TklObject* object) { return object != refused; });
  packet_.SetFilter(&notRefused);
  EXPECT_EQ(Pick(group.get()), kept);
}

// A packet of its own class is never picked the quick way: the plain scan.
class PlainScanPacket : public TklSelectEntityPacket {};

// Draws one segment on from wherever the pen stands.
class Continuation : public TklEntity {
 public:
  explicit Continuation(const TqmPointRec& to) : to_(to) {}
  void Draw(TklCADStream& stream) override { stream.LineTo(to_); }

 private:
  TqmPointRec to_;
};

// Groups of lines, some nested, one holding a point, a segment continuing
// from the pen; picked at a table of points from two directions the quick
// way and by the plain scan, then changed in every way that moves geometry
// and picked again.
TEST_F(Picking, PassingOverGroupsNeverMissesWhatThePlainScanHits) {
  auto display = TklEntities::Create();
  std::vector<TklEntities*> groups;
  for (int g = 0; g < 20; ++g) {
    auto* group = new TklEntities;
    group->SetSelectable(g % 2 == 0);
    for (int i = 0; i < 10; ++i) {
      const double x = g * 7.0 + (i % 4) * 1.5;
      const double y = (i / 4) * 4.0 - (g % 3);
      group->Add(new TklLineEntity(P(x, y, i % 3), P(x + 1 + i % 2, y + (i % 5) * 0.7, -(i % 2))));
    }
    if (g == 7) group->Add(new TklPointEntity(P(g * 7.0 + 3, 3, 0)));
    if (g % 5 == 4) {
      groups.back()->Add(group);  // nested in the one before
    } else {
      display->Add(group);
    }
    groups.push_back(group);
    if (g == 12) display->Add(new Continuation(P(g * 7.0 + 9, 14, 0)));
  }

  PlainScanPacket plain;
  int skipped = 0;
  // Picks with both packets; answers the quick one's hit.
  auto pickAt = [&](const TqmPointRec& point) {
    packet_.Setup(display.get(), &view_, point, {50, 50}, 1, &scale_);
    plain.Setup(display.get(), &view_, point, {50, 50}, 1, &scale_);
    packet_.Execute();
    plain.Execute();
    skipped += packet_.Stream().SkippedGroups();
    EXPECT_EQ(packet_.BestHit(), plain.BestHit());
    EXPECT_EQ(packet_.BestDistance(), plain.BestDistance());
    EXPECT_EQ(packet_.HitList().Count(), plain.HitList().Count());
    for (int i = 0; i < std::min(packet_.HitList().Count(), plain.HitList().Count()); ++i) {
      EXPECT_EQ(packet_.HitList().Items(i), plain.HitList().Items(i));
    }
    return packet_.BestHit();
  };
  auto pickTable = [&] {
    for (const bool oblique : {false, true}) {
      TqmMatrixRec turn = TqmMatrixRec().MakeRotationX(0.4).Multiply(TqmMatrixRec().MakeRotationY(-0.3));
      view_.SetViewMatrix(oblique ? turn : TqmMatrixRec().MakeRotationX(0));
      for (double x = -8; x < 150; x += 4.1) {
        for (double y = -6; y < 16; y += 4.9) {
          SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y) + (oblique ? " oblique" : ""));
          pickAt(P(x, y, 0.5));
          if (HasFailure()) return;
        }
      }
    }
    view_.SetViewMatrix(TqmMatrixRec().MakeRotationX(0));
  };
  pickTable();
  pickTable();
  EXPECT_GT(skipped, 0);
  EXPECT_EQ(plain.Stream().SkippedGroups(), 0);

  // Each change moves geometry where no group reached before; a pick on it,
  // with every group known, must find it.
  auto* moved = static_cast<TklLineEntity*>(groups[0]->Items(0));
  moved->SetLine(TqmLineRec().MakeFromPoints(P(300, 5, 0), P(302, 6, 0)));
  EXPECT_EQ(pickAt(P(301, 5.5, 0)), groups[0]);
  groups[3]->Transform(TqmMatrixRec().MakeTranslation(V(300, 30, 0)));
  EXPECT_EQ(pickAt(static_cast<TklLineEntity*>(groups[3]->Items(1))->StartPoint()), groups[3]->Items(1));
  groups[16]->Scale(P(0, 0, 0), 4);
  EXPECT_EQ(pickAt(static_cast<TklLineEntity*>(groups[16]->Items(0))->StartPoint()), groups[16]);
  groups[9]->Add(new TklLineEntity(P(400, 0, 0), P(401, 1, 0)));
  EXPECT_EQ(pickAt(P(400.5, 0.5, 0)), groups[8]);  // the selectable group around it
  // The last line of the group before the continuation goes: the pen ends elsewhere.
  groups[12]->Items(groups[12]->Count() - 1)->FreeEntity();
  skipped = 0;
  pickTable();
  EXPECT_GT(skipped, 0);
}

TEST(HitTest, UsesTheSelectionToleranceAndReportsTheHit) {
  TklView view;
  auto group = TklEntities::Create();
  auto* line = LineAtDistance(3);
  group->Add(line);
  Listener listener;
  listener.Watch(line);
  EXPECT_EQ(group->HitTest(&view, 1, {}, P(0, 0, 0), nullptr), line);
  EXPECT_EQ(listener.Senders.size(), 1u);
  EXPECT_EQ(group->HitTest(&view, 1, {}, P(20, 0, 0), nullptr), nullptr);
}

TEST(SelectEntityPacket, CreateForStoresItsValuesAndClaimOwnerKeepsTheFirst) {
  TklView view;
  TklLineEntity line;
  auto packet = TklSelectEntityPacket::CreateFor(&line, &view, 2, {3, 4}, P(1, 2, 3));
  EXPECT_EQ(packet->TargetEntity(), &line);
  EXPECT_EQ(packet->View(), &view);
  EXPECT_EQ(packet->SelectFlag(), 2);
  EXPECT_DOUBLE_EQ(packet->GetMargins().Y, 4);
  ExpectNear(packet->GetPickPoint(), 1, 2, 3);
  EXPECT_DOUBLE_EQ(packet->SizeFactor(), 1.0);
  TklEventObject first;
  TklEventObject second;
  EXPECT_EQ(packet->ClaimOwner(&first), nullptr);
  EXPECT_EQ(packet->ClaimOwner(&second), &first);
  TklCADSelectOptions options(3, 1);
  EXPECT_EQ(options.Mode(), 3);
  EXPECT_EQ(options.ThirdOption(), 1);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelSelectEntityPacketTest
