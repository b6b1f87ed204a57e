/*
 * Checks the conversion between units or values and their text. Numbers are written with the
 * decimals of their unit and taken as already being in it, whereas text that is read is converted
 * to the base unit. The static functions and the converter objects are held to the same results.
 */
#include "foundation/KelUnitConverter.h"
#include "foundation/KelUnitSystem.h"

#include <gtest/gtest.h>

namespace {

class KelUnitConverterTest : public ::testing::Test {
 protected:
  // The measurement and unit below belong to this system and are looked up in it, so it has to be
  // declared first.
  TklUnitSystem system_;
  TklMeasurement& length_ = *system_.MeasurementNamed("Length");
  TklUnit* inch_ = length_.UnitNamed("in");
};

TEST_F(KelUnitConverterTest, AUnitIsWrittenAndFoundByItsName) {
  EXPECT_EQ(TklUnitConverter::UnitToText(inch_), "in");
  EXPECT_EQ(TklUnitConverter::UnitToText(nullptr), "");
  TklUnit* unit = nullptr;
  EXPECT_TRUE(TklUnitConverter::TextToUnit("in", &length_, unit));
  EXPECT_EQ(unit, inch_);
  // An unknown name clears the result to null, but a missing measurement, as below, leaves it as
  // it was.
  EXPECT_FALSE(TklUnitConverter::TextToUnit("kg", &length_, unit));
  EXPECT_EQ(unit, nullptr);
  unit = inch_;
  EXPECT_FALSE(TklUnitConverter::TextToUnit("in", nullptr, unit));
  EXPECT_EQ(unit, inch_);
}

TEST_F(KelUnitConverterTest, AValueIsShownWithTheDecimalsOfItsUnit) {
  const TklUnit* mm = length_.UnitNamed("mm");
  EXPECT_EQ(TklUnitFloatConverter::FloatToUnitText(inch_, mm->ConvertTo(*inch_, 25.4)), "1.000");
  EXPECT_EQ(TklUnitFloatConverter::FloatToUnitText(mm, 25.4), "25.40");
  EXPECT_EQ(TklUnitFloatConverter::FloatToUnitText(nullptr, 1.0 / 3.0), "0.33");
}

TEST_F(KelUnitConverterTest, TextInAUnitIsTakenToTheBaseUnit) {
  double value = -1.0;
  EXPECT_TRUE(TklUnitFloatConverter::TextToUnitFloat("1", inch_, value));
  EXPECT_DOUBLE_EQ(value, 0.0254);
  // A null unit stands for the base unit here, so 0.0254 comes back as 25.4 mm.
  EXPECT_DOUBLE_EQ(length_.Convert(nullptr, length_.UnitNamed("mm"), value), 25.4);
  EXPECT_TRUE(TklUnitFloatConverter::TextToUnitFloat("2.5", nullptr, value));
  EXPECT_EQ(value, 2.5);
  // A unit name within the text is refused, and the failed calls leave the earlier 2.5 in place.
  EXPECT_FALSE(TklUnitFloatConverter::TextToUnitFloat("1 in", inch_, value));
  EXPECT_FALSE(TklUnitFloatConverter::TextToUnitFloat("", inch_, value));
  EXPECT_EQ(value, 2.5);
}

TEST_F(KelUnitConverterTest, ConverterObjectsApplyTheirMeasurementOrUnit) {
  const TklUnitConverter units(&length_);
  EXPECT_EQ(units.ValueToText(inch_), "in");
  TklUnit* unit = nullptr;
  EXPECT_TRUE(units.TextToValue("in", unit));
  EXPECT_EQ(unit, inch_);

  const TklUnitFloatConverter inches(inch_);
  EXPECT_EQ(inches.Decimals(), 3);
  // Writing only formats the number, while reading "2" below multiplies by 0.0254 and gives
  // 0.0508.
  EXPECT_EQ(inches.ValueToText(2.0), "2.000");
  double value = 0.0;
  EXPECT_TRUE(inches.TextToValue("2", value));
  EXPECT_DOUBLE_EQ(value, 0.0508);
  EXPECT_EQ(TklUnitFloatConverter(nullptr).ValueToText(1.0), "1.00");
}

}  // namespace
