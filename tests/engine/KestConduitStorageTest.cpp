#include "EngineStreams.h"
#include "engine/KestConduit.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void FillAdapter(TklMDLMultiConduit& conduit) {
  TqmAxisRec axis{};
  axis.MakeFromThreePoints({1.5, -2, 3, 1}, {101.5, -2, 3, 1}, {101.5, 8, 3.25, 1}, 0.375);
  conduit.SetAxis(axis);
  conduit.SetName("offset transition");
  conduit.MakeAdapter();
  conduit.SetEndProfile(0, {12.5, 40, 60, 0});
  conduit.SetEndProfile(1, {0, 30, 20, 0});
  conduit.SetStartAngle(0.25);
  conduit.SetEndAngle(6.0);
  conduit.SetAngleStep(std::numbers::pi / 36);
  TqmMatchLinkRec link{};
  link.Init();
  link.SetNeighbour(2, 44);
  link.SetFaceMatch(false);
  conduit.SetMatchLink(link);
}

Bytes ConduitBytes(const TklMDLMorphConduit& conduit) {
  return RecordBytes([&](VersionFiletyp& f) { return conduit.WriteTo(f); });
}

std::vector<std::int32_t> TopLevelTags(const Bytes& block) {
  // Record heads: type, size, two unused bytes, tag; nested blocks skipped.
  std::vector<std::int32_t> tags;
  int depth = 0;
  for (std::size_t at = 0; at + 8 <= block.size();) {
    const auto type = static_cast<KestRecordType>(block[at] & ~1u);
    const std::int32_t tag = KestRecord::GetInt32(&block[at + 4]);
    if (type == KestRecordType::EndBlock) --depth;
    if (depth == 1 && type != KestRecordType::EndBlock) tags.push_back(tag);
    if (type == KestRecordType::BeginBlock) ++depth;
    at += 8 + block[at + 1];
  }
  return tags;
}

TEST(ConduitStorage, AMultiConduitRoundTripsByteForByte) {
  TklMDLMultiConduit written;
  FillAdapter(written);
  const Bytes bytes = ConduitBytes(written);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(TopLevelTags(bytes),
            (std::vector<std::int32_t>{1100, 2251, 2252, 2253, 2254, 2255, 2256, 2257, 2258, 2150, 2200}));
  TklMDLMultiConduit read;
  read.Piece(0);
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFrom(f); }));
  EXPECT_TRUE(read.SameAs(written));
  EXPECT_EQ(read.GetName(), "offset transition");
  EXPECT_EQ(read.SideCount(), 8);
  EXPECT_EQ(read.GetEndPair().End[1].Stations, written.GetEndPair().End[1].Stations);
  EXPECT_EQ(read.Piece(3)->Diameter(0), written.Piece(3)->Diameter(0));
  EXPECT_EQ(ConduitBytes(read), bytes);
}

TEST(ConduitStorage, TheBaseFormRoundTripsByteForByte) {
  TklMDLMultiConduit source;
  FillAdapter(source);
  TklMDLMorphConduit written(source, false);
  const Bytes bytes = ConduitBytes(written);
  EXPECT_EQ(TopLevelTags(bytes), (std::vector<std::int32_t>{1100, 2252, 2253, 2254, 2256, 2257, 2258, 2200}));
  TklMDLMorphConduit read;
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFrom(f); }));
  EXPECT_TRUE(read.SameAs(written));
  EXPECT_EQ(ConduitBytes(read), bytes);
}

TEST(ConduitStorage, AStreamOlderThanVersion400KeepsEveryDefault) {
  TklMDLMultiConduit source;
  FillAdapter(source);
  TklMDLMultiConduit read;
  const Bytes fresh = ConduitBytes(read);
  ASSERT_FALSE(ReadRecord(ConduitBytes(source), [&](VersionFiletyp& f) { return read.ReadFrom(f); }, 399));
  EXPECT_EQ(ConduitBytes(read), fresh);
}

TEST(ConduitStorage, ACutOrHostileStreamFailsAndLeavesTheConduitAsItWas) {
  TklMDLMultiConduit source;
  FillAdapter(source);
  const Bytes bytes = ConduitBytes(source);
  for (std::size_t cut : {std::size_t{4}, std::size_t{9}, std::size_t{200}, bytes.size() / 2, bytes.size() - 1}) {
    TklMDLMultiConduit read;
    read.SetDiameter(0, 77);
    const Bytes before = ConduitBytes(read);
    EXPECT_TRUE(ReadRecord(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                           [&](VersionFiletyp& f) { return read.ReadFrom(f); }))
        << cut;
    EXPECT_EQ(ConduitBytes(read), before) << cut;
  }
  // A side count that would split the conduit into millions of pieces.
  for (std::int32_t sides : {-1, TklMDLMultiConduit::kMaxSideCount + 1, 2000000000}) {
    TklMDLMultiConduit hostile;
    hostile.SetSectionKind(3);
    hostile.SetSideCount(sides);
    TklMDLMultiConduit read;
    const Bytes before = ConduitBytes(read);
    EXPECT_TRUE(ReadRecord(ConduitBytes(hostile), [&](VersionFiletyp& f) { return read.ReadFrom(f); })) << sides;
    EXPECT_EQ(ConduitBytes(read), before) << sides;
  }
}

}  // namespace
