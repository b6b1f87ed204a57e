/*
 * Answers questions about files and path strings, and carries out the two halves of a safe save. A
 * save first calls CreateTemporaryBeside, writes through the descriptor it returns, then hands the
 * file to ReplaceWithTemporary, which syncs it and renames it over the target. The temporary stays
 * in the target's folder because a rename cannot cross file systems. The path string methods cut
 * names by the positions NameStart and ExtensionStart find, without touching the disk. System
 * errors are collected in error codes and turned into results.
 */
#include "foundation/KelFile.h"

#include "foundation/KelOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where the bare name starts: after the last separator or a leading drive.
std::size_t NameStart(std::string_view name) {
  // Either separator counts, whichever comes last. Without one, "C:notes.txt" starts at 2 and
  // "notes.txt" at 0.
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) return separator + 1;
  if (name.size() >= 2 && name[1] == ':') return 2;
  return 0;
}

// Position of the extension's dot in the whole name, or npos.
std::size_t ExtensionStart(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot in a folder part does not count: "a.b/c" has no extension. A leading dot does, so
  // ".profile" is all extension and its name without extension is empty.
  return dot != std::string_view::npos && dot >= NameStart(name) ? dot : std::string_view::npos;
}

// Forces what was written to the file or folder to stable storage. A file
// system that cannot sync at all is no reason to refuse the save.
std::error_code Sync(const fs::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {errno, std::generic_category()};
  const int synced = ::fsync(descriptor);
  // Saved at once, because close may overwrite errno.
  const int error = errno;
  ::close(descriptor);
  if (synced == 0 || error == EINVAL || error == ENOTSUP) return {};
  return {error, std::generic_category()};
}

// Forces what was written through the descriptor to stable storage.
std::error_code SyncDescriptor(int descriptor) {
  if (::fsync(descriptor) == 0 || errno == EINVAL || errno == ENOTSUP) return {};
  return {errno, std::generic_category()};
}

constexpr std::string_view kTemporaryLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTemporaryRandomLength = 8;

// Whether the name is the target's name, the tag, "-" and the random part.
bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  // The exact length comes first, so the letter test below covers just the eight random
  // characters. A target "plan.txt" with the tag "~" has the prefix "plan.txt~-" and temporaries
  // of 18 characters.
  if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return name.find_first_not_of(kTemporaryLetters, prefix.size()) == std::string::npos;
}

// Removes the regular files of the pattern that this user owns: what saves
// of the target killed before their rename left behind.
void RemoveLeftovers(const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& entry = it->path();
    struct stat status {};
    // lstat looks at the entry itself, so a link with a matching name is not a regular file and
    // stays.
    if (!IsTemporaryOf(entry.filename().string(), prefix) || ::lstat(entry.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
      continue;
    }
    std::error_code ignored;
    fs::remove(entry, ignored);
  }
}

}  // namespace

int TklFile::CreateTemporaryBeside(const fs::path& target, std::string_view tag, fs::path& temporary,
                                   std::error_code& error) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = target.filename().string() + std::string(tag) + "-";
  RemoveLeftovers(folder, prefix);
  struct stat status {};
  // Only an existing regular file passes on its permission bits. They are set later with fchmod,
  // since the mode given to open is reduced by the umask.
  const bool keepBits = ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  std::random_device device;
  std::uniform_int_distribution<std::size_t> letter(0, kTemporaryLetters.size() - 1);
  // Another file of a random name is as unlikely as a guess; a few tries.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = prefix;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) name += kTemporaryLetters[letter(device)];
    const fs::path path = folder / name;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; other errors would come back for the next
    // name too.
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      error = {errno, std::generic_category()};
      return -1;
    }
    if (keepBits && ::fchmod(descriptor, status.st_mode & 0777) != 0) {
      error = {errno, std::generic_category()};
      ::close(descriptor);
      std::error_code ignored;
      fs::remove(path, ignored);
      return -1;
    }
    // Set only on success, so after a -1 the caller has no file to remove.
    temporary = path;
    error = {};
    return descriptor;
  }
  error = std::make_error_code(std::errc::file_exists);
  return -1;
}

