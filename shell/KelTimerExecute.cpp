/*
 * Queues calls and runs at most one per timer tick. Enqueue enables the timer, and the tick that
 * finds or leaves the queue empty disables it. A queued call watches its subject and passes null
 * if that went first. Instance gives null before StartModule and after StopModule, which drops the
 * calls still waiting.
 */
#include "shell/KelTimerExecute.h"

#include "platform/KelPlatformTimer.h"

namespace {
std::unique_ptr<TklTimerExecuteManager>& TimerExecuteManagerInstance() {
  static std::unique_ptr<TklTimerExecuteManager> instance;
  return instance;
}
}  // namespace

TklTimerExecute::TklTimerExecute(TklObject* subject, TklTimerExecuteMethod method)
    : method_(method), subject_(subject) {
  // Only an event object can report its end; any other subject must outlive the queued call.
  if (TklEventObject* watched = subject ? subject->AsEventObject() : nullptr) watched->AddDestroyObserver(this);
}

TklTimerExecute::~TklTimerExecute() {
  if (TklEventObject* watched = subject_ ? subject_->AsEventObject() : nullptr) watched->RemoveDestroyObserver(this);
}

void TklTimerExecute::Run() {
  if (method_) method_(subject_);
}

void TklTimerExecute::ObjectDestroyed(TklEventObject* object) {
  // Cleared here so that neither Run nor the destructor touches an object that is gone.
  if (subject_ && object == subject_->AsEventObject()) subject_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

TklTimerExecuteManager::TklTimerExecuteManager() : timer_(std::make_unique<TklPlatformTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(kInterval);
  timer_->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TklTimerExecuteManager, Tick)));
}

TklTimerExecuteManager::~TklTimerExecuteManager() {
  timer_->SetEnabled(false);
  queue_.clear();
}

void TklTimerExecuteManager::Enqueue(TklObject* subject, TklTimerExecuteMethod method) {
  queue_.push_back(std::make_unique<TklTimerExecute>(subject, method));
  timer_->SetEnabled(true);
}

void TklTimerExecuteManager::Tick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (!queue_.empty()) {
    // Taken off first: the call may queue further calls, which wait for
    // later ticks.
    std::unique_ptr<TklTimerExecute> call = std::move(queue_.front());
    queue_.pop_front();
    call->Run();
    call.reset();
    // Tested after the run, so a call queued by the method itself keeps the timer going.
    if (!queue_.empty()) return;
  }
  timer_->SetEnabled(false);
}

TklTimerExecuteManager* TklTimerExecuteManager::Instance() { return TimerExecuteManagerInstance().get(); }

void TklTimerExecuteManager::StartModule() { TimerExecuteManagerInstance() = std::make_unique<TklTimerExecuteManager>(); }

void TklTimerExecuteManager::StopModule() { TimerExecuteManagerInstance().reset(); }
