#pragma once
// Start-up callbacks: modules register work that must wait until every module
// has started and the main forms exist; the program object runs it once.

#include "foundation/KelObject.h"

#include <functional>
#include <memory>
#include <vector>

// One registered callback: an operation without arguments (a bound member or
// a class-level function), called when it is set.
class TklInitializer : public TklEventObject {
 public:
  using Operation = std::function<void()>;
  explicit TklInitializer(Operation operation = {}) : operation_(std::move(operation)) {}
  void Run() {
    if (operation_) operation_();
  }

 private:
  Operation operation_;
};

class TklInitializerManager {
 public:
  // Wraps the operation in a new initializer appended to the list.
  void Register(TklInitializer::Operation operation);
  // Runs, in the order of registration, every initializer not run yet, so
  // each runs once however often this is called. An initializer that raises
  // stops the run; it and the ones after it run at the next call.
  void RunAll();
  int Count() const { return static_cast<int>(initializers_.size()); }

  // The process's one manager, made by this module's start-up; none before.
  static TklInitializerManager* Instance();
  static void Initialize();
  static void Finalize();

 private:
  std::vector<std::unique_ptr<TklInitializer>> initializers_;
  std::size_t nextToRun_ = 0;
};
