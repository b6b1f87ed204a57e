/*
 * Beeps, supplies message icons, and opens addresses and files in the user's own programs. Both
 * open calls use the installed opener if there is one; otherwise they spawn xdg-open and leave a
 * detached thread to wait for it. A failure to start comes back in the result, while a failure the
 * program ends with goes through the main thread's queue to the late failure hook.
 */
#include "platform/KelPlatformDesktop.h"

#include "platform/KelPlatformQt.h"

#include "foundation/KelMainThreadQueue.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QStyle>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
std::atomic<int> beeps{0};

// Empty until SetOpener is called; setting an empty opener brings xdg-open back.
TklPlatformDesktop::Opener& InstalledOpener() {
  static TklPlatformDesktop::Opener opener;
  return opener;
}

// The openers still running. Never freed: a reaper may outlive the
// program's static objects while a viewer the opener started stays open.
struct DesktopOpeners {
  std::mutex Mutex;
  std::condition_variable Ended;
  int Running = 0;
  std::atomic<TklPlatformDesktop::LateFailureHook> LateFailure{nullptr};
};

DesktopOpeners& Openers() {
  static DesktopOpeners* openers = new DesktopOpeners;
  return *openers;
}

constexpr const char* kOpenerProgram = "xdg-open";

// The opener's exit status 3: it found no program for the target.
constexpr int kNoProgramFound = 3;

TklLoadError OpenerFailure(const std::string& target, const std::string& why) {
  return TklLoadError::Of(TklLoadFailure::CannotOpen, target, why);
}

// Waits for the opener on a thread of its own, so it leaves no zombie
// behind; a failure it ends with goes to the main thread's queue.
void Reap(pid_t child, const std::string& target) {
  DesktopOpeners& openers = Openers();
  {
    std::lock_guard<std::mutex> lock(openers.Mutex);
    // Counted before the thread starts, so a WaitForOpeners that follows at once cannot miss this
    // opener.
    ++openers.Running;
  }
  std::thread([child, target] {
    DesktopOpeners& state = Openers();
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again. Any other error leaves status
    // at 0, which reads as success.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 0 reports nothing, 3 says that no program was found, and any other status, or an
    // end by a signal, says that xdg-open failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string why = WIFEXITED(status) && WEXITSTATUS(status) == kNoProgramFound
                                  ? std::string("no program to show it was found")
                                  : std::string(kOpenerProgram) + " failed";
      TklLoadError reason = OpenerFailure(target, why);
      TklMainThreadQueue::Post([reason] {
        // The hook is read when the queue runs this, so one cleared in the meantime is not called.
        if (TklPlatformDesktop::LateFailureHook hook = Openers().LateFailure.load()) hook(reason);
      });
    }
    // The count drops only after a failure is posted, so the report is already queued when
    // WaitForOpeners returns.
    std::lock_guard<std::mutex> lock(state.Mutex);
    --state.Running;
    state.Ended.notify_all();
  }).detach();
}

TklResult<> StartOpener(const std::string& target) {
  // argv needs writable strings, hence the copies. No shell is involved, so a target with spaces
  // stays one argument.
  std::string program = kOpenerProgram;
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns its error number instead of setting errno.
  if (const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ); error != 0)
    return TklLoadError::Of(TklLoadFailure::NoProgram, target,
                            program + ": " + std::error_code(error, std::generic_category()).message());
  Reap(child, target);
  return {};
}
}  // namespace

void TklPlatformDesktop::Beep() {
  ++beeps;
  QApplication::beep();
}

int TklPlatformDesktop::BeepCount() { return beeps.load(); }

QPixmap TklPlatformDesktop::MessageIcon(TklMessageIcon icon) {
  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxWarning;
  switch (icon) {
    case TklMessageIcon::Warning: pixmap = QStyle::SP_MessageBoxWarning; break;
    case TklMessageIcon::Error: pixmap = QStyle::SP_MessageBoxCritical; break;
    case TklMessageIcon::Information: pixmap = QStyle::SP_MessageBoxInformation; break;
    case TklMessageIcon::Question: pixmap = QStyle::SP_MessageBoxQuestion; break;
  }
  return QApplication::style()->standardIcon(pixmap).pixmap(32, 32);
}

TklResult<> TklPlatformDesktop::OpenAddress(const std::string& address) {
  if (const Opener& opener = InstalledOpener()) {
    if (!opener(address)) return OpenerFailure(address, {});
    return {};
  }
  return StartOpener(address);
}

TklResult<> TklPlatformDesktop::OpenFile(const std::string& path) {
  // An absolute path also keeps a file name that begins with a dash from being read as an option.
  const std::string full = ToStd(QFileInfo(ToQt(path)).absoluteFilePath());
  if (const Opener& opener = InstalledOpener()) {
    if (!opener(full)) return OpenerFailure(full, {});
    return {};
  }
  return StartOpener(full);
}

void TklPlatformDesktop::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

void TklPlatformDesktop::SetLateFailureHook(LateFailureHook hook) { Openers().LateFailure.store(hook); }

void TklPlatformDesktop::WaitForOpeners() {
  DesktopOpeners& openers = Openers();
  std::unique_lock<std::mutex> lock(openers.Mutex);
  // Returns at once when none is running; otherwise it blocks without a time limit.
  openers.Ended.wait(lock, [&openers] { return openers.Running == 0; });
}
