// libFuzzer target: arbitrary bytes as a settings file, read into settings
// of every kind and written back (see SettingsUnitsInput.h). Built with
// ARCLUME_FUZZ=ON and clang; its corpus is replayed by the foundation tests.
// "-write_seeds FOLDER" first puts a few valid files into FOLDER.

#include "FuzzFolder.h"
#include "SettingsUnitsInput.h"
#include "foundation/KelFoundationLibrary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  TklFoundationLibrary::Start();
  WriteSeedsWhenAsked(*argc, *argv, SettingsSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadSettingsInput({data, size}, FuzzProcessFolder("settings_reader_fuzz"))) std::abort();
  return 0;
}
