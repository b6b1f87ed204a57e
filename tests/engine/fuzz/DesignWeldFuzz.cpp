// libFuzzer target: arbitrary bytes as a duct design file, read and welded
// within the budget (see DesignWeldInput.h). Built with ARCLUME_FUZZ=ON and
// clang; its corpus is replayed by the engine tests. Seed it with the weld
// fixtures: tests/engine/data/design-weld-corpus.

#include "DesignWeldInput.h"
#include "FuzzFolder.h"
#include "engine/KelEngineLibrary.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  KeepFuzzFilesInMemory();
  TklEngineLibrary::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadDesignWeldInput({data, size}, FuzzProcessFolder("design_weld_fuzz"))) std::abort();
  return 0;
}
