/*
 * Reduces a straight tube to the outline of its start section, in lateral and height, and answers
 * questions about that outline. Build turns each wall piece with a span into a straight side or an
 * arc, then derives the extents, the tolerance and the sharp corners. The queries read that stored
 * state, so they have meaning after Build has returned true; a failed Build may leave it partly
 * filled. Height queries collect the laterals of all elements at one height, while point queries
 * measure the distance to the elements.
 */
#include "engine/KestJointSection.h"

#include "engine/KestConduit.h"
#include "engine/KestJointVectors.h"
#include "foundation/KelMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Tolerances against the section's size: a point this near an element lies
// on it, two sections whose extents differ by no more meet.
constexpr double kSectionTolerance = 1e-9;

TqmXYZArray SectionPoint(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }

}  // namespace

// The part of the offset along the tube is dropped, so every point of one generator gives the same
// pair.
void TklJointSection::Coordinates(const TqmXYZArray& p, double& a, double& h) const {
  const TqmXYZArray d = MinusXYZ(p, frame_.Origin);
  a = DotXYZ(d, frame_.Lateral);
  h = DotXYZ(d, frame_.Normal);
}

// Measured from the axis start and not from the frame's origin, which may lie elsewhere along the
// tube; the result therefore stays in the start section's plane.
TqmXYZArray TklJointSection::StartPoint(double a, double h) const {
  return PlusScaledXYZ(PlusScaledXYZ(start_, a - startA_, frame_.Lateral), h - startH_, frame_.Normal);
}

