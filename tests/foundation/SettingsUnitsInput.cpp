/*
 * Feeds arbitrary bytes to the settings and units readers by writing them to a file in the given
 * folder and loading it. What was loaded is written out and read again, so a value lost or changed
 * on the way shows as a difference; refusals are checked for a proper reason. The settings check
 * reuses two static managers, while the units check builds fresh systems and swaps the fatal error
 * hook for as long as it runs. With this shared state and fixed file names, calls must not
 * overlap.
 */
#include "SettingsUnitsInput.h"

#include "foundation/KelFatalError.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitSystem.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

void IgnoreFatalError(const std::string&) {}

// Binary mode keeps line ends as given, and truncation removes the rest of a longer earlier input.
void WriteInputFile(const std::filesystem::path& name, std::span<const std::uint8_t> bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadInputFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One setting of every kind, bounded ones among them, in a manager of
// their own.
struct FuzzSettings {
  TklGlobalVariableManager manager;
  FuzzSettings() {
    TklByteGlobalVariable::Create(7, "Byte", &manager);
    TklIntegerGlobalVariable::Create(12, "Integer", &manager);
    TklIntegerGlobalVariable::CreateBounded(24, "Bounded", 1, 4096, &manager);
    TklFloatGlobalVariable::Create("Float", 1.5, &manager);
    TklFloatGlobalVariable::CreateBounded("Step", 0.25, 1e-3, 6.3, &manager);
    TklBooleanGlobalVariable::Create(true, "Flag", &manager);
    TklStringGlobalVariable::Create("text", "Text", &manager);
    TklVectorGlobalVariable::Create(TqmVectorRec().Make(0, 0, 1), "Vector", &manager);
  }
  // The settings as a settings file writes them.
  std::string FileText() const {
    std::string text;
    for (int i = 0; i < manager.Count(); ++i) text += manager.Item(i)->ConfigLine() + "\r\n";
    return text;
  }
};

}  // namespace

bool ReadSettingsInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  const std::filesystem::path name = folder / "fuzz.cfg";
  WriteInputFile(name, input);
  // Made once: settings register with the program's tables as they are made.
  static FuzzSettings read;
  // A second set, so that the values read back cannot be leftovers of the first.
  static FuzzSettings again;
  // The managers outlive the call, so values from the previous input must go first.
  read.manager.ResetAllToDefaults();
  again.manager.ResetAllToDefaults();
  // Bad content is no reason to fail the load: it shows up as load problems, and the load itself
  // must succeed and leave nothing marked as modified.
  if (!read.manager.LoadFromPath(name.string())) return false;
  if (read.manager.IsModified()) return false;
  for (const TklLoadError& problem : read.manager.LoadProblems()) {
    // A problem must name a setting the manager knows, so a line with an unknown name must not be
    // listed as one.
    TklGlobalVariable* setting = read.manager.FindByName(problem.Subject);
    const bool refused =
        problem.Failure == TklLoadFailure::ValueOutOfRange || problem.Failure == TklLoadFailure::ValueUnreadable;
    if (setting == nullptr || !refused || problem.Text().empty()) return false;
  }
  const std::string first = read.FileText();
  const std::filesystem::path saved = folder / "fuzz-saved.cfg";
  WriteInputFile(saved, {reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
  // Text the settings wrote themselves must load without a single problem.
  if (!again.manager.LoadFromPath(saved.string()) || !again.manager.LoadProblems().empty()) return false;
  return again.FileText() == first;
}

bool ReadUnitsInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  // From here on a failed check sets kept instead of returning, so that the previous hook is put
  // back at the end.
  const TklFatalErrorHook previous = SetFatalErrorHook(&IgnoreFatalError);
  const std::filesystem::path name = folder / "fuzz.uni";
  WriteInputFile(name, input);
  bool kept = true;
  {
    TklUnitSystem system(TklUnitSystem::Contents::Empty);
    const TklResult<> loaded = system.LoadFromFile(name.string());
    const TklLoadError reason = loaded.Reason();
    if (!loaded) {
      // Refused: nothing of the file is taken, and the reason names it.
      kept = system.MeasurementCount() == 0 && reason.Failed() && !reason.Subject.empty() && !reason.Text().empty() &&
             (reason.Failure != TklLoadFailure::DamagedRecord || reason.Line > 0);
    } else {
      // A measurement without units is written as its blank line only, so
      // the file read back holds the measurements with units, and from
      // then on it is written and read back byte for byte the same.
      int withUnits = 0;
      // For three measurements of which one has no units, two are expected back.
      for (int m = 0; m < system.MeasurementCount(); ++m) withUnits += system.Measurement(m)->UnitCount() > 0 ? 1 : 0;
      const std::filesystem::path out = folder / "written";
      std::filesystem::create_directories(out);
      const std::filesystem::path written = out / "SI_Units_Output.uni";
      system.WriteUnitsFile(out);
      TklUnitSystem back(TklUnitSystem::Contents::Empty);
      kept = back.LoadFromFile(written.string()).Ok() && back.MeasurementCount() == withUnits;
      if (kept) {
        back.WriteUnitsFile(out);
        // The next write goes to the same file, so its text has to be fetched before that.
        const std::string second = ReadInputFile(written);
        TklUnitSystem again(TklUnitSystem::Contents::Empty);
        kept = again.LoadFromFile(written.string()).Ok() && again.MeasurementCount() == withUnits;
        if (kept) {
          again.WriteUnitsFile(out);
          kept = ReadInputFile(written) == second;
        }
      }
    }
  }
  SetFatalErrorHook(previous);
  return kept;
}

std::vector<std::string> SettingsSeeds() {
  FuzzSettings settings;
  // The first seed holds the defaults. The second mixes good lines with refused ones: Bounded 5000
  // is above 4096 and Step 0 below 1e-3; it also has an unknown name and a line without an equals
  // sign.
  return {settings.FileText(),
          "Byte = 200\r\nInteger = -5\r\nBounded = 5000\r\nFloat = 2.5\r\nStep = 0\r\nFlag = False\r\n"
          "Text = \" quoted \\\" \\r\\n \"\r\nVector = 1.0, 2.0, 3.0\r\nUnknown = 1\r\nno equals sign\r\n"};
}

std::vector<std::string> UnitsSeeds() {
  // The name \xF8 is a single byte, so the reader also meets text that is not valid UTF-8.
  return {"Unit:Length Decimals:5\r\nName:mm Factor:1000 Pre:0 Post:0 Decimals:2\r\n"
          "Name:in Factor:39.37 Pre:0 Post:0 Decimals:3\r\n$ a comment\r\n\r\n"
          "Unit:Angle Decimals:4\r\nName:\xF8 Factor:57.29577951 Pre:0 Post:0 Decimals:2\r\n",
          "Unit:Temperature Decimals:2\r\nName:F Factor:1.8 Pre:0 Post:32 Decimals:1\r\n"};
}
