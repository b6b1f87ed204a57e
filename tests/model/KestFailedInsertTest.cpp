// Failed insertions leave the receiving design byte for byte as it was, and
// damaged part IDs are refused before they can reach the receiver's parts.

#include "DesignBytes.h"
#include "common/ModuleEnvironment.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

Bytes SavedBytes(const Assemblytyp& design, const std::filesystem::path& file) {
  if (!design.SaveToFileWithDefaultView(file)) return {};
  return FileBytes(file);
}

Bytes Prefix(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(KestFailedInsert, EveryCutOfADesignFileLeavesTheReceiverAsItWas) {
  TestDesign source;
  BuildThreePartDesign(source);
  TemporaryFolder folder;
  const Bytes whole = SavedBytes(source, folder.Path() / "source.k6z");
  ASSERT_EQ(whole.size(), 1065u);
  const auto cut = folder.Path() / "cut.k6z";
  for (std::size_t n = 0; n < whole.size(); ++n) {
    WriteFileBytes(cut, Prefix(whole, n));
    TestDesign receiver;
    ASSERT_FALSE(BuildLinkedReceiver(receiver));
    const Bytes before = DesignBytes(receiver);
    EXPECT_FALSE(receiver.InsertFromFile(cut)) << n;
    ASSERT_EQ(DesignBytes(receiver), before) << "cut after " << n << " bytes";
  }
  // The whole file still goes in.
  TestDesign receiver;
  ASSERT_FALSE(BuildLinkedReceiver(receiver));
  WriteFileBytes(cut, whole);
  ASSERT_TRUE(receiver.InsertFromFile(cut));
  EXPECT_EQ(receiver.PartCount(), 7);
  EXPECT_TRUE(receiver.ArePartIndexesLinked(5, 6));
}

TEST(KestFailedInsert, EveryCutReadAppendingLeavesTheReceiverAsItWas) {
  TestDesign source;
  BuildThreePartDesign(source);
  const Bytes whole = DesignBytes(source);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    TestDesign receiver;
    ASSERT_FALSE(BuildLinkedReceiver(receiver));
    const Bytes before = DesignBytes(receiver);
    MemoryStream stream(Prefix(whole, n));
    auto reader = stream.Reader("Design", receiver.MaxPartID());
    if (!reader) continue;  // the header itself is cut: nothing is read
    EXPECT_TRUE(receiver.ReadPartsAppending(*reader)) << n;
    ASSERT_EQ(DesignBytes(receiver), before) << "cut after " << n << " bytes";
  }
}

TEST(KestFailedInsert, AFailedFirstCopyLeavesTheReceiverAsItWas) {
  TestDesign source;
  BuildThreePartDesign(source);
  TestDesign receiver;
  ASSERT_FALSE(BuildLinkedReceiver(receiver));
  const Bytes before = DesignBytes(receiver);
  for (int refused = 1; refused <= 3; ++refused) {
    for (int i = 1; i <= 3; ++i) source.Part(i).refuseCopy = i == refused;
    EXPECT_TRUE(receiver.AppendCopiesOf(source)) << refused;
    ASSERT_EQ(DesignBytes(receiver), before) << "copy " << refused << " refused";
  }
}

// The source design with its part IDs replaced; its links name the new IDs.
Bytes SourceWithIDs(std::initializer_list<std::int32_t> ids) {
  TestDesign source;
  BuildThreePartDesign(source);
  const std::vector<std::int32_t> newIDs(ids);
  for (int i = 1; i <= 3; ++i) {
    Partyp* part = source.GetPart(i);
    part->SetID(newIDs[static_cast<std::size_t>(i - 1)]);
    for (int n = 1; n <= part->NodeCount(); ++n) {
      for (int k = 1; k <= part->LinkCountOfNode(n); ++k) {
        Linktyp* link = part->GetLinkOfNode(n, k);
        link->SetPartnerID(newIDs[static_cast<std::size_t>(link->GetPartnerID() - 1)]);
      }
    }
  }
  return DesignBytes(source);
}

TEST(KestFailedInsert, PartIDsBelowOneOrRepeatedAreRefused) {
  const struct {
    const char* name;
    std::initializer_list<std::int32_t> ids;
  } cases[] = {
      {"zero", {1, 0, 3}},
      {"negative", {1, 2, -4}},
      {"repeated", {2, 2, 3}},
      {"lowest possible", {1, 2, std::numeric_limits<std::int32_t>::min()}},
  };
  for (const auto& c : cases) {
    const Bytes damaged = SourceWithIDs(c.ids);
    ASSERT_FALSE(damaged.empty()) << c.name;
    // Inserted after linked parts: refused, and the receiver's own links stay.
    TestDesign receiver;
    ASSERT_FALSE(BuildLinkedReceiver(receiver));
    const Bytes before = DesignBytes(receiver);
    TemporaryFolder folder;
    WriteFileBytes(folder.Path() / "damaged.k6z", damaged);
    EXPECT_FALSE(receiver.InsertFromFile(folder.Path() / "damaged.k6z")) << c.name;
    EXPECT_EQ(DesignBytes(receiver), before) << c.name;
    // Loaded alone: refused as well.
    TestDesign loaded;
    EXPECT_TRUE(ReadDesignBytes(loaded, damaged)) << c.name;
    EXPECT_TRUE(loaded.IsEmpty()) << c.name;
  }
  // The same design with good IDs, far apart, reads.
  TestDesign loaded;
  EXPECT_FALSE(ReadDesignBytes(loaded, SourceWithIDs({7, 1, 40})));
  EXPECT_EQ(loaded.PartIDAt(3), 40);
}

// The source design with the partner ID of part 3's link to part 2 replaced.
Bytes SourceWithPartner(std::int32_t partner) {
  TestDesign source;
  BuildThreePartDesign(source);
  source.GetPart(3)->GetLinkOfNode(1, 1)->SetPartnerID(partner);
  return DesignBytes(source);
}

// Where the link's partner record of those bytes begins.
std::uint64_t PartnerRecordOffset(const Bytes& bytes, std::int32_t partner) {
  const Bytes record = StreamBytes().Int(KestRecordType::Integer, 503, partner).Get();
  const auto found = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
  return static_cast<std::uint64_t>(found - bytes.begin());
}

TEST(KestFailedInsert, LinkPartnersBelowOneOrOutsideThePartsReadAreRefused) {
  const struct {
    const char* name;
    std::int32_t partner;
    // Refused at the partner's own record; else at the start of its part,
    // once all parts are read.
    bool atRecord;
  } cases[] = {
      {"zero, naming the receiver's part 4 after the offset", 0, true},
      {"negative, naming the receiver's part 3", -1, true},
      {"lowest possible", std::numeric_limits<std::int32_t>::min(), true},
      {"a part the stream does not hold", 9, false},
      {"largest possible, wrapping after the offset", std::numeric_limits<std::int32_t>::max(), false},
  };
  TemporaryFolder folder;
  const auto file = folder.Path() / "damaged.k6z";
  for (const auto& c : cases) {
    const Bytes damaged = SourceWithPartner(c.partner);
    const std::uint64_t record = PartnerRecordOffset(damaged, c.partner);
    ASSERT_LT(record, damaged.size()) << c.name;
    WriteFileBytes(file, damaged);
    // Inserted after linked parts, and loaded over them: refused, and the
    // design keeps its own links.
    TestDesign receiver;
    ASSERT_FALSE(BuildLinkedReceiver(receiver));
    const Bytes before = DesignBytes(receiver);
    const auto insertedResult = receiver.InsertFromFile(file);
    EXPECT_FALSE(insertedResult) << c.name;
    const TklLoadError inserted = insertedResult.Reason();
    EXPECT_EQ(inserted.Failure, TklLoadFailure::DamagedRecord) << c.name;
    EXPECT_EQ(DesignBytes(receiver), before) << c.name;
    TklView view;
    const auto loadedResult = receiver.LoadFromFile(view, file);
    EXPECT_FALSE(loadedResult) << c.name;
    const TklLoadError loaded = loadedResult.Reason();
    EXPECT_EQ(loaded.Failure, TklLoadFailure::DamagedRecord) << c.name;
    if (c.atRecord) {
      EXPECT_EQ(loaded.Offset, record) << c.name;
    } else {
      EXPECT_LT(loaded.Offset, record) << c.name;
    }
    EXPECT_EQ(DesignBytes(receiver), before) << c.name;
  }
  // A one-sided link to another part read goes in, its partner moved with
  // the offset.
  TestDesign receiver;
  ASSERT_FALSE(BuildLinkedReceiver(receiver));
  WriteFileBytes(file, SourceWithPartner(1));
  ASSERT_TRUE(receiver.InsertFromFile(file));
  EXPECT_EQ(receiver.PartnerIDOfPart(7, 1, 1), 5);
}

// The three-part design with IDs 11 to 13, with part 1's link to part 2 and
// part 2's link to part 1 renamed: 0 keeps a link as it is.
Bytes SourceWithLinksTo(std::int32_t fromFirst, std::int32_t fromSecond) {
  TestDesign source;
  BuildThreePartDesign(source);
  for (int i = 1; i <= 3; ++i) source.GetPart(i)->SetID(10 + i);
  source.GetPart(1)->GetLinkOfNode(2, 1)->SetPartnerID(fromFirst ? fromFirst : 12);
  source.GetPart(2)->GetLinkOfNode(1, 1)->SetPartnerID(fromSecond ? fromSecond : 11);
  source.GetPart(2)->GetLinkOfNode(2, 1)->SetPartnerID(13);
  source.GetPart(3)->GetLinkOfNode(1, 1)->SetPartnerID(12);
  return DesignBytes(source);
}

