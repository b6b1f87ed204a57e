/*
 * Checks how a part's end sections, axis, nodes, name, stored record and drawing output follow
 * from one another. The tests share no parts: each builds what it needs, changes it through the
 * part's setters and compares the result with numbers worked out by hand. Two conventions recur.
 * SetEndSection, LinkPartEnds and the record helpers answer true for failure, while
 * OffsetEndSections answers true for success. Numbering also differs: SetEndSection takes 0 for
 * both ends, 1 for the start and 2 for the finish, but SetDiameter takes 0 for the start and 1 for
 * the finish. The two stream classes record what drawing hands them and then pass it on to the
 * base stream.
 */
#include "CriterionFixture.h"
#include "EngineStreams.h"
#include "drawing/KelDrawColorPacket.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelNodeEntity.h"
#include "model/KestSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

namespace {

struct ProfileCase {
  // The first value is the corner diameter, the next two are the straight lengths added to it in
  // width and height. {40, 100, 60, 0} gives width 40 + 100 = 140, height 40 + 60 = 100 and radius
  // 40 / 2 = 20.
  TqmEndProfileRec Profile;
  const std::type_info* Shape;
  double Width;
  double Height;
  double Radius;
};

TEST(CritereonTyp, SectionFromProfileChoosesTheShapeOfTheProfile) {
  const ProfileCase cases[] = {
      {{0, 200, 100, 0}, &typeid(RectangleSectionPartyp), 200, 100, 0},
      {{150, 0, 0, 0}, &typeid(CircleFourSectionPartyp), 150, 150, 75},
      {{50, 100, 0, 0}, &typeid(WideOvalSectionPartyp), 150, 50, 25},
      {{50, 0, 100, 0}, &typeid(HighOvalSectionPartyp), 50, 150, 25},
      {{40, 100, 60, 0}, &typeid(SharedRadiusRectangleSectionPartyp), 140, 100, 20},
  };
  for (const ProfileCase& c : cases) {
    const auto section = CritereonTyp::SectionFromProfile(c.Profile);
    // typeid needs the object itself, not the pointer, to report the derived class that was made.
    const auto& made = *section;
    EXPECT_EQ(typeid(made), *c.Shape);
    EXPECT_DOUBLE_EQ(section->Width(), c.Width) << c.Shape->name();
    EXPECT_DOUBLE_EQ(section->Height(), c.Height) << c.Shape->name();
    for (int corner = 1; corner <= 4; ++corner) EXPECT_DOUBLE_EQ(section->Radius(corner), c.Radius);
  }
}

TEST(CritereonTyp, EndSectionsRoundTripThroughTheProfiles) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  // The constructor takes height before width: (100, 140, 20) reads back below as width 140 and
  // height 100.
  EXPECT_FALSE(part->SetEndSection(1, SharedRadiusRectangleSectionPartyp(100, 140, 20)));
  EXPECT_FALSE(part->SetEndSection(2, RectangleSectionPartyp(80, 120)));
  const auto start = part->StartSection();
  const auto& startSection = *start;
  EXPECT_EQ(typeid(startSection), typeid(SharedRadiusRectangleSectionPartyp));
  EXPECT_NEAR(start->Width(), 140, 1e-9);
  EXPECT_NEAR(start->Height(), 100, 1e-9);
  EXPECT_NEAR(start->Radius(1), 20, 1e-9);
  const auto finish = part->FinishSection();
  EXPECT_NEAR(finish->Width(), 120, 1e-9);
  EXPECT_NEAR(finish->Height(), 80, 1e-9);

  // Half way every profile value is the mean of the ends.
  SharedRadiusRectangleSectionPartyp fitted;
  // Width (140 + 120) / 2 = 130 and height (100 + 80) / 2 = 90. The sharp finish counts as radius
  // 0, so the radius is (20 + 0) / 2 = 10.
  part->FitSectionAtPosition(fitted, 0.5);
  EXPECT_NEAR(fitted.Width(), 130, 1e-9);
  EXPECT_NEAR(fitted.Height(), 90, 1e-9);
  EXPECT_NEAR(fitted.Radius(1), 10, 1e-9);

