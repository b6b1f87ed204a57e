#include "FaceTestSupport.h"
#include "drawing/KelSurfaceModel.h"
#include "drawing/KelSurfaceModelLines.h"
#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TklSurfaceModel> ExtrudedSquare() {
  return MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(ZAxisVector, 10);
}

std::unique_ptr<TklSurfaceModel> CubeOfSeparateSquares(int faceCount) {
  auto model = std::make_unique<TklSurfaceModel>();
  for (int i = 0; i < faceCount; ++i) model->AddFace(MakeFace(UnitCubeFaces()[static_cast<std::size_t>(i)]));
  return model;
}

// Every link is mutual and meets the partner rule: the partner starts where
// the vertex's edge ends and its edge ends where the vertex's edge starts.
void ExpectLinksRunBack(const TklSurfaceModel& model) {
  for (int i = 0; i < model.FaceCount(); ++i) {
    const TklFacePolygon* face = model.Face(i);
    for (int j = 0; j < face->VertexCount(); ++j) {
      const TklFacePolygonVertex* vertex = face->FaceVertex(j);
      const TklFacePolygonVertex* partner = vertex->Partner();
      if (!partner) continue;
      EXPECT_EQ(partner->Partner(), vertex);
      EXPECT_TRUE(partner->Point().SameAs(face->VertexPoint(j + 1))) << face->Name() << " " << j;
      EXPECT_TRUE(partner->NextVertex()->Point().SameAs(vertex->Point())) << face->Name() << " " << j;
    }
  }
}

}  // namespace

TEST(KelSurfaceModel, ExtrudingASquareGivesAClosedBox) {
  auto model = ExtrudedSquare();
  ASSERT_EQ(model->FaceCount(), 6);
  const std::vector<std::string> names{"BACK", "FRONT", "0", "1", "2", "3"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(model->Face(i)->Name(), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(model->Face(i)->SurfaceModel(), model.get());
  }
  EXPECT_EQ(LinkedVertexCount(*model), 24);
  ExpectLinksRunBack(*model);
  EXPECT_TRUE(model->IsClosed());
  EXPECT_TRUE(model->Validate());
  EXPECT_TRUE(SameVector(model->FindFace("FRONT")->Normal(), 0, 0, 1));
  EXPECT_TRUE(SameVector(model->FindFace("BACK")->Normal(), 0, 0, -1));
  EXPECT_TRUE(SameVector(model->FindFace("0")->Normal(), 0, -1, 0));
  EXPECT_TRUE(SamePoint(model->FindFace("FRONT")->VertexPoint(2), 10, 10, 10));
  EXPECT_EQ(model->FindFace("back"), nullptr);
  EXPECT_TRUE(model->ContainsFace(model->FindFace("3")));
  EXPECT_TRUE(model->HasFace(model->FindFace("3")));
}

TEST(KelSurfaceModel, LinkEdgesJoinsSeparatelyBuiltFaces) {
  struct Case {
    int Faces;
    int Linked;
    bool Closed;
  };
  for (const Case& c : {Case{6, 24, true}, Case{5, 16, false}}) {
    auto model = CubeOfSeparateSquares(c.Faces);
    EXPECT_EQ(LinkedVertexCount(*model), 0);
    model->LinkEdges();
    EXPECT_EQ(LinkedVertexCount(*model), c.Linked) << c.Faces;
    ExpectLinksRunBack(*model);
    EXPECT_EQ(model->IsClosed(), c.Closed);
    EXPECT_TRUE(model->Validate());
  }
  auto box = CubeOfSeparateSquares(6);
  int otherIndex = 0;
  TklFacePolygon* other = nullptr;
  ASSERT_TRUE(box->FindOppositeEdge(box->Face(0), 3, otherIndex, other));
  EXPECT_EQ(other, box->Face(2));
  EXPECT_EQ(otherIndex, 0);
  auto open = CubeOfSeparateSquares(5);
  EXPECT_FALSE(open->FindOppositeEdge(open->Face(2), 1, otherIndex, other));
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(otherIndex, -1);
}

TEST(KelSurfaceModel, FreeingAFaceUnlinksItsNeighbours) {
  auto model = ExtrudedSquare();
  std::unique_ptr<TklFacePolygon> front = model->RemoveFace(model->FindFace("FRONT"));
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(model->FaceCount(), 5);
  front.reset();
  EXPECT_EQ(LinkedVertexCount(*model), 16);
  EXPECT_TRUE(model->Validate());
  EXPECT_FALSE(model->IsClosed());
  EXPECT_EQ(model->FindFace("0")->Neighbour(2), nullptr);
  EXPECT_EQ(model->RemoveFace(nullptr), nullptr);
}

TEST(KelSurfaceModel, ClonesAreLinkedWithinThemselves) {
  auto model = ExtrudedSquare();
  auto copy = model->Clone();
  copy->AssignFrom(*copy);
  ASSERT_EQ(copy->FaceCount(), 6);
  EXPECT_TRUE(copy->IsClosed());
  ExpectLinksRunBack(*copy);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NE(copy->Face(i), model->Face(i));
    EXPECT_EQ(copy->Face(i)->Name(), model->Face(i)->Name());
    EXPECT_EQ(copy->Face(i)->SurfaceModel(), copy.get());
  }
  model.reset();
  EXPECT_TRUE(copy->IsClosed());
}

