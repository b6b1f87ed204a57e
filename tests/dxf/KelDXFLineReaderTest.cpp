#include "dxf/KelDXFLineReader.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct LineReaderCase {
  std::string Bytes;
  std::vector<std::string> Lines;
};

// A line read whole or seen in the bank: the same text, count and cut.
std::string ReadOne(TklDXFLineReader& reader, bool view) {
  std::string scratch;
  return view ? std::string(reader.ReadLineView(scratch)) : reader.ReadLine();
}

// Each line end, alone and split over the border of two banks, gives the
// same lines, numbers and positions whatever the bank size, read whole or
// seen in the bank: a bank of one byte reads as the file did byte by byte.
TEST(KelDXFLineReader, EveryLineEndGivesTheSameLinesInBanksOfAnySize) {
  const std::string bare = std::string("x\0y", 3);
  const LineReaderCase cases[] = {
      {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},
      {"A\r\n", {"A"}},
      {"A\r", {"A"}},
      {"\r\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"A\n\rB", {"A", "", "B"}},
      {"10\r\n 1.5 \r\n", {"10", " 1.5 "}},
      {bare + "\r\n", {bare}},
      {"", {}},
  };
  TemporaryFolder folder;
  const auto path = folder.Path() / "lines.dxf";
  for (const LineReaderCase& c : cases) {
    std::ofstream(path, std::ios::binary) << c.Bytes;
    for (std::size_t bank : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, TklDXFLineReader::kBankSize}) {
      for (const bool view : {false, true}) {
        TklDXFLineReader reader(path.string(), bank);
        std::vector<std::string> lines;
        while (!reader.AtEnd()) {
          lines.push_back(ReadOne(reader, view));
          EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
        }
        EXPECT_EQ(lines, c.Lines) << "bank " << bank << " view " << view;
        EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(c.Bytes.size())) << "bank " << bank;
        EXPECT_EQ(reader.FirstCutLine(), 0);
      }
    }
  }
}

// A line of exactly the limit is whole; one byte more is cut, the rest of
// it skipped up to its end, and the first cut line remembered.
TEST(KelDXFLineReader, ALineBeyondTheLimitIsCutAtTheLimitInBanksOfAnySize) {
  const std::string full(TklDXFLineReader::kLineLimit, 'L');
  TemporaryFolder folder;
  const auto path = folder.Path() / "long.dxf";
  std::ofstream(path, std::ios::binary) << full << "\r\n" << full << "MN\r\nnext\n" << full << "O\r";
  for (std::size_t bank : {std::size_t{7}, TklDXFLineReader::kBankSize, TklDXFLineReader::kLineLimit + 1,
                           4 * TklDXFLineReader::kLineLimit}) {
    for (const bool view : {false, true}) {
      TklDXFLineReader reader(path.string(), bank);
      EXPECT_EQ(ReadOne(reader, view), full);
      EXPECT_EQ(reader.FirstCutLine(), 0);
      EXPECT_EQ(ReadOne(reader, view), full);
      EXPECT_EQ(reader.FirstCutLine(), 2);
      EXPECT_EQ(ReadOne(reader, view), "next");
      EXPECT_EQ(ReadOne(reader, view), full);
      EXPECT_TRUE(reader.AtEnd());
      EXPECT_EQ(reader.FirstCutLine(), 2);
      EXPECT_EQ(reader.LineNumber(), 4);
    }
  }
}

// A pushed-back line comes first and is not counted again, as ReadLine gives it.
TEST(KelDXFLineReader, AViewedLineAfterAPushBackIsThePushedLine) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "push.dxf";
  std::ofstream(path, std::ios::binary) << "0\r\nLINE\r\n";
  TklDXFLineReader reader(path.string());
  std::string scratch;
  EXPECT_EQ(reader.ReadLineView(scratch), "0");
  reader.PushBackLine("0");
  EXPECT_EQ(reader.LineNumber(), 0);
  EXPECT_EQ(reader.ReadLineView(scratch), "0");
  EXPECT_EQ(reader.LineNumber(), 1);
  EXPECT_EQ(reader.ReadLineView(scratch), "LINE");
  EXPECT_EQ(reader.LineNumber(), 2);
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
