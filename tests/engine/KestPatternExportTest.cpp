/*
 * Runs the pattern export end to end and compares what reaches the file with what the same parts
 * draw. DXF output is read back through ReadWithEzdxf and held against the closed outlines a
 * collecting stream gathers from the parts, so that geometry is not typed in by hand; X-Y text is
 * compared with literal lines. Small parts with known corners take the place of developed ducts
 * where exact output matters. The point form of TklStream and the process's file size limit are
 * shared state, so the tests that change them put them back.
 */
#include "SettingScope.h"

#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelDXFWriteStream.h"
#include "drawing/KelPolygon.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "engine/KestPatternExport.h"
#include "foundation/KelStream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <sstream>

namespace {

std::unique_ptr<DuctPartyp> ExportRoundDuct(double length, double diameter) {
  auto part = DuctPartyp::CreateDefault();
  // The third point minus the second is how far the finish is moved off the axis; repeating the
  // second point keeps the duct straight.
  part->GetConduit().SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{length, 0, 0}, TqmXYZArray{length, 0, 0}});
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  return part;
}

// A layout part whose content is a closed square on "Profile" and an open
// line on "Seam".
class ExportSquarePart : public LayoutPartyp {
 public:
  explicit ExportSquarePart(double side) : side_(side) {}
  void DrawContent(TklCADStream& stream) override {
    {
      // The inner braces end this layer before "Seam" is opened, so the two layers do not nest.
      TklLayerScope profile(stream, "Profile");
      auto square = std::make_unique<TklPolygon>();
      // Only the first element names its type; the braced ones after it take std::pair<double,
      // double> from it. The first corner is not repeated, as the polygon is expected to close
      // itself.
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side_, 0.0}, {side_, side_}, {0.0, side_}})
        square->AddPoint(TqmPointRec{x, y, 0, 1});
      stream.DrawPolygon(square.release(), false);
    }
    TklLayerScope seam(stream, "Seam");
    stream.DrawLine(TqmPointRec{0, 0, 0, 1}, TqmPointRec{side_, side_, 0, 1});
  }

 private:
  double side_;
};

// A layout part whose content is one closed outline on "Profile", drawn
// as a polygon or as a run of strokes, corners repeats and all.
class ExportCornersPart : public LayoutPartyp {
 public:
  ExportCornersPart(std::vector<std::pair<double, double>> corners, bool strokes)
      : corners_(std::move(corners)), strokes_(strokes) {}
  void DrawContent(TklCADStream& stream) override {
    TklLayerScope profile(stream, "Profile");
    // Strokes are drawn just as listed and no closing one is added, so a run is closed only where
    // the case repeats its first corner at the end. The list must not be empty, since front() is
    // read.
    if (strokes_) {
      stream.MoveTo(TqmPointRec{corners_.front().first, corners_.front().second, 0, 1});
      for (std::size_t i = 1; i < corners_.size(); ++i)
        stream.LineTo(TqmPointRec{corners_[i].first, corners_[i].second, 0, 1});
      return;
    }
    auto polygon = std::make_unique<TklPolygon>();
    for (const auto& [x, y] : corners_) polygon->AddPoint(TqmPointRec{x, y, 0, 1});
    stream.DrawPolygon(polygon.release(), false);
  }

 private:
  std::vector<std::pair<double, double>> corners_;
  bool strokes_;
};

// The X-Y file read back: per outline the "x, y" lines between the part's
// name and the empty line, the closing line included.
std::vector<std::vector<std::string>> XYOutlinesOfFile(const std::filesystem::path& file) {
  // Binary mode leaves the line ends untouched; getline splits at LF, so the CR stays as the last
  // character and can be checked.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::vector<std::string>> outlines;
  std::vector<std::string> current;
  // Set once and not reset, so only the first line of the file counts as a name. This fits files
  // of one part: a second part's name would be taken for a point.
  bool named = false;
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "every line ends in CR LF";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!named) {
      named = true;  // the part's name
    } else if (line.empty()) {
      outlines.push_back(std::move(current));
      // A moved-from vector has no promised content; clearing it makes sure the next outline
      // starts empty.
      current.clear();
    } else {
      current.push_back(line);
    }
  }
  // Points left over here mean that the last outline was not followed by its empty line.
  EXPECT_TRUE(current.empty());
  return outlines;
}

