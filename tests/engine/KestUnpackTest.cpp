#include "CriterionFixture.h"
#include "SettingScope.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelView.h"
#include "drawing/KelWrapperEntity.h"
#include "engine/KestBookKinds.h"
#include "engine/KestBookPack.h"
#include "engine/KestConstants.h"
#include "engine/KestGeneratorAngle.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestLineKindNames.h"
#include "engine/KestUnpack.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "model/KelSkewConeEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every leaf entity of a recorded display list, groups walked through.
void UnpackLeaves(TklEntity* entity, std::vector<TklEntity*>& out) {
  if (TklEntities* group = entity->AsGroup()) {
    for (int i = 0; i < group->Count(); ++i) UnpackLeaves(group->Items(i), out);
    return;
  }
  out.push_back(entity);
}

template <class T>
std::vector<T*> UnpackLeavesOf(TklEntities& list) {
  std::vector<TklEntity*> all;
  UnpackLeaves(&list, all);
  std::vector<T*> typed;
  for (TklEntity* e : all)
    if (auto* t = dynamic_cast<T*>(e)) typed.push_back(t);
  return typed;
}

int UnpackLinePackCount(const TklPCKPackManager& packs) {
  int n = 0;
  for (TklPCKPack* p = packs.FirstPack(); p != nullptr; p = p->NextPack()) n += GeneralUnpacktyp::IsLinePack(*p);
  return n;
}

// Looks along a fixed direction.
class UnpackFixedView : public TklView {
 public:
  explicit UnpackFixedView(const TqmVectorRec& direction) : direction_(direction) {}
  TqmVectorRec GetViewDirection() const override { return direction_; }

 private:
  TqmVectorRec direction_;
};

// Counts the lines drawn and the labels written; may ask for hidden lines.
class UnpackLineStream : public TklCADStream {
 public:
  explicit UnpackLineStream(TklView* view = nullptr, bool hide = false) : view_(view) { SetHiddenLineTreatment(hide); }
  TklView* View() const override { return view_; }
  void DrawLine(const TqmPointRec& /*start*/, const TqmPointRec& /*end*/) override { ++lines; }
  void WriteLine(const std::string& text) override { labels.push_back(text); }
  int lines = 0;
  std::vector<std::string> labels;

 private:
  TklView* view_;
};

TEST(Unpack, FlatLinesRememberTheirPackAndLetGoWithTheRepresentation) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  auto flat = std::make_unique<IntersectFlattyp>(design.GetCriterion(a));
  ASSERT_FALSE(flat->Build());
  auto list = TklEntity::RecordEntities([&](TklCADStream& s) { flat->Draw(s); });
  std::vector<TklPackFlatLineEntity*> lines = UnpackLeavesOf<TklPackFlatLineEntity>(*list);
  ASSERT_EQ(static_cast<int>(lines.size()), UnpackLinePackCount(*flat->ResultPacks()));
  for (TklPackFlatLineEntity* line : lines) {
    ASSERT_NE(line->Pack(), nullptr);
    EXPECT_EQ(line->Representation(), flat.get());
    EXPECT_EQ(line->LineKind(), line->Pack()->Kind());
    // The line is the pack's developed segment.
    ExpectPoint(line->StartPoint(), line->Pack()->FirstPoint()->DrawPosition());
  }
  // A copy keeps pack, representation and kind.
  TklOwnedEntity<> copy = lines[0]->Clone();
  auto* copied = dynamic_cast<TklPackFlatLineEntity*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Pack(), lines[0]->Pack());
  EXPECT_EQ(copied->LineKind(), lines[0]->LineKind());
  // Drawn, the line comes after its kind's label.
  UnpackLineStream stream;
  lines[0]->Draw(stream);
  EXPECT_EQ(stream.lines, 1);
  ASSERT_EQ(stream.labels.size(), 1u);
  EXPECT_EQ(stream.labels[0], TklLineKindNames::Name(static_cast<LineKind>(lines[0]->LineKind())));
  // Invalidated: the flat lines stay but forget their pack; the kind stays.
  const std::uint8_t kind = lines[0]->LineKind();
  flat->Invalidate();
  lines = UnpackLeavesOf<TklPackFlatLineEntity>(*list);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]->Pack(), nullptr);
  EXPECT_EQ(lines[0]->Representation(), nullptr);
  EXPECT_EQ(lines[0]->LineKind(), kind);
  EXPECT_EQ(copied->Pack(), nullptr);
  // Built again and freed: every line made from it goes.
  ASSERT_FALSE(flat->Build());
  auto again = TklEntity::RecordEntities([&](TklCADStream& s) { flat->Draw(s); });
  ASSERT_FALSE(UnpackLeavesOf<TklPackFlatLineEntity>(*again).empty());
  flat.reset();
  EXPECT_TRUE(UnpackLeavesOf<TklPackFlatLineEntity>(*again).empty());
}

