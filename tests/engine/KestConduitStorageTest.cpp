/*
 * Writes conduits into record streams, reads them back and compares the bytes, so that equality
 * covers whatever the stream holds. FillAdapter makes the sample, ConduitBytes turns a conduit
 * into its records, and TopLevelTags lists the tags of those records in order. Good streams must
 * come back byte for byte, in the multi form and in the base form; cut streams and values past the
 * limits must fail. ReadFrom and ReadRecord answer true on failure, and a failed read must leave
 * the conduit as it was before.
 */
#include "EngineStreams.h"
#include "engine/KestConduit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Values differ from the defaults and between the two ends, so a record that is dropped or swapped
// changes the bytes. MakeAdapter comes first because the end profiles describe the adapter's
// sections. Each profile also sets its end's diameter: end 0 gets 12.5 + hypot(40, 60), about
// 84.6.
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

// Takes the base class by reference, yet a multi conduit passed here still writes its own records
// such as 2251 and 2150, since WriteTo follows the object's real class.
Bytes ConduitBytes(const TklMDLMorphConduit& conduit) {
  return RecordBytes([&](VersionFiletyp& f) { return conduit.WriteTo(f); });
}

// Walks the records by their sizes: each step is the 8 byte head plus the payload length in byte
// 1. The loop condition keeps a head from being read past the end of the block.
std::vector<std::int32_t> TopLevelTags(const Bytes& block) {
  // Record heads: type, size, two unused bytes, tag; nested blocks skipped.
  std::vector<std::int32_t> tags;
  // The outermost block opens at depth 0, so its own tag is not listed. An end lowers the depth
  // before the test and a begin raises it after, so a nested block is listed once, by the tag of
  // its begin.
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

// The sequence of tags is pinned along with the values, since a change of order would still round
// trip while altering the stored format.
TEST(ConduitStorage, AMultiConduitRoundTripsByteForByte) {
  TklMDLMultiConduit written;
  FillAdapter(written);
  const Bytes bytes = ConduitBytes(written);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(TopLevelTags(bytes),
            (std::vector<std::int32_t>{1100, 2251, 2252, 2253, 2254, 2255, 2256, 2257, 2258, 2150, 2200}));
  TklMDLMultiConduit read;
  // Makes a piece from the default values before the read. The later check of Piece(3) then shows
  // that reading discards pieces made earlier.
  read.Piece(0);
  ASSERT_FALSE(ReadRecord(bytes, [&](VersionFiletyp& f) { return read.ReadFrom(f); }));
  EXPECT_TRUE(read.SameAs(written));
  EXPECT_EQ(read.GetName(), "offset transition");
  EXPECT_EQ(read.SideCount(), 8);
  EXPECT_EQ(read.GetEndPair().End[1].Stations, written.GetEndPair().End[1].Stations);
  EXPECT_EQ(read.Piece(3)->Diameter(0), written.Piece(3)->Diameter(0));
  EXPECT_EQ(ConduitBytes(read), bytes);
}

// The base form leaves out 2251, 2255 and 2150 of the multi form's records and keeps the others in
// the same order.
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
  // The read succeeds although it takes nothing from the records: the bytes afterwards equal those
  // of a new conduit, not those of the source.
  ASSERT_FALSE(ReadRecord(ConduitBytes(source), [&](VersionFiletyp& f) { return read.ReadFrom(f); }, 399));
  EXPECT_EQ(ConduitBytes(read), fresh);
}

TEST(ConduitStorage, ACutOrHostileStreamFailsAndLeavesTheConduitAsItWas) {
  TklMDLMultiConduit source;
  FillAdapter(source);
  const Bytes bytes = ConduitBytes(source);
  // Four bytes end inside the first record head, nine end one byte past it, and the last cut loses
  // a single byte at the very end.
  for (std::size_t cut : {std::size_t{4}, std::size_t{9}, std::size_t{200}, bytes.size() / 2, bytes.size() - 1}) {
    TklMDLMultiConduit read;
    // A diameter other than the default tells a conduit left alone from one that was reset to its
    // defaults.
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
    // The setter and WriteTo must pass these counts through unchecked, or the read would have
    // nothing to refuse.
    hostile.SetSideCount(sides);
    TklMDLMultiConduit read;
    const Bytes before = ConduitBytes(read);
    EXPECT_TRUE(ReadRecord(ConduitBytes(hostile), [&](VersionFiletyp& f) { return read.ReadFrom(f); })) << sides;
    EXPECT_EQ(ConduitBytes(read), before) << sides;
  }
}

