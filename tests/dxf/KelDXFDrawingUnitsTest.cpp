// A drawing's declared unit ($INSUNITS) is honoured: its lengths are
// converted into the design's unit; a drawing that declares none is read
// as the design's unit, as before, and the import says which was assumed.

#include "DXFText.h"
#include "DuctImportReason.h"
#include "DuctImportDrawing.h"
#include "common/ModuleEnvironment.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "engine/KestDuct.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The design's unit for a test's span.
class DesignUnitHeld {
 public:
  explicit DesignUnitHeld(TklUnit* unit) : kept_(TklUnits::GlobalLengthUnit()->Value()) {
    TklUnits::GlobalLengthUnit()->SetValue(unit);
  }
  ~DesignUnitHeld() { TklUnits::GlobalLengthUnit()->SetValue(kept_); }
  DesignUnitHeld(const DesignUnitHeld&) = delete;
  DesignUnitHeld& operator=(const DesignUnitHeld&) = delete;

 private:
  TklUnit* kept_;
};

// A header declaring the code (none: no header at all) and the entities.
std::string UnitsDrawing(std::optional<std::string> code, const std::vector<DXFPairs>& entities) {
  DXFPairs pairs;
  if (code) pairs = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$INSUNITS"},
                     {70, *code},    {0, "ENDSEC"}};
  const DXFPairs body = DXFDrawing(entities);
  pairs.insert(pairs.end(), body.begin(), body.end());
  return DXFText(pairs);
}

class UnitsDXFFile {
 public:
  explicit UnitsDXFFile(const std::string& text) : path_(folder_.Path() / "drawing.dxf") {
    std::ofstream(path_, std::ios::binary) << text;
  }
  const std::filesystem::path& Path() const { return path_; }
  std::unique_ptr<TklDXFImporter> Read() const {
    auto importer = std::make_unique<TklDXFImporter>(path_.string());
    EXPECT_TRUE(importer->Execute());
    return importer;
  }

 private:
  TemporaryFolder folder_;
  std::filesystem::path path_;
};

struct UnitsCase {
  std::optional<std::string> Declared;  // the $INSUNITS value
  bool DesignInInches;
  double Length;  // of a line 1000 long in the drawing
  std::string Text;
};

}  // namespace

// A line 1000 long and a circle of radius 2 in the drawing's unit.
TEST(KelDXFDrawingUnits, LengthsAreConvertedFromTheDeclaredUnitIntoTheDesignsUnit) {
  const UnitsCase cases[] = {
      {"1", false, 25400, "Drawing units: in, converted to mm"},  // 25.4 mm to the inch
      {"2", false, 304800, "Drawing units: ft, converted to mm"},
      {"4", false, 1000, "Drawing units: mm, converted to mm"},
      {"5", false, 10000, "Drawing units: cm, converted to mm"},
      {"6", false, 1000000, "Drawing units: m, converted to mm"},
      {"4", true, 1000 / 25.4, "Drawing units: mm, converted to in"},
      {"2", true, 12000, "Drawing units: ft, converted to in"},  // 12 inches to the foot
      {"1", true, 1000, "Drawing units: in, converted to in"},
      // None declared, unitless, a code of no unit, a value of no number:
      // drawing units are design units.
      {std::nullopt, false, 1000, "Drawing units not given: taken as mm"},
      {std::nullopt, true, 1000, "Drawing units not given: taken as in"},
      {"0", false, 1000, "Drawing units not given: taken as mm"},
      {"99", false, 1000, "Drawing units not given: taken as mm"},
      {"inches", false, 1000, "Drawing units not given: taken as mm"},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.Declared.value_or("none") + (c.DesignInInches ? " into in" : " into mm"));
    const DesignUnitHeld unit(c.DesignInInches ? TklUnits::InchUnit() : TklUnits::MillimetreUnit());
    const UnitsDXFFile file(UnitsDrawing(c.Declared, {DXFLine("Ducts", 0, 0, 0, 1000, 0, 0),
                                                      DXFCircle("Ducts", 1000, 0, 0, 2)}));
    const auto importer = file.Read();
    ASSERT_EQ(importer->DataSource()->EntityCount(), 2);
    const auto* line = dynamic_cast<TklENTLineEntity*>(importer->DataSource()->Entity(0));
    const auto* circle = dynamic_cast<TklENTCircleEntity*>(importer->DataSource()->Entity(1));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(line->Line().Length, c.Length);
    EXPECT_DOUBLE_EQ(line->Line().EndPoint().X, c.Length);
    EXPECT_DOUBLE_EQ(circle->Circle().Centre().X, c.Length);
    EXPECT_DOUBLE_EQ(circle->Circle().Radius, 2 * c.Length / 1000);
    EXPECT_EQ(importer->UnitsText(), c.Text);
    EXPECT_TRUE(importer->Dropped().empty());
  }
}

// Only the header declares: the name elsewhere, or a header after the
// entities, changes nothing.
TEST(KelDXFDrawingUnits, OnlyTheHeaderBeforeTheEntitiesDeclaresTheUnit) {
  const DXFPairs line = DXFLine("Ducts", 0, 0, 0, 1000, 0, 0);
  DXFPairs elsewhere{{0, "SECTION"}, {2, "TABLES"}, {9, "$INSUNITS"}, {70, "1"}, {0, "ENDSEC"}};
  const DXFPairs body = DXFDrawing({line});
  elsewhere.insert(elsewhere.end(), body.begin(), body.end());
  DXFPairs late = DXFDrawing({line});
  late.pop_back();  // EOF
  late.insert(late.end(), {{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
  for (const DXFPairs* pairs : {&elsewhere, &late}) {
    const UnitsDXFFile file(DXFText(*pairs));
    const auto importer = file.Read();
    ASSERT_EQ(importer->DataSource()->EntityCount(), 1);
    EXPECT_EQ(dynamic_cast<TklENTLineEntity*>(importer->DataSource()->Entity(0))->Line().Length, 1000);
  }
}

// Lengths past the range of a double once converted are reported, not
// kept as infinities.
TEST(KelDXFDrawingUnits, ALengthBeyondRangeOnceConvertedIsDroppedWithItsReason) {
  const UnitsDXFFile file(UnitsDrawing("6", {DXFLine("Ducts", 0, 0, 0, 1e306, 0, 0), DXFCircle("Ducts", 0, 0, 0, 1e306),
                                             DXFLine("Ducts", 0, 0, 0, 1, 0, 0)}));
  const auto importer = file.Read();
  ASSERT_EQ(importer->DataSource()->EntityCount(), 1);
  EXPECT_EQ(dynamic_cast<TklENTLineEntity*>(importer->DataSource()->Entity(0))->Line().Length, 1000);
  ASSERT_EQ(importer->Dropped().size(), 2u);
  EXPECT_EQ(importer->Dropped()[0].Reason, "Group 11 is out of range");
  EXPECT_EQ(importer->Dropped()[1].Reason, "Group 40 is out of range");
}

// A 1,000-inch line drawn in inches becomes a part 25,400 mm long in a
// millimetre design, its start circled 10 inches across 254 mm across;
// the dialog is told the unit.
TEST(KelDXFDrawingUnits, AnInchDrawingImportsAtItsTrueSizeIntoAMillimetreDesign) {
  const DesignUnitHeld unit(TklUnits::MillimetreUnit());
  // The circle's axis is the line's, +X.
  const DXFPairs circle{{0, "CIRCLE"}, {8, "Ducts"}, {10, "0"},  {20, "0"}, {30, "0"},
                        {40, "5"},     {210, "1"},   {220, "0"}, {230, "0"}};
  const UnitsDXFFile file(UnitsDrawing("1", {DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), circle}));
  std::string shown;
  DuctImportDialogScope dialog([&shown](TklDXFDuctImporter& importer) {
    shown = importer.Reader()->UnitsText();
    return true;
  });
  std::string reason;
  const auto design = ImportDuctFile(file.Path(), reason);
  ASSERT_NE(design, nullptr) << reason;
  ASSERT_EQ(design->PartCount(), 1);
  const DuctPartyp& part = *design->GetDuctPart(1);
  EXPECT_DOUBLE_EQ(part.Length(), 25400);
  EXPECT_DOUBLE_EQ(part.GetFinishPoint()[0], 25400);
  EXPECT_DOUBLE_EQ(part.StartDiameter(), 254);
  EXPECT_EQ(shown, "Drawing units: in, converted to mm");
}
