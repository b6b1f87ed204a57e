/*
 * Builds a dome from equal panels around the Z axis, with a polygonal cap on top. The designer
 * holds the cap and three alternative segments, and segmentSlot_ points at the one in use. A
 * segment describes its profile in the XZ plane and runs its arcs or strips through an increment,
 * which adds cross lines to a radials manager. Edits take two steps: SlotEdited tries the proposed
 * value against the profile and may cancel it, then SlotChanged applies the consequences and
 * passes the slot on to the designer. The angle formulas rely on a defined profile, so it is
 * tested before lines are generated.
 */
#include "shapes/KelDome.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelPointList.h"
#include "foundation/KelCollection.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelUnitModule.h"
#include "model/KelSlot.h"
#include "shapes/KelTriangulation.h"

#include <cmath>
#include <numbers>

namespace {

// Radians in one degree, so 10 * kDomeDegree is about 0.1745.
constexpr double kDomeDegree = std::numbers::pi / 180;

// The option lists live for the whole run: slots and the entities that
// show them keep them.
TklOptionStrings* DomeTypeNames() {
  // A name's position is the index that SegmentOfType receives, so the order must stay in step
  // with Round, TwoRadius and Smart.
  static auto* names = new TklStringListOptionStrings({"Round", "Two-Radius", "Smart"});
  return names;
}

TklOptionStrings* StripTypeNames() {
  // Index 0 means arc and 1 straight; the contained strip tests these numbers directly.
  static auto* names = new TklStringListOptionStrings({"Arc", "Straight"});
  return names;
}

TklFloatUnitSlot* AddDomeLength(TklSlottedObject& object, const char* label, const char* symbol, double value) {
  return object.AddFloatUnitSlot(label, symbol, value, TklUnits::LengthMeasurement(), nullptr);
}

TklFloatUnitSlot* AddDomeAngle(TklSlottedObject& object, const char* label, const char* symbol, double value) {
  return object.AddFloatUnitSlot(label, symbol, value, TklUnits::AngleMeasurement(), nullptr);
}

// The proposed value taken for a moment: the profile is asked whether it
// is still defined, and the old value comes back either way. A value that
// is no number is never taken.
template <class Defined>
bool DomeEditKeepsProfile(TklSlot* slot, TklEntity* entity, Defined&& defined) {
  // The slot's concrete type decides how it is tried, and a slot of another type passes unchecked.
  // The callback must read its values through the slots, since the proposal is held only there
  // during the trial.
  if (auto* number = dynamic_cast<TklFloatUnitSlot*>(slot)) {
    const double old = number->Value();
    const double proposed = number->EditedValue(entity);
    // Tested before SetValue, because infinity would satisfy one-sided limits such as the smallest
    // increment.
    if (!std::isfinite(proposed)) return false;
    number->SetValue(proposed);
    const bool ok = defined();
    number->SetValue(old);
    return ok;
  }
  if (auto* integer = dynamic_cast<TklIntegerSlot*>(slot)) {
    const std::int32_t old = integer->Value();
    integer->SetValue(integer->EditedValue(entity));
    const bool ok = defined();
    integer->SetValue(old);
    return ok;
  }
  if (auto* option = dynamic_cast<TklOptionSlot*>(slot)) {
    const std::int32_t old = option->Index();
    option->SetIndex(option->EditedValue(entity));
    const bool ok = defined();
    option->SetIndex(old);
    return ok;
  }
  return true;
}

TqmPointRec DomePoint(double x, double y, double z) { return TqmPointRec{}.Make(x, y, z); }
TqmVectorRec DomeVector(double x, double y, double z) { return TqmVectorRec{}.Make(x, y, z); }

}  // namespace

// Increment ----------------------------------------------------------------------

TklDOMIncrement::TklDOMIncrement(const TklDOMDomeDesigner& designer, TklRadialsManager& manager)
    : TklIncrement(nullptr), designer_(designer), manager_(manager) {}

// u and v must be perpendicular unit vectors for PointAt to stay at radius_ from the centre.
void TklDOMIncrement::SetCircle(const TqmPointRec& centre, double radius, const TqmVectorRec& u,
                                const TqmVectorRec& v) {
  centre_ = centre;
  radius_ = radius;
  u_ = u;
  v_ = v;
}

// Angle 0 lies on u and a quarter turn lies on v.
TqmPointRec TklDOMIncrement::PointAt(double angle) const {
  return centre_.Plus(u_.Scaled(radius_ * std::cos(angle)).Plus(v_.Scaled(radius_ * std::sin(angle))));
}

void TklDOMIncrement::Report(void* /*user*/, int /*level*/, double value, std::uint8_t kind) {
  const TqmPointRec p = PointAt(value);
  // The panel's edges lie half a panel angle to either side of the XZ plane, so the line runs from
  // Y = w to Y = -w. With 8 segments and X = 100, w is 100 * tan(22.5 degrees) = 41.4 and the line
  // is 82.8 long.
  const double w = p.X * std::tan(designer_.HalfPanelAngle());
  auto line = TklRadialLine::CreateFromLine(
      TqmLineRec{}.MakeFromDirection(DomePoint(p.X, w, p.Z), DomeVector(0, -1, 0), 2 * w));
  // Only an end value makes the line radial; other lines keep the kind CreateFromLine gave them.
  if (kind == kEnd) line->SetKind(kRadialKindRadial);
  manager_.Add(std::move(line));
}

// Cap ----------------------------------------------------------------------------

