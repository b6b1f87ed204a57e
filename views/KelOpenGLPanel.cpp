/*
 * Mouse events from the GL surface change the arcball and ask for a repaint, and each paint loads
 * the arcball's matrix before the scene is drawn. Context calls go through currentGL_, which is
 * set just while the surface's set-up and paint events run; code reached at other times finds it
 * null and has to return or defer. InitGL must come first, since it makes the surface and connects
 * those events. The draw panel supplies the scene by sending its entity through a scaling stream
 * into an OpenGL stream.
 */
#include "views/KelOpenGLPanel.h"

#include "drawing/KelEntity.h"
#include "drawing/KelExtentsCADStream.h"
#include "platform/KelPlatformGL.h"
#include "platform/KelPlatformGLPanel.h"
#include "platform/KelPlatformTimer.h"
#include "views/KelArcBall.h"
#include "views/KelOpenGLSettings.h"

#include <cmath>

namespace {

constexpr std::array<float, 4> kLightAmbient{0.2f, 0.2f, 0.2f, 1.0f};
constexpr std::array<float, 4> kLightDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> kLightSpecular{1.0f, 1.0f, 1.0f, 1.0f};
// A directional light from the viewer's side.
constexpr std::array<float, 4> kLightPosition{0.0f, 0.0f, -1.0f, 0.0f};
constexpr int kSpinInterval = 100;
// The diagonal of what is drawn, in OpenGL's unit view volume.
constexpr double kFittedDiagonal = 1.75;

// A row-vector matrix's rows one after the other are OpenGL's column order.
std::array<double, 16> GLOrderOf(const TqmMatrixRec& matrix) {
  std::array<double, 16> values{};
  // Element [row][column] goes to index row * 4 + column, so a translation held in row 3 lands at
  // indices 12 to 14, where OpenGL reads it.
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t column = 0; column < 4; ++column) values[row * 4 + column] = matrix.M[row][column];
  return values;
}

// MouseDown and MouseUp share this test, so a button that begins a drag also ends it. A press of
// another button does no more than stop a spin.
bool RotatesTheSolid(TklMouseButton button) {
  return button == TklMouseButton::Left || button == TklMouseButton::Middle;
}

// The stream draws with the calls only while the scene is drawn.
class TklGLStreamScope {
 public:
  TklGLStreamScope(TklOpenGLCADStream& stream, TklPlatformGL& gl) : stream_(stream) { stream_.SetGL(&gl); }
  // Runs when drawing throws as well, so the stream is not left pointing at the calls after the
  // scene is done.
  ~TklGLStreamScope() { stream_.SetGL(nullptr); }
  TklGLStreamScope(const TklGLStreamScope&) = delete;
  TklGLStreamScope& operator=(const TklGLStreamScope&) = delete;

 private:
  TklOpenGLCADStream& stream_;
};

}  // namespace

TklOpenGLPanel::TklOpenGLPanel(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), arcBall_(std::make_unique<TArcBall>()) {
  SetBevelOuter(TklPanelBevel::None);
  SetBorderWidth(0);
  SetColor(MakeColor(0, 0, 0));
  // Keeps the radius at 1 or more: a width of 0 or 1 gives 1, a width of 300 gives 150.
  arcBall_->Place(std::max(1, Width() / 2));
  arcBall_->SetDrawEnabled(false);
  spinTimer_ = new TklPlatformTimer(this);
  spinTimer_->SetName("SpinTimer");
  spinTimer_->SetEnabled(false);
  spinTimer_->SetInterval(kSpinInterval);
  spinTimer_->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, OnSpinTimer)));
}

// Defined here, where TArcBall is a complete type, as the unique_ptr needs to delete it.
TklOpenGLPanel::~TklOpenGLPanel() = default;

void TklOpenGLPanel::GetRotation(TqmMatrixRec& matrix) const { matrix = arcBall_->LastDragMatrix(); }

void TklOpenGLPanel::SetRotation(const TqmMatrixRec& matrix) { arcBall_->SetDragMatrix(matrix); }

void TklOpenGLPanel::SetMonochrome(bool monochrome) {
  monochrome_ = monochrome;
  // Before the first set-up just the flag is kept. SurfaceInitGL sets initialised_ and currentGL_
  // before it calls here, otherwise these two tests would skip the colour state.
  if (!initialised_) return;
  if (!currentGL_) {
    // Applied with the rest of the set-up, before the next paint.
    if (surface_) surface_->ReinitializeGL();
    return;
  }
  if (monochrome_) {
    // With colour material off, OpenGL lights the faces by the current material and ignores the
    // colours sent with the vertices.
    currentGL_->Disable(TklGLCapability::ColorMaterial);
    currentGL_->ClearColor(0, 0, 0, 0);
  } else {
    const TklColor background = TklOpenGLSettings::BackgroundColor();
    currentGL_->Enable(TklGLCapability::ColorMaterial);
    currentGL_->ClearColor(static_cast<float>(ColorRedLevel(background)), static_cast<float>(ColorGreenLevel(background)),
                           static_cast<float>(ColorBlueLevel(background)), 0);
  }
}

