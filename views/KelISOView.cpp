/*
 * Implements a view that can be turned by a matrix, and a scale object that measures itself
 * against such a view. Setting the view's matrix stores it and then signals; the scale object
 * listens for that signal and for the scale signal, and sends each on as its own. It holds only a
 * plain pointer to the view, so it connects on construction, disconnects on destruction and
 * forgets the view if that dies first.
 */
#include "views/KelISOView.h"

#include "drawing/KelUserCoordinates.h"
#include "foundation/KelArguments.h"

#include <algorithm>

// ---- Tkl3DView

Tkl3DView::Tkl3DView() : Tkl3DView(nullptr) {}

Tkl3DView::Tkl3DView(std::unique_ptr<TklCanvas> canvas)
    : TklScaledView(TqmPointRec().Make(0, 0, 0), std::move(canvas), 1.0),
      matrix_(TqmMatrixRec().SetIdentity()),
      plane_(std::make_unique<TklTransformPlane>(TqmMatrixRec().SetIdentity())) {}

Tkl3DView::~Tkl3DView() = default;

void Tkl3DView::SetViewMatrix(const TqmMatrixRec& matrix) {
  matrix_ = matrix;
  SignalViewMatrixChanged();
}

// The matrix is written directly, not through SetViewMatrix, so that step sends no signal. The
// plane is copied only from another Tkl3DView; otherwise the present one stays.
void Tkl3DView::Assign(const TklView& other) {
  TklScaledView::Assign(other);
  other.GetViewMatrix(matrix_);
  if (const auto* turned = dynamic_cast<const Tkl3DView*>(&other)) plane_->Assign(*turned->plane_);
}

// On a miss the result is false, yet p has already been overwritten with the pick ray's own point.
bool Tkl3DView::DeviceToModel(TqmPointRec& p, double x, double y) const {
  TqmLineRec ray;
  GetPickRay(ray, x, y);
  p = ray.Point;
  auto* self = const_cast<Tkl3DView*>(this);
  TklTransformPlane* plane = self->ProjectToPlane(GetUCSOrigin());
  // The view's own plane serves only when ProjectToPlane yields none.
  if (!plane) plane = plane_.get();
  TqmPointRec hit;
  if (!plane->IntersectLine(ray, hit)) return false;
  p = hit;
  return true;
}

// ---- TklViewCADScale

TklViewCADScale::TklViewCADScale(Tkl3DView* view, std::unique_ptr<TqmFloat> viewFactor,
                                 std::unique_ptr<TqmFloat> screenFactor, std::uint8_t mode)
    : view_(view), viewFactor_(std::move(viewFactor)), screenFactor_(std::move(screenFactor)), mode_(mode) {
  Connect(true);
}

TklViewCADScale::~TklViewCADScale() { Connect(false); }

void TklViewCADScale::Connect(bool connect) {
  if (!view_) return;
  const TklSignalKey scaled(view_, TKL_OPERATION(TklView, SignalScaleChanged));
  const TklSignalKey turned(view_, TKL_OPERATION(TklView, SignalViewMatrixChanged));
  const TklHandler onScale(this, TKL_OPERATION(TklViewCADScale, ViewScaleChanged));
  const TklHandler onTurn(this, TKL_OPERATION(TklViewCADScale, ViewMatrixChanged));
  if (connect) {
    view_->ConnectKind0(this, scaled, onScale);
    view_->ConnectKind0(this, turned, onTurn);
    view_->AddDestroyObserver(this);
  } else {
    view_->Disconnect(this, scaled, onScale);
    view_->Disconnect(this, turned, onTurn);
    view_->RemoveDestroyObserver(this);
  }
}

void TklViewCADScale::DeviceRect(TklDeviceRectRec& rect) const {
  rect = {};
  if (!view_) return;
  rect = mode_ == 1 ? view_->GetMaxDeviceExtents() : view_->GetDeviceExtents();
}

// Bounds the projected origin and the three unit axis tips. Projections (10,10), (18,14), (2,14)
// and (10,0) give X 2 to 18 and Y 0 to 14.
void TklViewCADScale::UnitRect(TklDeviceRectRec& rect) const {
  rect = {};
  if (!view_) return;
  bool first = true;
  for (const TqmPointRec& p : {TqmPointRec().Make(0, 0, 0), TqmPointRec().Make(1, 0, 0),
                               TqmPointRec().Make(0, 1, 0), TqmPointRec().Make(0, 0, 1)}) {
    const Tqm2DPointRec d = view_->ProjectPoint(p);
    if (first) {
      // Seeding from the first point keeps the zeroed rectangle from pulling device point (0,0)
      // into the bounds.
      rect = {d.X, d.Y, d.X, d.Y};
      first = false;
      continue;
    }
    rect.X1 = std::min(rect.X1, d.X);
    rect.Y1 = std::min(rect.Y1, d.Y);
    rect.X2 = std::max(rect.X2, d.X);
    rect.Y2 = std::max(rect.Y2, d.Y);
  }
}

double TklViewCADScale::BaseFactor() const {
  const TqmFloat* holder = mode_ == 1 ? screenFactor_.get() : viewFactor_.get();
  return holder ? holder->Value() : 0.0;
}

void TklViewCADScale::ViewScaleChanged(TklEventObject*, TklSIGArgs*) {
  SignalScaleChanged();
}

void TklViewCADScale::ViewMatrixChanged(TklEventObject*, TklSIGArgs*) {
  SignalMatrixChanged();
}

void TklViewCADScale::ObjectDestroyed(TklEventObject* object) {
  // With the pointer cleared, the destructor's Connect(false) returns early and both rectangles
  // come back zeroed.
  if (object == view_) view_ = nullptr;
  TklCADScale::ObjectDestroyed(object);
}
