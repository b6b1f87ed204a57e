// A weld of a whole design works a pair's relation, its critical points and
// a part's joint refusal out once for both of its passes. What it hands out
// again must be what a weld without the memo makes: the same books run part
// by part, outside any scope, leave every point as the whole weld does.

#include "WeldDesignFixture.h"
#include "common/WeldFixtureDesigns.h"
#include "engine/KestWeldMemo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WeldMemo, AScopeKeepsOneMemoOnItsOwnThread) {
  ASSERT_EQ(TklWeldMemo::Current(), nullptr);
  Ductsetyp design;
  {
    const TklWeldMemoScope outer(design);
    TklWeldMemo* memo = TklWeldMemo::Current();
    ASSERT_NE(memo, nullptr);
    {
      // A weld already in progress keeps its memo.
      const TklWeldMemoScope inner(design);
      EXPECT_EQ(TklWeldMemo::Current(), memo);
    }
    EXPECT_EQ(TklWeldMemo::Current(), memo);
    TklWeldMemo* seenElsewhere = memo;
    std::thread([&seenElsewhere] { seenElsewhere = TklWeldMemo::Current(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
  }
  EXPECT_EQ(TklWeldMemo::Current(), nullptr);
}

// Every point of every part's solid and flat pattern, to the bit.
std::vector<std::uint64_t> PointBits(const Ductsetyp& design) {
  std::vector<std::uint64_t> bits;
  auto add = [&bits](const TklPCKPackManager* packs) {
    bits.push_back(packs != nullptr ? 1 : 0);
    for (TklPCKPack* pack = packs != nullptr ? packs->FirstPack() : nullptr; pack != nullptr; pack = pack->NextPack())
      for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack)) {
        bits.push_back(pack->Kind());
        for (const TqmPointRec& q : {p->Position(), p->DrawPosition()})
          for (const double v : {q.X, q.Y, q.Z}) bits.push_back(std::bit_cast<std::uint64_t>(v));
        bits.push_back(std::bit_cast<std::uint64_t>(p->Parameter()));
        bits.push_back(static_cast<std::uint64_t>(p->LinkCount()));
      }
  };
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp& part = *design.GetDuctPart(i);
    add(part.Solid()->ResultPacks());
    add(part.Flat()->ResultPacks());
  }
  return bits;
}

class WeldMemoDesigns : public ::testing::TestWithParam<const char*> {};

TEST_P(WeldMemoDesigns, AWholeWeldLeavesThePointsOfTheSameBooksRunWithoutIt) {
  Ductsetyp whole;
  WeldFixtureDesign(GetParam(), whole);
  WeldAndDevelop(whole);

  // Both passes by hand, forward then back, with no scope around them.
  Ductsetyp byHand;
  WeldFixtureDesign(GetParam(), byHand);
  for (int i = 1; i <= byHand.PartCount(); ++i) byHand.ShowRepresentationOfPart(i, DuctPartyp::kSolid);
  for (int i = byHand.PartCount(); i >= 1; --i) byHand.ShowRepresentationOfPart(i, DuctPartyp::kSolid);
  for (int i = 1; i <= byHand.PartCount(); ++i) byHand.GetDuctPart(i)->RebuildRepresentation(DuctPartyp::kFlat);

  ASSERT_EQ(whole.PartCount(), byHand.PartCount());
  const std::vector<std::uint64_t> expected = PointBits(byHand);
  // Each design welds something: more than the marks of empty results.
  EXPECT_GT(expected.size(), static_cast<std::size_t>(2 * byHand.PartCount()));
  EXPECT_EQ(PointBits(whole), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WeldMemoDesigns,
                         ::testing::Values("zigzag", "lobster-elbow", "tee", "round-to-rectangle", "refused-between",
                                           "zero-length-between"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
