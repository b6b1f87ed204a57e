#pragma once
// The program's folders, file types and settings file names, made at
// start-up.
//
// The per-user folders are the application-data folder and below it the
// maker folder "Vandrel" (made when its path is first asked for). The
// configuration file lives below the maker folder, in the folder of the
// product's short name; the preset file lies beside the program.
//
// The program's Library folder, beside the program, holds the shipped
// designs and templates: a design opened from there is a template, whose
// file is never written over by a save.

#include <memory>
#include <string>

class TklFileName;
class TklFileRootDirectory;
class TklFileSubDirectory;
class TklFileType;
class TklFileTypeManager;
class TklText;

class TklFileGlobals {
 public:
  static TklFileRootDirectory* ProgramFolder();
  static TklFileRootDirectory* AppDataFolder();
  static TklFileSubDirectory* MakerFolder();
  // The TEMP folder as read at start-up; it is never created.
  static TklFileRootDirectory* TempFolder();
  // The file type "CONFIG" of the settings files.
  static TklFileType* ConfigType();
  static TklFileName* ConfigFileName();
  static TklFileName* PresetFileName();
  // The base name given to new, unnamed files ("NONAME"), in the current language.
  static std::string DefaultBaseName();
  // The program folder's "Library" (followed when the program folder is
  // set elsewhere, as tests do).
  static std::string LibraryFolder();
  // The file lies in the Library folder or below it (by its path as written
  // and made absolute, or as its links lead; a name without folder lies
  // nowhere).
  static bool IsInLibraryFolder(const std::string& file);

  // Gives both settings files the product prefix (short name and "_") and
  // puts the configuration file in the product's folder below the maker
  // folder. Called once during start-up, before any settings are loaded.
  static void ApplyProductName(const std::string& shortName);

  static void Initialize();
  static void Finalize();
};
