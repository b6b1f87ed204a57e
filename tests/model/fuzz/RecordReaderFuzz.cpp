// libFuzzer target: arbitrary bytes through the record reader (see
// RecordReaderScript.h for the input's layout). Built with ARCLUME_FUZZ=ON and
// clang; its corpus is replayed by the model tests.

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
  return 0;
}