TklDOMDomeCap::TklDOMDomeCap(TklDOMDomeDesigner& designer, double capDiameter)
    : TklSLTDesigner("Cap"), designer_(designer) {
  capDiameter_ = AddDomeLength(*this, "Cap-Diameter", "DCap", capDiameter);
  fineIncrement_ = AddDomeAngle(*this, "Fine-Inc", "Af", 1 * kDomeDegree);
}

// A diameter within 1e-9 of zero counts as no cap, since its ring would collapse onto the axis.
bool TklDOMDomeCap::HasCap() const { return std::abs(CapDiameter()) > 1e-9; }
double TklDOMDomeCap::CapDiameter() const { return capDiameter_->Value(); }
double TklDOMDomeCap::FineIncrement() const { return fineIncrement_->Value(); }

void TklDOMDomeCap::DrawRing(TklCADStream& stream, double z) const {
  TklLayerScope layer(stream, "Profile");
  const double r = CapDiameter() / 2;
  const double half = designer_.HalfPanelAngle();
  // The first corner sits half a panel before the X axis, so the first side is centred on that
  // axis and lines up with the top edge of a panel. For a diameter of 300 and 8 segments it lies
  // at X 138.6, Y -57.4.
  const TqmPointRec first = DomePoint(r * std::cos(half), -r * std::sin(half), z);
  TqmPointRec corner = first;
  stream.MoveTo(first);
  // Starts at 1 because the closing line supplies the last side: 8 segments give 7 lines here and
  // one back to the start.
  for (int i = 1; i < designer_.SegmentCount(); ++i) {
    corner = corner.RotatedAboutZ(designer_.PanelAngle());
    stream.LineTo(corner);
  }
  // Back to the first corner itself, not its image turned a full turn: the
  // ring is a closed cut line where the exports look for one.
  stream.LineTo(first);
}

// The height comes from the current segment, so the ring moves with the profile in use.
void TklDOMDomeCap::DrawShape(TklCADStream& stream) { DrawRing(stream, designer_.CapHeight()); }

void TklDOMDomeCap::DrawSurface(TklCADStream& stream) {
  TklLayerScope layer(stream, "Surface");
  const double r = CapDiameter() / 2;
  const double z = designer_.CapHeight();
  const double half = designer_.HalfPanelAngle();
  const TqmPointRec centre = DomePoint(0, 0, z);
  TqmPointRec first = DomePoint(r * std::cos(half), -r * std::sin(half), z);
  // One triangle per segment fans out from the centre. Each takes the previous second corner as
  // its first, so neighbours share exactly the same point.
  for (int i = 0; i < designer_.SegmentCount(); ++i) {
    const TqmPointRec second = first.RotatedAboutZ(designer_.PanelAngle());
    TqmPointListRec face;
    face.InitPointList();
    face.AddPointListPoint(centre);
    face.AddPointListPoint(first);
    face.AddPointListPoint(second);
    stream.DrawFace(face);
    first = second;
  }
}

// The pattern is flat, so the same ring is drawn at Z 0.
void TklDOMDomeCap::DrawPattern(TklCADStream& stream) { DrawRing(stream, 0); }

void TklDOMDomeCap::SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) {
  if (slot == capDiameter_) {
    const double value = capDiameter_->EditedValue(entity);
    TklDOMDomeSegment* segment = designer_.CurrentSegment();
    // Written as !(value >= 0) so that a NaN is refused too. The tests short-circuit: the trial
    // runs only when there is a current segment and it accepts the diameter.
    cancel = !(value >= 0) || !segment || !segment->IsValidCapDiameter(value) ||
             !DomeEditKeepsProfile(slot, entity, [segment] { return segment->IsProfileDefined(); });
  } else if (slot == fineIncrement_) {
    // FineIncrement reads the slot, which holds the proposed value during the trial.
    cancel = !DomeEditKeepsProfile(slot, entity, [this] { return FineIncrement() >= kDomeFinestIncrement; });
  }
}

void TklDOMDomeCap::SlotChanged(TklSlot* slot) {
  TklSLTDesigner::SlotChanged(slot);
  // The designer must hear of it too, because the cap's size decides where the profiles start.
  designer_.SlotChanged(slot);
}

// Segments -----------------------------------------------------------------------

TklDOMDomeSegment::TklDOMDomeSegment(TklDOMDomeDesigner& designer)
    : TklSLTRadialDesigner("Segment"), designer_(designer) {}

// A segment is modelled once, centred on the XZ plane; copy number index is that shape turned
// about Z.
TqmMatrixRec TklDOMDomeSegment::PlacementMatrix(int index) const { return designer_.PanelRotation(index); }
double TklDOMDomeSegment::CapRadius() const { return designer_.Cap().CapDiameter() / 2; }
// The cap's corners lie at CapRadius, but the middle of each side is nearer the axis, and that is
// where a panel's centre line starts: 150 * cos(22.5 degrees) = 138.6 for a cap of 300 with 8
// segments.
double TklDOMDomeSegment::CapApothem() const { return CapRadius() * std::cos(designer_.HalfPanelAngle()); }
int TklDOMDomeSegment::SegmentCount() const { return designer_.SegmentCount(); }

// Half the length of the line that Report makes at the same X. At the cap's edge it gives 138.6 *
// tan(22.5 degrees) = 57.4, half a cap side, so panel and cap meet there.
double TklDOMDomeSegment::HalfWidthAt(const TqmPointRec& point) const {
  return point.X * std::tan(designer_.HalfPanelAngle());
}

