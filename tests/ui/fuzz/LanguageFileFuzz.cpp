// libFuzzer target: arbitrary bytes as a language file, read into the texts
// of the user-interface library and written back (see LanguageFileInput.h).
// Built with ARCLUME_FUZZ=ON and clang; its corpus is replayed by the ui
// tests. "-write_seeds FOLDER" first puts a few valid files into FOLDER.

#include "FuzzFolder.h"
#include "LanguageFileInput.h"
#include "platform/KelPlatformApplication.h"
#include "ui/KelTranslationManager.h"
#include "ui/KelUiLibrary.h"

#include <cstdlib>

// The application lives to the end of the process, and Qt's font engines
// keep what they cached for it: at exit LeakSanitizer reports those blocks,
// all allocated and held inside Qt's own libraries.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Gui.so\nleak:libQt6Core.so\nleak:libfreetype.so\nleak:libharfbuzz.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  KeepFuzzFilesInMemory();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Forms are made to gather their texts: the application lives for the run.
  static int appArgc = 1;
  static char name[] = "language_file_fuzz";
  static char* appArgv[] = {name, nullptr};
  static TklPlatformApplication application(appArgc, appArgv);
  TklUiLibrary::Start();
  TklTranslationManager::Instance()->GatherAllTexts();
  TklTranslationManager::Instance()->SortAll();
  WriteSeedsWhenAsked(*argc, *argv, LanguageSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ReadLanguageInput({data, size}, FuzzProcessFolder("language_file_fuzz"))) std::abort();
  return 0;
}
