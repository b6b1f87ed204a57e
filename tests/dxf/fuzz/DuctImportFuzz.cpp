// libFuzzer target: arbitrary bytes as a DXF file through the whole duct
// import (read, centre-line graph, parts, matching) and a weld of the design
// within the budget (see DuctImportInput.h). Built with ARCLUME_FUZZ=ON and
// clang; its corpus is replayed by the DXF tests. "-write_seeds FOLDER"
// first puts a few valid drawings into FOLDER.

#include "DuctImportInput.h"
#include "FuzzFolder.h"
#include "dxf/KelDXFLibrary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  TklDXFLibrary::Start();
  WriteSeedsWhenAsked(*argc, *argv, DuctImportSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImportDuctDXFInput({data, size}, FuzzProcessFolder("duct_import_fuzz"))) std::abort();
  return 0;
}
