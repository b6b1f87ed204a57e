/*
 * Builds the folder objects, the settings file type and the two settings file names at start-up,
 * and hands out plain pointers into one shared record. Initialize comes first, then
 * ApplyProductName, which needs both file names to exist; Finalize takes everything down, and
 * outside that span the pointer accessors give null. The library test works on paths alone and can
 * run without Initialize, since LibraryFolder then falls back on the switches.
 */
#include "foundation/KelFileGlobals.h"

#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileName.h"
#include "foundation/KelFileType.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelTextLayer.h"
#include "foundation/KelWindowsUtility.h"

#include <filesystem>
#include <system_error>

namespace {

struct FileGlobals {
  std::unique_ptr<TklFileRootDirectory> ProgramFolder;
  std::unique_ptr<TklFileRootDirectory> AppDataFolder;
  std::unique_ptr<TklFileSubDirectory> MakerFolder;
  std::unique_ptr<TklFileSubDirectory> ProductFolder;
  std::unique_ptr<TklFileRootDirectory> TempFolder;
  TklFileType* ConfigType = nullptr;  // owned by the file-type registry
  std::unique_ptr<TklFileName> ConfigFileName;
  std::unique_ptr<TklFileName> PresetFileName;
  // Initialize registers the address of this field with the text layer, so the field must keep its
  // place in memory.
  TklText* DefaultBaseName = nullptr;
};

FileGlobals& Globals() {
  static FileGlobals globals;
  return globals;
}

// A lone separator is kept: "/" stays the root, while "/opt/app//" becomes "/opt/app".
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

TklFileRootDirectory* TklFileGlobals::ProgramFolder() { return Globals().ProgramFolder.get(); }
TklFileRootDirectory* TklFileGlobals::AppDataFolder() { return Globals().AppDataFolder.get(); }
TklFileSubDirectory* TklFileGlobals::MakerFolder() { return Globals().MakerFolder.get(); }
TklFileRootDirectory* TklFileGlobals::TempFolder() { return Globals().TempFolder.get(); }
TklFileType* TklFileGlobals::ConfigType() { return Globals().ConfigType; }
TklFileName* TklFileGlobals::ConfigFileName() { return Globals().ConfigFileName.get(); }
TklFileName* TklFileGlobals::PresetFileName() { return Globals().PresetFileName.get(); }

std::string TklFileGlobals::DefaultBaseName() {
  TklText* text = Globals().DefaultBaseName;
  return text ? text->GetText() : "NONAME";
}

std::string TklFileGlobals::LibraryFolder() {
  TklFileRootDirectory* program = ProgramFolder();
  const std::filesystem::path folder = program ? program->Path() : TklSwitches::ProgramFolder();
  return (folder / "Library").lexically_normal().string();
}

bool TklFileGlobals::IsInLibraryFolder(const std::string& file) {
  const std::filesystem::path path(file);
  if (file.empty() || !path.has_parent_path()) return false;
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error).lexically_normal();
  if (error) return false;
  // Below the folder: the relative path climbs out of it nowhere.
  const auto below = [](const std::filesystem::path& path, const std::filesystem::path& library) {
    // With the library at /app/Library, /app/Library/a/b gives "a/b" and lies inside;
    // /app/Library2/x gives "../Library2/x" and does not, though a plain prefix comparison would
    // accept it. An empty result means no relative path could be formed.
    const std::filesystem::path inside = path.lexically_relative(library);
    return !inside.empty() && *inside.begin() != "..";
  };
  if (below(whole, LibraryFolder())) return true;
  // A name that reaches the folder through a link lies in it too.
  const std::filesystem::path real = std::filesystem::weakly_canonical(whole, error);
  if (error) return false;
  // The library's own links are resolved too, or a program folder reached through a link would
  // never match the resolved file. Parts of the path that do not exist yet are allowed.
  const std::filesystem::path library = std::filesystem::weakly_canonical(LibraryFolder(), error);
  return !error && below(real, library);
}

void TklFileGlobals::ApplyProductName(const std::string& shortName) {
  FileGlobals& globals = Globals();
  const std::string prefix = shortName + "_";
  // The configuration name is moved to the new folder before the record takes ownership, so an
  // earlier product folder is freed only once nothing follows it. Moving the owner leaves the
  // folder's address unchanged.
  auto productFolder = std::make_unique<TklFileSubDirectory>(shortName, globals.MakerFolder.get(), kFileCreateDirectory);
  globals.ConfigFileName->SetDirectory(productFolder.get());
  globals.ProductFolder = std::move(productFolder);
  // For the short name "Abc", "Config.dat" becomes "Abc_Config.dat"; a second call would add
  // another prefix.
  globals.ConfigFileName->SetName(prefix + globals.ConfigFileName->Name());
  globals.PresetFileName->SetName(prefix + globals.PresetFileName->Name());
}

void TklFileGlobals::Initialize() {
  FileGlobals& globals = Globals();
  TklFileTypeManager::SetGlobal(new TklFileTypeManager);
  globals.ProgramFolder =
      std::make_unique<TklFileRootDirectory>(WithoutTrailingSeparator(TklSwitches::ProgramFolder()));
  globals.AppDataFolder = std::make_unique<TklFileRootDirectory>(TklWindowsUtility::AppDataFolder());
  globals.MakerFolder =
      std::make_unique<TklFileSubDirectory>("Vandrel", globals.AppDataFolder.get(), kFileCreateDirectory);
  globals.ConfigType = new TklFileType(".dat", "CONFIG", "Configuration file");
  globals.TempFolder = std::make_unique<TklFileRootDirectory>(TklWindowsUtility::RememberedTempFolder());
  globals.ConfigFileName =
      std::make_unique<TklFileName>("Config.dat", globals.ConfigType, globals.MakerFolder.get());
  globals.PresetFileName =
      std::make_unique<TklFileName>("Preset.dat", globals.ConfigType, globals.ProgramFolder.get());
  globals.DefaultBaseName = CurrentTextClass::CreateText("DefaultNONAME_STR", "NONAME");
  TklTextLayer::AddReplaceable("DefaultNONAME_STR", &globals.DefaultBaseName);
}

void TklFileGlobals::Finalize() {
  FileGlobals& globals = Globals();
  globals.DefaultBaseName = nullptr;
  // File names go before the folders they follow, because their destructors disconnect from a
  // folder that must still be alive; then each subfolder goes before its parent.
  globals.PresetFileName.reset();
  globals.ConfigFileName.reset();
  globals.TempFolder.reset();
  globals.ProductFolder.reset();
  globals.MakerFolder.reset();
  globals.AppDataFolder.reset();
  globals.ProgramFolder.reset();
  globals.ConfigType = nullptr;
  // The registry goes last, as it owns the type that the file names pointed to.
  if (TklFileTypeManager* types = TklFileTypeManager::Global()) types->FreeWithTypes();
}
