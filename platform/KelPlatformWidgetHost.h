#pragma once
// What a control hears of its widget's events (see KelPlatformWidget.h).

class QKeyEvent;
class QWheelEvent;

class TklPlatformWidgetHost {
 public:
  virtual ~TklPlatformWidgetHost() = default;
  virtual void WidgetResized() {}
  virtual void WidgetShown() {}
  virtual void WidgetHidden() {}
  virtual void WidgetCloseRequested() {}
  // True when the key was taken.
  virtual bool WidgetKeyPressed(QKeyEvent&) { return false; }
  virtual void WidgetActivationChanged(bool) {}
  // True when the wheel turn was taken.
  virtual bool WidgetWheelTurned(QWheelEvent&) { return false; }
};
