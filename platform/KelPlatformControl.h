#pragma once
// A component shown in a window of its own: a Qt widget that the control
// makes and frees. The parent is the control the widget sits in, which need
// not be its owner. Children aligned to a side or to the client area are
// placed in creation order whenever the parent's size changes. Changes of
// aligned children are placed together: once, when the event loop next runs
// or when a position or size is read, whichever comes first.

#include "drawing/KelCanvasTypes.h"
#include "drawing/KelColor.h"
#include "platform/KelPlatformComponent.h"
#include "platform/KelPlatformWidgetHost.h"

#include <QPointer>
#include <cstdint>
#include <vector>

class QMenu;
class QWidget;
class TklPlatformForm;
class TklPlatformPopupMenu;

enum class TklAlign : std::uint8_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Client = 5 };

class TklPlatformControl : public TklPlatformComponent, public TklPlatformWidgetHost {
 public:
  ~TklPlatformControl() override;

  QWidget* Widget() const;
  // The widget that child controls are placed in.
  virtual QWidget* ClientWidget() const;

  TklPlatformControl* Parent() const { return parent_; }
  virtual void SetParent(TklPlatformControl* parent);
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TklPlatformControl* Control(int index) const;
  // The form the control sits in: itself or its nearest parent that is one.
  TklPlatformForm* ParentForm() const;

  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  // The control's own visibility (true for a new control); it shows only
  // while it has a parent that shows.
  bool Visible() const override;
  void SetVisible(bool visible) override;
  // True when the control is on the screen.
  bool Showing() const;
  std::string Hint() const override;
  void SetHint(const std::string& hint) override;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int width);
  void SetHeight(int height);
  int ClientWidth() const;
  int ClientHeight() const;

  TklAlign Align() const { return align_; }
  void SetAlign(TklAlign align);
  // Places the aligned children in the client area now; a control that
  // fits what it holds to its place does so after the children are placed.
  virtual void AlignControls();

  // The font colour; 0x00BBGGRR.
  TklColor FontColor() const;
  void SetFontColor(TklColor color);
  // The font the control writes in (its colour is FontColor).
  TklFont Font() const;
  void SetFont(const TklFont& font);
  // The background colour; 0x00BBGGRR. A control shows its own background
  // once one is set.
  TklColor Color() const;
  void SetColor(TklColor color);
  // Keyboard focus: a control can take it while it shows and is enabled.
  bool CanFocus() const;
  void SetFocus();
  bool Focused() const;
  // Points between the screen and the control's client area.
  void ScreenToClient(int& x, int& y) const;
  void ClientToScreen(int& x, int& y) const;
  // Paints the control now; Invalidate asks for a paint when the event loop
  // next runs.
  void Repaint();
  void Invalidate();
  // The control a widget stands for; none for a widget of Qt's own.
  static TklPlatformControl* FromWidget(const QWidget* widget);

  // Shown at the mouse by a right click on the control, or on a child that
  // has no menu of its own; none by default. A menu that goes is no longer
  // shown.
  TklPlatformPopupMenu* ContextMenu() const;
  void SetContextMenu(TklPlatformPopupMenu* menu);

  // A cursor id (0 the default, -22 the four-arrow move cursor).
  int Cursor() const { return cursor_; }
  void SetCursor(int id);

 protected:
  // The control takes the widget and frees it with itself.
  TklPlatformControl(TklPlatformComponent* owner, QWidget* widget);
  // Containers that show their children in their own way (tab pages,
  // splitter panes) take a new child here; the base parents its widget to
  // ClientWidget().
  virtual void InsertChildWidget(TklPlatformControl* child);
  virtual void RemoveChildWidget(TklPlatformControl* child);
  void WidgetResized() override { AlignControls(); }
  // Fires "OnMouseDown" with the button, shift state and client point, from
  // the event loop's guard.
  void FireMouseDown(TklMouseButton button, TklShiftState shift, int x, int y) {
    FireMouseEvent("OnMouseDown", button, shift, x, y);
  }
  // The same for any mouse event of the control.
  void FireMouseEvent(const char* event, TklMouseButton button, TklShiftState shift, int x, int y);

 private:
  // The parent places its aligned children again after this one changed.
  void RealignParent();
  // Asks for one placing of the aligned children.
  void RequestAlign();
  // Carries out the placings that this control's position depends on.
  void SettleAlignment() const;

  QPointer<QWidget> widget_;
  TklPlatformControl* parent_ = nullptr;
  std::vector<TklPlatformControl*> controls_;  // not owned
  TklAlign align_ = TklAlign::None;
  int cursor_ = 0;
  TklPlatformPopupMenu* contextMenu_ = nullptr;  // not owned
  QPointer<QMenu> contextQMenu_;                 // notices the menu going
  bool contextWired_ = false;
  bool visible_ = true;
  bool destroying_ = false;
  bool alignPending_ = false;
};
