/*
 * Checks the record format of version files, both as bytes and through the readers and writers. A
 * stream starts with header records for kind, version and header value, followed by tagged records
 * that a reader searches forward only. Reads and writes return true on failure, which is why
 * success is tested with EXPECT_FALSE. Most tests build a stream in memory, open a reader on it
 * and look at the value, the depth or the refusal. The last one compares a reader on disk with one
 * in memory over the same records.
 */
#include "StreamBytes.h"
#include "common/ModuleEnvironment.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Type = KestRecordType;

Bytes WrittenToClipboard(const std::string& identifier, const std::function<void(VersionFiletyp&)>& write) {
  TklMemoryClipboard clipboard(1000);
  {
    // The inner scope ends the writer before the clipboard's bytes are taken, and the clipboard is
    // declared outside it because the writer works on it. The 2 is the header value, which shows
    // up under tag -3 in the written header.
    auto writerOpened =
        ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, identifier);
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    EXPECT_TRUE(writer);
    if (writer) {
      write(*writer);
      EXPECT_FALSE(writer->Commit());
    }
  }
  return ClipboardBytes(clipboard);
}

TEST(KestVersionFile, TheHeaderOfADesignStreamIsByteExact) {
  const Bytes bytes = WrittenToClipboard("Design", [](VersionFiletyp& writer) {
    // The block is left open on purpose: the depth stays 1, and the Commit in WrittenToClipboard
    // still reports no failure.
    EXPECT_FALSE(writer.WriteBeginBlock(300));
    EXPECT_EQ(writer.GetDepth(), 1);
  });
  // Each record has an eight-byte head: the type with bit 0 set, the payload size, two unused
  // bytes and the tag, low byte first. An integer has type 8, so its head starts with 0x09 and
  // 0x04. The tags -1, -2 and -3 carry the kind with its length byte, the version 500 (F4 01) and
  // the header value 2, in 15 + 12 + 12 = 39 bytes. Then block 300 (2C 01) begins.
  const Bytes expected{0x11, 0x07, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x44, 0x65, 0x73, 0x69, 0x67, 0x6E,  //
                       0x09, 0x04, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xF4, 0x01, 0x00, 0x00,                    //
                       0x09, 0x04, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00,                    //
                       0x03, 0x01, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x01};
  EXPECT_EQ(bytes, expected);
}

TEST(KestVersionFile, AReaderChecksKindAndVersion) {
  struct Case {
    const char* Name;
    Bytes Stream;
    const char* Identifier;
    bool Opens;
  };
  // The kind must match exactly, in case and in length, and versions from 0 to 500 are accepted
  // with both ends included. Records in front of the header are passed over, but a header that
  // lacks its value under tag -3 is refused.
  const Case cases[] = {
      {"same kind", StreamBytes().Header("Ducting", 500).Get(), "Ducting", true},
      {"Ducting read as Design", StreamBytes().Header("Ducting", 500).Get(), "Design", false},
      {"kind differing in case", StreamBytes().Header("ducting", 500).Get(), "Ducting", false},
      {"longer kind", StreamBytes().Header("Ductings", 500).Get(), "Ducting", false},
      {"version 501", StreamBytes().Header("Ducting", 501).Get(), "Ducting", false},
      {"version 300", StreamBytes().Header("Ducting", 300).Get(), "Ducting", true},
      {"version 0", StreamBytes().Header("Ducting", 0).Get(), "Ducting", true},
      {"negative version", StreamBytes().Header("Ducting", -1).Get(), "Ducting", false},
      {"a record before the header", StreamBytes().Int(Type::Integer, 77, 1).Header("Ducting", 500).Get(), "Ducting",
       true},
      {"no header value", StreamBytes().String(-1, "Ducting").Int(Type::Integer, -2, 500).Get(), "Ducting", false},
      {"empty", Bytes{}, "Ducting", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryStream stream(c.Stream);
    // A refused stream gives a null reader, not one that fails later.
    EXPECT_EQ(stream.Reader(c.Identifier) != nullptr, c.Opens);
  }
}

TEST(KestVersionFile, AReaderKeepsTheHeaderValueAndVersionOfItsStream) {
  MemoryStream stream(StreamBytes().Header("Ducting", 420, 7).Get());
  auto reader = stream.Reader("Ducting");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetHeaderValue(), 7);
  EXPECT_EQ(reader->GetVersion(), 420);
  EXPECT_EQ(reader->GetFileName(), std::filesystem::path());
}

