#pragma once
// Matching designs for the engine tests: a main run with a branch, parts
// that count how often they are shown again, and a straight part's conduit
// kept for comparison.

#include "PairRelationFixture.h"
#include "engine/KestConduit.h"
#include "engine/KestMatchAdjuster.h"

#include <memory>

// A criterion part that counts the times its selected representation is
// shown again.
class ShowCountingPart : public CritereonTyp {
 public:
  int Shown = 0;
  bool ShowSelectedRepresentation() override {
    ++Shown;
    return CritereonTyp::ShowSelectedRepresentation();
  }
};

inline ShowCountingPart* AddCounted(CritereonSetTyp& design, const TqmPointRec& start, const TqmPointRec& finish,
                                    double d) {
  auto part = std::make_unique<ShowCountingPart>();
  TqmAxisRec axis{};
  part->GetConduit().SetAxis(axis.MakeFromTwoPoints(start, finish));
  part->AddNode(0.0);
  part->AddNode(1.0);
  part->GetConduit().SetDiameter(0, d);
  part->GetConduit().SetDiameter(1, d);
  ShowCountingPart* raw = part.get();
  design.AddPart(std::move(part));
  return raw;
}

// Part 1 of diameter 200 from 0 to 500 along X, part 2 of diameter 100 from
// 500 to 1000, joined end to end: round parts on one axis.
inline void AddCoaxialPair(CritereonSetTyp& design) {
  AddStraight(design, P(0, 0, 0), P(500, 0, 0), 200);
  AddStraight(design, P(500, 0, 0), P(1000, 0, 0), 100);
  EXPECT_FALSE(design.LinkPartEnds(1, true, 2, false));
}

// Part 1: a main run of diameter 200 along X from 0 to 1000. Part 2: a
// branch of diameter D whose start is linked to the main at x = 500, offset
// by Y across it and leaning by Lean along X over its height of 600.
struct TeeDesign {
  CritereonSetTyp Design;
  ShowCountingPart* Main = nullptr;
  ShowCountingPart* Branch = nullptr;
  static constexpr int kMain = 1;
  static constexpr int kBranch = 2;

  TeeDesign(double y, double lean, double d = 100) {
    Main = AddCounted(Design, P(0, 0, 0), P(1000, 0, 0), 200);
    Branch = AddCounted(Design, P(500, y, 0), P(500 + lean, y, 600), d);
    EXPECT_FALSE(Design.LinkEndToPart(kBranch, 0, kMain, -1));
  }
  TklMDLMultiConduit& BranchConduit() { return *Design.GetConduit(kBranch); }
};

inline TqmMatchOptionsRec MatchOptions(int displace, int diameter) {
  TqmMatchOptionsRec options{};
  options.MatchDisplace = static_cast<std::uint8_t>(displace);
  options.MatchDiameter = static_cast<std::uint8_t>(diameter);
  return options;
}

// Matching Part to Reference again changes nothing: the joint is square.
inline bool JointIsSquare(CritereonSetTyp& design, int reference, int part, const TqmMatchOptionsRec& options) {
  bool askOnly = false;
  bool done = true;
  double result = 0;
  return TklMatchAdjuster::Match(design, reference, part, false, askOnly, done, result, options) && !done;
}
