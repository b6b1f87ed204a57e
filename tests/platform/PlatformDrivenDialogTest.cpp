// A driven form or dialog that never comes on the screen (its window kept
// off it, as a window a window manager never maps) fails its run once the
// driver's deadline has passed: cancelled unanswered, the hook not run, and
// a failure naming it at the caller, instead of a run that never ends.

#include "PlatformEnvironment.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformDrivenDialog.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformModalDriver.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace arc_test_platform_driven_dialog {
namespace {

// The deadline shortened for the test's run, and put back.
class ShortDeadline {
 public:
  ShortDeadline() : kept_(TklPlatformModalDriver::OnScreenDeadline()) {
    TklPlatformModalDriver::SetOnScreenDeadline(std::chrono::milliseconds(1));
  }
  ~ShortDeadline() { TklPlatformModalDriver::SetOnScreenDeadline(kept_); }
  ShortDeadline(const ShortDeadline&) = delete;
  ShortDeadline& operator=(const ShortDeadline&) = delete;

 private:
  std::chrono::milliseconds kept_;
};

// How a driven run ended.
struct DrivenRun {
  bool HookRan = false;
  bool Shown = true;        // the window still shown after the run
  std::string Failure;      // what reached the caller
  bool GaveUp = false;      // only the test's own guard ended it
};

struct WindowCase {
  const char* Name;
  // Runs a driven window titled "Bend Angles" whose window never comes on
  // the screen; `giveUp` ends the run from outside.
  std::function<DrivenRun(QTimer& giveUp)> Drive;
  const char* Named;  // how the failure names the window
};

// Catches what the run throws to its caller.
template <class Call>
std::string FailureOf(Call&& call) {
  try {
    call();
  } catch (const EklException& failure) {
    return failure.what();
  }
  return "";
}

}  // namespace
}  // namespace arc_test_platform_driven_dialog

TEST(PlatformDrivenDialog, AWindowThatNeverComesOnTheScreenIsCancelledAndItsFailureNamesIt) {
  using namespace arc_test_platform_driven_dialog;
  const ShortDeadline deadline;
  const std::vector<WindowCase> cases{
      {"a form run modally",
       [](QTimer& giveUp) {
         DrivenRun run;
         TklPlatformForm form(nullptr);
         form.SetName("TBendAnglesForm");
         form.SetCaption("Bend Angles");
         form.Widget()->setAttribute(Qt::WA_DontShowOnScreen);
         QObject::connect(&giveUp, &QTimer::timeout, [&] { form.Close(); });
         TklPlatformModalDriver::DriveNextForm([&run](TklPlatformForm&) { run.HookRan = true; });
         run.Failure = FailureOf([&] { form.ShowModal(); });
         run.GaveUp = !giveUp.isActive();
         run.Shown = form.Showing();
         return run;
       },
       "TBendAnglesForm \"Bend Angles\""},
      {"a Qt dialog",
       [](QTimer& giveUp) {
         DrivenRun run;
         QDialog dialog;
         dialog.setWindowTitle("Bend Angles");
         dialog.setAttribute(Qt::WA_DontShowOnScreen);
         QObject::connect(&giveUp, &QTimer::timeout, &dialog, &QDialog::reject);
         run.Failure = FailureOf([&] { ExecDrivenDialog(dialog, [&run] { run.HookRan = true; }); });
         run.GaveUp = !giveUp.isActive();
         run.Shown = dialog.isVisible();
         return run;
       },
       "\"Bend Angles\""},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only where the deadline does not end the run: a failing test ends.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(std::chrono::seconds(10));
    const DrivenRun run = c.Drive(giveUp);
    EXPECT_FALSE(run.GaveUp) << "the run was not ended by the deadline";
    EXPECT_FALSE(run.HookRan);
    EXPECT_FALSE(run.Shown);
    EXPECT_THAT(run.Failure, ::testing::HasSubstr(c.Named));
    EXPECT_THAT(run.Failure, ::testing::HasSubstr("on the screen within 0.001 s"));
  }
}
