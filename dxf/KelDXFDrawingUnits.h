#pragma once
// The length unit a DXF drawing declares in its header ($INSUNITS, the
// group-70 value after the group-9 name), and the factor that turns its
// lengths into the design's unit ("Global_Length_Unit").
//
// A drawing that declares none, declares 0 (unitless) or a code that is no
// length unit is read as it always was: one drawing unit is one design
// unit. Only the HEADER section counts: a "$INSUNITS" elsewhere (an
// entity's text, a later section) is no declaration.

#include "dxf/KelDXFCode.h"

#include <cstdint>
#include <string>

class TklDXFDrawingUnits {
 public:
  // Every pair the reader's main loop reads, in order; true when the pair
  // gave the drawing's unit.
  bool Offer(const TklDXFCode& pair);

  // The $INSUNITS value as declared; 0 when none was.
  std::int32_t Code() const { return code_; }
  // Whether the code names a length unit, so lengths are converted.
  bool IsGiven() const { return MillimetresPer(code_) > 0; }
  // Design units per drawing unit: 1 while no unit is given.
  double DesignUnitsPer() const;
  // The short name of the declared unit ("in", "mm", ...); empty when none.
  std::string Name() const { return NameOf(code_); }

  // Millimetres in one of the unit the code names; 0 for no length unit.
  static double MillimetresPer(std::int32_t code);
  static std::string NameOf(std::int32_t code);
  // The short name of the design's unit ("mm" while none is set).
  static std::string DesignUnitName();

 private:
  bool afterSection_ = false;
  bool inHeader_ = false;
  bool afterName_ = false;
  std::int32_t code_ = 0;
};