// Keeps steps that are too small, and NaN, out of the arc runs.
bool TklDOMDomeSegment::IsIncrement(double value) { return value >= kDomeFinestIncrement; }

void TklDOMDomeSegment::SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) {
  // The limits themselves live in each derived class's IsProfileDefined, so a new slot with a
  // limit needs its test there.
  cancel = !DomeEditKeepsProfile(slot, entity, [this] { return IsProfileDefined(); });
}

void TklDOMDomeSegment::SlotChanged(TklSlot* slot) {
  TklSLTRadialDesigner::SlotChanged(slot);
  designer_.SlotChanged(slot);
}

void TklDOMDomeSegment::RunArc(TklRadialsManager& manager, const TqmPointRec& centre, double radius, double from,
                               double to, double radialIncrement, double fineIncrement) const {
  TklDOMIncrement increment(designer_, manager);
  // With u along Z and v along X, angles count from the top of the circle outwards: 0 is its
  // highest point and pi / 2 its outermost.
  increment.SetCircle(centre, radius, DomeVector(0, 0, 1), DomeVector(1, 0, 0));
  increment.Run(nullptr, from, to, radialIncrement, fineIncrement, -1, -1);
}

TklDOMDiameterDomeSegment::TklDOMDiameterDomeSegment(TklDOMDomeDesigner& designer, double diameter, double rim)
    : TklDOMDomeSegment(designer) {
  diameter_ = AddDomeLength(*this, "Diameter", "D", diameter);
  rim_ = AddDomeLength(*this, "Rim", "Rim", rim);
}

double TklDOMDiameterDomeSegment::Diameter() const { return diameter_->Value(); }
double TklDOMDiameterDomeSegment::Rim() const { return rim_->Value(); }

// Gives the polygon the same perimeter as a circle of Diameter. A regular n-gon around an
// inscribed circle of diameter d has perimeter n * d * tan(pi / n), and setting that equal to pi *
// Diameter gives this formula. For 1000 and 8 segments the result is about 948.
double TklDOMDiameterDomeSegment::EquivalentDiameter() const {
  const double n = SegmentCount();
  return Diameter() * std::numbers::pi / (n * std::tan(std::numbers::pi / n));
}

bool TklDOMDiameterDomeSegment::DiameterDefined() const {
  const double capDiameter = Designer().Cap().CapDiameter();
  // The segment count is tested first, since the later terms divide by it. A cap apothem of at
  // least 0 and below the equivalent radius keeps the asin in StartAngle within its domain.
  return SegmentCount() >= kDomeMinimumSegments && capDiameter >= 0 && IsValidCapDiameter(capDiameter) &&
         CapApothem() < EquivalentRadius();
}

// Must run after the arcs, because it extends whichever line the manager received last.
void TklDOMDiameterDomeSegment::AddRim(TklRadialsManager& manager) const {
  TklRadialLine* last = manager.Last();
  // An empty manager has nothing to extend, and a rim of zero would only repeat the last line.
  if (!last || std::abs(Rim()) <= 1e-9) return;
  // The surface turns into the rim at this line, so it becomes radial. The new line is the same
  // one lowered by Rim: with a rim of 50 it goes from Z 50 to Z 0.
  last->SetKind(kRadialKindRadial);
  TqmLineRec line = last->GetLine();
  line.Point = line.Point.Plus(DomeVector(0, 0, -Rim()));
  manager.Add(TklRadialLine::CreateFromLine(line));
}

TklDOMRoundDomeSegment::TklDOMRoundDomeSegment(TklDOMDomeDesigner& designer, double diameter, double rim)
    : TklDOMDiameterDomeSegment(designer, diameter, rim) {
  radialIncrement_ = AddDomeAngle(*this, "Radial-Inc", "Ar", 10 * kDomeDegree);
  fineIncrement_ = AddDomeAngle(*this, "Fine-Inc", "Af", 1 * kDomeDegree);
}

// The angle from the Z axis at which the arc meets the cap's side. The default sizes give
// asin(138.6 / 474.0), about 17 degrees. Without DiameterDefined the ratio could pass 1 and the
// result would be NaN.
double TklDOMRoundDomeSegment::StartAngle() const { return std::asin(CapApothem() / EquivalentRadius()); }
double TklDOMRoundDomeSegment::RadialIncrement() const { return radialIncrement_->Value(); }
double TklDOMRoundDomeSegment::FineIncrement() const { return fineIncrement_->Value(); }

// The arc's centre lies at Z = Rim, so the default sizes give 474.0 * cos(17 degrees) + 50, about
// 503.
double TklDOMRoundDomeSegment::Height() const { return EquivalentRadius() * std::cos(StartAngle()) + Rim(); }

bool TklDOMRoundDomeSegment::IsProfileDefined() const {
  return DiameterDefined() && IsIncrement(RadialIncrement()) && IsIncrement(FineIncrement());
}

void TklDOMRoundDomeSegment::GenerateLines(TklRadialsManager& manager) const {
  if (!IsProfileDefined()) return;
  // Ending at pi / 2 brings the arc to its widest point, where it runs vertically and the rim can
  // continue straight down.
  RunArc(manager, DomePoint(0, 0, Rim()), EquivalentRadius(), StartAngle(), std::numbers::pi / 2, RadialIncrement(),
         FineIncrement());
  AddRim(manager);
}

