// libFuzzer target: arbitrary bytes through the record reader (see
// RecordReaderScript.h for the input's layout), and the input's stream through
// the design reader, as a file opened, the clipboard pasted and a file
// inserted into linked parts. Built with ARCLUME_FUZZ=ON and clang; its corpus
// is replayed by the model tests.

#include "DesignReaderInput.h"
#include "FuzzFolder.h"
#include "RecordReaderScript.h"
#include "model/KelModelLibrary.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  KeepFuzzFilesInMemory();
  TklModelLibrary::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = FuzzProcessFolder("record_reader_fuzz").string();
  if (!ReadRecordReaderInput({data, size}, folder.c_str())) std::abort();
  const auto stream = SplitRecordReaderInput({data, size}).Stream;
  if (!ReadDesignInput(stream)) std::abort();
  if (!OpenPasteAndInsertDesignInput(stream, folder)) std::abort();
  return 0;
}
