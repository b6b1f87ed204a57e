/*
 * Checks face polygons both alone and as parts of an extruded solid, where a face vertex stands
 * for the edge that starts at it and its partner is the vertex of the adjoining face on that same
 * edge. Reversing, copying and freeing vertices must keep these links and the edge flags
 * consistent, and neighbour queries and edge angles are answered through them. Other tests check
 * triangulation by count, sign and total area, and the relations of a face's plane to points,
 * lines and other faces. Face pointers taken from a model are borrowed, so the model has to stay
 * alive while they are used.
 */
#include "FaceTestSupport.h"
#include "drawing/KelFacePolygon.h"
#include "drawing/KelSurfaceModel.h"
#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <thread>
#include <string>
#include <utility>

namespace arc_test_KelFacePolygonTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

// The unordered ends of a vertex's edge, rounded, for comparing edges.
std::set<std::pair<double, double>> EdgeEnds(const TklFacePolygonVertex* vertex) {
  const TqmLineRec line = vertex->EdgeLine();
  const TqmPointRec a = line.StartPoint();
  const TqmPointRec b = line.EndPoint();
  // Coordinates are rounded to millionths so that tiny differences do not matter, and X and Z
  // share one number: (4, 0, 2) gives 4e6 + 1e3 * 2e6 = 2.004e9, paired with 0 for Y. The factor
  // 1e3 keeps X and Z apart for coordinates as small as the ones used here; with X differences of
  // 1000 or more, different points could share a key.
  auto key = [](const TqmPointRec& p) { return std::make_pair(std::round(p.X * 1e6) + 1e3 * std::round(p.Z * 1e6), std::round(p.Y * 1e6)); };
  // The set sorts its entries, so an edge and its partner, which run in opposite senses, compare
  // equal.
  return {key(a), key(b)};
}

}  // namespace

TEST(KelFacePolygon, ReversingKeepsEachEdgeWithItsFlagAndPartner) {
  auto model = MakeFaceXY({{0, 0}, {4, 0}, {0, 3}})->Extrude(ZAxisVector, 2);
  TklFacePolygon* front = model->FindFace("FRONT");
  ASSERT_NE(front, nullptr);
  front->FaceVertex(1)->SetEdgeFlag(false);
  // Taken before reversing, because the edge that starts at a corner changes then: from (4, 0) it
  // runs to (0, 3) now and to (0, 0) afterwards. The flag has to follow the edge, so it is looked
  // up later by the edge's ends.
  const auto flaggedOff = EdgeEnds(front->FaceVertex(1));
  std::vector<TklFacePolygonVertex*> order;
  std::vector<TklFacePolygonVertex*> partners;
  for (int i = 0; i < 3; ++i) {
    order.push_back(front->FaceVertex(i));
    partners.push_back(front->FaceVertex(i)->Partner());
  }

  front->ReverseVertices();
  EXPECT_TRUE(SameVector(front->Normal(), 0, 0, -1));
  for (int i = 0; i < 3; ++i) {
    const TklFacePolygonVertex* vertex = front->FaceVertex(i);
    ASSERT_NE(vertex->Partner(), nullptr);
    EXPECT_EQ(vertex->Partner()->Partner(), vertex) << i;
    EXPECT_EQ(EdgeEnds(vertex), EdgeEnds(vertex->Partner())) << i;
    // True for the edges that kept their flag, false for the one switched off, wherever that edge
    // now starts.
    EXPECT_EQ(vertex->EdgeFlag(), EdgeEnds(vertex) != flaggedOff) << i;
  }
  EXPECT_TRUE(model->Validate());

  front->ReverseVertices();
  for (int i = 0; i < 3; ++i) {
    // A second reversal must restore the same vertex objects in the same places, not merely equal
    // ones.
    EXPECT_EQ(front->FaceVertex(i), order[static_cast<std::size_t>(i)]);
    EXPECT_EQ(front->FaceVertex(i)->Partner(), partners[static_cast<std::size_t>(i)]);
    EXPECT_EQ(front->FaceVertex(i)->EdgeFlag(), i != 1);
  }
  EXPECT_TRUE(model->IsClosed());
}

