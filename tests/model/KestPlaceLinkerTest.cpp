// The place linker against the design's own linking: the same calls on two
// designs built alike, one through the linker and one through
// Assemblytyp::LinkPartNodes, leave every node with the same links in the
// same order and give the same answers.

#include "DesignFixture.h"
#include "model/KestPlaceLinker.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Every node's partner IDs, part by part.
std::string LinkText(const Assemblytyp& design) {
  std::string text;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const Partyp& part = *design.GetPart(i);
    text += std::to_string(part.GetID()) + ":";
    for (int n = 1; n <= part.NodeCount(); ++n) {
      text += " [";
      for (int k = 1; k <= part.LinkCountOfNode(n); ++k) {
        text += " " + std::to_string(part.GetLinkOfNode(n, k)->GetPartnerID());
      }
      text += " ]";
    }
    text += "\n";
  }
  return text;
}

// Two designs of `parts` parts with nodes at 0 and 1.
struct Twins {
  explicit Twins(int parts) {
    for (int i = 0; i < parts; ++i) {
      plain.AddTestPart({0.0, 1.0});
      linked.AddTestPart({0.0, 1.0});
    }
  }
  void Link(int a, int b, int na, int nb) {
    const bool plainResult = plain.LinkPartNodes(a, b, na, nb);
    ASSERT_EQ(linker.LinkPartNodes(a, b, na, nb), plainResult) << a << " " << b;
  }
  // Links are only added, so a difference once made is still there at the end.
  void ExpectSameLinks() const { EXPECT_EQ(LinkText(linked), LinkText(plain)); }
  int LinksAt(int part, int node) const { return plain.GetPart(part)->LinkCountOfNode(node); }

  TestDesign plain;
  TestDesign linked;
  PlaceLinkertyp linker{linked};
};

TEST(PlaceLinker, FreshPartsJoiningOnePlaceGetTheDesignsLinksInItsOrder) {
  constexpr int kParts = 40;
  // Part 1 is the axis, 2 the copied part, 3 onwards the copies: the first
  // copy joins, then takes every other copy into the place, and the rest
  // ask again for links they already have.
  Twins twins(kParts);
  twins.Link(2, 1, 2, 1);
  twins.Link(3, 1, 2, 1);
  for (int other = 4; other <= kParts; ++other) twins.Link(3, other, 2, 2);
  twins.Link(3, 2, 2, 2);
  for (int copy = 4; copy <= kParts; ++copy) {
    twins.Link(copy, 1, 2, 1);
    for (int other = 3; other <= kParts; ++other) {
      if (other != copy) twins.Link(copy, other, 2, 2);
    }
  }
  twins.ExpectSameLinks();
  // Every part meets every other at its node there.
  EXPECT_EQ(twins.LinksAt(1, 1), kParts - 1);
  for (int i = 2; i <= kParts; ++i) EXPECT_EQ(twins.LinksAt(i, 2), kParts - 1) << i;
}

// Each case joins fresh parts 4 onwards through `anchor(k)`, the fresh part
// first or second, into a place of parts 1 to 3 that `start` makes.
struct JoinCase {
  const char* name;
  std::function<void(Twins&)> start;
  std::function<int(int)> anchor;
  bool freshFirst;
};

TEST(PlaceLinker, JoinsMatchTheDesignWhateverTheAnchorAndThePlace) {
  const auto clique = [](Twins& t) {
    t.Link(1, 2, 1, 1);
    t.Link(3, 2, 1, 1);
  };
  const JoinCase cases[] = {
      {"through one part, fresh part first", clique, [](int) { return 2; }, true},
      {"through one part, fresh part second", clique, [](int) { return 1; }, false},
      {"through the part that joined last", clique, [](int k) { return k - 1; }, false},
      {"through parts in turn", clique, [](int k) { return 1 + k % 3; }, true},
      // Part 3 links part 1 at its other node too: not one place.
      {"a member linked at two nodes", [&](Twins& t) {
         clique(t);
         t.plain.LinkNodeToPart(3, 2, 1);
         t.linked.LinkNodeToPart(3, 2, 1);
         t.linker.Forget();
       },
       [](int) { return 2; }, true},
      // Part 3 is named at part 1's node without naming it back.
      {"a link not answered", [](Twins& t) {
         t.Link(1, 2, 1, 1);
         t.plain.LinkNodeToPart(1, 1, 3);
         t.linked.LinkNodeToPart(1, 1, 3);
         t.linker.Forget();
       },
       [](int) { return 1; }, false},
      // Parts 1-2 and 2-3 at different nodes of part 2.
      {"two places on one part", [](Twins& t) {
         t.Link(1, 2, 1, 1);
         t.Link(3, 2, 1, 2);
       },
       [](int) { return 2; }, true},
  };
  constexpr int kParts = 20;
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Twins twins(kParts);
    c.start(twins);
    for (int k = 4; k <= kParts; ++k) {
      if (c.freshFirst) {
        twins.Link(k, c.anchor(k), 1, 1);
      } else {
        twins.Link(c.anchor(k), k, 1, 1);
      }
    }
    twins.ExpectSameLinks();
  }
}

// Random calls, most of them a part without links joining a linked one,
// some between linked parts and some refused, with links made beside the
// linker now and then.
TEST(PlaceLinker, RandomCallsLeaveTheSameLinks) {
  constexpr int kParts = 60;
  std::mt19937 random(44);
  Twins twins(kParts);
  std::vector<int> linked{1};
  int nextFresh = 2;
  for (int step = 0; step < 400 && !testing::Test::HasFatalFailure(); ++step) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int a = linked[static_cast<std::size_t>(pick(static_cast<int>(linked.size())))];
    const int na = 1 + pick(2);
    const int nb = 1 + pick(3);  // 3 is no node: refused
    const int kind = pick(10);
    if (kind < 6 && nextFresh <= kParts) {
      const int b = nextFresh++;
      linked.push_back(b);
      if (kind < 3) {
        twins.Link(a, b, na, nb);
      } else {
        twins.Link(b, a, nb, na);
      }
    } else if (kind < 9) {
      twins.Link(a, 1 + pick(kParts), na, nb);
    } else {
      const int b = 1 + pick(kParts);
      twins.plain.LinkNodeToPart(a, na, b);
      twins.linked.LinkNodeToPart(a, na, b);
      twins.linker.Forget();
    }
    if (step % 50 == 0) twins.ExpectSameLinks();
  }
  twins.ExpectSameLinks();
}

}  // namespace
