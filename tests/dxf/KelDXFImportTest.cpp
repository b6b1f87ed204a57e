/*
 * Runs the DXF import from text to entities: a drawing is built from code and value pairs, written
 * to a temporary folder, read, and compared by its entities, layers and drop records. Two tests
 * read stored drawings instead, and others call the number parsing, the line reader or the pair
 * search directly. An entity that cannot be used becomes a drop record while the read itself still
 * succeeds; a file that cannot be opened makes the read fail. Expected line numbers count from 1
 * with two file lines to a pair, so a change to a drawing's pairs moves them.
 */
#include "DXFText.h"
#include "common/ModuleEnvironment.h"
#include "drawing/StreamSpy.h"
#include "dxf/KelDXFCircleImporter.h"
#include "dxf/KelDXFImport.h"
#include "dxf/KelDXFLineImporter.h"
#include "dxf/KelDXFLineReader.h"
#include "foundation/KelFileException.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

namespace {

// A file of the given text in a folder of its own, and its import.
class DXFFile {
 public:
  // The import runs inside the constructor, so a test sees only its outcome. The stream is a
  // temporary that closes at the end of its statement, which puts the whole text on disk before
  // the importer opens the file. Binary mode keeps CR, LF and CR LF exactly as the test wrote
  // them. A failed read is recorded without stopping the test.
  explicit DXFFile(const std::string& text, TklDXFLineEntityFactory factory = {}) {
    path_ = folder_.Path() / "drawing.dxf";
    std::ofstream(path_, std::ios::binary) << text;
    importer_ = std::make_unique<TklDXFImporter>(path_.string(), std::move(factory));
    EXPECT_TRUE(importer_->Execute());
  }
  TklDXFImporter& Importer() { return *importer_; }
  TklENTDataSource& Source() { return *importer_->DataSource(); }
  const std::filesystem::path& Path() const { return path_; }

  // Gives null when the entity at that place is of another kind. Tests use the result directly, so
  // they first assert how many entities there are and rely on file order.
  TklENTLineEntity* LineAt(int i) { return dynamic_cast<TklENTLineEntity*>(Source().Entity(i)); }
  TklENTCircleEntity* CircleAt(int i) { return dynamic_cast<TklENTCircleEntity*>(Source().Entity(i)); }