TEST(KelSurfaceModel, MovingAndTurningFaces) {
  auto model = ExtrudedSquare();
  model->Transform(TqmMatrixRec().MakeTranslationXYZ(0, 0, 5));
  EXPECT_TRUE(SamePoint(model->FindFace("BACK")->VertexPoint(0), 0, 0, 5));
  model->ScaleAbout(OriginPoint, 2);
  EXPECT_TRUE(SamePoint(model->FindFace("FRONT")->VertexPoint(2), 20, 20, 30));

  model->Explode(1, 1);
  // Face i moves 1 + i along its normal.
  EXPECT_TRUE(SamePoint(model->FindFace("BACK")->VertexPoint(0), 0, 0, 9));
  EXPECT_TRUE(SamePoint(model->FindFace("FRONT")->VertexPoint(0), 0, 0, 32));
  EXPECT_TRUE(SamePoint(model->FindFace("0")->VertexPoint(0), 0, -3, 10));

  model->InvertFaces();
  EXPECT_TRUE(SameVector(model->FindFace("FRONT")->Normal(), 0, 0, -1));
  EXPECT_TRUE(model->Validate());
}

TEST(KelSurfaceModel, TakingFacesChangesTheirOwner) {
  auto model = ExtrudedSquare();
  TklSurfaceModel other;
  other.TakeFacesFrom(*model);
  EXPECT_EQ(model->FaceCount(), 0);
  ASSERT_EQ(other.FaceCount(), 6);
  EXPECT_EQ(other.Face(0)->SurfaceModel(), &other);
  EXPECT_TRUE(other.IsClosed());
  model->AddFace(MakeFaceXY({{0, 0}, {1, 0}, {1, 1}}));
  model->FreeFaces();
  EXPECT_EQ(model->FaceCount(), 0);
  EXPECT_FALSE(model->IsClosed());
}

TEST(KelSurfaceModel, FacesSourcesOwnOrReferToTheirFaces) {
  auto model = ExtrudedSquare();
  TklSurfaceModelFacesSource fromModel(model.get());
  EXPECT_EQ(fromModel.FaceCount(), 6);
  EXPECT_EQ(fromModel.Face(1), model->FindFace("FRONT"));

  {
    TklContainedFacesSource referring(model->Faces(), true);
    EXPECT_EQ(referring.FaceCount(), 6);
  }
  EXPECT_EQ(model->FaceCount(), 6);

  std::vector<std::unique_ptr<TklFacePolygon>> taken = model->Clear();
  TklFaces faces;
  for (auto& face : taken) faces.AddFace(face.release());
  {
    TklContainedFacesSource owning(faces, false);
    EXPECT_EQ(owning.Face(5)->Name(), "3");
    TklFaces none;
    owning.SetFaces(none);
    // The faces it held are gone; the list that named them lost them too.
    EXPECT_EQ(owning.FaceCount(), 0);
    EXPECT_EQ(faces.Count(), 0);
  }
}

TEST(KelSurfaceModel, LinesOfDrawnEdgesKnowTheirFaces) {
  auto model = ExtrudedSquare();
  model->FindFace("BACK")->FaceVertex(0)->SetEdgeFlag(false);
  TklSurfaceModelLinesSource lines(model->Faces());
  ASSERT_EQ(lines.LineCount(), 23);
  EXPECT_EQ(lines.Model(), model.get());

  // The first line is BACK's edge 1.
  auto* first = dynamic_cast<TqmSurfaceModelLine*>(lines.Line(0));
  ASSERT_NE(first, nullptr);
  TklFacePolygon* back = model->FindFace("BACK");
  EXPECT_EQ(first->Face(), back);
  EXPECT_EQ(first->EdgeIndex(), 1);
  EXPECT_TRUE(first->GetValue().SameAs(back->EdgeLine(1)));
  EXPECT_TRUE(first->BelongsToFace(back));
  EXPECT_TRUE(first->BelongsToFace(back->Neighbour(1)));
  EXPECT_FALSE(first->BelongsToFace(model->FindFace("FRONT")));

  std::unique_ptr<TqmLine> piece = first->CreateHolder(TqmLineRec().MakeFromCoordinates(0, 0, 0, 1, 0, 0));
  auto* sub = dynamic_cast<TqmSurfaceModelSubLine*>(piece.get());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Face(), back);
  EXPECT_DOUBLE_EQ(sub->GetValue().Length, 1);

  model.reset();
  EXPECT_EQ(lines.Model(), nullptr);
  EXPECT_EQ(first->Face(), nullptr);
  EXPECT_EQ(first->StartVertex(), nullptr);
  EXPECT_TRUE(first->BelongsToFace(nullptr));
}

