#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "duct/KelDuctDesignManager.h"
#include "engine/KestDuct.h"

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
  ASSERT_TRUE(manager->ExportFacesDXF(faces).Ok());
  const EzdxfDrawing read = ReadWithEzdxf(faces);
  ASSERT_EQ(read.Error, "");
  EXPECT_GT(CountOf(read, "3DFACE"), 0);
  int onFirst = 0;
  int onSecond = 0;
  for (const EzdxfEntity& entity : read.Entities) {
    if (entity.Kind != "3DFACE") continue;
    ASSERT_EQ(entity.VertexCount(), 4);
    for (int v = 0; v < 4; ++v) {
      const double x = entity.Coordinates[3 * v], y = entity.Coordinates[3 * v + 1], z = entity.Coordinates[3 * v + 2];
      // Radius 50 from the first part's axis (the X axis) or from the
      // second's (the line x = 300, z = 0), within the mitre's reach.
      const bool first = std::abs(std::hypot(y, z) - 50) < 1e-6 && x > -1e-6 && x < 350 + 1e-6;
      const bool second = std::abs(std::hypot(x - 300, z) - 50) < 1e-6 && y > -50 - 1e-6 && y < 300 + 1e-6;
      EXPECT_TRUE(first || second) << x << " " << y << " " << z;
      onFirst += first;
      onSecond += second;
    }
  }
  EXPECT_GT(onFirst, 0);
  EXPECT_GT(onSecond, 0);

  const std::filesystem::path wire = folder.Path() / "wire.dxf";
  ASSERT_TRUE(manager->ExportWireDXF(wire).Ok());
  const EzdxfDrawing wireRead = ReadWithEzdxf(wire);
  ASSERT_EQ(wireRead.Error, "");
  EXPECT_EQ(CountOf(wireRead, "3DFACE"), 0);
  EXPECT_GT(CountOf(wireRead, "LINE"), 0);
}

}  // namespace