// The report's point form for the test, back as it was however it ends.
class PointFormScope {
 public:
  // The old values are read in the initializer list, before the body overwrites them. Turning the
  // custom form off gives the plain "x, y" lines that the expected text uses.
  explicit PointFormScope(int decimals)
      : customizes_(TklStream::CustomizesPoint2D()), decimals_(TklStream::ReportDecimals()) {
    TklStream::SetCustomizesPoint2D(false);
    TklStream::SetReportDecimals(decimals);
  }
  ~PointFormScope() {
    TklStream::SetCustomizesPoint2D(customizes_);
    TklStream::SetReportDecimals(decimals_);
  }
  // A copy would restore the settings a second time, perhaps after someone else had changed them.
  PointFormScope(const PointFormScope&) = delete;
  PointFormScope& operator=(const PointFormScope&) = delete;

 private:
  bool customizes_;
  int decimals_;
};

std::vector<TklOutlineCollectStream::OutlineRec> ClosedOutlines(const std::vector<Partyp*>& parts) {
  std::vector<TklOutlineCollectStream::OutlineRec> closed;
  for (Partyp* part : parts) {
    // A fresh stream for each part keeps the result in part order and, within a part, in the
    // stream's order; ExpectOutlinesReadBack compares by index and relies on this.
    TklOutlineCollectStream stream;
    // What the export writes of the part: a pattern piece developed at the
    // global net angle while that is in use.
    LayoutPartyp::DrawPartForOutput(*part, stream);
    for (const auto& outline : stream.Outlines())
      if (outline.Closed) closed.push_back(outline);
  }
  return closed;
}

// Every developed closed outline comes back as a closed polyline on its
// layer with its points within 1e-9.
void ExpectOutlinesReadBack(const std::vector<Partyp*>& parts, const EzdxfDrawing& read) {
  const auto developed = ClosedOutlines(parts);
  // Without this check a layout that develops nothing would pass, as the loop below would compare
  // nothing.
  ASSERT_FALSE(developed.empty());
  std::vector<const EzdxfEntity*> polylines;
  for (const EzdxfEntity& e : read.Entities)
    if (e.Kind == "POLYLINE" && e.Closed) polylines.push_back(&e);
  // Outlines are paired by position, so the counts must agree before either list is indexed. The
  // same holds for the vertex counts further down.
  ASSERT_EQ(polylines.size(), developed.size());
  for (std::size_t i = 0; i < developed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(polylines[i]->Layer, developed[i].Layer);
    ASSERT_EQ(polylines[i]->VertexCount(), static_cast<int>(developed[i].Points.size()));
    for (int v = 0; v < polylines[i]->VertexCount(); ++v) {
      const TqmPointRec& p = developed[i].Points[static_cast<std::size_t>(v)];
      // Coordinates is one flat list with three numbers to a vertex: vertex 2 is at 6, 7 and 8.
      EXPECT_NEAR(polylines[i]->Coordinates[3 * v], p.X, 1e-9);
      EXPECT_NEAR(polylines[i]->Coordinates[3 * v + 1], p.Y, 1e-9);
      EXPECT_NEAR(polylines[i]->Coordinates[3 * v + 2], p.Z, 1e-9);
    }
  }
}

}  // namespace

TEST(PatternExport, DevelopedDuctPatternsReadBackClosedOnTheirLayersAndMoveWithTheirParts) {
  TemporaryFolder folder;
  auto ducts = std::make_unique<Ductsetyp>();
  ducts->AddPart(ExportRoundDuct(200, 100));
  ducts->AddPart(ExportRoundDuct(300, 80));
  auto layout = PatternAssemblytyp::CreateForParts(ducts.get(), {ducts->GetDuctPart(1), ducts->GetDuctPart(2)});
  const std::vector<Partyp*> parts = TklPatternExport::PartsOf(*layout);
  ASSERT_EQ(parts.size(), 2u);
  const std::filesystem::path file = folder.Path() / "patterns.dxf";

  ASSERT_TRUE(TklPatternExport::SaveDXF(file, parts).Ok());
  EzdxfDrawing read = ReadWithEzdxf(file);
  ASSERT_EQ(read.Error, "");
  EXPECT_EQ(read.InsertUnits, 4);
  ExpectOutlinesReadBack(parts, read);
  const auto before = ClosedOutlines({parts[0]});

  // Moving a part moves its outlines by exactly that much.
  auto* first = static_cast<TransformedPartyp*>(parts[0]);
  TqmMatrixRec shift;
  // The shift is multiplied onto the present matrix, not set in its place, so whatever placement
  // the part already had is kept and the difference is the shift alone.
  first->SetMatrix(first->GetMatrix().Multiply(shift.MakeTranslationXYZ(1000, 500, 0)));
  ASSERT_TRUE(TklPatternExport::SaveDXF(file, parts).Ok());
  read = ReadWithEzdxf(file);
  ASSERT_EQ(read.Error, "");
  ExpectOutlinesReadBack(parts, read);
  const auto after = ClosedOutlines({parts[0]});
  ASSERT_EQ(after.size(), before.size());
  // One point is enough for the amount of the move; the call above has already compared every
  // closed outline in the file with the moved parts.
  EXPECT_NEAR(after[0].Points[0].X - before[0].Points[0].X, 1000, 1e-9);
  EXPECT_NEAR(after[0].Points[0].Y - before[0].Points[0].Y, 500, 1e-9);

  // Blocks: one per part, the drawing the same once inserted.
  BooleanSettingScope blocks("DXF_BLOCKS", true);
  ASSERT_TRUE(TklPatternExport::SaveDXF(file, parts).Ok());
  read = ReadWithEzdxf(file);
  ASSERT_EQ(read.Error, "");
  // The expectation is the same as without blocks, so layers, order and placed coordinates must
  // all survive the insertion.
  ExpectOutlinesReadBack(parts, read);
}

