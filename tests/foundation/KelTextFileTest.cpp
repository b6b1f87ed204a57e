/*
 * Runs the text file functions on real files in a temporary folder. A call answers true on
 * failure, and the error code passed along is sticky: once it is set, later reads and writes do
 * nothing until AssignTextFile clears it. Written text reaches the target only when CloseTextFile
 * succeeds, so an error or a forgotten close keeps the old file. The tests therefore compare raw
 * bytes and count the folder's entries as well as checking results.
 */
#include "foundation/KelTextFile.h"

#include "common/ModuleEnvironment.h"
#include "common/SaveTemporaries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace arc_test_KelTextFileTest {
namespace {

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps the line breaks as stored. Text mode on Windows would turn CR LF into LF and
  // hide what was written.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The unnamed stream is closed at the end of this statement, so the bytes are in the file before
  // the next call opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

class KelTextFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> ReadAll(bool dataLines) {
    TklTextFile f;
    int err = 0;
    AssignTextFile(f, file_, err);
    EXPECT_FALSE(OpenTextFileForReading(f, err));
    std::vector<std::string> lines;
    std::string line;
    while (!(dataLines ? ReadTextFileDataLine(f, line, err) : ReadTextFileLine(f, line, err))) lines.push_back(line);
    // The loop can only end through a failed read, so the end of the file shows up as an I/O
    // error. The close then answers true because that error is still set.
    EXPECT_EQ(err, TextFileIOError);
    EXPECT_TRUE(CloseTextFile(f, err));
    return lines;
  }

  // Declared before file_, whose initialiser uses the folder; members are built in the order of
  // declaration.
  TemporaryFolder folder_;
  std::filesystem::path file_ = folder_.Path() / "lines.txt";
};

TEST_F(KelTextFileTest, WrittenLinesEndWithCrLfAndReadBackUnchanged) {
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, file_, err);
  EXPECT_FALSE(OpenTextFileForWriting(f, err));
  EXPECT_FALSE(WriteTextFileLine(f, "Title: one", err));
  // No break is added here, so this text and the next line join into "x = 1.5".
  EXPECT_FALSE(WriteTextFileString(f, "x = ", err));
  EXPECT_FALSE(WriteTextFileLine(f, "1.5", err));
  EXPECT_FALSE(WriteTextFileLine(f, "", err));
  EXPECT_FALSE(CloseTextFile(f, err));
  EXPECT_EQ(ReadBytes(file_), "Title: one\r\nx = 1.5\r\n\r\n");
  EXPECT_EQ(ReadAll(false), (std::vector<std::string>{"Title: one", "x = 1.5", ""}));
}

TEST_F(KelTextFileTest, LinesEndAtCrLfLfOrCrAndTheLastNeedsNoBreak) {
  WriteBytes(file_, "a\r\nb\nc\rd");
  EXPECT_EQ(ReadAll(false), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(KelTextFileTest, DataLinesSkipBlankLinesAndLinesHoldingADollar) {
  // A dollar anywhere drops the whole line: "half $ way" is skipped, not shortened to "half".
  WriteBytes(file_, "\r\n$ comment\r\nfirst\r\nhalf $ way\r\n\r\nsecond\r\n");
  EXPECT_EQ(ReadAll(true), (std::vector<std::string>{"first", "second"}));
}

TEST_F(KelTextFileTest, ReadingPastTheEndFailsOnceAndThenDoesNothing) {
  WriteBytes(file_, "only\r\n");
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, file_, err);
  ASSERT_FALSE(OpenTextFileForReading(f, err));
  std::string line;
  EXPECT_FALSE(ReadTextFileLine(f, line, err));
  EXPECT_EQ(line, "only");
  // The end is already reported after the last good read, before any read has failed.
  EXPECT_TRUE(TextFileAtEnd(f));
  EXPECT_TRUE(ReadTextFileLine(f, line, err));
  EXPECT_EQ(err, TextFileIOError);
  // The error from the previous read is still set, so this read returns at once and leaves the
  // line as it is.
  line = "kept";
  EXPECT_TRUE(ReadTextFileLine(f, line, err));
  EXPECT_EQ(line, "kept");
  // The close itself works, but the result reports the earlier end of file.
  EXPECT_TRUE(CloseTextFile(f, err));
  EXPECT_EQ(err, TextFileIOError);
}

TEST_F(KelTextFileTest, AMissingFileFailsToOpenAndLaterCallsDoNothing) {
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, folder_.Path() / "missing.txt", err);
  EXPECT_TRUE(OpenTextFileForReading(f, err));
  EXPECT_EQ(err, TextFileOpenError);
  std::string line = "kept";
  EXPECT_TRUE(ReadTextFileLine(f, line, err));
  EXPECT_EQ(line, "kept");
  EXPECT_TRUE(CloseTextFile(f, err));
  EXPECT_EQ(err, TextFileOpenError);
  // Assigning again starts afresh.
  AssignTextFile(f, file_, err);
  EXPECT_EQ(err, 0);
}

