#include "UiEnvironment.h"

#include "ui/KelUiLibrary.h"

#include <QEventLoop>
#include <cstdlib>

namespace {
int argc = 1;
char name[] = "ui_tests";
char* argv[] = {name, nullptr};
}  // namespace

TklUiEnvironment::TklUiEnvironment() : TklModuleEnvironment(&TklUiLibrary::Start) {}

void TklUiEnvironment::SetUp() {
  // Also when the suite is run by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  application_ = std::make_unique<TklPlatformApplication>(argc, argv);
  TklModuleEnvironment::SetUp();
}

void TklUiEnvironment::TearDown() {
  RunEventLoopOnce();
  TklModuleEnvironment::TearDown();
  application_.reset();
}

void RunEventLoopOnce() {
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}
