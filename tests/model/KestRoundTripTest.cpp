/*
 * Checks that what the version file writers put out reads back unchanged, through a file on disk
 * and through the in-memory clipboard. The same WriteAll and ReadAll run over both kinds of
 * storage, so the two byte streams can be compared with each other and the values with kValues.
 * Read, write and commit calls answer true when they fail, which is why they are chained with ||
 * and wrapped in EXPECT_FALSE. Class records go through a process-wide class registry, so the
 * tests that use it call RegisterStoredThing first.
 */
#include "StreamBytes.h"
#include "common/ModuleEnvironment.h"
#include "model/KelClassTags.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace {

// The program registers no class; the tests register this one.
class TklStoredThing : public TklEventObject {};
// Shows up again as the byte 77 in the expected class begin record, so a change here means a
// change to classBegin as well. The registry test also needs the next number, 78, to stay
// unregistered.
constexpr std::int32_t kStoredThingTag = 77;

// The registry outlives a single test, and gtest can run the tests alone or in another order, so
// each test that needs the class calls this. The check keeps a later call from registering the tag
// a second time.
void RegisterStoredThing() {
  if (!TklClassTags::IsTagRegistered(kStoredThingTag)) TklClassTags::Register<TklStoredThing>(kStoredThingTag);
}

// One value of every record type.
struct Values {
  // The defaults differ from kValues in each field, so a read that leaves a field untouched shows
  // up in the comparison. The order of the fields counts too, as kValues is filled by position.
  std::uint8_t Byte = 0;
  std::int32_t Integer = 0;
  std::int32_t ID = 0;
  std::int32_t Longint = 0;
  double Float = 0.0;
  std::string String;
  bool Boolean = false;
  std::int32_t Type20 = 0;
  std::int32_t Type22 = 0;
  // Compared as an address: a reader has to give back the very type_info object that typeid names
  // here.
  const std::type_info* Class = nullptr;
  bool operator==(const Values&) const = default;
};

const Values kValues{0xFE, -123456, 42, std::numeric_limits<std::int32_t>::min(), -1.0 / 3.0, "Bögen \"links\"",
                     true, 0x7FFFFFFF, -7, &typeid(TklStoredThing)};

// Stops at the first call that fails and then answers true. The tags 1 to 10 and the block number
// 300 have to stay in step with ReadAll, and the byte offsets checked below count on the class
// pair coming last before the end block.
bool WriteAll(VersionFiletyp& writer, const Values& values) {
  return writer.WriteBeginBlock(300) || writer.WriteByte(1, values.Byte) || writer.WriteInteger(2, values.Integer) ||
         writer.WriteID(3, values.ID) || writer.WriteLongint(4, values.Longint) || writer.WriteFloat(5, values.Float) ||
         writer.WriteString(6, values.String) || writer.WriteBoolean(7, values.Boolean) ||
         writer.WriteIntegerAsType20(8, values.Type20) || writer.WriteIntegerAsType22(9, values.Type22) ||
         writer.WriteClassBegin(10, *values.Class) || writer.WriteClassEnd(10, *values.Class) ||
         writer.WriteEndBlock(300);
}

// A class begin record read as a new object, and its end record.
bool ReadThing(VersionFiletyp& reader, const std::type_info*& cls) {
  // A null object or one of another class becomes a failure, in the same true-on-failure sense as
  // the reader's calls. The class handed out comes from the end record, not from the object, which
  // is freed on return.
  std::unique_ptr<TklEventObject> thing;
  if (reader.ReadObject(10, thing) || !dynamic_cast<TklStoredThing*>(thing.get())) return true;
  return reader.ReadClassEnd(10, cls);
}

bool ReadAll(VersionFiletyp& reader, Values& values) {
  return reader.ReadBeginBlock(300) || reader.ReadByte(1, values.Byte, 0) || reader.ReadInteger(2, values.Integer, 0) ||
         reader.ReadID(3, values.ID, 0) || reader.ReadLongint(4, values.Longint, 0) ||
         reader.ReadFloat(5, values.Float, 0) || reader.ReadString(6, values.String, 0) ||
         reader.ReadBoolean(7, values.Boolean, 0) || reader.ReadIntegerAsType20(8, values.Type20, 0) ||
         reader.ReadIntegerAsType22(9, values.Type22, 0) || ReadThing(reader, values.Class) ||
         reader.ReadEndBlock(300);
}

// The bytes are fetched while the writer still exists, so it is Commit, not the writer's end, that
// has to have put them on the clipboard.
Bytes WriteToClipboard(TklMemoryClipboard& clipboard, const Values& values) {
  auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  EXPECT_TRUE(writer);
  // A writer that did not open is already reported by the line above; the && only keeps it from
  // being dereferenced. gtest's ASSERT macros cannot stand here, since the function returns a
  // value.
  EXPECT_FALSE(writer && (WriteAll(*writer, values) || writer->Commit()));
  return ClipboardBytes(clipboard);
}

Bytes WriteToFile(const std::filesystem::path& file, const Values& values) {
  auto writerOpened = VersionFiletyp::CreateWriter(file, 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  EXPECT_TRUE(writer);
  EXPECT_FALSE(writer && (WriteAll(*writer, values) || writer->Commit()));
  return FileBytes(file);
}

TEST(KestRoundTrip, EveryRecordTypeReadsBackThroughAFileAndTheClipboardWithIdenticalBytes) {
  RegisterStoredThing();
  TemporaryFolder folder;
  const auto file = folder.Path() / "all.k6z";
  TklMemoryClipboard clipboard(50000);

  const Bytes fileBytes = WriteToFile(file, kValues);
  const Bytes clipboardBytes = WriteToClipboard(clipboard, kValues);
  EXPECT_EQ(fileBytes, clipboardBytes);
  // Header, two block records, byte, five integers, float, string, boolean,
  // two class records.
  EXPECT_EQ(fileBytes.size(), 39u + 2 * 9 + 9 + 5 * 12 + 16 + (9 + kValues.String.size()) + 9 + 2 * 16);
  // The class begin record: class tag 77 at depth 2.
  const Bytes classBegin{0x19, 8, 0, 0, 10, 0, 0, 0, 77, 0, 0, 0, 2, 0, 0, 0};
  // Counted from the end: the end block takes 9 bytes and the class end 16, together 25, and the
  // class begin takes the 16 before them, so it starts 41 bytes before the end.
  EXPECT_EQ(Bytes(fileBytes.end() - 41, fileBytes.end() - 25), classBegin);

  Values fromFile, fromClipboard;
  auto fileReaderOpened = VersionFiletyp::CreateReader(file, 0, "Design");
  auto fileReader = fileReaderOpened ? fileReaderOpened.Take() : nullptr;
  auto clipboardReader =
      ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 0, "Design");
  ASSERT_TRUE(fileReader && clipboardReader);
  EXPECT_EQ(fileReader->GetFileName(), file);
  EXPECT_FALSE(ReadAll(*fileReader, fromFile));
  EXPECT_FALSE(ReadAll(*clipboardReader.Value(), fromClipboard));
  EXPECT_EQ(fromFile, kValues);
  EXPECT_EQ(fromClipboard, kValues);

  // Written again from what was read, the bytes are the same.
  TklMemoryClipboard again(50000);
  EXPECT_EQ(WriteToClipboard(again, fromFile), fileBytes);
}

// The bits are compared because == takes -0.0 and 0.0 for the same number. 1e-310 is subnormal, so
// flushing it to zero would show.
TEST(KestRoundTrip, FloatsKeepEveryBit) {
  const double values[] = {0.0, -0.0, 1e-310, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(), 3.141592653589793};
  for (double value : values) {
    TklMemoryClipboard clipboard(100);
    {
      // The inner block ends the writer before a reader opens the same clipboard.
      auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "F");
      auto writer = writerOpened ? writerOpened.Take() : nullptr;
      ASSERT_TRUE(writer);
      EXPECT_FALSE(writer->WriteFloat(1, value));
      EXPECT_FALSE(writer->Commit());
    }
    auto readerOpened = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 0, "F");
    auto reader = readerOpened ? readerOpened.Take() : nullptr;
    ASSERT_TRUE(reader);
    // None of the values is 99.0, so a read that stores nothing cannot pass.
    double read = 99.0;
    EXPECT_FALSE(reader->ReadFloat(1, read, 0));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value));
  }
}

}  // namespace

namespace {

TEST(KestClassRecords, OnlyRegisteredClassesAreWrittenAndRead) {
  RegisterStoredThing();
  class Unregistered : public TklEventObject {};
  TklMemoryClipboard clipboard(100);
  {
    auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "D");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    ASSERT_TRUE(writer);
    // True is the refusal. It must leave the depth at 0 and the writer usable, so that Commit
    // still succeeds.
    EXPECT_TRUE(writer->WriteClassBegin(1, typeid(Unregistered)));
    EXPECT_EQ(writer->GetDepth(), 0);
    EXPECT_FALSE(writer->Commit());
    // 33 bytes plus the one letter of the name, just as the 39 above is 33 plus the six letters of
    // "Design".
    EXPECT_EQ(clipboard.Size(), 34u);  // the header alone
  }
  // A class record whose class tag nobody registered.
  Bytes payload(8);
  // The payload is the class tag followed by the depth, as in classBegin above; the depth keeps
  // the vector's 0.
  KestRecord::PutInt32(payload.data(), 9999);
  MemoryStream memory(StreamBytes().Header("D", 500).Record(KestRecordType::ClassBegin, 1, payload).Get());
  auto reader = memory.Reader("D");
  ASSERT_TRUE(reader);
  std::unique_ptr<TklEventObject> object;
  EXPECT_TRUE(reader->ReadObject(1, object));
  EXPECT_FALSE(object);
}

TEST(KestClassRecords, TheRegistryFindsTheFirstItemOfATagOrClass) {
  RegisterStoredThing();
  EXPECT_EQ(TklClassTags::TagOfClass(typeid(TklStoredThing)), kStoredThingTag);
  // The lookup goes by exact class: being the base of a registered class gives no tag.
  EXPECT_EQ(TklClassTags::TagOfClass(typeid(TklEventObject)), std::nullopt);
  EXPECT_EQ(&TklClassTags::ClassOfTag(kStoredThingTag)->Class(), &typeid(TklStoredThing));
  EXPECT_FALSE(TklClassTags::IsTagRegistered(kStoredThingTag + 1));
  EXPECT_TRUE(TklClassTags::Global().HasClass(typeid(TklStoredThing)));
  auto thing = TklClassTags::ClassOfTag(kStoredThingTag)->CreateInstance();
  EXPECT_TRUE(dynamic_cast<TklStoredThing*>(thing.get()));
}

}  // namespace
