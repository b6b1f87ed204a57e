#include "dxf/KelDXFDrawingUnits.h"

#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <array>
#include <numeric>

namespace {

struct DrawingUnitRow {
  std::int32_t Code;
  const char* Name;
  // Millimetres in one, as the fraction Numerator / Denominator: a ratio of
  // two units is then one rounding, and exact where it is a whole number
  // (12 inches to the foot).
  std::int64_t Numerator;
  std::int64_t Denominator;
};

// The length units of $INSUNITS that fit a fabrication drawing, with their
// exact sizes.
constexpr std::array kDrawingUnitRows{
    DrawingUnitRow{1, "in", 127, 5},
    DrawingUnitRow{2, "ft", 1524, 5},
    DrawingUnitRow{3, "mi", 8046720, 5},
    DrawingUnitRow{4, "mm", 1, 1},
    DrawingUnitRow{5, "cm", 10, 1},
    DrawingUnitRow{6, "m", 1000, 1},
    DrawingUnitRow{7, "km", 1000000, 1},
    DrawingUnitRow{8, "µin", 127, 5000000},
    DrawingUnitRow{9, "mil", 127, 5000},
    DrawingUnitRow{10, "yd", 4572, 5},
    DrawingUnitRow{11, "Å", 1, 10000000},
    DrawingUnitRow{12, "nm", 1, 1000000},
    DrawingUnitRow{13, "µm", 1, 1000},
    DrawingUnitRow{14, "dm", 100, 1},
    DrawingUnitRow{15, "dam", 10000, 1},
    DrawingUnitRow{16, "hm", 100000, 1},
    // The US survey foot: 1200/3937 m.
    DrawingUnitRow{21, "US ft", 1200000, 3937},
};

const DrawingUnitRow* DrawingUnitRowOf(std::int32_t code) {
  for (const DrawingUnitRow& row : kDrawingUnitRows)
    if (row.Code == code) return &row;
  return nullptr;
}

const DrawingUnitRow* DrawingUnitRowNamed(const std::string& name) {
  for (const DrawingUnitRow& row : kDrawingUnitRows)
    if (name == row.Name) return &row;
  return nullptr;
}

}  // namespace

bool TklDXFDrawingUnits::Offer(const TklDXFCode& pair) {
  const bool sectionStart = afterSection_;
  afterSection_ = pair.Code == 0 && pair.Value == "SECTION";
  if (pair.Code == 0) {
    afterName_ = false;
    if (pair.Value == "ENDSEC" || pair.Value == "EOF") inHeader_ = false;
    return false;
  }
  if (sectionStart && pair.Code == 2) {
    inHeader_ = pair.Value == "HEADER";
    return false;
  }
  if (!inHeader_) return false;
  if (pair.Code == 9) {
    afterName_ = pair.Value == "$INSUNITS";
    return false;
  }
  if (!afterName_ || pair.Code != 70) return false;
  afterName_ = false;
  std::int32_t code = 0;
  // A value that is no integer declares nothing.
  code_ = pair.AsInteger(code) ? code : 0;
  return true;
}

double TklDXFDrawingUnits::DesignUnitsPer() const {
  const DrawingUnitRow* drawn = DrawingUnitRowOf(code_);
  if (!drawn) return 1.0;
  // (a / b) / (c / d) = (a d) / (b c), every product well inside 2^53.
  if (const DrawingUnitRow* design = DrawingUnitRowNamed(DesignUnitName())) {
    std::int64_t numerator = drawn->Numerator * design->Denominator;
    std::int64_t denominator = drawn->Denominator * design->Numerator;
    const std::int64_t common = std::gcd(numerator, denominator);
    numerator /= common;
    denominator /= common;
    return static_cast<double>(numerator) / static_cast<double>(denominator);
  }
  return MillimetresPer(code_) * TklUnits::LengthPerMillimetre();
}

double TklDXFDrawingUnits::MillimetresPer(std::int32_t code) {
  const DrawingUnitRow* row = DrawingUnitRowOf(code);
  return row ? static_cast<double>(row->Numerator) / static_cast<double>(row->Denominator) : 0.0;
}

std::string TklDXFDrawingUnits::NameOf(std::int32_t code) {
  const DrawingUnitRow* row = DrawingUnitRowOf(code);
  return row ? row->Name : "";
}

std::string TklDXFDrawingUnits::DesignUnitName() {
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  const TklUnit* unit = setting ? setting->Value() : nullptr;
  return unit ? unit->Name() : std::string("mm");
}
