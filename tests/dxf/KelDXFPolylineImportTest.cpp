// 3D polylines in a centre-line drawing are read as chains of lines, one
// per segment; what is no chain of straight lines is named as not read.

#include "DXFText.h"
#include "DuctImportReason.h"
#include "DuctImportDrawing.h"
#include "common/ModuleEnvironment.h"
#include "drawing/StreamSpy.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "engine/KestDuct.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class PolylineDXFFile {
 public:
  explicit PolylineDXFFile(const std::string& text) : path_(folder_.Path() / "drawing.dxf") {
    std::ofstream(path_, std::ios::binary) << text;
    importer_ = std::make_unique<TklDXFImporter>(path_.string());
    EXPECT_TRUE(importer_->Execute());
  }
  const std::filesystem::path& Path() const { return path_; }
  TklDXFImporter& Importer() { return *importer_; }
  // "layer:line(start)(end)" for every entity, lines only.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    TklENTDataSource& source = *importer_->DataSource();
    for (int i = 0; i < source.EntityCount(); ++i)
      if (auto* line = dynamic_cast<TklENTLineEntity*>(source.Entity(i)))
        lines.push_back(line->Layer()->Name() + ":line" + StreamSpy::Text(line->Line().StartPoint()) +
                        StreamSpy::Text(line->Line().EndPoint()));
    return lines;
  }

 private:
  TemporaryFolder folder_;
  std::filesystem::path path_;
  std::unique_ptr<TklDXFImporter> importer_;
};

// A POLYLINE of the flags with a VERTEX per point (vertex flags 32, a 3D
// polyline's vertex, unless given), closed by its SEQEND.
DXFPairs Polyline3D(const std::string& layer, const std::string& flags,
                    const std::vector<std::array<double, 3>>& points, const std::vector<int>& vertexFlags = {}) {
  DXFPairs pairs{{0, "POLYLINE"}, {8, layer}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, flags}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& p = points[i];
    pairs.insert(pairs.end(), {{0, "VERTEX"},
                               {8, layer},
                               {10, DXFNumber(p[0])},
                               {20, DXFNumber(p[1])},
                               {30, DXFNumber(p[2])},
                               {70, std::to_string(i < vertexFlags.size() ? vertexFlags[i] : 32)}});
  }
  pairs.insert(pairs.end(), {{0, "SEQEND"}, {8, layer}});
  return pairs;
}

DXFPairs LWPolyline(const std::string& layer, const std::string& flags, const std::vector<std::array<double, 2>>& points,
                    const DXFPairs& extra = {}) {
  DXFPairs pairs{{0, "LWPOLYLINE"}, {8, layer}, {90, std::to_string(points.size())}, {70, flags}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  for (const auto& p : points) pairs.insert(pairs.end(), {{10, DXFNumber(p[0])}, {20, DXFNumber(p[1])}});
  return pairs;
}

}  // namespace

