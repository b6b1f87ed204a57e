// A failed design load says why, in a reason beside its boolean result.

#include "DesignBytes.h"
#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

namespace arc_test_KestLoadReasonTest {
namespace {

namespace {

std::filesystem::path GoldenFile() { return TestDataFolder() / "three-part-design.k6z"; }

// The header is 39 bytes; the parts block and the part count follow, and the
// first part's block begins at byte 60.
constexpr std::size_t kHeaderSize = 39;
constexpr std::size_t kFirstPartOffset = 60;

// The ID is changed before the design is written, so the bytes stay well formed and only the ID's
// value can fail the load. With 0 the failure is reported at byte 60, where the part's block
// starts, not at the ID inside it.
Bytes WithFirstPartID(std::int32_t id) {
  TestDesign design;
  BuildThreePartDesign(design);
  design.GetPart(1)->SetID(id);
  return DesignBytes(design);
}

TEST(KestLoadReason, EveryFailedLoadSaysWhy) {
  const Bytes golden = FileBytes(GoldenFile());
  // The cases below cut this file at bytes 39 and 500 and change byte 39. The exact size stops the
  // test at once if the file is another one, since the offsets would then mean something else.
  ASSERT_EQ(golden.size(), 1065u);
  Bytes unmarked = golden;
  unmarked[kHeaderSize] &= 0xFE;  // the parts block's head loses its mark bit
  // For a cut file the offset equals the length that is left: 0, 39 or 500. A refused version is
  // reported at byte 15, with the number found as the detail. A wrong identifier gives the
  // identifier that was wanted as the detail, not the one found.
  const struct {
    const char* name;
    Bytes bytes;
    TklLoadFailure failure;
    std::uint64_t offset;
    std::string detail;
  } cases[] = {
      {"another kind", StreamBytes().Header("Ducting", 500).Get(), TklLoadFailure::WrongIdentifier, 0, "Design"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, TklLoadFailure::WrongIdentifier, 0,
       "Design"},
      {"newer version", StreamBytes().Header("Design", 501).Get(), TklLoadFailure::UnsupportedVersion, 15, "501"},
      {"negative version", StreamBytes().Header("Design", -1).Get(), TklLoadFailure::UnsupportedVersion, 15, "-1"},
      {"empty", Bytes{}, TklLoadFailure::Truncated, 0, ""},
      {"header only", Bytes(golden.begin(), golden.begin() + kHeaderSize), TklLoadFailure::Truncated, kHeaderSize, ""},
      {"cut inside a record", Bytes(golden.begin(), golden.begin() + 500), TklLoadFailure::Truncated, 500, ""},
      {"unmarked record head", unmarked, TklLoadFailure::DamagedRecord, kHeaderSize, ""},
      {"part ID 0", WithFirstPartID(0), TklLoadFailure::DamagedRecord, kFirstPartOffset, ""},
  };
  TemporaryFolder folder;
  const auto file = folder.Path() / "damaged.k6z";
  for (const auto& c : cases) {
    WriteFileBytes(file, c.bytes);
    TestDesign design;
    TklView view;
    const auto reasonResult = design.LoadFromFile(view, file);
    EXPECT_FALSE(reasonResult) << c.name;
    const TklLoadError reason = reasonResult.Reason();
    EXPECT_EQ(reason.Failure, c.failure) << c.name;
    EXPECT_EQ(reason.Offset, c.offset) << c.name;
    EXPECT_EQ(reason.Detail, c.detail) << c.name;
    EXPECT_EQ(reason.Subject, file.string()) << c.name;
    // Inserting says the same.
    TestDesign receiver;
    // The receiver already holds three parts, so the failure is met while inserting into a filled
    // design. Only the kind of failure is compared here.
    BuildThreePartDesign(receiver);
    const auto insertReasonResult = receiver.InsertFromFile(file);
    EXPECT_FALSE(insertReasonResult) << c.name;
    const TklLoadError insertReason = insertReasonResult.Reason();
    EXPECT_EQ(insertReason.Failure, c.failure) << c.name;
  }
}

TEST(KestLoadReason, AFileThatIsNotThereCannotBeOpened) {
  TemporaryFolder folder;
  const auto missing = folder.Path() / "missing.k6z";
  TestDesign design;
  TklView view;
  const auto reasonResult = design.LoadFromFile(view, missing);
  EXPECT_FALSE(reasonResult);
  const TklLoadError reason = reasonResult.Reason();
  EXPECT_EQ(reason.Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(reason.Text(), "Cannot open \"" + missing.string() + "\".");
}

TEST(KestLoadReason, ASnapshotOrClipboardNamesTheClipboard) {
  const Bytes golden = FileBytes(GoldenFile());
  // 100 bytes reach past the header and past byte 60, where the first part starts, so the load
  // gets beyond the header before the data ends. A stream has no path, so the text names the
  // clipboard where a file's path would stand.
  MemoryStream stream(Bytes(golden.begin(), golden.begin() + 100));
  TestDesign design;
  TklView view;
  const auto reasonResult = design.RestoreSnapshot(stream.Clipboard(), view);
  EXPECT_FALSE(reasonResult);
  const TklLoadError reason = reasonResult.Reason();
  EXPECT_EQ(reason.Failure, TklLoadFailure::Truncated);
  EXPECT_EQ(reason.Text(), "\"clipboard\" is truncated: it ends at byte 100.");
}

}  // namespace

}  // namespace
}  // namespace arc_test_KestLoadReasonTest
