/*
 * Draws through a TklTransformedCADStream into a spy and checks that coordinates arrive mapped,
 * then does the same for TklTransformedEntity, which keeps an entity together with a transform for
 * drawing later. The two meet when an entity is added to a transforming stream: the recording
 * target receives it wrapped, and the wrapper applies the matrix at each draw. Much of the rest
 * concerns ownership: who frees a polygon handed to the stream, and what a copied entity does once
 * the owner of its transform is gone.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelPointEntity.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelTransformedCADStream.h"
#include "drawing/KelTransformedEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace arc_test_KelTransformedCADStreamTest {
namespace {

namespace {

TqmMatrixRec Translation(double x, double y, double z) { return TqmMatrixRec().MakeTranslationXYZ(x, y, z); }

// Notes the dimensions and entity brackets that reach it.
class BracketSpy : public StreamSpy {
 public:
  // The callback draws into this spy between the two notes, so the order of Calls shows what
  // happened inside the bracket. Bracketed holds plain pointers and owns nothing.
  void DrawEntity(TklEntity* entity, const TklDrawMethod& draw) override {
    Calls.push_back("begin entity");
    Bracketed.push_back(entity);
    if (draw) draw(*this);
    Calls.push_back("end entity");
  }
  TklDimensionEntity* AddDialogDimension(const std::string& name, TklEventObject* value,
                                         std::unique_ptr<TklEventObject> handler) override {
    Calls.push_back("dialog " + name);
    return TklCADStream::AddDialogDimension(name, value, std::move(handler));
  }
  // The name and the two end points are noted and the other arguments ignored. No dimension entity
  // is made, so callers get null.
  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& a, const TqmPointRec& b,
                                       std::uint8_t, double, const TklUnit*, const TklMeasurement*) override {
    Calls.push_back("dimension " + name + Text(a) + Text(b));
    return nullptr;
  }
  // The normal is repacked as a point just to be printed by Text. The radius is cut to a whole
  // number, so 1.0 reads as "1".
  void DrawArc(const TqmPointRec& centre, const TqmVectorRec& normal, const TqmPointRec& start, const TqmPointRec& end,
               double radius) override {
    Calls.push_back("arc" + Text(centre) + Text(P(normal.X, normal.Y, normal.Z)) + Text(start) + Text(end) + " " +
                    std::to_string(static_cast<int>(radius)));
  }
  std::vector<TklEntity*> Bracketed;
};

// The flag is how a test learns that the polygon was freed, so it must outlive the polygon.
std::unique_ptr<TklPolygon> Triangle(bool& destroyed) {
  auto polygon = std::make_unique<WatchedPolygon>(destroyed);
  polygon->AddPoint(P(0, 0, 0));
  polygon->AddPoint(P(1, 0, 0));
  polygon->AddPoint(P(1, 1, 0));
  return polygon;
}

TEST(TransformedCADStream, PolylinesAndPolygonsArriveMovedAndTheSourceIsFreedUnlessKept) {
  for (bool keep : {false, true}) {
    for (bool polygonCall : {false, true}) {
      StreamSpy spy;
      TklTransformedCADStream stream(&spy, Translation(10, 0, 0));
      bool destroyed = false;
      auto source = Triangle(destroyed);
      if (polygonCall) {
        stream.DrawPolygon(source.get(), keep);
      } else {
        stream.DrawPolyline(source.get(), keep);
      }
      ASSERT_EQ(spy.Shapes.size(), 1u);
      ASSERT_EQ(spy.Shapes[0].size(), 3u);
      ExpectNear(spy.Shapes[0][0], 10, 0, 0);
      ExpectNear(spy.Shapes[0][2], 11, 1, 0);
      EXPECT_EQ(spy.Calls[0], std::string(polygonCall ? "polygon" : "polyline") + " 3");
      EXPECT_EQ(destroyed, !keep) << "keep " << keep;
      if (!keep) {
        // The stream has already freed the polygon when keep is false, so the unique_ptr must let
        // go of it or it would be deleted twice.
        source.release();
      } else {
        // The caller's points are not moved.
        ExpectNear(source->PointPtr(2), 1, 1, 0);
      }
    }
  }
}

TEST(TransformedCADStream, MapsPointsDirectionsFramesArcsAndDimensions) {
  BracketSpy spy;
  // A quarter turn about Z, then a move by (0, 0, 5).
  const TqmMatrixRec m = TqmMatrixRec().MakeRotationZ(std::numbers::pi / 2).Multiply(Translation(0, 0, 5));
  TklTransformedCADStream stream(&spy, m);
  stream.DrawLine(P(1, 0, 0), P(2, 0, 0));
  // Points take both the turn and the move: the start (1,1,0) turns to (-1,1,0) and ends at
  // (-1,1,5). The normal is a direction and takes the turn alone, so (1,0,0) becomes (0,1,0)
  // without the 5.
  stream.DrawArc(P(1, 0, 0), V(1, 0, 0), P(1, 1, 0), P(1, 0, 1), 1);
  stream.AddLineDimension("Width", P(0, 0, 0), P(3, 0, 0), 1, 3, nullptr, nullptr);
  stream.AddDialogDimension("Dialog", nullptr, std::make_unique<TklEventObject>());
  ASSERT_EQ(spy.Calls.size(), 4u);
  EXPECT_EQ(spy.Calls[0], "draw(0,1,5)(0,2,5)");
  EXPECT_EQ(spy.Calls[1], "arc(0,1,5)(0,1,0)(-1,1,5)(0,1,6) 1");
  EXPECT_EQ(spy.Calls[2], "dimension Width(0,0,5)(0,3,5)");
  EXPECT_EQ(spy.Calls[3], "dialog Dialog");

  const TqmVectorRec d = stream.TransformDirection(V(1, 0, 0));
  ExpectNear(d, 0, 1, 0);
  TqmArcRec arc;
  // The arc is centred on the origin, so the quarter turn leaves its centre in place and the move
  // lifts it to z = 5. The turn goes into the arc's frame, which is why its angles stay 0.5 and
  // 1.5.
  arc.MakeFromPlacement(IdentityMatrix, 0.5, 1.5, 2);
  const TqmArcRec mapped = stream.TransformArc(arc);
  ExpectNear(mapped.Centre(), 0, 0, 5);
  EXPECT_EQ(mapped.Radius, 2);
  EXPECT_EQ(mapped.StartAngle, 0.5);
  EXPECT_EQ(mapped.EndAngle, 1.5);
}

TEST(TransformedCADStream, AFrameKeepsItsLengthUnderAScale) {
  TklTransformedCADStream stream(nullptr, TqmMatrixRec().MakeTranslationXYZ(0, 0, 0));
  TqmMatrixRec scale = IdentityMatrix;
  scale.M[0][0] = scale.M[1][1] = scale.M[2][2] = 2;
  // The translation sits in the fourth row, as points multiply the matrix from the left. The point
  // (1,1,0) therefore maps to x = 1 * 2 + 1 = 3 and y = 1 * 2 = 2.
  scale.M[3][0] = 1;
  stream.SetTransform(scale);
  const TqmLineRec line = TqmLineRec().MakeFromPoints(P(1, 1, 0), P(1, 4, 0));
  const TqmLineRec mapped = stream.TransformFrame(line);
  ExpectNear(mapped.Point, 3, 2, 0);
  ExpectNear(mapped.Direction, 0, 1, 0);
  // The direction stays a unit vector and the length is carried over as 3, although the mapped end
  // points would lie 6 apart.
  EXPECT_EQ(mapped.Length, 3);
}

TEST(TransformedCADStream, WithoutAnInnerStreamNothingArrivesAnywhere) {
  TklTransformedCADStream stream(nullptr, Translation(1, 2, 3));
  bool destroyed = false;
  auto polygon = std::make_unique<WatchedPolygon>(destroyed);
  polygon->AddPoint(P(0, 0, 0));
  // With keep false the stream takes the polygon over, and it has to free it even though there is
  // nowhere to draw it.
  stream.DrawPolygon(polygon.release(), false);
  stream.DrawLine(P(0, 0, 0), P(1, 0, 0));
  EXPECT_TRUE(destroyed);
  // With no inner stream the reference falls back to the stream itself, and mapping points still
  // works.
  EXPECT_EQ(&stream.InnerStream(), &stream);
  EXPECT_EQ(stream.View(), nullptr);
  TqmPointRec mapped;
  stream.TransformPoint(P(0, 0, 0), mapped);
  ExpectNear(mapped, 1, 2, 3);
}

TEST(TransformedCADStream, NestedStreamsMapThroughTheOuterTransformFirst) {
  StreamSpy spy;
  const TqmMatrixRec rotate = TqmMatrixRec().MakeRotationZ(std::numbers::pi / 2);
  TklTransformedCADStream inner(&spy, rotate);
  // A call on outer passes through inner and then reaches the spy. Turning first would leave the
  // origin in place and give (1,0,0) instead.
  TklTransformedCADStream outer(&inner, Translation(1, 0, 0));
  outer.MoveTo(P(0, 0, 0));
  TqmPointRec reported;
  outer.TransformPoint(P(0, 0, 0), reported);
  // Moved first, then turned: (1, 0, 0) becomes (0, 1, 0).
  EXPECT_EQ(spy.Calls.at(0), "move(0,1,0)");
  ExpectNear(reported, 0, 1, 0);
  // InnerStream goes down the whole chain to the spy and does not stop at the next stream.
  EXPECT_EQ(&outer.InnerStream(), &spy);
}

TEST(TransformedCADStream, AnEntityIsDrawnInTheInnerStreamsBracketButThroughTheTransform) {
  BracketSpy spy;
  TklTransformedCADStream stream(&spy, Translation(0, 5, 0));
  TklLineEntity line(P(0, 0, 0), P(1, 0, 0));
  // The line must be drawn into the stream passed to the callback: the spy opens the bracket, but
  // the callback is given a stream that still applies the move.
  stream.DrawEntity(&line, [&line](TklCADStream& s) { line.Draw(s); });
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"begin entity", "draw(0,5,0)(1,5,0)", "end entity"}));
  EXPECT_EQ(spy.Bracketed, std::vector<TklEntity*>{&line});
}

TEST(TransformedCADStream, AnAddedEntityIsRecordedWrappedAndDrawnTransformedOnce) {
  auto recorded = TklDesignCADStream::RecordEntities([](TklCADStream& target) {
    // This stream is gone once the callback returns, so the recorded wrapper has to carry the
    // transform itself.
    TklTransformedCADStream stream(&target, Translation(10, 0, 0));
    stream.AddEntity(new TklLineEntity(P(0, 0, 0), P(1, 0, 0)), false);
  });
  ASSERT_EQ(recorded->Count(), 1);
  auto* wrapper = dynamic_cast<TklTransformedEntity*>(recorded->Items(0));
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<TklLineEntity*>(wrapper->WrappedEntity()), nullptr);
  StreamSpy spy;
  wrapper->Draw(spy);
  // The move is applied once, giving x = 10 to 11; a second application would start the line at
  // 20.
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"draw(10,0,0)(11,0,0)"});
}

TEST(TransformedEntity, GripsMoveWithTheMatrixAndTheWrappedEntityStays) {
  auto entity =
      TklTransformedEntity::CreateFixed(new TklLineEntity(P(0, 0, 0), P(2, 0, 0)), false, Translation(0, 0, 3));
  auto grips = TklEntities::Create();
  entity->AddGrips(*grips);
  ASSERT_EQ(grips->Count(), 2);
  auto* grip = dynamic_cast<TklPointEntity*>(grips->Items(1));
  ASSERT_NE(grip, nullptr);
  // The grip is the line's end (2,0,0) lifted by 3, while the wrapped line below still starts at
  // the origin, so the matrix is applied to the grips and not to the entity.
  ExpectNear(grip->GetPoint(), 2, 0, 3);
  auto* line = dynamic_cast<TklLineEntity*>(entity->WrappedEntity());
  ASSERT_NE(line, nullptr);
  ExpectNear(line->StartPoint(), 0, 0, 0);
  grips->FreeAll();
}

TEST(TransformedEntity, ACopySharesTheExternalTransformWithoutOwningIt) {
  // The transform's callback captures this variable by reference and copies it out when asked, so
  // assigning to it later changes the matrix of every entity sharing the transform.
  TqmMatrixRec current = Translation(1, 0, 0);
  auto first = TklTransformedEntity::CreateForEntities(
      TklEntities::CreateWith(new TklLineEntity(P(0, 0, 0), P(1, 0, 0))).release(), false,
      std::make_unique<TqtMethodTransform>([&current](TqmMatrixRec& m) { m = current; }));
  auto copy = TklOwnedEntity<TklTransformedEntity>(new TklTransformedEntity);
  copy->Assign(*first);
  EXPECT_EQ(&copy->GetTransform(), &first->GetTransform());
  // Changed after Assign, so a result of 2 shows that the copy reads the shared transform, not a
  // matrix saved earlier.
  current = Translation(2, 0, 0);
  ExpectNear(copy->GetMatrix().TransformPoint(P(0, 0, 0)), 2, 0, 0);
  // The owner goes first: the copy falls back to its own matrix, the one in
  // force when it was assigned.
  first.reset();
  ExpectNear(copy->GetMatrix().TransformPoint(P(0, 0, 0)), 1, 0, 0);
  StreamSpy spy;
  // Drawing uses the same fallback matrix as GetMatrix: the line from 0 to 1 is moved by 1, not by
  // the later 2.
  copy->Draw(spy);
  EXPECT_EQ(spy.Calls, std::vector<std::string>{"draw(1,0,0)(2,0,0)"});
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelTransformedCADStreamTest
