/*
 * Gives each shape text a key and a default wording, and answers from the text layer between Start
 * and Stop, from the defaults otherwise. The enum value indexes both the constant entries and the
 * table of text pointers, so the enum and the entries must change together. The pointers are
 * borrowed from the text layer.
 */
#include "shapes/KelShapeTexts.h"

#include "foundation/KelText.h"

#include <array>

namespace {

// The array takes its size from KeyCount: a row too many does not compile, but a row too few does
// and leaves null pointers at the end.
struct ShapeTextEntry {
  const char* Key;
  const char* Default;
};

// In the order of TklShapeTexts::Key.
constexpr std::array<ShapeTextEntry, TklShapeTexts::KeyCount> kShapeTextEntries{{
    {"LENGTH_STR", "Length"},
    {"WIDTH_ECCENT_STR", "Width-Eccent"},
    {"HEIGHT_ECCENT_STR", "Height-Eccent"},
    {"TWISTED_STR", "Twisted"},
    {"RADIAL_INC_STR", "Radial-Inc"},
    {"FINITE_INC_STR", "Finite-Inc"},
    {"SEAM_STR", "Seam"},
    {"END_STR", "End"},
    {"WIDTH_STR", "Width"},
    {"HEIGHT_STR", "Height"},
    {"SCALE_STR", "Scale"},
    {"ELLIPSE_STR", "Ellipse"},
    {"SYMMETRY_STR", "Symmetry"},
    {"SYMMETRIC_STR", "Symmetric"},
    {"ASYMMETRIC_STR", "Asymmetric"},
    {"SHOW_RADIAL_STR", "Show-Radial"},
    {"NONE_STR", "None"},
    {"ENDS_STR", "Ends"},
    {"ARCS_STR", "Arcs"},
    {"ALL_STR", "All"},
    {"SEAM_SEG_STR", "Seam-Seg"},
    {"ARC_STR", "Arc"},
    {"RAD_STR", "Rad"},
    {"RADIUS_STR", "Radius"},
    {"OVAL_STR", "Oval"},
    {"COILS_STR", "Coils"},
    {"HELIXDIRECTION_STR", "Turn-Direction"},
    {"ANTICLOCKWISE_STR", "Anticlockwise"},
    {"CLOCKWISE_STR", "Clockwise"},
    {"TURNANGLE_STR", "Turn-Angle"},
    {"STARTDIAMETER_STR", "Start-Dia"},
    {"FINALDIAMETER_STR", "Final-Dia"},
    {"TOPRADIUS_STR", "Top-Radius"},
    {"BOTTOMRADIUS_STR", "Bottom-Radius"},
    {"ENDTYPE_STR", "End-Type"},
    {"SEGMENTS_STR", "Segments"},
    {"HALFANGLE_STR", "Half"},
    {"FULLANGLE_STR", "Full"},
    {"INCLINEANGLE_STR", "Incline-Angle"},
    {"SPIRAL_STR", "Spiral"},
    {"PIPE_STR", "Pipe"},
    {"VESSEL_STR", "Vessel"},
    {"PRESSURE_VESSEL_STR", "Pressure Vessel"},
    {"MAIN_STR", "Main"},
    {"FEEDER_STR", "Feeder"},
}};

// A function-local static starts with null pointers on first use, so Wording works before Start.
std::array<TklText*, TklShapeTexts::KeyCount>& ShapeTextTable() {
  static std::array<TklText*, TklShapeTexts::KeyCount> texts{};
  return texts;
}

}  // namespace

void TklShapeTexts::Start() {
  // Row i fills place i: Height is 9 in the enum, and row 9 is HEIGHT_STR.
  for (std::size_t i = 0; i < kShapeTextEntries.size(); ++i)
    ShapeTextTable()[i] = CurrentTextClass::CreateText(kShapeTextEntries[i].Key, kShapeTextEntries[i].Default);
}

// The text layer frees its texts when it stops: the defaults serve again.
void TklShapeTexts::Stop() { ShapeTextTable() = {}; }

std::string TklShapeTexts::Wording(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // The cast makes a negative key huge, so one comparison covers both ends; KeyCount itself also
  // gives an empty string.
  if (i >= kShapeTextEntries.size()) return {};
  const TklText* text = ShapeTextTable()[i];
  return text ? text->GetText() : kShapeTextEntries[i].Default;
}
