#pragma once
// The base classes of the program's forms, frames and panels. Each owns a
// messenger that stands for the window in signals, and activates and
// deactivates the messenger panels and frames it owns together with itself.
//
// Forms and frames build their designed components in their constructors,
// in design order, and are made through Create, which applies the current
// translations (by position in the component lists) once the components
// exist; CreateUntranslated keeps the design texts and serves the
// translation layer. Panels are never translated.
//
// A form built so whose design marks no button as the default gets its OK
// button as the default (the button that closes it with OK, or the one its
// design names OKButton), as a message dialog has one: Return in any edit
// of the dialog presses OK, unless the edit keeps the key for a use of its
// own. A form without an OK button keeps no default.

#include "foundation/KelArguments.h"
#include "foundation/KelMessenger.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformScreen.h"

#include <memory>
#include <string>
#include <utility>

// Applies the current translations to a form or frame; a class without an
// entry stays as designed.
void TranslateComponent(TklPlatformComponent* component);

// Helpers over component trees.
class TklComponent {
 public:
  // Activates the messenger panels and frames among the components the
  // control owns, walking the other owned components (over ownership).
  static void ActivateChildren(TklPlatformComponent* control);
  static void DeactivateChildren(TklPlatformComponent* control);
  // The control itself or its nearest parent that is a form; none when none.
  static TklPlatformForm* FindOwningForm(TklPlatformControl* control);
  static bool IsOnForm(TklPlatformControl* control) { return FindOwningForm(control) != nullptr; }
  static void DoNothing() {}
  // The text with the first occurrence of the placeholder replaced.
  static std::string SubstituteText(const std::string& text, const std::string& placeholder,
                                    const std::string& value);
  // Caption and hint of the menu items and tool buttons the control owns
  // directly.
  static void SubstituteInMenuTexts(TklPlatformComponent* control, const std::string& placeholder,
                                    const std::string& value);
};

// What forms, frames and panels share: the messenger that stands for the
// window in signals, and activation together with the messenger panels and
// frames the window owns.
template <class Base>
class TklMessengerControl : public Base {
 public:
  explicit TklMessengerControl(TklPlatformComponent* owner) : Base(owner) {}
  ~TklMessengerControl() override { messenger_.reset(); }

  TklMessenger* GetMessenger() const { return messenger_.get(); }
  // The help keyword that F1 opens: the window's own here; windows that
  // host others answer their active one's.
  virtual std::string GetHelpKeywordCurrent() const { return helpKeywordCurrent_; }
  void SetHelpKeywordCurrent(const std::string& keyword) { helpKeywordCurrent_ = keyword; }
  // Releases the previous messenger.
  void SetMessenger(std::unique_ptr<TklMessenger> messenger) { messenger_ = std::move(messenger); }

  // Fires a signal of the window through the messenger; without one the
  // list goes back unfired.
  void FireSignal(TklSIGArgs* args, const TklSignalKey& signal) {
    if (!messenger_) {
      ReleaseSignalArgs(args);
      return;
    }
    messenger_->Fire(args, signal);
  }
  // The owned messenger panels and frames first, then the window's signal.
  virtual void Activated() {
    TklComponent::ActivateChildren(this);
    SignalActivated();
  }
  virtual void Deactivated() {
    TklComponent::DeactivateChildren(this);
    SignalDeactivated();
  }
  // Signals [window].
  virtual void SignalActivated(TklSIGArgs* callerArgs = nullptr) {
    ReleaseSignalArgs(callerArgs);
    FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TklMessengerControl, SignalActivated)));
  }
  virtual void SignalDeactivated(TklSIGArgs* callerArgs = nullptr) {
    ReleaseSignalArgs(callerArgs);
    FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TklMessengerControl, SignalDeactivated)));
  }

 protected:
  virtual void CreateMessenger() { messenger_ = std::make_unique<TklMessenger>(this); }
  void ReleaseMessenger() { messenger_.reset(); }

 private:
  std::unique_ptr<TklMessenger> messenger_;
  std::string helpKeywordCurrent_;
};

// Forms and frames: made through Create, which applies the current
// translations once the class has built its components, then makes the
// messenger; CreateUntranslated keeps the design texts.
template <class Base>
class TklTranslatedControl : public TklMessengerControl<Base> {
 public:
  explicit TklTranslatedControl(TklPlatformComponent* owner) : TklMessengerControl<Base>(owner) {}

  // The class's constructor takes the owner first.
  template <class Window, class... Args>
  static Window* Create(TklPlatformComponent* owner, Args&&... args) {
    return Finish(new Window(owner, std::forward<Args>(args)...), true);
  }
  // No owner, no translation; for the translation layer.
  template <class Window>
  static Window* CreateUntranslated() {
    return Finish(new Window(nullptr), false);
  }

 protected:
  virtual void Construct(bool translated) {
    if (translated) TranslateComponent(this);
    this->CreateMessenger();
    Constructed();
  }
  // Runs once the window is built, translated and has its messenger.
  virtual void Constructed() {}

