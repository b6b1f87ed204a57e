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
  // The same for a temporary file the caller holds open: that descriptor is
  // forced, not a file opened again by name. The caller closes it after.
  static std::error_code ReplaceWithTemporary(int descriptor, const std::filesystem::path& temporary,
                                              const std::filesystem::path& target);

  // A new file beside the target for a save to write, named after the
  // target, the tag, "-" and eight random letters or digits. It is created
  // exclusively and never through a link, so a file or link planted in the
  // folder is never written through, and takes the target's permission bits
  // (a new target's are 0666 less the umask). Files of the same pattern that
  // the user owns, left by a save killed before its rename, are removed
  // first. The open descriptor, or -1 with the error.
  static int CreateTemporaryBeside(const std::filesystem::path& target, std::string_view tag,
                                   std::filesystem::path& temporary, std::error_code& error);
};
