// The units file and the creation listing, written through any text stream.

#include "foundation/KelBaseStream.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelTextFile.h"
#include "foundation/KelUnitSystem.h"
#include "foundation/KelUnitText.h"

void TklUnit::WriteDescription(TklBaseStream& stream) const { stream.WriteLine(UnitDescriptionLine(*this)); }

void TklUnit::WriteCreationSource(TklBaseStream& stream) const {
  for (const std::string& line : UnitCreationLines(*this)) stream.WriteLine(line);
}

void TklMeasurement::WriteDescription(TklBaseStream& stream) const {
  if (units_.empty()) return;
  stream.WriteLine(MeasurementDescriptionLine(*this));
  for (const auto& unit : units_) unit->WriteDescription(stream);
}

void TklMeasurement::WriteCreationSource(TklBaseStream& stream) const {
  stream.WriteLine(MeasurementCreationLine(*this));
  for (const auto& unit : units_) unit->WriteCreationSource(stream);
  for (const std::string& line : MeasurementUnitChoiceLines(*this)) stream.WriteLine(line);
  stream.NewLine();
  stream.NewLine();
}

void TklUnitSystem::WriteDescriptionTo(TklBaseStream& stream) const {
  for (std::size_t i = 0; i < measurements_.size(); ++i) {
    if (i > 0) stream.NewLine();
    measurements_[i]->WriteDescription(stream);
  }
}

void TklUnitSystem::WriteCreationSourceTo(TklBaseStream& stream) const {
  for (const auto& measurement : measurements_) measurement->WriteCreationSource(stream);
}

namespace {

// Lines written to a text file, which replaces the target only when every
// line was written.
class TextFileLines : public TklBaseStream {
 public:
  explicit TextFileLines(const std::filesystem::path& name) {
    AssignTextFile(file_, name, err_);
    OpenTextFileForWriting(file_, err_);
  }
  void WriteLine(const std::string& line) override { WriteTextFileLine(file_, line, err_); }
  void NewLine() override { WriteTextFileLine(file_, "", err_); }
  bool Close() { return !CloseTextFile(file_, err_); }

 private:
  TklTextFile file_;
  int err_ = 0;
};

std::filesystem::path OutputFolder(const std::filesystem::path& folder) {
  return folder.empty() ? std::filesystem::path(TklSwitches::ProgramFolder()) : folder;
}

}  // namespace

bool TklUnitSystem::WriteUnitsFile(const std::filesystem::path& folder) const {
  TextFileLines stream(OutputFolder(folder) / "SI_Units_Output.uni");
  WriteDescriptionTo(stream);
  return stream.Close();
}

bool TklUnitSystem::WriteCreationFile(const std::filesystem::path& folder) const {
  TextFileLines stream(OutputFolder(folder) / "SI_Units_Output.inc");
  WriteCreationSourceTo(stream);
  return stream.Close();
}