namespace {

// Links each edge with the opposite edge a search of every face finds: what
// linking the edges must come to.
void LinkEdgesBySearchingEveryFace(TklSurfaceModel& model) {
  for (int i = 0; i < model.FaceCount(); ++i) {
    TklFacePolygon* face = model.Face(i);
    for (int j = 0; j < face->EdgeCount(); ++j) {
      int otherIndex = -1;
      TklFacePolygon* other = nullptr;
      if (model.FindOppositeEdge(face, j, otherIndex, other)) face->LinkEdge(j, other, otherIndex);
    }
  }
}

// Each vertex's partner as (face index, vertex index) in the model; (-1, -1)
// without one, (-2, -2) for a partner outside the model.
std::vector<std::pair<int, int>> PartnerPlaces(const TklSurfaceModel& model) {
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < model.FaceCount(); ++i) {
    const TklFacePolygon* face = model.Face(i);
    for (int j = 0; j < face->VertexCount(); ++j) {
      const TklFacePolygonVertex* partner = face->FaceVertex(j)->Partner();
      if (!partner) {
        places.emplace_back(-1, -1);
      } else if (!model.HasFace(partner->Face())) {
        places.emplace_back(-2, -2);
      } else {
        places.emplace_back(model.Faces().IndexOf(partner->Face()), partner->IndexInPolygon());
      }
    }
  }
  return places;
}

// The unit cube's faces scaled and moved, each face shifted by its own
// Shift along every axis, plus a second copy of the first face.
std::unique_ptr<TklSurfaceModel> ShiftedCube(double scale, double offset, double shift) {
  auto model = std::make_unique<TklSurfaceModel>();
  const auto& faces = UnitCubeFaces();
  for (std::size_t i = 0; i <= faces.size(); ++i) {
    const double own = (i % 2 == 0 ? shift : -shift);
    std::vector<FacePoint> points;
    for (const FacePoint& p : faces[i % faces.size()]) {
      points.push_back({p.X * scale + offset + own, p.Y * scale + offset + own, p.Z * scale + offset + own});
    }
    model->AddFace(MakeFace(points));
  }
  return model;
}

}  // namespace

// Edges are found by the cells their ends lie in: corners at multiples and
// at odd halves of a millionth, where cells may have their borders, each
// face shifted across them by less than the tolerance, and corners too far
// out for the cells link as a search of every face finds.
TEST(KelSurfaceModel, LinkEdgesFindsWhatASearchOfEveryFaceFinds) {
  struct Case {
    double Scale, Offset, Shift;
    int Linked;
  };
  // Linked: the cube's 24 vertices, and the four of the first face, whose
  // partners take the second copy as theirs and keep a one-way link; faces
  // shifted apart by more than the tolerance link only among the three
  // faces shifted the same way at each corner: 14.
  for (const Case& c : {Case{2e-6, 3e-6, 4e-10, 28}, Case{2e-6, 3.5e-6, 4e-10, 28}, Case{1, 0, 0, 28},
                        Case{1, 1e7, 0, 28}, Case{2e-6, 3e-6, 6e-10, 14}, Case{2e-6, 3.5e-6, 6e-10, 14}}) {
    auto model = ShiftedCube(c.Scale, c.Offset, c.Shift);
    auto searched = ShiftedCube(c.Scale, c.Offset, c.Shift);
    model->LinkEdges();
    LinkEdgesBySearchingEveryFace(*searched);
    EXPECT_EQ(PartnerPlaces(*model), PartnerPlaces(*searched)) << c.Scale << " " << c.Offset << " " << c.Shift;
    EXPECT_EQ(LinkedVertexCount(*model), c.Linked) << c.Offset << " " << c.Shift;
  }
}

// Random faces over the corners of a small lattice, each corner moved by
// less or more than the tolerance, the lattice at cell borders or far from
// them: edges share their ends, several faces run an edge the same way back,
// faces repeat an edge of their own, and some faces are open, short or
// empty. Every round links as a search of every face finds.
TEST(KelSurfaceModel, LinkEdgesOfRandomFacesFindsWhatASearchOfEveryFaceFinds) {
  std::mt19937 random(44);
  std::uniform_int_distribution<int> lattice(0, 1), corners(0, 6), jitter(0, 3), open(0, 6);
  const double jitters[] = {0, 4e-10, -4e-10, 6e-10};
  int linked = 0;
  for (int round = 0; round < 40; ++round) {
    const double spacing = round % 2 == 0 ? 0.5e-6 : 1.25;
    std::vector<std::vector<FacePoint>> faces(30);
    std::vector<bool> closed;
    for (std::vector<FacePoint>& points : faces) {
      const int count = corners(random);
      for (int k = 0; k < count; ++k) {
        const auto at = [&] { return lattice(random) * spacing + jitters[jitter(random)]; };
        const double x = at(), y = at(), z = at();
        points.push_back({x, y, z});
      }
      closed.push_back(open(random) != 0);
    }
    const auto build = [&] {
      auto model = std::make_unique<TklSurfaceModel>();
      for (std::size_t i = 0; i < faces.size(); ++i) model->AddFace(MakeFace(faces[i]))->SetClosed(closed[i]);
      return model;
    };
    auto model = build();
    auto searched = build();
    model->LinkEdges();
    LinkEdgesBySearchingEveryFace(*searched);
    EXPECT_EQ(PartnerPlaces(*model), PartnerPlaces(*searched)) << round;
    linked += LinkedVertexCount(*model);
  }
  // The rounds link edges at all (about a fifth of the vertices).
  EXPECT_GT(linked, 400);
}

// A copy's vertices are made side by side in one block that goes with the
// last of them: a face taken out of the copy outlives it, a vertex freed
// from the copy leaves its face, and a copy of the copy links as the first.
TEST(KelSurfaceModel, ACopysFacesLiveOnTheirOwnAndCopyAsTheOriginal) {
  auto model = ExtrudedSquare();
  // A face linked one way to a vertex outside the model keeps that link.
  TklSurfaceModel outside;
  TklFacePolygon* foreign = outside.AddFace(MakeFaceXY({{0, 0}, {1, 0}, {1, 1}}));
  TklFacePolygon* loose = model->AddFace(MakeFaceXY({{5, 5}, {6, 5}, {6, 6}}));
  loose->FaceVertex(1)->SetPartner(foreign->FaceVertex(2));

  auto copy = model->Clone();
  EXPECT_EQ(PartnerPlaces(*copy), PartnerPlaces(*model));
  EXPECT_EQ(copy->FindFace("")->FaceVertex(1)->Partner(), foreign->FaceVertex(2));
  auto again = copy->Clone();
  EXPECT_EQ(PartnerPlaces(*again), PartnerPlaces(*model));

  // A vertex of the block freed: its face and partner let go of it.
  TklFacePolygon* side = copy->FindFace("0");
  TklFacePolygonVertex* partnerOfFreed = side->FaceVertex(0)->Partner();
  side->FreeVertexAt(0);
  EXPECT_EQ(side->VertexCount(), 3);
  EXPECT_EQ(partnerOfFreed->Partner(), nullptr);
  // Vertices made later live on the heap beside those of the block.
  side->AddFaceVertexXYZ(9, 9, 9, true, nullptr, 0);
  EXPECT_TRUE(SamePoint(side->VertexPoint(3), 9, 9, 9));

  std::unique_ptr<TklFacePolygon> front = copy->RemoveFace(copy->FindFace("FRONT"));
  ASSERT_NE(front, nullptr);
  copy.reset();
  // The copy is gone; the face taken out still has its vertices, unlinked.
  ASSERT_EQ(front->VertexCount(), 4);
  EXPECT_TRUE(SamePoint(front->VertexPoint(2), 10, 10, 10));
  for (int j = 0; j < 4; ++j) EXPECT_EQ(front->FaceVertex(j)->Partner(), nullptr);
  auto frontCopy = front->CloneLinked();
  front.reset();
  EXPECT_TRUE(SamePoint(frontCopy->VertexPoint(2), 10, 10, 10));
  // The original and the second copy are untouched.
  EXPECT_EQ(PartnerPlaces(*again), PartnerPlaces(*model));
  EXPECT_EQ(again->FindFace("")->FaceVertex(1)->Partner(), foreign->FaceVertex(2));
}