TklDOMDoubleRadiusDomeSegment::TklDOMDoubleRadiusDomeSegment(TklDOMDomeDesigner& designer, double diameter,
                                                             double rim, double topRadius, double edgeRadius)
    : TklDOMDiameterDomeSegment(designer, diameter, rim) {
  topRadius_ = AddDomeLength(*this, "Top-Radius", "Rt", topRadius);
  topRadialIncrement_ = AddDomeAngle(*this, "Top-Radial-Inc", "Atr", 10 * kDomeDegree);
  topFineIncrement_ = AddDomeAngle(*this, "Top-Fine-Inc", "Atf", 1 * kDomeDegree);
  edgeRadius_ = AddDomeLength(*this, "Edge-Radius", "Re", edgeRadius);
  edgeRadialIncrement_ = AddDomeAngle(*this, "Edge-Radial-Inc", "Aer", 10 * kDomeDegree);
  edgeFineIncrement_ = AddDomeAngle(*this, "Edge-Fine-Inc", "Aef", 1 * kDomeDegree);
}

double TklDOMDoubleRadiusDomeSegment::TopRadius() const { return topRadius_->Value(); }
double TklDOMDoubleRadiusDomeSegment::EdgeRadius() const { return edgeRadius_->Value(); }
double TklDOMDoubleRadiusDomeSegment::TopRadialIncrement() const { return topRadialIncrement_->Value(); }
double TklDOMDoubleRadiusDomeSegment::TopFineIncrement() const { return topFineIncrement_->Value(); }
double TklDOMDoubleRadiusDomeSegment::EdgeRadialIncrement() const { return edgeRadialIncrement_->Value(); }
double TklDOMDoubleRadiusDomeSegment::EdgeFineIncrement() const { return edgeFineIncrement_->Value(); }
double TklDOMDoubleRadiusDomeSegment::TopStartAngle() const { return std::asin(CapApothem() / TopRadius()); }

// The two arcs join smoothly when their centres lie TopRadius - EdgeRadius apart on a line through
// the point where they touch. This is that line's angle from Z, chosen so that the edge arc's
// outermost point lies at the equivalent radius. With radii 474, 150 and 700 it is asin(324 /
// 550), about 36.1 degrees.
double TklDOMDoubleRadiusDomeSegment::KnuckleAngle() const {
  return std::asin((EquivalentRadius() - EdgeRadius()) / (TopRadius() - EdgeRadius()));
}

// The sweep left to the edge arc, about 53.9 degrees in the same example.
double TklDOMDoubleRadiusDomeSegment::EdgeArcAngle() const { return std::numbers::pi / 2 - KnuckleAngle(); }

// Placed so that the edge centre comes out at Z = Rim. With the default sizes that is 50 - 550 *
// cos(36.1 degrees), about -394, so the centre lies below the base of the dome.
TqmPointRec TklDOMDoubleRadiusDomeSegment::TopCentre() const {
  return DomePoint(0, 0, Rim() - (TopRadius() - EdgeRadius()) * std::cos(KnuckleAngle()));
}

// One step from the top centre along the knuckle direction, which lands at X = EquivalentRadius -
// EdgeRadius and Z = Rim.
TqmPointRec TklDOMDoubleRadiusDomeSegment::EdgeCentre() const {
  const double k = KnuckleAngle();
  const double reach = TopRadius() - EdgeRadius();
  return DomePoint(reach * std::sin(k), 0, TopCentre().Z + reach * std::cos(k));
}

double TklDOMDoubleRadiusDomeSegment::Height() const {
  // The default sizes give -394 + 700 * cos(11.4 degrees), about 292.
  return TopCentre().Z + TopRadius() * std::cos(TopStartAngle());
}

// The crown reaches past the knuckle's start only while R lies below the
// top radius, the knuckle clears the cap while R - Re exceeds the cap's
// apothem, and both radii are positive with the crown the larger.
bool TklDOMDoubleRadiusDomeSegment::IsProfileDefined() const {
  // These tests also guard the formulas. TopRadius above EdgeRadius keeps the divisor in
  // KnuckleAngle positive, and r below TopRadius keeps its ratio under 1. The cap clearance puts
  // TopStartAngle before KnuckleAngle, so the crown arc has a positive sweep.
  const double r = EquivalentRadius();
  return DiameterDefined() && EdgeRadius() > 0 && TopRadius() > EdgeRadius() && r < TopRadius() &&
         r - CapApothem() > EdgeRadius() && IsIncrement(TopRadialIncrement()) && IsIncrement(TopFineIncrement()) &&
         IsIncrement(EdgeRadialIncrement()) && IsIncrement(EdgeFineIncrement());
}

void TklDOMDoubleRadiusDomeSegment::GenerateLines(TklRadialsManager& manager) const {
  if (!IsProfileDefined()) return;
  const double k = KnuckleAngle();
  // Both arcs share the knuckle angle as a limit, so the crown ends at the point where the edge
  // begins. The order matters: the outermost line must come last for AddRim.
  RunArc(manager, TopCentre(), TopRadius(), TopStartAngle(), k, TopRadialIncrement(), TopFineIncrement());
  RunArc(manager, EdgeCentre(), EdgeRadius(), k, std::numbers::pi / 2, EdgeRadialIncrement(), EdgeFineIncrement());
  AddRim(manager);
}

// Smart strips -------------------------------------------------------------------

TklDOMSmartStrip* TklDOMSmartStrip::PreviousStrip() const {
  // IndexOfStrip also recognises the strips inside a contained strip, so they find the same
  // predecessor as their container. Index 0 and an unknown strip, index -1, both give null.
  const int index = segment_.IndexOfStrip(this);
  return index > 0 ? segment_.Strip(index - 1) : nullptr;
}

