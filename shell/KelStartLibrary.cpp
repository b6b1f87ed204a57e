/*
 * Keeps the New and Open entry lists and the installed runner in function-local statics; Execute
 * passes its own library to the runner, or does nothing while none is set.
 */
#include "shell/KelStartLibrary.h"

namespace {
TklStartLibrary::Runner& StartLibraryRunner() {
  static TklStartLibrary::Runner runner = nullptr;
  return runner;
}
}  // namespace

void TklStartLibrary::Execute() {
  if (Runner runner = StartLibraryRunner()) runner(*this);
}

void TklStartLibrary::SetRunner(Runner runner) { StartLibraryRunner() = runner; }

TklStartLibrary& TklStartLibrary::NewLibrary() {
  static TklStartLibrary library;
  return library;
}

TklStartLibrary& TklStartLibrary::OpenLibrary() {
  static TklStartLibrary library;
  return library;
}
