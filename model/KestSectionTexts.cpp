/*
 * Supplies the wordings of the section shapes from two parallel arrays indexed by Key: a constant
 * table of text keys and defaults, and the text objects that Register creates from it. Wording
 * prefers the text object and falls back to the table, so it answers before Register and after
 * Forget too.
 */
#include "model/KestSectionTexts.h"

#include "foundation/KelText.h"

namespace {

struct Entry {
  const char* Key;
  const char* Default;
};

// Rows must stand in the order of the Key enum, since the key is the index: Circle is 10 and finds
// the eleventh row. A row left out would still compile, but shift the later wordings and leave
// null pointers in the last row.
constexpr std::array<Entry, TklSectionTexts::KeyCount> kEntries{{
    {"SECTION_STR", "Section"},
    {"RADIUS_RECTANGLE_STR", "Radius Rectangle"},
    {"TYPE_STR", "Type"},
    {"WIDTH_STR", "Width"},
    {"HEIGHT_STR", "Height"},
    {"RADIUS_STR", "Radius"},
    {"TL_RADIUS_STR", "TL-Radius"},
    {"TR_RADIUS_STR", "TR-Radius"},
    {"BR_RADIUS_STR", "BR-Radius"},
    {"BL_RADIUS_STR", "BL-Radius"},
    {"CIRCLE_STR", "Circle"},
    {"DIAMETER_STR", "Diameter"},
    {"RECTANGLE_STR", "Rectangle"},
    {"COMMON_RADIUS_RECTANGLE_STR", "Common Radius Rectangle"},
    {"ROOT_RADIUS_RECTANGLE_STR", "Root Radius Rectangle"},
    {"ROOT_RADIUS_STR", "Root-Radius"},
    {"HIGH_OVAL_STR", "High Oval"},
    {"WIDE_OVAL_STR", "Wide Oval"},
    {"RECTANGLE_SHARED_RADIUS_STR", "Rectangle, Shared Radius"},
    {"RECTANGLE_ROOT_RADIUS_STR", "Rectangle, Root Radius"},
    {"CORNER_RADIUS_RECTANGLE_STR", "Corner Radius Rectangle"},
    {"RECTANGLE_DIFFERING_RADII_STR", "Rectangle, Differing Radii"},
    {"RECTANGLE_TL_CORNER_RADIUS_STR", "Rectangle, TL Corner Radius"},
    {"RECTANGLE_TR_CORNER_RADIUS_STR", "Rectangle, TR Corner Radius"},
    {"RECTANGLE_BL_CORNER_RADIUS_STR", "Rectangle, BL Corner Radius"},
    {"RECTANGLE_BR_CORNER_RADIUS_STR", "Rectangle, BR Corner Radius"},
}};

std::array<TklText*, TklSectionTexts::KeyCount>& Texts() {
  static std::array<TklText*, TklSectionTexts::KeyCount> texts{};
  return texts;
}

}  // namespace

void TklSectionTexts::Register() {
  for (int i = 0; i < KeyCount; ++i) {
    Texts()[static_cast<std::size_t>(i)] = CurrentTextClass::CreateText(kEntries[static_cast<std::size_t>(i)].Key,
                                                                        kEntries[static_cast<std::size_t>(i)].Default);
  }
}

// The text layer frees the texts.
void TklSectionTexts::Forget() { Texts() = {}; }

// KeyCount is no valid key, being one past the end of both arrays.
std::string TklSectionTexts::Wording(Key key) {
  const auto i = static_cast<std::size_t>(key);
  TklText* text = Texts()[i];
  return text ? text->GetText() : std::string(kEntries[i].Default);
}
