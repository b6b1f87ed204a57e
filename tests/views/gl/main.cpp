// The solid view on a real display: CTest runs this suite on a virtual X
// server (tests/on-virtual-display.sh) with QT_QPA_PLATFORM=xcb, so Mesa's
// software renderer draws what the tests read back.

#include "common/ModuleEnvironment.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformGLPanel.h"
#include "views/KelViewsLibrary.h"

#include <QEventLoop>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <link.h>

namespace {

char glProgram[] = "views_gl_tests";

class TklGLDisplayEnvironment : public TklModuleEnvironment {
 public:
  TklGLDisplayEnvironment() : TklModuleEnvironment(&TklViewsLibrary::Start), argv_{glProgram, nullptr} {}

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    // A virtual display has no session bus; looking for one leaves the
    // failed attempt behind in the bus library.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    application_ = std::make_unique<TklPlatformApplication>(argc_, argv_);
    KeepGLDriverLoaded();
    TklModuleEnvironment::SetUp();
  }

  // The GL driver (and LLVM and the other libraries it brings) is unloaded
  // when the display closes, before the leak check at exit: what it set up
  // for its life would then show as lost under no library's name, and no
  // suppression could name it. So the suite makes a context once and keeps
  // the driver it loaded to the end (a reference to a library already
  // loaded, found by the driver's name pattern: nothing is loaded here).
  static void KeepGLDriverLoaded() {
    std::string reason;
    if (!TklPlatformGLPanel::CanMakeContext(reason)) {
      std::fprintf(stderr, "No OpenGL context: %s\n", reason.c_str());
      return;
    }
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
          const std::string name = info->dlpi_name ? info->dlpi_name : "";
          if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }

  void TearDown() override {
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    TklModuleEnvironment::TearDown();
    application_.reset();
  }

 private:
  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<TklPlatformApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "views_gl_tests needs a display: run it as tests/on-virtual-display.sh %s\n", argv[0]);
    return 1;
  }
  ::testing::AddGlobalTestEnvironment(new TklGLDisplayEnvironment);
  return RUN_ALL_TESTS();
}
