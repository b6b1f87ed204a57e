#include "common/ModuleEnvironment.h"
#include "drawing/KelDXFWriteStream.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TqmPointRec DxfPoint(double x, double y, double z) { return TqmPointRec{x, y, z, 1}; }

// The drawing's group pairs as (code, value), line ends taken off.
std::vector<std::pair<int, std::string>> DxfGroups(const std::string& text) {
  std::vector<std::pair<int, std::string>> groups;
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(std::stoi(lines[i]), lines[i + 1]);
  return groups;
}

int DxfEntities(const std::string& text, const std::string& kind) {
  int count = 0;
  for (const auto& [code, value] : DxfGroups(text)) count += code == 0 && value == kind;
  return count;
}

std::vector<std::string> DxfCoordinates(const std::string& text) {
  std::vector<std::string> values;
  for (const auto& [code, value] : DxfGroups(text)) {
    if (code >= 10 && code <= 33) values.push_back(value);
  }
  return values;
}

TqmPointListRec DxfFace(std::initializer_list<TqmPointRec> points) {
  TqmPointListRec face;
  face.InitPointList();
  for (const TqmPointRec& p : points) face.AddPointListPoint(p);
  return face;
}

}  // namespace

TEST(DXFWriteStream, StrokesBecomeLinesAndTheDrawingEndsProperly) {
  TklDXFWriteStream stream;
  stream.MoveTo(DxfPoint(0, 0, 0));
  stream.LineTo(DxfPoint(0.1, -2.5, 3));
  stream.LineTo(DxfPoint(1e6, 0, 0));
  stream.MoveTo(DxfPoint(7, 7, 7));
  const std::string text = stream.Text();
  EXPECT_EQ(stream.LineCount(), 2);
  EXPECT_EQ(DxfEntities(text, "LINE"), 2);
  EXPECT_EQ(DxfCoordinates(text),
            (std::vector<std::string>{"0", "0", "0", "0.1", "-2.5", "3", "0.1", "-2.5", "3", "1000000", "0", "0"}));
  const auto groups = DxfGroups(text);
  ASSERT_GE(groups.size(), 3u);
  EXPECT_EQ(groups[1], (std::pair<int, std::string>{2, "ENTITIES"}));
  EXPECT_EQ(groups.back(), (std::pair<int, std::string>{0, "EOF"}));
  EXPECT_EQ(text.find('\n') - 1, text.find("\r\n"));
}

TEST(DXFWriteStream, FacesAre3DFacesInFaceModeAndClosedOutlinesOtherwise) {
  const TqmPointListRec triangle = DxfFace({DxfPoint(0, 0, 0), DxfPoint(1, 0, 0), DxfPoint(0, 1, 0)});
  const TqmPointListRec square = DxfFace({DxfPoint(0, 0, 1), DxfPoint(1, 0, 1), DxfPoint(1, 1, 1), DxfPoint(0, 1, 1)});
  const TqmPointListRec pentagon =
      DxfFace({DxfPoint(0, 0, 0), DxfPoint(2, 0, 0), DxfPoint(3, 1, 0), DxfPoint(1, 2, 0), DxfPoint(-1, 1, 0)});
  struct Case {
    bool faces;
    int faces3D;
    int lines;
  };
  for (const Case& c : {Case{true, 2, 5}, Case{false, 0, 12}}) {
    TklDXFWriteStream stream(c.faces);
    stream.DrawFace(triangle);
    stream.DrawFace(square);
    stream.DrawFace(pentagon);
    const std::string text = stream.Text();
    EXPECT_EQ(DxfEntities(text, "3DFACE"), c.faces3D);
    EXPECT_EQ(DxfEntities(text, "LINE"), c.lines);
    if (c.faces) {
      // A triangle repeats its third corner as the fourth.
      const std::vector<std::string> values = DxfCoordinates(text);
      ASSERT_GE(values.size(), 12u);
      EXPECT_EQ((std::vector<std::string>(values.begin() + 6, values.begin() + 12)),
                (std::vector<std::string>{"0", "1", "0", "0", "1", "0"}));
    }
  }
}

TEST(DXFWriteStream, AnExclusiveFileIsNeverWrittenThroughAnExistingNameOrLink) {
  const TemporaryFolder temp;
  const std::filesystem::path& folder = temp.Path();
  const std::filesystem::path target = folder / "other.txt";
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, folder / "link.dxf");
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(folder / "link.dxf", "x"), TklDXFWriteStream::Outcome::Exists);
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(target, "x"), TklDXFWriteStream::Outcome::Exists);
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(folder / "new.dxf", "abc"), TklDXFWriteStream::Outcome::Written);
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(folder / "missing" / "new.dxf", "abc"),
            TklDXFWriteStream::Outcome::Failed);
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  // A save replaces the file whole and leaves no temporary beside it.
  EXPECT_FALSE(TklDXFWriteStream::SaveText(target, "new"));
  std::ifstream saved(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / "other.txt.~save"));
  EXPECT_TRUE(TklDXFWriteStream::SaveText(folder / "missing" / "x.dxf", "new"));
}

// A save that cannot be written to its end (here: past the size a process
// may write) keeps the old file whole and leaves no temporary beside it.
TEST(DXFWriteStream, AFailedSaveKeepsTheOldFile) {
  const TemporaryFolder temp;
  const std::filesystem::path target = temp.Path() / "drawing.dxf";
  std::ofstream(target, std::ios::binary) << "old drawing";
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{64, limit.rlim_max};
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool failed = TklDXFWriteStream::SaveText(target, std::string(1000, 'x'));
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(failed);
  std::ifstream kept(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old drawing");
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "drawing.dxf.~save"));
}
