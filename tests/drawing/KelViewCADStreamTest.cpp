/*
 * Exercises three streams that receive the same kind of drawing calls: one collects model extents,
 * one paints through a view, and one is tied to a draw packet and records device extents in the
 * entities it draws. For the painting streams, a call goes through the view's projection to a
 * recording canvas, whose Calls and Polygons the tests then inspect. With the scaled view used
 * here, model x = 10 arrives as device x = 120. The packet tests share a fixture with one group
 * that qualifies for recorded extents and one that does not.
 */
#include "DrawingTestSupport.h"
#include "RecordingCanvas.h"
#include "drawing/KelCADScale.h"
#include "drawing/KelDrawPacketCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelTextEntity.h"
#include "drawing/KelViewCADStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace arc_test_KelViewCADStreamTest {
namespace {

namespace {

// Device point = (100, 100) + 2 x model point.
std::unique_ptr<TklScaledView> ScaledView() {
  return std::make_unique<TklScaledView>(P(100, 100, 0), std::make_unique<RecordingCanvas>(), 2.0);
}

// The cast is unchecked, so it holds only for views built with a RecordingCanvas. The reference
// stays valid as long as the view keeps that canvas.
RecordingCanvas& CanvasOf(TklView& view) { return *static_cast<RecordingCanvas*>(view.Canvas()); }

// Min and Max are compared even when Valid is false, so a case that leaves the box empty expects
// zero points for both.
struct ExtentsCase {
  const char* Label;
  std::function<void(TklExtentsCADStream&)> Draw;
  bool Valid;
  TqmPointRec Min;
  TqmPointRec Max;
};

TEST(ExtentsCADStream, OnlyPenMovesAndTextAnchorsGrowTheBox) {
  const std::vector<ExtentsCase> cases{
      {"line", [](TklExtentsCADStream& s) { s.DrawLine(P(0, 0, 0), P(10, 5, -2)); }, true, P(0, 0, -2),
       P(10, 5, 0)},
      {"segmented circle",
       [](TklExtentsCADStream& s) {
         // Drawn as segments, the circle reaches the stream as pen moves and grows the box to its
         // radius of 2, while DrawCircle below leaves the box empty.
         TqmCircleRec circle;
         circle.MakeDefault();
         circle.Radius = 2;
         s.DrawCircleSegments(circle);
       },
       true,
       P(-2, -2, 0), P(2, 2, 0)},
      {"text", [](TklExtentsCADStream& s) { s.DrawText("wide text", P(3, 4, 5), 7, 8, 1, {}, {}); }, true,
       P(3, 4, 5), P(3, 4, 5)},
      {"circle", [](TklExtentsCADStream& s) { s.DrawCircle(P(1, 1, 1), V(0, 0, 1), 5); }, false, P(0, 0, 0),
       P(0, 0, 0)},
      {"arc", [](TklExtentsCADStream& s) { s.DrawArc(P(0, 0, 0), V(0, 0, 1), P(1, 0, 0), P(0, 1, 0), 1); }, false,
       P(0, 0, 0), P(0, 0, 0)},
      {"marker and point", [](TklExtentsCADStream& s) {
         s.DrawMarker(P(9, 9, 9), 3);
         s.DrawPoint(P(8, 8, 8));
       }, false, P(0, 0, 0), P(0, 0, 0)},
      {"line dimension", [](TklExtentsCADStream& s) {
         // The null result means that no dimension object is kept; the box stays empty as well.
         EXPECT_EQ(s.AddLineDimension("L", P(0, 0, 0), P(1, 0, 0), 0, 0, nullptr, nullptr), nullptr);
       }, false, P(0, 0, 0), P(0, 0, 0)},
  };
  for (const ExtentsCase& c : cases) {
    // Each case gets a fresh stream, because the box only grows and would otherwise carry over
    // from the case before.
    TklExtentsCADStream stream;
    c.Draw(stream);
    EXPECT_EQ(stream.IsValid(), c.Valid) << c.Label;
    // ExpectNear takes no label, so the trace adds the case name to its failures.
    SCOPED_TRACE(c.Label);
    ExpectNear(stream.GetMin(), c.Min.X, c.Min.Y, c.Min.Z);
    ExpectNear(stream.GetMax(), c.Max.X, c.Max.Y, c.Max.Z);
  }
}

TEST(ExtentsCADStream, CentreSizeAndBoxes) {
  TklExtentsCADStream stream;
  EXPECT_FALSE(stream.IsValid());
  ExpectNear(stream.GetSize(), 0, 0, 0);
  stream.DrawLine(P(0, 0, 0), P(10, 5, -2));
  // The centre is the midpoint for each axis: z runs from -2 to 0, which gives -1, and the size is
  // the positive difference of 2.
  ExpectNear(stream.GetCentre(), 5, 2.5, -1);
  ExpectNear(stream.GetSize(), 10, 5, 2);
  EXPECT_EQ(stream.GetMax3(), (TqmXYZArray{10, 5, 0}));

  TqmExtentsBoxRec box;
  // Merging a stream that drew nothing must leave the box invalid. Adding its zero corners instead
  // would pull the origin into the box.
  TklExtentsCADStream().MergeInto(box);
  EXPECT_FALSE(box.Valid);
  stream.MergeInto(box);
  ASSERT_TRUE(box.Valid);
  ExpectNear(box.Min, 0, 0, -2);

  TqmExtentsBoxRec other;
  other.AddExtentsBoxPoint(P(20, -1, 0));
  stream.AddBox(other);
  // An empty box adds nothing. The corners checked below come from joining (0, 0, -2)..(10, 5, 0)
  // with the single point (20, -1, 0), axis by axis.
  stream.AddBox(TqmExtentsBoxRec());
  ExpectNear(stream.GetMax(), 20, 5, 0);
  ExpectNear(stream.GetMin(), 0, -1, -2);
}

TEST(ExtentsCADStream, OfEntities) {
  TklLineEntity line(P(2, 0, 0), P(4, 6, 0));
  ExpectNear(TklExtentsCADStream::CentreOf(&line), 3, 3, 0);
  ExpectNear(TklExtentsCADStream::MinOf(&line), 2, 0, 0);
  ExpectNear(TklExtentsCADStream::MaxOf(&line), 4, 6, 0);
  auto empty = TklEntities::Create();
  // An empty collection answers with the origin, which looks like a real centre; only IsValid
  // tells the two apart.
  ExpectNear(TklExtentsCADStream::CentreOf(empty.get()), 0, 0, 0);
  EXPECT_FALSE(TklExtentsCADStream::CreateOfEntity(empty.get())->IsValid());
}

TEST(ViewCADStream, DrawsALineDimensionOnceAndKeepsNothing) {
  auto view = ScaledView();
  TklViewCADStream stream(view.get());
  EXPECT_EQ(stream.AddLineDimension("L", P(0, 0, 0), P(10, 0, 0), 0, 0, nullptr, nullptr), nullptr);
  const RecordingCanvas& canvas = CanvasOf(*view);
  // The dimension line is one move to 100 and one line to 100 + 2 x 10 = 120. Arrow heads are
  // recorded in Polygons, so they do not add to this count.
  ASSERT_EQ(canvas.Calls.size(), 2u);
  EXPECT_EQ(canvas.Calls[0].Kind, "move");
  EXPECT_DOUBLE_EQ(canvas.Calls[0].X, 100);
  EXPECT_EQ(canvas.Calls[1].Kind, "line");
  EXPECT_DOUBLE_EQ(canvas.Calls[1].X, 120);
  EXPECT_EQ(canvas.Polygons.size(), 2u);  // the two arrow heads

  // Dimensions without drawing of their own paint nothing and are not kept.
  EXPECT_EQ(stream.AddFloatDimension("F", nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(stream.AddBooleanDimension("B", true), nullptr);
  EXPECT_EQ(canvas.Calls.size(), 2u);
}

// Keeps its pen colour itself, since the recording canvas keeps none.
class PenView : public TklScaledView {
 public:
  PenView() : TklScaledView(P(100, 100, 0), std::make_unique<RecordingCanvas>(), 2.0) {}
  void SetPenColor(TklColor color) override { pen_ = color; }
  TklColor PenColor() const override { return pen_; }

 private:
  TklColor pen_ = ColorBlack;
};

TEST(ViewCADStream, PaintsThroughTheViewButNotCirclesOrArcs) {
  auto view = std::make_unique<PenView>();
  TklViewCADStream stream(view.get());
  stream.SetPenColor(ColorRed);
  EXPECT_EQ(view->PenColor(), ColorRed);
  EXPECT_EQ(stream.PenColor(), ColorRed);
  EXPECT_EQ(stream.View(), view.get());

  stream.DrawCircle(P(0, 0, 0), V(0, 0, 1), 3);
  stream.DrawArcThrough3Points(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
  RecordingCanvas& canvas = CanvasOf(*view);
  // Circles and arcs leave no trace on the canvas, so the text drawn next is the first recorded
  // call.
  EXPECT_TRUE(canvas.Calls.empty());

  stream.DrawText("A", P(1, 1, 0), 30, 40, 0, {}, {});
  ASSERT_EQ(canvas.Calls.size(), 1u);
  EXPECT_EQ(canvas.Calls[0].Text, "A");
  // The anchor x = 1 gives 100 + 2 x 1 = 102; with the offset of 30 it would be 132.
  EXPECT_DOUBLE_EQ(canvas.Calls[0].X, 102);  // the offsets are not passed on

  auto* polygon = new TklPolygon;
  polygon->AddPoint(P(0, 0, 0));
  polygon->AddPoint(P(1, 0, 0));
  polygon->AddPoint(P(1, 1, 0));
  stream.DrawPolygon(polygon, false);  // taken over and freed
  EXPECT_EQ(canvas.Polygons.size(), 1u);

  // A stream without a view ignores drawing calls and answers with a default pen colour.
  TklViewCADStream blind;
  blind.DrawLine(P(0, 0, 0), P(1, 1, 1));  // nothing to paint on
  EXPECT_EQ(blind.PenColor(), ColorWhite);
}

// Half a model unit per device unit.
class HalfUnitScale : public TklCADScale {
 public:
  void DeviceRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 100, 100}; }
  void UnitRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 2, 2}; }
  double BaseFactor() const override { return 1; }
};

// Members are built in declaration order, so the view and the packet exist before the stream that
// points at the packet. The groups and lines are created with new and handed over by Add; nothing
// here deletes them. The owner is declared before the display, so it is destroyed after it.
class DrawPacketStreamTest : public ::testing::Test {
 protected:
  DrawPacketStreamTest() {
    packet.SetView(view.get());
    // Only this group is selectable and has an owner; the loose one gets neither, which makes it
    // the counter-example for recorded extents.
    part->SetSelectable(true);
    part->SetOwner(&owner);
    part->Add(new TklLineEntity(P(0, 0, 0), P(10, 5, 0)));
    loose->Add(new TklLineEntity(P(0, 0, 0), P(1, 1, 0)));
    display->Add(part);
    display->Add(loose);
  }