void TklOpenGLPanel::SetLightColours() {
  // Nothing is remembered for later, so a call has an effect only while a set-up or paint is
  // running.
  if (!currentGL_) return;
  currentGL_->Light0(TklGLLightParameter::Ambient, kLightAmbient);
  currentGL_->Light0(TklGLLightParameter::Diffuse, kLightDiffuse);
  currentGL_->Light0(TklGLLightParameter::Specular, kLightSpecular);
}

void TklOpenGLPanel::InitGL() {
  if (!surface_) {
    std::string reason;
    // Thrown before the surface is made, so surface_ stays null and a later InitGL tests the
    // display again.
    if (!TklPlatformGLPanel::CanMakeContext(reason)) throw EklOpenGLError(reason);
    surface_ = new TklPlatformGLPanel(this);
    surface_->SetName("GLSurface");
    surface_->SetParent(this);
    surface_->SetAlign(TklAlign::Client);
    surface_->SetEvent("OnInitGL", TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, SurfaceInitGL)));
    surface_->SetEvent("OnPaint", TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, SurfacePaint)));
    surface_->SetEvent("OnMouseDown", TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, SurfaceMouseDown)));
    surface_->SetEvent("OnMouseMove", TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, SurfaceMouseMove)));
    surface_->SetEvent("OnMouseUp", TklPlatformEvent(this, TKL_OPERATION(TklOpenGLPanel, SurfaceMouseUp)));
  }
  surface_->ReinitializeGL();
}

void TklOpenGLPanel::SurfaceInitGL(TklPlatformComponent*, TklPlatformEventArgs&) {
  TklPlatformGL& gl = surface_->GL();
  currentGL_ = &gl;
  initialised_ = true;
  gl.Enable(TklGLCapability::DepthTest);
  gl.Enable(TklGLCapability::Lighting);
  gl.Enable(TklGLCapability::Light0);
  // The light is placed in eye space: a context set up again still holds
  // the last paint's rotation.
  gl.LoadIdentity();
  gl.Light0(TklGLLightParameter::Position, kLightPosition);
  // OpenGL brings each normal to unit length, so the brightness does not depend on how long the
  // drawn normals are.
  gl.Enable(TklGLCapability::Normalize);
  SetMonochrome(monochrome_);
  gl.LineWidth(3.0f);
  gl.PointSize(10.0f);
  currentGL_ = nullptr;
}

void TklOpenGLPanel::SurfacePaint(TklPlatformComponent*, TklPlatformEventArgs&) {
  currentGL_ = &surface_->GL();
  try {
    Paint();
  } catch (...) {
    // The pointer must not outlive the paint, even a failed one, because other methods take a
    // non-null currentGL_ to mean that the context is current.
    currentGL_ = nullptr;
    throw;
  }
  currentGL_ = nullptr;
}

void TklOpenGLPanel::Paint() {
  if (!currentGL_) return;
  TklPlatformGL& gl = *currentGL_;
  gl.Clear();
  gl.LoadIdentity();
  gl.LoadMatrix(GLOrderOf(arcBall_->CurrentMatrix()));
  DrawScene(gl);
  // Without the depth test the ball lies over the solid, and without lighting its lines keep their
  // plain colour. Both are turned on again below because only the set-up enables them otherwise,
  // and the next paint relies on them.
  gl.Disable(TklGLCapability::DepthTest);
  gl.Disable(TklGLCapability::Lighting);
  DrawBall(gl);
  gl.Enable(TklGLCapability::Lighting);
  gl.Enable(TklGLCapability::DepthTest);
}

void TklOpenGLPanel::DrawScene(TklPlatformGL&) {}

void TklOpenGLPanel::AfterDrag() {
  TqmMatrixRec rotation;
  GetRotation(rotation);
}

void TklOpenGLPanel::StopSpin() { spinTimer_->SetEnabled(false); }

bool TklOpenGLPanel::IsSpinning() const { return spinTimer_->Enabled(); }

void TklOpenGLPanel::OnSpinTimer(TklPlatformComponent*, TklPlatformEventArgs&) {
  arcBall_->Spin();
  RepaintGL();
}

void TklOpenGLPanel::RepaintGL() {
  if (surface_) surface_->Update();
}

void TklOpenGLPanel::MouseDown(TklMouseButton button, TklShiftState, int x, int y) {
  // Comes before the button test, so a press of any button ends a spin.
  StopSpin();
  if (!RotatesTheSolid(button)) return;
  captured_ = true;
  arcBall_->Mouse(x, y);
  arcBall_->BeginDrag();
  RepaintGL();
}

void TklOpenGLPanel::MouseMove(TklShiftState, int x, int y) {
  if (!captured_) return;
  arcBall_->Mouse(x, y);
  RepaintGL();
}