  // A section that is no rounded rectangle is refused and changes nothing.
  EXPECT_TRUE(part->SetEndSection(0, SectionPartyp()));
  EXPECT_NEAR(part->StartSection()->Width(), 140, 1e-9);

  // Round ends collapse back to a cone.
  EXPECT_FALSE(part->SetEndSection(0, CircleFourSectionPartyp(60)));
  // End 0 set both ends round, so no straight lengths remain and the section kind returns to the
  // plain cone.
  EXPECT_EQ(part->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cone));
  EXPECT_NEAR(part->StartDiameter(), 60, 1e-9);
}

TEST(CritereonTyp, OffsetEndSectionsGrowsBothEndsOrNeither) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->SetEndSection(0, RectangleSectionPartyp(80, 120));
  // The offset is added once to the whole width and height, not once per side: 120 becomes 130 and
  // 80 becomes 90.
  ASSERT_TRUE(part->OffsetEndSections(10));
  EXPECT_NEAR(part->StartSection()->Width(), 130, 1e-9);
  EXPECT_NEAR(part->FinishSection()->Height(), 90, 1e-9);
  // Shrinking past nothing is refused.
  EXPECT_FALSE(part->OffsetEndSections(-1000));
  // Still 130 from the first offset, so the refused call left no partial change behind.
  EXPECT_NEAR(part->StartSection()->Width(), 130, 1e-9);
}

TEST(CritereonTyp, GeometryOfAStraightPart) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->SetDiameter(0, 100);
  part->SetDiameter(1, 200);
  EXPECT_DOUBLE_EQ(part->Length(), 100);
  // Halfway the diameter is (100 + 200) / 2 = 150, hence radius 75.
  EXPECT_DOUBLE_EQ(part->RadiusAtPoint(P(50, 0, 0)), 75);
  // Twice the larger diameter of 200, not twice the length of 100.
  EXPECT_DOUBLE_EQ(part->ExtentTimes(2), 400);

  const int middle = part->AddNode(0.5);
  TqmPointRec point{};
  ASSERT_TRUE(part->GetNodePoint(*part->GetNode(middle), point));
  ExpectPoint(point, P(50, 0, 0));
  EXPECT_DOUBLE_EQ(part->DistanceOfNode(*part->GetNode(middle)), 50);

  // EndNode counts from 0 and GetNode from 1. The end nodes keep numbers 1 and 2 even after a
  // middle node is added, and an end out of range gives null.
  EXPECT_EQ(part->EndNode(0), part->GetNode(1));
  EXPECT_EQ(part->EndNode(1), part->GetNode(2));
  EXPECT_EQ(part->EndNode(5), nullptr);
  EXPECT_FALSE(part->CanRemoveNode(*part->GetNode(1)));
  EXPECT_FALSE(part->CanRemoveNode(*part->GetNode(2)));
  EXPECT_TRUE(part->CanRemoveNode(*part->GetNode(middle)));

  // Through the base class: positions are fractions, and moving moves the
  // axis.
  Partyp& base = *part;
  // The point is projected onto the axis, so its offset of 3 in Y has no effect: 25 / 100 = 0.25.
  EXPECT_DOUBLE_EQ(base.AxisPositionOfPoint(P(25, 3, 0)), 0.25);
  EXPECT_DOUBLE_EQ(base.AxisDistanceOfPoint(P(25, 3, 0)), 25);
  base.Translate(TqmVectorRec{0, 10, 0, 0});
  ExpectPoint(part->StartPointRec(), P(0, 10, 0));
  ExpectPoint(part->FinishPointRec(), P(100, 10, 0));
  LinkNodetyp* found = nullptr;
  // No node was added at 0.75 before, so the call has to supply one at the projected position. The
  // 5 in Z is off the axis and does not prevent it.
  ASSERT_TRUE(base.NodeAtPoint(P(75, 10, 5), found));
  EXPECT_DOUBLE_EQ(found->GetPosition(), 0.75);
}

