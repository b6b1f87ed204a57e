/*
 * Keeps the single application object between StartModule and StopModule and passes hooked keys to
 * the handlers assigned to it. A key goes from the platform hook through DispatchKey to one
 * handler, whose handled flag is the hook's answer. Shutdown and the other broadcasts go out as
 * signals through Fire.
 */
#include "ui/KelApplication.h"

#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformKeyHook.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformScreen.h"

#include <memory>

namespace {

std::unique_ptr<TklApplication>& TheApplication() {
  static std::unique_ptr<TklApplication> application;
  return application;
}

}  // namespace

TklApplication::TklApplication() = default;

TklApplication::~TklApplication() = default;

TklApplication* TklApplication::Instance() { return TheApplication().get(); }

void TklApplication::StartModule() {
  TheApplication() = std::make_unique<TklApplication>();
  // Without a Qt application (a headless run of the libraries) no key comes.
  TklPlatformKeyHook::Install([](int key, TklShiftState) {
    // Looked up on each key rather than captured; with no application the key is reported as not
    // handled.
    TklApplication* application = Instance();
    return application && application->DispatchKey(key);
  });
}

void TklApplication::StopModule() {
  // The hook goes first, so that no key is dispatched while the application is being destroyed.
  TklPlatformKeyHook::Remove();
  TheApplication().reset();
}

bool TklApplication::DispatchKey(int key) {
  // Stays false for other keys and for a key whose handler is unassigned.
  bool handled = false;
  if (key == KeyEscape) HandleEscapeKey(handled);
  else if (key == KeyDelete) HandleDeleteKey(handled);
  else if (key == KeyF1) HandleHelpKey(handled);
  return handled;
}

void TklApplication::HandleEscapeKey(bool& handled) {
  if (escape_) escape_(handled);
}

void TklApplication::HandleDeleteKey(bool& handled) {
  if (delete_) delete_(handled);
}

void TklApplication::HandleHelpKey(bool& handled) {
  if (help_) help_(handled);
}

bool TklApplication::IsBoundTo(const TklKeyHandler& handler, const void* object) {
  // A null object asks the opposite question: whether the handler is free.
  if (!object) return !handler.IsAssigned();
  return handler.IsAssigned() && handler.Object() == object;
}

bool TklApplication::IsEscapeHandler(const void* object) const { return IsBoundTo(escape_, object); }

bool TklApplication::IsDeleteHandler(const void* object) const { return IsBoundTo(delete_, object); }

void TklApplication::Terminate() {
  // Listeners hear the shutdown before terminating_ is set and before the platform is told to
  // stop.
  NotifyShutdown();
  terminating_ = 1;
  TerminatePlatform();
}

void TklApplication::TerminatePlatform() {
  if (TklPlatformApplication* application = TklPlatformApplication::Instance()) application->Terminate();
}

void TklApplication::NotifyShutdown() { SignalShutdown(TklSIGArgs::TakeEmpty()); }

TklPlatformForm* TklApplication::ActiveForm() const { return TklPlatformScreen::ActiveForm(); }

void TklApplication::BroadcastToolbarHost(TklSIGArgs* args) {
  // The method itself serves as the signal's key, and null arguments become an empty set.
  Fire(args ? args : TklSIGArgs::TakeEmpty(), TklSignalKey(this, TKL_OPERATION(TklApplication, BroadcastToolbarHost)));
}

void TklApplication::SignalShutdown(TklSIGArgs* args) {
  Fire(args ? args : TklSIGArgs::TakeEmpty(), TklSignalKey(this, TKL_OPERATION(TklApplication, SignalShutdown)));
}

void TklApplication::SignalComponentFrameAvailable(TklSIGArgs* args) {
  Fire(args ? args : TklSIGArgs::TakeEmpty(),
       TklSignalKey(this, TKL_OPERATION(TklApplication, SignalComponentFrameAvailable)));
}
