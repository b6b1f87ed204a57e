/*
 * Checks how a face entity finds its way round the boundary of its polygon: an edge index and a
 * direction pick a corner, and points, lines and frames are then measured from there. The entities
 * are made from the faces of a surface model and sit in a group, so a test builds the model,
 * creates the group from it and casts an item back to the face type. Later tests cover drawing,
 * the tie between model and group, steps to neighbouring faces, the filter for faces, and position
 * frames asked of the polygon directly.
 */
#include "FaceTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelObjectFilter.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/GeometryExpect.h"
#include "foundation/KelText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// A 100 x 50 rectangle in the XY plane, its first edge along +X.
struct RectangleEntity {
  RectangleEntity() {
    TklFacePolygon* face = model.AddFace(MakeFaceXY({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    TklFacePolygonEntity::CreateFaceEntities(&model, *group);
    entity = dynamic_cast<TklFacePolygonEntity*>(group->Items(0));
    (void)face;
  }
  // Members are destroyed in reverse order, so the group goes before the model its entities were
  // made from. The entity is a plain pointer into the group and owns nothing.
  TklSurfaceModel model;
  TklOwnedEntity<TklEntities> group = TklEntities::Create();
  TklFacePolygonEntity* entity = nullptr;
};

// The first mode and value step along the current edge, the second pair along the other edge at
// the same corner. X and Y are the expected point; Z is expected to be 0.
struct PositionCase {
  std::uint8_t FirstMode;
  double FirstValue;
  std::uint8_t SecondMode;
  double SecondValue;
  std::uint8_t Direction;
  double X, Y;
};

}  // namespace

TEST(KelFacePolygonEntity, PositionsStepAlongUnitDirectionsFromTheCorner) {
  // Steps are counted in units, not in edge lengths: on the first edge, 100 long, Mid gives 0.5
  // and End gives 1, not 50 and 100. From the corner (100, 0) in direction 1, End therefore lands
  // at 99. Second mode 42 adds no step in spite of its value 5, so the point stays on the corner.
  const PositionCase cases[] = {
      {kFacePositionMid, 0, kFacePositionOrigin, 0, 0, 0.5, 0},
      {kFacePositionEnd, 0, kFacePositionOrigin, 0, 0, 1, 0},
      {kFacePositionFactor, 30, kFacePositionOrigin, 0, 0, 30, 0},
      {kFacePositionDistance, -4, kFacePositionOrigin, 0, 0, -4, 0},
      {kFacePositionOrigin, 0, kFacePositionEnd90, 0, 0, 0, 1},
      {kFacePositionOrigin, 0, kFacePositionDistance, 7, 0, 0, 7},
      {kFacePositionMid, 0, kFacePositionFactor90, 3, 0, 0.5, 3},
      // Direction 1: the corner is vertex 1, the edge runs back to vertex 0.
      {kFacePositionEnd, 0, kFacePositionMid, 0, 1, 99, 0.5},
      {kFacePositionOrigin, 0, 42, 5, 0, 0, 0},
  };
  for (const PositionCase& c : cases) {
    RectangleEntity rect;
    rect.entity->SetDirection(c.Direction);
    const TklFacePositionOptions options(c.FirstMode, c.FirstValue, c.SecondMode, c.SecondValue);
    EXPECT_TRUE(SamePoint(rect.entity->PositionPoint(options), c.X, c.Y, 0))
        << int(c.FirstMode) << " " << int(c.SecondMode) << " " << int(c.Direction);
    const TqmMatrixRec frame = rect.entity->PositionFrame(options);
    EXPECT_TRUE(SamePoint(OriginPoint.Transformed(frame), c.X, c.Y, 0));
    // Direction 1 turns the first axis to -X while the second stays +Y, so the Z axis, their cross
    // product, turns over too.
    EXPECT_TRUE(SameVector(frame.ZAxis(), 0, 0, c.Direction == 0 ? 1 : -1));
  }
}

TEST(KelFacePolygonEntity, CornerEdgesAndFramesFollowTheEdgeIndexAndDirection) {
  RectangleEntity rect;
  TklFacePolygonEntity& e = *rect.entity;
  EXPECT_TRUE(e.HasFace());
  EXPECT_EQ(e.EdgeCount(), 4);
  EXPECT_TRUE(SamePoint(e.GetReferencePoint(), 0, 0, 0));
  EXPECT_TRUE(SameVector(e.FaceNormal(), 0, 0, 1));
  EXPECT_NEAR(e.GetFrame().Length, 100, 1e-9);
  // The corner moves to the far end of edge 0, at (100, 0). The current edge then runs back to
  // vertex 0, the other edge on to vertex 2, and the reference point follows the corner.
  e.SetDirection(1);
  EXPECT_TRUE(SamePoint(e.CornerPoint(), 100, 0, 0));
  EXPECT_TRUE(SamePoint(e.CurrentEdgeLine().EndPoint(), 0, 0, 0));
  EXPECT_TRUE(SamePoint(e.OtherEdgeLine().EndPoint(), 100, 50, 0));
  EXPECT_TRUE(SamePoint(e.GetReferencePoint(), 100, 0, 0));
  e.SetEdgeIndex(-1);
  EXPECT_TRUE(SamePoint(e.CornerPoint(), 0, 0, 0));
  EXPECT_TRUE(e.EdgeFrame().SameAs(IdentityMatrix));

  // An entity without a face must answer with neutral values.
  TklFacePolygonEntity empty;
  EXPECT_EQ(empty.VertexCount(), 0);
  EXPECT_EQ(empty.FaceName(), "");
  EXPECT_FALSE(empty.HasFrame());
}

TEST(KelFacePolygonEntity, DrawsOnlyFlaggedEdgesUnlessAllAreAsked) {
  RectangleEntity rect;
  for (int k = 0; k < 4; ++k) rect.model.Face(0)->FaceVertex(k)->SetEdgeFlag(k == 2);
  // A new spy for each count keeps the drawings apart. Recorded calls whose text begins with 'l'
  // are taken as lines.
  auto lines = [&] {
    StreamSpy spy;
    rect.entity->Draw(spy);
    return std::count_if(spy.Calls.begin(), spy.Calls.end(), [](const std::string& c) { return c[0] == 'l'; });
  };
  EXPECT_EQ(lines(), 1);
  rect.entity->SetDrawAllEdges(true);
  EXPECT_EQ(lines(), 4);
  // The flags are cleared while all edges are still asked for, so the count has to drop from 4 to
  // 0 once that request is withdrawn.
  for (int k = 0; k < 4; ++k) rect.model.Face(0)->FaceVertex(k)->SetEdgeFlag(false);
  rect.entity->SetDrawAllEdges(false);
  EXPECT_EQ(lines(), 0);
}

TEST(KelFacePolygonEntity, DestroyingTheModelRemovesEveryEntityMadeFromIt) {
  auto model = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
  TklOwnedEntity<TklEntities> group = TklFacePolygonEntity::FaceEntitiesOf(model.get());
  // Two caps and four sides.
  ASSERT_EQ(group->Count(), 6);
  auto* first = dynamic_cast<TklFacePolygonEntity*>(group->Items(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SurfaceModel(), model.get());
  // A new entity stands at edge 0, and the first item belongs to the model's first face, so both
  // expressions name the same neighbour.
  EXPECT_EQ(first->NeighbourFace(), model->Face(0)->Neighbour(0));
  // From here on just the group is read, since first points at an entity the group no longer
  // holds.
  model.reset();
  EXPECT_EQ(group->Count(), 0);
}

TEST(KelFacePolygonEntity, NeighboursAcrossTheCornerAndTheSharedEdge) {
  auto model = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
  TklOwnedEntity<TklEntities> group = TklFacePolygonEntity::FaceEntitiesOf(model.get());
  auto* back = dynamic_cast<TklFacePolygonEntity*>(group->Items(0));
  auto* side = dynamic_cast<TklFacePolygonEntity*>(group->Items(2));
  TklFacePolygon* sideFace = side->Face();
  back->SelectEdgeTowards(sideFace);
  EXPECT_EQ(back->NeighbourFace(), sideFace);
  int index = -1;
  // The search runs the other way here: index becomes the edge of side's face that borders back's
  // face. Asked about itself, an entity finds no such edge.
  ASSERT_TRUE(back->EdgeBackFrom(*side, index));
  EXPECT_EQ(sideFace->Neighbour(index), back->Face());
  EXPECT_FALSE(side->EdgeBackFrom(*side, index));
  TklFacePolygon* after = back->FaceAfterEdge();
  // Passing the face that follows the current edge returns that same face and leaves the direction
  // at 1, which puts the corner at the edge's far end.
  EXPECT_EQ(back->FlipIfAfter(after), after);
  EXPECT_EQ(back->Direction(), 1);
}

TEST(KelFacePolygonEntity, TheFacesFilterAndTheModeTextsStartWithTheLibrary) {
  RectangleEntity rect;
  TklObjectFilter* filter = TklFacePolygonEntity::FaceEntityFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetName(), "Faces");
  EXPECT_TRUE(filter->Accepts(rect.entity));
  EXPECT_FALSE(filter->Accepts(rect.group.get()));
  EXPECT_EQ(TklFacePositionOptions::FirstModeText(kFacePositionDistance), "Distance");
  // The right-angled modes belong to the second direction, so as a first mode Mid90 has an empty
  // text.
  EXPECT_EQ(TklFacePositionOptions::FirstModeText(kFacePositionMid90), "");
  EXPECT_EQ(TklFacePositionOptions::SecondModeText(kFacePositionDistance90), "Distance-90");
}

TEST(KelFacePolygon, PositionFramesStartAtTheSharedEdge) {
  auto model = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
  const TklFacePolygon* front = model->FindFace("FRONT");
  const TklFacePolygon* side = front->Neighbour(0);
  const TklFacePolygon* before = front->Neighbour(-1);
  const TklFacePolygon* after = front->Neighbour(1);
  const TklFacePositionOptions mid(kFacePositionMid, 0, kFacePositionOrigin, 0);
  // With the neighbour before the edge, the frame keeps the edge's own sense. The direction has
  // unit length, so Mid moves the origin by 0.5 and not to the middle of the edge, 5 away.
  const TqmMatrixRec onEdge = front->SharedEdgePositionFrame(side, before, &mid);
  const TqmPointRec start = front->VertexPoint(0);
  const TqmVectorRec along = front->EdgeDirection(0);
  EXPECT_TRUE(SamePoint(OriginPoint.Transformed(onEdge), start.X + along.X / 2, start.Y + along.Y / 2, 10));
  EXPECT_TRUE(SameVector(TqmVectorRec().Make(1, 0, 0).Transformed(onEdge), along.X, along.Y, along.Z));
  // With the neighbour after the edge, the frame starts at the edge's end and its X axis points
  // back. BACK does not border the front, so the last call yields the identity.
  const TqmMatrixRec incoming = front->SharedEdgeFrame(side, after);
  const TqmPointRec end = front->VertexPoint(1);
  EXPECT_TRUE(SamePoint(OriginPoint.Transformed(incoming), end.X, end.Y, end.Z));
  EXPECT_TRUE(SameVector(TqmVectorRec().Make(1, 0, 0).Transformed(incoming), -along.X, -along.Y, -along.Z));
  EXPECT_TRUE(front->SharedEdgeFrame(side, model->FindFace("BACK")).SameAs(IdentityMatrix));
  // Modes 5 to 8 step at right angles to the first direction, inside the face.
  const TklFacePositionOptions up(kFacePositionOrigin, 0, kFacePositionDistance90, 4);
  const TqmMatrixRec perpendicular = front->PositionFrameOnEdge(0, &up);
  // A length of 4, no part along the edge and no change in Z together describe a step square to
  // the edge in the face's plane.
  const TqmVectorRec moved = start.VectorTo(OriginPoint.Transformed(perpendicular));
  EXPECT_NEAR(moved.Length(), 4, 1e-9);
  EXPECT_NEAR(moved.X * along.X + moved.Y * along.Y + moved.Z * along.Z, 0, 1e-9);
  EXPECT_NEAR(moved.Z, 0, 1e-9);
}
