#pragma once
// The named choices that matching offers: how a matched part is displaced
// (none, turn, oblique, offset) and how its section changes (none, grow,
// taper). One global table of each is built at start-up, in the order the
// matching dialogs list them; each choice takes its name from a string
// setting whose default is its keyed text, so a user can rename it. Choices
// are looked up by the code a match link record stores.

#include "foundation/KelObject.h"

#include <cstdint>
#include <string>

class TklText;

class TklStringGlobalVariable;

// A choice: a name and the code stored in match records. A choice of the
// global tables reads its name from its setting each time, so a name loaded
// from the configuration after start-up is the one shown.
class TklMatchChoice : public TklEventObject {
 public:
  TklMatchChoice(std::string name, std::uint8_t code) : name_(std::move(name)), code_(code) {}
  TklMatchChoice(TklStringGlobalVariable* nameSetting, std::uint8_t code) : code_(code), setting_(nameSetting) {}
  std::string GetName() const;
  std::uint8_t GetCode() const { return code_; }

 private:
  std::string name_;
  std::uint8_t code_;
  TklStringGlobalVariable* setting_ = nullptr;
};

class TklMatchDisplacement : public TklMatchChoice {
 public:
  using TklMatchChoice::TklMatchChoice;
};

class TklMatchSection : public TklMatchChoice {
 public:
  using TklMatchChoice::TklMatchChoice;
};

class TklMatchChoices {
 public:
  static constexpr int kDisplacementCount = 4;
  static constexpr int kSectionCount = 3;

  // Table entries in table order (None, Turn, Oblique, Offset; None, Grow,
  // Taper); null for an index outside the table or before start-up.
  static TklMatchDisplacement* Displacement(int entry);
  static TklMatchSection* Section(int entry);
  // The table entry of a stored code; -1 for an unknown code.
  static int DisplacementEntryOfCode(std::uint8_t code);
  static int SectionEntryOfCode(std::uint8_t code);
  // The choice of a stored code; null for an unknown code.
  static TklMatchDisplacement* DisplacementOfCode(std::uint8_t code);
  static TklMatchSection* SectionOfCode(std::uint8_t code);

  // "NO_PART_NAME_STR", which names a missing part, and "OBJECT_STR", which
  // begins part labels.
  static std::string NoPartName();
  static std::string ObjectWord();

  // Module start-up: the choice texts, their name settings and the tables.
  static void Start();
  static void Stop();
};
