/*
 * Gives the display name of a pattern line kind from a keyed text whose wording can change. Start
 * creates the texts from a constant table and keeps their pointers in one static record. Before
 * Start and after Stop those pointers are null, and the names come from the table's defaults,
 * while Key reads only the table and needs no start-up.
 */
#include "engine/KestLineKindNames.h"

#include "foundation/KelText.h"

#include <array>

namespace {

struct LineKindNameEntry {
  const char* Key;
  const char* Default;
};

// Indexed by the numeric value of LineKind, so a row may move only together with its enumerator.
constexpr std::array<LineKindNameEntry, kLineKindCount> kLineKindNames{{
    {"PLATE_STR", "Plate"},
    {"HOLE_STR", "Hole"},
    {"FOLD_LINE_STR", "Fold Line"},
    {"RADIAL_LINE_STR", "Radial Line"},
    {"NET_LINE_STR", "Net Line"},
    {"EDGE_LINE_STR", "Edge Line"},
    {"SEAM_LINE_STR", "Seam Line"},
    {"FACE_STR", "Face"},
    {"OFFSET_LINE_STR", "Offset Line"},
    {"TRIPLE_POINT_LINE_STR", "Triple Point Line"},
    {"OPPOSITE_SEAM_LINE_STR", "Opposite Seam Line"},
    {"CENTER_LINE_STR", "Center Line"},
}};

constexpr LineKindNameEntry kMeshName{"MESH_STR", "Mesh"};

struct LineKindTexts {
  std::array<TklText*, kLineKindCount> Kinds{};
  TklText* Mesh = nullptr;
};

LineKindTexts& LineKindNameTexts() {
  static LineKindTexts texts;
  return texts;
}

// The remainder keeps a value past the last kind inside the arrays: with twelve kinds, 12 wraps to
// 0.
std::size_t LineKindIndex(LineKind kind) { return static_cast<std::size_t>(kind) % kLineKindCount; }

}  // namespace

std::string TklLineKindNames::Name(LineKind kind) {
  const TklText* text = LineKindNameTexts().Kinds[LineKindIndex(kind)];
  return text ? text->GetText() : kLineKindNames[LineKindIndex(kind)].Default;
}

std::string TklLineKindNames::MeshName() {
  const TklText* text = LineKindNameTexts().Mesh;
  return text ? text->GetText() : kMeshName.Default;
}

const char* TklLineKindNames::Key(LineKind kind) { return kLineKindNames[LineKindIndex(kind)].Key; }

void TklLineKindNames::Start() {
  for (std::size_t k = 0; k < kLineKindNames.size(); ++k) {
    LineKindNameTexts().Kinds[k] = CurrentTextClass::CreateText(kLineKindNames[k].Key, kLineKindNames[k].Default);
  }
  LineKindNameTexts().Mesh = CurrentTextClass::CreateText(kMeshName.Key, kMeshName.Default);
}

// The text layer frees the texts.
void TklLineKindNames::Stop() { LineKindNameTexts() = {}; }
