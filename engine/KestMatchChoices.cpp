/*
 * Holds the choices offered for displacing a part and changing its section in a match, each tying
 * an option code to a named string setting. Start builds both tables from constant rows in the
 * same order, so an entry number found in the rows by code also addresses the built table. Outside
 * Start and Stop the choice lookups return null, while the searches from code to entry still work.
 */
#include "engine/KestMatchChoices.h"

#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"

#include <array>
#include <memory>
#include <vector>

namespace {

struct ChoiceRow {
  std::uint8_t Code;
  const char* Setting;
  const char* Key;
  const char* Default;
};

// Row order is entry order and differs from the codes: code 0 is entry 2. The codes are the
// MatchDisplace values the adjuster switches on, so they must not be renumbered to suit the order.
constexpr std::array<ChoiceRow, TklMatchChoices::kDisplacementCount> kDisplacementRows{{
    {3, "NoneMatchDisplace", "NONE_DISPLACE_STR", "None"},
    {1, "TurnMatchDisplace", "TURN_DISPLACE_STR", "Turn"},
    {0, "ObliqueMatchDisplace", "OBLIQUE_DISPLACE_STR", "Oblique"},
    {2, "OffsetMatchDisplace", "OFFSET_DISPLACE_STR", "Offset"},
}};

constexpr std::array<ChoiceRow, TklMatchChoices::kSectionCount> kSectionRows{{
    {0, "NoneMatchGrow", "NONE_GROW_STR", "None"},
    {1, "GrowMatchGrow", "GROW_GROW_STR", "Grow"},
    {2, "TaperMatchGrow", "TAPER_GROW_STR", "Taper"},
}};

// The tables own their choices, so a pointer from a lookup is no longer valid after Stop or
// another Start. The texts are only borrowed.
struct ChoiceTables {
  std::vector<std::unique_ptr<TklMatchDisplacement>> Displacements;
  std::vector<std::unique_ptr<TklMatchSection>> Sections;
  TklText* NoPartName = nullptr;
  TklText* Object = nullptr;
};

ChoiceTables& Tables() {
  static ChoiceTables tables;
  return tables;
}

// The entry whose row has the code; -1 when none has.
template <std::size_t N>
int EntryOfCode(const std::array<ChoiceRow, N>& rows, std::uint8_t code) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].Code == code) return static_cast<int>(i);
  }
  return -1;
}

// Clears first, so a repeated Start replaces the choices instead of doubling them.
template <class Choice, std::size_t N>
void BuildTable(const std::array<ChoiceRow, N>& rows, std::vector<std::unique_ptr<Choice>>& table) {
  table.clear();
  for (const ChoiceRow& row : rows) {
    const TklText* text = CurrentTextClass::CreateText(row.Key, row.Default);
    // The setting is created with the wording the text has at this moment.
    auto* setting = TklStringGlobalVariable::Create(text->GetText(), row.Setting);
    table.push_back(std::make_unique<Choice>(setting, row.Code));
  }
}

// Null for an entry out of range, which covers the -1 of an unknown code and a table not yet
// built.
template <class Choice>
Choice* EntryOf(const std::vector<std::unique_ptr<Choice>>& table, int entry) {
  if (entry < 0 || entry >= static_cast<int>(table.size())) return nullptr;
  return table[static_cast<std::size_t>(entry)].get();
}

std::string Wording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

}  // namespace

// The setting's current value takes precedence; the stored name serves a choice without a setting.
std::string TklMatchChoice::GetName() const { return setting_ ? setting_->Value() : name_; }

TklMatchDisplacement* TklMatchChoices::Displacement(int entry) { return EntryOf(Tables().Displacements, entry); }

TklMatchSection* TklMatchChoices::Section(int entry) { return EntryOf(Tables().Sections, entry); }

int TklMatchChoices::DisplacementEntryOfCode(std::uint8_t code) { return EntryOfCode(kDisplacementRows, code); }

int TklMatchChoices::SectionEntryOfCode(std::uint8_t code) { return EntryOfCode(kSectionRows, code); }

TklMatchDisplacement* TklMatchChoices::DisplacementOfCode(std::uint8_t code) {
  return Displacement(DisplacementEntryOfCode(code));
}

TklMatchSection* TklMatchChoices::SectionOfCode(std::uint8_t code) { return Section(SectionEntryOfCode(code)); }

std::string TklMatchChoices::NoPartName() { return Wording(Tables().NoPartName, "None"); }

std::string TklMatchChoices::ObjectWord() { return Wording(Tables().Object, "Object"); }

void TklMatchChoices::Start() {
  auto& tables = Tables();
  BuildTable(kDisplacementRows, tables.Displacements);
  BuildTable(kSectionRows, tables.Sections);
  tables.NoPartName = CurrentTextClass::CreateText("NO_PART_NAME_STR", "None");
  tables.Object = CurrentTextClass::CreateText("OBJECT_STR", "Object");
}

// The settings manager and the text layer free the settings and texts.
void TklMatchChoices::Stop() { Tables() = {}; }
