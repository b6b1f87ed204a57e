#pragma once
// Deferred calls: queued calls run one per tick of a main-thread timer, so
// work can be handed on to a later turn of the event loop. Main thread only.

#include "foundation/KelBoundOperation.h"
#include "foundation/KelObject.h"
#include "platform/KelPlatformEvents.h"

#include <deque>
#include <memory>

class TklPlatformTimer;

// The method receives the subject, or none when the subject went first.
using TklTimerExecuteMethod = TklBoundOperation<void(TklObject* subject)>;

class TklTimerExecute : public TklEventObject {
 public:
  TklTimerExecute(TklObject* subject, TklTimerExecuteMethod method);
  ~TklTimerExecute() override;
  void Run();
  TklObject* Subject() const { return subject_; }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklTimerExecuteMethod method_;
  TklObject* subject_;  // not owned
};

class TklTimerExecuteManager : public TklEventObject {
 public:
  static constexpr int kInterval = 10;

  TklTimerExecuteManager();
  ~TklTimerExecuteManager() override;

  // Appends the call and enables the timer; calls run in queue order.
  void Enqueue(TklObject* subject, TklTimerExecuteMethod method);
  // Runs the first queued call; stops the timer once nothing waits.
  void Tick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  int QueuedCount() const { return static_cast<int>(queue_.size()); }
  TklPlatformTimer* Timer() const { return timer_.get(); }

  static TklTimerExecuteManager* Instance();
  static void StartModule();
  static void StopModule();

 private:
  std::unique_ptr<TklPlatformTimer> timer_;
  std::deque<std::unique_ptr<TklTimerExecute>> queue_;
};
