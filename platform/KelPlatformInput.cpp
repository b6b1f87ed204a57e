/*
 * Builds Qt events and passes them straight to a control's widget with sendEvent, so the handlers
 * have run by the time a call returns. The control methods do nothing for a null control or one
 * without a widget. Key codes and shift states are translated by TklPlatformKeys first. Since
 * handlers run inside the call, they may free the very widget being driven.
 */
#include "platform/KelPlatformInput.h"

#include "platform/KelPlatformControl.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMenu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The text that goes with a key press. For key 65 the result is "a" (65 - 65 + 97 = 97), or "A"
// with Shift; digits ignore Shift, and keys such as arrows give empty text.
QString TypedText(int key, TklShiftState shift) {
  if (key == KeyReturn) return QStringLiteral("\r");
  if (key == KeyEscape) return QString(QChar(27));
  if (key == KeyBack) return QString(QChar(8));
  if (key == KeyTab) return QStringLiteral("\t");
  if (key == KeySpace) return QStringLiteral(" ");
  if (key >= '0' && key <= '9') return QString(QChar(key));
  if (key >= 'A' && key <= 'Z') return QString(QChar((shift & ShiftShift) ? key : key - 'A' + 'a'));
  return {};
}

Qt::MouseButton QtButton(TklMouseButton button) {
  switch (button) {
    case TklMouseButton::Right:
      return Qt::RightButton;
    case TklMouseButton::Middle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

}  // namespace

void TklPlatformInput::SendKey(TklPlatformControl* control, int key, TklShiftState shift) {
  if (!control || !control->Widget()) return;
  // Only the press is sent; no key release follows.
  QKeyEvent press(QEvent::KeyPress, TklPlatformKeys::ToQt(key), TklPlatformKeys::ShiftToQt(shift),
                  TypedText(key, shift));
  QCoreApplication::sendEvent(control->Widget(), &press);
}

void TklPlatformInput::SendClick(TklPlatformControl* control, TklMouseButton button, TklShiftState shift, int x,
                                 int y) {
  if (!control || !control->Widget()) return;
  // Becomes null by itself when the widget is destroyed, which the check between press and release
  // relies on.
  QPointer<QWidget> widget = control->Widget();
  const QPointF local(x, y);
  const QPointF global = widget->mapToGlobal(local);
  const Qt::MouseButton qtButton = QtButton(button);
  const Qt::KeyboardModifiers modifiers = TklPlatformKeys::ShiftToQt(shift);
  QMouseEvent down(QEvent::MouseButtonPress, local, global, qtButton, qtButton, modifiers);
  QCoreApplication::sendEvent(widget, &down);
  // The press may have freed the control.
  if (!widget) return;
  // The held buttons are empty here because Qt leaves the button just released out of that set,
  // while a press includes its own.
  QMouseEvent up(QEvent::MouseButtonRelease, local, global, qtButton, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(widget, &up);
}

void TklPlatformInput::SendFocus(TklPlatformControl* control, bool gained) {
  if (!control || !control->Widget()) return;
  // Only the event is delivered: Qt's record of the focused widget does not change.
  QFocusEvent event(gained ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(control->Widget(), &event);
}

void TklPlatformInput::SendHover(TklPlatformControl* control, bool entered) {
  if (!control || !control->Widget()) return;
  QWidget* widget = control->Widget();
  if (entered) {
    const QPointF local(1, 1);
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QCoreApplication::sendEvent(widget, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
  }
}

// The drop-down belongs to the item's parent, so an item without a parent, or whose parent has no
// menu, is ignored.
void TklPlatformInput::SendMenuHover(TklPlatformMenuItem* item, bool entered) {
  TklPlatformMenuItem* parent = item ? item->Parent() : nullptr;
  auto* menu = parent ? parent->Action()->menu<QMenu*>() : nullptr;
  if (!menu) return;
  if (!entered) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu, &leave);
    menu->hide();
    return;
  }
  QMenuBar* bar = nullptr;
  // An action can be shown by several widgets; bar stays null when none of them is a menu bar, as
  // for a nested submenu.
  for (QObject* object : parent->Action()->associatedObjects())
    if ((bar = qobject_cast<QMenuBar*>(object))) break;
  if (bar) bar->setActiveAction(parent->Action());
  // Activating the action in the bar may already have opened the menu in its place, so it is
  // popped up at the screen's origin only if still hidden.
  if (!menu->isVisible()) menu->popup(QPoint(0, 0));
  // Measured after opening, because the global point depends on where the menu stands.
  const QPointF point = menu->actionGeometry(item->Action()).center();
  QEnterEvent enter(point, point, menu->mapToGlobal(point));
  QCoreApplication::sendEvent(menu, &enter);
  // QMenu chooses its active item from mouse moves, so entering alone would not select the item.
  QMouseEvent move(QEvent::MouseMove, point, menu->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(menu, &move);
}
