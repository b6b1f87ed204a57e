#include "ShellEnvironment.h"

#include "shell/KelShellLibrary.h"

#include <QEventLoop>
#include <cstdlib>

namespace {
int shellArgc = 1;
char shellName[] = "shell_tests";
char* shellArgv[] = {shellName, nullptr};
}  // namespace

TklShellEnvironment::TklShellEnvironment() : TklModuleEnvironment(&TklShellLibrary::Start) {}

void TklShellEnvironment::SetUp() {
  // Also when the suite is run by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  application_ = std::make_unique<TklPlatformApplication>(shellArgc, shellArgv);
  TklModuleEnvironment::SetUp();
}

void TklShellEnvironment::TearDown() {
  // Released forms go before the modules stop.
  QEventLoop loop;
  QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
  TklModuleEnvironment::TearDown();
  application_.reset();
}
