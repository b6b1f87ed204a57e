#pragma once
// A top-level window with an optional main menu, shown normally or modally.
//
// Modal showing runs a loop of its own until a modal result is set: a button
// with a modal result sets it, Escape presses the cancel button, Enter the
// default button, and closing the window gives 2 (Cancel). The form asks
// CloseQuery and OnClose before it ends a modal run or closes.
//
// Enter reaches the control with the focus first, then the form, whatever
// that control is: one that takes it to accept what was typed (a number
// edit) still leaves the form its default button. Only a control that has a
// use of its own for the key keeps it: a text of several lines, one whose
// key-down handler takes it, or one that says so (SetTakesReturn), which
// keeps it also when it passes the key on unused (a number it cannot read):
// the default button stays unpressed.

#include "platform/KelPlatformControl.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformScreen.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QEventLoop;
class QObject;
class TklPlatformButton;
class TklPlatformMDIArea;
class TklPlatformMainMenu;

enum class TklWindowState : std::uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };

class TklPlatformForm : public TklPlatformControl {
 public:
  explicit TklPlatformForm(TklPlatformComponent* owner);
  ~TklPlatformForm() override;

  QWidget* ClientWidget() const override;
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  void SetClientSize(int width, int height);
  // A form is a window: hidden when made, shown and hidden as a whole.
  bool Visible() const override;
  void SetVisible(bool visible) override;

  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Shows the window (raised above the program's others when it was hidden,
  // and kept above them as a dialog that runs gives the keyboard back)
  // without taking the keyboard from the window the user works in, as a
  // window that only reports (the transcript on a flush) comes up: the
  // window system is asked not to activate it. A window the user minimized
  // stays minimized and asks for attention. A child window of a document
  // area just shows.
  void ShowWithoutActivating();
  // Shows the window as one the user asked for: un-minimized, in front of
  // the program's other windows and with the focus; a child window becomes
  // the active one of its area, its main window brought up with it. While a
  // modal form runs, a window of its own is kept above that form and usable
  // (the modal run does not block it), and when it goes the modal form gets
  // the focus back.
  void BringToFront();
  // Shows the form modally and answers the modal result. A form released
  // while it runs is freed after it returns. One that names no place of its
  // own opens centred over the window it serves (KelPlatformDialogPlace.h).
  virtual int ShowModal();
  bool IsModal() const { return modalLoop_ != nullptr; }
  int ModalResult() const { return modalResult_; }
  // Setting a result other than 0 while the form runs modally ends the run,
  // unless CloseQuery or OnClose keep the form open.
  void SetModalResult(int result);
  // Asks OnCloseQuery; hides, frees or keeps the form as OnClose says
  // (hide by default). A modal form ends its run with 2 (Cancel). A form
  // released already is going: closing it does nothing.
  void Close();
  virtual bool CloseQuery();

  // The main menu shown at the top; not owned (a frame may own it).
  TklPlatformMainMenu* Menu() const { return menu_; }
  void SetMenu(TklPlatformMainMenu* menu);

  // The buttons Escape and Enter press; none when the form has none.
  TklPlatformButton* CancelButton() const;
  TklPlatformButton* DefaultButton() const;
  // Whether Enter that the control takes is its own use (an in-place
  // editor accepting a value, say) and does not press the default button.
  static void SetTakesReturn(TklPlatformControl* control, bool takes);
  static bool TakesReturn(const TklPlatformControl* control);
  // Told by a control whose key-down handler took Return: a use of its own,
  // which leaves the form's default button alone.
  static void ReturnTakenOnKeyDown();
  // The control that has the keyboard focus in the form, or none.
  TklPlatformControl* ActiveControl() const;
  void SetActiveControl(TklPlatformControl* control);

  // Delivers a key to the form through the window system, as a person would
  // type it (virtual key codes, KelPlatformKeys.h).
  void SendKey(int key, TklShiftState shift = 0);
  // Delivers a turn of the mouse wheel (120 a notch) at a screen point.
  void SendMouseWheel(int delta, TklShiftState shift, int x, int y);

  // Frees the form when the event loop next runs, never inside a handler
  // of its own that is running now. The form leaves its owner; a form without
  // an owner must have been given up by whoever held it.
  static void ReleaseForm(TklPlatformForm* form);
  bool IsReleased() const { return released_; }
  // Runs the call once, from the event loop, when the window is on the
  // screen (shown and exposed), so that what the call shows comes after
  // the window, never before it: at once when it is on the screen now.
  // Dropped when the form goes first.
  void WhenOnScreen(std::function<void()> call);

  // A window without border and title bar; one that stays above the others.
  bool Borderless() const;
  void SetBorderless(bool borderless);
  bool StayOnTop() const;
  void SetStayOnTop(bool stayOnTop);

  // The rectangle of the window's frame, title bar and border included: on
  // the screen for a window, in the document area for a child window. A
  // window's frame is known once the window system has framed it; before
  // that it is the window itself.
  TklScreenRect FrameRect() const;
  // Puts the frame there; the form's own size follows, inside the frame.
  void SetFrameRect(const TklScreenRect& rect);
  // The client area never gets smaller than this, on the screen or in a
  // document area (where arranging the windows keeps it too).
  void SetMinimumClientSize(int width, int height);
  // Lets the shortcut of every visible, enabled item of the form's menu run
  // that item even while a control that has its own use for the key (a text
  // box's undo, say) has the focus.
  bool MenuShortcutsFirst() const { return menuShortcutFilter_ != nullptr; }
  void SetMenuShortcutsFirst(bool first);

  // Minimized, normal or maximized, on the screen or in a document area.
  TklWindowState WindowState() const;
  void SetWindowState(TklWindowState state);
  // A hidden window takes the state when it is next shown, and stays
  // hidden now; a shown one takes it at once.
  void PresetWindowState(TklWindowState state);
  // Where the window stands in the normal state, also while it is
  // maximized or minimized, as SetBounds takes it: its frame's top left
  // corner and its own size.
  TklScreenRect NormalBounds() const;
  // The document area the form is a child window of, and the frame it sits
  // in there; none for a window of its own.
  TklPlatformMDIArea* MDIArea() const { return mdiArea_; }
  QWidget* MDIFrame() const;

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TklCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  // The keyboard focus moved to another control of the form.
  virtual void FocusedControlChanged() {}
  // A wheel turn at a screen point that no control took; true when taken.
  virtual bool DoMouseWheel(TklShiftState shift, int delta, int x, int y);
  // The title bar's close: Close by default.
  virtual void CloseRequested() { Close(); }

  void WidgetShown() override;
  void WidgetHidden() override;
  void WidgetCloseRequested() override;
  bool WidgetKeyPressed(QKeyEvent& event) override;
  void WidgetActivationChanged(bool active) override;
  void WidgetResized() override;
  bool WidgetWheelTurned(QWheelEvent& event) override;

 private:
  friend class TklPlatformMainMenu;
  friend class TklPlatformMDIArea;
  friend class TklReturnKeyRouter;
  void AttachToArea(QWidget* frame, TklPlatformMDIArea* area);
  void DetachFromArea();
  // The widget shown and hidden as the window: the frame of a child window.
  QWidget* WindowWidget() const;
  bool PressKey(int key, TklShiftState shift);
  void EndModal();
  // Activates or deactivates the form, as its window or its area says.
  void ActivationChanged(bool active);
  void RunModalHook();
  static void ScheduleFree(TklPlatformForm* form);

  QWidget* client_ = nullptr;  // inside the form's widget
  std::unique_ptr<TklPlatformWidgetHost> clientHost_;
  TklPlatformMainMenu* menu_ = nullptr;
  QEventLoop* modalLoop_ = nullptr;
  int modalResult_ = ModalResultNone;
  std::exception_ptr hookError_;
  bool freeAfterModal_ = false;
  bool released_ = false;
  QPointer<QWidget> mdiFrame_;
  TklPlatformMDIArea* mdiArea_ = nullptr;
  QObject* menuShortcutFilter_ = nullptr;  // owned by the form's widget
};