TEST(KelFacePolygon, NeighboursAndSharedEdges) {
  auto model = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
  TklFacePolygon* front = model->FindFace("FRONT");
  TklFacePolygon* side0 = model->FindFace("0");
  TklFacePolygon* side1 = model->FindFace("1");
  TklFacePolygon* side2 = model->FindFace("2");
  ASSERT_TRUE(front && side0 && side1 && side2);
  EXPECT_EQ(front->IndexOfNeighbour(side0), 0);
  EXPECT_EQ(front->Neighbour(1), side1);
  EXPECT_TRUE(front->HasNeighbour(side2));
  EXPECT_FALSE(front->HasNeighbour(front));
  // Sides 0 and 1 lie across consecutive edges of the front and meet at a corner; sides 0 and 2
  // lie across opposite edges.
  EXPECT_TRUE(front->NeighboursAdjacent(side0, side1));
  EXPECT_FALSE(front->NeighboursAdjacent(side0, side2));

  // Without a second neighbour the line keeps the front's own sense along edge 0.
  const TqmLineRec shared = front->SharedEdgeLine(side0, nullptr);
  EXPECT_TRUE(SamePoint(shared.StartPoint(), 0, 0, 10));
  EXPECT_TRUE(SamePoint(shared.EndPoint(), 10, 0, 10));
  // Naming the neighbour after the shared edge turns the line round.
  EXPECT_TRUE(SamePoint(front->SharedEdgeStart(side0, side1), 10, 0, 10));
  EXPECT_TRUE(SameVector(front->SharedEdgeDirection(side0, side1), -1, 0, 0));
  // The front is not its own neighbour, so the answer is the plain origin. Z tells the two apart:
  // the real shared edge lies at Z = 10.
  EXPECT_TRUE(SamePoint(front->SharedEdgeStart(side0, front), 0, 0, 0));

  // Starting from 7 shows that the call writes the index both when it finds the face, giving 2,
  // and when it does not, giving -1.
  int index = 7;
  EXPECT_EQ(front->VertexTowards(side2, index), front->FaceVertex(2));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(front->VertexTowards(front, index), nullptr);
  EXPECT_EQ(index, -1);
  // The vertices form a ring, so the last one leads on to the first.
  EXPECT_EQ(front->FaceVertex(3)->NextVertex(), front->FaceVertex(0));
  EXPECT_EQ(front->FaceVertex(0)->PreviousVertex(), front->FaceVertex(3));
  EXPECT_EQ(front->FaceVertex(0)->SurfaceModel(), model.get());
}

TEST(KelFacePolygon, EdgeAnglesOfAConvexSolid) {
  auto model = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
  // With outward normals the turn about a convex edge from one face's inside
  // to the other's is three right angles.
  for (int i = 0; i < model->FaceCount(); ++i) {
    const TklFacePolygon* face = model->Face(i);
    for (int j = 0; j < face->VertexCount(); ++j) {
      double angle = 0;
      ASSERT_TRUE(face->FaceVertex(j)->EdgeAngle(angle));
      EXPECT_NEAR(angle, 3 * kPi / 2, 1e-9) << face->Name() << " " << j;
      // The opposite angle completes the full turn: 3 * pi / 2 + pi / 2 = 2 * pi.
      ASSERT_TRUE(face->FaceVertex(j)->OppositeEdgeAngle(angle));
      EXPECT_NEAR(angle, kPi / 2, 1e-9);
      EXPECT_TRUE(face->FaceVertex(j)->EdgeAngleAtLeastPi());
    }
  }
  double angle = 0;
  EXPECT_TRUE(model->FindFace("FRONT")->EdgeAngleWith(model->FindFace("0"), angle));
  EXPECT_NEAR(angle, 3 * kPi / 2, 1e-9);
  // FRONT and BACK share no edge, so no angle is given, yet the test for at least pi answers true.
  // A true answer there does not prove that the faces meet.
  EXPECT_FALSE(model->FindFace("FRONT")->EdgeAngleWith(model->FindFace("BACK"), angle));
  EXPECT_TRUE(model->FindFace("FRONT")->EdgeAngleWithAtLeastPi(model->FindFace("BACK")));
  TklFacePolygonVertex lonely;
  EXPECT_FALSE(lonely.EdgeAngle(angle));
}