// A turn holds at most 4096 generators and a part's angles span one turn at
// most; values at those limits read, values past them or not finite are
// refused naming their record, and the conduit stays as it was.
TEST(ConduitStorage, AnglesAndStepsKeepToWhatAPartCanMean) {
  constexpr double kTurn = 2 * std::numbers::pi;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Start, end and step are records 2256, 2257 and 2258. A span too large is reported at 2257,
  // because it is known once the end has been read: 1e300 as a start is finite and passes, then
  // the end -1e300 is refused. The span counts without its sign, so a start of one turn with an
  // end of 0 reads. The nextafter cases lie one double past a limit.
  const struct {
    double start, end, step, diameter;
    const char* refused;  // the tag named, or null when the values read
  } cases[] = {
      {0, kTurn, kTurn / 4096, 100, nullptr},
      {-kTurn / 2, kTurn / 2, kTurn, 100, nullptr},
      {kTurn, 0, std::numbers::pi / 12, 100, nullptr},
      {0, kTurn, std::nextafter(kTurn / 4096, 0.0), 100, "2258"},
      {0, kTurn, std::nextafter(kTurn, 8.0), 100, "2258"},
      {0, kTurn, 1e-5, 100, "2258"},
      {0, kTurn, 0, 100, "2258"},
      {0, kTurn, -0.1, 100, "2258"},
      {0, std::nextafter(kTurn, 8.0), 0.1, 100, "2257"},
      {0, 62800, 0.1, 100, "2257"},
      {1e300, -1e300, 0.1, 100, "2257"},
      {kNaN, kTurn, 0.1, 100, "2256"},
      {0, kInfinity, 0.1, 100, "2257"},
      {0, kTurn, kNaN, 100, "2258"},
      {0, kTurn, 0.1, kInfinity, "2253"},
  };
  for (const auto& c : cases) {
    TklMDLMultiConduit hostile;
    // The sample goes in first and the case's values replace its angles, step and first diameter;
    // the other way round the sample would overwrite them.
    FillAdapter(hostile);
    hostile.SetStartAngle(c.start);
    hostile.SetEndAngle(c.end);
    hostile.SetAngleStep(c.step);
    hostile.SetDiameter(0, c.diameter);
    TklMDLMultiConduit read;
    const Bytes before = ConduitBytes(read);
    // The stream is put together by hand here because the reader must outlive the read to be asked
    // for its failure.
    StreamBytes stream;
    stream.Header("Design", 500).Append(ConduitBytes(hostile));
    MemoryStream memory(stream.Get());
    auto reader = memory.Reader("Design");
    ASSERT_TRUE(reader);
    const bool failed = read.ReadFrom(*reader);
    EXPECT_EQ(failed, c.refused != nullptr) << c.start << " " << c.end << " " << c.step;
    if (c.refused == nullptr) {
      EXPECT_EQ(ConduitBytes(read), ConduitBytes(hostile)) << c.step;
      continue;
    }
    EXPECT_EQ(ConduitBytes(read), before) << c.refused;
    const TklLoadError reason = reader->ReadFailure();
    EXPECT_EQ(reason.Failure, TklLoadFailure::DamagedRecord) << c.refused;
    // The detail is the tag of the refused record as text, which ties each refusal to the field
    // that caused it.
    EXPECT_EQ(reason.Detail, c.refused);
    // The base form keeps to the same limits.
    TklMDLMorphConduit base;
    const Bytes baseBefore = ConduitBytes(base);
    EXPECT_TRUE(ReadRecord(ConduitBytes(TklMDLMorphConduit(hostile, false)),
                           [&](VersionFiletyp& f) { return base.ReadFrom(f); }))
        << c.refused;
    EXPECT_EQ(ConduitBytes(base), baseBefore) << c.refused;
  }
}

}  // namespace
