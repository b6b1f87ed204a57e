#pragma once
// Criterion designs for the engine tests: straight parts between two points
// with their end nodes, added to a design in order.

#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"

#include <gtest/gtest.h>

inline TqmPointRec P(double x, double y, double z) { return TqmPointRec{x, y, z, 1}; }

// A straight part with nodes 1 and 2, both diameters D, section kind 1 (a
// cylinder) unless a centre line is asked for.
inline std::unique_ptr<CritereonTyp> Straight(const TqmPointRec& start, const TqmPointRec& finish, double d = 100,
                                              bool centreLine = false) {
  auto part = CritereonTyp::CreateFromPoints(start, finish);
  part->AddNode(0.0);
  part->AddNode(1.0);
  part->GetConduit().SetDiameter(0, d);
  part->GetConduit().SetDiameter(1, d);
  if (centreLine) part->GetConduit().SetSectionKind(0);
  return part;
}

inline int AddStraight(CritereonSetTyp& design, const TqmPointRec& start, const TqmPointRec& finish, double d = 100,
                       bool centreLine = false) {
  return design.AddPart(Straight(start, finish, d, centreLine));
}

inline void ExpectPoint(const TqmPointRec& actual, const TqmPointRec& expected) {
  EXPECT_NEAR(actual.X, expected.X, 1e-9);
  EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
  EXPECT_NEAR(actual.Z, expected.Z, 1e-9);
}
