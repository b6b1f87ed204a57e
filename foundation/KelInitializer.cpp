/*
 * Keeps the process's list of start-up callbacks and a position in it that moves on only after a
 * callback has returned.
 */
#include "foundation/KelInitializer.h"

namespace {

std::unique_ptr<TklInitializerManager>& TheManager() {
  static std::unique_ptr<TklInitializerManager> manager;
  return manager;
}

}  // namespace

void TklInitializerManager::Register(TklInitializer::Operation operation) {
  initializers_.push_back(std::make_unique<TklInitializer>(std::move(operation)));
}

void TklInitializerManager::RunAll() {
  // An initializer may register more; they run in this same pass.
  while (nextToRun_ < initializers_.size()) {
    // The list may grow while the callback runs; the initializer itself stays in place because the
    // list holds only pointers to it.
    TklInitializer* initializer = initializers_[nextToRun_].get();
    initializer->Run();
    ++nextToRun_;
  }
}

TklInitializerManager* TklInitializerManager::Instance() { return TheManager().get(); }

void TklInitializerManager::Initialize() { TheManager() = std::make_unique<TklInitializerManager>(); }

void TklInitializerManager::Finalize() { TheManager().reset(); }
