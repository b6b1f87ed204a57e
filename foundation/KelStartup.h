#pragma once
// Module start-up and shut-down.
//
// Every module registers its settings, keyed texts, file types, record tags
// and registries in an explicit start-up function. Static initialisers are
// never used for this: their order across translation units is unspecified
// and static libraries drop objects nobody references. Instead each library
// keeps one ordered list of its modules, and starting a library first starts
// the libraries it depends on. Shut-down runs every started module's stop
// function in the reverse order of start-up.

#include <span>
#include <string>
#include <vector>

struct TklModule {
  const char* Name = "";
  void (*Initialize)() = nullptr;
  void (*Finalize)() = nullptr;
};

class TklModuleStartup {
 public:
  // Starts each module of the list in order, once; a library already started
  // is left alone, so libraries may start their dependencies freely.
  static void StartLibrary(const std::string& library, std::span<const TklModule> modules);
  static bool IsLibraryStarted(const std::string& library);
  // Stops every started module in reverse start-up order and forgets the
  // started libraries, so a later StartLibrary runs the modules again.
  static void StopAll();
  // Names of the modules started so far, in start-up order.
  static std::vector<std::string> StartedModules();
};
