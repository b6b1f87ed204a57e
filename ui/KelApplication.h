#pragma once
// The one application object: the keys the whole program shares (Escape,
// Delete, F1), each with at most one handler, the shutdown signal and the
// toolbar-host broadcast through which the main window finds every toolbar
// frame. Other modules reach these only through this object, never through
// the main window.
//
// The toolbar frames need it, so it lives here rather than with the main
// window. It is made when the user-interface library starts.

#include "foundation/KelBoundOperation.h"
#include "foundation/KelObject.h"

#include <cstdint>

class TklPlatformForm;

// A key handler sets Handled when it took the key.
using TklKeyHandler = TklBoundOperation<void(bool& handled)>;

class TklApplication : public TklEventObject {
 public:
  TklApplication();
  ~TklApplication() override;

  // The one instance; none before the library starts and after it stops.
  static TklApplication* Instance();
  static void StartModule();
  static void StopModule();

  // A key pressed in any window: Escape, Delete and F1 go to their
  // handlers. True when the handler took it; the window then never sees it.
  bool DispatchKey(int key);
  // Each runs its handler when one is set; Handled is left alone otherwise.
  virtual void HandleEscapeKey(bool& handled);
  virtual void HandleDeleteKey(bool& handled);
  virtual void HandleHelpKey(bool& handled);
  // Entered and left around every modal run; nothing here.
  virtual void BeginModal() {}
  virtual void EndModal() {}
  // True when the handler is bound to that object (as it was bound); with
  // none: true when no handler is set.
  virtual bool IsEscapeHandler(const void* object) const;
  virtual bool IsDeleteHandler(const void* object) const;
  virtual bool IsTerminating() const { return terminating_ == 1; }
  // Announces the shutdown, notes it and ends the platform's event loop.
  virtual void Terminate();
  virtual void NotifyShutdown();
  // The screen's active form, or none.
  virtual TklPlatformForm* ActiveForm() const;
  // Ends the platform's event loop; the last step of Terminate.
  virtual void TerminatePlatform();

  // One handler each: setting replaces, clearing removes.
  void SetEscapeHandler(const TklKeyHandler& handler) { escape_ = handler; }
  void ClearEscapeHandler() { escape_ = {}; }
  void SetDeleteHandler(const TklKeyHandler& handler) { delete_ = handler; }
  void ClearDeleteHandler() { delete_ = {}; }
  void SetHelpHandler(const TklKeyHandler& handler) { help_ = handler; }
  void ClearHelpHandler() { help_ = {}; }

  // Signals. The broadcast carries [host form, toolbar panel]; every live
  // toolbar frame answers with SignalComponentFrameAvailable [frame].
  virtual void BroadcastToolbarHost(TklSIGArgs* args = nullptr);
  virtual void SignalShutdown(TklSIGArgs* args = nullptr);
  virtual void SignalComponentFrameAvailable(TklSIGArgs* args = nullptr);

 private:
  static bool IsBoundTo(const TklKeyHandler& handler, const void* object);

  std::int32_t terminating_ = 0;
  TklKeyHandler escape_;
  TklKeyHandler delete_;
  TklKeyHandler help_;
};
