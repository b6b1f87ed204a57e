#pragma once
// A repeating timer on the main thread. Each tick calls OnTimer while the
// timer is enabled; the event loop drives it, and tests call Tick.

#include "platform/KelPlatformComponent.h"

#include <memory>

class QTimer;

class TklPlatformTimer : public TklPlatformComponent {
 public:
  explicit TklPlatformTimer(TklPlatformComponent* owner);
  ~TklPlatformTimer() override;

  // Milliseconds between ticks; 1000 at start. Changing it starts the count
  // again.
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  // A new timer is enabled: it runs while it is enabled, has an interval
  // above 0 and an OnTimer handler.
  void SetEnabled(bool enabled) override;
  void Start() { SetEnabled(true); }
  void Stop() { SetEnabled(false); }
  // Whether the event loop will tick it.
  bool Running() const;

  TklPlatformEvent OnTimer() const { return Event("OnTimer"); }
  void SetOnTimer(TklPlatformEvent handler);
  // One tick: OnTimer when the timer is enabled; an exception reaches the
  // caller.
  void Tick();

 private:
  void Update();

  std::unique_ptr<QTimer> timer_;
  int interval_ = 1000;
};
