#pragma once
// The entity generator of a design manager: draws the parts of the
// manager's design for a background task, and tells its owner whenever that
// design changes. The weld task runs only its two hooks, which do nothing
// here.
//
// Threads: made, run and freed on the main thread; the hooks are called
// from the thread that runs the task.

#include "foundation/KelObject.h"

#include <atomic>
#include <cstdint>
#include <functional>

class Assemblytyp;
class Partyp;
class TklCADStream;
class TklDesignEntitySource;

class TklDesignEntitiesUpdateGenerator : public TklEventObject {
 public:
  using StepCallback = std::function<void()>;

  // The manager may be none; its design's changed signal fires the step.
  explicit TklDesignEntitiesUpdateGenerator(TklDesignEntitySource* manager);
  ~TklDesignEntitiesUpdateGenerator() override;

  TklDesignEntitySource* DesignManager() const { return manager_; }
  // The manager's design; none without a manager.
  virtual Assemblytyp* Design() const;
  // The design managers' default drawing of a part: its representation.
  virtual void DrawPart(TklCADStream& stream, Partyp& part);
  void SetStepCallback(StepCallback callback) { stepCallback_ = std::move(callback); }
  // Handler of the design's changed signal: the step callback, when set.
  virtual void FireStep(TklEventObject* sender, TklSIGArgs* args);
  virtual void Cancel() { cancelled_.store(1, std::memory_order_relaxed); }
  bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed) != 0; }
  // The before hook, then the after hook.
  virtual void Run();
  virtual void BeforeRun() {}
  virtual void AfterRun() {}

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void Unwatch();

  TklDesignEntitySource* manager_;
  // The manager as an observable object, known when it goes.
  TklEventObject* managerObject_ = nullptr;
  // The manager's design when the generator was made, while it lives.
  Assemblytyp* watched_ = nullptr;
  StepCallback stepCallback_;
  std::atomic<std::uint8_t> cancelled_{0};
};