// Each refusal is a failure that leaves the caller's variable as it was.
TEST(KestVersionFile, RefusedReadsLeaveTheVariableUnchanged) {
  const Bytes stream = StreamBytes()
                           .Header("Design", 500)
                           .Int(Type::Integer, 10, 5)
                           .Int(Type::IntegerAsType20, 11, 6)
                           .Record(Type::Float, 12, Bytes(8, 0x40))
                           .Int(Type::Integer, 13, 8)
                           .Int(Type::Integer, 14, 9)
                           .Get();
  struct Case {
    const char* Name;
    std::function<bool(VersionFiletyp&, std::int32_t&)> Read;
  };
  const Case cases[] = {
      {"type 8 read as type 20", [](VersionFiletyp& r, std::int32_t& v) { return r.ReadIntegerAsType20(10, v, 0); }},
      {"type 20 read as type 8", [](VersionFiletyp& r, std::int32_t& v) { return r.ReadInteger(11, v, 0); }},
      {"integer from an 8-byte record", [](VersionFiletyp& r, std::int32_t& v) { return r.ReadInteger(12, v, 0); }},
      {"fields out of order",
       [](VersionFiletyp& r, std::int32_t& v) {
         // Looking for tag 14 passes over the record of tag 13. The reader does not go back, so
         // the read of 13 that follows fails although the stream holds it.
         std::int32_t later = 0;
         EXPECT_FALSE(r.ReadInteger(14, later, 0));
         return r.ReadInteger(13, v, 0);
       }},
      {"a tag that is not there", [](VersionFiletyp& r, std::int32_t& v) { return r.ReadInteger(99, v, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryStream memory(stream);
    auto reader = memory.Reader("Design");
    ASSERT_TRUE(reader);
    // A value that is none of those in the stream, so that a partial or mistaken store would show.
    std::int32_t variable = -42;
    EXPECT_TRUE(c.Read(*reader, variable));
    EXPECT_EQ(variable, -42);
  }
}

TEST(KestVersionFile, AFieldNewerThanTheStreamKeepsItsDefaultAndConsumesNothing) {
  MemoryStream memory(StreamBytes().Header("Design", 300).Int(Type::Integer, 20, 3).Get());
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetVersion(), 300);
  double axis = 1.25;
  // The field needs version 400 and the stream has 300, so the read succeeds without searching for
  // tag 21. A search would have run past tag 20, and the next read would then fail.
  EXPECT_FALSE(reader->ReadFloat(21, axis, 400));
  EXPECT_EQ(axis, 1.25);
  std::int32_t next = 0;
  // A minimum equal to the stream's version still counts as present, so this field is read from
  // its record.
  EXPECT_FALSE(reader->ReadInteger(20, next, 300));
  EXPECT_EQ(next, 3);
}

TEST(KestVersionFile, ReadEndBlockPassesOverRecordsItWasNotAskedFor) {
  const Bytes stream = WrittenToClipboard("Design", [](VersionFiletyp& writer) {
    EXPECT_FALSE(writer.WriteBeginBlock(300));
    EXPECT_FALSE(writer.WriteInteger(301, 4));
    EXPECT_FALSE(writer.WriteString(302, "written by a newer writer"));
    // A nested block inside the part that is passed over: its end record must not be taken for the
    // end of block 300.
    EXPECT_FALSE(writer.WriteBeginBlock(303));
    EXPECT_FALSE(writer.WriteFloat(304, 2.5));
    EXPECT_FALSE(writer.WriteEndBlock(303));
    EXPECT_FALSE(writer.WriteEndBlock(300));
    EXPECT_FALSE(writer.WriteInteger(400, 8));
    EXPECT_EQ(writer.GetDepth(), 0);
  });
  MemoryStream memory(stream);
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  std::int32_t value = 0;
  EXPECT_FALSE(reader->ReadBeginBlock(300));
  EXPECT_FALSE(reader->ReadInteger(301, value, 0));
  // Only tag 301 was read, so this call passes over the string and the whole of block 303 before
  // it reaches its own end. Had it stopped early, the depth checked at the end would not be 0.
  EXPECT_FALSE(reader->ReadEndBlock(300));
  EXPECT_FALSE(reader->ReadInteger(400, value, 0));
  EXPECT_EQ(value, 8);
  EXPECT_EQ(reader->GetDepth(), 0);
}

TEST(KestVersionFile, ReadIDAddsTheReadersOffset) {
  MemoryStream memory(StreamBytes().Header("Design", 500).Int(Type::Integer, 101, 3).Get());
  auto reader = memory.Reader("Design", 7);
  ASSERT_TRUE(reader);
  std::int32_t id = 0;
  EXPECT_FALSE(reader->ReadID(101, id, 0));
  // The stored 3 plus the reader's offset of 7.
  EXPECT_EQ(id, 10);
  // A field newer than the stream keeps its default, offset all the same.
  std::int32_t newer = 1;
  EXPECT_FALSE(reader->ReadID(102, newer, 501));
  EXPECT_EQ(newer, 8);
}

TEST(KestVersionFile, StringsUpTo254CharactersReadBackAndLongerOnesAreRefused) {
  // The payload size is a single byte, so at most 255, and one byte of the payload is the length
  // of the string. That leaves 254 characters.
  const std::string longest(254, 'x');
  const Bytes stream = WrittenToClipboard("Design", [&](VersionFiletyp& writer) {
    EXPECT_FALSE(writer.WriteString(1, ""));
    EXPECT_FALSE(writer.WriteString(2, longest));
    // 255 characters would need 256 payload bytes: nothing is written.
    EXPECT_TRUE(writer.WriteString(3, std::string(255, 'y')));
    EXPECT_FALSE(writer.WriteInteger(4, 1));
  });
  // The header, an empty string (payload 1), 254 characters (payload 255), the integer.
  EXPECT_EQ(stream.size(), 39u + (8 + 1) + (8 + 255) + (8 + 4));
  // Index 39 is the first byte after the header, and the byte after it is the payload size: 1 for
  // the empty string, just its length byte. That record takes 9 bytes, so the next size is at 39 +
  // 9 + 1.
  EXPECT_EQ(stream[39 + 1], 1);
  EXPECT_EQ(stream[39 + 9 + 1], 255);

  MemoryStream memory(stream);
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  // Starts out filled, so that an empty string read from the stream can be told from a variable
  // left alone.
  std::string empty = "default", text;
  std::int32_t last = 0;
  EXPECT_FALSE(reader->ReadString(1, empty, 0));
  EXPECT_FALSE(reader->ReadString(2, text, 0));
  EXPECT_FALSE(reader->ReadInteger(4, last, 0));
  EXPECT_EQ(empty, "");
  EXPECT_EQ(text, longest);
  EXPECT_EQ(last, 1);

  // A payload of 255 bytes cannot be skipped.
  MemoryStream skipping(stream);
  auto skipper = skipping.Reader("Design");
  ASSERT_TRUE(skipper);
  // The reader above took this same record when it asked for tag 2. The limit concerns passing
  // over a record, not reading it.
  EXPECT_TRUE(skipper->ReadInteger(4, last, 0));
}

TEST(KestVersionFile, StringRecordsOfAnySizeReadWithoutReachingPastTheirPayload) {
  struct Case {
    const char* Name;
    Bytes Payload;
    std::string Expected;
  };
  // The text is as long as the smaller of the length byte and the bytes after it. A length of 200
  // with two characters gives "ab", and a length of 1 with three gives "a". None of these counts
  // as a failure.
  const Case cases[] = {
      {"no payload", {}, ""},
      {"length as written", {3, 'a', 'b', 'c'}, "abc"},
      {"length byte claims more than is there", {200, 'a', 'b'}, "ab"},
      {"payload beyond the length byte", {1, 'a', 'b', 'c'}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryStream memory(StreamBytes().Header("Design", 500).Record(Type::String, 5, c.Payload).Get());
    auto reader = memory.Reader("Design");
    ASSERT_TRUE(reader);
    std::string text = "default";
    EXPECT_FALSE(reader->ReadString(5, text, 0));
    EXPECT_EQ(text, c.Expected);
  }
}

TEST(KestVersionFile, TheUnusedHeadBytesAreIgnoredOnInputAndZeroOnOutput) {
  Bytes payload(4);
  KestRecord::PutInt32(payload.data(), 12);
  // The last argument fills the two unused head bytes with 0xAB; the read below must still find
  // tag 6 and its 12.
  MemoryStream memory(StreamBytes().Header("Design", 500).Record(Type::Integer, 6, payload, 0xAB).Get());
  auto reader = memory.Reader("Design");
  ASSERT_TRUE(reader);
  std::int32_t value = 0;
  EXPECT_FALSE(reader->ReadInteger(6, value, 0));
  EXPECT_EQ(value, 12);

  const Bytes written =
      WrittenToClipboard("Design", [&](VersionFiletyp& writer) { EXPECT_FALSE(writer.WriteInteger(6, value)); });
  // The last 12 bytes are the integer record alone: a head of 8 and a payload of 4.
  EXPECT_EQ(Bytes(written.end() - 12, written.end()),
            (Bytes{0x09, 0x04, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00}));
}

TEST(KestVersionFile, DamagedRecordsEndTheReadWithAFailure) {
  struct Case {
    const char* Name;
    Bytes Tail;
  };
  // The first tail is a complete integer record for tag 7 apart from bit 0 of its head. The second
  // has 5 of the 8 head bytes, and the third promises 4 bytes of payload but holds 2.
  const Case cases[] = {
      {"head with bit 0 clear", {0x08, 0x04, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}},
      {"head cut short", {0x09, 0x04, 0, 0, 7}},
      {"payload cut short", {0x09, 0x04, 0, 0, 7, 0, 0, 0, 1, 0}},
      {"unskippable record before the field", StreamBytes().Record(Type::String, 9, Bytes(255, 0)).Get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MemoryStream memory(StreamBytes().Header("Design", 500).Append(c.Tail).Get());
    auto reader = memory.Reader("Design");
    ASSERT_TRUE(reader);
    std::int32_t value = 5;
    EXPECT_TRUE(reader->ReadInteger(7, value, 0));
    EXPECT_EQ(value, 5);
  }
}

// One record of every kind a reader takes from memory, each kind also under
// another tag first (skipped), then a damaged or cut-off record.
StreamBytes& AppendEveryFixedRecord(StreamBytes& stream, std::int32_t n) {
  // The number n changes the contents but not the sizes, so a call with 0 is enough to measure the
  // records. The byte under tag 30 is not asked for later, which makes the reader pass over it on
  // the way to tag 3.
  Bytes half(8);
  KestRecord::PutUInt64(half.data(), std::bit_cast<std::uint64_t>(n * 0.5));
  return stream.Record(Type::BeginBlock, 2, {1})
      .Record(Type::Byte, 30, {7})
      .Record(Type::Byte, 3, {static_cast<std::uint8_t>(n)})
      .Int(Type::Integer, 4, n)
      .Int(Type::Longint, 5, -n)
      .Record(Type::Float, 6, half)
      .Record(Type::Boolean, 7, {static_cast<std::uint8_t>(n % 3)})
      .Int(Type::IntegerAsType20, 8, n)
      .Int(Type::IntegerAsType22, 9, n)
      .Int(Type::Integer, 10, n)
      .Record(Type::EndBlock, 2, {1});
}

// What each read gave, and where it left the reader, as text; offsets count
// from the first of the records.
std::vector<std::string> ReadEveryFixedRecord(VersionFiletyp& reader, std::uint64_t first) {
  std::vector<std::string> log;
  // An offset in front of the first record wraps around in the unsigned subtraction; the cast
  // turns it back into a small negative number. Relative offsets let streams with different
  // padding be compared.
  const auto at = [first](std::uint64_t offset) { return std::to_string(static_cast<std::int64_t>(offset - first)); };
  const auto note = [&](bool failed, const std::string& value) {
    log.push_back(std::to_string(failed) + " " + value + " @" + at(reader.ReadOffset()) + " from " +
                  at(reader.LastRecordOffset()) + " depth " + std::to_string(reader.GetDepth()));
    // Turns the failure flag round, so that the chain of && below stops at the first read that
    // fails and the log ends there.
    return !failed;
  };
  std::uint8_t byte = 9;
  std::int32_t integer = -1;
  std::int32_t longint = -1;
  double half = -1;
  bool boolean = false;
  std::int32_t type20 = -1;
  std::int32_t type22 = -1;
  std::int32_t id = -1;
  std::int32_t later = -1;
  (void)(note(reader.ReadBeginBlock(2), "") && note(reader.ReadByte(3, byte, 0), std::to_string(byte)) &&
         note(reader.ReadInteger(4, integer, 0), std::to_string(integer)) &&
         note(reader.ReadLongint(5, longint, 0), std::to_string(longint)) &&
         note(reader.ReadFiniteFloat(6, half, 0), std::to_string(half)) &&
         note(reader.ReadBoolean(7, boolean, 0), std::to_string(boolean)) &&
         note(reader.ReadIntegerAsType20(8, type20, 0), std::to_string(type20)) &&
         note(reader.ReadIntegerAsType22(9, type22, 0), std::to_string(type22)) &&
         note(reader.ReadInteger(11, later, 501), std::to_string(later)) &&
         note(reader.ReadID(10, id, 0), std::to_string(id)) && note(reader.ReadEndBlock(2), "") &&
         note(reader.ReadInteger(12, integer, 0), std::to_string(integer)));
  // Taken after the chain has stopped, so the logs also compare how reading ended: the kind of
  // failure, its place and its detail.
  const TklLoadError failure = reader.ReadFailure();
  log.push_back("failure " + std::to_string(static_cast<int>(failure.Failure)) + " at " + at(failure.Offset) + " " +
                failure.Detail);
  return log;
}

// A disk file is read through a window, its records mostly taken straight
// from memory: every read gives what the clipboard's reader gives over the
// same bytes, wherever the window's end cuts the records, and whatever ends
// the stream.
TEST(KestVersionFile, ADiskReaderReadsAsTheClipboardReaderWhereverItsWindowEnds) {
  TemporaryFolder folder;
  const auto file = folder.Path() / "window.k6z";
  StreamBytes one;
  // Used only for its size, which is how far the window's end is moved through the records.
  const Bytes round = AppendEveryFixedRecord(one, 0).Get();
  struct Ending {
    const char* Name;
    Bytes Tail;
  };
  const Ending endings[] = {
      {"no last integer", {}},
      {"a last integer", StreamBytes().Int(Type::Integer, 12, 77).Get()},
      {"a last integer of another type", StreamBytes().Int(Type::IntegerAsType20, 12, 77).Get()},
      {"a last integer of another size", StreamBytes().Record(Type::Integer, 12, {1, 2}).Get()},
      {"a last integer cut short", {0x09, 0x04, 0, 0, 12, 0, 0, 0, 1, 0}},
  };
  for (const Ending& ending : endings) {
    // Skipped pads before the records; the same records and ending read
    // from memory give what every read from disk must give.
    const auto streamWithPads = [&](std::size_t pads) {
      StreamBytes stream;
      stream.Header("Design", 500);
      const StreamBytes pad = StreamBytes().Record(Type::String, 50, Bytes(200, 0));
      // A full pad takes 8 + 200 = 208 bytes, and the final record takes its own head of 8 plus
      // the remainder. For 500 pads that is two full records (416) and one of 8 + 84, so the
      // padding is 8 bytes longer than asked for. No payload exceeds 207 bytes, short enough to be
      // passed over.
      for (std::size_t k = 0; k < pads / 208; ++k) stream.Append(pad.Get());
      stream.Record(Type::String, 50, Bytes(pads % 208, 0));
      const std::uint64_t first = stream.Get().size();
      AppendEveryFixedRecord(stream, 1000).Append(ending.Tail);
      return std::make_pair(stream.Get(), first);
    };
    const auto [bytes, first] = streamWithPads(0);
    MemoryStream memory(bytes);
    auto fromMemory = memory.Reader("Design", 3);
    ASSERT_TRUE(fromMemory);
    const std::vector<std::string> expected = ReadEveryFixedRecord(*fromMemory, first);
    // Twelve reads and the failure line. As the chain stops at a failure, 13 entries prove that
    // the first eleven reads succeeded and only the last one may have failed.
    ASSERT_EQ(expected.size(), 13u);
    // The window's end falls the shift into the records, every third byte
    // of them in turn (into a head, between head and payload, into a
    // payload); with the records read whole, only the ending differs.
    const std::size_t step = &ending == endings ? 3 : round.size();
    for (std::size_t shift = 0; shift <= round.size(); shift += step) {
      SCOPED_TRACE(std::string(ending.Name) + ", shifted " + std::to_string(shift));
      const std::size_t header = StreamBytes().Header("Design", 500).Get().size();
      // The 8 makes up for the head of the final pad record, so the records start exactly shift
      // bytes before the window's end, as the next line asserts.
      const auto [padded, start] = streamWithPads(MemoryBanktyp::kReadWindow - shift - header - 8);
      ASSERT_EQ(start + shift, MemoryBanktyp::kReadWindow);
      {
        // The scope closes the file, and so flushes it, before the reader opens it. Truncating
        // removes the longer stream of an earlier round.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(padded.data()), static_cast<std::streamsize>(padded.size()));
      }
      auto fromDiskOpened = VersionFiletyp::CreateReader(file, 3, "Design");
      auto fromDisk = fromDiskOpened ? fromDiskOpened.Take() : nullptr;
      ASSERT_TRUE(fromDisk);
      EXPECT_EQ(ReadEveryFixedRecord(*fromDisk, start), expected);
    }
  }
}
}  // namespace