TEST(PatternExport, WithoutPolylinesEveryOutlineIsLines) {
  TemporaryFolder folder;
  LayoutAssemblytyp layout;
  layout.AddPart(std::make_unique<ExportSquarePart>(10));
  BooleanSettingScope polylines("DXF_POLYLINES", false);
  const std::filesystem::path file = folder.Path() / "lines.dxf";
  ASSERT_TRUE(TklPatternExport::SaveDXF(file, TklPatternExport::PartsOf(layout)).Ok());
  const EzdxfDrawing read = ReadWithEzdxf(file);
  ASSERT_EQ(read.Error, "");
  int profile = 0, seam = 0;
  for (const EzdxfEntity& e : read.Entities) {
    EXPECT_EQ(e.Kind, "LINE");
    // The comparison adds 1 when it holds and 0 when it does not.
    profile += e.Layer == "Profile";
    seam += e.Layer == "Seam";
  }
  // Four corners give four lines because the side from the last corner back to the first is
  // written as well; the open seam adds one of its own.
  EXPECT_EQ(profile, 4);
  EXPECT_EQ(seam, 1);
}

TEST(PatternExport, XYTextListsEachClosedOutlineClosedAgainInThe2DPointForm) {
  LayoutAssemblytyp layout;
  layout.AddPart(std::make_unique<ExportSquarePart>(10));
  layout.AddPart(std::make_unique<ExportSquarePart>(2.5));
  auto* second = static_cast<TransformedPartyp*>(layout.GetPart(2));
  TqmMatrixRec shift;
  // The square of side 2.5 is moved by 20 along X, so its corners lie at X 20 and 22.5 in the
  // expected text.
  second->SetMatrix(shift.MakeTranslationXYZ(20, 0, 0));
  // PointFormScope turns the custom form off and does not keep the format string, so the three
  // settings are saved by hand. No ASSERT may come between the changes and their restoring, as its
  // early return would leave them changed for later tests.
  const bool customizes = TklStream::CustomizesPoint2D();
  const std::string format = TklStream::Point2DFormat();
  const int decimals = TklStream::ReportDecimals();
  TklStream::SetCustomizesPoint2D(true);
  TklStream::SetPoint2DFormat("X=<X> Y=<Y>");
  TklStream::SetReportDecimals(3);
  const std::string text = TklPatternExport::XYText(TklPatternExport::PartsOf(layout));
  TklStream::SetCustomizesPoint2D(customizes);
  TklStream::SetPoint2DFormat(format);
  TklStream::SetReportDecimals(decimals);

  // Each square gives its name, four corners, the first corner again and an empty line. The open
  // seam line must not appear, since only closed outlines are listed.
  const std::string expected = layout.GetPart(1)->GetName() +
                               "\r\n"
                               "X=0.000 Y=0.000\r\nX=10.000 Y=0.000\r\nX=10.000 Y=10.000\r\nX=0.000 Y=10.000\r\n"
                               "X=0.000 Y=0.000\r\n\r\n" +
                               layout.GetPart(2)->GetName() +
                               "\r\n"
                               "X=20.000 Y=0.000\r\nX=22.500 Y=0.000\r\nX=22.500 Y=2.500\r\nX=20.000 Y=2.500\r\n"
                               "X=20.000 Y=0.000\r\n\r\n";
  EXPECT_EQ(text, expected);
}

