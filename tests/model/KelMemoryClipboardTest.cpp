/*
 * Checks the growing byte buffer behind the clipboard and the versioned streams that are written
 * to and read from it. Bytes are appended or replaced, and reads advance a position until nothing
 * is left. A stream writer hands its bytes over at Commit, so a failed commit leaves the old
 * content. Mind the two conventions: the clipboard's own calls answer true for success, while the
 * bank, reader and writer calls answer true for failure.
 */
#include "StreamBytes.h"
#include "model/KelMemoryClipboard.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace {

// Counts up from the first value and wraps from 255 to 0, so longer runs repeat every 256 bytes.
Bytes Sequence(std::size_t n, std::uint8_t first) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

TEST(TklMemoryClipboard, GrowsByTheIncrementBeyondWhatIsNeeded) {
  TklMemoryClipboard clipboard(50000);
  const Bytes small = Sequence(10, 1), large = Sequence(60000, 7);
  ASSERT_TRUE(clipboard.Append(small.data(), small.size()));
  EXPECT_EQ(clipboard.Capacity(), 50000u);
  ASSERT_TRUE(clipboard.Append(large.data(), large.size()));
  // 60,010 bytes are needed and the increment of 50,000 is added. That is more than double the old
  // capacity, so it decides the size.
  EXPECT_EQ(clipboard.Capacity(), 110010u);
  EXPECT_EQ(clipboard.Size(), 60010u);
  // Positions count from 1: byte 10 is the last of the small block and byte 11 the first of the
  // large one. Positions outside the content, such as 0 and 60,011, give 0.
  EXPECT_EQ(clipboard.ByteAt(10), 10);
  EXPECT_EQ(clipboard.ByteAt(11), 7);
  EXPECT_EQ(clipboard.ByteAt(60010), large.back());
  EXPECT_EQ(clipboard.ByteAt(0), 0);
  EXPECT_EQ(clipboard.ByteAt(60011), 0);
}

TEST(TklMemoryClipboard, AGrowthAtLeastDoublesTheCapacity) {
  TklMemoryClipboard clipboard(16);
  const Bytes bytes = Sequence(30, 0);
  clipboard.Append(bytes.data(), 10);
  clipboard.Append(bytes.data(), 10);
  EXPECT_EQ(clipboard.Capacity(), 36u);  // 20 held and the increment
  clipboard.Append(bytes.data(), 30);
  EXPECT_EQ(clipboard.Capacity(), 72u);  // double, more than 50 held and the increment
  EXPECT_EQ(clipboard.Size(), 50u);
}

TEST(TklMemoryClipboard, ReadsFromTheFirstByteAfterAnAppendAndReportsWhatWasLeft) {
  TklMemoryClipboard clipboard(16);
  const Bytes bytes = Sequence(11, 0);
  ASSERT_TRUE(clipboard.Append(bytes.data(), bytes.size()));
  Bytes read(8);
  std::size_t count = 0;
  ASSERT_TRUE(clipboard.Read(read.data(), 8, count));
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(read, Sequence(8, 0));
  ASSERT_TRUE(clipboard.Read(read.data(), 8, count));
  // Three of the 11 bytes remain. A short read still succeeds, so callers must look at the count;
  // the next read finds nothing and fails.
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(Bytes(read.begin(), read.begin() + 3), Sequence(3, 8));
  EXPECT_FALSE(clipboard.Read(read.data(), 8, count));
  EXPECT_EQ(count, 0u);

  // Appending rewinds.
  clipboard.Append(bytes.data(), 1);
  EXPECT_EQ(clipboard.Position(), 0u);
}

TEST(TklMemoryClipboard, TheStoreTurnsAShortReadIntoAFailure) {
  TklMemoryClipboard clipboard(16);
  const Bytes bytes = Sequence(3, 1);
  clipboard.Append(bytes.data(), bytes.size());
  auto bank = ClipboardMemoryBanktyp::CreateReaderOn(clipboard);
  Bytes read(8);
  std::size_t count = 0;
  // True means failure here. Three bytes arrive where 8 were asked for, which the clipboard's Read
  // would accept.
  EXPECT_TRUE(bank->ReadBytes(read.data(), 8, count));
  EXPECT_EQ(count, 3u);
}