  std::unique_ptr<TklScaledView> view = ScaledView();
  TklEntityDrawPacket packet;
  TklDrawPacketCADStream stream{&packet};
  TklEventObject owner;
  TklOwnedEntity<TklEntities> display = TklEntities::Create();
  TklEntities* part = new TklEntities;
  TklEntities* loose = new TklEntities;
};

TEST_F(DrawPacketStreamTest, AnEntityDrawPacketHasAStreamOfItsOwn) {
  EXPECT_EQ(packet.Stream().Packet(), &packet);
  EXPECT_EQ(packet.Stream().View(), view.get());
}

TEST_F(DrawPacketStreamTest, FollowsThePacketUnlessGivenAViewOfItsOwn) {
  EXPECT_EQ(stream.View(), view.get());
  EXPECT_EQ(stream.HeldDrawPacket(), &packet);
  auto other = ScaledView();
  stream.SetView(other.get());
  EXPECT_EQ(stream.View(), other.get());
  // Setting the view that the packet already has ends the override instead of pinning that view,
  // so the packet's next change of view shows through the stream.
  stream.SetView(view.get());
  auto third = ScaledView();
  packet.SetView(third.get());
  EXPECT_EQ(stream.View(), third.get());  // following the packet again

  HalfUnitScale scale;
  packet.SetCADScale(&scale);
  EXPECT_DOUBLE_EQ(stream.SizeFactor(), packet.SizeFactor());
  // The scale is a local while the packet belongs to the fixture, so the pointer has to be taken
  // back before the scale goes out of scope.
  packet.SetCADScale(nullptr);
}

TEST_F(DrawPacketStreamTest, DrawStateBits) {
  for (int bit = 0; bit <= 7; ++bit) stream.SetDrawStateBit(bit, true);
  EXPECT_TRUE(stream.HasDrawState(7));
  EXPECT_FALSE(stream.HasDrawState(9));
  EXPECT_FALSE(stream.HasDrawState(-1));
  // Clearing is selective: of bits 0 to 3, all switched on above, 0 and 2 go off while 1 and 3
  // stay on. Numbers outside the range, such as 9 and -1, simply read as off.
  stream.ClearDrawStateBits();
  EXPECT_FALSE(stream.HasDrawState(0));
  EXPECT_TRUE(stream.HasDrawState(1));
  EXPECT_FALSE(stream.HasDrawState(2));
  EXPECT_TRUE(stream.HasDrawState(3));
}

TEST_F(DrawPacketStreamTest, RecordsTheDrawnDeviceExtentsOfOwnedSelectableGroups) {
  display->DrawFiltered(stream, nullptr);
  ASSERT_TRUE(part->ExtentsValid());
  // These are device coordinates: the line to (10, 5) ends at 100 + 20 and 100 + 10.
  ExpectNear(part->Extents().Min, 100, 100, 0);
  ExpectNear(part->Extents().Max, 120, 110, 0);
  EXPECT_FALSE(loose->ExtentsValid());  // no owner
  EXPECT_EQ(stream.View(), view.get());
  EXPECT_EQ(CanvasOf(*view).Calls.size(), 4u);  // both lines reached the canvas

  // While bit 0 is on nothing is drawn and the extents stay cleared.
  stream.SetDrawStateBit(0, true);
  // The first pass left valid extents on the group, so the check below proves that this call
  // cleared them even though it drew nothing.
  stream.DrawEntityFiltered(part, nullptr,
                            [this](TklCADStream& s, TklObjectFilter* f) { part->DrawFiltered(s, f); });
  EXPECT_FALSE(part->ExtentsValid());
}

TEST_F(DrawPacketStreamTest, TheViewComesBackWhenDrawingRaises) {
  // The callback fails in the middle of drawing an entity. The stream has to end up with the
  // packet's view all the same, or later drawing would go to the wrong one.
  EXPECT_THROW(stream.DrawEntityFiltered(part, nullptr,
                                         [](TklCADStream&, TklObjectFilter*) { throw std::runtime_error("failed"); }),
               std::runtime_error);
  EXPECT_EQ(stream.View(), view.get());
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelViewCADStreamTest
