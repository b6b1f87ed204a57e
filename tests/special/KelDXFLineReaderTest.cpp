#include "special/KelDXFLineReader.h"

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

// Each line end, alone and split over the border of two banks, gives the
// same lines, numbers and positions whatever the bank size: a bank of one
// byte reads as the file did byte by byte.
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
    for (std::size_t bank : {std::size_t{1}, std::size_t{2}, std::size_t{3}, TklDXFLineReader::kBankSize}) {
      TklDXFLineReader reader(path.string(), bank);
      std::vector<std::string> lines;
      while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
        EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
      }
      EXPECT_EQ(lines, c.Lines) << "bank " << bank;
      EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(c.Bytes.size())) << "bank " << bank;
      EXPECT_EQ(reader.FirstCutLine(), 0);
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
  for (std::size_t bank : {std::size_t{7}, TklDXFLineReader::kBankSize, TklDXFLineReader::kLineLimit + 1}) {
    TklDXFLineReader reader(path.string(), bank);
    EXPECT_EQ(reader.ReadLine(), full);
    EXPECT_EQ(reader.FirstCutLine(), 0);
    EXPECT_EQ(reader.ReadLine(), full);
    EXPECT_EQ(reader.FirstCutLine(), 2);
    EXPECT_EQ(reader.ReadLine(), "next");
    EXPECT_EQ(reader.ReadLine(), full);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.FirstCutLine(), 2);
  }
}

}  // namespace