TEST(KelFacePolygon, TriangulatingConvexPolygonsGivesAFan) {
  for (int n = 3; n <= 9; ++n) {
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < n; ++k) points.emplace_back(std::cos(2 * kPi * k / n), std::sin(2 * kPi * k / n));
    auto face = MakeFaceXY(points);
    TklTriangleList triangles;
    face->TriangulateInto(triangles);
    // A polygon of n corners splits into n - 2 triangles. Positive areas show that they keep the
    // winding of the face, and the sum is compared with n * sin(2 * pi / n) / 2, which is 2 for a
    // square in the unit circle.
    ASSERT_EQ(static_cast<int>(triangles.size()), n - 2) << n;
    double area = 0;
    for (const auto& triangle : triangles) {
      EXPECT_GT(TriangleAreaXY(*triangle), 0);
      area += TriangleAreaXY(*triangle);
    }
    EXPECT_NEAR(area, n * std::sin(2 * kPi / n) / 2, 1e-9) << n;
  }
}

TEST(KelFacePolygon, TriangulatingAConcaveLKeepsEveryTriangleInside) {
  // Started at (2, 0), a fan from the first corner would cut across the notch.
  auto face = MakeFaceXY({{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}});
  TklTriangleList triangles;
  face->Triangulate(triangles);
  // Six corners give four triangles, and their areas must add up to 2 * 2 - 1 * 1 = 3, the square
  // less its notch.
  ASSERT_EQ(triangles.size(), 4u);
  double area = 0;
  for (const auto& triangle : triangles) {
    const double a = TriangleAreaXY(*triangle);
    EXPECT_GT(a, 0);
    area += a;
    // Its centre and the middles of its sides lie in the face.
    const TqmPointRec p[3] = {triangle->PointPtr(0), triangle->PointPtr(1), triangle->PointPtr(2)};
    const TqmPointRec centre = TqmPointRec().Make((p[0].X + p[1].X + p[2].X) / 3, (p[0].Y + p[1].Y + p[2].Y) / 3, 0);
    int index = 0;
    EXPECT_EQ(face->ClassifyPoint(IdentityMatrix, centre, index), kPointInside);
    for (int k = 0; k < 3; ++k) {
      const TqmPointRec middle = p[k].Lerp(p[(k + 1) % 3], 0.5);
      // Sides of a triangle may be edges of the face, so a middle on the boundary is as good as
      // one inside; the centre above has to be strictly inside.
      EXPECT_NE(face->ClassifyPoint(IdentityMatrix, middle, index), kPointOutside);
    }
  }
  EXPECT_NEAR(area, 3, 1e-12);
}

TEST(KelFacePolygon, CollinearCornersGiveNoTriangle) {
  // The corner (1, 0) lies on the straight line from (0, 0) to (2, 0). A triangle there would have
  // no area, so five corners give two triangles instead of three, still covering the whole 2 by 2
  // square.
  auto face = MakeFaceXY({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  TklTriangleList triangles;
  face->TriangulateInto(triangles);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_NEAR(TriangleAreaXY(*triangles[0]) + TriangleAreaXY(*triangles[1]), 4, 1e-12);

  TklTriangleList none;
  MakeFaceXY({{0, 0}, {1, 0}})->TriangulateInto(none);
  EXPECT_TRUE(none.empty());
}

TEST(KelFacePolygon, PlanesLinesAndSides) {
  auto square = MakeFaceXY({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  auto raised = MakeFace({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
  double z = 0;
  ASSERT_TRUE(square->PlaneOffsetOf(*raised, z));
  EXPECT_NEAR(z, 5, 1e-12);
  EXPECT_FALSE(square->IsCoplanarWith(*raised));
  // Being coplanar concerns the planes alone: this triangle lies well away from the square but
  // also at Z = 0.
  EXPECT_TRUE(square->IsCoplanarWith(*MakeFaceXY({{3, 3}, {4, 3}, {4, 5}})));

  // Stands upright at Y = 0.5 and reaches from Z = -1 to 1, so it cuts the square's plane along a
  // segment from X = 1 to X = 0. The raised face is parallel to that plane and has no crossing.
  auto standing = MakeFace({{0, 0.5, -1}, {1, 0.5, -1}, {1, 0.5, 1}, {0, 0.5, 1}});
  TqmLineRec crossing;
  ASSERT_TRUE(square->PlaneCrossingSegment(*standing, crossing));
  EXPECT_TRUE(SamePoint(crossing.StartPoint(), 1, 0.5, 0));
  EXPECT_TRUE(SamePoint(crossing.EndPoint(), 0, 0.5, 0));
  EXPECT_FALSE(square->PlaneCrossingSegment(*raised, crossing));

  struct Case {
    double X, Y;
    TklPointClass Class;
  };
  for (const Case& c : {Case{0.5, 0.5, kPointInside}, Case{1, 0.5, kPointOnBoundary}, Case{5, 5, kPointOutside}}) {
    TqmPointRec hit;
    int index = 0;
    TklPointClass pointClass = kPointOutside;
    // The line is given by points at Z = 3 and 4, both above the face, so the hit at Z = 0 shows
    // that it is extended beyond them. The result is true even for (5, 5): it reports a hit on the
    // plane, and pointClass says where that hit lies.
    ASSERT_TRUE(square->ClassifyLineHit(TqmLineRec().MakeFromCoordinates(c.X, c.Y, 3, c.X, c.Y, 4), hit, index,
                                        pointClass));
    EXPECT_TRUE(SamePoint(hit, c.X, c.Y, 0));
    EXPECT_EQ(pointClass, c.Class);
  }
  TqmPointRec hit;
  EXPECT_FALSE(square->IntersectLine(TqmLineRec().MakeFromCoordinates(0, 0, 1, 1, 0, 1), hit));

  // The result is a code: 3 on the side the normal points to, 1 in the plane, 2 behind it. The
  // outline plays no part, as (7, 7, 0) lies outside the square and still gives 1.
  EXPECT_EQ(square->SideOfPlane(TqmPointRec().Make(0, 0, 2)), 3);
  EXPECT_EQ(square->SideOfPlane(TqmPointRec().Make(7, 7, 0)), 1);
  EXPECT_EQ(square->SideOfPlane(TqmPointRec().Make(0, 0, -2)), 2);
  EXPECT_EQ(raised->SideOfPlane(TqmPointRec().Make(0, 0, 100)), 0);

  auto points = square->AsPointPolygon();
  ASSERT_EQ(points->Count(), 4);
  EXPECT_TRUE(SamePoint(points->PointPtr(2), 1, 1, 0));
}

TEST(KelFacePolygon, CopiesKeepFlagsAndOnlyLinkedCopiesKeepPartners) {
  auto model = MakeFaceXY({{0, 0}, {1, 0}, {1, 1}})->Extrude(ZAxisVector, 1);
  TklFacePolygon* front = model->FindFace("FRONT");
  front->FaceVertex(2)->SetEdgeFlag(false);

  auto copy = front->CloneFace();
  EXPECT_EQ(copy->Name(), "FRONT");
  EXPECT_EQ(copy->SurfaceModel(), model.get());
  // A copy keeps name, model and flags but gets a serial number of its own. Its vertices belong to
  // the copy and start without partners, so the solid's links still run to the original.
  EXPECT_NE(copy->Serial(), front->Serial());
  EXPECT_FALSE(copy->EdgeFlag(2));
  EXPECT_EQ(copy->FaceVertex(0)->Partner(), nullptr);
  EXPECT_EQ(copy->FaceVertex(0)->Face(), copy.get());

  auto linked = front->CloneLinked();
  // The linked copy refers to the same partners, while those partners go on referring to the
  // front's vertices.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(linked->FaceVertex(i)->Partner(), front->FaceVertex(i)->Partner());

  // Into a face of five vertices: three remain, still linked one way.
  auto five = MakeFaceXY({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  five->AssignLinked(*front);
  ASSERT_EQ(five->VertexCount(), 3);
  EXPECT_EQ(five->FaceVertex(1)->Partner(), front->FaceVertex(1)->Partner());
  EXPECT_EQ(front->FaceVertex(1)->Partner()->Partner(), front->FaceVertex(1));

  auto fillet = std::make_unique<TklFilletPolygon>();
  fillet->AddRadiusVertexXYZ(0, 0, 0, 1);
  fillet->AddRadiusVertexXYZ(5, 0, 0, 2);
  // The conversion makes face vertices that carry over the radii and have their edge flag set.
  // Assign and AddVertex do not convert: they throw when given plain radius vertices.
  auto fromFillet = TklFacePolygon::CreateFromPolygon(*fillet);
  EXPECT_DOUBLE_EQ(fromFillet->VertexRadius(1), 2);
  EXPECT_TRUE(fromFillet->EdgeFlag(0));
  EXPECT_THROW(fromFillet->Assign(*fillet), EklInvalidTypeError);
  EXPECT_THROW(fromFillet->AddVertex(std::make_unique<TklRadiusPolygonVertex>()), EklInvalidTypeError);
}

TEST(KelFacePolygon, FreeingAVertexUnlinksItsPartners) {
  auto model = MakeFaceXY({{0, 0}, {1, 0}, {1, 1}})->Extrude(ZAxisVector, 1);
  TklFacePolygon* front = model->FindFace("FRONT");
  // Fetched before the vertex is freed, since the link that leads to it goes with that vertex.
  TklFacePolygonVertex* partner = front->FaceVertex(0)->Partner();
  ASSERT_NE(partner, nullptr);
  // A later one-way reference is cleared too.
  TklFacePolygonVertex stranger;
  stranger.SetPartner(front->FaceVertex(0));
  front->FreeVertexAt(0);
  EXPECT_EQ(partner->Partner(), nullptr);
  EXPECT_EQ(stranger.Partner(), nullptr);
}

TEST(KelFacePolygon, FreeingAVertexUnlinksEveryReferrerLeftAfterOthersLetGo) {
  // Held by pointer so that it can be destroyed while the vertices referring to it are still
  // alive.
  auto target = std::make_unique<TklFacePolygonVertex>();
  TklFacePolygonVertex first;
  TklFacePolygonVertex second;
  TklFacePolygonVertex third;
  for (TklFacePolygonVertex* vertex : {&first, &second, &third}) vertex->SetPartner(target.get());
  // The first and then the last to refer let go; the one between stays.
  first.SetPartner(nullptr);
  third.SetPartner(&first);
  target.reset();
  EXPECT_EQ(first.Partner(), nullptr);
  EXPECT_EQ(second.Partner(), nullptr);
  // This one had moved on to another vertex before the target went, so its new link must survive.
  EXPECT_EQ(third.Partner(), &first);
}

TEST(KelFacePolygon, ReportNamesTheFace) {
  auto face = MakeFaceXY({{1, 2}});
  face->SetName("LID");
  const std::string report = face->ReportText();
  // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(report.rfind(" Name:LID ", 0), 0u) << report;
  EXPECT_NE(report.find("Count:"), std::string::npos);
  EXPECT_NE(report.find("Radius: "), std::string::npos);
}

TEST(KelFacePolygon, FacesOfAnEmptyFaceAreNeutral) {
  TklFacePolygon empty;
  EXPECT_EQ(empty.IndexOfNeighbour(nullptr), -1);
  EXPECT_FALSE(empty.HasNeighbour(nullptr));
  EXPECT_EQ(empty.Neighbour(0), nullptr);
  EXPECT_EQ(empty.FaceVertex(0), nullptr);
  // Starts at 0, a valid index, so that the -1 below must come from the call.
  int index = 0;
  EXPECT_EQ(empty.VertexTowards(nullptr, index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(SamePoint(empty.SharedEdgeLine(nullptr, nullptr).StartPoint(), 0, 0, 0));
  empty.ReverseVertices();
  EXPECT_TRUE(empty.CheckLinks());
}

TEST(KelFacePolygon, SerialNumbersStayUniqueAcrossThreads) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  // The outer list gets its full size before the threads start and each thread appends to its own
  // inner list, so the lists need no lock and the serial counter is what the threads contend for.
  std::vector<std::vector<std::unique_ptr<TklFacePolygonVertex>>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kEach; ++i) made[static_cast<std::size_t>(t)].push_back(std::make_unique<TklFacePolygonVertex>());
    });
  }
  // The lists may be read once the threads have ended.
  for (std::thread& thread : threads) thread.join();
  std::set<std::int32_t> serials;
  for (const auto& list : made) {
    for (const auto& vertex : list) serials.insert(vertex->Serial());
  }
  // A set drops duplicates, so a size of 4 * 500 = 2000 means no number was given out twice.
  EXPECT_EQ(serials.size(), static_cast<std::size_t>(kThreads * kEach));
  // With no thread running any more, two faces made one after the other get consecutive numbers.
  const TklFacePolygon first;
  const TklFacePolygon second;
  EXPECT_EQ(second.Serial(), first.Serial() + 1);
}

}  // namespace
}  // namespace arc_test_KelFacePolygonTest
