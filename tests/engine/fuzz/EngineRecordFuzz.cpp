// libFuzzer target: arbitrary bytes through the readers of the engine's
// stored records (see EngineRecordInput.h for the input's layout). Built with
// ARCLUME_FUZZ=ON and clang; its corpus is replayed by the engine tests. Run
// with -seed_inputs=... or with "-write_seeds FOLDER" first to put one valid
// input of each record into FOLDER.

#include "EngineRecordInput.h"
#include "engine/KelEngineLibrary.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TklEngineLibrary::Start();
  for (int i = 1; i + 1 < *argc; ++i) {
    if (std::strcmp((*argv)[i], "-write_seeds") != 0) continue;
    const std::filesystem::path folder = (*argv)[i + 1];
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& seed : EngineRecordSeeds()) {
      std::ofstream out(folder / ("seed-" + std::to_string(n++)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadEngineRecordInput({data, size})) std::abort();
  return 0;
}
