/*
 * Keeps a view's device origin and scale and works out both for a zoom. ZoomWindow turns a
 * rectangle into a centre and a factor for ZoomAt, which moves the origin and then goes through
 * SetScale to fire scale-changed. ShiftOrigin pans by moving the origin alone, without that
 * signal.
 */
#include "drawing/KelScaledView.h"

#include "drawing/KelUserCoordinates.h"

#include <algorithm>
#include <cmath>

TklScaledView::TklScaledView()
    : origin_(TqmPointRec().Make(0, 0, 0)),
      zoomMin_(TqmPointRec().Make(0, 0, 0)),
      zoomMax_(TqmPointRec().Make(1, 1, 1)),
      target_(TqmPointRec().Make(0, 0, 0)),
      userCoordinates_(std::make_unique<TklUserCoordinates>()) {}

TklScaledView::TklScaledView(const TqmPointRec& origin, std::unique_ptr<TklCanvas> canvas, double scale)
    : TklView(std::move(canvas)),
      origin_(origin),
      scale_(scale),
      zoomMin_(TqmPointRec().Make(0, 0, 0)),
      zoomMax_(TqmPointRec().Make(0, 0, 0)),
      target_(TqmPointRec().Make(0, 0, 0)),
      userCoordinates_(std::make_unique<TklUserCoordinates>()) {}

TklScaledView::~TklScaledView() = default;

TqmPointRec TklScaledView::GetOrigin() const { return origin_; }

void TklScaledView::SetOrigin(const TqmPointRec& origin) { origin_ = origin; }

double TklScaledView::Scale() const { return scale_; }

void TklScaledView::SetScale(double scale) {
  scale_ = scale;
  SignalScaleChanged();
}

TqmPointRec TklScaledView::GetTarget() const { return target_; }

void TklScaledView::SetTarget(const TqmPointRec& target) { target_ = target; }

TklUserCoordinates* TklScaledView::UserCoordinates() const { return userCoordinates_.get(); }

std::unique_ptr<TklView> TklScaledView::NewInstance() const { return std::make_unique<TklScaledView>(); }

void TklScaledView::Assign(const TklView& other) {
  TklView::Assign(other);
  const auto* scaled = dynamic_cast<const TklScaledView*>(&other);
  if (!scaled || scaled == this) return;
  // Stored directly and not through SetScale, so assigning fires no scale-changed from here.
  scale_ = scaled->scale_;
  origin_ = scaled->origin_;
  userCoordinates_->Assign(*scaled->userCoordinates_);
}

void TklScaledView::ZoomWindow(const TklDeviceRectRec& area, const TklDeviceRectRec& window) {
  // A window without width or height keeps the scale in that direction.
  const auto ratio = [](double outer, double inner) { return SameFloat(inner, 0) ? 1.0 : std::fabs(outer / inner); };
  // The smaller ratio keeps the whole window visible: an area of 800 by 600 and a window of 200 by
  // 100 give 4 and 6, so 4.
  double factor = std::min(ratio(area.Width(), window.Width()), ratio(area.Height(), window.Height()));
  if (factor == 0) factor = 1;
  ZoomAt(area, (window.X1 + window.X2) / 2, (window.Y1 + window.Y2) / 2, factor);
}

void TklScaledView::ZoomAt(const TklDeviceRectRec& area, double x, double y, double factor) {
  if (SameFloat(factor, 0)) return;
  // A negative factor zooms out: -2 becomes 0.5.
  if (factor < 0) factor = 1 / std::fabs(factor);
  // Brings the device point to the middle of the area. With width 800, origin 100, x 200 and
  // factor 2, the origin becomes 400 - 2 * 100 = 200. It is set before SetScale so that handlers
  // of the signal see it.
  origin_.X = area.Width() / 2 - factor * (x - origin_.X);
  origin_.Y = area.Height() / 2 - factor * (y - origin_.Y);
  SetScale(scale_ * factor);
}

void TklScaledView::ZoomToBox(const TqmPointRec& a, const TqmPointRec& b, double marginFactor) {
  TklView::ZoomToBox(a, b, marginFactor);
  // The corners are stored as passed, not sorted.
  zoomMin_ = a;
  zoomMax_ = b;
  target_ = a.Lerp(b, 0.5);
}

void TklScaledView::ShiftOrigin(const TqmVectorRec& offset) {
  origin_.X += offset.X;
  origin_.Y += offset.Y;
}
