/*
 * Checks that calls on a recording stream come out as the matching tree of entities. Nearly every
 * test draws inside a lambda on the stream handed to it and then reads the returned group by
 * index, so the order of the calls fixes the order of the expected items. Where a listener is
 * passed in, a hit is fired on a recorded group to see whether it was connected. Others follow who
 * frees a polygon and what a throwing producer leaves.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelArcEntity.h"
#include "drawing/KelCircleEntity.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFaceEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPolylineEntity.h"
#include "drawing/KelTextEntity.h"
#include "drawing/KelWrapperEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace arc_test_KelDesignCADStreamTest {
namespace {

namespace {

// EXPECT is used because gtest's ASSERT macros need a function that returns void. A wrong entity
// type therefore yields null, and callers assert the count first to keep the index in range.
TklLineEntity* LineAt(TklEntities& group, int index) {
  auto* line = dynamic_cast<TklLineEntity*>(group.Items(index));
  EXPECT_NE(line, nullptr);
  return line;
}

TEST(DesignCADStream, PenMovesRecordOneLinePerLineTo) {
  auto result = TklDesignCADStream::RecordEntities([](TklCADStream& stream) {
    stream.MoveTo(P(1, 0, 0));
    // MoveTo records nothing; each LineTo draws from the pen and leaves it at its own end. Three
    // calls thus give two lines, the second starting at (2,0,0).
    stream.LineTo(P(2, 0, 0));
    stream.LineTo(P(2, 3, 0));
  });
  ASSERT_EQ(result->Count(), 2);
  ExpectNear(LineAt(*result, 0)->StartPoint(), 1, 0, 0);
  ExpectNear(LineAt(*result, 0)->EndPoint(), 2, 0, 0);
  ExpectNear(LineAt(*result, 1)->StartPoint(), 2, 0, 0);
  ExpectNear(LineAt(*result, 1)->EndPoint(), 2, 3, 0);
}

TEST(DesignCADStream, LineToWithoutMoveToStartsAtTheOrigin) {
  auto result = TklDesignCADStream::RecordEntities([](TklCADStream& stream) { stream.LineTo(P(4, 5, 6)); });
  ASSERT_EQ(result->Count(), 1);
  ExpectNear(LineAt(*result, 0)->StartPoint(), 0, 0, 0);
  ExpectNear(LineAt(*result, 0)->EndPoint(), 4, 5, 6);
}

// A part that listens to picks of its recorded group.
class Listener : public TklEventObject {
 public:
  void Picked(TklEventObject* sender, TklSIGArgs*) { Senders.push_back(sender); }
  std::vector<TklEventObject*> Senders;
};

class Part : public TklEventObject {};

TEST(DesignCADStream, DrawOwnedGroupMakesOneSelectableOwnedGroupConnectedToTheListener) {
  Listener listener;
  Part part;
  auto result = TklDesignCADStream::RecordEntitiesFor(
      &listener, TklHandler(&listener, TKL_OPERATION(Listener, Picked)), [&](TklCADStream& stream) {
        stream.DrawOwnedGroup(&part, &part, [](TklCADStream& s, TklEventObject*, TklEventObject*) {
          s.DrawLine(P(0, 0, 0), P(1, 0, 0));
          s.DrawLine(P(1, 0, 0), P(1, 1, 0));
        });
        // A null producer must add nothing: the count of 1 below is the group from the first call
        // alone.
        stream.DrawOwnedGroup(&part, &part, nullptr);
      });
  ASSERT_EQ(result->Count(), 1);
  TklEntities* group = result->Items(0)->AsGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsSelectable());
  EXPECT_EQ(group->Owner(), &part);
  EXPECT_EQ(group->Count(), 2);
  EXPECT_FALSE(result->IsSelectable());
  // The hit is fired by hand on the recorded group. The handler must then run once, with the group
  // as sender and not the part that owns it.
  group->SignalHit(TklSIGArgs::TakeEmpty());
  ASSERT_EQ(listener.Senders.size(), 1u);
  EXPECT_EQ(listener.Senders[0], group);
}

TEST(DesignCADStream, DrawGroupIsOwnedButNeitherSelectableNorConnected) {
  Listener listener;
  Part part;
  auto result = TklDesignCADStream::RecordEntitiesFor(
      &listener, TklHandler(&listener, TKL_OPERATION(Listener, Picked)), [&](TklCADStream& stream) {
        stream.DrawGroup(&part, &part,
                         [](TklCADStream& s, TklEventObject*, TklEventObject*) { s.DrawLine(P(0, 0, 0), P(1, 0, 0)); });
      });
  TklEntities* group = result->Items(0)->AsGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->IsSelectable());
  EXPECT_EQ(group->Owner(), &part);
  group->SignalHit(TklSIGArgs::TakeEmpty());
  EXPECT_TRUE(listener.Senders.empty());
}

// Exposes the dimension group bracket that the dimension operations use.
class DimensionRecorder : public TklDesignCADStream {
 public:
  using TklDesignCADStream::SetOpenDimensionGroup;
};

TEST(DesignCADStream, ADimensionAddedWhileADimensionGroupIsOpenGoesIntoThatGroup) {
  DimensionRecorder stream;
  auto* dimensions = new TklEntities;
  // The group is added to the drawing here, and opening it below does not add it again. It becomes
  // item 0, and the line added after closing becomes item 1.
  stream.AddToCurrentGroup(dimensions);
  stream.SetOpenDimensionGroup(dimensions);
  auto* inside = new TklLineEntity;
  stream.AddDimension(inside);
  stream.SetOpenDimensionGroup(nullptr);
  auto* outside = new TklLineEntity;
  stream.AddDimension(outside);
  // Only the outermost group counts here, so index 1 is out of range. Result hands that group over
  // and leaves the count at 0, so these two checks must come before it.
  EXPECT_EQ(stream.GroupCount(), 1);
  EXPECT_THROW(stream.Group(1), EklListIndexError);
  auto result = stream.Result();
  EXPECT_EQ(stream.GroupCount(), 0);
  ASSERT_EQ(result->Count(), 2);
  EXPECT_EQ(result->Items(0), dimensions);
  EXPECT_EQ(result->Items(1), outside);
  ASSERT_EQ(dimensions->Count(), 1);
  EXPECT_EQ(dimensions->Items(0), inside);
}

TEST(DesignCADStream, PolylinesCopyThePointsAndFreeThePolygonUnlessKept) {
  for (bool keep : {false, true}) {
    bool gone = false;
    auto* polygon = new WatchedPolygon(gone);
    polygon->AddPoint(P(0, 0, 0));
    polygon->AddPoint(P(1, 0, 0));
    polygon->AddPoint(P(1, 1, 0));
    auto result = TklDesignCADStream::RecordEntities([&](TklCADStream& stream) {
      // Passing true keeps the polygon alive for the next call, which reads the same object. With
      // keep false that second call frees it, so the 3 points counted below must be the entity's
      // own copy.
      stream.DrawPolygon(polygon, true);
      stream.DrawPolyline(polygon, keep);
    });
    EXPECT_EQ(gone, !keep);
    ASSERT_EQ(result->Count(), 2);
    EXPECT_NE(dynamic_cast<TklPolygonEntity*>(result->Items(0)), nullptr);
    auto* polyline = dynamic_cast<TklPolylineEntity*>(result->Items(1));
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->PointCount(), 3);
    // A kept polygon still belongs to the test. Without the condition, the pass that gave it away
    // would delete it twice.
    if (keep) delete polygon;
  }
}

TEST(DesignCADStream, EveryPrimitiveBecomesItsEntity) {
  TqmPointListRec corners;
  corners.AddPointListPoint(P(0, 0, 0));
  corners.AddPointListPoint(P(1, 0, 0));
  corners.AddPointListPoint(P(1, 1, 0));
  auto result = TklDesignCADStream::RecordEntities([&](TklCADStream& stream) {
    stream.DrawText("a", P(1, 2, 3), 7, 9, 2.0, 1, 2);
    stream.DrawFrameText(TqmLineRec().SetDefault(), "b", 1.0, 0, 0);
    stream.DrawFace(corners);
    stream.DrawCircle(P(0, 0, 0), V(0, 0, 1), 2.0);
    stream.DrawCircleThrough3Points(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
    stream.DrawArc(P(0, 0, 0), V(0, 0, 1), P(1, 0, 0), P(0, 1, 0), 1.0);
    stream.DrawArcThrough3Points(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
    stream.DrawPoint(P(0, 0, 0));
    stream.DrawMarker(P(0, 0, 0), 3);
  });
  // Nine calls give seven entities. The types below follow the first seven calls in order, so
  // DrawPoint and DrawMarker record nothing.
  ASSERT_EQ(result->Count(), 7);
  EXPECT_NE(dynamic_cast<TklTextPointEntity*>(result->Items(0)), nullptr);
  EXPECT_NE(dynamic_cast<TklTextAlignedEntity*>(result->Items(1)), nullptr);
  EXPECT_NE(dynamic_cast<TklFaceEntity*>(result->Items(2)), nullptr);
  EXPECT_NE(dynamic_cast<TklCircleEntity*>(result->Items(3)), nullptr);
  EXPECT_NE(dynamic_cast<TklCircleEntity*>(result->Items(4)), nullptr);
  EXPECT_NE(dynamic_cast<TklArcEntity*>(result->Items(5)), nullptr);
  EXPECT_NE(dynamic_cast<TklArcEntity*>(result->Items(6)), nullptr);
  // The text replays without its pixel offsets.
  StreamSpy spy;
  result->Items(0)->Draw(spy);
  // The offsets 7 and 9 replay as 0 0, while the 2, 1 and 2 after them come through unchanged.
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"text a(1,2,3) 0 0 2 1 2"});
}

TEST(DesignCADStream, AddEntityAdoptsEntitiesAndRefusesOtherObjects) {
  // Shares the base class that AddEntity accepts without being an entity a group can hold, so it
  // has to be refused at run time.
  class Drawing : public TklCADEntity {
   public:
    void Draw(TklCADStream&) override {}
  } notAnEntity;
  auto result = TklDesignCADStream::RecordEntities([&](TklCADStream& stream) {
    auto* line = new TklLineEntity;
    EXPECT_EQ(stream.AddEntity(line, false), line);
    EXPECT_THROW(stream.AddEntity(&notAnEntity, true), EklInvalidTypeError);
  });
  EXPECT_EQ(result->Count(), 1);
}

TEST(DesignCADStream, ColourPacketGroupsAreWrappersEvenWhenEmpty) {
  auto result = TklDesignCADStream::RecordEntities([](TklCADStream& stream) {
    stream.DrawWithColorPacket(TklDrawColorPacket::GrayPacket(),
                               [](TklCADStream& s) { s.DrawLine(P(0, 0, 0), P(1, 0, 0)); });
    // Unlike DrawOwnedGroup, which adds nothing for a null producer, this call still records a
    // wrapper, with a count of 0.
    stream.DrawWithColorPacket(TklDrawColorPacket::GrayPacket(), nullptr);
  });
  ASSERT_EQ(result->Count(), 2);
  auto* wrapper = dynamic_cast<TklColorPacketWrapperEntity*>(result->Items(0));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->ColorPacket(), TklDrawColorPacket::GrayPacket());
  EXPECT_EQ(wrapper->Count(), 1);
  EXPECT_EQ(static_cast<TklWrapperEntity*>(result->Items(1))->Count(), 0);
}

TEST(DesignCADStream, AFailingProducerPropagatesAndLeavesNothingBehind) {
  // The sanitizers report whatever the failed recording would leak.
  EXPECT_THROW(TklDesignCADStream::RecordEntities([](TklCADStream& stream) {
                 stream.DrawLine(P(0, 0, 0), P(1, 0, 0));
                 stream.DrawOwnedGroup(nullptr, nullptr, [](TklCADStream& s, TklEventObject*, TklEventObject*) {
                   s.DrawLine(P(0, 0, 0), P(1, 0, 0));
                   // By now one line sits in the outer group and one in the nested group still
                   // being filled, so the throw has to unwind both levels.
                   throw std::runtime_error("producer failed");
                 });
               }),
               std::runtime_error);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelDesignCADStreamTest
