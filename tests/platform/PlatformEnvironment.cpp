/*
 * Sets up and tears down one Qt application inside the module environment's own set-up and
 * tear-down, and drains the event queue for tests.
 */
#include "PlatformEnvironment.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

namespace {
// Qt refers to these for the application's whole life.
int argc = 1;
char name[] = "platform_tests";
char* argv[] = {name, nullptr};
}  // namespace

void TklPlatformEnvironment::SetUp() {
  // Also when the suite is run by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TklModuleEnvironment::SetUp();
  application_ = std::make_unique<TklPlatformApplication>(argc, argv);
}

void TklPlatformEnvironment::TearDown() {
  application_.reset();
  TklModuleEnvironment::TearDown();
}

void RunEventLoopOnce() {
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}
