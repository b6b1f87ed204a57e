/*
 * Checks the 3D DXF export of a duct design by writing files to a temporary folder and reading
 * them back with a separate reader. Each test builds the elbow fixture, attaches it to a manager,
 * welds it, and only then exports through that manager. One test compares face vertices with the
 * ideal cylinders, and the other exports under two length units and compares headers and entities.
 * The length unit is global state, so the second test saves it first and puts it back at the end.
 */
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "commands/managers/KelDesignExport.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

int CountOf(const EzdxfDrawing& drawing, const std::string& kind) {
  return static_cast<int>(std::count_if(drawing.Entities.begin(), drawing.Entities.end(),
                                        [&kind](const EzdxfEntity& entity) { return entity.Kind == kind; }));
}

// The elbow: (0,0,0) to (300,0,0), then on to (300,300,0), both of diameter
// 100, welded; its files read back by the independent reader.
TEST(FaceExport, TheFaceFileOfAWeldedElbowHoldsFacesOnTheDuctSurfacesAndTheWireFileNone) {
  const TemporaryFolder folder;
  Ductsetyp design;
  WeldFixtureDesign("elbow", design);
  auto manager = TklDuctDesignManager::Make(0);
  manager->AttachDesign(&design);
  design.WeldAll();
  ASSERT_TRUE(design.GetDuctPart(1)->IsWelded());
  ASSERT_TRUE(design.GetDuctPart(2)->IsWelded());

  const std::filesystem::path faces = folder.Path() / "faces.dxf";
  ASSERT_TRUE(manager->Export().ExportFacesDXF(faces).Ok());
  const EzdxfDrawing read = ReadWithEzdxf(faces);
  ASSERT_EQ(read.Error, "");
  EXPECT_GT(CountOf(read, "3DFACE"), 0);
  // Vertices are counted per part, so a file with faces on only one of the two ducts fails. A
  // vertex on the mitre seam fits both cylinders and counts for both.
  int onFirst = 0;
  int onSecond = 0;
  for (const EzdxfEntity& entity : read.Entities) {
    if (entity.Kind != "3DFACE") continue;
    ASSERT_EQ(entity.VertexCount(), 4);
    for (int v = 0; v < 4; ++v) {
      // Coordinates is flat, three numbers per vertex: vertex 2 starts at index 6.
      const double x = entity.Coordinates[3 * v], y = entity.Coordinates[3 * v + 1], z = entity.Coordinates[3 * v + 2];
      // Radius 50 from the first part's axis (the X axis) or from the
      // second's (the line x = 300, z = 0), within the mitre's reach.
      const bool first = std::abs(std::hypot(y, z) - 50) < 1e-6 && x > -1e-6 && x < 350 + 1e-6;
      // The mitre plane is x + y = 300, so on the outer side of the bend the ducts meet at (350,
      // -50, 0). Hence the first may reach x = 350 and the second may start at y = -50.
      const bool second = std::abs(std::hypot(x - 300, z) - 50) < 1e-6 && y > -50 - 1e-6 && y < 300 + 1e-6;
      EXPECT_TRUE(first || second) << x << " " << y << " " << z;
      onFirst += first;
      onSecond += second;
    }
  }
  EXPECT_GT(onFirst, 0);
  EXPECT_GT(onSecond, 0);

  const std::filesystem::path wire = folder.Path() / "wire.dxf";
  ASSERT_TRUE(manager->Export().ExportWireDXF(wire).Ok());
  const EzdxfDrawing wireRead = ReadWithEzdxf(wire);
  // Checked before the counts, since a failed read with no entities would satisfy the zero 3DFACE
  // check below.
  ASSERT_EQ(wireRead.Error, "");
  EXPECT_EQ(CountOf(wireRead, "3DFACE"), 0);
  EXPECT_GT(CountOf(wireRead, "LINE"), 0);
}

// Order matters and coordinates must match exactly, without a tolerance.
bool SameEntities(const EzdxfDrawing& a, const EzdxfDrawing& b) {
  if (a.Entities.size() != b.Entities.size()) return false;
  for (std::size_t i = 0; i < a.Entities.size(); ++i)
    if (a.Entities[i].Kind != b.Entities[i].Kind || a.Entities[i].Layer != b.Entities[i].Layer ||
        a.Entities[i].Coordinates != b.Entities[i].Coordinates)
      return false;
  return true;
}

// Both 3D files say the unit the design's lengths are in: $INSUNITS 4 and
// $MEASUREMENT 1 (metric) for millimetres, 1 and 0 (imperial) for inches.
// The reader's audit finds nothing, and the entities are the same whatever
// the header says.
TEST(FaceExport, TheWireAndFaceFilesSayTheDesignsUnitAndAuditClean) {
  const TemporaryFolder folder;
  Ductsetyp design;
  WeldFixtureDesign("elbow", design);
  auto manager = TklDuctDesignManager::Make(0);
  manager->AttachDesign(&design);
  design.WeldAll();
  TklUnitGlobalVariable* unit = TklUnits::GlobalLengthUnit();
  ASSERT_NE(unit, nullptr);
  TklUnit* before = unit->Value();
  struct Case {
    TklUnit* Unit;
    int InsertUnits;
    int Measurement;
  };
  const Case cases[] = {{TklUnits::MillimetreUnit(), 4, 1}, {TklUnits::InchUnit(), 1, 0}};
  EzdxfDrawing firstFaces;
  EzdxfDrawing firstWire;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.InsertUnits);
    unit->SetValue(c.Unit);
    // Both passes use the same file names, so the first pass's drawings are kept in memory for
    // comparison.
    const std::filesystem::path faces = folder.Path() / "faces.dxf";
    const std::filesystem::path wire = folder.Path() / "wire.dxf";
    ASSERT_TRUE(manager->Export().ExportFacesDXF(faces).Ok());
    ASSERT_TRUE(manager->Export().ExportWireDXF(wire).Ok());
    for (const std::filesystem::path& file : {faces, wire}) {
      SCOPED_TRACE(file.filename().string());
      const EzdxfDrawing read = ReadWithEzdxf(file);
      ASSERT_EQ(read.Error, "");
      EXPECT_EQ(read.InsertUnits, c.InsertUnits);
      EXPECT_EQ(read.Measurement, c.Measurement);
      EXPECT_EQ(read.AuditErrors, 0);
      EXPECT_EQ(read.AuditFixes, 0);
      // An empty first drawing would also leave nothing to compare against in the second pass.
      EXPECT_FALSE(read.Entities.empty());
      EzdxfDrawing& first = file == faces ? firstFaces : firstWire;
      // The millimetre pass fills the reference, and the inch pass is compared with it.
      if (first.Entities.empty()) first = read;
      else EXPECT_TRUE(SameEntities(read, first));
    }
  }
  unit->SetValue(before);
}

}  // namespace
