/*
 * Hosts a Qt OpenGL widget inside a panel control and turns its callbacks into the panel's events.
 * Qt calls the widget's initializeGL and paintGL with the context current; these reach HandleInit,
 * which binds the OpenGL 1.1 calls into gl_, and HandlePaint, which draws only when that binding
 * succeeded. Mouse events take the same way from widget to panel. Widget and panel point at each
 * other, so the panel cuts the widget's pointer when it is destroyed.
 */
#include "platform/KelPlatformGLPanel.h"

#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformGL.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformKeys.h"

#include <QImage>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

namespace {

// A compatibility profile: the fixed-function calls are part of it.
QSurfaceFormat GLPanelFormat() {
  // The panel's widget and the probe in CanMakeContext both ask for this format, so the probe
  // tests what the widget will need. Change it here only, or the two answers drift apart.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

QOpenGLFunctions_1_1* GLPanelFunctions(QOpenGLContext* context) {
  // OpenGL ES lacks the fixed-function calls, so such a context counts as having none. The result
  // is null too when the context cannot supply version 1.1.
  if (!context || context->isOpenGLES()) return nullptr;
  return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(context);
}

// The enum values pass to OpenGL unchanged by a cast: DepthTest arrives in glEnable as 0x0B71. A
// new enumerator must therefore carry OpenGL's own number.
class TklQtGL final : public TklPlatformGL {
 public:
  explicit TklQtGL(QOpenGLFunctions_1_1* f) : f_(f) {}

  void Enable(TklGLCapability capability) override { f_->glEnable(static_cast<GLenum>(capability)); }
  void Disable(TklGLCapability capability) override { f_->glDisable(static_cast<GLenum>(capability)); }
  void ClearColor(float red, float green, float blue, float alpha) override {
    f_->glClearColor(red, green, blue, alpha);
  }
  void Clear() override { f_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
  void Light0(TklGLLightParameter parameter, const std::array<float, 4>& values) override {
    f_->glLightfv(GL_LIGHT0, static_cast<GLenum>(parameter), values.data());
  }
  void LineWidth(float width) override { f_->glLineWidth(width); }
  void PointSize(float size) override { f_->glPointSize(size); }
  void MatrixMode(TklGLMatrixMode mode) override { f_->glMatrixMode(static_cast<GLenum>(mode)); }
  void LoadIdentity() override { f_->glLoadIdentity(); }
  void LoadMatrix(const std::array<double, 16>& matrix) override { f_->glLoadMatrixd(matrix.data()); }
  void PushMatrix() override { f_->glPushMatrix(); }
  void PopMatrix() override { f_->glPopMatrix(); }
  void Begin(TklGLPrimitive primitive) override { f_->glBegin(static_cast<GLenum>(primitive)); }
  void End() override { f_->glEnd(); }
  void Vertex(double x, double y, double z) override { f_->glVertex3d(x, y, z); }
  void Normal(double x, double y, double z) override { f_->glNormal3d(x, y, z); }
  void Color(float red, float green, float blue) override { f_->glColor3f(red, green, blue); }

 private:
  QOpenGLFunctions_1_1* f_;
};

// Picks one button in the order left, middle, right: a move with left and right held reports Left.
// No button, or one of the others, also gives Left.
TklMouseButton GLPanelButton(Qt::MouseButtons buttons) {
  if (buttons & Qt::LeftButton) return TklMouseButton::Left;
  if (buttons & Qt::MiddleButton) return TklMouseButton::Middle;
  if (buttons & Qt::RightButton) return TklMouseButton::Right;
  return TklMouseButton::Left;
}

class TklGLPanelWidget : public QOpenGLWidget {
 public:
  explicit TklGLPanelWidget(TklPlatformGLPanel* panel) : panel_(panel) {
    setFormat(GLPanelFormat());
    // Without tracking, Qt sends moves only while a button is held down.
    setMouseTracking(false);
  }
  void Unhost() { panel_ = nullptr; }

 protected:
  void initializeGL() override {
    if (panel_) panel_->HandleInit();
  }
  void paintGL() override {
    if (panel_) panel_->HandlePaint();
  }
  void mousePressEvent(QMouseEvent* event) override { Forward("OnMouseDown", GLPanelButton(event->button()), event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Forward("OnMouseUp", GLPanelButton(event->button()), event); }
  void mouseMoveEvent(QMouseEvent* event) override { Forward("OnMouseMove", GLPanelButton(event->buttons()), event); }

 private:
  void Forward(const char* name, TklMouseButton button, QMouseEvent* event) {
    if (!panel_) return;
    // The position is relative to the widget and rounded to whole units, so 10.6 becomes 11.
    const QPoint point = event->position().toPoint();
    panel_->HandleMouse(name, button, TklPlatformKeys::ShiftToOurs(event->modifiers()), point.x(), point.y());
  }

  TklPlatformGLPanel* panel_;
};

}  // namespace

TklPlatformGLPanel::TklPlatformGLPanel(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklGLPanelWidget(this)) {
  DeclareEvent("OnInitGL");
  DeclareEvent("OnPaint");
  DeclareEvent("OnMouseDown");
  DeclareEvent("OnMouseUp");
  DeclareEvent("OnMouseMove");
}

// Events the widget still gets while the base class is torn down then find no panel and are
// dropped.
TklPlatformGLPanel::~TklPlatformGLPanel() {
  auto* widget = static_cast<TklGLPanelWidget*>(Widget());
  if (widget) widget->Unhost();
}

bool TklPlatformGLPanel::CanMakeContext(std::string& reason) {
  QOpenGLContext context;
  context.setFormat(GLPanelFormat());
  if (!context.create()) {
    reason = "this display gives no OpenGL context";
    return false;
  }
  QOffscreenSurface surface;
  // Takes the format the context really got, which may differ from the one requested, so that the
  // surface matches it.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) {
    reason = "the OpenGL context cannot be made current";
    return false;
  }
  // The calls are looked up while the context is current, and it is let go before the surface and
  // context are destroyed.
  const bool hasCalls = GLPanelFunctions(&context) != nullptr;
  context.doneCurrent();
  if (!hasCalls) {
    reason = "the OpenGL context has no compatibility profile (OpenGL 1.1 calls)";
    return false;
  }
  return true;
}

bool TklPlatformGLPanel::IsValid() const {
  auto* widget = static_cast<QOpenGLWidget*>(Widget());
  return widget && widget->isValid() && gl_ != nullptr;
}

TklPlatformGL& TklPlatformGLPanel::GL() { return *gl_; }

// Only sets a flag, so several calls before the next paint lead to one OnInitGL.
void TklPlatformGLPanel::ReinitializeGL() {
  reinitialize_ = true;
  Update();
}

void TklPlatformGLPanel::Update() {
  if (QWidget* widget = Widget()) widget->update();
}

std::unique_ptr<TklPlatformBitmap> TklPlatformGLPanel::Grab() {
  auto* widget = static_cast<QOpenGLWidget*>(Widget());
  // Grabbing renders through paintGL, so OnPaint runs inside this call. The image is in device
  // pixels: a 200 x 100 panel at scale 2 gives 400 x 200.
  const QImage image = widget ? widget->grabFramebuffer() : QImage();
  if (image.isNull()) return std::make_unique<TklPlatformBitmap>(1, 1);
  auto bitmap = std::make_unique<TklPlatformBitmap>(image.width(), image.height());
  bitmap->Image() = image.convertToFormat(bitmap->Image().format());
  return bitmap;
}

void TklPlatformGLPanel::HandleInit() {
  auto* widget = static_cast<QOpenGLWidget*>(Widget());
  QOpenGLFunctions_1_1* functions = GLPanelFunctions(widget ? widget->context() : nullptr);
  gl_ = functions ? std::make_unique<TklQtGL>(functions) : nullptr;
  // OnInitGL fires below anyway; a request left standing would run it a second time at the first
  // paint.
  reinitialize_ = false;
  if (!gl_) return;
  TklPlatformEventArgs args;
  RunFromEventLoop([&] { FireEvent("OnInitGL", args); });
}

void TklPlatformGLPanel::HandlePaint() {
  if (!gl_) return;
  if (reinitialize_) {
    // Cleared before the event, so a handler that calls ReinitializeGL gets another round at the
    // next paint. An exception from OnInitGL ends in the guard, and OnPaint still follows.
    reinitialize_ = false;
    TklPlatformEventArgs args;
    RunFromEventLoop([&] { FireEvent("OnInitGL", args); });
  }
  TklPlatformEventArgs args;
  RunFromEventLoop([&] { FireEvent("OnPaint", args); });
}

void TklPlatformGLPanel::HandleMouse(const char* event, TklMouseButton button, TklShiftState shift, int x, int y) {
  FireMouseEvent(event, button, shift, x, y);
}
