// libFuzzer target: arbitrary bytes as a units file, read into an empty unit
// system and written back (see SettingsUnitsInput.h). Built with
// ARCLUME_FUZZ=ON and clang; its corpus is replayed by the foundation tests.
// "-write_seeds FOLDER" first puts a few valid files into FOLDER.

#include "FuzzFolder.h"
#include "SettingsUnitsInput.h"
#include "foundation/KelFoundationLibrary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  TklFoundationLibrary::Start();
  WriteSeedsWhenAsked(*argc, *argv, UnitsSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadUnitsInput({data, size}, FuzzProcessFolder("units_reader_fuzz"))) std::abort();
  return 0;
}
