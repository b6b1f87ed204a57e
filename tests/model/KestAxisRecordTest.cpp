/*
 * Checks how an axis is stored as a block in a design stream and read back. The block is written
 * through a clipboard and cut out behind the stream header, then placed after a header of chosen
 * version to be read. Reading either takes over all ten doubles or leaves the record as it was.
 */
#include "StreamBytes.h"
#include "model/KestAxisRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::size_t kHeaderBytes = 39;  // "Design" header

TqmAxisRec SampleAxis() {
  TqmAxisRec axis{};
  // Values such as 0.1, 10/3 and 1/7 have no exact binary form, so a detour through float or short
  // text would change them and be noticed.
  axis.MakeFromThreePoints({0.1, -2.5, 3e-7, 1}, {10.0 / 3.0, 4, 5, 1}, {1e10, -0.0, 7.25, 1}, 1.0 / 7.0);
  return axis;
}

Bytes AxisBlockBytes(const TqmAxisRec& axis) {
  TklMemoryClipboard clipboard(1000);
  auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  EXPECT_TRUE(writer);
  EXPECT_FALSE(KestAxisRecord::WriteToFile(axis, *writer));
  // The bytes are fetched only after Commit, which like the write call returns false on success.
  EXPECT_FALSE(writer->Commit());
  Bytes bytes = ClipboardBytes(clipboard);
  return Bytes(bytes.begin() + kHeaderBytes, bytes.end());
}

TEST(KestAxisRecord, TheBlockHasItsFixedLayout) {
  const TqmAxisRec axis = SampleAxis();
  const Bytes block = AxisBlockBytes(axis);
  // 9 opening bytes, ten fields of 16 (8 bytes ahead of each 8-byte double) and 9 closing bytes: 9
  // + 160 + 9 = 178.
  ASSERT_EQ(block.size(), 178u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 9), (Bytes{0x03, 0x01, 0x00, 0x00, 0x4C, 0x04, 0x00, 0x00, 0x01}));
  EXPECT_EQ(Bytes(block.begin() + 9, block.begin() + 17), (Bytes{0x0F, 0x08, 0x00, 0x00, 0x4D, 0x04, 0x00, 0x00}));
  double angle = 0.0;
  // Offset 17 is not aligned for a double, so the bytes are copied instead of read through a
  // pointer.
  std::memcpy(&angle, block.data() + 17, 8);
  EXPECT_EQ(angle, axis.AngleOffset);
  EXPECT_EQ(Bytes(block.end() - 25, block.end() - 17), (Bytes{0x0F, 0x08, 0x00, 0x00, 0x56, 0x04, 0x00, 0x00}));
  EXPECT_EQ(Bytes(block.end() - 9, block.end()), (Bytes{0x05, 0x01, 0x00, 0x00, 0x4C, 0x04, 0x00, 0x00, 0x01}));
}

TEST(KestAxisRecord, ReadingReproducesTheTenDoublesAndKeepsTheFlag) {
  const TqmAxisRec written = SampleAxis();
  StreamBytes stream;
  stream.Header("Design", 500).Append(AxisBlockBytes(written));
  MemoryStream memory(stream.Get());
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  TqmAxisRec read{};
  // Cleared beforehand, so that a read which marks the record as modified would show.
  read.SetModified(false);
  ASSERT_FALSE(KestAxisRecord::ReadFromFile(read, *reader));
  EXPECT_EQ(read.Start, written.Start);
  EXPECT_EQ(read.AxisPoint, written.AxisPoint);
  EXPECT_EQ(read.End, written.End);
  EXPECT_EQ(read.AngleOffset, written.AngleOffset);
  EXPECT_FALSE(read.IsModified());
}

TEST(KestAxisRecord, AStreamOlderThanTheFieldsKeepsTheValues) {
  StreamBytes stream;
  // The block is present, but version 399 predates its fields: the read succeeds and takes nothing
  // from it.
  stream.Header("Design", 399).Append(AxisBlockBytes(SampleAxis()));
  MemoryStream memory(stream.Get());
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  TqmAxisRec axis{};
  axis.MakeFromTwoPoints({1, 2, 3, 1}, {4, 5, 6, 1});
  const TqmAxisRec before = axis;
  ASSERT_FALSE(KestAxisRecord::ReadFromFile(axis, *reader));
  EXPECT_EQ(axis.Start, before.Start);
  EXPECT_EQ(axis.End, before.End);
  EXPECT_EQ(axis.AngleOffset, before.AngleOffset);
}

TEST(KestAxisRecord, AFailedReadLeavesTheRecordUntouched) {
  const Bytes block = AxisBlockBytes(SampleAxis());
  // The cuts fall after the opening, before the first double, inside the sixth field (bytes 89 to
  // 104), and one byte before the end. In the last case all ten doubles are there, so the record
  // may be changed only once the closing bytes have been read.
  for (std::size_t cut : {std::size_t{9}, std::size_t{17}, std::size_t{100}, block.size() - 1}) {
    StreamBytes stream;
    stream.Header("Design", 500).Append(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut)));
    MemoryStream memory(stream.Get());
    auto reader = memory.Reader("Design");
    ASSERT_TRUE(reader);
    TqmAxisRec axis{};
    axis.MakeFromTwoPoints({1, 2, 3, 1}, {4, 5, 6, 1});
    EXPECT_TRUE(KestAxisRecord::ReadFromFile(axis, *reader)) << cut;
    EXPECT_EQ(axis.Start, (TqmXYZArray{1, 2, 3})) << cut;
    EXPECT_EQ(axis.End, (TqmXYZArray{4, 5, 6})) << cut;
    EXPECT_EQ(axis.AngleOffset, 0.0) << cut;
  }
}

}  // namespace