// Only the first strip is tied to the cap; a later one hangs on the strip before it, so changing
// an early strip moves those behind it.
TqmDirectedLineRec TklDOMSmartStrip::StartLine() const {
  const TklDOMSmartStrip* previous = PreviousStrip();
  return previous ? previous->EndLine() : segment_.StartLine();
}

void TklDOMSmartStrip::SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) {
  // The whole segment is tested, so the edit is also refused while another strip of the chain is
  // undefined.
  cancel = !DomeEditKeepsProfile(slot, entity, [this] { return segment_.IsProfileDefined(); });
}

void TklDOMSmartStrip::SlotChanged(TklSlot* slot) {
  TklSlottedObject::SlotChanged(slot);
  segment_.Designer().SlotChanged(slot);
}

TklDOMArcSmartStrip::TklDOMArcSmartStrip(TklDOMSmartDomeSegment& segment, double radius, double angle)
    : TklDOMSmartStrip(segment) {
  radius_ = AddDomeLength(*this, "Radius", "R", radius);
  angle_ = AddDomeAngle(*this, "Angle", "A", angle);
  radialIncrement_ = AddDomeAngle(*this, "Radial-Inc", "Ar", 10 * kDomeDegree);
  fineIncrement_ = AddDomeAngle(*this, "Fine-Inc", "Af", 1 * kDomeDegree);
}

double TklDOMArcSmartStrip::Radius() const { return radius_->Value(); }
double TklDOMArcSmartStrip::Angle() const { return angle_->Value(); }
double TklDOMArcSmartStrip::RadialIncrement() const { return radialIncrement_->Value(); }
double TklDOMArcSmartStrip::FineIncrement() const { return fineIncrement_->Value(); }

void TklDOMArcSmartStrip::CircleFrom(const TqmDirectedLineRec& start, TqmPointRec& centre, TqmVectorRec& u,
                                     TqmVectorRec& v) const {
  const TqmDirectedLineRec across = TqmDirectedLineRec{}.Make(start.Point, DomeVector(0, 1, 0));
  // n is the start direction turned a quarter turn within the profile plane. The signed radius is
  // measured along it, so a negative radius puts the centre on the other side and the strip bends
  // the other way. u points from the centre back to the start, which makes angle 0 the start point
  // for either sign.
  const TqmVectorRec n = across.RotationAbout(std::numbers::pi / 2).TransformVector(start.Direction).Normalized();
  centre = start.Point.Plus(n.Scaled(Radius()));
  u = centre.VectorTo(start.Point).Normalized();
  v = start.Direction.Normalized();
}

TqmDirectedLineRec TklDOMArcSmartStrip::EndLineFrom(const TqmDirectedLineRec& start) const {
  TqmPointRec centre;
  TqmVectorRec u;
  TqmVectorRec v;
  CircleFrom(start, centre, u, v);
  // The sign of the radius is already in u, so only its size is used here.
  const double r = std::abs(Radius());
  const double a = Angle();
  const TqmPointRec point = centre.Plus(u.Scaled(r * std::cos(a)).Plus(v.Scaled(r * std::sin(a))));
  // The direction is the circle's tangent at the end angle, so the next strip continues without a
  // kink. At angle 0 it is v, the incoming direction; at 90 degrees it is -u.
  return TqmDirectedLineRec{}.Make(point, u.Scaled(-std::sin(a)).Plus(v.Scaled(std::cos(a))));
}

std::unique_ptr<TklDOMSmartStrip> TklDOMArcSmartStrip::CreateCopy() const {
  return std::make_unique<TklDOMArcSmartStrip>(Segment(), Radius(), Angle());
}

void TklDOMArcSmartStrip::GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start,
                                            bool /*first*/) const {
  TqmPointRec centre;
  TqmVectorRec u;
  TqmVectorRec v;
  CircleFrom(start, centre, u, v);
  TklDOMIncrement increment(Segment().Designer(), manager);
  increment.SetCircle(centre, std::abs(Radius()), u, v);
  // Angles count from the strip's own start point here, not from Z as in RunArc.
  increment.Run(nullptr, 0, Angle(), RadialIncrement(), FineIncrement(), -1, -1);
}

// A radius near zero would leave u without a direction in CircleFrom. Radius and angle may have
// either sign, the angle up to one full turn.
bool TklDOMArcSmartStrip::IsDefined() const {
  return std::abs(Radius()) > 1e-9 && std::abs(Angle()) <= 2 * std::numbers::pi &&
         RadialIncrement() >= kDomeFinestIncrement && FineIncrement() >= kDomeFinestIncrement;
}

TklDOMStraightSmartStrip::TklDOMStraightSmartStrip(TklDOMSmartDomeSegment& segment, double length)
    : TklDOMSmartStrip(segment) {
  length_ = AddDomeLength(*this, "Length", "L", length);
}

double TklDOMStraightSmartStrip::Length() const { return length_->Value(); }

// The direction is unchanged, so an arc that follows starts tangent to this strip.
TqmDirectedLineRec TklDOMStraightSmartStrip::EndLineFrom(const TqmDirectedLineRec& start) const {
  return TqmDirectedLineRec{}.Make(start.PointAt(Length()), start.Direction);
}

std::unique_ptr<TklDOMSmartStrip> TklDOMStraightSmartStrip::CreateCopy() const {
  return std::make_unique<TklDOMStraightSmartStrip>(Segment(), Length());
}

