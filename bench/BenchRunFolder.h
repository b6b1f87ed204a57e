#pragma once
// A folder of this benchmark run's own below the temporary folder, made
// under a unique name and removed at exit, so runs at the same time never
// share a file.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class BenchRunFolder {
 public:
  static const std::filesystem::path& Path() {
    static const BenchRunFolder folder;
    return folder.path_;
  }
  // A file of the given name in the folder.
  static std::filesystem::path File(const std::string& name) { return Path() / name; }

 private:
  BenchRunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arclume-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("arclume-bench: no temporary folder");
      std::exit(EXIT_FAILURE);
    }
    path_ = pattern;
  }
  ~BenchRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path path_;
};
