/*
 * Checks how a drawing stream breaks compound shapes down into pen moves and lines, and which of
 * the objects handed to it the stream frees. Pen output is recorded by a stream that overrides
 * just the two pen calls, while flags set by destructors show whether polygons, entities and
 * handlers were deleted. Settings such as the circle segment count live in one global manager, so
 * a test that changes one goes through a scope object that puts the old value back.
 */
#include "DrawingTestSupport.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPolygon.h"
#include "foundation/KelGlobalVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace arc_test_KelCADStreamTest {
namespace {

namespace {

// A sink that implements only the pen: everything compound must reach it as
// moves and lines.
class PenStream : public TklCADStream {
 public:
  void MoveTo(const TqmPointRec& p) override { Moves.push_back(p); }
  void LineTo(const TqmPointRec& p) override { Lines.push_back(p); }
  std::vector<TqmPointRec> Moves;
  std::vector<TqmPointRec> Lines;
};

// Draws exactly one line, so the number of recorded lines tells how often the entity was drawn.
class LineEntity : public TklCADEntity {
 public:
  explicit LineEntity(bool& destroyed) : destroyed_(destroyed) {}
  ~LineEntity() override { destroyed_ = true; }
  void Draw(TklCADStream& stream) override { stream.DrawLine(P(0, 0, 0), P(1, 0, 0)); }

 private:
  bool& destroyed_;
};

class WatchedObject : public TklEventObject {
 public:
  explicit WatchedObject(bool& destroyed) : destroyed_(destroyed) {}
  ~WatchedObject() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// A line entity with a destructor flag that can be added to a group as its child.
class WatchedLine : public TklLineEntity {
 public:
  explicit WatchedLine(bool& destroyed) : TklLineEntity(P(0, 0, 0), P(1, 0, 0)), destroyed_(destroyed) {}
  ~WatchedLine() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// Sets an integer setting for the length of a test.
class SettingScope {
 public:
  // Members are initialised in the order they are declared, so setting_ has been looked up before
  // old_ reads the value through it. Swapping the two fields would read through an unset pointer.
  SettingScope(const std::string& name, int value) : setting_(Find(name)), old_(setting_->Value()) {
    setting_->SetValue(value);
  }
  // Runs even when a failed ASSERT returns from the test early, so later tests in the same process
  // see the old value again.
  ~SettingScope() { setting_->SetValue(old_); }

