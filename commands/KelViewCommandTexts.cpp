/*
 * Keeps the wordings of the view commands in two tables with the same index, the Key: the English
 * defaults and the texts made by Register. Wording takes the registered text and falls back to the
 * default before Register and after Forget.
 */
#include "commands/KelViewCommandTexts.h"

#include "foundation/KelText.h"

#include <array>
#include <cstddef>

namespace {

struct ViewCommandTextEntry {
  const char* Key;
  const char* Default;
};

// The rows stand in the order of the enum Key. A new key needs its row at the same position, or
// the later keys get the wrong wording.
constexpr std::array<ViewCommandTextEntry, TklViewCommandTexts::KeyCount> kViewCommandTextEntries{{
    {"SELECT_WINDOW_STR", "Select Window"},
    {"SELECT_FIRST_POINT_STR", "Select First Point"},
    {"SELECT_SECOND_POINT_STR", "Select Second Point"},
    {"PAN_VIEW_STR", "Pan View"},
    {"SELECT_PAN_FROM_POINT_STR", "Select Pan From Point"},
    {"SELECT_PAN_TO_POINT_STR", "Select Pan To Point"},
    {"SELECT_ENTITY_STR", "Select Entity"},
    {"SELECT_POINT_MEASURE_FROM_STR", "Select Point Measure From"},
    {"SELECT_POINT_MEASURE_TO_STR", "Select Point Measure To"},
    {"MEASUREMENT_STR", "Measurement"},
    {"POINT_STR", "Point"},
    {"LENGTH_STR", "Length"},
    {"DELTA_STR", "Delta"},
    {"SPIN_DESIGN_STR", "Spin Design"},
}};

// Starts with null pointers, which is how Wording knows that nothing is registered.
std::array<TklText*, TklViewCommandTexts::KeyCount>& ViewCommandTexts() {
  static std::array<TklText*, TklViewCommandTexts::KeyCount> texts{};
  return texts;
}

}  // namespace

void TklViewCommandTexts::Register() {
  for (std::size_t i = 0; i < kViewCommandTextEntries.size(); ++i) {
    ViewCommandTexts()[i] = CurrentTextClass::CreateText(kViewCommandTextEntries[i].Key, kViewCommandTextEntries[i].Default);
  }
}

// The text layer frees the texts.
void TklViewCommandTexts::Forget() { ViewCommandTexts() = {}; }

std::string TklViewCommandTexts::Wording(Key key) {
  // The index is not checked: KeyCount itself is not a valid key.
  const auto i = static_cast<std::size_t>(key);
  TklText* text = ViewCommandTexts()[i];
  return text ? text->GetText() : std::string(kViewCommandTextEntries[i].Default);
}
