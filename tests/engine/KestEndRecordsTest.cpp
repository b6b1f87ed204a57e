/*
 * Builds end-pair and match-link records, writes them to byte streams, reads them back, and
 * compares the result by field, by byte or with SameAs. The sample builders supply recognisable
 * values, and the two byte helpers turn a record into the stream that ReadRecord then feeds to
 * ReadFrom. Both writing and reading go through a VersionFiletyp. ReadRecord answers true on
 * failure, so a good read is asserted with ASSERT_FALSE. The last test leaves streams aside and
 * checks the default match options and the global settings that go with them.
 */
#include "EngineStreams.h"
#include "engine/KestEndRecords.h"
#include "foundation/KelGlobals.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The two ends differ in every value, so a read that mixed them up would show. Thirds and sevenths
// have no exact binary form, so lost precision shows too: station 2 of end 1 is 0.2 + 1 + 1/3, its
// corner ratio 0.125 + 1/7.
TqmEndPairRec SamplePair() {
  TqmEndPairRec pair{};
  pair.SetCornerCount(4);
  for (int e = 0; e < 2; ++e) {
    TqmEndRec end{};
    for (int j = 0; j < 5; ++j) {
      end.SetStation(j, 0.1 * j + e + 1.0 / 3.0);
      end.SetFactor(j, 1.0 + j * 0.25 + e);
    }
    end.SetCornerRatio(0.125 + e / 7.0);
    pair.SetEnd(e, end);
  }
  return pair;
}

// Both neighbours and the three flags differ from what Init gives, so a read that stored nothing
// cannot pass for a good one.
TqmMatchLinkRec SampleLink() {
  TqmMatchLinkRec link{};
  link.SetNeighbour(1, 17);
  link.SetNeighbour(2, -3);
  link.SetDisplacement(static_cast<std::uint8_t>(TklDisplacementCode::Offset));
  link.SetSectionChange(static_cast<std::uint8_t>(TklSectionChange::Grow));
  link.SetAngleConstant(true);
  link.SetSphereMatch(false);
  link.SetFaceMatch(false);
  return link;
}

Bytes PairBytes(const TqmEndPairRec& pair) {
  return RecordBytes([&](VersionFiletyp& f) { return pair.WriteTo(f); });
}

Bytes LinkBytes(const TqmMatchLinkRec& link) {
  return RecordBytes([&](VersionFiletyp& f) { return link.WriteTo(f); });
}

TEST(TqmEndPairRec, RoundTripsByteForByteWithoutTheSetBytes) {
  const TqmEndPairRec written = SamplePair();
  // The whole pair comes to 9 + 12 + 2 * 194 + 9 = 418 bytes.
  const Bytes bytes = PairBytes(written);
  // Block, count, two end blocks of 11 doubles, block end.
  ASSERT_EQ(bytes.size(), 9u + 12u + 2 * (9u + 11 * 16u + 9u) + 9u);
  TqmEndPairRec read{};
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFrom(f); }));
  EXPECT_EQ(read.CornerCount, 4);
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(read.End[e].Stations, written.End[e].Stations);
    EXPECT_EQ(read.End[e].Factors, written.End[e].Factors);
    EXPECT_EQ(read.End[e].CornerRatio, written.End[e].CornerRatio);
    // The setters marked the written ends as set, but that mark is not in the stream, so the read
    // record keeps its zero.
    EXPECT_EQ(read.End[e].Set, 0);
  }
  EXPECT_EQ(read.Set, 0);
  // Writing the read record again also catches a difference in anything not compared above.
  EXPECT_EQ(PairBytes(read), bytes);
}

TEST(TqmEndPairRec, TheEndBlockHasItsTagOrder) {
  TqmEndRec end{};
  for (int j = 0; j < 5; ++j) end.SetStation(j, j);
  const Bytes bytes = RecordBytes([&](VersionFiletyp& f) { return end.WriteTo(f); });
  ASSERT_EQ(bytes.size(), 9u + 11 * 16u + 9u);
  std::vector<std::int32_t> tags;
  // Each value takes 16 bytes with its tag at byte 4. Past the 9-byte head, the offsets run 9, 25,
  // up to 169, which gives 11 tags and stops before the closing 9 bytes.
  for (std::size_t at = 9; at + 16 <= bytes.size() - 9; at += 16) tags.push_back(KestRecord::GetInt32(&bytes[at + 4]));
  EXPECT_EQ(tags, (std::vector<std::int32_t>{2101, 2110, 2102, 2103, 2104, 2105, 2111, 2106, 2107, 2108, 2109}));
}

