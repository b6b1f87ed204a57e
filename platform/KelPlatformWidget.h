#pragma once
// The Qt widgets behind our controls pass the events that the controls react
// to (resizing, showing, closing, keys, activation) back to their control;
// showing and hiding are reported for windows only.
// Internal to the platform layer.

#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformWidgetHost.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>


template <class Base>
class TklHostedWidget : public Base {
 public:
  explicit TklHostedWidget(TklPlatformWidgetHost* host) : host_(host) {}
  // The control is going: no more calls back.
  void Unhost() { host_ = nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    Base::resizeEvent(event);
    if (host_) host_->WidgetResized();
  }
  void showEvent(QShowEvent* event) override {
    Base::showEvent(event);
    if (host_ && this->isWindow() && !event->spontaneous()) host_->WidgetShown();
  }
  void hideEvent(QHideEvent* event) override {
    Base::hideEvent(event);
    if (host_ && this->isWindow() && !event->spontaneous()) host_->WidgetHidden();
  }
  void closeEvent(QCloseEvent* event) override {
    // The control decides; the widget itself never closes on its own.
    event->ignore();
    if (host_) host_->WidgetCloseRequested();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (host_ && host_->WidgetKeyPressed(*event)) return;
    Base::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (host_ && host_->WidgetWheelTurned(*event)) return;
    Base::wheelEvent(event);
  }
  void changeEvent(QEvent* event) override {
    Base::changeEvent(event);
    if (host_ && event->type() == QEvent::ActivationChange) host_->WidgetActivationChanged(this->isActiveWindow());
  }

 private:
  TklPlatformWidgetHost* host_;
};

// A widget that reports presses to its control's HandleMouseDown, with our
// button, shift state and the client point.
template <class Base, class Control>
class TklPressReportingWidget : public Base {
 public:
  explicit TklPressReportingWidget(Control* control) : control_(control) {}
  // The control is going: no more calls back.
  void Unhost() { control_ = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    Base::mousePressEvent(event);
    if (!control_) return;
    TklMouseButton button = TklMouseButton::Left;
    if (event->button() == Qt::RightButton) button = TklMouseButton::Right;
    else if (event->button() == Qt::MiddleButton) button = TklMouseButton::Middle;
    const QPoint point = event->position().toPoint();
    control_->HandleMouseDown(button, TklPlatformKeys::ShiftToOurs(event->modifiers()), point.x(), point.y());
  }

 private:
  Control* control_;
};
