/*
 * Turns the timeouts of a QTimer into OnTimer events. The setters end in Update, which alone
 * starts or stops the QTimer.
 */
#include "platform/KelPlatformTimer.h"

#include "platform/KelPlatformGuard.h"

#include <QTimer>

TklPlatformTimer::TklPlatformTimer(TklPlatformComponent* owner)
    : TklPlatformComponent(owner), timer_(std::make_unique<QTimer>()) {
  DeclareEvent("OnTimer");
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { RunFromEventLoop([this] { Tick(); }); });
  Update();
}

// Defined here because the header only declares QTimer, and unique_ptr needs the full type to
// delete it.
TklPlatformTimer::~TklPlatformTimer() = default;

void TklPlatformTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Update();
}

void TklPlatformTimer::SetEnabled(bool enabled) {
  TklPlatformComponent::SetEnabled(enabled);
  Update();
}

void TklPlatformTimer::SetOnTimer(TklPlatformEvent handler) {
  SetEvent("OnTimer", handler);
  Update();
}

bool TklPlatformTimer::Running() const { return timer_->isActive(); }

void TklPlatformTimer::Update() {
  // Stopping first lets every failed condition below leave the timer stopped.
  timer_->stop();
  if (Enabled() && interval_ > 0 && OnTimer()) timer_->start(interval_);
}

void TklPlatformTimer::Tick() {
  if (Enabled()) FireEvent("OnTimer");
}