 private:
  // Declared first so that it is destroyed last: the importer goes before the folder that holds
  // its file.
  TemporaryFolder folder_;
  std::filesystem::path path_;
  std::unique_ptr<TklDXFImporter> importer_;
};

// The tolerance is absolute, which suits the small coordinates used here; it would be too strict
// for large converted lengths.
void ExpectPoint(const TqmPointRec& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

// Every entity as text: kind, layer and geometry, for comparing imports.
std::vector<std::string> Listing(TklENTDataSource& source) {
  std::vector<std::string> listing;
  for (int i = 0; i < source.EntityCount(); ++i) {
    TklENTEntity* entity = source.Entity(i);
    std::string line = entity->Layer()->Name() + ":";
    if (auto* l = dynamic_cast<TklENTLineEntity*>(entity)) {
      // Lines and circles get a kind and geometry; an entity of any other kind would show as its
      // layer name and a colon alone.
      line += "line" + StreamSpy::Text(l->Line().StartPoint()) + StreamSpy::Text(l->Line().EndPoint());
    } else if (auto* c = dynamic_cast<TklENTCircleEntity*>(entity)) {
      // The axis is copied into a point record so that it prints in the same form as the centre.
      // The radius goes through to_string, with six decimals: 25 reads 25.000000.
      line += "circle" + StreamSpy::Text(c->Circle().Centre()) + StreamSpy::Text(TqmPointRec{}.Make(
                                                                    c->Circle().Axis().X, c->Circle().Axis().Y,
                                                                    c->Circle().Axis().Z)) +
              std::to_string(c->Circle().Radius);
    }
    listing.push_back(line);
  }
  return listing;
}

TEST(KelDXFImport, OnlyEntitiesAfterTheEntitiesGroupAreRead) {
  // The word under any other group code is only a value: a header text, a
  // block's description.
  DXFPairs pairs{{0, "SECTION"}, {2, "HEADER"}, {9, "$PROJECTNAME"}, {1, "ENTITIES"}, {0, "ENDSEC"},
                 {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {4, "ENTITIES"}};
  // This line stands before the real entities group. Were the block's description, the word
  // ENTITIES under code 4, taken for the start, InBlock would arrive as a third entity.
  for (const auto& p : DXFLine("InBlock", 1, 1, 1, 2, 2, 2)) pairs.push_back(p);
  pairs.insert(pairs.end(), {{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  for (const auto& p : DXFLine("Ducts", 0, 0, 0, 100, 0, 0)) pairs.push_back(p);
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}});
  for (const auto& p : DXFLine("Later", 0, 0, 5, 0, 0, 6)) pairs.push_back(p);
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  DXFFile file(DXFText(pairs));
  // Ducts and Later. The line in the OBJECTS section counts too: reading starts at the entities
  // group and goes on past that section's end.
  ASSERT_EQ(file.Source().EntityCount(), 2);
  EXPECT_EQ(file.LineAt(0)->Layer()->Name(), "Ducts");
  ExpectPoint(file.LineAt(0)->Line().EndPoint(), 100, 0, 0);
  EXPECT_DOUBLE_EQ(file.LineAt(0)->Line().Length, 100);
  EXPECT_EQ(file.LineAt(1)->Layer()->Name(), "Later");
  // A skipped entity leaves no layer behind either: InBlock is not among them.
  EXPECT_EQ(file.Source().LayerCount(), 2);
  EXPECT_TRUE(file.Importer().Dropped().empty());
}

TEST(KelDXFImport, LayerNamesAreExactAndTwoLinesInARowBothArrive) {
  // The names differ only by case or by a trailing blank, so trimming or folding them would merge
  // layers. The lengths 1 to 4 tell the lines apart and show that they arrive in file order.
  DXFFile file(DXFText(DXFDrawing({DXFLine("Duct", 0, 0, 0, 1, 0, 0), DXFLine("duct", 0, 0, 0, 2, 0, 0),
                                   DXFLine("Duct ", 0, 0, 0, 3, 0, 0), DXFLine("Duct", 0, 0, 0, 4, 0, 0)})));
  ASSERT_EQ(file.Source().EntityCount(), 4);
  ASSERT_EQ(file.Source().LayerCount(), 3);
  EXPECT_EQ(file.Source().Layer(0)->Name(), "Duct");
  EXPECT_EQ(file.Source().Layer(1)->Name(), "duct");
  EXPECT_EQ(file.Source().Layer(2)->Name(), "Duct ");
  // The fourth line reuses the layer object made for the first, not just an equal name.
  EXPECT_EQ(file.LineAt(3)->Layer(), file.Source().Layer(0));
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(file.LineAt(i)->Line().Length, i + 1);
}

TEST(KelDXFImport, ALineWithoutGroup31IsDroppedAndTheNextEntityRead) {
  DXFPairs broken = DXFLine("A", 0, 0, 0, 1, 1, 1);
  // Takes off the last pair, group 31, so the entity is cut short by the code 0 of the next one.
  // That code must still open the following LINE, whose length of 7 shows that it was read whole.
  broken.pop_back();
  DXFFile file(DXFText(DXFDrawing({broken, DXFLine("A", 0, 0, 0, 7, 0, 0)})));
  ASSERT_EQ(file.Source().EntityCount(), 1);
  EXPECT_DOUBLE_EQ(file.LineAt(0)->Line().Length, 7);
  ASSERT_EQ(file.Importer().Dropped().size(), 1u);
  const TklDXFDroppedRec& dropped = file.Importer().Dropped()[0];
  EXPECT_EQ(dropped.Entity, "LINE");
  // After "0 SECTION 2 ENTITIES" the LINE's code is the fifth line.
  EXPECT_EQ(dropped.Line, 5);
  EXPECT_EQ(dropped.Reason, "Group 31 is missing");
}

TEST(KelDXFImport, EveryLineEndAndCodeAlignmentGivesTheSameEntities) {
  DXFPairs drawing = DXFDrawing({DXFLine("Ducts", 0, 0, 0, 100, 0, 0), DXFCircle("Marks", 100, 0, 0, 25),
                                 DXFLine("Ducts", 100, 0, 0, 100, 200, 0.5)});
  const std::vector<std::string> expected{"Ducts:line(0,0,0)(100,0,0)", "Marks:circle(100,0,0)(0,0,1)25.000000",
                                          "Ducts:line(100,0,0)(100,200,0.5)"};
  // Six files of the same drawing: three line ends, each with plain and right-aligned codes.
  for (const std::string eol : {"\r\n", "\n", "\r"}) {
    for (bool rightAligned : {false, true}) {
      DXFFile file(DXFText(drawing, eol, rightAligned));
      // On failure the message shows the last character of the line end, 10 for LF and CR LF or 13
      // for CR, then 0 or 1 for the alignment.
      EXPECT_EQ(Listing(file.Source()), expected) << int(eol.back()) << rightAligned;
      EXPECT_TRUE(file.Importer().Dropped().empty());
    }
  }
  // Blanks after a code and LF CR, CR and CR LF mixed in one file.
  DXFFile mixed("0 \nSECTION\r\n  2\t\rENTITIES\n" + DXFText(DXFLine("Ducts", 0, 0, 0, 100, 0, 0), "\r\n") +
                "0\rEOF\n");
  EXPECT_EQ(Listing(mixed.Source()), std::vector<std::string>{expected[0]});
}

// The writer declared metres ($INSUNITS 6, its default): a design in
// millimetres takes each length 1000 times.
TEST(KelDXFImport, ADrawingWrittenByAnotherWriterReadsAsWritten) {
  // No design unit is set here, so the figures below rely on the global unit being millimetres.
  // The drawing's 100 m becomes 100000 and its radius of 25 m becomes 25000, while the circle axes
  // are directions and keep length 1.
  TklDXFImporter importer((TestDataFolder() / "ezdxf-centre-lines.dxf").string());
  EXPECT_TRUE(importer.Execute());
  EXPECT_EQ(importer.Units().Code(), 6);
  EXPECT_EQ(Listing(*importer.DataSource()),
            (std::vector<std::string>{"Ducts:line(0,0,0)(100000,0,0)", "Ducts:line(100000,0,0)(100000,200000,0)",
                                      "Ducts:line(100000,0,0)(100000,0,300000)",
                                      "Ducts:line(50000,-10000,0)(50000,10000,0)",
                                      "Marks:circle(0,0,0)(0,0,1)25000.000000",
                                      "Marks:circle(100000,0,0)(0,0,-1)50000.000000"}));
  EXPECT_TRUE(importer.Dropped().empty());
}

// Numbers at the ends of the range of a double: every kept diameter and
// length is finite, and nothing in range is dropped or bent.
TEST(KelDXFImport, ExtremeNumbersAreKeptOrReportedNeverBent) {
  // Both lists are compared whole, so an entity too many or an unexpected drop fails as surely as
  // a missing one.
  struct Case {
    const char* file;
    std::vector<std::string> listing;
    std::vector<std::string> dropped;
  };
  // The radius 8.9884656743115785e307 doubles to the largest finite double, about 1.798e308. Its
  // expected text comes from to_string because written out it has 308 digits before the point.
  const std::vector<Case> cases{
      // Twice 1e308 is beyond a double; the largest radius whose diameter is not stays.
      {"circle-radius-1e308.dxf",
       {"Marks:circle(0,0,0)(0,0,1)" + std::to_string(8.9884656743115785e307)},
       {"Group 40 is out of range"}},
      {"line-1e155-long.dxf", {"Ducts:line(0,0,0)(1e+155,0,0)"}, {}},
      // The extrusion is the direction +X, as (1, 0, 0) is.
      {"extrusion-1e200-along-x.dxf", {"Marks:circle(0,10,20)(1,0,0)5.000000"}, {}},
  };
  for (const Case& c : cases) {
    TklDXFImporter importer((TestDataFolder() / c.file).string());
    EXPECT_TRUE(importer.Execute());
    EXPECT_EQ(Listing(*importer.DataSource()), c.listing) << c.file;
    std::vector<std::string> dropped;
    for (const auto& d : importer.Dropped()) dropped.push_back(d.Reason);
    EXPECT_EQ(dropped, c.dropped) << c.file;
    for (int i = 0; i < importer.DataSource()->EntityCount(); ++i) {
      TklENTEntity* entity = importer.DataSource()->Entity(i);
      if (auto* line = dynamic_cast<TklENTLineEntity*>(entity)) {
        // Holds for every line in these cases, as only one file has any. Squaring 1e155 gives
        // 1e310, beyond a double, so a length taken as the plain root of a sum of squares would
        // come out infinite.
        EXPECT_EQ(line->Line().Length, 1e155) << c.file;
        EXPECT_TRUE(line->Line().Direction.SameAs(XAxisVector)) << c.file;
      }
      if (auto* circle = dynamic_cast<TklENTCircleEntity*>(entity)) {
        // A finite radius is not enough, because the diameter is twice as large and may overflow
        // by itself.
        EXPECT_TRUE(std::isfinite(circle->Circle().Diameter())) << c.file;
      }
    }
  }
}

TEST(KelDXFImport, AFileThatCannotBeOpenedRaisesTheOpenError) {
  TemporaryFolder folder;
  // The second path is the folder itself: it exists but cannot be read as a file, and must give
  // the same error as a missing one.
  for (const auto& path : {folder.Path() / "missing.dxf", folder.Path()}) {
    TklDXFImporter importer(path.string());
    const TklResult<> read = importer.Execute();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Reason().Failure, TklLoadFailure::CannotOpen);
    EXPECT_EQ(read.Reason().Subject, path.string());
    // After a failed open the data source is still there, but empty, while the line reader is
    // null. Callers must check the result before they use the reader.
    EXPECT_EQ(importer.DataSource()->EntityCount(), 0);
    EXPECT_EQ(importer.Reader(), nullptr);
  }
}

struct CircleCase {
  const char* name;
  DXFPairs extra;
  // Which of the two it is follows from the import: a case that yields an entity is compared by
  // its listing, any other by its reason.
  std::string result;  // the listing, or the drop reason
};

TEST(KelDXFImport, CircleExtrusionRadiusAndRange) {
  // A circle's centre is given in axes that follow from its extrusion, so (10, 20, 0) lands
  // elsewhere when that changes: at (-10, 20, 0) for an extrusion along -Z and at (0, 10, 20)
  // along +X. An extrusion without group 230 falls back to +Z, but one given as zero, or with a
  // group that is no number, drops the circle.
  const std::vector<CircleCase> cases{
      {"no extrusion", {}, "L:circle(10,20,0)(0,0,1)5.000000"},
      {"210 and 220 without 230", {{210, "0"}, {220, "0"}}, "L:circle(10,20,0)(0,0,1)5.000000"},
      {"210 not a number", {{210, "x"}, {220, "0"}, {230, "1"}}, "Group 210 is not a number"},
      {"downwards", {{210, "0"}, {220, "0"}, {230, "-1"}}, "L:circle(-10,20,0)(0,0,-1)5.000000"},
      {"along x", {{210, "1"}, {220, "0"}, {230, "0"}}, "L:circle(0,10,20)(1,0,0)5.000000"},
      {"zero extrusion", {{210, "0"}, {220, "0"}, {230, "0"}}, "The extrusion direction is zero"},
      {"radius 0", {{40, "0"}}, "The radius is not above zero"},
      {"1e400", {{20, "1e400"}}, "Group 20 is out of range"},
      {"padded numbers", {{10, " 10 "}, {40, "\t5"}}, "L:circle(10,20,0)(0,0,1)5.000000"},
  };
  for (const CircleCase& c : cases) {
    // The first of repeated groups counts: the case's groups come first.
    DXFPairs circle{{0, "CIRCLE"}, {8, "L"}};
    // For "radius 0" the entity thus holds group 40 twice, 0 and then 5, and the 0 decides. Put
    // after the defaults, the case's groups would change nothing.
    circle.insert(circle.end(), c.extra.begin(), c.extra.end());
    circle.insert(circle.end(), {{10, "10"}, {20, "20"}, {30, "0"}, {40, "5"}});
    DXFFile file(DXFText(DXFDrawing({circle})));
    // Either one entity and no drop, or exactly one drop: a circle is never both kept and reported
    // here.
    if (file.Source().EntityCount() == 1) {
      EXPECT_EQ(Listing(file.Source())[0], c.result) << c.name;
      EXPECT_TRUE(file.Importer().Dropped().empty()) << c.name;
    } else {
      ASSERT_EQ(file.Importer().Dropped().size(), 1u) << c.name;
      EXPECT_EQ(file.Importer().Dropped()[0].Reason, c.result) << c.name;
      EXPECT_EQ(file.Importer().Dropped()[0].Entity, "CIRCLE") << c.name;
    }
  }
}

TEST(KelDXFImport, ALineThatIsNotACodeEndsTheReadAndIsReported) {
  const std::string good = DXFText(DXFDrawing({DXFLine("A", 0, 0, 0, 1, 0, 0)}), "\n");
  const std::string head = DXFText({{0, "SECTION"}, {2, "ENTITIES"}}, "\n");
  const std::string line = DXFText(DXFLine("A", 0, 0, 0, 1, 0, 0), "\n");
  struct Case {
    const char* name;
    std::string text;
    int entities;
    std::vector<std::pair<std::string, int>> dropped;  // entity, line
  };
  const std::vector<Case> cases{
      {"text after EOF is not read", good + "\n\x01garbage\n", 1, {}},
      {"a bad code inside an entity", head + line + "0\nLINE\n8\nA\nten\n1\n", 1, {{"LINE", 21}, {"", 25}}},
      {"the file ends inside an entity", head + line + "0\nLINE\n8\nA\n10\n", 1, {{"LINE", 21}}},
      {"the file ends after a code", head + line + "0", 1, {{"", 21}}},
      {"binary bytes", std::string("Binary DXF\r\n\x1a\0\x00\x01\xff", 17), 0, {{"", 1}}},
  };
  for (const Case& c : cases) {
    DXFFile file(c.text);
    EXPECT_EQ(file.Source().EntityCount(), c.entities) << c.name;
    std::vector<std::pair<std::string, int>> dropped;
    for (const auto& d : file.Importer().Dropped()) dropped.emplace_back(d.Entity, static_cast<int>(d.Line));
    EXPECT_EQ(dropped, c.dropped) << c.name;
  }
}

TEST(KelDXFImport, AnOverlongLineIsCutAndReported) {
  // Ten characters past the limit: the name is cut, yet the LINE is still made from it.
  const std::string layer(TklDXFLineReader::kLineLimit + 10, 'L');
  DXFFile file(DXFText(DXFDrawing({DXFLine(layer, 0, 0, 0, 1, 0, 0)}), "\n"));
  ASSERT_EQ(file.Source().EntityCount(), 1);
  EXPECT_EQ(file.LineAt(0)->Layer()->Name(), layer.substr(0, TklDXFLineReader::kLineLimit));
  ASSERT_EQ(file.Importer().Dropped().size(), 1u);
  EXPECT_EQ(file.Importer().Dropped()[0].Line, 8);
  EXPECT_EQ(file.Importer().Dropped()[0].Reason, "The line is too long; its end is not read");
}

TEST(KelDXFImport, TheFactoryMakesTheLineEntitiesAndTheTriggerDrawsThem) {
  // A type of its own, so that the cast below can tell a factory-made line from one the importer
  // would make by default.
  struct TaggedLine : TklENTLineEntity {
    using TklENTLineEntity::TklENTLineEntity;
  };
  int made = 0;
  DXFFile file(DXFText(DXFDrawing({DXFLine("A", 0, 0, 0, 3, 0, 0), DXFCircle("A", 0, 0, 0, 1),
                                   DXFLine("A", 0, 1, 0, 0, 2, 0)})),
               [&](const TqmLineRec& line, TklENTLayer* layer) {
                 ++made;
                 return std::make_unique<TaggedLine>(line, layer);
               });
  // The factory is asked once for each LINE and not for the circle.
  EXPECT_EQ(made, 2);
  // Entity 2 is the second LINE; the circle keeps its place between the two.
  EXPECT_NE(dynamic_cast<TaggedLine*>(file.Source().Entity(2)), nullptr);
  // LINE, CIRCLE, POLYLINE and LWPOLYLINE; the LINE trigger draws every line.
  ASSERT_EQ(file.Importer().TriggerCount(), 4);
  StreamSpy spy;
  // Every trigger is drawn, yet only the two lines reach the spy: the circle's trigger draws
  // nothing.
  for (int i = 0; i < 4; ++i) file.Importer().Trigger(i)->Draw(spy);
  EXPECT_EQ(spy.Calls, (std::vector<std::string>{"draw(0,0,0)(3,0,0)", "draw(0,1,0)(0,2,0)"}));
  StreamSpy all;
  file.Source().DrawEntities(all);
  EXPECT_EQ(all.Calls, spy.Calls);
}

TEST(KelDXFImport, TheProgressReceiverIsToldTheSizeAndMayCancel) {
  struct Receiver : TklDXFProgressReceiver {
    void SetProgressTotal(std::int64_t total) override { Total = total; }
    void SetProgressPosition(std::int64_t position) override { Position = position; }
    // With CancelAt at 0 this is true from the start, before a position has been told, as Position
    // also begins at 0.
    bool IsCancelled() const override { return Position >= CancelAt; }
    void BeginRead() override { ++Begun; }
    void EndRead() override { ++Ended; }
    std::int64_t Total = 0, Position = 0, CancelAt = 0;
    int Begun = 0, Ended = 0;
  };
  std::vector<DXFPairs> lines(50, DXFLine("A", 0, 0, 0, 1, 0, 0));
  TemporaryFolder folder;
  const auto path = folder.Path() / "many.dxf";
  const std::string text = DXFText(DXFDrawing(lines));
  std::ofstream(path, std::ios::binary) << text;
  // The first limit, 2 to the power 40, is far beyond the file's size and so never cancels; the
  // second cancels at once.
  for (const std::int64_t cancelAt : {std::int64_t(1) << 40, std::int64_t(0)}) {
    Receiver receiver;
    receiver.CancelAt = cancelAt;
    TklDXFImporter importer(path.string(), {}, &receiver);
    // A cancelled read still counts as a success, and begin and end are each told once either way.
    // Only the entity count shows the difference, 0 against 50.
    EXPECT_TRUE(importer.Execute());
    // The total is in bytes, and matches the text's size because the file was written in binary
    // mode.
    EXPECT_EQ(receiver.Total, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(receiver.Begun, 1);
    EXPECT_EQ(receiver.Ended, 1);
    EXPECT_EQ(importer.DataSource()->EntityCount(), cancelAt == 0 ? 0 : 50);
  }
}

TEST(KelDXFImport, GroupValuesConvertAsTheyShould) {
  struct Case {
    const char* value;
    bool isInteger;
    std::int32_t integer;
    TklDXFNumber number;
    double x;
  };
  // The two conversions are independent: 1.5e3 is a valid number but no integer, and 99999999999
  // exceeds the 32-bit limit of 2147483647 yet fits a double. The words nan and inf are refused,
  // although strtod would accept them.
  const std::vector<Case> cases{
      {"42", true, 42, TklDXFNumber::Valid, 42},      {"  -7 ", true, -7, TklDXFNumber::Valid, -7},
      {"1.5e3", false, 0, TklDXFNumber::Valid, 1500}, {"+.25", false, 0, TklDXFNumber::Valid, 0.25},
      {"1,5", false, 0, TklDXFNumber::NotANumber, 0}, {"nan", false, 0, TklDXFNumber::NotANumber, 0},
      {"inf", false, 0, TklDXFNumber::NotANumber, 0}, {"-1e999", false, 0, TklDXFNumber::OutOfRange, 0},
      {"", false, 0, TklDXFNumber::NotANumber, 0},    {"99999999999", false, 0, TklDXFNumber::Valid, 99999999999},
  };
  for (const Case& c : cases) {
    const TklDXFCode code{10, c.value};
    std::int32_t i = 0;
    double x = 0;
    EXPECT_EQ(code.AsInteger(i), c.isInteger) << c.value;
    if (c.isInteger) {
      EXPECT_EQ(i, c.integer) << c.value;
    }
    EXPECT_EQ(TklDXFCode::ParseNumber(c.value, x), c.number) << c.value;
    if (c.number == TklDXFNumber::Valid) {
      EXPECT_DOUBLE_EQ(x, c.x) << c.value;
    }
    std::string s;
    // An empty value is the one that gives no string; a value that is no number still does.
    EXPECT_EQ(code.AsString(s), *c.value != 0);
  }
}

// Every decimal text, short or long, reads as the correctly rounded double
// that strtod gives, to the bit: coordinates as writers print them, at every
// count of digits around 15, with and without a sign, and the forms that
// only the general reading takes.
TEST(KelDXFImport, DecimalValuesReadAsTheCorrectlyRoundedDouble) {
  // Among these are exact ties, which must go to the even neighbour: 9007199254740993 lies midway
  // between two doubles and reads as 9007199254740992, and 4503599627370497.5 reads as
  // 4503599627370498. The last four are malformed and must be refused.
  std::vector<std::string> texts{"0.0", "-0.0", "0", "-0", "123456.123456", "-98765.4321", "999999999999999",
                                 "9999999999999999", "99999999999999.9", "0.000000000000001", "1.0000000000000001",
                                 "0.1", "0.3", "1.5", "5.", ".5", "-.5", "+2.25", "1e5", "1.5E-3", "00012.50",
                                 "4503599627370497.5", "9007199254740993", "-123.", "1..2", "1.2.3", "-", "."};
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // One to ten digits before the point and none to eight after it, so 1 to 18 in all, on both
    // sides of 15.
    const int before = static_cast<int>(random() % 10) + 1, after = static_cast<int>(random() % 9);
    std::string text = random() % 2 ? "-" : "";
    for (int k = 0; k < before; ++k) text += static_cast<char>('0' + random() % 10);
    if (after > 0) text += '.';
    for (int k = 0; k < after; ++k) text += static_cast<char>('0' + random() % 10);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double x = 0;
    const TklDXFNumber read = TklDXFCode::ParseNumber(text, x);
    const std::string plain = text.size() > 1 && text[0] == '+' ? text.substr(1) : text;
    char* end = nullptr;
    const double expected = std::strtod(plain.c_str(), &end);
    // A text is a number only if strtod used all of it: for "1..2" it stops at the second point,
    // so the parser must refuse it too.
    const bool number = !plain.empty() && end == plain.c_str() + plain.size();
    EXPECT_EQ(read == TklDXFNumber::Valid, number) << text;
    if (number && read == TklDXFNumber::Valid) {
      // Comparing bits also tells -0.0 from 0.0, which compare equal as doubles, and catches an
      // error in the last place.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(expected)) << text;
    }
  }
}

TEST(KelDXFImport, TheGrammarSeeksAndReadsPairs) {
  TemporaryFolder folder;
  const auto path = folder.Path() / "pairs.dxf";
  std::ofstream(path, std::ios::binary) << DXFText({{0, "SECTION"}, {2, "HEADER"}, {9, "$LUNITS"}, {70, "2"},
                                                    {9, "$INSBASE"}, {10, "1"}, {20, "2"}, {0, "ENDSEC"}},
                                                   "\n", true);
  // Never executed: it only serves the pair data as its importer, while the readers below go
  // through the file themselves.
  TklDXFImporter importer(path.string());
  TklDXFLineReader reader(path.string());
  TklDXFData data(&importer);
  // Finds the pair 9, $INSBASE and then collects pairs until a code 0 comes up. That leaves the
  // groups 10 and 20; the pair searched for is not among them.
  ASSERT_TRUE(data.SeekPairThenRead(reader, 9, "$INSBASE", 0));
  ASSERT_EQ(data.Count(), 2);
  EXPECT_EQ(data.Item(1).Code(), 20);
  const TklDXFPair* pair = nullptr;
  ASSERT_TRUE(data.FindCode(10, pair));
  double x = 0;
  EXPECT_TRUE(pair->AsFloat(x));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(reader.PeekLine(), "  0");
  EXPECT_EQ(reader.LineNumber(), 14);
  EXPECT_FALSE(data.SeekLine(reader, "HEADER"));
  EXPECT_TRUE(reader.AtEnd());
  TklDXFLineReader again(path.string());
  EXPECT_TRUE(data.SeekLine(again, "$LUNITS"));
  EXPECT_EQ(again.LineNumber(), 6);
}

}  // namespace

TEST(KelDXFImport, OtherEntitiesOfTheEntitiesSectionAreCountedByName) {
  // Polylines only: a POLYLINE's vertices and SEQEND and an INSERT's
  // attributes are parts of their entity; entities of a block are outside
  // the section; the LINE on a block is not read and not counted.
  DXFPairs pairs{{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "LWPOLYLINE"}, {8, "0"}, {0, "ENDBLK"},
                 {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
  // An arc (bulge 1): no chain of straight lines, so not read.
  const DXFPairs lwpolyline{{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "5"}, {20, "0"}};
  const DXFPairs polyline{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {0, "VERTEX"}, {8, "0"}, {10, "0"},
                          {0, "VERTEX"},   {8, "0"}, {10, "1"}, {0, "SEQEND"}, {8, "0"}};
  const DXFPairs insert{{0, "INSERT"}, {8, "0"}, {2, "B"}, {66, "1"}, {0, "ATTRIB"}, {8, "0"}, {0, "SEQEND"}};
  // The polylines are interleaved with the other kinds to show that counts are gathered by name.
  // An LWPOLYLINE comes last because it takes no vertices, which leaves the VERTEX that follows it
  // on its own.
  for (const DXFPairs* entity : {&lwpolyline, &lwpolyline, &polyline, &insert, &lwpolyline}) {
    pairs.insert(pairs.end(), entity->begin(), entity->end());
  }
  // A vertex without its polyline is an entity of its own.
  pairs.insert(pairs.end(), {{0, "VERTEX"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
                             {0, "DICTIONARY"}, {0, "ENDSEC"}, {0, "EOF"}});
  DXFFile file(DXFText(pairs));
  EXPECT_EQ(file.Source().EntityCount(), 0);
  // Names stand in the order they were first met. The block's LWPOLYLINE would have made 4, and
  // the DICTIONARY of the OBJECTS section is absent.
  EXPECT_EQ(file.Importer().OtherEntities().Text(), "LWPOLYLINE 3, POLYLINE 1, INSERT 1, VERTEX 1");

  // Lines and circles, read or dropped, are the reader's own: none counted.
  auto broken = DXFLine("L", 0, 0, 0, 1, 1, 1);
  broken.pop_back();
  DXFFile mixed(DXFText(DXFDrawing({DXFLine("L", 0, 0, 0, 1, 0, 0), broken, DXFCircle("L", 0, 0, 0, 5),
                                    {{0, "POLYLINE"}, {8, "L"}, {0, "VERTEX"}, {0, "SEQEND"}}})));
  // The whole line and the circle; the LINE without group 31 appears among the drops instead, and
  // the POLYLINE among the counts.
  EXPECT_EQ(mixed.Source().EntityCount(), 2);
  EXPECT_EQ(mixed.Importer().Dropped().size(), 1U);
  ASSERT_EQ(mixed.Importer().OtherEntities().Counts().size(), 1U);
  EXPECT_EQ(mixed.Importer().OtherEntities().Text(), "POLYLINE 1");
  EXPECT_TRUE(DXFFile(DXFText(DXFDrawing({DXFLine("L", 0, 0, 0, 1, 0, 0)}))).Importer().OtherEntities().IsEmpty());
}
