#pragma once
// The panels of the solid view. TklOpenGLPanel turns its picture with the
// mouse through an arcball: a left or middle drag rotates, and a release
// with Ctrl held keeps it turning by the last drag's rotation every 100 ms
// (the spin timer) until the next press, StopSpin or deactivation. Its GL
// surface (platform/KelPlatformGLPanel.h) is made at the first InitGL, once
// the display has shown that it can give a context, so a panel that is
// never shown never touches OpenGL. TklOpenGLDrawPanel draws a list of
// entities into it, centred and scaled to fit OpenGL's unit view volume.
//
// Windowed: panels. Main thread only.

#include "foundation/KelException.h"
#include "foundation/KelMatrix.h"
#include "platform/KelPlatformEvents.h"
#include "ui/KelMessengerForm.h"
#include "views/KelOpenGLCADStream.h"

#include <memory>

class TArcBall;
class TklEntity;
class TklPlatformGL;
class TklPlatformGLPanel;
class TklPlatformTimer;

// This display cannot give the solid view a context; the text says why.
class EklOpenGLError : public EklException {
 public:
  using EklException::EklException;
};

class TklOpenGLPanel : public TklMessengerPanel {
 public:
  explicit TklOpenGLPanel(TklPlatformComponent* owner);
  ~TklOpenGLPanel() override;

  // The rotation of the last drag alone (what a spin repeats).
  virtual void GetRotation(TqmMatrixRec& matrix) const;
  virtual void SetRotation(const TqmMatrixRec& matrix);
  // Monochrome clears to black without colour materials; otherwise the
  // colours drawn are lit and the background is
  // "OPENGL_SOLID_BACKGROUND_COLOR". Takes effect on the context now when
  // it is set up, else at its set-up.
  virtual void SetMonochrome(bool monochrome);
  bool IsMonochrome() const { return monochrome_; }
  // Light 0's ambient, diffuse and specular parts.
  virtual void SetLightColours();
  // Makes the GL surface on first use and sets the context up again before
  // the next paint. EklOpenGLError when the display gives no context.
  virtual void InitGL();
  // The picture, with the context current: the scene turned by the
  // arcball, then the ball itself while a drag runs.
  virtual void Paint();
  // The content; the base draws nothing.
  virtual void DrawScene(TklPlatformGL& gl);
  // After a drag has ended.
  virtual void AfterDrag();
  virtual void StopSpin();
  virtual void OnSpinTimer(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The surface is drawn again when the event loop next runs.
  void RepaintGL();

  // The mouse over the surface, in its client points.
  void MouseDown(TklMouseButton button, TklShiftState shift, int x, int y);
  void MouseMove(TklShiftState shift, int x, int y);
  void MouseUp(TklMouseButton button, TklShiftState shift, int x, int y);

  TArcBall& ArcBall() const { return *arcBall_; }
  TklPlatformTimer* SpinTimer() const { return spinTimer_; }
  bool IsSpinning() const;
  // None until InitGL made it.
  TklPlatformGLPanel* Surface() const { return surface_; }
  // The context has been set up at least once.
  bool IsInitialised() const { return initialised_; }

  void SurfaceInitGL(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SurfacePaint(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SurfaceMouseDown(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SurfaceMouseMove(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SurfaceMouseUp(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 protected:
  void WidgetResized() override;
  void WidgetActivationChanged(bool active) override;
  // The calls of the context, only while it is current; none otherwise.
  TklPlatformGL* CurrentGL() const { return currentGL_; }

 private:
  void DrawBall(TklPlatformGL& gl) const;

  std::unique_ptr<TArcBall> arcBall_;
  TklPlatformTimer* spinTimer_ = nullptr;     // owned as a component
  TklPlatformGLPanel* surface_ = nullptr;     // owned as a component
  TklPlatformGL* currentGL_ = nullptr;
  bool monochrome_ = false;
  bool initialised_ = false;
  bool captured_ = false;
};

class TklOpenGLDrawPanel : public TklOpenGLPanel {
 public:
  explicit TklOpenGLDrawPanel(TklPlatformComponent* owner);
  ~TklOpenGLDrawPanel() override;

  // Keeps the entity (not owned; none draws nothing) and fits to it.
  void SetEntities(TklEntity* entities);
  TklEntity* GetEntities() const { return entities_; }
  bool GetDrawBackFaces() const { return stream_->GetDrawBackFaces(); }
  void SetDrawBackFaces(bool draw) { stream_->SetDrawBackFaces(draw); }
  void DrawScene(TklPlatformGL& gl) override;
  // Centres the scaled stream on the entities' extents and scales their
  // diagonal to 1.75; extents of no size keep the scale.
  void FitToEntities();
  TklScaledCADStream& ScaledStream() const { return *scaled_; }
  TklOpenGLCADStream& GLStream() const { return *stream_; }

 private:
  std::unique_ptr<TklOpenGLCADStream> stream_;
  std::unique_ptr<TklScaledCADStream> scaled_;
  TklEntity* entities_ = nullptr;
};