void TklDOMStraightSmartStrip::GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start,
                                                 bool first) const {
  TklDOMIncrement chord(Segment().Designer(), manager);
  // A circle of radius 0 answers its centre at every angle.
  if (first) {
    // Only the first strip adds its start line; a later one begins at the end of the strip before
    // it and would repeat that line.
    chord.SetCircle(start.Point, 0, DomeVector(1, 0, 0), DomeVector(0, 0, 1));
    chord.Report(nullptr, 0, 0, TklIncrement::kEnd);
  }
  chord.SetCircle(start.PointAt(Length()), 0, DomeVector(1, 0, 0), DomeVector(0, 0, 1));
  // Reporting an end makes the line radial, and a flat strip needs no lines between its ends.
  chord.Report(nullptr, 0, 0, TklIncrement::kEnd);
}

bool TklDOMStraightSmartStrip::IsDefined() const { return true; }

TklDOMContainedSmartStrip::TklDOMContainedSmartStrip(TklDOMSmartDomeSegment& segment, double length, double angle,
                                                     double radius, int stripType)
    : TklDOMSmartStrip(segment),
      arc_(std::make_unique<TklDOMArcSmartStrip>(segment, radius, angle)),
      straight_(std::make_unique<TklDOMStraightSmartStrip>(segment, length)) {
  // Both variants exist from the start, so switching the type keeps the values of the one not in
  // use. An initial type other than 1 becomes arc.
  stripType_ = new TklOptionSlot(Slots(), "Strip-Type", "Stype", StripTypeNames(), stripType == 1 ? 1 : 0);
}

TklDOMContainedSmartStrip::~TklDOMContainedSmartStrip() = default;

int TklDOMContainedSmartStrip::StripType() const { return stripType_->Index(); }
void TklDOMContainedSmartStrip::SetStripType(int index) { stripType_->SetIndex(index); }

TklDOMSmartStrip& TklDOMContainedSmartStrip::ActiveStrip() const {
  // The cast gives the two branches a common type. An index other than 0 selects the straight
  // strip.
  return StripType() == 0 ? static_cast<TklDOMSmartStrip&>(*arc_) : *straight_;
}

// The inner strips are not entries of the segment's collection, so this match is what lets
// IndexOfStrip find their place.
bool TklDOMContainedSmartStrip::IsSame(const TklDOMSmartStrip* strip) const {
  return strip == this || strip == arc_.get() || strip == straight_.get();
}

TqmDirectedLineRec TklDOMContainedSmartStrip::EndLineFrom(const TqmDirectedLineRec& start) const {
  return ActiveStrip().EndLineFrom(start);
}

std::unique_ptr<TklDOMSmartStrip> TklDOMContainedSmartStrip::CreateCopy() const {
  // Length, angle and radius come from both variants, so the copy can be switched to the other
  // type with the same sizes.
  return std::make_unique<TklDOMContainedSmartStrip>(Segment(), straight_->Length(), arc_->Angle(), arc_->Radius(),
                                                     StripType());
}

void TklDOMContainedSmartStrip::GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start,
                                                  bool first) const {
  ActiveStrip().GenerateLinesFrom(manager, start, first);
}

bool TklDOMContainedSmartStrip::IsDefined() const {
  // The range test comes first, because ActiveStrip would take a stray index for a straight strip.
  return (StripType() == 0 || StripType() == 1) && ActiveStrip().IsDefined();
}

void TklDOMContainedSmartStrip::WriteSlots(TklCADStream& stream) {
  TklDOMSmartStrip::WriteSlots(stream);
  // Only the active variant is written, after the strip type that tells which one it is.
  ActiveStrip().WriteSlots(stream);
}

void TklDOMContainedSmartStrip::ScaleSlots(const TqmPointRec& centre, double factor) {
  TklDOMSmartStrip::ScaleSlots(centre, factor);
  // The inactive variant is scaled too, so that its sizes still fit when the type is switched.
  arc_->ScaleSlots(centre, factor);
  straight_->ScaleSlots(centre, factor);
}

// Smart segment ------------------------------------------------------------------

TklDOMSmartDomeSegment::TklDOMSmartDomeSegment(TklDOMDomeDesigner& designer, double length, double angle,
                                               double radius)
    : TklDOMDomeSegment(designer), strips_(std::make_unique<TklCollection>(typeid(TklDOMSmartStrip))) {
  startAngle_ = AddDomeAngle(*this, "Start-Ang", "As", 0);
  // The starting count matches the two strips added below. The second has the negated radius, so
  // it bends back the opposite way.
  stripCount_ = AddIntegerSlot("Strips", "N", 2);
  stripSlot_ = new TklObjectCollectionSlot(Slots(), "Strip", strips_.get());
  AddStrip(std::make_unique<TklDOMContainedSmartStrip>(*this, length, angle, radius));
  AddStrip(std::make_unique<TklDOMContainedSmartStrip>(*this, length, angle, -radius));
}

TklDOMSmartDomeSegment::~TklDOMSmartDomeSegment() {
  // The slot lets the collection go before the strips and it are freed.
  stripSlot_->SetCollection(nullptr);
  strips_->FreeItems();
}

double TklDOMSmartDomeSegment::StartAngle() const { return startAngle_->Value(); }
int TklDOMSmartDomeSegment::WantedStripCount() const { return stripCount_->Value(); }

