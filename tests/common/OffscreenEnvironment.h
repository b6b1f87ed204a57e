#pragma once
// For the window suites: makes the one offscreen Qt application a suite
// shares before its library's modules start, and lets released forms go
// before they stop.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformApplication.h"

#include <QEventLoop>
#include <cstdlib>
#include <memory>

// Runs the event loop until the work posted so far (released forms) is done.
inline void RunOffscreenEventLoopOnce() {
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}

class TklOffscreenEnvironment : public TklModuleEnvironment {
 public:
  // The program name must outlive the application.
  TklOffscreenEnvironment(void (*start)(), char* programName)
      : TklModuleEnvironment(start), argv_{programName, nullptr} {}

  void SetUp() override {
    // Also when the suite is run by hand.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<TklPlatformApplication>(argc_, argv_);
    TklModuleEnvironment::SetUp();
  }

  void TearDown() override {
    RunOffscreenEventLoopOnce();
    TklModuleEnvironment::TearDown();
    application_.reset();
  }

 private:
  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<TklPlatformApplication> application_;
};
