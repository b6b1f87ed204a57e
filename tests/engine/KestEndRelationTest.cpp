/*
 * Checks how CompleteEndRelation fills in the facing ends and positions of two parts from their
 * axes and preset link codes, then the predicates that read those codes. Separate tests cover
 * whether an angle on a face lies inside a span of faces, and the names of the link kinds. The
 * geometry uses plain coordinates, so expected values can be worked out by hand.
 */
#include "engine/KestEndRelation.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TqmXYZTriple Axis(double x0, double x2) {
  return {TqmXYZArray{x0, 0, 0}, TqmXYZArray{x2, 0, 0}, TqmXYZArray{x2, 0, 0}};
}

struct RelationCase {
  const char* Name;
  TqmXYZTriple Other;
  std::uint8_t ThisEnd1Code;
  int ThisFacing;
  int OtherFacing;
  double ThisPosition;
  double OtherPosition;
};

TEST(CompleteEndRelation, FacingEndsAndPositionsFromTheAxes) {
  const RelationCase cases[] = {
      {"collinear", Axis(100, 200), 0, 1, 0, 100, 0},
      {"other reversed", Axis(200, 100), 0, 1, 1, 100, 100},
      {"joined start overrides", Axis(100, 200), 2, 0, 0, 100, 0},
      // Overlapping from 50 to 100: the middle at 75 on this part, 25 on the other.
      {"overlapping", Axis(50, 150), 0, 1, 0, 75, 25},
  };
  for (const RelationCase& c : cases) {
    TqmEndRelationRec relation{};
    // Code slot 0 is for a meeting away from the ends, and slot e + 1 belongs to end e, so this
    // sets the code of end 0. Codes must be in place before the call, since a joined end outranks
    // the geometry: code 2 here makes end 0 face although the other part lies beyond end 1.
    relation.ThisCodes[1] = c.ThisEnd1Code;
    CompleteEndRelation(relation, Axis(0, 100), c.Other);
    EXPECT_EQ(relation.ThisFacingEnd, c.ThisFacing) << c.Name;
    EXPECT_EQ(relation.OtherFacingEnd, c.OtherFacing) << c.Name;
    EXPECT_NEAR(relation.ThisPosition, c.ThisPosition, 1e-9) << c.Name;
    EXPECT_NEAR(relation.OtherPosition, c.OtherPosition, 1e-9) << c.Name;
  }
}

TEST(CompleteEndRelation, ATeeFacesBySideOfTheBranch) {
  // The other part's start meets this one away from its ends.
  TqmEndRelationRec relation{};
  relation.ThisCodes[0] = 4;
  relation.OtherCodes[1] = 3;
  // The branch leaves at x = 50, equally far from both ends, so the facing end of 1 cannot come
  // from the nearer end.
  CompleteEndRelation(relation, Axis(0, 100), {TqmXYZArray{50, 0, 0}, TqmXYZArray{50, 80, 0}, TqmXYZArray{50, 80, 0}});
  EXPECT_EQ(relation.OtherFacingEnd, 0);
  EXPECT_EQ(relation.ThisFacingEnd, 1);
}

TEST(EndRelation, JoinedEnds) {
  TqmEndRelationRec relation{};
  EXPECT_FALSE(EitherEndJoined(relation));
  EXPECT_FALSE(AnyEndJoined(relation));
  EXPECT_FALSE(AnyLinkCode(relation.ThisCodes));
  // A code on the other part counts for AnyEndJoined but not for EitherEndJoined.
  relation.OtherCodes[2] = 3;
  EXPECT_FALSE(EitherEndJoined(relation));
  EXPECT_TRUE(AnyEndJoined(relation));
  relation.ThisCodes[2] = 2;
  EXPECT_TRUE(EndIsJoined(relation, 1));
  EXPECT_FALSE(EndIsJoined(relation, 0));
  // Only 0 and 1 are ends; any other number, such as 2, counts as not joined.
  EXPECT_FALSE(EndIsJoined(relation, 2));
  EXPECT_TRUE(AnyLinkCode(relation.ThisCodes));
}

// A span runs from FirstAngle on face First to LastAngle on face Last and may wrap, so 5..2 holds
// face 1 but not face 3. The angles matter only on the two end faces: in 2..5 from 0.5, face 2 is
// inside at 0.7 and outside at 0.3. Mode 1 takes a boundary point as inside and -1 as outside,
// while OnBoundary is true in both.
struct SpanCase {
  int Face;
  int Mode;
  int First;
  int Last;
  double FirstAngle;
  double LastAngle;
  double Angle;
  bool Inside;
  bool OnBoundary;
};

TEST(PositionInFaceSpan, SpansOverFacePieces) {
  const double pi = std::numbers::pi;
  const SpanCase cases[] = {
      {3, 1, 3, 3, 0.5, 1.0, 0.5, true, true},
      {3, -1, 3, 3, 0.5, 1.0, 0.5, false, true},
      {3, 1, 3, 3, 0.5, 1.0, 0.75, true, false},
      {1, 1, 5, 2, 0.5, 1.0, 0.0, true, false},
      {3, 1, 5, 2, 0.5, 1.0, 0.0, false, false},
      {3, 1, 2, 5, 0.5, 1.0, 0.0, true, false},
      {2, 1, 2, 5, 0.5, 1.0, 0.7, true, false},
      {2, 1, 2, 5, 0.5, 1.0, 0.3, false, false},
      {5, 1, 2, 5, 0.5, 1.0, 0.7, true, false},
      {5, -1, 2, 5, 0.5, 1.0, 1.0, false, true},
      // Both span ends on another face: the long way round covers this one.
      {4, 1, 2, 2, 1.0, 0.5, 0.0, true, false},
      {4, 1, 2, 2, 0.5, 1.0, 0.0, false, false},
      {1, 1, 0, 4, 0.0, pi, pi / 2, true, false},
  };
  for (const SpanCase& c : cases) {
    // Starts as the opposite of the expected answer, so a call that never sets it fails.
    bool onBoundary = !c.OnBoundary;
    EXPECT_EQ(PositionInFaceSpan(c.Face, c.Mode, c.First, c.Last, onBoundary, c.FirstAngle, c.LastAngle, 1.0, c.Angle),
              c.Inside)
        << c.Face << " in " << c.First << ".." << c.Last << " at " << c.Angle;
    EXPECT_EQ(onBoundary, c.OnBoundary) << c.Face << " at " << c.Angle;
  }
}

TEST(KestEndRelation, KindNames) {
  // The loop indexes this array by kind, so it needs a name for each kind below kEndLinkKindCount.
  const char* names[] = {"SQUARE", "JUNC", "BEND", "TEE", "TEEoN"};
  for (int kind = 0; kind < kEndLinkKindCount; ++kind) EXPECT_EQ(KestEndRelation::KindName(kind), names[kind]);
  EXPECT_EQ(KestEndRelation::KindName(5), "");
}

}  // namespace
