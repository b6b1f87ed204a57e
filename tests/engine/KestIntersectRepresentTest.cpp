/*
 * Checks how an intersection result is split into pieces and turned into drawing calls. Some tests
 * chain packs by hand and run an unpacker over them, while a recording stream counts which call
 * each pack led to. Others take the representation classes through building, refusal, invalidation
 * and a result set from outside. Build returns true on failure, so a successful build is checked
 * with a false.
 */
#include "CriterionFixture.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPolygon.h"
#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestUnpack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the unpacker hands over.
class RepresentRecordingStream : public TklCADStream {
 public:
  void BeginLayer(TklLayer* layer) override { layers.push_back(layer != nullptr ? layer->Name() : "?"); }
  void WriteLine(const std::string& text) override { labels.push_back(text); }
  void DrawLine(const TqmPointRec& /*start*/, const TqmPointRec& /*end*/) override { ++lines; }
  void DrawFace(const TqmPointListRec& /*points*/) override { ++faces; }
  void DrawPolygon(TklPolygon* polygon, bool keep) override {
    ++polygons;
    // With keep false the polygon is handed over for good, so the recorder has to delete it or it
    // would leak.
    if (!keep) delete polygon;
  }
  void MoveTo(const TqmPointRec& /*point*/) override { ++profiles; }
  std::vector<std::string> layers, labels;
  int lines = 0, faces = 0, polygons = 0, profiles = 0;
};

std::uint8_t RepresentKind(LineKind kind) { return static_cast<std::uint8_t>(kind); }

// Packs of the given kinds, each holding Points wire points of the part's
// ring generators.
struct RepresentChain {
  explicit RepresentChain(const std::vector<LineKind>& kinds, int points = 2) : packs(nullptr) {
    angles.SetFirstAngle(new TklANGAngle(&angles, 0, 0.0));
    for (const LineKind kind : kinds) {
      TklPCKPack* pack = packs.AddPack(RepresentKind(kind));
      // The new point is not stored here: its constructor ties it to the pack, where the unpacker
      // later finds it. The last argument alternates, giving 0, 1, 0, 1, 0 for five points.
      for (int i = 0; i < points; ++i) new TklPCTWirePoint(*pack, pack->Kind(), nullptr, i % 2);
    }
  }
  // The body runs before the members are destroyed, so the packs are freed while the generator
  // ring still exists.
  ~RepresentChain() { packs.FreePacks(); }
  TklANGAngleManager angles;
  TklPCKPackManager packs;
};

TEST(IntersectRepresent, DrawPieceStopsBeforeTheNextPlate) {
  RepresentChain chain({LineKind::Plate, LineKind::Hole, LineKind::RadlLine, LineKind::Plate, LineKind::NetLine});
  RepresentRecordingStream stream;
  SolidUnpacktyp unpack(stream);
  unpack.DrawPiece(chain.packs.FirstPack());
  // The plate and the hole give one profile each and the radial line gives the one line; the
  // second plate ends the piece. DrawChain below runs on through it, adding its profile and the
  // net line, which makes 3 and 2.
  EXPECT_EQ(stream.profiles, 2);
  EXPECT_EQ(stream.lines, 1);
  RepresentRecordingStream all;
  SolidUnpacktyp everything(all);
  everything.DrawChain(chain.packs.FirstPack());
  EXPECT_EQ(all.profiles, 3);
  EXPECT_EQ(all.lines, 2);
}

TEST(IntersectRepresent, FacePacksOfFivePointsAreFacesOthersPolygons) {
  for (const int points : {5, 4}) {
    RepresentChain chain({LineKind::Face}, points);
    RepresentRecordingStream stream;
    SolidUnpacktyp unpack(stream);
    unpack.DrawChain(chain.packs.FirstPack());
    EXPECT_EQ(stream.faces, points == 5 ? 1 : 0);
    EXPECT_EQ(stream.polygons, points == 5 ? 0 : 1);
  }
  // A line pack of one point draws nothing.
  RepresentChain single({LineKind::RadlLine}, 1);
  RepresentRecordingStream stream;
  SolidUnpacktyp unpack(stream);
  unpack.DrawChain(single.packs.FirstPack());
  EXPECT_EQ(stream.lines, 0);
}

// Counts the built signals; can refuse the book's result.
struct RepresentCountingFlat : IntersectFlattyp {
  using IntersectFlattyp::IntersectFlattyp;
  void SignalBuilt(TklSIGArgs* /*args*/) override { ++built; }
  // Refusing imitates a failed takeover without needing a broken design; otherwise the base class
  // does the real work.
  bool TakeResult(TklBISBook& book) override { return refuse ? false : IntersectFlattyp::TakeResult(book); }
  int built = 0;
  bool refuse = false;
};

TEST(IntersectRepresent, FlatResultCountsItsPieces) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  RepresentCountingFlat flat(design.GetCriterion(a));
  EXPECT_EQ(flat.PieceCount(), 0);
  EXPECT_FALSE(flat.IsBuilt());
  // A result that cannot be taken is a failure, and nothing is signalled.
  flat.refuse = true;
  EXPECT_TRUE(flat.Build());
  EXPECT_FALSE(flat.IsBuilt());
  EXPECT_EQ(flat.built, 0);
  flat.refuse = false;
  ASSERT_FALSE(flat.Build());
  EXPECT_EQ(flat.built, 1);
  EXPECT_TRUE(flat.IsBuilt());
  EXPECT_EQ(flat.PieceCount(), 1);
  EXPECT_NE(flat.PieceFirstPack(1), nullptr);
  // Pieces are numbered from one, and a number past the last gives null.
  EXPECT_EQ(flat.PieceFirstPack(2), nullptr);
  RepresentRecordingStream stream;
  flat.DrawPiece(stream, 1);
  EXPECT_EQ(stream.profiles, 1);
  EXPECT_GT(stream.lines, 0);
  flat.Invalidate();
  EXPECT_FALSE(flat.IsBuilt());
}

TEST(IntersectRepresent, PartWithoutDesignNeverBuilds) {
  auto part = Straight(P(0, 0, 0), P(200, 0, 0), 100);
  RepresentCountingFlat counting(part.get());
  EXPECT_TRUE(counting.Build());
  EXPECT_EQ(counting.built, 0);
  for (int k = 0; k < 3; ++k) {
    std::unique_ptr<IntersectGeneraltyp> represent;
    if (k == 0) represent = std::make_unique<IntersectFlattyp>(part.get());
    if (k == 1) represent = std::make_unique<IntersectSolidtyp>(part.get());
    if (k == 2) represent = std::make_unique<IntersectFacetyp>(part.get());
    EXPECT_TRUE(represent->Build());
    EXPECT_FALSE(represent->IsBuilt());
  }
}

TEST(IntersectRepresent, PieceCountOfPlateHoleRadialPlateIsTwo) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  IntersectFlattyp flat(design.GetCriterion(a));
  auto result = std::make_unique<TklBISAngleManager>(design.GetCriterion(a));
  for (const LineKind kind : {LineKind::Plate, LineKind::Hole, LineKind::RadlLine, LineKind::Plate})
    result->Packs().AddPack(RepresentKind(kind));
  // Three steps on from the first pack lies the second plate. The pointer is fetched before the
  // result is moved away, and the comparison below holds only if SetResult keeps these very packs
  // instead of copying them.
  TklPCKPack* second = result->Packs().FirstPack()->NextPack()->NextPack()->NextPack();
  flat.SetResult(std::move(result));
  // Only the two plates open a piece; the hole and the radial line belong to the first.
  EXPECT_EQ(flat.PieceCount(), 2);
  EXPECT_EQ(flat.PieceFirstPack(2), second);
  EXPECT_EQ(flat.PieceFirstPack(3), nullptr);
}

}  // namespace
