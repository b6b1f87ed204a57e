// libFuzzer target: arbitrary bytes as a DXF file through the reader and the
// centre-line graph (see DXFReaderInput.h). Built with ARCLUME_FUZZ=ON and
// clang; its corpus is replayed by the DXF tests. "-write_seeds FOLDER"
// first puts a few valid drawings into FOLDER.

#include "DXFReaderInput.h"
#include "common/FuzzFolder.h"
#include "drawing/KelDrawingLibrary.h"
#include "dxf/KelDXFImport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  // The libraries the reader uses, and the texts of its reasons.
  TklDrawingLibrary::Start();
  TklDXFTexts::Start();
  for (int i = 1; i + 1 < *argc; ++i) {
    if (std::strcmp((*argv)[i], "-write_seeds") != 0) continue;
    const std::filesystem::path folder = (*argv)[i + 1];
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& seed : DXFSeeds()) std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadDXFInput({data, size})) std::abort();
  return 0;
}
