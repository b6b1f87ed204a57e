#include "RoadWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>

extern char** environ;

namespace arc_test_road_window_manager {
namespace {

// A check window named by the root window may be left over from a manager
// that has gone: its window is then gone too, which Xlib reports as an
// error; the question answers no instead.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Reads a property of `window` (at most `length` items of the `wanted` type)
// and answers what `use` makes of its type, format, count and data.
template <class Use>
auto ReadProperty(Display* display, Window window, Atom property, long length, Atom wanted, Use use) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, window, property, 0, length, False, wanted, &type, &format, &count, &after, &data);
  const auto answer = use(status == Success ? type : Atom(None), format, count, data);
  if (data) XFree(data);
  return answer;
}

// The window the property of `window` names, or none.
Window NamedWindow(Display* display, Window window, Atom property) {
  return ReadProperty(display, window, property, 1, XA_WINDOW,
                      [](Atom type, int format, unsigned long count, const unsigned char* data) {
                        return type == XA_WINDOW && format == 32 && count == 1
                                   ? static_cast<Window>(*reinterpret_cast<const unsigned long*>(data))
                                   : Window(None);
                      });
}

bool HasProperty(Display* display, Window window, Atom property) {
  return ReadProperty(display, window, property, 0, AnyPropertyType,
                      [](Atom type, int, unsigned long, const unsigned char*) { return type != None; });
}

// A window manager holds the screen: the root window names its check
// window, which names itself (the extended window manager hints), and the
// root lists what the manager supports (set last, once it manages).
bool ManagerHoldsTheScreen(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  XErrorHandler before = XSetErrorHandler(IgnoreError);
  const Window named = NamedWindow(display, root, check);
  const bool holds = named != None && NamedWindow(display, named, check) == named && HasProperty(display, root, supported);
  XSync(display, False);
  XSetErrorHandler(before);
  return holds;
}

pid_t StartOpenbox() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its notes (a menu file a bare installation lacks) are no test's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char name[] = "openbox";
  char noSession[] = "--sm-disable";
  char* argv[] = {name, noSession, nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("openbox could not be started: is the package installed?");
  return pid;
}

}  // namespace
}  // namespace arc_test_road_window_manager

TklRoadWindowManager::TklRoadWindowManager() {
  using namespace arc_test_road_window_manager;
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display to walk the roads on (DISPLAY is unset or unreachable)");
  // Told of every change of the root window's properties from here on, so
  // that none made while openbox starts is missed.
  XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
  XSync(display, False);
  std::string failure;
  if (!ManagerHoldsTheScreen(display)) {
    started_ = StartOpenbox();
    // Each change of the root's properties is looked at; a wait ends early
    // only to see whether openbox has ended, and the whole wait is bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ManagerHoldsTheScreen(display)) {
      int status = 0;
      if (waitpid(started_, &status, WNOHANG) == started_) {
        started_ = 0;
        failure = "openbox ended before it took the screen";
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        failure = "openbox did not take the screen within a minute";
        break;
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      if (XPending(display) == 0) (void)poll(&connection, 1, 1000);
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
      }
    }
  }
  XCloseDisplay(display);
  if (!failure.empty()) {
    Stop();
    throw std::runtime_error(failure);
  }
}

TklRoadWindowManager::~TklRoadWindowManager() { Stop(); }

void TklRoadWindowManager::Stop() {
  if (started_ <= 0) return;
  kill(started_, SIGTERM);
  int status = 0;
  (void)waitpid(started_, &status, 0);
  started_ = 0;
}
