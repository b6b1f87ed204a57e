/*
 * Reads a units file in two stages: Run passes each data line to ParseLine, which collects entries
 * in read_, and afterwards replays these entries into the unit system. Order matters in both
 * stages, because a unit entry carries no measurement name and joins whichever measurement is last
 * when it is replayed. The result of a failed opening or a bad line is kept in failure_ for the
 * caller, next to the message sent to the fatal-error hook.
 */
#include "foundation/KelUnitsReader.h"

#include "foundation/KelConverter.h"
#include "foundation/KelFatalError.h"
#include "foundation/KelOperation.h"
#include "foundation/KelString.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelTextFile.h"
#include "foundation/KelUnitSystem.h"

#include <filesystem>
#include <new>

namespace {

constexpr char kCannotOpenDefault[] = "Cannot open units file";
// Null until RegisterTexts has run; CannotOpenText uses the default wording until then.
TklText* cannotOpenText = nullptr;

// The degree sign of files written with the old 8-bit code page.
constexpr char kOldDegreeSign = '\xF8';
constexpr char kDegreeSign[] = "\u00B0";

std::string WithUtf8DegreeSigns(const std::string& line) {
  // The byte 0xF8 never occurs in valid UTF-8, so lines already in UTF-8 pass through unchanged.
  return TklString::ReplaceAll(line, std::string(1, kOldDegreeSign), kDegreeSign);
}

bool TakeNumberField(std::string& rest, std::string_view key, double& value) {
  // Cuts the next word off the rest of the line whether or not it matches, so callers must ask for
  // the fields in their fixed order.
  std::string text;
  return TklString::StripPrefix(CutFirstWord(rest), key, text) && TklFloatConverter::TextToFloat(text, value);
}

// The decimals of an optional "Decimals:" field: the fallback without one;
// false when the field holds no integer.
bool TakeDecimalsField(std::string& rest, int fallback, int& decimals) {
  decimals = fallback;
  std::string text;
  // A word with another key counts as a missing field, not as an error.
  if (!TklString::StripPrefix(CutFirstWord(rest), "Decimals:", text)) return true;
  std::int32_t value = 0;
  if (!TklIntegerConverter::TextToInteger(text, value)) return false;
  decimals = value;
  return true;
}

}  // namespace

TklUnitsReader::TklUnitsReader(TklUnitSystem& system, const std::string& fileName)
    : system_(system),
      fileName_(fileName),
      fullPath_((std::filesystem::path(TklSwitches::ProgramFolder()) / NativePath(fileName)).string()) {}

void TklUnitsReader::AddUnit(const std::string& name, int decimals, double factor, double preOffset,
                             double postOffset) {
  // With no measurement the index is -1, for which Measurement returns none, and the unit is
  // dropped.
  TklMeasurement* measurement = system_.Measurement(system_.MeasurementCount() - 1);
  if (measurement) TklUnit::Create(*measurement, name, factor, preOffset, postOffset, decimals);
}

void TklUnitsReader::AddMeasurement(const std::string& name, int decimals) {
  system_.AddMeasurement(std::make_unique<TklMeasurement>(name, decimals));
}

bool TklUnitsReader::ParseLine(const std::string& line) {
  std::string key;
  std::string rest;
  // A line without a colon is no record and is passed over without error.
  if (!TklString::SplitAt(line, ":", key, rest)) return true;
  if (key == "Unit") {
    if (TrimSpaces(rest).empty()) return true;
    const std::string name = CutFirstWord(rest);
    int decimals = 0;
    if (!TakeDecimalsField(rest, 0, decimals)) return false;
    read_.push_back(Entry{true, name, decimals, 0.0, 0.0, 0.0});
    return true;
  }
  // The split above cut the line at its first colon; a unit line is read again from its start,
  // word by word. "Name:in Factor:39.37 Pre:0 Post:0" gives the name "in", the factor 39.37, two
  // zero offsets and decimals -1.
  rest = line;
  std::string name;
  if (!TklString::StripPrefix(CutFirstWord(rest), "Name:", name)) return true;
  double factor = 0.0;
  double preOffset = 0.0;
  double postOffset = 0.0;
  // -1 marks a unit without decimals of its own, the same value UnitDescriptionLine leaves out.
  int decimals = -1;
  // The tests run from left to right and each takes one word, so their order is the field order of
  // the file.
  if (name.empty() || !TakeNumberField(rest, "Factor:", factor) || !TakeNumberField(rest, "Pre:", preOffset) ||
      !TakeNumberField(rest, "Post:", postOffset) || !TakeDecimalsField(rest, -1, decimals))
    return false;
  // A unit of factor 0 would turn every value into infinity.
  if (factor == 0.0) return false;
  read_.push_back(Entry{false, name, decimals, factor, preOffset, postOffset});
  return true;
}

bool TklUnitsReader::Run() {
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, fullPath_, err);
  failure_ = {};
  // A true result here means the opening failed.
  if (OpenTextFileForReading(file, err)) {
    failure_ = TklLoadError::Of(TklLoadFailure::CannotOpen, fullPath_);
    ReportFatalError(CannotOpenText() + " <" + fullPath_ + ">");
    return false;
  }
  lineNumber_ = 0;
  read_.clear();
  std::string line;
  // A true result ends the loop, so the body runs once for each data line delivered.
  while (!ReadTextFileDataLine(file, line, err)) {
    // Counts the data lines delivered and serves the message; the position in failure_ is asked
    // from the text file itself.
    ++lineNumber_;
    bool parsed = false;
    try {
      parsed = ParseLine(TrimSpaces(WithUtf8DegreeSigns(line)));
    } catch (const std::bad_alloc&) {
      ReportFatalError("Units memory allocation error");
      return false;
    }
    if (!parsed) {
      failure_ = TklLoadError::Of(TklLoadFailure::DamagedRecord, fullPath_);
      failure_.Offset = TextFileLineStart(file);
      failure_.Line = TextFileLineNumber(file);
      ReportFatalError("Error in units file <" + fullPath_ + "> at line <" + IntegerToText(lineNumber_) + ">");
      return false;
    }
  }
  // The whole file was read: only now does the unit system change.
  try {
    // Entries go in file order, so each measurement exists before its units are added.
    for (const Entry& entry : read_) {
      if (entry.Measurement)
        AddMeasurement(entry.Name, entry.Decimals);
      else
        AddUnit(entry.Name, entry.Decimals, entry.Factor, entry.PreOffset, entry.PostOffset);
    }
  } catch (const std::bad_alloc&) {
    ReportFatalError("Units memory allocation error");
    return false;
  }
  read_.clear();
  return true;
}

void TklUnitsReader::RegisterTexts() {
  cannotOpenText = CurrentTextClass::CreateText("CANNOT_OPEN_UNITS_FILE_STR", kCannotOpenDefault);
}

std::string TklUnitsReader::CannotOpenText() {
  return cannotOpenText ? cannotOpenText->GetText() : std::string(kCannotOpenDefault);
}
