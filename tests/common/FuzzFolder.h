#pragma once
// What the fuzz targets that read files share: temporary files in memory,
// a folder of the process's own for the files an input becomes (other
// fuzzing processes write the same names), and "-write_seeds FOLDER", which
// writes the target's seeds into FOLDER and ends the process.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

// The readers under test take file names, so every input is written to a
// file, and on a disk file system truncating and closing a file writes it
// out: that cost a target up to half its time. The temporary folder is
// put in shared memory when the system has it and TMPDIR names none.
inline void KeepFuzzFilesInMemory() {
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error) &&
      access("/dev/shm", W_OK) == 0)
    setenv("TMPDIR", "/dev/shm", 0);
}

inline std::filesystem::path FuzzProcessFolder(const char* target) {
  static const std::filesystem::path folder = [target] {
    auto path = std::filesystem::temp_directory_path() / (std::string(target) + "." + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline void WriteSeedsWhenAsked(int argc, char** argv, const std::vector<std::string>& seeds) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-write_seeds") != 0) continue;
    const std::filesystem::path folder = argv[i + 1];
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& seed : seeds) std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
    std::exit(0);
  }
}
