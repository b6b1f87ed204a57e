#pragma once
// The mouse in a design window's view as a hand moves it: brought from a
// little way off, pressed and let go, as the X server delivers it to the
// widget under the pointer.

#include "RoadProgram.h"
#include "RoadScreen.h"
#include "shell/KelMDICADChild.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

// The surface the view draws on and takes the mouse on.
inline QWidget* ViewSurface(TMDICADChild* window) { return window->GetDesignPanel()->GetCADSystem()->Panel()->Widget(); }

// The mouse moved to the view's pixel, pressed and let go there, as the X
// server would deliver it to the widget under it.
inline void ClickAt(TMDICADChild* window, const QPoint& pixel) {
  // The program's window in front, as the user's window is when they click
  // in it (a click on a window behind only brings it to the front).
  TklRoadProgram::Activate();
  QWidget* view = ViewSurface(window);
  QWidget* target = view->childAt(pixel);
  if (!target) target = view;
  const QPoint local = target->mapFrom(view, pixel);
  const QPointF global = target->mapToGlobal(QPointF(local));
  // The mouse comes from a little way off, as a hand brings it.
  for (const QPoint& step : {QPoint(-6, -6), QPoint(-2, -2), QPoint(0, 0)}) {
    const QPointF at = QPointF(local + step);
    QCursor::setPos(target->mapToGlobal(at).toPoint());
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    SettleScreen();
  }
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  SettleScreen();
}
