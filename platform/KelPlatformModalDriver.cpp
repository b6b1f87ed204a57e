/*
 * Holds one queue of hooks for each kind of dialog, shared by the whole program. The DriveNext
 * methods add at the back and the Take methods remove from the front, so each hook is handed out
 * once and the Pending counts tell how many are still waiting. The queues have no lock, so the
 * calls must not overlap across threads.
 */
#include "platform/KelPlatformModalDriver.h"

#include <deque>
#include <utility>

namespace {

std::deque<TklPlatformModalDriver::FormHook> formHooks;
std::deque<TklPlatformModalDriver::FileDialogHook> fileDialogHooks;
std::deque<TklPlatformModalDriver::PrinterSetupHook> printerSetupHooks;
std::chrono::milliseconds onScreenDeadline = std::chrono::seconds(20);

template <class Hook>
Hook TakeFirst(std::deque<Hook>& hooks) {
  // An empty std::function tests false; callers must test it, because calling it throws.
  if (hooks.empty()) return {};
  Hook hook = std::move(hooks.front());
  // The hook is out of the queue before it can run, so a dialog opened from inside it takes the
  // next one.
  hooks.pop_front();
  return hook;
}

}  // namespace

void TklPlatformModalDriver::DriveNextForm(FormHook hook) { formHooks.push_back(std::move(hook)); }

void TklPlatformModalDriver::DriveNextFileDialog(FileDialogHook hook) { fileDialogHooks.push_back(std::move(hook)); }

void TklPlatformModalDriver::DriveNextPrinterSetup(PrinterSetupHook hook) {
  printerSetupHooks.push_back(std::move(hook));
}

int TklPlatformModalDriver::PendingFormHooks() { return static_cast<int>(formHooks.size()); }

int TklPlatformModalDriver::PendingFileDialogHooks() { return static_cast<int>(fileDialogHooks.size()); }

int TklPlatformModalDriver::PendingPrinterSetupHooks() { return static_cast<int>(printerSetupHooks.size()); }

// The deadline is not reset here; a shortened one holds until it is set again.
void TklPlatformModalDriver::Clear() {
  formHooks.clear();
  fileDialogHooks.clear();
  printerSetupHooks.clear();
}

TklPlatformModalDriver::FormHook TklPlatformModalDriver::TakeFormHook() { return TakeFirst(formHooks); }

TklPlatformModalDriver::FileDialogHook TklPlatformModalDriver::TakeFileDialogHook() {
  return TakeFirst(fileDialogHooks);
}

TklPlatformModalDriver::PrinterSetupHook TklPlatformModalDriver::TakePrinterSetupHook() {
  return TakeFirst(printerSetupHooks);
}

std::chrono::milliseconds TklPlatformModalDriver::OnScreenDeadline() { return onScreenDeadline; }

void TklPlatformModalDriver::SetOnScreenDeadline(std::chrono::milliseconds deadline) { onScreenDeadline = deadline; }