TEST(CritereonTyp, SetFinishPointMakesAnObliquePartStraight) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  // Moving only the axis point off the line between the ends is what makes the part oblique.
  part->SetAxisPoint(1, {50, 50, 0});
  EXPECT_TRUE(part->AxisPointsDiffer());
  part->SetFinishPoint({0, 100, 0});
  EXPECT_FALSE(part->AxisPointsDiffer());
  // The axis point moved along with the finish; left at (50, 50, 0) it would keep the part
  // oblique.
  ExpectPoint(part->AxisPoint1(), P(0, 100, 0));
}

TEST(CritereonTyp, SetLengthKeepsTheRightPointInPlace) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->SetLengthAbout(part->GetNode(1), 150);
  ExpectPoint(part->StartPointRec(), P(0, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(150, 0, 0));

  // About a middle node both ends move.
  const int middle = part->AddNode(0.5);
  part->SetLengthAbout(part->GetNode(middle), 300);
  // The node keeps its fraction of the length as well as its place: it sits at 75, with 0.5 * 300
  // = 150 on either side, giving -75 and 225.
  ExpectPoint(part->StartPointRec(), P(-75, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(225, 0, 0));

  // The finish end node given: the start stays.
  part->SetLengthBetween(part->GetNode(1), part->GetNode(2), 100);
  // The first node passed is the one that stays, the second moves: -75 + 100 = 25.
  ExpectPoint(part->StartPointRec(), P(-75, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(25, 0, 0));
  // The start end node given: the finish stays.
  part->SetLengthBetween(part->GetNode(2), part->GetNode(1), 50);
  // With the nodes swapped the finish holds at 25 and the start moves to 25 - 50 = -25.
  ExpectPoint(part->StartPointRec(), P(-25, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(25, 0, 0));
}

TEST(CritereonTyp, SetLengthWithOneLinkedNodeKeepsThatNode) {
  CritereonSetTyp design;
  const int a = AddStraight(design, P(0, 0, 0), P(100, 0, 0));
  const int b = AddStraight(design, P(100, 0, 0), P(200, 0, 0));
  // Joins the finish of the first part to the start of the second, which already meet at X = 100.
  ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  CritereonTyp& part = *design.GetCriterion(b);
  Partyp& base = part;
  base.SetLength(50, 0);
  // The linked start holds, so the joint stays closed and only the free finish moves, to 100 + 50
  // = 150.
  ExpectPoint(part.StartPointRec(), P(100, 0, 0));
  ExpectPoint(part.FinishPointRec(), P(150, 0, 0));
}

TEST(CritereonTyp, ScaleAboutScalesAxisAndDiameters) {
  auto part = Straight(P(10, 0, 0), P(20, 0, 0), 4);
  part->ScaleAbout(P(0, 0, 0), 3);
  ExpectPoint(part->StartPointRec(), P(30, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(60, 0, 0));
  EXPECT_DOUBLE_EQ(part->StartDiameter(), 12);
  EXPECT_DOUBLE_EQ(part->FinishDiameter(), 12);
}

TEST(CritereonTyp, SetDirectionTurnsAboutTheReferenceNode) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  // Only the direction of the vector counts: its length is 2, yet the part keeps its length of
  // 100.
  part->SetDirection(TqmVectorRec{0, 2, 0, 0});
  ExpectPoint(part->StartPointRec(), P(0, 0, 0));
  ExpectPoint(part->FinishPointRec(), P(0, 100, 0));
}

TEST(CritereonTyp, NamesFollowTheSectionAndTheConduitName) {
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(1, 0, 0));
  // The last argument makes a centre line, which changes the default name from Part to Line.
  AddStraight(design, P(0, 0, 0), P(1, 0, 0), 100, true);
  EXPECT_EQ(design.GetCriterion(1)->GetName(), "Part-1");
  EXPECT_EQ(design.GetCriterion(2)->GetName(), "Line-2");
  design.GetCriterion(2)->SetName("Riser");
  EXPECT_EQ(design.GetCriterion(2)->GetName(), "Riser");
  // A part outside a design has no default name.
  EXPECT_EQ(Straight(P(0, 0, 0), P(1, 0, 0))->GetName(), "");
}

TEST(CritereonTyp, StoredPartReadsBackTheSame) {
  auto part = Straight(P(1, 2, 3), P(4, 5, 6), 80);
  part->SetAxisAngle(0.25);
  part->SetName("Duct");
  part->SetID(7);
  const Bytes bytes = RecordBytes([&](VersionFiletyp& f) { return part->WriteToFile(f); });
  ASSERT_FALSE(bytes.empty());
  CritereonTyp read;
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFromFile(f, nullptr); }));
  EXPECT_TRUE(read.SameAs(*part));
  EXPECT_EQ(read.GetID(), 7);
  EXPECT_EQ(read.NodeCount(), 2);
  EXPECT_EQ(read.GetName(), "Duct");
  // Writing the copy again must give identical bytes, which also covers stored values the checks
  // above do not compare.
  EXPECT_EQ(RecordBytes([&](VersionFiletyp& f) { return read.WriteToFile(f); }), bytes);
  // A cut record fails.
  EXPECT_TRUE(ReadRecord(Bytes(bytes.begin(), bytes.begin() + 20),
                         [&](VersionFiletyp& f) { return CritereonTyp().ReadFromFile(f, nullptr); }));
}