// SameAs passes over stations, so a true answer does not mean that the stations agree. Assign does
// copy them, along with the set marks.
TEST(TqmEndPairRec, PairsWithEqualCountsAndRatiosAreTheSameWhateverTheirStations) {
  TqmEndPairRec a = SamplePair();
  TqmEndPairRec b = SamplePair();
  b.End[1].SetStation(2, 42.0);
  EXPECT_TRUE(a.SameAs(b));
  b.End[0].SetCornerRatio(0.5);
  EXPECT_FALSE(a.SameAs(b));
  b = SamplePair();
  b.SetCornerCount(0);
  EXPECT_FALSE(a.SameAs(b));
  TqmEndPairRec c{};
  c.Assign(a);
  EXPECT_EQ(c.Set, 1);
  EXPECT_EQ(c.End[1].Set, 1);
  EXPECT_EQ(c.End[1].Stations, a.End[1].Stations);
}

// Valid indexes run from 0 to 4. A setter given any other neither stores nor marks the record, and
// a getter answers 0.0.
TEST(TqmEndRec, SettersMarkItSetAndBadIndexesDoNothing) {
  TqmEndRec end{};
  EXPECT_EQ(end.Set, 0);
  end.SetStation(5, 1.0);
  end.SetFactor(-1, 1.0);
  EXPECT_EQ(end.Set, 0);
  EXPECT_EQ(end.Station(7), 0.0);
  end.SetFactor(4, 2.0);
  EXPECT_EQ(end.Set, 1);
  EXPECT_EQ(end.Factor(4), 2.0);
}

TEST(TqmMatchLinkRec, RoundTripsAndKeepsItsIdentifiersUnderAnIdOffset) {
  const TqmMatchLinkRec written = SampleLink();
  const Bytes bytes = LinkBytes(written);
  TqmMatchLinkRec read{};
  read.Init();
  // The trailing arguments are the stream version and the ID offset. Neighbour 1 must stay 17, not
  // become 1017.
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFrom(f); }, 500, 1000));
  EXPECT_TRUE(read.SameAs(written));
  EXPECT_EQ(read.Neighbour(1), 17);
  EXPECT_EQ(read.Neighbour(2), -3);
  EXPECT_EQ(LinkBytes(read), bytes);
}

TEST(TqmMatchLinkRec, TheChangedByteIsNeitherComparedNorCopied) {
  TqmMatchLinkRec a = SampleLink();
  TqmMatchLinkRec b = SampleLink();
  b.SetChangedFlag(true);
  EXPECT_TRUE(a.SameAs(b));
  // Assign leaves the target's own changed flag alone in both directions: a stays unflagged here,
  // and b stays flagged below.
  a.Assign(b);
  EXPECT_FALSE(a.IsChangedFlag());
  b.Assign(TqmMatchLinkRec{});
  EXPECT_TRUE(b.IsChangedFlag());
  EXPECT_FALSE(b.SameAs(a));
}

TEST(TqmMatchLinkRec, StartsWithTheInitialChoices) {
  TqmMatchLinkRec link{};
  link.SetNeighbour(1, 5);
  // Init replaces values already set, so neighbour 1 goes from 5 back to 0.
  link.Init();
  EXPECT_EQ(link.Neighbour(1), 0);
  EXPECT_EQ(link.Neighbour(2), 0);
  EXPECT_EQ(link.GetDisplacement(), 0);
  EXPECT_EQ(link.GetSectionChange(), 2);
  EXPECT_FALSE(link.GetAngleConstant());
  EXPECT_TRUE(link.GetSphereMatch());
  EXPECT_TRUE(link.GetFaceMatch());
}