 private:
  static TklIntegerGlobalVariable* Find(const std::string& name) {
    auto* setting = dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName(name));
    EXPECT_NE(setting, nullptr) << name;
    return setting;
  }
  TklIntegerGlobalVariable* setting_;
  int old_;
};

TEST(CADStream, CompoundPrimitivesReachThePen) {
  PenStream stream;
  stream.DrawLine(P(0, 0, 0), P(1, 2, 3));
  EXPECT_EQ(stream.Moves.size(), 1u);
  EXPECT_EQ(stream.Lines.size(), 1u);

  PenStream face;
  TqmPointListRec list;
  list.InitPointList();
  list.AddPointListPoint3(0, 0, 0);
  list.AddPointListPoint3(1, 0, 0);
  list.AddPointListPoint3(1, 1, 0);
  face.DrawFace(list);
  ASSERT_EQ(face.Moves.size(), 1u);
  ASSERT_EQ(face.Lines.size(), 2u);  // not closed back to the first point
  ExpectNear(face.Lines.back(), 1, 1, 0);

  // A lone point gives a move and no line; n points give n - 1 lines, so 5 points give 4. Passing
  // false hands the polygon over, which is why the loop never deletes it.
  for (int n : {1, 2, 5}) {
    PenStream polyline;
    auto* polygon = new TklPolygon;
    for (int i = 0; i < n; ++i) polygon->AddPoint(P(i, 0, 0));
    polyline.DrawPolyline(polygon, false);
    EXPECT_EQ(polyline.Moves.size(), 1u) << n;
    EXPECT_EQ(polyline.Lines.size(), static_cast<size_t>(n - 1)) << n;
  }
}

TEST(CADStream, FullCircleClosesOnItsFirstPoint) {
  SettingScope segments("Circle Segments", 36);
  PenStream stream;
  TqmCircleRec circle;
  circle.MakeFromCentreAndAxis(P(5, 0, 0), V(0, 0, 1), 2);
  stream.DrawCircleSegments(circle);
  ASSERT_EQ(stream.Moves.size(), 1u);
  ASSERT_EQ(stream.Lines.size(), 36u);
  // Compared exactly, without a tolerance: the last point has to be the first one itself. A point
  // recomputed at a full turn could differ by rounding and leave a tiny gap in the outline.
  EXPECT_EQ(stream.Lines.back().X, stream.Moves.front().X);
  EXPECT_EQ(stream.Lines.back().Y, stream.Moves.front().Y);
  EXPECT_EQ(stream.Lines.back().Z, stream.Moves.front().Z);
  for (const auto& p : stream.Lines) EXPECT_NEAR(p.DistanceTo(P(5, 0, 0)), 2, 1e-9);
}

TEST(CADStream, CircleSegmentsFromTheConfigurationAreKeptSane) {
  struct Case {
    int Setting;
    size_t Lines;
  };
  // Settings below 3 still draw 3 lines, the fewest that enclose an area, and 2000000000 is held
  // to 3600, so a bad configuration can neither collapse a circle nor flood the output. 3 and 72
  // pass unchanged.
  const Case cases[] = {{0, 3}, {-5, 3}, {1, 3}, {3, 3}, {72, 72}, {2000000000, 3600}};
  for (const Case& c : cases) {
    SettingScope segments("Circle Segments", c.Setting);
    PenStream stream;
    TqmCircleRec circle;
    circle.MakeDefault();
    stream.DrawCircleSegments(circle);
    EXPECT_EQ(stream.Moves.size(), 1u) << c.Setting;
    EXPECT_EQ(stream.Lines.size(), c.Lines) << c.Setting;
  }
}

TEST(CADStream, PolylinesAreFreedUnlessKept) {
  TklCADStream stream;
  bool destroyed = false;
  stream.DrawPolyline(new WatchedPolygon(destroyed), false);
  EXPECT_TRUE(destroyed);  // even an empty polygon

  destroyed = false;
  auto kept = std::make_unique<WatchedPolygon>(destroyed);
  kept->AddPoint(P(1, 1, 1));
  // With true the unique_ptr stays the owner; if the stream deleted the polygon too, it would be
  // freed twice.
  stream.DrawPolygon(kept.get(), true);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(kept->Count(), 1);
}

TEST(CADStream, AddEntityDrawsOnceAndFrees) {
  PenStream stream;
  bool destroyed = false;
  // With false the entity is drawn and then deleted within the call, so the caller must not use
  // the pointer afterwards.
  EXPECT_EQ(stream.AddEntity(new LineEntity(destroyed), false), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(stream.Moves.size(), 1u);
  EXPECT_EQ(stream.Lines.size(), 1u);

  bool keptDestroyed = false;
  // Lives on the stack, so the stream must not delete it. The stream is reused, hence the line
  // count goes from 1 to 2.
  LineEntity kept(keptDestroyed);
  EXPECT_EQ(stream.AddEntity(&kept, true), nullptr);
  EXPECT_FALSE(keptDestroyed);
  EXPECT_EQ(stream.Lines.size(), 2u);
}

TEST(CADStream, AddEntityFreesAHandedOverGroupWithItsChildren) {
  PenStream stream;
  bool childDestroyed = false;
  // release() gives up the smart pointer's ownership because AddEntity takes the group over. The
  // group in turn owns the line added to it, so deleting the group has to set the child's flag.
  auto* group = TklEntities::Create().release();
  group->Add(new WatchedLine(childDestroyed));
  stream.AddEntity(group, false);
  EXPECT_TRUE(childDestroyed);
  EXPECT_EQ(stream.Lines.size(), 1u);
}

TEST(CADStream, DialogDimensionFreesItsHandler) {
  TklCADStream stream;
  bool destroyed = false;
  // The base stream returns null here, yet it has taken the handler over and must still destroy
  // it.
  EXPECT_EQ(stream.AddDialogDimension("Size", nullptr, std::make_unique<WatchedObject>(destroyed)), nullptr);
  EXPECT_TRUE(destroyed);
}

TEST(CADStream, ProducersAreCalledBackWithTheStream) {
  TklCADStream stream;
  int calls = 0;
  WatchedObject* seenTag = nullptr;
  bool unused = false;
  WatchedObject owner(unused);
  const TklGroupProducer producer = [&](TklCADStream& s, TklEventObject* tag, TklEventObject* o) {
    EXPECT_EQ(&s, &stream);
    EXPECT_EQ(o, &owner);
    // The cast is valid because the tag passed in the calls below is the WatchedObject owner.
    seenTag = static_cast<WatchedObject*>(tag);
    ++calls;
  };
  // The producer has to run before each call returns: the counter is read straight afterwards.
  stream.DrawOwnedGroup(&owner, &owner, producer);
  stream.DrawGroup(&owner, &owner, producer);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seenTag, &owner);
  stream.DrawWithColorPacket(nullptr, [&](TklCADStream&) { ++calls; });
  stream.DrawObject(nullptr, [&](TklCADStream&) { ++calls; });
  EXPECT_EQ(calls, 4);
  // No producer: nothing happens, and nothing fails.
  stream.DrawOwnedGroup(&owner, &owner, TklGroupProducer());
  stream.DrawGroup(nullptr, nullptr, nullptr);
  stream.DrawWithColorPacket(nullptr, TklDrawMethod());
  EXPECT_EQ(calls, 4);
}

// The base stream is usable as it stands: it has no view, opens no dimension groups and maps
// points to themselves. The output flag is the one answer here that is set and read back.
TEST(CADStream, BaseAnswers) {
  TklCADStream stream;
  EXPECT_EQ(stream.PenColor(), 0xFFFFFFu);
  EXPECT_EQ(stream.SizeFactor(), 0.0);
  EXPECT_EQ(&stream.InnerStream(), &stream);
  EXPECT_EQ(stream.View(), nullptr);
  EXPECT_EQ(stream.LineType(), 0);
  EXPECT_FALSE(stream.HasDrawState(0));
  EXPECT_EQ(stream.OutputFlag(), 0);
  stream.SetOutputFlag(1);
  EXPECT_EQ(stream.OutputFlag(), 1);
  EXPECT_EQ(stream.BeginDimensionGroup("x"), nullptr);
  EXPECT_EQ(stream.AddLabelDimension("x", "y"), nullptr);
  TqmPointRec mapped;
  stream.TransformPoint(P(1, 2, 3), mapped);
  ExpectNear(mapped, 1, 2, 3);
}

TEST(CADStream, OnlyAccuracyOneIsAccurate) {
  TklCADStream stream;
  // These two checks rest on the settings' starting values, so a test that changed either setting
  // without restoring it would break them.
  EXPECT_TRUE(stream.ViewSolidAccurate());
  EXPECT_TRUE(stream.OutputSolidAccurate());
  SettingScope view("View Solid Accuracy", 2);
  SettingScope output("Output Solid Accuracy", 0);
  EXPECT_FALSE(stream.ViewSolidAccurate());
  EXPECT_FALSE(stream.OutputSolidAccurate());
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelCADStreamTest
