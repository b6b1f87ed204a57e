/*
 * Checks how a vertex polygon owns, orders, copies, transforms and reports its vertices. AddVertex
 * takes a vertex by unique_ptr, so the tests note raw pointers before handing vertices over and
 * use them later to tell whether the very same objects are still listed. AddPlain fills a polygon
 * with points that follow from the index, and Order reads the list back for comparison.
 * CountingVertex looks at the list from inside its destructor, which shows the order in which
 * vertices leave and are freed.
 */
#include "foundation/KelException.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "foundation/KelVertexPolygon.h"
#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TqmPointRec P(double x, double y, double z = 0) { return TqmPointRec().Make(x, y, z); }

// Vertex i lies at (i, 10 * i, 0), so a point tells which vertex it came from. The returned
// pointers do not own; they end with the polygon's vertices.
std::vector<TklPolygonVertex*> AddPlain(TklVertexPolygon& polygon, int count) {
  std::vector<TklPolygonVertex*> added;
  for (int i = 0; i < count; ++i) {
    auto vertex = std::make_unique<TklPolygonVertex>(P(i, 10 * i));
    // The pointer must be noted before the move, which leaves the unique_ptr null.
    added.push_back(vertex.get());
    polygon.AddVertex(std::move(vertex));
  }
  return added;
}

std::vector<TklPolygonVertex*> Order(const TklVertexPolygon& polygon) {
  std::vector<TklPolygonVertex*> order;
  for (int i = 0; i < polygon.VertexCount(); ++i) order.push_back(polygon.Vertex(i));
  return order;
}

}  // namespace

TEST(KelVertexPolygon, IndexesWrapCyclically) {
  TklVertexPolygon polygon;
  const auto v = AddPlain(polygon, 3);
  struct Case {
    int Index;
    int Expected;
  };
  // Negative indexes count back from the end: -4 in a polygon of 3 becomes 2, where the plain % of
  // C++ would give -1.
  for (const Case& c : {Case{3, 0}, Case{-1, 2}, Case{7, 1}, Case{0, 0}, Case{-4, 2}}) {
    EXPECT_EQ(polygon.Vertex(c.Index), v[c.Expected]) << c.Index;
  }
  EXPECT_EQ(v[2]->IndexInPolygon(), 2);
  EXPECT_EQ(v[1]->Polygon(), &polygon);
  EXPECT_EQ(TklPolygonVertex().IndexInPolygon(), -1);
}

TEST(KelVertexPolygon, EmptyPolygonHasNoVertex) {
  TklVertexPolygon polygon;
  // With no vertices there is nothing to wrap by, so the index is -1 and the vertex null, and
  // reversing does nothing.
  EXPECT_EQ(polygon.WrapIndex(0), -1);
  EXPECT_EQ(polygon.Vertex(0), nullptr);
  EXPECT_EQ(polygon.Vertex(-1), nullptr);
  polygon.ReverseVertices();
  EXPECT_EQ(polygon.VertexCount(), 0);
}

TEST(KelVertexPolygon, ReverseKeepsTheFirstVertex) {
  struct Case {
    int Count;
    std::vector<int> Expected;
  };
  // The first vertex stays in front and the rest turn round, so two vertices keep their order and
  // four become 0, 3, 2, 1.
  for (const Case& c : {Case{1, {0}}, Case{2, {0, 1}}, Case{4, {0, 3, 2, 1}}}) {
    TklVertexPolygon polygon;
    const auto v = AddPlain(polygon, c.Count);
    polygon.ReverseVertices();
    std::vector<TklPolygonVertex*> expected;
    for (int i : c.Expected) expected.push_back(v[i]);
    EXPECT_EQ(Order(polygon), expected) << c.Count;
  }
}

TEST(KelVertexPolygon, AssignKeepsOwnVerticesAndClonesMissingOnes) {
  TklVertexPolygon five;
  AddPlain(five, 5);
  TklVertexPolygon three;
  const auto own = AddPlain(three, 3);
  // Points that AddPlain never makes, so that the later assignment into five shows whose points
  // arrived.
  for (int i = 0; i < 3; ++i) three.Vertex(i)->SetPoint(P(-1, -1, -1));

  // Five into two: the two objects stay, clones of 2..4 are appended.
  TklVertexPolygon two;
  const auto kept = AddPlain(two, 2);
  two.Assign(five);
  ASSERT_EQ(two.VertexCount(), 5);
  EXPECT_EQ(two.Vertex(0), kept[0]);
  EXPECT_EQ(two.Vertex(1), kept[1]);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(SamePoint(two.Vertex(i)->Point(), i, 10 * i, 0));
    // Equal points must not mean shared objects: both polygons own their vertices, and a shared
    // one would be freed twice.
    EXPECT_NE(two.Vertex(i), five.Vertex(i));
    EXPECT_EQ(two.Vertex(i)->Polygon(), &two);
  }

  // Three into five: the first three objects stay with the other's points.
  five.Assign(three);
  ASSERT_EQ(five.VertexCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SamePoint(five.Vertex(i)->Point(), -1, -1, -1));
  EXPECT_EQ(three.Vertex(0), own[0]);
}

TEST(KelVertexPolygon, AssignOfPlainVerticesIntoRadiusVerticesRaises) {
  TklVertexPolygon plain;
  AddPlain(plain, 1);
  TklVertexPolygon radii;
  radii.AddVertex(std::make_unique<TklRadiusPolygonVertex>(P(0, 0), 1));
  // The receiver's own radius vertex would have to take its data from a plain one, which has no
  // radius to give.
  EXPECT_THROW(radii.Assign(plain), EklInvalidTypeError);
}

TEST(KelVertexPolygon, RadiusScalesWithTheVertexButNotWithATransform) {
  TklRadiusPolygonVertex vertex(P(2, 3, 4), 5);
  // The offset from the centre, (1, 2, 3), doubles to (2, 4, 6), which gives (3, 5, 7); the radius
  // doubles from 5 to 10.
  vertex.ScaleAbout(P(1, 1, 1), 2);
  EXPECT_TRUE(SamePoint(vertex.Point(), 3, 5, 7));
  EXPECT_DOUBLE_EQ(vertex.Radius(), 10);
  vertex.Transform(TqmMatrixRec().MakeTranslationXYZ(1, 0, 0));
  EXPECT_TRUE(SamePoint(vertex.Point(), 4, 5, 7));
  EXPECT_DOUBLE_EQ(vertex.Radius(), 10);

  auto clone = vertex.Clone();
  // Clone hands back a base pointer; the cast shows that the copy kept its type and was not cut
  // down to a plain vertex.
  auto* copy = dynamic_cast<TklRadiusPolygonVertex*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_DOUBLE_EQ(copy->Radius(), 10);
  EXPECT_TRUE(SamePoint(copy->Point(), 4, 5, 7));
}

TEST(KelVertexPolygon, TransformAndScaleReachEveryVertex) {
  TklVertexPolygon polygon;
  AddPlain(polygon, 3);
  polygon.Transform(TqmMatrixRec().MakeTranslationXYZ(0, 0, 1));
  polygon.ScaleAbout(OriginPoint, 3);
  // The shift comes before the scaling, so Z is (0 + 1) * 3 = 3; vertex 2 ends at (6, 60, 3).
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SamePoint(polygon.Vertex(i)->Point(), 3 * i, 30 * i, 3));
}