bool TklJointSection::Build(TklMDLMultiConduit& conduit, const TqmSectionFrame& frame) {
  frame_ = frame;
  elements_.clear();
  elementOfPiece_.clear();
  folds_.clear();
  const double length = conduit.AxisPointDistance(1);
  if (!(length > 0) || conduit.SectionKind() == static_cast<std::uint8_t>(TklSectionKind::CentreLine)) return false;
  start_ = conduit.GetAxisPoint(0);
  Coordinates(start_, startA_, startH_);

  // A circular conduit has its whole wall in piece 0; the pieces of other kinds are numbered from
  // 1.
  const bool round = conduit.IsCircularKind();
  const int first = round ? 0 : 1;
  const int last = round ? 0 : conduit.SideCount();
  if (last < first) return false;
  double radius = 0;
  for (int i = first; i <= last; ++i) {
    if (!round && conduit.PieceIsDegenerate(i)) continue;
    const TklMDLSplitConduit& piece = *conduit.Piece(i);
    const double a0 = piece.StartAngle();
    const double a1 = piece.EndAngle();
    if (!(a1 > a0)) continue;
    Element e;
    e.Piece = i;
    e.Round = !piece.IsPlane();
    e.StartAngle = a0;
    Coordinates(SectionPoint(piece.SurfacePoint(0, a0)), e.A0, e.H0);
    Coordinates(SectionPoint(piece.SurfacePoint(0, a1)), e.A1, e.H1);
    radius = std::max({radius, std::hypot(e.A0 - startA_, e.H0 - startH_), std::hypot(e.A1 - startA_, e.H1 - startH_)});
    // A straight tube: every generator runs along the axis for its length.
    for (const double x : {a0, (a0 + a1) / 2, a1}) {
      const TqmXYZArray run = MinusXYZ(SectionPoint(piece.SurfacePoint(length, x)), SectionPoint(piece.SurfacePoint(0, x)));
      // What is left after taking the axis run away is the sideways drift of the generator. A
      // taper that moves the wall by 1 over a length of 100 leaves at least 1, far above the
      // tolerance, and is turned down.
      const TqmXYZArray off = PlusScaledXYZ(run, -length, frame.Along);
      if (std::sqrt(DotXYZ(off, off)) > kSectionTolerance * (length + piece.Diameter(0) + piece.Diameter(1))) return false;
    }
    if (e.Round) {
      double centreA = 0, centreH = 0;
      Coordinates(piece.GetAxisPoint(0), centreA, centreH);
      e.CA = centreA;
      e.CH = centreH;
      e.Radius = piece.Diameter(0) / 2;
      e.PhiStart = std::atan2(e.H0 - e.CH, e.A0 - e.CA);
      e.Span = a1 - a0;
      // A quarter of the way along, never more than a quarter turn: its
      // side tells which way the piece's angles turn about the centre.
      double qa = 0, qh = 0;
      Coordinates(SectionPoint(piece.SurfacePoint(0, a0 + e.Span / 4)), qa, qh);
      // For a full circle the quarter is pi/2, which reads clearly as a turn one way or the other;
      // half a turn would read the same both ways.
      e.Sense = NormalizeAngleNear(0.0, std::atan2(qh - e.CH, qa - e.CA) - e.PhiStart) < 0 ? -1 : 1;
    } else {
      double fa = 0, fh = 0;
      Coordinates(SectionPoint(piece.SurfacePoint(0, 0.0)), fa, fh);
      double ca = 0, ch = 0;
      Coordinates(piece.GetAxisPoint(0), ca, ch);
      e.FA = fa;
      e.FH = fh;
      e.FootDistance = std::hypot(fa - ca, fh - ch);
      const double along = std::hypot(e.A1 - e.A0, e.H1 - e.H0);
      // A face without length has no direction, and PieceAngleAt divides by the foot distance, so
      // such a piece gets no element.
      if (!(along > 0) || !(e.FootDistance > 0)) continue;
      e.TA = (e.A1 - e.A0) / along;
      e.TH = (e.H1 - e.H0) / along;
      // Outwards: away from the tube's centre.
      e.NA = e.TH;
      e.NH = -e.TA;
      // The foot can stand for the whole face, whose points all have the same offset along the
      // normal. A face from (1, -1) to (1, 1) about an axis at (0, 0) gets the normal (1, 0), and
      // its foot (1, 0) gives +1, so it is not turned round.
      if (e.NA * (fa - startA_) + e.NH * (fh - startH_) < 0) {
        e.NA = -e.NA;
        e.NH = -e.NH;
      }
    }
    elements_.push_back(e);
  }
  if (elements_.empty()) return false;
  elementOfPiece_.assign(static_cast<std::size_t>(last) + 1, 0);
  for (std::size_t k = 0; k < elements_.size(); ++k)
    elementOfPiece_[static_cast<std::size_t>(elements_[k].Piece)] = k + 1;
  // An upper bound by the triangle inequality: element ends within 3 of an axis that lies 4 from
  // the origin give a size of 7 and a tolerance of 7e-9.
  size_ = radius + std::hypot(startA_, startH_);
  tolerance_ = kSectionTolerance * size_;

  top_ = -std::numeric_limits<double>::infinity();
  bottom_ = std::numeric_limits<double>::infinity();
  for (const Element& e : elements_) {
    top_ = std::max({top_, e.H0, e.H1});
    bottom_ = std::min({bottom_, e.H0, e.H1});
    if (!e.Round) continue;
    for (const double side : {1.0, -1.0}) {
      // An arc can reach beyond both its ends, so its highest and lowest points are tried too. An
      // arc that starts at pi/4 and spans pi/2 with Sense 1 has its crown at u = pi/4, within the
      // span, and the top becomes CH + Radius.
      const double u = NormalizeAngleNear(e.Span / 2, e.Sense * (side * std::numbers::pi / 2 - e.PhiStart));
      if (u >= 0 && u <= e.Span) {
        top_ = std::max(top_, e.CH + side * e.Radius);
        bottom_ = std::min(bottom_, e.CH + side * e.Radius);
      }
    }
  }

  // A sharp corner: two flat faces that meet at an angle.
  for (std::size_t k = 0; k < elements_.size(); ++k) {
    const Element& e = elements_[k];
    // The last element is paired with the first to close the outline. Degenerate corner pieces
    // have no element, so the faces on either side of one are neighbours here.
    const Element& next = elements_[(k + 1) % elements_.size()];
    if (e.Round || next.Round || &e == &next) continue;
    if (std::hypot(e.A1 - next.A0, e.H1 - next.H0) > tolerance_) continue;
    // The cross product of two unit directions is the sine of the angle between them; faces that
    // run on in line make no corner.
    if (std::abs(e.TA * next.TH - e.TH * next.TA) <= kSectionTolerance) continue;
    folds_.push_back({e.A1, e.H1});
  }
  return true;
}

void TklJointSection::LateralsAt(const Element& e, double h, std::vector<double>& out) const {
  if (!e.Round) {
    const double low = std::min(e.H0, e.H1);
    const double high = std::max(e.H0, e.H1);
    if (h < low - tolerance_ || h > high + tolerance_) return;
    // A face lying at one height gives its whole width, which also keeps the division below away
    // from a height difference near zero.
    if (high - low <= tolerance_) {
      out.push_back(e.A0);
      out.push_back(e.A1);
      return;
    }
    const double f = std::clamp((h - e.H0) / (e.H1 - e.H0), 0.0, 1.0);
    out.push_back(e.A0 + f * (e.A1 - e.A0));
    return;
  }
  const double dh = h - e.CH;
  if (std::abs(dh) > e.Radius + tolerance_) return;
  // A height just past the arc's crown, within the tolerance, would give a negative root; it
  // counts as the crown. With radius 5 and dh 3 the candidates lie 4 either side of the centre,
  // and each is kept if the arc's span holds it.
  const double w = std::sqrt(std::max(0.0, e.Radius * e.Radius - dh * dh));
  const double angularTolerance = tolerance_ / e.Radius;
  for (const double side : {-1.0, 1.0}) {
    const double a = e.CA + side * w;
    const double u = NormalizeAngleNear(e.Span / 2, e.Sense * (std::atan2(std::clamp(dh, -e.Radius, e.Radius), side * w) - e.PhiStart));
    if (u >= -angularTolerance && u <= e.Span + angularTolerance) out.push_back(a);
  }
}

