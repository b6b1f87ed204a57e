#pragma once
// Drives modal forms, file dialogs and the printer set-up without a person: a hook queued here is
// run by the next modal form (or file dialog) once it is on the screen
// (shown and exposed: under a window manager, once the manager has taken
// it), inside its modal loop. The hook sets fields and presses a button; a form the hook
// leaves open is cancelled, so a driven run always ends. An exception thrown
// by the hook closes the form and reaches the caller of ShowModal (Execute)
// after the form has closed. A driven form that does not come on the screen
// within OnScreenDeadline is cancelled unanswered, and a failure naming it
// reaches the caller in the same way: a test fails where it would hang.

#include <chrono>
#include <functional>

class TklPlatformForm;
class TklPlatformFileDialog;
class TklPlatformPrinterSetupDialog;

class TklPlatformModalDriver {
 public:
  using FormHook = std::function<void(TklPlatformForm& form)>;
  using FileDialogHook = std::function<void(TklPlatformFileDialog& dialog)>;
  using PrinterSetupHook = std::function<void(TklPlatformPrinterSetupDialog& dialog)>;

  // Hooks run first queued, first served; nested modal forms take the next.
  static void DriveNextForm(FormHook hook);
  static void DriveNextFileDialog(FileDialogHook hook);
  static void DriveNextPrinterSetup(PrinterSetupHook hook);
  static int PendingFormHooks();
  static int PendingFileDialogHooks();
  static int PendingPrinterSetupHooks();
  // Forgets every queued hook.
  static void Clear();

  // How long a driven form or dialog may take to come on the screen: 20 s,
  // far beyond a window manager's lag under load. Tests of the deadline
  // itself shorten it.
  static std::chrono::milliseconds OnScreenDeadline();
  static void SetOnScreenDeadline(std::chrono::milliseconds deadline);

  // For the forms and dialogs: the next hook, empty when none is queued.
  static FormHook TakeFormHook();
  static FileDialogHook TakeFileDialogHook();
  static PrinterSetupHook TakePrinterSetupHook();
};
