#pragma once
// The document area of a multiple-document main window: forms put into it
// become child windows inside it, each in a frame with its own title bar,
// and are shown, hidden, minimized, activated and closed there as a form
// would be on the screen. A child keeps its owner; freeing it takes its frame
// out of the area.

#include "platform/KelPlatformControl.h"

#include <QMetaObject>
#include <cstdint>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class TklPlatformForm;

class TklPlatformMDIArea : public TklPlatformControl {
 public:
  explicit TklPlatformMDIArea(TklPlatformComponent* owner);
  ~TklPlatformMDIArea() override;

  // How large a new child window opens: at its own size, or grown to at
  // least three quarters of the area's width and height (as a design window
  // opens: most of the area to draw in, the windows behind still in reach).
  enum class TklChildSize { Own, MostOfTheArea };

  // The form becomes a child window of the area, shown and active, at the
  // first of Cascade's places that no shown child holds (whichever child was
  // active), so that no two open at one place until the cascade goes round.
  void AddChild(TklPlatformForm* form, TklChildSize size = TklChildSize::Own);
  // Children in window order: the active one first, then down the stack.
  int ChildCount() const;
  TklPlatformForm* Child(int index) const;
  // The active child, or none.
  TklPlatformForm* ActiveChild() const;
  // The child last told it is active: the window in front, which the
  // program acts on, whichever window holds the focus (none, while a dialog
  // runs or another program is in front).
  TklPlatformForm* FrontChild() const { return active_; }
  // True for the front child of its area and for a form in no area.
  static bool IsInFront(const TklPlatformForm* form);
  // The form becomes the active child, and is told so, before this returns:
  // Qt tells an area of the active window later, once its focus has moved.
  void ActivateChild(TklPlatformForm* form);
  // A child whose frame reaches out of the area is made smaller (never
  // below its smallest frame) and moved back inside it.
  void FitChild(TklPlatformForm* form);
  // The child maximized for as long as no other child opens after it (a
  // design named on the command line): the next child to open takes it
  // back to its normal frame, inside the area, so that the two stand side
  // by side and neither hides the other. A child the user maximized with
  // its own button stays maximized.
  void MaximizeWhileAlone(TklPlatformForm* form);

  void Cascade();
  // Side by side (false) or one above the other (true).
  void Tile(bool horizontal);
  void MinimizeAll();
  void ArrangeIcons();

  static TklPlatformMDIArea* AreaOf(const TklPlatformForm* form);
  // A freed child's frame leaves the area; the form's widget leaves the
  // frame first, so its control frees it.
  static void ReleaseFrame(QWidget* frame);

 private:
  QMdiArea* Area() const;
  // Tells the child before and the one now active, once.
  void ChildActivated(QMdiSubWindow* window);
  TklPlatformForm* active_ = nullptr;  // the child told it is active
  QMetaObject::Connection activation_;
};