TEST(KelVertexPolygon, ReportListsTheCountAndEveryVertex) {
  TklVertexPolygon polygon;
  polygon.AddVertex(std::make_unique<TklPolygonVertex>(P(0, 0, 0)));
  polygon.AddVertex(std::make_unique<TklPolygonVertex>(P(1, 2, 3)));
  // The numbers are formatted by TklStream itself, so this test fixes the labels and their order,
  // not the number format.
  const std::string expected = " Count:" + TklStream::IntegerText(2) + " Point:" + TklStream::VectorText(ZeroVector) +
                               " Point:" + TklStream::VectorText(TqmVectorRec().Make(1, 2, 3));
  EXPECT_EQ(polygon.ReportText(), expected);

  TklVertexPolygon radii;
  radii.AddVertex(std::make_unique<TklRadiusPolygonVertex>(P(1, 2, 3), 4));
  EXPECT_EQ(radii.ReportText(), " Count:" + TklStream::IntegerText(1) + " Point:" +
                                    TklStream::VectorText(TqmVectorRec().Make(1, 2, 3)) + "Radius: " +
                                    TklStream::FloatText(4));
}

TEST(KelVertexPolygon, AFreedVertexLeavesThePolygon) {
  TklVertexPolygon polygon;
  const auto v = AddPlain(polygon, 3);
  // Freed directly, not through the polygon, which must still drop it or be left with a dangling
  // pointer.
  TklEventObject::FreeIfAssigned(v[1]);
  ASSERT_EQ(polygon.VertexCount(), 2);
  EXPECT_EQ(polygon.Vertex(1), v[2]);
  polygon.ClearVertices();
  EXPECT_EQ(polygon.VertexCount(), 0);
}

TEST(KelVertexPolygon, ReportLabelsAreTranslatableTexts) {
  TklGlobalText* radius = TklGlobalText::Find("RADIUS_STR");
  ASSERT_NE(radius, nullptr);
  ASSERT_NE(TklGlobalText::Find("POINT_STR"), nullptr);
  radius->SetTranslatedText("Halbmesser");
  TklRadiusPolygonVertex vertex(TqmPointRec().Make(0, 0, 0), 1);
  TklVertexPolygon polygon;
  polygon.AddVertex(vertex.Clone());
  const std::string report = polygon.ReportText();
  // The text object is shared through Find, so the translation is cleared before it can reach
  // other tests.
  radius->SetTranslatedText("");
  EXPECT_NE(report.find("Halbmesser: "), std::string::npos) << report;
}

namespace {

// Records, as it goes, how many vertices its polygon still lists.
class CountingVertex : public TklPolygonVertex {
 public:
  explicit CountingVertex(std::vector<int>* seen) : seen_(seen) {}
  // Polygon() must still lead to the living polygon here, so the link may be cut only after this
  // destructor has run.
  ~CountingVertex() override { seen_->push_back(Polygon()->VertexCount()); }

 private:
  // Not owned; the vector must outlive the vertices, which is why the test declares it outside the
  // polygon's block.
  std::vector<int>* seen_;
};

}  // namespace

// Freeing the vertices takes them from the front, each out of the list
// before it goes; one freed from the middle leaves it at once.
TEST(KelVertexPolygon, FreedVerticesLeaveTheListOneByOne) {
  std::vector<int> seen;
  {
    TklVertexPolygon polygon;
    std::vector<TklPolygonVertex*> added;
    for (int i = 0; i < 4; ++i) {
      auto vertex = std::make_unique<CountingVertex>(&seen);
      added.push_back(vertex.get());
      polygon.AddVertex(std::move(vertex));
    }
    polygon.FreeVertexAt(1);
    // Three vertices are left. Vertex(3) would wrap to the first, but FreeVertexAt does not wrap
    // and raises.
    EXPECT_THROW(polygon.FreeVertexAt(3), EklListIndexError);
    EXPECT_EQ(Order(polygon), (std::vector<TklPolygonVertex*>{added[0], added[2], added[3]}));
    EXPECT_EQ(added[0]->IndexInPolygon(), 0);
    EXPECT_EQ(added[3]->IndexInPolygon(), 2);
    polygon.ClearVertices();
    EXPECT_EQ(polygon.VertexCount(), 0);
    // Left in place so that the polygon's own destructor has a vertex to free.
    polygon.AddVertex(std::make_unique<CountingVertex>(&seen));
  }
  // 3 comes from FreeVertexAt, then 2, 1, 0 from ClearVertices, and the last 0 from the polygon's
  // destructor.
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0, 0}));
}
