#include "CriterionFixture.h"
#include "engine/KestConduit.h"
#include "engine/KestEndNeighbourTable.h"
#include "engine/KestMatchManager.h"
#include "engine/KestMatchPacket.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Part i's recorded neighbours become the IDs given; 0 records none.
void Record(CritereonSetTyp& design, int i, std::int32_t first, std::int32_t second) {
  TklMDLMultiConduit* conduit = design.GetConduit(i);
  if (!conduit) return;
  TqmMatchLinkRec record = conduit->GetMatchLink();
  record.SetNeighbour(1, first);
  record.SetNeighbour(2, second);
  conduit->SetMatchLink(record);
}

// The table, kept from ask to ask, and the manager's whole-design order,
// against the design asked part by part.
void ExpectAgreesWithThePlainWay(const CritereonSetTyp& design, TklEndNeighbourTable& table,
                                 TklMatchManager& manager, const std::string& step) {
  SCOPED_TRACE(step);
  std::vector<TqmEndNeighboursRec> all;
  table.Collect(design, all);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(design.PartCount()) + 1);
  for (int i = 1; i <= design.PartCount(); ++i) {
    int first = -1;
    int second = -1;
    design.GetEndNeighbourIndexes(i, first, second);
    EXPECT_EQ(all[static_cast<std::size_t>(i)].First, first) << "part " << i;
    EXPECT_EQ(all[static_cast<std::size_t>(i)].Second, second) << "part " << i;
  }
  TklMatchManager::TqmMatchOrder plain(design.PartCount());
  for (int i = 1; i <= design.PartCount(); ++i) manager.WalkNeighbours(plain, i);
  manager.MatchAllConnected();
  EXPECT_EQ(manager.PartList(), plain.Parts());
}

// Random designs edited between asks: parts added (some without a section,
// some of no criterion class), deleted and swapped, IDs changed (repeated,
// far above the rest, negative, offset), sections taken away and given back,
// and neighbours recorded that name a part, the part itself, an ID nobody
// holds, or nothing, at either end or both.
TEST(EndNeighbourTable, AgreesWithThePartByPartAnswerWhileTheDesignIsEdited) {
  std::mt19937 random(44);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 12; ++round) {
    CritereonSetTyp design;
    TklMatchPacket packet(&design, 0);
    TklMatchManager manager(&packet, TqmMatchOptionsRec{});
    TklEndNeighbourTable table;
    auto anyID = [&]() -> std::int32_t {
      const int n = design.PartCount();
      switch (below(6)) {
        case 0: return 0;
        case 1: return design.MaxPartID() + 1 + below(5);
        case 2: return -1 - below(3);
        default: return n == 0 ? 0 : design.PartIDAt(1 + below(n));
      }
    };
    auto add = [&] {
      const double x = design.PartCount() * 100.0;
      if (below(10) == 0) {
        design.AddPart(std::make_unique<Partyp>());
      } else {
        const int i = AddStraight(design, P(x, 0, 0), P(x + 50, 0, 0), 20, below(5) == 0);
        Record(design, i, anyID(), below(2) == 0 ? anyID() : 0);
      }
    };
    const int parts = 1 + below(40);
    for (int k = 0; k < parts; ++k) add();
    for (int i = 1; i <= design.PartCount(); ++i) Record(design, i, anyID(), below(3) == 0 ? 0 : anyID());
    ExpectAgreesWithThePlainWay(design, table, manager, "built, round " + std::to_string(round));
    for (int edit = 0; edit < 40; ++edit) {
      const int n = design.PartCount();
      const int i = n == 0 ? 0 : 1 + below(n);
      const int kind = n == 0 ? 0 : below(9);
      switch (kind) {
        case 0: add(); break;
        case 1: design.DeletePart(i); break;
        case 2: design.SwapParts(i, 1 + below(n)); break;
        case 3: design.GetPart(i)->SetID(design.PartIDAt(1 + below(n))); break;
        case 4: design.GetPart(i)->SetID(below(2) == 0 ? (1 << 24) + below(100) : -1 - below(3)); break;
        case 5: design.OffsetPartIDs(1 + below(3)); break;
        case 6:
          if (TklMDLMultiConduit* conduit = design.GetConduit(i)) {
            conduit->SetSectionKind(conduit->SectionKind() != 0 ? 0 : 1);
          }
          break;
        case 7: Record(design, i, anyID(), anyID()); break;
        default: Record(design, i, design.PartIDAt(i), anyID()); break;
      }
      ExpectAgreesWithThePlainWay(design, table, manager,
                                  "round " + std::to_string(round) + ", edit " + std::to_string(edit) + " of kind " +
                                      std::to_string(kind));
      if (HasFailure()) return;
    }
  }
}

// One table asked of two designs in turn answers for each.
TEST(EndNeighbourTable, FollowsTheDesignItIsAskedOf) {
  CritereonSetTyp a;
  CritereonSetTyp b;
  for (int i = 0; i < 3; ++i) AddStraight(a, P(i * 100.0, 0, 0), P(i * 100.0 + 50, 0, 0));
  for (int i = 0; i < 2; ++i) AddStraight(b, P(i * 100.0, 0, 0), P(i * 100.0 + 50, 0, 0));
  Record(a, 3, a.PartIDAt(1), a.PartIDAt(2));
  Record(b, 1, b.PartIDAt(2), 0);
  TklEndNeighbourTable table;
  std::vector<TqmEndNeighboursRec> all;
  table.Collect(a, all);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].First, 1);
  EXPECT_EQ(all[3].Second, 2);
  table.Collect(b, all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].First, 2);
  EXPECT_EQ(all[2].First, 0);
}

}  // namespace
