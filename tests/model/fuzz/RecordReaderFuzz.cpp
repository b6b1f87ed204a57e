// libFuzzer target: arbitrary bytes through the record reader (see
// RecordReaderScript.h for the input's layout), and the input's stream through
// the design reader. Built with ARCLUME_FUZZ=ON and clang; its corpus is
// replayed by the model tests.

#include "DesignReaderInput.h"
#include "RecordReaderScript.h"
#include "model/KelModelLibrary.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TklModelLibrary::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = std::filesystem::temp_directory_path().string();
  if (!ReadRecordReaderInput({data, size}, folder.c_str())) std::abort();
  if (!ReadDesignInput(SplitRecordReaderInput({data, size}).Stream)) std::abort();
  return 0;
}
