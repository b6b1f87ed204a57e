// libFuzzer target: arbitrary bytes as a parametric definition file (".p6z")
// beside a design of three linked parts (see DefinitionFileInput.h). Built
// with ARCLUME_FUZZ=ON and clang; its corpus is replayed by the shapes
// tests. "-write_seeds FOLDER" first puts a few valid files into FOLDER.

#include "DefinitionFileInput.h"
#include "FuzzFolder.h"
#include "shapes/KelShapesLibrary.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  TklShapesLibrary::Start();
  WriteSeedsWhenAsked(*argc, *argv, DefinitionSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadDefinitionInput({data, size}, FuzzProcessFolder("definition_file_fuzz"))) std::abort();
  return 0;
}