TEST_F(KelTextFileTest, AFailedSaveLeavesTheOldFileInPlace) {
  WriteBytes(file_, "good\r\n");
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, file_, err);
  ASSERT_FALSE(OpenTextFileForWriting(f, err));
  EXPECT_FALSE(WriteTextFileLine(f, "half", err));
  err = TextFileIOError;  // as a failed write would leave it
  EXPECT_TRUE(WriteTextFileLine(f, "never", err));
  // Closing with an error set gives up the new text, although "half" was written without trouble.
  EXPECT_TRUE(CloseTextFile(f, err));
  EXPECT_EQ(ReadBytes(file_), "good\r\n");
  // The one entry is the target itself, so no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(KelTextFileTest, AFileNeverClosedIsNotSaved) {
  WriteBytes(file_, "good\r\n");
  {
    // The file object goes out of scope without a close. That alone must discard the text and the
    // temporary file.
    TklTextFile f;
    int err = 0;
    AssignTextFile(f, file_, err);
    ASSERT_FALSE(OpenTextFileForWriting(f, err));
    EXPECT_FALSE(WriteTextFileLine(f, "abandoned", err));
  }
  EXPECT_EQ(ReadBytes(file_), "good\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// A link or file planted where a save once wrote its temporary file (a
// settings file's "AkPro_Config.dat.saving") is never written through.
TEST(KelTextFileSave, WritesOnlyItsOwnTemporaryFile) {
  // The callback performs one complete save. It ignores the results in between because err carries
  // any failure on to the close, which decides the outcome.
  ExpectSavesWriteOnlyTheirOwnFiles("AkPro_Config.dat", ".saving", [](const std::filesystem::path& target) {
    TklTextFile f;
    int err = 0;
    AssignTextFile(f, target, err);
    OpenTextFileForWriting(f, err);
    WriteTextFileLine(f, "Report Indent = 4", err);
    WriteTextFileString(f, "tail", err);
    if (CloseTextFile(f, err)) return TklResult<>(TklLoadError::CannotWriteFile(target.string(), {}));
    return TklResult<>();
  });
}

TEST_F(KelTextFileTest, WritingIntoAMissingFolderFailsToOpen) {
  TklTextFile f;
  int err = 0;
  // The missing folder is not created, and the failure already shows at the open, not at the first
  // write.
  AssignTextFile(f, folder_.Path() / "no folder" / "x.txt", err);
  EXPECT_TRUE(OpenTextFileForWriting(f, err));
  EXPECT_EQ(err, TextFileOpenError);
  EXPECT_TRUE(WriteTextFileLine(f, "x", err));
  EXPECT_EQ(err, TextFileOpenError);
}

TEST_F(KelTextFileTest, ProbingTellsWhetherAFileCanBeRead) {
  EXPECT_FALSE(ProbeTextFileByName(file_));
  // An empty file counts as readable, while a folder does not.
  WriteBytes(file_, "");
  EXPECT_TRUE(ProbeTextFileByName(file_));
  EXPECT_FALSE(ProbeTextFileByName(folder_.Path()));
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, file_, err);
  EXPECT_TRUE(ProbeTextFile(f));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelTextFileTest
