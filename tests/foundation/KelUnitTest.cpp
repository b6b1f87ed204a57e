/*
 * Checks unit conversion through its public calls: the built-in table, conversion between named
 * units, the decimals a unit is shown with, and the lookup of units by text. The fixture builds a
 * new unit system for each test, so a display or storage unit chosen in one test cannot affect
 * another. Tests of special rules build small measurements of their own with simple factors. A
 * factor tells how many of a unit make one storage unit, and ToStorage and FromStorage are the two
 * halves of a conversion.
 */
#include "foundation/KelUnitSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

class KelUnitTest : public ::testing::Test {
 protected:
  // The text may carry a measurement part, as in "Length:in". The result refers to the unit inside
  // system_ and is no copy, so tests can compare addresses.
  TklUnit& Unit(const std::string& text) {
    TklUnit* unit = system_.FindUnit(text);
    EXPECT_NE(unit, nullptr) << text;
    return *unit;
  }

  TklUnitSystem system_;
};

TEST_F(KelUnitTest, TheBuiltInTableHoldsItsMeasurementsInOrder) {
  const std::vector<std::string> expected{
      "Angle",  "Mass",  "Force",  "Pressure",    "Length",         "Velocity",         "Area",
      "Volume", "Power", "Energy", "Temperature", "Mass_Flow_Rate", "Volume_Flow_Rate", "Density"};
  // A wrong count must end the test here, because the loop below indexes the expected names by the
  // system's own count.
  ASSERT_EQ(system_.MeasurementCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < system_.MeasurementCount(); ++i) {
    const TklMeasurement* measurement = system_.Measurement(i);
    EXPECT_EQ(measurement->Name(), expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(system_.IndexOfMeasurement(measurement), i);
    // Every unit converts there and back.
    for (int u = 0; u < measurement->UnitCount(); ++u) {
      const TklUnit* unit = measurement->Unit(u);
      // -1 means that the unit sets no decimals of its own, so they are derived from its
      // measurement.
      EXPECT_EQ(unit->OwnDecimals(), -1);
      EXPECT_NEAR(unit->ToStorage(unit->FromStorage(7.5)), 7.5, 1e-9) << unit->Name();
    }
  }
  // The 14 measurements take the indexes 0 to 13, so 14 is the first index past the end.
  EXPECT_EQ(system_.Measurement(14), nullptr);
  EXPECT_TRUE(system_.CheckAll());
}

// Units with an exact definition convert exactly (within rounding of the
// last bit), so an inch entered is stored as 25.4 mm and shown back as 1.000.
struct ExactCase {
  const char* From;
  double Value;
  const char* To;
  double Expected;
};

// Each row of the table runs as a test of its own, with a fresh unit system from the base fixture.
class KelUnitExactTest : public KelUnitTest, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(KelUnitExactTest, ConvertsByTheDefinedValue) {
  const ExactCase& c = GetParam();
  // The comparison allows a difference of four units in the last place, which absorbs the rounding
  // on the way: 1 in is 0.0254 m, then 25.4 mm.
  EXPECT_DOUBLE_EQ(Unit(c.From).ConvertTo(Unit(c.To), c.Value), c.Expected) << c.From << " to " << c.To;
}

INSTANTIATE_TEST_SUITE_P(
    DefinedUnits, KelUnitExactTest,
    ::testing::Values(
        ExactCase{"Length:in", 1.0, "Length:mm", 25.4}, ExactCase{"Length:mm", 25.4, "Length:in", 1.0},
        ExactCase{"Length:ft", 1.0, "Length:mm", 304.8}, ExactCase{"Length:ft", 1.0, "Length:in", 12.0},
        ExactCase{"Length:cm", 2.54, "Length:in", 1.0}, ExactCase{"Mass:lb", 1.0, "Mass:kg", 0.45359237},
        ExactCase{"Angle:deg", 180.0, "Angle:rad", std::numbers::pi},
        ExactCase{"Angle:rad", std::numbers::pi / 2, "Angle:deg", 90.0},
        ExactCase{"Temperature:\u00B0C", 100.0, "Temperature:K", 373.15},
        ExactCase{"Temperature:\u00B0C", 100.0, "Temperature:\u00B0F", 212.0},
        ExactCase{"Temperature:\u00B0F", 32.0, "Temperature:K", 273.15},
        ExactCase{"Temperature:K", 0.0, "Temperature:\u00B0C", -273.15},
        ExactCase{"Velocity:mph", 1.0, "Velocity:m/s", 0.44704}, ExactCase{"Area:ft2", 1.0, "Area:m2", 0.09290304},
        ExactCase{"Area:in2", 1.0, "Area:mm2", 645.16}, ExactCase{"Volume:gal", 1.0, "Volume:litre", 4.54609},
        ExactCase{"Volume:ft3", 1.0, "Volume:in3", 1728.0}, ExactCase{"Force:lbf", 1.0, "Force:N", 4.4482216152605},
        ExactCase{"Pressure:lbf/in2", 1.0, "Pressure:Pa", 4.4482216152605 / (0.0254 * 0.0254)},
        ExactCase{"Pressure:mm-H2O", 1.0, "Pressure:Pa", 9.80665},
        ExactCase{"Pressure:in-H2O", 1.0, "Pressure:mm-H2O", 25.4},
        ExactCase{"Energy:Btu", 1.0, "Energy:J", 1055.05585262}, ExactCase{"Power:h.p.", 1.0, "Power:ftlbf/s", 550.0},
        ExactCase{"Mass_Flow_Rate:lb/h", 3600.0, "Mass_Flow_Rate:lb/s", 1.0},
        ExactCase{"Volume_Flow_Rate:gal/h", 3600.0, "Volume_Flow_Rate:litre/s", 4.54609},
        ExactCase{"Density:lb/ft3", 1.0, "Density:kg/m3", 0.45359237 / (0.3048 * 0.3048 * 0.3048)}));

// The measurement's decimals are reduced by the base 10 logarithm of the factor, then rounded.
// Length has 5: an inch has the factor 39.37, so 5 - 1.6 = 3.4 gives 3, and a millimetre gives 5 -
// 3 = 2.
TEST_F(KelUnitTest, DerivedDecimalsFollowTheSizeOfTheUnit) {
  const std::vector<std::pair<std::string, int>> expected{{"rad", 4}, {"deg", 2}, {"m", 5},  {"mm", 2}, {"cm", 3},
                                                          {"in", 3},  {"ft", 4},  {"kg", 2}, {"lb", 2}};
  for (const auto& [name, decimals] : expected) EXPECT_EQ(Unit(name).Decimals(), decimals) << name;
}

TEST_F(KelUnitTest, OwnDecimalsWinAndHalvesRoundToEven) {
  TklMeasurement measurement("Test", 2);
  const TklUnit* base = TklUnit::Create(measurement, "base", 1.0, 0.0, 0.0, -1);
  // Derived from the factor 10 this would be 2 - 1 = 1 decimal; the unit's own 7 replaces that.
  const TklUnit* own = TklUnit::Create(measurement, "own", 10.0, 0.0, 0.0, 7);
  EXPECT_EQ(own->Decimals(), 7);
  // The ratio of a unit to itself is 1, so nothing is shifted and only the rounding shows.
  EXPECT_EQ(base->RoundedDecimalsFor(*base, 2.5), 2);
  EXPECT_EQ(base->RoundedDecimalsFor(*base, 3.5), 4);
  // Never below 0: a unit a million times smaller than the base.
  EXPECT_EQ(TklUnit::Create(measurement, "small", 1e6, 0.0, 0.0, -1)->Decimals(), 0);
  // Decimals far beyond any use stay a number.
  TklMeasurement huge("Huge", 2147483647);
  TklUnit::Create(huge, "base", 1.0, 0.0, 0.0, -1);
  // The factor 0.001 asks for 3 more decimals than the largest int, so the result must stop at
  // that limit instead of overflowing.
  EXPECT_EQ(TklUnit::Create(huge, "kilo", 0.001, 0.0, 0.0, -1)->Decimals(), 2147483647);
  // A ratio of 0 leaves the decimals as given.
  const TklUnit* zero = TklUnit::Create(measurement, "zero", 0.0, 0.0, 0.0, -1);
  EXPECT_DOUBLE_EQ(base->DecimalsFor(*zero, 2.4), 2.0);
}

TEST_F(KelUnitTest, FindUnitTakesAnOptionalMeasurementPart) {
  TklUnit* inch = system_.MeasurementNamed("Length")->UnitNamed("in");
  ASSERT_NE(inch, nullptr);
  EXPECT_EQ(system_.FindUnit("Length:in"), inch);
  EXPECT_EQ(system_.FindUnit("in"), inch);
  EXPECT_EQ(inch->MeasurementName(), "Length");
  // A named measurement is binding: "Mass:in" does not fall back to Length. An empty part on
  // either side of the colon finds nothing, and the case of letters counts.
  for (const char* none : {"Mass:in", "", ":in", "Nothing:in", "Length:", "Length:IN", "furlong"})
    EXPECT_EQ(system_.FindUnit(none), nullptr) << none;
  // Without a measurement part the first measurement with the name wins.
  EXPECT_EQ(system_.FindUnit("lb")->MeasurementName(), "Mass");
}

TEST_F(KelUnitTest, TheFirstUnitOfFactorOneIsTheStorageUnit) {
  EXPECT_EQ(system_.MeasurementNamed("Pressure")->FirstStorageUnit()->Name(), "N/m2");
  EXPECT_EQ(system_.MeasurementNamed("Energy")->FirstStorageUnit()->Name(), "Nm");
  EXPECT_EQ(Unit("mm").StorageUnit(), &Unit("m"));
  // Joule is not the first unit of factor 1 in Energy, yet a unit that is itself a storage unit
  // answers with itself.
  EXPECT_EQ(Unit("J").StorageUnit(), &Unit("J"));
  // The offset kelvin is not a storage unit, Celsius is.
  EXPECT_FALSE(Unit("K").IsStorageUnit());
  EXPECT_EQ(Unit("K").StorageUnit()->Name(), "\u00B0C");
}

TEST_F(KelUnitTest, RatioToTellsHowManyMakeOneOfTheOther) {
  // The ratio is the unit's own factor divided by the other's: 1000 / 39.37 is 25.4 mm to the
  // inch.
  EXPECT_DOUBLE_EQ(Unit("mm").RatioTo(&Unit("in")), 25.4);
  EXPECT_DOUBLE_EQ(Unit("in").RatioTo(&Unit("ft")), 12.0);
  EXPECT_EQ(Unit("in").RatioTo(nullptr), 1.0);
}

TEST_F(KelUnitTest, AMeasurementConvertsThroughItsDisplayUnit) {
  TklMeasurement measurement("Test", 1);
  TklUnit* half = TklUnit::Create(measurement, " half ", 0.5, 0.0, 0.0, -1);
  TklUnit* base = TklUnit::Create(measurement, "base", 1.0, 0.0, 0.0, -1);
  EXPECT_EQ(half->Name(), "half");
  EXPECT_EQ(measurement.UnitNamed("half"), half);
  EXPECT_EQ(measurement.IndexOfUnit(base), 1);
  EXPECT_FALSE(measurement.HasUnit(&Unit("mm")));
  // Without a display unit the first storage unit becomes it.
  EXPECT_EQ(measurement.ChosenDisplayUnit(), nullptr);
  // Asking for the display unit also stores the choice, so the null check has to come before this
  // call. The unit half is first in the list but is passed over, since its factor is not 1.
  EXPECT_EQ(measurement.DisplayUnit(), base);
  EXPECT_EQ(measurement.ChosenDisplayUnit(), base);
  EXPECT_DOUBLE_EQ(measurement.DisplayToUnit(half, 4.0), 2.0);
  measurement.SetDisplayUnit(half);
  EXPECT_DOUBLE_EQ(measurement.DisplayToUnit(base, 4.0), 8.0);
  // Null stands for the storage scale here, not for the display unit, which is now half: 4 base
  // make 2 half, and 4 half make 8 base.
  EXPECT_DOUBLE_EQ(measurement.Convert(nullptr, half, 4.0), 2.0);
  EXPECT_DOUBLE_EQ(measurement.Convert(half, nullptr, 4.0), 8.0);
  EXPECT_EQ(measurement.StorageUnit(), base);
  // An explicit choice overrides the search for factor 1.
  measurement.SetStorageUnit(half);
  EXPECT_EQ(measurement.StorageUnit(), half);
}

TEST_F(KelUnitTest, AUnitOutsideAMeasurementStandsAlone) {
  TklUnit unit("loose", 2.0, 0.0, 0.0, -1);
  EXPECT_EQ(unit.MeasurementName(), "");
  EXPECT_EQ(unit.StorageUnit(), nullptr);
  EXPECT_EQ(unit.Decimals(), 0);
}

}  // namespace
