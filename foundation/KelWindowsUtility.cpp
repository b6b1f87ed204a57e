/*
 * Finds the user's folders from the environment, builds time-stamped names, deletes files by
 * pattern and launches the desktop's file manager. Folder lookups try variables in order and end
 * in a fixed or derived default. The temp folder can also be stored once and read back later,
 * until it is forgotten.
 */
#include "foundation/KelWindowsUtility.h"

#include "foundation/KelOperation.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program; it passes our environment on to
// the spawned launcher.
extern char** environ;

namespace {

std::string& RememberedTemp() {
  static std::string folder;
  return folder;
}

std::string HomeFolder() {
  std::string home = TklWindowsUtility::EnvironmentVariable("HOME");
  // Without HOME the user database is asked; if that has no entry either, the result stays empty.
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
  return home;
}

}  // namespace

std::string TklWindowsUtility::EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // getenv gives null for an unset name, which must not reach the string constructor. Unset and
  // empty variables thus look alike, and the folder lookups skip both.
  return value ? std::string(value) : std::string();
}

std::string TklWindowsUtility::TempFolder() {
  for (const char* name : {"TEMP", "TMPDIR"})
    if (std::string folder = EnvironmentVariable(name); !folder.empty()) return folder;
  return "/tmp";
}

std::string TklWindowsUtility::AppDataFolder() {
  for (const char* name : {"APPDATA", "XDG_CONFIG_HOME"})
    if (std::string folder = EnvironmentVariable(name); !folder.empty()) return folder;
  const std::string home = HomeFolder();
  // An unknown home gives an empty result rather than "/.config" at the root.
  return home.empty() ? std::string() : home + "/.config";
}

std::string TklWindowsUtility::TimeStampOf(int hour, int minute, int second, int millisecond) {
  return std::to_string(hour) + std::to_string(minute) + std::to_string(second) + std::to_string(millisecond);
}

std::string TklWindowsUtility::MakeTimeStamp() {
  // One clock reading serves both the seconds and the milliseconds; two readings could straddle a
  // second and give a mismatched stamp.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const auto millisecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return TimeStampOf(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millisecond));
}

void TklWindowsUtility::DeleteFilesByMask(const std::string& folder, const std::string& prefix,
                                          const std::string& suffix) {
  std::vector<std::string> names;
  // Names are collected before anything is deleted, so the folder does not change while it is
  // being listed.
  GetCurrentOperationtyp().ListFilesByMask(folder, prefix + "*" + suffix, names);
  for (const std::string& name : names) {
    std::error_code ignored;
    // The overload with an error code reports failure there instead of throwing, so one stubborn
    // file does not stop the rest.
    std::filesystem::remove(std::filesystem::path(NativePath(folder)) / name, ignored);
  }
}

std::string TklWindowsUtility::MakeStampedName(const std::string& prefix, const std::string& suffix) {
  return prefix + MakeTimeStamp() + suffix;
}

bool TklWindowsUtility::OpenExplorerAt(const std::string& folder) {
  std::string program = "xdg-open";
  std::string argument = NativePath(folder);
  // The spawn call wants writable char pointers and a closing null, hence the local strings
  // instead of literals.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the launcher when it ends, so it leaves no zombie behind.
  std::thread([child] {
    // The thread outlives this call, so it holds the process id by value; waiting here instead
    // would block the caller until the launcher ends.
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

// The reference is to the stored string itself, so its content changes with RememberTempFolder and
// ForgetTempFolder; copy it to keep a value.
const std::string& TklWindowsUtility::RememberedTempFolder() { return RememberedTemp(); }

void TklWindowsUtility::RememberTempFolder() { RememberedTemp() = TempFolder(); }

void TklWindowsUtility::ForgetTempFolder() { RememberedTemp().clear(); }
