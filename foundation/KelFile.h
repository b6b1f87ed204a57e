#pragma once
// Class-level file operations on path strings. Names may hold "/" or the
// old "\" separator; a leading drive such as "C:" also ends a folder part.
// Failures are answered by the boolean results; nothing is raised.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class TklFile {
 public:
  // Copies the file; an existing destination is overwritten.
  static bool Copy(const std::string& source, const std::string& destination);
  // Moves or renames the file; fails when the destination exists.
  static bool Move(const std::string& source, const std::string& destination);
  static bool Rename(const std::string& source, const std::string& destination);
  static bool Delete(const std::string& name);
  static bool Exists(const std::string& name);
  static bool DirectoryExists(const std::string& name);
  // The text after the last folder separator.
  static std::string ExtractName(std::string_view name);
  // The extension with its dot; empty when there is none.
  static std::string ExtractExtension(std::string_view name);
  // The folder part without the trailing separator.
  static std::string ExtractDirectory(std::string_view name);
  // The name with its extension cut off: a.b.c gives a.b.
  static std::string ExtractNameWithoutExtension(std::string_view name);
  // The extension replaced, or added when there is none.
  static std::string ChangeExtension(std::string_view name, std::string_view extension);
  // Destination relative to the folder Base.
  static std::string RelativePath(const std::string& base, const std::string& destination);
  static std::string ExpandName(const std::string& name);

  // Puts a written and closed temporary file in place of the target, the
  // last step of every save: the file is forced to stable storage before the
  // rename, and its folder after it as far as the system allows, so a power
  // loss leaves the old file or the new one, never an empty one. On failure
  // the temporary file is removed and the target is as it was. The error;
  // empty on success.
  static std::error_code ReplaceWithTemporary(const std::filesystem::path& temporary,
                                              const std::filesystem::path& target);
};
