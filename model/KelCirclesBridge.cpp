/*
 * Works out how two neighbouring circles are joined, by a straight tangent or by an arc that
 * touches both. The signs of the radii choose the side of contact and the direction of turning. A
 * line bridge stores no solution and derives its contacts on each call. An arc bridge keeps its
 * solved circle as a vertex of its own: RecomputeWithRadius fills it through Solve and BuildArc,
 * and the angle and arc queries read it back together with the end circles. Angles are measured in
 * the local frame of the placement, and points are carried back out of it.
 */
#include "model/KelCirclesBridge.h"

#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

double SignedRadius(const TklRadiusPolygonVertex* vertex) { return vertex ? vertex->Radius() : 0; }

}  // namespace

// ---- TklCirclesBridge

TklCirclesBridge::TklCirclesBridge(TklRadiusPolygonVertex* from, TklRadiusPolygonVertex* to) {
  SetFrom(from);
  SetTo(to);
}

// The vertices can outlive the bridge, so it stops observing them; otherwise they would notify an
// object that is gone.
TklCirclesBridge::~TklCirclesBridge() {
  Observe(from_, nullptr);
  Observe(to_, nullptr);
}

std::unique_ptr<TklCirclesBridge> TklCirclesBridge::Clone() const {
  std::unique_ptr<TklCirclesBridge> copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

// The two ends are not copied, so whoever clones a bridge has to set them, as the polygon does in
// ReplaceBridge.
void TklCirclesBridge::Assign(const TklCirclesBridge& other) { valid_ = other.valid_; }

void TklCirclesBridge::SetFrom(TklRadiusPolygonVertex* vertex) {
  Observe(from_, vertex);
  from_ = vertex;
  valid_ = 0;
}

void TklCirclesBridge::SetTo(TklRadiusPolygonVertex* vertex) {
  Observe(to_, vertex);
  to_ = vertex;
  valid_ = 0;
}

// Moves the registration from one vertex to the other; null on either side means there is nothing
// to leave or to join.
void TklCirclesBridge::Observe(TklRadiusPolygonVertex* oldVertex, TklRadiusPolygonVertex* newVertex) {
  if (oldVertex) oldVertex->RemoveDestroyObserver(this);
  if (newVertex) newVertex->AddDestroyObserver(this);
}

// A destroyed vertex becomes a null end, which the tangent and contact calculations answer with
// false. The tests are separate because one vertex may serve as both ends.
void TklCirclesBridge::ObjectDestroyed(TklEventObject* object) {
  if (object && object == from_) from_ = nullptr;
  if (object && object == to_) to_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

// ---- TklLineBridge

void TklLineBridge::Assign(const TklCirclesBridge& other) {
  // The cast is made only for its class check; a line bridge has no fields of its own to copy
  // here.
  CheckedCast<const TklLineBridge>(&other);
  TklCirclesBridge::Assign(other);
}

// Nothing is stored: the result only tells whether the tangent exists for the circles as they are
// now.
bool TklLineBridge::Recompute() {
  double angle = 0;
  return TangentAngle(angle);
}

// Gives the direction from each centre to its contact, before the half turn for a negative radius.
// With equal radii it points square to the right of the way from From to To: radii 2 and 2 with
// centres (0,0) and (10,0) give -pi/2 and the contacts (0,-2) and (10,-2).
bool TklLineBridge::TangentAngle(double& angle) const {
  angle = 0;
  if (!From() || !To()) return false;
  const TqmMatrixRec toLocal = Placement().Inverse();
  const TqmVectorRec v =
      toLocal.TransformPoint(From()->Point()).VectorTo(toLocal.TransformPoint(To()->Point()));
  const double theta = v.AngleXY();
  const double d = v.Length();
  if (SameFloat(d, 0)) return false;
  // The radii are signed, so equal signs give an outer tangent and opposite signs the one that
  // crosses between the circles. Beyond 1 either way no tangent exists: radii 2 and 5 at distance
  // 2 give 1.5, one circle inside the other.
  const double s = (To()->Radius() - From()->Radius()) / d;
  if (!IsWithinUnitRange(s)) return false;
  angle = theta - kPi / 2 - SafeArcSin(s);
  return true;
}

bool TklLineBridge::FromContactAngle(double& angle) const {
  if (!TangentAngle(angle)) return false;
  if (SignedRadius(From()) < 0) angle += kPi;
  return true;
}

bool TklLineBridge::ToContactAngle(double& angle) const {
  if (!TangentAngle(angle)) return false;
  if (SignedRadius(To()) < 0) angle += kPi;
  return true;
}

// On failure the point stays at the origin. The vertex can be used without a test because the
// angle is found only when both ends are set.
bool TklLineBridge::ContactPoint(const TklRadiusPolygonVertex* vertex, bool fromSide, TqmPointRec& point) const {
  point = OriginPoint;
  double angle = 0;
  if (!(fromSide ? FromContactAngle(angle) : ToContactAngle(angle))) return false;
  const TqmMatrixRec placement = Placement();
  const TqmPointRec centre = placement.Inverse().TransformPoint(vertex->Point());
  // The contact angle already turns half round for a negative radius.
  const TqmVectorRec arm =
      TqmMatrixRec().MakeRotationZ(angle).TransformVector(TqmVectorRec().Make(std::abs(vertex->Radius()), 0, 0));
  point = placement.TransformPoint(centre.Plus(arm));
  return true;
}

bool TklLineBridge::FromContactPoint(TqmPointRec& point) const { return ContactPoint(From(), true, point); }

bool TklLineBridge::ToContactPoint(TqmPointRec& point) const { return ContactPoint(To(), false, point); }

TqmLineRec TklLineBridge::TangentLine() const {
  TqmPointRec from;
  TqmPointRec to;
  if (!FromContactPoint(from) || !ToContactPoint(to)) return TqmLineRec().SetDefault();
  return TqmLineRec().MakeFromPoints(from, to);
}

// ---- TklArcBridge

TklArcBridge::TklArcBridge() : ownVertex_(std::make_unique<TklRadiusPolygonVertex>(OriginPoint, 0)) {
  SetArcVertex(ownVertex_.get());
}

TklArcBridge::TklArcBridge(TklRadiusPolygonVertex* from, TklRadiusPolygonVertex* to)
    : TklCirclesBridge(from, to), ownVertex_(std::make_unique<TklRadiusPolygonVertex>(OriginPoint, 0)) {
  SetArcVertex(ownVertex_.get());
}

TklArcBridge::~TklArcBridge() {
  // Stops observing before the vertex is freed, so that its destruction does not call back into
  // ObjectDestroyed.
  SetArcVertex(nullptr);
  ownVertex_.reset();
}

void TklArcBridge::Assign(const TklCirclesBridge& other) {
  const auto* arcBridge = CheckedCast<const TklArcBridge>(&other);
  TklCirclesBridge::Assign(other);
  // Copies the values into this bridge's own circle; the pointers stay apart, so later changes to
  // one bridge do not reach the other.
  if (arcVertex_ && arcBridge->arcVertex_) arcVertex_->Assign(*arcBridge->arcVertex_);
}

void TklArcBridge::SetArcVertex(TklRadiusPolygonVertex* vertex) {
  Observe(arcVertex_, vertex);
  arcVertex_ = vertex;
}

void TklArcBridge::ObjectDestroyed(TklEventObject* object) {
  if (object && object == arcVertex_) arcVertex_ = nullptr;
  // The vertex is already being destroyed elsewhere, so ownership is given up to keep the
  // unique_ptr from deleting it a second time.
  if (object && object == ownVertex_.get()) ownVertex_.release();
  TklCirclesBridge::ObjectDestroyed(object);
}

// Scales the arc's circle alone; the end circles belong to the polygon, which scales them itself.
void TklArcBridge::ScaleAbout(const TqmPointRec& centre, double factor) {
  if (arcVertex_) arcVertex_->ScaleAbout(centre, factor);
}

// The angle is measured on the From circle, not on the arc: it is where the outline leaves that
// vertex. EndAngle does the same on the To circle, where the outline arrives.
bool TklArcBridge::StartAngle(double& angle) const {
  TklContactRec contact;
  if (!ContactAngleAfter(From(), arcVertex_, contact)) return false;
  angle = contact.Result;
  return true;
}

bool TklArcBridge::EndAngle(double& angle) const {
  TklContactRec contact;
  if (!ContactAngleAfter(To(), arcVertex_, contact)) return false;
  angle = contact.Result;
  return true;
}

TqmPointRec TklArcBridge::ArcCentre() const { return arcVertex_ ? arcVertex_->Point() : OriginPoint; }

double TklArcBridge::ArcRadius() const { return SignedRadius(arcVertex_); }

TqmArcRec TklArcBridge::Arc() const {
  TklArcDataRec data;
  if (ArcData(data)) {
    return TqmArcRec().MakeFromDirection(data.Centre, data.Normal, data.StartDirection, data.StartAngle,
                                         data.EndAngle, std::abs(data.Radius));
  }
  // With an end missing, or a centre that coincides with the arc's, there is no sweep to give and
  // the whole circle stands in.
  const TqmArcRec circle = TqmArcRec().MakeFromDirection(ArcCentre(), ZAxisVector, XAxisVector.Negated(), 0,
                                                         2 * kPi, ArcRadius());
  return circle.Transformed(Placement());
}

bool TklArcBridge::ContactData(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2,
                               TklContactRec& contact) const {
  if (!v1 || !v2) return false;
  contact.Placement = Placement();
  const TqmMatrixRec toLocal = contact.Placement.Inverse();
  contact.Centre1 = toLocal.TransformPoint(v1->Point());
  contact.Radius1 = v1->Radius();
  contact.Centre2 = toLocal.TransformPoint(v2->Point());
  contact.Radius2 = v2->Radius();
  contact.Span = contact.Centre1.VectorTo(contact.Centre2);
  contact.Distance = contact.Span.Length();
  // Coincident centres have no direction between them, so no contact angle can be formed.
  if (SameFloat(contact.Distance, 0)) return false;
  contact.Theta = contact.Span.AngleXY();
  const double dr = contact.Radius2 - contact.Radius1;
  // A solved arc lies exactly at this limit, as its centre is |dr| away from the end's. Radii 2
  // and 5 at distance 3 give Phi = pi, the contact on the side away from the second centre; radii
  // 5 and 2 give 0, the side towards it.
  if (FloatLessOrEqual(contact.Distance, std::abs(dr))) {
    // The circles touch from inside, or one lies in the other.
    contact.Phi = FloatSign(dr) * kPi / 2 + kPi / 2;
  } else {
    contact.Phi = PolarAngle(dr, contact.Distance) + kPi / 2;
  }
  return true;
}

bool TklArcBridge::ContactAngleAfter(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2,
                                     TklContactRec& contact) const {
  if (!ContactData(v1, v2, contact)) return false;
  // The half turn lets the angle be used with the absolute radius. ContactAngleBefore differs only
  // in the sign of Phi, so for touching circles, where Phi is 0 or pi, both name the same point.
  contact.Result = contact.Theta + contact.Phi + (contact.Radius1 < 0 ? kPi : 0);
  return true;
}

bool TklArcBridge::ContactAngleBefore(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2,
                                      TklContactRec& contact) const {
  if (!ContactData(v1, v2, contact)) return false;
  contact.Result = contact.Theta - contact.Phi + (contact.Radius1 < 0 ? kPi : 0);
  return true;
}

bool TklArcBridge::ArcData(TklArcDataRec& arc) const {
  arc.Reset();
  TklContactRec start;
  TklContactRec end;
  if (!ContactAngleAfter(arcVertex_, From(), start) || !ContactAngleBefore(arcVertex_, To(), end)) return false;
  const TqmMatrixRec placement = Placement();
  const double radius = ArcRadius();
  arc.Radius = radius;
  arc.Centre = placement.TransformPoint(start.Centre1);
  arc.Normal = placement.TransformVector(ZAxisVector);
  arc.StartDirection = placement.TransformVector(XAxisVector);
  arc.StartAngle = start.Result;
  // Keeps the end within half a turn of the point opposite the start, so the sign of the radius
  // decides which way round the arc runs.
  arc.EndAngle = NormalizeAngleNear(arc.StartAngle + FloatSign(radius) * kPi, end.Result);
  arc.Unsolved = 0;
  return true;
}

// The two values bound the gap between usable radii, not the usable radii themselves. With
// distance 10 and radii 2 and 3, the circle that just fits between them gives -2.5 and the one
// that just encloses both gives 7.5. Overlapping circles leave no room between, so the lower bound
// is 0.
void TklArcBridge::RadiusRange(double& minimum, double& maximum) const {
  minimum = 0;
  maximum = 0;
  if (!From() || !To()) return;
  const TqmMatrixRec toLocal = Placement().Inverse();
  const double d = toLocal.TransformPoint(From()->Point()).DistanceTo(toLocal.TransformPoint(To()->Point()));
  const double r1 = std::abs(From()->Radius());
  const double r2 = std::abs(To()->Radius());
  const double gap = d - r1 - r2;
  minimum = gap >= 0 ? -gap / 2 : 0;
  maximum = (d + r1 + r2) / 2;
}

bool TklArcBridge::ClampRadius(double minimum, double maximum, double& radius) {
  if (radius >= 0) {
    if (radius < maximum) radius = maximum;
  } else if (radius > minimum) {
    radius = minimum;
  }
  return true;
}

// Finds the arc's centre from a triangle with sides d, |a| and |b|. For d = 6, end radii of 2 and
// a radius of 7, a and b are 5, both cosines are 0.6, and the centre lies at (3,4) when the ends
// are at (0,0) and (6,0).
bool TklArcBridge::Solve(std::uint8_t clamp, TklArcDataRec& arc, double radius) const {
  arc.Reset();
  arc.Clamped = clamp;
  // Filled in before the checks, so the caller has the range even when no arc is found.
  RadiusRange(arc.MinRadius, arc.MaxRadius);
  if (!From() || !To()) return false;
  if (clamp != 0) ClampRadius(arc.MinRadius, arc.MaxRadius, radius);
  const TqmMatrixRec toLocal = Placement().Inverse();
  const double d = toLocal.TransformPoint(From()->Point()).DistanceTo(toLocal.TransformPoint(To()->Point()));
  if (SameFloat(d, 0)) return false;
  const double a = radius - From()->Radius();
  const double b = radius - To()->Radius();
  // The triangle of the two centres and the arc's centre must exist.
  const double ab = std::abs(2 * a * b);
  // A zero product means the arc has the same radius as an end circle, which leaves a side of
  // length 0 and no triangle.
  if (SameFloat(ab, 0) || !IsWithinUnitRange((a * a + b * b - d * d) / ab)) return false;
  const double da = std::abs(2 * d * a);
  const double db = std::abs(2 * d * b);
  if (SameFloat(da, 0) || SameFloat(db, 0)) return false;
  const double c1 = (d * d + a * a - b * b) / da;
  const double c2 = (d * d + b * b - a * a) / db;
  if (!IsWithinUnitRange(c1) || !IsWithinUnitRange(c2)) return false;
  double alpha1 = SafeArcCos(c1);
  double alpha2 = SafeArcCos(c2);
  // Two mirrored centres fit the triangle. The angles need opposite signs for both rays to meet on
  // one side: left of the way from From to To for a radius of 0 or more, right of it below.
  if (radius < 0) {
    alpha1 = -alpha1;
  } else {
    alpha2 = -alpha2;
  }
  BuildArc(arc, alpha1, alpha2, radius);
  arc.Radius = radius;
  arc.Unsolved = 0;
  return true;
}

bool TklArcBridge::BuildArc(TklArcDataRec& arc, double angleAtFrom, double angleAtTo, double radius) const {
  const TqmMatrixRec placement = Placement();
  const TqmMatrixRec toLocal = placement.Inverse();
  const TqmPointRec c1 = toLocal.TransformPoint(From()->Point());
  const TqmPointRec c2 = toLocal.TransformPoint(To()->Point());
  const double r1 = From()->Radius();
  const double r2 = To()->Radius();
  const TqmVectorRec w1 = TqmMatrixRec().MakeRotationZ(angleAtFrom).TransformVector(c1.VectorTo(c2));
  const TqmPointRec centre = c1.Plus(w1.WithLength(std::abs(radius - r1)));
  const TqmPointRec fromContact = c1.Plus(w1.WithLength(-r1));
  const TqmVectorRec w2 = TqmMatrixRec().MakeRotationZ(angleAtTo).TransformVector(c2.VectorTo(c1));
  // The same centre reached from the To end, so each contact is measured against the centre built
  // along its own ray.
  const TqmPointRec centre2 = c2.Plus(w2.WithLength(std::abs(radius - r2)));
  const TqmPointRec toContact = c2.Plus(w2.WithLength(-r2));
  const double s = centre.VectorTo(fromContact).AngleXY();
  const double e = centre2.VectorTo(toContact).AngleXY();
  // Counter-clockwise for a radius of 0 or more, clockwise below; under a turn.
  const double sweep = FloatSign(radius) > 0 ? NormalizeAngleNear(s + kPi, e) - s : NormalizeAngleNear(s - kPi, e) - s;
  arc.Centre = placement.TransformPoint(centre);
  arc.FromContact = placement.TransformPoint(fromContact);
  arc.ToContact = placement.TransformPoint(toContact);
  arc.StartDirection = placement.TransformVector(centre.VectorTo(fromContact));
  arc.Normal = placement.TransformVector(ZAxisVector);
  // Angles count from StartDirection, which points at the From contact, so the end angle is the
  // sweep alone. ArcData instead measures both from the X axis.
  arc.StartAngle = 0;
  arc.EndAngle = sweep;
  return true;
}

void TklArcBridge::WriteFitScript(TklStream& stream, double value) const {
  stream.NewLine();
  stream.Write("  aentity.addArcXYZ(");
  stream.WriteLabelledPoint("", ArcCentre(), false);
  stream.Write(",");
  stream.WriteLabelledFloat("", false, ArcRadius());
  stream.Write(");");
  stream.NewLine();
  stream.Write("  afitted := aentity.fitArc(");
  stream.WriteLabelledFloat("", false, value);
  stream.Write(",True);");
  stream.NewLine();
}

bool TklArcBridge::RecomputeWithRadius(double radius) {
  // Cleared first, so a failed solve leaves the bridge marked not valid while its circle keeps the
  // former centre and radius.
  SetValid(0);
  TklArcDataRec arc;
  if (!arcVertex_ || !Solve(clamp_, arc, radius)) return false;
  // Clamping may have changed the radius, so the solved one is stored, not the argument.
  arcVertex_->SetRadius(arc.Radius);
  arcVertex_->SetPoint(arc.Centre);
  SetValid(1);
  return true;
}