// Repeated corners and strokes of no length leave no repeated line and so
// no segment of length 0 in the X-Y file; every distinct corner is there,
// in order, and the outline closes on its first corner once.
TEST(PatternExport, XYFileRepeatsNoCornerAndKeepsEveryDistinctOneInOrder) {
  // Three decimals make 0.001 the smallest step that shows, and the cases below are built around
  // it: 10.0002 is written as 10.000 and merges with 10, while 10.001 keeps a line of its own.
  const PointFormScope form(3);
  using Corners = std::vector<std::pair<double, double>>;
  // An empty list of written lines means that the outline must be left out altogether, not that it
  // is unchecked.
  const struct {
    const char* name;
    Corners drawn;
    bool strokes;
    std::vector<std::string> written;  // the closing line not repeated
  } cases[] = {
      {"repeated corners of a polygon, the first again at its end",
       {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}},
       false,
       {"0.000, 0.000", "10.000, 0.000", "10.000, 10.000", "0.000, 10.000"}},
      {"a stroke of no length in a closed run",
       {{0, 0}, {10, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}},
       true,
       {"0.000, 0.000", "10.000, 0.000", "10.000, 5.000", "0.000, 5.000"}},
      {"corners 1e-12 apart are one",
       {{0, 0}, {10, 0}, {10 + 1e-12, 1e-12}, {10, 10}},
       false,
       {"0.000, 0.000", "10.000, 0.000", "10.000, 10.000"}},
      {"corners apart by less than the written decimals are written once",
       {{0, 0}, {10, 0}, {10.0002, 0}, {10, 10}, {0, 10}, {0.0001, 0}},
       false,
       {"0.000, 0.000", "10.000, 0.000", "10.000, 10.000", "0.000, 10.000"}},
      {"a corner already distinct at the last decimal stays",
       {{0, 0}, {10, 0}, {10.001, 0}, {10, 10}},
       false,
       {"0.000, 0.000", "10.000, 0.000", "10.001, 0.000", "10.000, 10.000"}},
      {"an outline of one point repeated is not written", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, false, {}},
      {"a run back and forth along one segment is not written", {{0, 0}, {10, 0}, {10, 0}, {0, 0}}, true, {}},
  };
  TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutAssemblytyp layout;
    layout.AddPart(std::make_unique<ExportCornersPart>(c.drawn, c.strokes));
    // Every case saves under the same name, so each save must fully replace the last one; a
    // leftover outline would fail the next case.
    const std::filesystem::path file = folder.Path() / "corners.txt";
    ASSERT_TRUE(TklPatternExport::SaveXY(file, TklPatternExport::PartsOf(layout)).Ok());
    const std::vector<std::vector<std::string>> read = XYOutlinesOfFile(file);
    if (c.written.empty()) {
      // Saving a part whose outline is dropped still succeeds; the file just has no outline in it.
      EXPECT_TRUE(read.empty());
      continue;
    }
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::string> closed = c.written;
    // The file ends each outline on its first corner, so four expected corners are compared as
    // five lines.
    closed.push_back(c.written.front());
    EXPECT_EQ(read[0], closed);
    // This checks the rule itself, whatever the table says, and includes the step from the last
    // corner to the closing line.
    for (std::size_t i = 1; i < read[0].size(); ++i) EXPECT_NE(read[0][i], read[0][i - 1]) << i;
  }
}

TEST(PatternExport, AFailedSaveKeepsTheOldFile) {
  TemporaryFolder folder;
  LayoutAssemblytyp layout;
  layout.AddPart(std::make_unique<ExportSquarePart>(10));
  // The folder "missing" is not created, so the save fails on opening the file, before anything is
  // written.
  const std::filesystem::path missing = folder.Path() / "missing" / "patterns.txt";
  const TklResult<> refused = TklPatternExport::SaveXY(missing, TklPatternExport::PartsOf(layout));
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Reason().Text(), "Cannot write \"" + missing.string() + "\": No such file or directory.");
  EXPECT_FALSE(std::filesystem::exists(missing));
  const std::filesystem::path kept = folder.Path() / "kept.txt";
  // The temporary stream is closed at the end of the statement, so the old content is on disk
  // before the save is tried.
  std::ofstream(kept) << "old";
  // The file written beside it cannot be written to its end: past the size
  // a process may write.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit drops to one byte. The hard limit stays as it was, because an ordinary
  // process could not raise it again afterwards.
  const rlimit small{1, limit.rlim_max};
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead, and the export can report it.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TklResult<> failed = TklPatternExport::SaveXY(kept, TklPatternExport::PartsOf(layout));
  // The limit goes back before the signal's handling, so the signal cannot end the process while
  // the small limit holds. Both go back before the checks, whose own output could otherwise run
  // into the limit.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Reason().Text(), "Cannot write \"" + kept.string() + "\": File too large.");
  // The half-written neighbour must be gone too: the old file is the only entry left in the
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename(), "kept.txt");
  std::ifstream in(kept);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "old");
}