TEST(Unpack, SolidLinesGoWhenTheResultIsReplacedAndSeamsFollowTheSetting) {
  for (const bool seams : {true, false}) {
    BooleanSettingScope scope("Show Seams", seams);
    CritereonSetTyp design;
    const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
    IntersectSolidtyp solid(design.GetCriterion(a));
    ASSERT_FALSE(solid.Build());
    auto list = TklEntity::RecordEntities([&](TklCADStream& s) { solid.Draw(s); });
    const int linePacks = UnpackLinePackCount(*solid.ResultPacks());
    const std::vector<TklPackSolidLineEntity*> lines = UnpackLeavesOf<TklPackSolidLineEntity>(*list);
    const std::vector<TklColorPacketWrapperEntity*> coloured = UnpackLeavesOf<TklColorPacketWrapperEntity>(*list);
    // Two seam generators on a plain cylinder.
    EXPECT_EQ(static_cast<int>(coloured.size()), seams ? 2 : 0);
    EXPECT_EQ(static_cast<int>(lines.size()), seams ? linePacks - 2 : linePacks);
    for (TklColorPacketWrapperEntity* seam : coloured) EXPECT_EQ(seam->ColorPacket(), TklSkewConeEntity::SeamColorPacket());
    int seamLines = 0;
    for (TklPackSolidLineEntity* line : lines) seamLines += line->LineKind() == static_cast<std::uint8_t>(LineKind::SeamLine);
    EXPECT_EQ(seamLines, seams ? 0 : 2);
    // A second build replaces the result: the lines of the old one go.
    ASSERT_FALSE(solid.Build());
    EXPECT_TRUE(UnpackLeavesOf<TklPackSolidLineEntity>(*list).empty());
  }
}

// A straight duct along x seen from +z: a generator line is shown in a
// hidden-line stream only where the surface faces the viewer, and the
// facing test agrees with the conduit's own surface at that generator.
TEST(Unpack, HiddenLineStreamsShowOnlyGeneratorsFacingTheViewer) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  IntersectSolidtyp solid(design.GetCriterion(a));
  ASSERT_FALSE(solid.Build());
  UnpackFixedView view(TqmVectorRec{0, 0, 1, 0});
  TklCADStream scratch;
  SolidUnpacktyp unpack(scratch, &solid, design.GetCriterion(a));
  int facing = 0, away = 0, wanted = 0;
  for (TklPCKPack* p = solid.ResultPacks()->FirstPack(); p != nullptr; p = p->NextPack()) {
    if (p->Kind() != static_cast<std::uint8_t>(LineKind::RadlLine) &&
        p->Kind() != static_cast<std::uint8_t>(LineKind::NetLine))
      continue;
    const double z = p->FirstPoint()->Angle()->SurfacePoint(0).Z;
    if (std::fabs(z) < 1e-6) continue;
    const bool visible = unpack.GeneratorVisible(*p, &view);
    EXPECT_EQ(visible, z > 0) << p->FirstPoint()->AngleValue();
    (visible ? facing : away) += 1;
    UnpackLineStream hiding(&view, true);
    wanted += solid.LineWanted(p, hiding);
  }
  EXPECT_GT(facing, 3);
  EXPECT_GT(away, 3);
  EXPECT_EQ(wanted, facing);
  // Without a view every generator is visible; outlines always are.
  EXPECT_TRUE(unpack.GeneratorVisible(*solid.ResultPacks()->FirstPack(), &view));
  for (TklPCKPack* p = solid.ResultPacks()->FirstPack(); p != nullptr; p = p->NextPack())
    EXPECT_TRUE(unpack.GeneratorVisible(*p, nullptr));
  // Drawn into a hidden-line stream only the facing generators appear; a
  // plain stream shows them all.
  UnpackLineStream hidden(&view, true), plain(&view, false);
  solid.Draw(hidden);
  solid.Draw(plain);
  EXPECT_LT(hidden.lines, plain.lines);
  // A wire flag that is off leaves the line out whatever the view.
  BooleanSettingScope flag("WIRE_RADL_LINE", false);
  int radial = 0;
  for (TklPCKPack* p = solid.ResultPacks()->FirstPack(); p != nullptr; p = p->NextPack())
    if (p->Kind() == static_cast<std::uint8_t>(LineKind::RadlLine)) radial += solid.LineWanted(p, hidden);
  EXPECT_EQ(radial, 0);
}