TEST(CritereonTyp, ModifiedFollowsTheConduit) {
  auto part = Straight(P(0, 0, 0), P(1, 0, 0));
  // Clears the flag first, so that the true below can only come from the move.
  part->SetModified(0);
  EXPECT_FALSE(part->IsModified());
  part->Translate(TqmVectorRec{1, 0, 0, 0});
  EXPECT_TRUE(part->IsModified());
}

TEST(CritereonTyp, CentreLineDrawsItsAxis) {
  auto part = Straight(P(0, -5, 0), P(100, 5, 20), 100, true);
  TqmExtentsBoxRec box{};
  // Clearing empties the box; otherwise its zeroed corners could count as drawn extents.
  box.ClearExtentsBox();
  part->GetExtents(box);
  // The box is exactly that of the axis: the diameter of 100 does not widen it.
  ExpectPoint(box.Min, P(0, -5, 0));
  ExpectPoint(box.Max, P(100, 5, 20));

  // In the gray of centre lines; a part with a section and nothing shown
  // draws nothing.
  class PacketSpy : public TklCADStream {
   public:
    void DrawWithColorPacket(TklDrawColorPacket* used, const TklDrawMethod& producer) override {
      // Holds the packet of the latest call only.
      packet = used;
      TklCADStream::DrawWithColorPacket(used, producer);
    }
    TklDrawColorPacket* packet = nullptr;
  } spy;
  part->DrawRepresentation(spy);
  EXPECT_EQ(spy.packet, TklDrawColorPacket::GrayPacket());
  // Without this check the comparison above would also pass if both packets were null.
  ASSERT_NE(spy.packet, nullptr);
  TqmExtentsBoxRec sectioned{};
  sectioned.ClearExtentsBox();
  Straight(P(0, 0, 0), P(100, 0, 0))->GetExtents(sectioned);
  EXPECT_FALSE(sectioned.Valid);
}

// Keeps the points of the node entities handed to it.
class NodeSpy : public TklCADStream {
 public:
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override {
    // Other entities pass through unrecorded. The point is copied before the entity is handed on,
    // so the tests need no entity afterwards.
    if (const auto* node = dynamic_cast<const TklSmallNodeEntity*>(entity)) points.push_back(node->GetPoint());
    return TklCADStream::AddEntity(entity, keep);
  }
  std::vector<TqmPointRec> points;
};

TEST(CritereonTyp, NodeMarkersAtEveryNodeOrAtTheEnds) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->AddNode(0.25);
  NodeSpy all;
  part->DrawNodeMarkers(all);
  ASSERT_EQ(all.points.size(), 3u);
  // Markers come in node order, not along the axis: the node added at 0.25 follows both ends.
  ExpectPoint(all.points[2], P(25, 0, 0));
  NodeSpy ends;
  part->DrawEndNodeMarkers(ends);
  ASSERT_EQ(ends.points.size(), 2u);
  ExpectPoint(ends.points[1], P(100, 0, 0));
}

TEST(CritereonTyp, AnAdapterTaperingToAPointHasItsApexAhead) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->SetDiameter(0, 200);
  part->SetDiameter(1, 100);
  // Starts with the opposite of the expected answer, to show that the call resets both entries.
  bool found[2] = {true, true};
  double positions[2] = {1, 1};
  part->ApexPositions(found, positions);
  EXPECT_FALSE(found[0]);
  EXPECT_DOUBLE_EQ(positions[0], 0);
  // Round corners at both ends: the corner lines meet where the cone ends.
  part->MakeAdapter();
  part->ApexPositions(found, positions);
  ASSERT_TRUE(found[0]);
  // The diameter drops by 100 over a length of 100, so from 200 it reaches zero at 200, measured
  // from the start.
  EXPECT_NEAR(positions[0], 200, 1e-9);
  EXPECT_FALSE(found[1]);
}

TEST(CritereonTyp, ASharpRectangleTaperHasItsApexAheadToo) {
  for (const double finish : {100.0, 400.0}) {
    auto part = Straight(P(0, 0, 0), P(100, 0, 0));
    part->GetConduit().SetSectionKind(3);
    part->GetConduit().SetSideCount(4);
    part->SetDiameter(0, 200);
    part->SetDiameter(1, finish);
    part->MakeAdapter();
    bool found[2] = {false, false};
    double positions[2] = {0, 0};
    part->ApexPositions(found, positions);
    // Narrowing, its sides meet beyond the finish; widening, before the start.
    const std::size_t apex = finish < 200 ? 0 : 1;
    EXPECT_TRUE(found[apex]);
    EXPECT_FALSE(found[1 - apex]);
    // For finish 100 this is 20000 / 100 = 200; for finish 400 it is 20000 / -200 = -100, negative
    // because the apex lies behind the start.
    EXPECT_NEAR(positions[apex], 100 * 200 / (200 - finish), 1e-9);
  }
}

TEST(CritereonTyp, SurfacePointsLieOnTheTaperedSection) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  part->SetDiameter(0, 100);
  part->SetDiameter(1, 200);
  for (double angle : {0.0, 1.0, 2.5}) {
    const TqmPointRec point = part->FillAnglePoint(0, 50, angle);
    EXPECT_NEAR(point.X, 50, 1e-9);
    // The distance from the axis is checked instead of Y and Z, so the test does not depend on
    // where angle 0 points.
    EXPECT_NEAR(std::hypot(point.Y, point.Z), 75, 1e-9) << angle;
  }
}

TEST(CritereonTyp, MatricesAtTheEnds) {
  auto part = Straight(P(0, 0, 0), P(100, 0, 0));
  ExpectPoint(part->GetStartMatrix().TransformPoint(P(0, 0, 0)), P(0, 0, 0));
  ExpectPoint(part->GetFinishMatrix().TransformPoint(P(0, 0, 0)), P(100, 0, 0));
  // End 1 measures its fraction back from the finish: 100 - 0.25 * 100 = 75.
  ExpectPoint(part->GetMatrixAtPosition(1, 0.25).TransformPoint(P(0, 0, 0)), P(75, 0, 0));
  // Local X runs along the axis at the finish and out of the part at the start.
  ExpectPoint(part->GetFinishMatrixFacingOut().TransformPoint(P(1, 0, 0)), P(101, 0, 0));
  ExpectPoint(part->GetStartMatrixFacingOut().TransformPoint(P(1, 0, 0)), P(-1, 0, 0));
  const TqmVectorRec v = part->ExtentVector(false, 0.5);
  // Half the length, pointing out of the part at the start, hence negative.
  EXPECT_NEAR(v.X, -50, 1e-9);
}

}  // namespace