bool TklFile::Copy(const std::string& source, const std::string& destination) {
  std::error_code error;
  if (!fs::is_regular_file(NativePath(source), error)) return false;
  return fs::copy_file(NativePath(source), NativePath(destination), fs::copy_options::overwrite_existing, error) &&
         !error;
}

bool TklFile::Move(const std::string& source, const std::string& destination) {
  std::error_code error;
  // symlink_status does not follow links, so even a dangling link counts as an existing
  // destination. The test is needed because a POSIX rename replaces an existing file silently.
  if (fs::exists(fs::symlink_status(NativePath(destination), error)) || !fs::exists(NativePath(source), error))
    return false;
  fs::rename(NativePath(source), NativePath(destination), error);
  return !error;
}

bool TklFile::Rename(const std::string& source, const std::string& destination) {
  return Move(source, destination);
}

bool TklFile::Delete(const std::string& name) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(NativePath(name), error);
  // fs::remove would also delete an empty folder, so folders are refused here. A link to a folder
  // is not one itself and can be deleted.
  if (error || fs::is_directory(status)) return false;
  return fs::remove(NativePath(name), error) && !error;
}

bool TklFile::Exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(NativePath(name), error);
}

bool TklFile::DirectoryExists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_directory(NativePath(name), error);
}

std::string TklFile::ExtractName(std::string_view name) { return std::string(name.substr(NameStart(name))); }

std::string TklFile::ExtractExtension(std::string_view name) {
  const std::size_t dot = ExtensionStart(name);
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string TklFile::ExtractDirectory(std::string_view name) {
  std::size_t end = NameStart(name);
  // A separator is dropped but a drive colon stays: "C:\notes.txt" and "C:notes.txt" both give
  // "C:", and "/notes.txt" gives an empty string.
  if (end > 0 && (name[end - 1] == '/' || name[end - 1] == '\\')) --end;
  return std::string(name.substr(0, end));
}

std::string TklFile::ExtractNameWithoutExtension(std::string_view name) {
  const std::string bare = ExtractName(name);
  return bare.substr(0, bare.size() - ExtractExtension(bare).size());
}

std::string TklFile::ChangeExtension(std::string_view name, std::string_view extension) {
  // Without an extension dot is npos and substr keeps the whole name. The new extension must bring
  // its own dot: "a.txt" with ".bak" gives "a.bak".
  const std::size_t dot = ExtensionStart(name);
  return std::string(name.substr(0, dot)) + std::string(extension);
}

std::string TklFile::RelativePath(const std::string& base, const std::string& destination) {
  // Worked out from the text alone: from "/a/b" to "/a/c/d" is "../c/d". The result is empty when
  // only one of the paths is absolute.
  return fs::path(NativePath(destination)).lexically_relative(NativePath(base)).string();
}

std::string TklFile::ExpandName(const std::string& name) {
  std::error_code error;
  const fs::path full = fs::absolute(NativePath(name), error);
  return error ? name : full.lexically_normal().string();
}

std::error_code TklFile::ReplaceWithTemporary(const fs::path& temporary, const fs::path& target) {
  // Reading access is enough, as the descriptor is only used for fsync.
  const int descriptor = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) {
    const std::error_code error{errno, std::generic_category()};
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return error;
  }
  const std::error_code error = ReplaceWithTemporary(descriptor, temporary, target);
  ::close(descriptor);
  return error;
}

std::error_code TklFile::ReplaceWithTemporary(int descriptor, const fs::path& temporary, const fs::path& target) {
  std::error_code error = SyncDescriptor(descriptor);
  // Renaming before the data is on disk could leave the target's name on an incomplete file after
  // a power loss, so a failed sync skips the rename. The descriptor stays open for the caller in
  // both outcomes.
  if (!error) fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return error;
  }
  // The rename itself lives in the folder; failing to force it loses nothing
  // that the old file did not already risk.
  const fs::path folder = target.parent_path();
  (void)Sync(folder.empty() ? fs::path(".") : folder, O_DIRECTORY);
  return {};
}
