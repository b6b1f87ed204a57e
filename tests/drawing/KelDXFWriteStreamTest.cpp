#include "common/ModuleEnvironment.h"
#include "common/SaveTemporaries.h"
#include "common/EzdxfGeometry.h"
#include "common/EzdxfReadBack.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelDXFWriteStream.h"
#include "drawing/KelPolygon.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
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
  using Claim = TklDXFWriteStream::Claim;
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(folder / "link.dxf", "x").Value(), Claim::NameTaken);
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(target, "x").Value(), Claim::NameTaken);
  EXPECT_EQ(TklDXFWriteStream::CreateExclusive(folder / "new.dxf", "abc").Value(), Claim::Written);
  const std::filesystem::path noFolder = folder / "missing" / "new.dxf";
  const TklResult<Claim> failed = TklDXFWriteStream::CreateExclusive(noFolder, "abc");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(failed.Reason().Subject, noFolder.string());
  EXPECT_EQ(failed.Reason().Detail, std::make_error_code(std::errc::no_such_file_or_directory).message());
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  // A save replaces the file whole and leaves no temporary beside it.
  EXPECT_TRUE(TklDXFWriteStream::SaveText(target, "new").Ok());
  std::ifstream saved(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "new");
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".~save"), std::string::npos) << entry.path();
  // A missing folder: the reason names the file and the system's words.
  const TklResult<> missing = TklDXFWriteStream::SaveText(folder / "missing" / "x.dxf", "new");
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Reason().Text(),
            "Cannot write \"" + (folder / "missing" / "x.dxf").string() + "\": No such file or directory.");
}

// A DXF written over keeps its permission bits, a new one gets the user's
// normal ones, and nothing planted beside it is written through.
TEST(DXFWriteStream, ASaveKeepsTheBitsOfTheFileItReplacesAndWritesOnlyItsOwnFiles) {
  ExpectSavesWriteOnlyTheirOwnFiles("drawing.dxf", ".~save", [](const std::filesystem::path& target) {
    return TklDXFWriteStream::SaveText(target, "0\r\nEOF\r\n");
  });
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
  const TklResult<> saved = TklDXFWriteStream::SaveText(target, std::string(1000, 'x'));
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved.Ok());
  EXPECT_EQ(saved.Reason().Text(), "Cannot write \"" + target.string() + "\": File too large.");
  std::ifstream kept(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old drawing");
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
    EXPECT_EQ(entry.path().filename(), "drawing.dxf");
}

namespace {

std::unique_ptr<TklPolygon> DxfOutline(std::initializer_list<TqmPointRec> points) {
  auto polygon = std::make_unique<TklPolygon>();
  for (const TqmPointRec& p : points) polygon->AddPoint(p);
  return polygon;
}

// Draws a pattern-like drawing: a closed outline on "Profile", a run of
// strokes closing on itself on "Seam" and an open line on "Radial".
void DxfDrawPattern(TklDXFWriteStream& stream, double dx) {
  const double a = 0.1 + dx, b = 123.456789012345 + dx;
  {
    TklLayerScope profile(stream, "Profile");
    stream.DrawPolygon(DxfOutline({DxfPoint(a, 0.3, 0), DxfPoint(b, 0.3, 0), DxfPoint(b, 77.7, 0)}).release(), false);
  }
  {
    TklLayerScope seam(stream, "Seam");
    stream.MoveTo(DxfPoint(a, 1, 0));
    stream.LineTo(DxfPoint(a + 1, 1, 0));
    stream.LineTo(DxfPoint(a + 1, 2, 0));
    stream.LineTo(DxfPoint(a, 1, 0));
  }
  TklLayerScope radial(stream, "Radial");
  stream.DrawLine(DxfPoint(a, 5, 0), DxfPoint(a, 6, 0));
}

}  // namespace

