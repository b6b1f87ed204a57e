// The units file and the creation listing, written through any text stream.

#include "foundation/KelBaseStream.h"
#include "foundation/KelFileStream.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelUnitSystem.h"
#include "foundation/KelUnitText.h"

void TklUnit::WriteDescription(TklBaseStream& stream) const { stream.WriteLine(UnitDescriptionLine(*this)); }

void TklUnit::WriteCreationSource(TklBaseStream& stream) const {
  for (const std::string& line : UnitCreationLines(*this)) stream.WriteLine(line);
}

void TklMeasurement::WriteDescription(TklBaseStream& stream) const {
  // A measurement without units leaves no header in the units file; the creation listing below
  // still writes one.
  if (units_.empty()) return;
  stream.WriteLine(MeasurementDescriptionLine(*this));
  for (const auto& unit : units_) unit->WriteDescription(stream);
}

void TklMeasurement::WriteCreationSource(TklBaseStream& stream) const {
  stream.WriteLine(MeasurementCreationLine(*this));
  for (const auto& unit : units_) unit->WriteCreationSource(stream);
  // These lines look units up by name, so they must follow the lines that create the units.
  for (const std::string& line : MeasurementUnitChoiceLines(*this)) stream.WriteLine(line);
  stream.NewLine();
  stream.NewLine();
}

void TklUnitSystem::WriteDescriptionTo(TklBaseStream& stream) const {
  for (std::size_t i = 0; i < measurements_.size(); ++i) {
    // The blank line goes between measurements, not after the last. The units reader skips it.
    if (i > 0) stream.NewLine();
    measurements_[i]->WriteDescription(stream);
  }
}

void TklUnitSystem::WriteCreationSourceTo(TklBaseStream& stream) const {
  // No separator is needed here: each measurement ends its own block with two blank lines.
  for (const auto& measurement : measurements_) measurement->WriteCreationSource(stream);
}

namespace {

std::string OutputName(const std::filesystem::path& folder, const char* name) {
  // An empty path stands for the program's folder, which is looked up at each call and not stored.
  const std::filesystem::path base = folder.empty() ? std::filesystem::path(TklSwitches::ProgramFolder()) : folder;
  return (base / name).string();
}

}  // namespace

void TklUnitSystem::WriteUnitsFile(const std::filesystem::path& folder) const {
  // The stream is a local object, so its lifetime ends with this call, after the last line has
  // been written.
  TklFileStream stream(OutputName(folder, "SI_Units_Output.uni"));
  WriteDescriptionTo(stream);
}

void TklUnitSystem::WriteCreationFile(const std::filesystem::path& folder) const {
  TklFileStream stream(OutputName(folder, "SI_Units_Output.inc"));
  WriteCreationSourceTo(stream);
}