 private:
  template <class Window>
  static Window* Finish(Window* window, bool translated) {
    try {
      window->Construct(translated);
    } catch (...) {
      delete window;
      throw;
    }
    return window;
  }
};

class TklMessengerForm : public TklTranslatedControl<TklPlatformForm> {
 public:
  explicit TklMessengerForm(TklPlatformComponent* owner);
  ~TklMessengerForm() override;

  // A form of the class with the current translations, a messenger and its
  // OnShow routing.
  template <class Form = TklMessengerForm, class... Args>
  static Form* Create(TklPlatformComponent* owner, Args&&... args) {
    return TklTranslatedControl::Create<Form>(owner, std::forward<Args>(args)...);
  }
  // No OnShow routing either.
  template <class Form = TklMessengerForm>
  static Form* CreateUntranslated() {
    return TklTranslatedControl::CreateUntranslated<Form>();
  }

  TklPlatformEvent GetOnShow() const { return onShow_; }
  void SetOnShow(TklPlatformEvent handler) { onShow_ = handler; }

  TklScreenRect GetBoundsRect() const;
  void SetBoundsRect(const TklScreenRect& r);
  void SetBoundsInclusive(const TklScreenRect& r);
  void SetTopLeft(int x, int y);
  void CenterOnScreen();
  void FillWorkArea(int margin);
  void CenterOnForm(const TklPlatformForm* form);
  void CenterOnMainForm();

  // Shows the form modally with a modal panel repainter, on the modal-form
  // stack; both are undone however the call ends.
  int ShowModal() override;
  static void PushModalForm(TklMessengerForm* form);
  // The top of the stack; on an empty stack the screen's active form when it
  // is a messenger form, else none.
  static TklMessengerForm* PopModalForm();
  static TklMessengerForm* TopModalForm();
  static int ModalFormCount();

  // Releases the messenger at once, then frees the form when the event loop
  // next runs.
  static void ReleaseForm(TklPlatformForm* form);

  // Offers a wheel turn at a screen point to the visible window controls
  // under it, in child order: a messenger panel takes it through
  // HandleMouseWheel or routes it to its own children. True when one took it.
  static bool RouteMouseWheel(TklShiftState shift, int delta, TklPlatformControl* control, int x, int y);

  // Module start-up: the modal-form stack.
  static void StartModule();
  static void StopModule();

 protected:
  void Construct(bool translated) override;
  virtual void HandleShow();
  void DoShow() override;
  void DoClose(TklCloseAction& action) override;
  void Activate() override;
  void Deactivate() override;
  void FocusedControlChanged() override { Activated(); }
  bool DoMouseWheel(TklShiftState shift, int delta, int x, int y) override;

 private:
  template <class>
  friend class TklTranslatedControl;
  TklPlatformEvent onShow_;
  bool routesShow_ = false;
};

class TklMessengerFrame : public TklTranslatedControl<TklPlatformFrame> {
 public:
  explicit TklMessengerFrame(TklPlatformComponent* owner) : TklTranslatedControl(owner) {}

  template <class Frame = TklMessengerFrame, class... Args>
  static Frame* Create(TklPlatformComponent* owner, Args&&... args) {
    return TklTranslatedControl::Create<Frame>(owner, std::forward<Args>(args)...);
  }
  template <class Frame = TklMessengerFrame>
  static Frame* CreateUntranslated() {
    return TklTranslatedControl::CreateUntranslated<Frame>();
  }

  // Shows the frame in a plain form of its own, client-aligned; closing that
  // form frees it and the frame.
  TklPlatformForm* ShowInOwnForm();
  void HostFormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  template <class>
  friend class TklTranslatedControl;
};

class TklMessengerPanel : public TklMessengerControl<TklPlatformPanel> {
 public:
  explicit TklMessengerPanel(TklPlatformComponent* owner);

  TklPlatformForm* ShowInOwnForm();
  void HostFormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Some parent (not the panel itself) is a form.
  bool IsOnForm() const;
  // A wheel turn at a client point; the base takes nothing.
  virtual bool HandleMouseWheel(TklShiftState shift, int delta, int x, int y);
  // Routes a wheel turn at a screen point to the panel's children.
  bool RouteMouseWheel(TklShiftState shift, int delta, int x, int y) {
    return TklMessengerForm::RouteMouseWheel(shift, delta, this, x, y);
  }
  // Paints the panel now; the panel repainter calls it.
  virtual void PaintNow() { Repaint(); }
};

class TklMessengerMenuItem : public TklPlatformMenuItem {
 public:
  explicit TklMessengerMenuItem(TklPlatformComponent* owner)
      : TklPlatformMenuItem(owner), messenger_(std::make_unique<TklMessenger>(this)) {}
  TklMessenger* GetMessenger() const { return messenger_.get(); }
  // A new item without an owner; a separator has the caption "-".
  static TklMessengerMenuItem* CreateMenuItem(const std::string& caption, const std::string& shortCut, bool checked,
                                              bool enabled, TklPlatformEvent onClick, int helpContext,
                                              const std::string& name);

 private:
  std::unique_ptr<TklMessenger> messenger_;
};