TEST(KelDXFPolylineImport, ChainsOfStraightSegmentsAreReadAsALinePerSegment) {
  struct Case {
    const char* name;
    DXFPairs polyline;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"open 3D polyline",
       Polyline3D("P", "8", {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}}),
       {"P:line(0,0,0)(100,0,0)", "P:line(100,0,0)(100,100,50)"}},
      {"closed 3D polyline",
       Polyline3D("P", "9", {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}}),
       {"P:line(0,0,0)(100,0,0)", "P:line(100,0,0)(100,100,50)", "P:line(100,100,50)(0,0,0)"}},
      // Repeated vertices, also the first at the end of a closed one, are one.
      {"repeated vertices",
       Polyline3D("P", "9", {{0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}}),
       {"P:line(0,0,0)(100,0,0)", "P:line(100,0,0)(100,100,0)", "P:line(100,100,0)(0,0,0)"}},
      // Spline-fit (flags 8 + 4): the frame's control point (vertex flags
      // 16 + 32) is no point of the polyline; the fitted ones (8 + 32) are.
      {"spline-fit 3D polyline",
       Polyline3D("P", "12", {{0, 0, 0}, {50, 80, 0}, {50, 10, 0}, {100, 0, 0}}, {40, 48, 40, 40}),
       {"P:line(0,0,0)(50,10,0)", "P:line(50,10,0)(100,0,0)"}},
      // The vertices at the elevation, in world coordinates.
      {"lightweight polyline",
       LWPolyline("L", "0", {{0, 0}, {40, 0}, {40, 30}}, {{38, "10"}}),
       {"L:line(0,0,10)(40,0,10)", "L:line(40,0,10)(40,30,10)"}},
      // Extrusion (0, 0, -1): the object X axis is the world's -X, so the
      // object point (x, y, e) is the world point (-x, y, -e).
      {"lightweight polyline seen from below",
       LWPolyline("L", "1", {{10, 20}, {30, 20}, {30, 40}}, {{38, "5"}, {210, "0"}, {220, "0"}, {230, "-1"}}),
       {"L:line(-10,20,-5)(-30,20,-5)", "L:line(-30,20,-5)(-30,40,-5)", "L:line(-30,40,-5)(-10,20,-5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Between two lines: the next entity is read on.
    PolylineDXFFile file(DXFText(DXFDrawing({DXFLine("A", 0, 0, 0, 1, 0, 0), c.polyline, DXFLine("B", 5, 5, 5, 6, 6, 6)})));
    std::vector<std::string> expected{"A:line(0,0,0)(1,0,0)"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("B:line(5,5,5)(6,6,6)");
    EXPECT_EQ(file.Lines(), expected);
    EXPECT_TRUE(file.Importer().Dropped().empty());
    EXPECT_TRUE(file.Importer().OtherEntities().IsEmpty()) << file.Importer().OtherEntities().Text();
  }
}

TEST(KelDXFPolylineImport, WhatIsNoChainOfStraightLinesIsNamedAsNotRead) {
  const DXFPairs bulged{{0, "LWPOLYLINE"}, {8, "L"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "0"},
                        {42, "1"},          {10, "10"}, {20, "0"}};
  PolylineDXFFile file(DXFText(DXFDrawing({
      Polyline3D("P", "0", {{0, 0, 0}, {1, 0, 0}}),       // a 2D polyline
      Polyline3D("P", "16", {{0, 0, 0}, {1, 0, 0}}),      // a polygon mesh
      bulged,                                             // an arc
      Polyline3D("P", "72", {{0, 0, 0}, {1, 0, 0}}),      // a polyface mesh
      LWPolyline("L", "0", {{3, 3}}),                     // one vertex
      Polyline3D("P", "8", {{4, 4, 4}, {4, 4, 4}}),       // no length
      DXFLine("A", 0, 0, 0, 1, 0, 0),
  })));
  EXPECT_EQ(file.Lines(), std::vector<std::string>{"A:line(0,0,0)(1,0,0)"});
  EXPECT_EQ(file.Importer().OtherEntities().Text(), "POLYLINE 4, LWPOLYLINE 2");
  EXPECT_TRUE(file.Importer().Dropped().empty());
}

TEST(KelDXFPolylineImport, ABrokenPolylineIsDroppedWholeWithItsLineAndReason) {
  DXFPairs noZ = Polyline3D("P", "8", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // The second vertex loses its 30: its VERTEX is on line 4 + 14 + 12 + 1.
  noZ.erase(noZ.begin() + 7 + 6 + 4);
  const DXFPairs badX = LWPolyline("L", "0", {{0, 0}, {1, 0}});
  DXFPairs notANumber = badX;
  notANumber[4].second = "x";
  // No SEQEND: the polyline ends where the next entity begins.
  DXFPairs unended = Polyline3D("Q", "8", {{0, 0, 0}, {2, 0, 0}});
  unended.resize(unended.size() - 2);
  PolylineDXFFile file(DXFText(DXFDrawing({noZ, notANumber, unended, DXFLine("A", 0, 0, 0, 1, 0, 0)})));
  EXPECT_EQ(file.Lines(), (std::vector<std::string>{"Q:line(0,0,0)(2,0,0)", "A:line(0,0,0)(1,0,0)"}));
  ASSERT_EQ(file.Importer().Dropped().size(), 2u);
  EXPECT_EQ(file.Importer().Dropped()[0].Entity, "POLYLINE");
  EXPECT_EQ(file.Importer().Dropped()[0].Line, 31);
  EXPECT_EQ(file.Importer().Dropped()[0].Reason, "Group 30 is missing");
  EXPECT_EQ(file.Importer().Dropped()[1].Entity, "LWPOLYLINE");
  EXPECT_EQ(file.Importer().Dropped()[1].Reason, "Group 10 is not a number");
  EXPECT_TRUE(file.Importer().OtherEntities().IsEmpty());
}

// A 3D polyline of three vertices gives two parts, linked end to end where
// they meet.
TEST(KelDXFPolylineImport, AThreeVertexPolylineImportsAsTwoLinkedParts) {
  PolylineDXFFile file(DXFText(DXFDrawing({Polyline3D("Ducts", "8", {{0, 0, 0}, {1000, 0, 0}, {1000, 800, 600}})})));
  DuctImportDialogScope dialog([](TklDXFDuctImporter&) { return true; });
  std::string reason;
  const auto design = ImportDuctFile(file.Path(), reason);
  ASSERT_NE(design, nullptr) << reason;
  ASSERT_EQ(design->PartCount(), 2);
  EXPECT_TRUE(design->ArePartIndexesLinked(1, 2));
  EXPECT_EQ(design->GetDuctPart(1)->GetNode(2)->LinkCount(), 1);
  EXPECT_EQ(design->GetDuctPart(2)->GetNode(1)->LinkCount(), 1);
  EXPECT_EQ(design->GetDuctPart(1)->GetStartPoint(), (TqmXYZArray{0, 0, 0}));
  EXPECT_EQ(design->GetDuctPart(1)->GetFinishPoint(), (TqmXYZArray{1000, 0, 0}));
  EXPECT_EQ(design->GetDuctPart(2)->GetFinishPoint(), (TqmXYZArray{1000, 800, 600}));
  EXPECT_DOUBLE_EQ(design->GetDuctPart(2)->Length(), 1000);
}

// A drawing another writer saved in inches: its 3D polyline and its closed
// lightweight polyline come in at 25.4 mm to the inch; the arc is named.
TEST(KelDXFPolylineImport, PolylinesWrittenByAnotherWriterReadAtTheirTrueSize) {
  TklUnitGlobalVariable* unit = TklUnits::GlobalLengthUnit();
  TklUnit* kept = unit->Value();
  unit->SetValue(TklUnits::MillimetreUnit());
  TklDXFImporter importer((TestDataFolder() / "ezdxf-polylines.dxf").string());
  EXPECT_TRUE(importer.Execute());
  unit->SetValue(kept);
  std::vector<std::string> lines;
  for (int i = 0; i < importer.DataSource()->EntityCount(); ++i) {
    auto* line = dynamic_cast<TklENTLineEntity*>(importer.DataSource()->Entity(i));
    ASSERT_NE(line, nullptr);
    lines.push_back(line->Layer()->Name() + ":line" + StreamSpy::Text(line->Line().StartPoint()) +
                    StreamSpy::Text(line->Line().EndPoint()));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Ducts:line(0,0,0)(2540,0,0)", "Ducts:line(2540,0,0)(2540,2540,1270)",
                                             "Flat:line(0,0,254)(1016,0,254)", "Flat:line(1016,0,254)(1016,762,254)",
                                             "Flat:line(1016,762,254)(0,0,254)"}));
  EXPECT_EQ(importer.OtherEntities().Text(), "LWPOLYLINE 1");
  EXPECT_TRUE(importer.Dropped().empty());
}
