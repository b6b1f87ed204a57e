#pragma once
// For the window suites: makes the one offscreen Qt application a suite
// shares before its library's modules start, and lets released forms go
// before they stop. Unless a suite asks for Qt's own (to reach a loopback
// server), every web request fails at once: a main window's welcome page
// and update check never reach the network from a test. No main window of
// a test shows the welcome page at its first activation unless the test
// turns "Welcome On Start" on.

#include "common/ModuleEnvironment.h"
#include "foundation/KelGlobals.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <memory>

// Runs the event loop until the work posted so far (released forms) is done.
inline void RunOffscreenEventLoopOnce() {
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}

// Fails every request as the network being out of reach.
class TklOfflineHttpTransport : public TklHttpTransport {
 public:
  std::unique_ptr<TklHttpRequest> Get(const std::string& url, int, std::size_t, TklHttpDone done) override {
    TklHttpReply reply;
    reply.Error = TklHttpError::Network;
    reply.ErrorText = "Tests never reach the network: " + url;
    // From the event loop, as a real failure comes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), reply] { done(reply); }, Qt::QueuedConnection);
    return std::make_unique<TklHttpRequest>();
  }
};

class TklOffscreenEnvironment : public TklModuleEnvironment {
 public:
  // The program name must outlive the application.
  TklOffscreenEnvironment(void (*start)(), char* programName, bool offline = true)
      : TklModuleEnvironment(start), argv_{programName, nullptr}, offline_(offline) {}

  void SetUp() override {
    // Also when the suite is run by hand.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<TklPlatformApplication>(argc_, argv_);
    if (offline_) TklPlatformHttpClient::SetTransport(&offlineTransport_);
    TklModuleEnvironment::SetUp();
    if (TklGlobalVariableManager* settings = TklGlobalVariableManager::Current())
      if (TklGlobalVariable* welcome = settings->FindByName("Welcome On Start")) welcome->SetValueText("False");
  }

  void TearDown() override {
    RunOffscreenEventLoopOnce();
    TklModuleEnvironment::TearDown();
    if (offline_) TklPlatformHttpClient::SetTransport(nullptr);
    application_.reset();
  }

 private:
  int argc_ = 1;
  char* argv_[2];
  bool offline_;
  TklOfflineHttpTransport offlineTransport_;
  std::unique_ptr<TklPlatformApplication> application_;
};