// Where each part's block begins: its begin record, tag 200 at depth 2.
std::vector<std::uint64_t> PartStarts(const Bytes& bytes) {
  const Bytes head = StreamBytes().Record(KestRecordType::BeginBlock, 200, Bytes{2}).Get();
  std::vector<std::uint64_t> starts;
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), head.begin(), head.end())) != bytes.end(); ++at) {
    starts.push_back(static_cast<std::uint64_t>(at - bytes.begin()));
  }
  return starts;
}

// Read after the receiver's four parts without an ID offset, so that a
// partner can name one of the receiver's own parts.
TEST(KestFailedInsert, TheEarliestPartWithARefusedLinkIsNamedAfterEveryPartIsRead) {
  const struct {
    const char* name;
    std::int32_t fromFirst;
    std::int32_t fromSecond;
    // The part named, from 1; 0 when the parts read.
    int refusedPart;
  } cases[] = {
      {"links to parts read later and earlier", 0, 0, 0},
      {"part 1 names a part the stream does not hold", 99, 0, 1},
      {"part 2 names a part of the receiver", 0, 1, 2},
      {"both: part 1 is named though part 2's link was found out first", 99, 1, 1},
      {"part 1 names a part of the receiver, part 2 one the stream does not hold", 2, 99, 1},
  };
  for (const auto& c : cases) {
    const Bytes bytes = SourceWithLinksTo(c.fromFirst, c.fromSecond);
    const std::vector<std::uint64_t> starts = PartStarts(bytes);
    ASSERT_EQ(starts.size(), 3u) << c.name;
    TestDesign receiver;
    ASSERT_FALSE(BuildLinkedReceiver(receiver));
    const Bytes before = DesignBytes(receiver);
    MemoryStream stream(bytes);
    auto reader = stream.Reader("Design", 0);
    ASSERT_TRUE(reader) << c.name;
    if (c.refusedPart == 0) {
      EXPECT_FALSE(receiver.ReadPartsAppending(*reader)) << c.name;
      EXPECT_EQ(receiver.PartCount(), 7) << c.name;
      continue;
    }
    EXPECT_TRUE(receiver.ReadPartsAppending(*reader)) << c.name;
    const TklLoadError error = reader->ReadFailure();
    EXPECT_EQ(error.Failure, TklLoadFailure::DamagedRecord) << c.name;
    EXPECT_EQ(error.Offset, starts[static_cast<std::size_t>(c.refusedPart - 1)]) << c.name;
    EXPECT_EQ(DesignBytes(receiver), before) << c.name;
  }
}

TEST(KestFailedInsert, AStreamCutAfterARefusedLinkIsTruncatedNotDamaged) {
  const Bytes bytes = SourceWithLinksTo(99, 1);
  const std::vector<std::uint64_t> starts = PartStarts(bytes);
  ASSERT_EQ(starts.size(), 3u);
  // Cut inside part 3, after both refused links were read.
  const std::size_t cut = static_cast<std::size_t>(starts[2]) + 20;
  TestDesign receiver;
  ASSERT_FALSE(BuildLinkedReceiver(receiver));
  const Bytes before = DesignBytes(receiver);
  MemoryStream stream(Prefix(bytes, cut));
  auto reader = stream.Reader("Design", 0);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(receiver.ReadPartsAppending(*reader));
  const TklLoadError error = reader->ReadFailure();
  EXPECT_EQ(error.Failure, TklLoadFailure::Truncated);
  EXPECT_EQ(error.Offset, cut);
  EXPECT_EQ(DesignBytes(receiver), before);
}

TEST(KestFailedInsert, IDsThatWouldPassTheLargestIDAreRefused) {
  // Above the offset of a receiver with a high ID, a stored ID would wrap.
  TestDesign receiver;
  ASSERT_FALSE(BuildLinkedReceiver(receiver));
  receiver.GetPart(4)->SetID(std::numeric_limits<std::int32_t>::max() - 1);
  const Bytes before = DesignBytes(receiver);
  TestDesign source;
  BuildThreePartDesign(source);
  TemporaryFolder folder;
  const Bytes whole = SavedBytes(source, folder.Path() / "source.k6z");
  ASSERT_FALSE(whole.empty());
  EXPECT_FALSE(receiver.InsertFromFile(folder.Path() / "source.k6z"));
  EXPECT_EQ(DesignBytes(receiver), before);
}

}  // namespace