void TklOpenGLPanel::MouseUp(TklMouseButton button, TklShiftState shift, int, int) {
  captured_ = false;
  if (!RotatesTheSolid(button)) return;
  // The drag ends before AfterDrag, so an override there reads a finished rotation. Ctrl counts at
  // the release, not at the press.
  arcBall_->EndDrag();
  RepaintGL();
  AfterDrag();
  if (shift & ShiftCtrl) spinTimer_->SetEnabled(true);
}

void TklOpenGLPanel::SurfaceMouseDown(TklPlatformComponent*, TklPlatformEventArgs& args) {
  MouseDown(args.Button, args.Shift, args.X, args.Y);
}

void TklOpenGLPanel::SurfaceMouseMove(TklPlatformComponent*, TklPlatformEventArgs& args) {
  MouseMove(args.Shift, args.X, args.Y);
}

void TklOpenGLPanel::SurfaceMouseUp(TklPlatformComponent*, TklPlatformEventArgs& args) {
  MouseUp(args.Button, args.Shift, args.X, args.Y);
}

void TklOpenGLPanel::WidgetResized() {
  TklMessengerPanel::WidgetResized();
  // The ball's centre (radius, radius) is the middle of a square view.
  arcBall_->SetRadius(std::max(1, Width() / 2));
  RepaintGL();
}

void TklOpenGLPanel::WidgetActivationChanged(bool active) {
  TklMessengerPanel::WidgetActivationChanged(active);
  if (!active) StopSpin();
}

void TklOpenGLPanel::DrawBall(TklPlatformGL& gl) const {
  // The constructor turns ball drawing off, so nothing appears here until it is enabled through
  // ArcBall().
  if (!arcBall_->DrawEnabled() || !arcBall_->IsDragging()) return;
  // Both matrices are saved and replaced by the identity, so the ball's points are taken directly
  // in the -1 to 1 view volume and do not turn with the solid.
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(TklGLMatrixMode::Projection);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.MatrixMode(TklGLMatrixMode::ModelView);
  gl.Begin(TklGLPrimitive::LineLoop);
  for (const TqmVectorRec& p : ArcBallRim()) gl.Vertex(p.X, p.Y, p.Z);
  gl.End();
  const TqmVectorRec& from = arcBall_->FromPoint();
  const TqmVectorRec& to = arcBall_->ToPoint();
  gl.Begin(TklGLPrimitive::Points);
  gl.Vertex(from.X, from.Y, from.Z);
  gl.Vertex(to.X, to.Y, to.Z);
  gl.End();
  gl.Begin(TklGLPrimitive::LineStrip);
  for (const TqmVectorRec& p : ArcBallArc(from, to)) gl.Vertex(p.X, p.Y, p.Z);
  gl.End();
  gl.MatrixMode(TklGLMatrixMode::Projection);
  gl.PopMatrix();
  // Model view must be the selected matrix on return, since LoadIdentity and LoadMatrix in Paint
  // act on whichever one is selected.
  gl.MatrixMode(TklGLMatrixMode::ModelView);
  gl.PopMatrix();
}

// The draw panel ----------------------------------------------------------------------------

TklOpenGLDrawPanel::TklOpenGLDrawPanel(TklPlatformComponent* owner)
    : TklOpenGLPanel(owner),
      stream_(std::make_unique<TklOpenGLCADStream>()),
      scaled_(std::make_unique<TklScaledCADStream>(stream_.get(), TqmPointRec().SetOrigin(), 1.0)) {}

// Members go in reverse order of declaration, so the scaled stream goes before the stream it draws
// into.
TklOpenGLDrawPanel::~TklOpenGLDrawPanel() = default;

// The fit is made once, at the hand-over. Entities that change size later need FitToEntities
// again, and the caller asks for the repaint.
void TklOpenGLDrawPanel::SetEntities(TklEntity* entities) {
  entities_ = entities;
  FitToEntities();
}

void TklOpenGLDrawPanel::DrawScene(TklPlatformGL& gl) {
  if (!entities_) return;
  TklGLStreamScope scope(*stream_, gl);
  entities_->Draw(*scaled_);
}

void TklOpenGLDrawPanel::FitToEntities() {
  if (!entities_) return;
  TklExtentsCADStream extents;
  entities_->Draw(extents);
  scaled_->SetCentre(extents.GetCentre());
  const TqmPointRec size = extents.GetSize();
  const double diagonal = std::sqrt(size.X * size.X + size.Y * size.Y + size.Z * size.Z);
  // A size of 3 x 4 x 12 has the diagonal 13 and gets the scale 1.75 / 13, about 0.135. Corners
  // then lie at most 0.875 from the centre, so no rotation takes them out of the unit volume. A
  // single point has the diagonal 0 and is just centred, which avoids a division by zero.
  if (diagonal != 0) scaled_->SetScale(kFittedDiagonal / diagonal);
}