TEST(EndRecords, AStreamOlderThanVersion400KeepsTheValues) {
  const Bytes pair = PairBytes(SamplePair());
  const Bytes link = LinkBytes(SampleLink());
  TqmEndPairRec readPair{};
  TqmMatchLinkRec readLink{};
  readLink.Init();
  // At version 399 the read reports success yet stores nothing, even though the bytes hold a full
  // record.
  ASSERT_FALSE(ReadRecord(pair, [&](VersionFiletyp& f) { return readPair.ReadFrom(f); }, 399));
  ASSERT_FALSE(ReadRecord(link, [&](VersionFiletyp& f) { return readLink.ReadFrom(f); }, 399));
  // Compared as bytes because SameAs would not notice stray stations.
  EXPECT_EQ(PairBytes(readPair), PairBytes(TqmEndPairRec{}));
  TqmMatchLinkRec initial{};
  initial.Init();
  EXPECT_TRUE(readLink.SameAs(initial));
}

TEST(EndRecords, ACutStreamFailsAndLeavesTheRecordAsItWas) {
  const Bytes pair = PairBytes(SamplePair());
  const Bytes link = LinkBytes(SampleLink());
  // Of 418 bytes, 5 ends inside the opening head, 30 just after the first end's head, 209 within
  // that end's closing bytes, and 417 lacks only the last byte. Even there nothing may have been
  // stored.
  for (std::size_t cut : {std::size_t{5}, std::size_t{30}, pair.size() / 2, pair.size() - 1}) {
    TqmEndPairRec read = SamplePair();
    // A count of 9 differs from the stream's 4, so a count stored before the failure would show.
    read.SetCornerCount(9);
    const Bytes before = PairBytes(read);
    EXPECT_TRUE(ReadRecord(Bytes(pair.begin(), pair.begin() + static_cast<std::ptrdiff_t>(cut)),
                           [&](VersionFiletyp& f) { return read.ReadFrom(f); }))
        << cut;
    EXPECT_EQ(PairBytes(read), before) << cut;
  }
  for (std::size_t cut : {std::size_t{9}, link.size() - 1}) {
    TqmMatchLinkRec read{};
    read.Init();
    EXPECT_TRUE(ReadRecord(Bytes(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(cut)),
                           [&](VersionFiletyp& f) { return read.ReadFrom(f); }))
        << cut;
    EXPECT_EQ(read.Neighbour(1), 0) << cut;
  }
}

TEST(TqmMatchOptionsRec, TheDefaultRecordHoldsTheMatchDefaults) {
  TqmMatchOptionsRec options = TqmMatchOptionsRec::GlobalDefault();
  EXPECT_TRUE(options.AutoMatch && options.FaceMatch && options.SphereMatch && options.AddMatch &&
              options.MatchFlicker);
  EXPECT_EQ(options.MatchDiameter, 2);
  EXPECT_FALSE(options.AskToMatch || options.AskToRingMatch || options.AngleConstant || options.MatchSilenced);
  EXPECT_EQ(options.AdditionMatch, 0);
  EXPECT_EQ(options.MatchDisplace, 0);
  // One call moves four options: both ask options and silence go on, flicker goes off. It acts on
  // a copy, so the settings checked below still hold their defaults.
  options.SetInteraction(true, false, true);
  EXPECT_TRUE(options.AskToMatch && options.AskToRingMatch && options.MatchSilenced);
  EXPECT_FALSE(options.MatchFlicker);
  const std::vector<std::pair<std::string, std::string>> settings{
      {"Ask_to_match", "False"}, {"Auto_match", "True"},   {"Addition_match", "0"}, {"CC_sphere_match", "True"},
      {"Match_Displace", "0"},   {"Match_Diameter", "2"},  {"Match_Flicker", "True"}, {"Match_silenced", "False"}};
  for (const auto& [name, value] : settings) {
    TklGlobalVariable* setting = TklGlobalVariableManager::Current()->FindByName(name);
    ASSERT_NE(setting, nullptr) << name;
    EXPECT_EQ(setting->ValueText(), value) << name;
  }
}

}  // namespace
