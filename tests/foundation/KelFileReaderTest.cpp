/*
 * These tests check two line readers that share a base class but split their input differently.
 * The banked binary reader loads the file in pieces and keeps line feeds that stand alone, while
 * the text reader drops empty lines and lines with a dollar sign. Both let lines be pushed back,
 * and those are read before the rest of the file. The fixture writes exact bytes to a temporary
 * file, which the reader then opens by name.
 */
#include "foundation/KelFileReader.h"
#include "foundation/KelFileException.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class KelFileReaderTest : public ::testing::Test {
 protected:
  // Binary mode keeps CR and LF as given. The stream is a temporary that closes at the end of its
  // statement, so the bytes are in the file before a reader opens it. Each call overwrites the
  // same file.
  std::string Write(const std::string& bytes) {
    const auto file = temp_.Path() / "input";
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  TemporaryFolder temp_;
};

// AtEnd is asked before each read, because reading past the end can throw.
std::vector<std::string> AllLines(TklFileReader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST_F(KelFileReaderTest, BinaryReaderEndsLinesAtCROrCRLFOnly) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"A\rB\r\nC", {"A", "B", "C"}},
      {"A\nB", {"A\nB"}},
      {"A\r", {"A"}},
      {"\r\r\n", {"", ""}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
      {"", {}},
  };
  // Tiny banks split a CRLF: with banks of 2, "A\rB\r\nC" is cut after the second CR, and the LF
  // must still not start a new line.
  for (const Case& c : cases)
    for (std::size_t bank : {std::size_t{1}, std::size_t{2}, TklBankedBinaryFileReader::kDefaultBankSize}) {
      TklBankedBinaryFileReader reader(Write(c.Bytes), bank);
      EXPECT_EQ(AllLines(reader), c.Lines) << "bank " << bank;
      // The position counts the line ends too, so it reaches the full file size.
      EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(c.Bytes.size()));
    }
}

TEST_F(KelFileReaderTest, PushedBackLinesComeFirstInTheOrderPushed) {
  TklBankedBinaryFileReader reader(Write("one\rtwo\rthree"));
  EXPECT_EQ(reader.PeekLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  reader.PushBackLine("p1");
  reader.PushBackLine("p2");
  EXPECT_EQ(reader.PushedBackCount(), 2);
  EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"p1", "p2", "three"}));
  EXPECT_EQ(reader.PeekLine(), "");
}

TEST_F(KelFileReaderTest, AMissingFileCannotBeOpened) {
  EXPECT_THROW(TklBankedBinaryFileReader((temp_.Path() / "absent").string()), EkxFileOpenFailedException);
  // A folder exists but cannot be read as a file, and gives the same exception as a missing one.
  EXPECT_THROW(TklBankedBinaryFileReader(temp_.Path().string()), EkxFileOpenFailedException);
}

TEST_F(KelFileReaderTest, ProgressIsToldInStepsOfAHundredBytes) {
  struct Recorder : TklProgressReceiver {
    void SetProgressTotal(std::int64_t total) override { Total = total; }
    void SetProgressPosition(std::int64_t position) override { Positions.push_back(position); }
    std::int64_t Total = -1;
    std::vector<std::int64_t> Positions;
  } recorder;
  const std::string line(60, 'x');
  TklBankedBinaryFileReader reader(Write(line + "\r" + line + "\r" + line + "\r" + line));
  reader.SetProgressReceiver(&recorder);
  AllLines(reader);
  // Four lines of 60 and three CRs make 243. The positions expected below fit the line text alone,
  // 60, 120, 180 and 240, where 60 and 180 reach no new hundred.
  EXPECT_EQ(recorder.Total, 243);
  // Told at once, then each time a new hundred is passed: 120 and 240.
  EXPECT_EQ(recorder.Positions, (std::vector<std::int64_t>{0, 120, 240}));
}

}  // namespace

namespace {

TEST_F(KelFileReaderTest, TextReaderSkipsEmptyAndDollarLines) {
  // CR, LF and CRLF all end a line here, and a dollar sign anywhere drops the whole line, so
  // "second" follows "first".
  TklTextFileReader reader(Write("first\r\n\r\nkeep $ out\nsecond\r$\n\n\n"));
  EXPECT_EQ(reader.PeekLine(), "first");
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "second");
  // Only empty and "$" lines are left: that is the end.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW(reader.ReadLine(), EkxFileReadFailedException);
  // Lines pushed back after the end make the reader readable again, until they are used up.
  reader.PushBackLine("a");
  reader.PushBackLine("b");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "a");
  EXPECT_EQ(reader.ReadLine(), "b");
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand, this time as
  // EkxFileReadException.
  try {
    reader.ReadLine();
    FAIL() << "read past the end";
  } catch (const EkxFileReadException& error) {
    EXPECT_STREQ(error.what(), "File read failed");
  }
}

TEST_F(KelFileReaderTest, TextReaderRefusesAMissingFile) {
  EXPECT_THROW(TklTextFileReader((temp_.Path() / "absent").string()), EkxFileOpenFailedException);
}

}  // namespace