TEST(DXFWriteStream, PolylinesLayersBlocksAndUnitsReadBackInAnIndependentReader) {
  TemporaryFolder folder;
  struct Case {
    bool polylines, blocks;
    int outlines;
  } cases[] = {{true, false, 2}, {false, false, 0}, {true, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.polylines) + std::to_string(c.blocks));
    TklDXFWriteStream stream;
    stream.SetPolylines(c.polylines);
    stream.SetInsertUnits(TklDXFWriteStream::InsertUnitsOf("mm"));
    for (int part = 0; part < 2; ++part) {
      if (c.blocks) stream.BeginBlock(part == 0 ? "Pattern-1" : "Pattern-1");  // the same name twice
      DxfDrawPattern(stream, part * 500.0);
      if (c.blocks) stream.EndBlock();
    }
    const std::filesystem::path file = folder.Path() / "pattern.dxf";
    ASSERT_TRUE(TklDXFWriteStream::SaveText(file, stream.Text()).Ok());
    const EzdxfDrawing read = ReadWithEzdxf(file);
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(read.InsertUnits, 4);
    EXPECT_EQ(read.Measurement, 1);
    EXPECT_EQ(read.AuditErrors, 0);
    EXPECT_EQ(read.AuditFixes, 0);
    std::map<std::string, int> kinds;
    for (const EzdxfEntity& e : read.Entities) ++kinds[e.Kind + " " + e.Layer];
    if (c.polylines) {
      EXPECT_EQ(kinds["POLYLINE Profile"], 2);
      EXPECT_EQ(kinds["POLYLINE Seam"], 2);
      EXPECT_EQ(kinds["LINE Radial"], 2);
      // Each outline closed, its points exactly the ones drawn.
      int checked = 0;
      for (const EzdxfEntity& e : read.Entities) {
        if (e.Kind != "POLYLINE" || e.Layer != "Profile") continue;
        EXPECT_TRUE(e.Closed);
        ASSERT_EQ(e.VertexCount(), 3);
        const double dx = checked++ * 500.0;
        EXPECT_NEAR(e.Coordinates[0], 0.1 + dx, 1e-9);
        EXPECT_NEAR(e.Coordinates[3], 123.456789012345 + dx, 1e-9);
        EXPECT_NEAR(e.Coordinates[7], 77.7, 1e-9);
      }
      EXPECT_EQ(checked, 2);
      for (const EzdxfEntity& e : read.Entities) {
        if (e.Layer != "Seam") continue;
        EXPECT_TRUE(e.Closed) << "a run ending where it began is closed";
      }
    } else {
      // Lines only: three for each outline, three for each run, one radial.
      EXPECT_EQ(kinds["LINE Profile"], 6);
      EXPECT_EQ(kinds["LINE Seam"], 6);
      EXPECT_EQ(kinds["LINE Radial"], 2);
      EXPECT_EQ(stream.PolylineCount(), 0);
    }
    // Blocks: one block per part, both inserted, their names kept apart.
    const std::string text = stream.Text();
    EXPECT_EQ(DxfEntities(text, "INSERT"), c.blocks ? 2 : 0);
    EXPECT_EQ(text.find("Pattern-1_2") != std::string::npos, c.blocks);
  }
}

TEST(DXFWriteStream, WithoutLayersUnitsOrPolylinesTheOutputIsTheLinesAsBefore) {
  TklDXFWriteStream stream;
  stream.MoveTo(DxfPoint(0, 0, 0));
  stream.LineTo(DxfPoint(1, 0, 0));
  const std::string text = stream.Text();
  EXPECT_EQ(text.rfind("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n", 0), 0u);
  EXPECT_EQ(DxfEntities(text, "LINE"), 1);
}

namespace {

// Strokes, a polygon and faces with repeated points: a stroke of length 0,
// one shorter than the tolerance, a polygon repeating two corners and its
// first at the end, a quadrilateral with two corners in one (a triangle),
// and a face narrowed to a line.
void DxfDrawRepeats(TklCADStream& stream) {
  TklLayerScope layer(stream, "Repeats");
  stream.MoveTo(DxfPoint(0, 0, 0));
  stream.LineTo(DxfPoint(0, 0, 0));
  stream.LineTo(DxfPoint(10, 0, 0));
  stream.LineTo(DxfPoint(10, 1e-12, 0));
  stream.LineTo(DxfPoint(10, 10, 0));
  stream.DrawPolygon(DxfOutline({DxfPoint(20, 0, 0), DxfPoint(20, 0, 0), DxfPoint(30, 0, 0), DxfPoint(30, 5, 0),
                                 DxfPoint(30, 5, 0), DxfPoint(20, 0, 0)})
                         .release(),
                     false);
  stream.DrawFace(DxfFace({DxfPoint(0, 0, 5), DxfPoint(4, 0, 5), DxfPoint(4, 0, 5), DxfPoint(0, 3, 5)}));
  stream.DrawFace(DxfFace({DxfPoint(0, 0, 9), DxfPoint(0, 0, 9), DxfPoint(0, 0, 9), DxfPoint(7, 0, 9)}));
}

}  // namespace

// No form writes what has no length: no LINE of length 0, no polyline
// vertex repeated, no face corner repeated (but the triangle's fourth); a
// block's polylines have an owner, so the independent reader's audit finds
// nothing to fix; and the segments are those drawn.
TEST(DXFWriteStream, NoFormWritesWhatHasNoLengthAndTheAuditFindsNothing) {
  TemporaryFolder folder;
  struct Case {
    const char* name;
    bool faces, polylines, blocks;
    std::map<std::string, int> kinds;
  } cases[] = {
      // Strokes 2, polygon 3, triangle 3, the narrowed face 1.
      {"lines", false, false, false, {{"LINE", 9}}},
      {"polylines", false, true, false, {{"POLYLINE", 2}, {"LINE", 4}}},
      {"blocks", false, true, true, {{"POLYLINE", 4}, {"LINE", 8}}},
      {"faces", true, false, false, {{"3DFACE", 1}, {"LINE", 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TklDXFWriteStream stream(c.faces);
    stream.SetPolylines(c.polylines);
    stream.SetInsertUnits(TklDXFWriteStream::InsertUnitsOf("mm"));
    DrawnGeometry drawn(c.faces);
    // Blocks: the drawing twice, in two blocks of the same name.
    for (int block = 0; block < (c.blocks ? 2 : 1); ++block) {
      if (c.blocks) stream.BeginBlock("Part");
      DxfDrawRepeats(stream);
      DxfDrawRepeats(drawn);
      if (c.blocks) stream.EndBlock();
    }
    const std::filesystem::path file = folder.Path() / (std::string(c.name) + ".dxf");
    ASSERT_TRUE(TklDXFWriteStream::SaveText(file, stream.Text()).Ok());
    const EzdxfDrawing read = ReadWithEzdxf(file);
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(EzdxfFaults(read), std::vector<std::string>{});
    std::map<std::string, int> kinds;
    for (const EzdxfEntity& e : read.Entities) ++kinds[e.Kind];
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(EzdxfSegmentDifferences(drawn.AllSegments(), EzdxfSegments(read)), std::vector<std::string>{});
    EXPECT_EQ(read.InsertUnits, 4);
  }
}

// Points exactly the tolerance (1e-9) apart are one; a little further
// apart, two.
TEST(DXFWriteStream, PointsAreOneUpToTheToleranceApart) {
  for (const auto& [step, lines] : {std::pair{1e-9, 0}, std::pair{1.5e-9, 1}}) {
    TklDXFWriteStream stream;
    stream.MoveTo(DxfPoint(0, 0, 0));
    stream.LineTo(DxfPoint(step, 0, 0));
    EXPECT_EQ(stream.LineCount(), lines) << step;
  }
}