TqmDirectedLineRec TklDOMSmartDomeSegment::StartLine() const {
  const TqmPointRec point = DomePoint(CapApothem(), 0, 0);
  // The profile leaves the middle of a cap side at Z 0 and heads outwards along X. The turn by
  // StartAngle is about an axis through that same point, so the point stays where it is.
  const TqmDirectedLineRec along = TqmDirectedLineRec{}.Make(point, DomeVector(1, 0, 0));
  const TqmDirectedLineRec across = TqmDirectedLineRec{}.Make(point, DomeVector(0, 1, 0));
  return along.Transformed(across.RotationAbout(StartAngle()));
}

void TklDOMSmartDomeSegment::SyncStripCount() {
  // At least one strip must stay, because growing copies the last one. Going from 2 to 4 appends
  // two strips copied from the end of the chain; going from 4 to 1 drops three from the end.
  const int wanted = std::max(WantedStripCount(), 1);
  while (StripCount() > wanted) {
    // Extracted before it is freed, so the collection no longer refers to it.
    TklObject* last = strips_->ExtractAt(StripCount() - 1);
    TklEventObject::FreeIfAssigned(static_cast<TklEventObject*>(last));
  }
  while (StripCount() < wanted) AddStrip(LastStrip()->CreateCopy());
}

int TklDOMSmartDomeSegment::AddStrip(std::unique_ptr<TklDOMSmartStrip> strip) {
  // Ownership passes to the collection's side here; the strip is freed by SyncStripCount or by the
  // destructor's FreeItems.
  return strips_->Add(strip.release());
}

int TklDOMSmartDomeSegment::StripCount() const { return strips_->Count(); }

TklDOMSmartStrip* TklDOMSmartDomeSegment::Strip(int index) const {
  // An index out of range gives null, and so does LastStrip on an empty collection, where the
  // index is -1.
  return index >= 0 && index < StripCount() ? static_cast<TklDOMSmartStrip*>(strips_->Item(index)) : nullptr;
}

int TklDOMSmartDomeSegment::IndexOf(const TklDOMSmartStrip* strip) const { return strips_->IndexOf(strip); }

int TklDOMSmartDomeSegment::IndexOfStrip(const TklDOMSmartStrip* strip) const {
  for (int i = 0; i < StripCount(); ++i)
    if (Strip(i)->IsSame(strip)) return i;
  return -1;
}

TklDOMSmartStrip* TklDOMSmartDomeSegment::LastStrip() const { return Strip(StripCount() - 1); }

bool TklDOMSmartDomeSegment::IsProfileDefined() const {
  if (SegmentCount() < kDomeMinimumSegments || Designer().Cap().CapDiameter() < 0) return false;
  // The limits apply to the count in the slot, which an edit can try out; the loop then covers the
  // strips that exist.
  const int wanted = WantedStripCount();
  if (wanted < 1 || wanted > kDomeMaximumStrips) return false;
  for (int i = 0; i < StripCount(); ++i)
    if (!Strip(i)->IsDefined()) return false;
  return true;
}

void TklDOMSmartDomeSegment::GenerateLines(TklRadialsManager& manager) const {
  if (!IsProfileDefined()) return;
  // The end line is carried forward, so no strip has to look up its predecessor. Each strip must
  // be drawn before start is replaced by its end.
  TqmDirectedLineRec start = StartLine();
  for (int i = 0; i < StripCount(); ++i) {
    const TklDOMSmartStrip* strip = Strip(i);
    strip->GenerateLinesFrom(manager, start, i == 0);
    start = strip->EndLineFrom(start);
  }
}

void TklDOMSmartDomeSegment::SlotChanged(TklSlot* slot) {
  // The strips are brought to the new count before the change is passed on, so whatever reacts to
  // it finds them in step.
  if (slot == stripCount_) SyncStripCount();
  TklDOMDomeSegment::SlotChanged(slot);
}


// Designer -----------------------------------------------------------------------

TklDOMDomeDesigner::TklDOMDomeDesigner(const std::string& name, int segments, double stripLength, double stripAngle,
                                       double stripRadius, double diameter, double edgeRadius, double topRadius,
                                       double capDiameter, double rim)
    : TklSLTDesigner(name) {
  // The type starts at Round and segmentSlot_ receives round_ below; the two must agree from the
  // start.
  domeType_ = new TklOptionSlot(Slots(), "Dome-Type", "Dtype", DomeTypeNames(), Round);
  segments_ = AddIntegerSlot("Segments", "S", segments);
  cap_ = new TklDOMDomeCap(*this, capDiameter);
  // The designer takes one reference on each of the four parts and gives it back in its
  // destructor.
  cap_->AddRef();
  round_ = new TklDOMRoundDomeSegment(*this, diameter, rim);
  round_->AddRef();
  twoRadius_ = new TklDOMDoubleRadiusDomeSegment(*this, diameter, rim, topRadius, edgeRadius);
  twoRadius_->AddRef();
  smart_ = new TklDOMSmartDomeSegment(*this, stripLength, stripAngle, stripRadius);
  smart_->AddRef();
  capSlot_ = new TklObjectSlot(Slots(), "Cap", cap_);
  segmentSlot_ = new TklObjectSlot(Slots(), "Segment", round_);
  // The slots only point at parts the designer holds, so they must not own them. ScaleSlots scales
  // the parts itself, and scaling through a slot as well would hit the current segment twice.
  for (TklObjectSlot* slot : {capSlot_, segmentSlot_}) {
    slot->SetOption(TklSlot::OwnsNested, false);
    slot->SetOption(TklSlot::NotScaled, true);
  }
  AddDrawer(std::make_unique<TklSLTDesignerDrawer>(cap_));
  AddPatternDrawer(std::make_unique<TklSLTDesignerDrawer>(cap_));
  const auto provider = [this](int index) -> TklSLTDesigner* { return SegmentProvider(index); };
  // The slot is passed instead of its number, so the drawer can follow a changed count. The
  // provider captures this and must not be called after the designer is gone.
  AddDrawer(std::make_unique<TklSLTMultipleDesignerDrawer>(segments_, provider));
  AddPatternDrawer(std::make_unique<TklSLTMultipleDesignerDrawer>(segments_, provider));
}

TklDOMDomeDesigner::~TklDOMDomeDesigner() {
  // The slots let go first, so neither points at a part whose last reference may end below.
  capSlot_->SetObject(nullptr);
  segmentSlot_->SetObject(nullptr);
  for (TklSLTDesigner* owned : std::initializer_list<TklSLTDesigner*>{smart_, twoRadius_, round_, cap_})
    owned->Release();
}

TklDOMDomeDesigner* TklDOMDomeDesigner::CreateDefault() {
  // The lengths are in millimetres, among them a diameter of 1000, a cap of 300 and a rim of 50;
  // the scaling that follows converts them to the working length unit.
  auto* designer =
      new TklDOMDomeDesigner("Dome", 8, 100, 45 * kDomeDegree, 600, 1000, 150, 700, 300, 50);
  designer->ScaleSlots(TqmPointRec{}, TklUnits::LengthPerMillimetre());
  return designer;
}

int TklDOMDomeDesigner::DomeTypeIndex() const { return domeType_->Index(); }

TklDOMDomeSegment* TklDOMDomeDesigner::CurrentSegment() const {
  // The cast relies on segmentSlot_ holding a dome segment or null and nothing else.
  return static_cast<TklDOMDomeSegment*>(segmentSlot_->GetObject());
}

int TklDOMDomeDesigner::SegmentCount() const { return segments_->Value(); }
double TklDOMDomeDesigner::CapHeight() const { return CurrentSegment() ? CurrentSegment()->Height() : 0; }
double TklDOMDomeDesigner::PanelAngle() const { return 2 * std::numbers::pi / SegmentCount(); }

TqmLineRec TklDOMDomeDesigner::Axis() const {
  return TqmLineRec{}.MakeFromDirection(TqmPointRec{}, DomeVector(0, 0, 1), 1);
}

TqmMatrixRec TklDOMDomeDesigner::PanelRotation(int index) const {
  // Index 0 leaves the panel in place; with 8 segments a step is 45 degrees, so index 2 turns it
  // by 90.
  return Axis().RotationAbout(PanelAngle() * index);
}

TklDOMDomeSegment* TklDOMDomeDesigner::SegmentOfType(int index) const {
  switch (index) {
    case Round:
      return round_;
    case TwoRadius:
      return twoRadius_;
    case Smart:
      return smart_;
    default:
      // SlotEdited refuses a null result, and SlotChanged then keeps the segment it has.
      return nullptr;
  }
}

void TklDOMDomeDesigner::ScaleSlots(const TqmPointRec& centre, double factor) {
  TklSLTDesigner::ScaleSlots(centre, factor);
  // All three segments are scaled, though only one is in use, so a later switch of type gives a
  // dome of the same scale.
  for (TklSLTDesigner* owned : std::initializer_list<TklSLTDesigner*>{cap_, round_, twoRadius_, smart_})
    owned->ScaleSlots(centre, factor);
}

void TklDOMDomeDesigner::SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) {
  if (slot == domeType_) {
    // The segment to switch to is tested with its own stored values, because edits to the cap or
    // the segment count are checked only against the segment in use at the time.
    TklDOMDomeSegment* target = SegmentOfType(domeType_->EditedValue(entity));
    cancel = !target || !target->IsProfileDefined();
  } else if (slot == segments_) {
    const int value = segments_->EditedValue(entity);
    // The trial runs only for counts within the limits. A new count alters the panel angle, the
    // cap apothem and the equivalent diameter, so a profile can stop being defined although none
    // of its sizes was edited.
    cancel = value < kDomeMinimumSegments || value > kDomeMaximumSegments ||
             !DomeEditKeepsProfile(slot, entity, [this] { return CurrentSegment()->IsProfileDefined(); });
  }
}

void TklDOMDomeDesigner::SlotChanged(TklSlot* slot) {
  if (slot == domeType_) {
    // The segment is swapped before the base class handles the change. Slots passed on by the cap,
    // segments and strips do not match domeType_ and go straight to the base class.
    if (TklDOMDomeSegment* segment = SegmentOfType(DomeTypeIndex())) segmentSlot_->SetObject(segment);
  }
  TklSLTDesigner::SlotChanged(slot);
}

void TklDOMDomeDesigner::DrawShape(TklCADStream& stream) {
  if (cap_->HasCap()) cap_->DrawShape(stream);
  if (TklDOMDomeSegment* segment = CurrentSegment()) segment->DrawShape(stream);
}

void TklDOMDomeDesigner::DrawSurface(TklCADStream& stream) {
  // Without a diameter the cap's triangles would have no area, so the same test applies as for the
  // shape.
  if (cap_->HasCap()) cap_->DrawSurface(stream);
  if (TklDOMDomeSegment* segment = CurrentSegment()) segment->DrawSurface(stream);
}

void TklDOMDomeDesigner::DrawPattern(TklCADStream& stream) {
  cap_->DrawPattern(stream);
  if (TklDOMDomeSegment* segment = CurrentSegment()) segment->DrawPattern(stream);
}