void TklJointSection::Slab(double h, double& lo, double& hi) const {
  h = std::clamp(h, bottom_, top_);
  // Near a crown the width grows with the square root of the drop: at radius 1, a height 1e-10 too
  // low would open the point to about 1.4e-5 either side. Snapping to the extreme keeps it one
  // point, as SmoothPointAt needs.
  if (h > top_ - tolerance_) h = top_;
  if (h < bottom_ + tolerance_) h = bottom_;
  std::vector<double> laterals;
  laterals.reserve(4);
  for (const Element& e : elements_) LateralsAt(e, h, laterals);
  if (laterals.empty()) {
    // No element reaches this height. SmoothPointAt then answers false, as its distance test fails
    // on NaN.
    lo = hi = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const auto [low, high] = std::minmax_element(laterals.begin(), laterals.end());
  lo = *low;
  hi = *high;
}

bool TklJointSection::SmoothPointAt(int side) const {
  const double h = side > 0 ? top_ : bottom_;
  double lo = 0, hi = 0;
  Slab(h, lo, hi);
  if (hi - lo > tolerance_) return false;
  for (const Element& e : elements_)
    if (e.Round && DistanceFrom(e, lo, h) <= tolerance_) return true;
  return false;
}

double TklJointSection::DistanceFrom(const Element& e, double a, double h) const {
  if (e.Round) {
    const double u = NormalizeAngleNear(e.Span / 2, e.Sense * (std::atan2(h - e.CH, a - e.CA) - e.PhiStart));
    // Within the span the nearest point lies on the circle; past it, at one of the arc's two ends.
    if (u >= 0 && u <= e.Span) return std::abs(std::hypot(a - e.CA, h - e.CH) - e.Radius);
    return std::min(std::hypot(a - e.A0, h - e.H0), std::hypot(a - e.A1, h - e.H1));
  }
  const double along = std::hypot(e.A1 - e.A0, e.H1 - e.H0);
  const double t = std::clamp((a - e.A0) * e.TA + (h - e.H0) * e.TH, 0.0, along);
  return std::hypot(a - (e.A0 + t * e.TA), h - (e.H0 + t * e.TH));
}

const TklJointSection::Element* TklJointSection::ElementOfPiece(int piece) const {
  if (piece < 0 || static_cast<std::size_t>(piece) >= elementOfPiece_.size()) return nullptr;
  const std::size_t k = elementOfPiece_[static_cast<std::size_t>(piece)];
  return k == 0 ? nullptr : &elements_[k - 1];
}

double TklJointSection::OutwardLateral(int piece, double a) const {
  const Element* e = ElementOfPiece(piece);
  if (e == nullptr) return 0.0;
  if (!e->Round) return e->NA;
  // The cosine of the normal's direction, the same for the upper and lower point at one lateral:
  // centre 2, radius 5 and lateral 6 give 0.8.
  return (a - e->CA) / e->Radius;
}

bool TklJointSection::PieceAngleAt(double a, double h, int& piece, double& angle) const {
  const Element* best = nullptr;
  double nearest = std::numeric_limits<double>::infinity();
  for (const Element& e : elements_) {
    const double d = DistanceFrom(e, a, h);
    // On an exact tie, as at a shared corner, the earlier element keeps the point.
    if (d < nearest) {
      nearest = d;
      best = &e;
    }
  }
  if (best == nullptr || nearest > tolerance_) return false;
  piece = best->Piece;
  if (best->Round) {
    const double u = NormalizeAngleNear(best->Span / 2, best->Sense * (std::atan2(h - best->CH, a - best->CA) - best->PhiStart));
    // The point may lie up to the tolerance past an end, so the angle is held within the piece's
    // own span.
    angle = best->StartAngle + std::clamp(u, 0.0, best->Span);
    return true;
  }
  // A flat piece's angle is seen from its centre and counted from the foot: 5 along the face at a
  // foot distance of 5 gives pi/4.
  angle = std::atan(((a - best->FA) * best->TA + (h - best->FH) * best->TH) / best->FootDistance);
  return true;
}