TEST(Unpack, FaceLocatorNamesThePieceOfEachFace) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  CritereonTyp* part = design.GetCriterion(a);
  IntersectSolidtyp solid(part);
  TqmFaceLocatorRec where;
  ASSERT_TRUE(solid.FaceLocator(0, where));
  EXPECT_EQ(where.Part, part);
  EXPECT_EQ(where.Face, 0);
  EXPECT_EQ(where.Piece, part->GetConduit().Piece(0));
  part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  part->GetConduit().SetSideCount(4);
  ASSERT_TRUE(solid.FaceLocator(3, where));
  EXPECT_EQ(where.Piece, part->GetConduit().Piece(3));
  EXPECT_EQ(where.Face, 3);
  EXPECT_FALSE(solid.FaceLocator(-1, where));
  EXPECT_EQ(where.Part, nullptr);
  EXPECT_FALSE(solid.FaceLocator(1000, where));
  IntersectSolidtyp orphan(nullptr);
  EXPECT_FALSE(orphan.FaceLocator(0, where));
}

TEST(Unpack, TheKeepManagerFlagReachesTheBook) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  IntersectFlattyp flat(design.GetCriterion(a));
  EXPECT_FALSE(flat.KeepManager());
  EXPECT_FALSE(flat.CreateBook()->KeepManager());
  flat.SetKeepManager(true);
  EXPECT_TRUE(flat.CreateBook()->KeepManager());
  // The result is the representation's either way.
  ASSERT_FALSE(flat.Build());
  EXPECT_EQ(flat.PieceCount(), 1);
}

}  // namespace

namespace {

// A book's packs belong to no representation yet: the lines drawn from
// them keep only their kinds, so they outlive the book.
TEST(Unpack, LinesOfABooksPacksOutliveTheBook) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(200, 0, 0), 100);
  BooleanSettingScope seams("Show Seams", false);
  for (const bool flat : {false, true}) {
    std::unique_ptr<IntersectGeneraltyp> represent;
    if (flat) represent = std::make_unique<IntersectFlattyp>(design.GetCriterion(a));
    else represent = std::make_unique<IntersectSolidtyp>(design.GetCriterion(a));
    std::unique_ptr<TklBISBook> book = represent->CreateBook();
    ASSERT_FALSE(book->Run());
    const int linePacks = UnpackLinePackCount(book->AngleManager().Packs());
    auto list = TklEntity::RecordEntities([&](TklCADStream& s) { represent->DrawBookPacks(s, book.get()); });
    book.reset();
    const std::vector<TklPackLineEntity*> lines = UnpackLeavesOf<TklPackLineEntity>(*list);
    ASSERT_EQ(static_cast<int>(lines.size()), linePacks);
    int seamLines = 0;
    for (TklPackLineEntity* line : lines) {
      EXPECT_EQ(line->Pack(), nullptr);
      EXPECT_EQ(line->Representation(), nullptr);
      seamLines += line->LineKind() == static_cast<std::uint8_t>(LineKind::SeamLine);
      UnpackLineStream stream(nullptr, true);
      line->Draw(stream);
      EXPECT_EQ(stream.lines, 1);
    }
    EXPECT_EQ(seamLines, 2);
    // Drawing its own result ties the lines to the representation again.
    ASSERT_FALSE(represent->Build());
    auto own = TklEntity::RecordEntities([&](TklCADStream& s) { represent->Draw(s); });
    for (TklPackLineEntity* line : UnpackLeavesOf<TklPackLineEntity>(*own))
      EXPECT_EQ(line->Representation(), represent.get());
  }
}

}  // namespace