TEST(TklMemoryClipboard, ReplacingAndFreeingKeepSizeAndCapacityConsistent) {
  TklMemoryClipboard clipboard(100);
  const Bytes large = Sequence(150, 0);
  ASSERT_TRUE(clipboard.Replace(large.data(), large.size()));
  // The 150 bytes exceed the capacity, so the buffer grows to 150 + 100.
  EXPECT_EQ(clipboard.Capacity(), 250u);
  EXPECT_EQ(clipboard.Size(), 150u);
  clipboard.Clear();
  EXPECT_EQ(clipboard.Size(), 0u);
  // Clearing drops the content but keeps the buffer for the next copy.
  EXPECT_EQ(clipboard.Capacity(), 250u);

  clipboard.Append(large.data(), 20);
  clipboard.FreeBuffer();
  EXPECT_FALSE(clipboard.HasBuffer());
  EXPECT_EQ(clipboard.Size(), 0u);
  std::size_t count = 0;
  Bytes read(4);
  EXPECT_FALSE(clipboard.Read(read.data(), 4, count));
  ASSERT_TRUE(clipboard.Append(large.data(), 4));
  // Freeing gave up the capacity as well, so the next append allocates afresh: 4 needed and 100
  // more.
  EXPECT_EQ(clipboard.Capacity(), 104u);
  EXPECT_EQ(ClipboardBytes(clipboard), Sequence(4, 0));
}

TEST(TklMemoryClipboard, AGrowthThatCannotBeHadFailsAndKeepsTheContent) {
  TklMemoryClipboard clipboard(16);
  const Bytes bytes = Sequence(10, 1);
  clipboard.Append(bytes.data(), bytes.size());
  // Added to the 10 bytes held, this length overflows and wraps to 1, so checking the sum alone
  // would let it through. It must be refused before any copying, as the source has just 10 bytes.
  EXPECT_FALSE(clipboard.Append(bytes.data(), std::numeric_limits<std::size_t>::max() - 8));
  EXPECT_EQ(ClipboardBytes(clipboard), bytes);
}

// The header of a "Design" stream and one integer record: 39 + 12 bytes.
TEST(TklMemoryClipboard, AStreamBeyondTheLimitIsRefusedForWantOfMemoryAndKeepsTheContent) {
  // The stream takes exactly 51 bytes, so one limit just fits it and the other is a byte short.
  for (const std::size_t limit : {std::size_t{51}, std::size_t{50}}) {
    SCOPED_TRACE(limit);
    TklMemoryClipboard clipboard(16);
    const Bytes held = Sequence(4, 9);
    ASSERT_TRUE(clipboard.Replace(held.data(), held.size()));
    clipboard.SetLimit(limit);
    auto opened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2,
                                                          "Design");
    ASSERT_TRUE(opened);
    auto writer = opened.Take();
    // The record is accepted under both limits, because the limit is met at Commit and not while
    // writing.
    EXPECT_FALSE(writer->WriteInteger(5, 1));
    const bool failed = writer->Commit();
    if (limit == 51) {
      EXPECT_FALSE(failed);
      EXPECT_EQ(clipboard.Size(), 51u);
      continue;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(ClipboardBytes(clipboard), held);
    const TklLoadError reason = writer->WriteFailure();
    EXPECT_EQ(reason.Text(), "Cannot write \"clipboard\": " +
                                 std::make_error_code(std::errc::not_enough_memory).message() + ".");
  }
}

TEST(TklMemoryClipboard, CopyingTwiceKeepsOnlyTheSecondStream) {
  for (const char* kind : {"Ducting", "Design"}) {
    auto writerOpened = ClipboardVersionFiletyp::CreateWriter(kind, 2);
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    ASSERT_TRUE(writer);
    // The second letter of the kind, 'u' or 'e', serves as the value, so the reader below can tell
    // which stream survived.
    EXPECT_FALSE(writer->WriteInteger(5, kind[1]));
    EXPECT_FALSE(writer->Commit());
  }
  EXPECT_EQ(TklMemoryClipboard::Global().Size(), 39u + 12u);
  EXPECT_FALSE(ClipboardVersionFiletyp::CreateReader("Ducting", 0));
  auto readerOpened = ClipboardVersionFiletyp::CreateReader("Design", 0);
  auto reader = readerOpened ? readerOpened.Take() : nullptr;
  ASSERT_TRUE(reader);
  std::int32_t value = 0;
  EXPECT_FALSE(reader->ReadInteger(5, value, 0));
  EXPECT_EQ(value, 'e');
  // The stream holds one record, so a second read has to fail.
  EXPECT_TRUE(reader->ReadInteger(5, value, 0));
}

TEST(TklMemoryClipboard, PastingAnEmptyClipboardFailsAtTheHeader) {
  // The global clipboard outlives a single test, so what another test left there must go first.
  TklMemoryClipboard::Global().Clear();
  EXPECT_FALSE(ClipboardVersionFiletyp::CreateReader("Design", 0));
}

TEST(TklMemoryClipboard, AWriterWithoutAStoreAnswersWhy) {
  const auto writer = ClipboardVersionFiletyp::CreateWriterOn(nullptr, 2, "Design");
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(writer.Reason().Text(), "Cannot write \"clipboard\".");
}

}  // namespace
