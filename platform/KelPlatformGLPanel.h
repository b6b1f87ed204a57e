#pragma once
// A control that shows an OpenGL picture: a compatibility context of its
// own, in which the owner draws with the OpenGL 1.1 calls of TklPlatformGL
// while OnInitGL and OnPaint run. The context is made when the control first
// shows; a display that cannot give one is found out beforehand with
// CanMakeContext, because a GL control changes how its whole window is
// composed. No library is loaded by name: the calls are resolved through
// the context.
//
// Events: OnInitGL (the context is new, or ReinitializeGL asked for the
// set-up again) and OnPaint, both with the context current; OnMouseDown,
// OnMouseUp and OnMouseMove (button, shift state and client point).
// Main thread only.

#include "drawing/KelColor.h"
#include "platform/KelPlatformControl.h"

#include <memory>
#include <string>

class TklPlatformBitmap;
class TklPlatformGL;

class TklPlatformGLPanel : public TklPlatformControl {
 public:
  explicit TklPlatformGLPanel(TklPlatformComponent* owner);
  ~TklPlatformGLPanel() override;

  // Whether this display gives a compatibility context with the OpenGL 1.1
  // calls; the reason when it does not.
  static bool CanMakeContext(std::string& reason);

  // The context exists and has the calls.
  bool IsValid() const;
  // The calls; only while OnInitGL or OnPaint runs.
  TklPlatformGL& GL();
  // OnInitGL runs again before the next paint.
  void ReinitializeGL();
  // The picture is drawn again when the event loop next runs.
  void Update();
  // Draws the picture now (OnPaint) and answers it; an empty 1 x 1 bitmap
  // while there is no context.
  std::unique_ptr<TklPlatformBitmap> Grab();

  // Reached from the widget.
  void HandleInit();
  void HandlePaint();
  void HandleMouse(const char* event, TklMouseButton button, TklShiftState shift, int x, int y);

 private:
  std::unique_ptr<TklPlatformGL> gl_;
  bool reinitialize_ = false;
};
